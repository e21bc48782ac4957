// The model's start-up joins the shared test environment (the widget application and the
// started foundation: the dialog forms the producer requests are still widgets).
#include "report/model/modelstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started = rlAddLayerStartup(&ppModelStartup, &ppModelShutdown);
