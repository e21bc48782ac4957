// The model's and the template store's start-up join the shared test environment.
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool modelStarted =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown);
[[maybe_unused]] static const bool templatesStarted =
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown);
