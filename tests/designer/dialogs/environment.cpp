// The report model, its templates, its components, the engine and preview, the designer's core and
// its tools and dialogs for the whole test program.
#include "designer/core/designerstartup.h"
#include "designer/dialogs/dialogsstartup.h"
#include "designer/tools/toolsstartup.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/model/modelstartup.h"
#include "report/preview/previewstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppEngineStartup, &ppEngineShutdown) &&
    rlAddLayerStartup(&ppPreviewStartup, &ppPreviewShutdown) &&
    rlAddLayerStartup(&ppDesignerCoreStartup, &ppDesignerCoreShutdown) &&
    rlAddLayerStartup(&ppDesignerToolsStartup, &ppDesignerToolsShutdown) &&
    rlAddLayerStartup(&ppDesignerDialogsStartup, &ppDesignerDialogsShutdown);
