// The report layers and the preview's start-up join the shared test environment.
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/model/modelstartup.h"
#include "report/preview/previewstartup.h"
#include "tests/support/foundation_environment.h"

[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppEngineStartup, &ppEngineShutdown) &&
    rlAddLayerStartup(&ppPreviewStartup, &ppPreviewShutdown);
