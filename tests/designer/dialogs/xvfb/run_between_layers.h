#pragma once
// The frame of the dialog programs the X drivers start: every layer a dialog needs started
// in order, the program's work run on the output file named on the command line, and the
// layers shut down in reverse once the application is freed.

#include "designer/core/designerstartup.h"
#include "designer/dialogs/dialogsstartup.h"
#include "designer/wizards/wizardstartup.h"
#include "platform/ui/application.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"
#include "report/preview/previewstartup.h"
#include "report/templates/templatesstartup.h"
#include "report/ui/reportui.h"

#include <QString>
#include <cstdio>
#include <iterator>
#include <vector>

// Call with the QApplication made; program names the usage line, run gets OUTPUT.rtm.
inline int RunBetweenLayers(int argc, char** argv, const char* program,
                            int (*run)(const QString& output), bool wizards = false) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.rtm\n", program);
        return 2;
    }
    struct Layer {
        void (*startup)();
        void (*shutdown)();
    };
    std::vector<Layer> layers = {{&ppFoundationStartup, &ppFoundationShutdown},
                                 {&ppReportUIStartup, &ppReportUIShutdown},
                                 {&ppModelStartup, &ppModelShutdown},
                                 {&ppComponentsStartup, &ppComponentsShutdown},
                                 {&ppTemplatesStartup, &ppTemplatesShutdown},
                                 {&ppEngineStartup, &ppEngineShutdown},
                                 {&ppPreviewStartup, &ppPreviewShutdown}};
    if (wizards) layers.push_back({&ppWizardsStartup, &ppWizardsShutdown});
    layers.push_back({&ppDesignerCoreStartup, &ppDesignerCoreShutdown});
    layers.push_back({&ppDesignerDialogsStartup, &ppDesignerDialogsShutdown});
    for (const Layer& layer : layers)
        layer.startup();
    const int code = run(QString::fromLocal8Bit(argv[1]));
    FreeApplication();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        it->shutdown();
    return code;
}
