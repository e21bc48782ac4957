// The model's and the components' start-up join the shared test environment (the widget
// application and the started foundation), in layer order.
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool modelStarted =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown);
[[maybe_unused]] static const bool componentsStarted =
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown);
