// The report model, its components and the designer's core for the whole test program.
#include "designer/core/designerstartup.h"
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppDesignerCoreStartup, &ppDesignerCoreShutdown);
