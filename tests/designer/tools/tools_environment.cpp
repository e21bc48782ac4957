// The designer's tool layer started for the whole test program.
#include "designer/tools/toolsstartup.h"
#include "tests/support/foundation_environment.h"

namespace {

[[maybe_unused]] const bool started =
    rlAddLayerStartup(&ppDesignerToolsStartup, &ppDesignerToolsShutdown);

} // namespace
