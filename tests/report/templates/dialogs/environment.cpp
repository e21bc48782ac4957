// The model, the template store and its dialogs start with the shared test environment.
#include "report/model/modelstartup.h"
#include "report/templates/dialogs/templatedialogsstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool modelStarted =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown);
[[maybe_unused]] static const bool templatesStarted =
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown);
[[maybe_unused]] static const bool dialogsStarted =
    rlAddLayerStartup(&ppTemplateDialogsStartup, &ppTemplateDialogsShutdown);
