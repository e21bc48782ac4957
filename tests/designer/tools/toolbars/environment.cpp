// The report model, its components, the engine, the designer's core and its tools for the
// whole test program.
#include "designer/core/designerstartup.h"
#include "designer/tools/toolsstartup.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/model/modelstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppEngineStartup, &ppEngineShutdown) &&
    rlAddLayerStartup(&ppDesignerCoreStartup, &ppDesignerCoreShutdown) &&
    rlAddLayerStartup(&ppDesignerToolsStartup, &ppDesignerToolsShutdown);
