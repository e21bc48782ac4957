// The report model, the designer's core and the test report classes for the whole test
// program.
#include "designer/core/designerstartup.h"
#include "designer_fixtures.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

namespace {

void Startup() {
    ppModelStartup();
    ppTemplatesStartup();
    ppDesignerCoreStartup();
    RegisterDsClasses();
}

void Shutdown() {
    UnregisterDsClasses();
    ppDesignerCoreShutdown();
    ppTemplatesShutdown();
    ppModelShutdown();
}

[[maybe_unused]] const bool started = rlAddLayerStartup(&Startup, &Shutdown);

} // namespace
