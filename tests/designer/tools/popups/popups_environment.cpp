// The report model, components, templates, the designer's core and its tool layer for the
// whole test program.
#include "designer/core/designerstartup.h"
#include "designer/tools/toolsstartup.h"
#include "designer/wizards/wizardstartup.h"
#include "report/components/componentsstartup.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

namespace {

void Startup() {
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppDesignerCoreStartup();
    ppWizardsStartup();
    ppDesignerToolsStartup();
}

void Shutdown() {
    ppDesignerToolsShutdown();
    ppWizardsShutdown();
    ppDesignerCoreShutdown();
    ppTemplatesShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
}

[[maybe_unused]] const bool started = rlAddLayerStartup(&Startup, &Shutdown);

} // namespace
