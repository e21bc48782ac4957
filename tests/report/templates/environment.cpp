// The model's, the components' and the template store's start-up join the shared test
// environment, in the program's module order.
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown);
