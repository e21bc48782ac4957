// The report model, its components and the designer's tool layer for the whole program.
#include "designer/tools/toolsstartup.h"
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppDesignerToolsStartup, &ppDesignerToolsShutdown);
