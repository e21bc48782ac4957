// The report model, its components, the designer's core and its dialogs for the whole
// test program.
#include "designer/core/designerstartup.h"
#include "designer/dialogs/dialogsstartup.h"
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppDesignerCoreStartup, &ppDesignerCoreShutdown) &&
    rlAddLayerStartup(&ppDesignerDialogsStartup, &ppDesignerDialogsShutdown);
