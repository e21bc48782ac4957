/*
 * Puts the library's layers and the program's own window classes into one ordered list of modules,
 * each a start-up paired with its shutdown. RegisterReceiptModules only hands the function
 * pointers to RegisterModule, so it has to run before the application object is initialised. The
 * app row comes last, so its classes are registered after every library layer has started.
 */
#include "app/appmodules.h"

#include "app/form1.h"
#include "designer/core/designerstartup.h"
#include "designer/dialogs/dialogsstartup.h"
#include "designer/tools/toolsstartup.h"
#include "designer/wizards/wizardstartup.h"
#include "platform/core/classes.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/modules.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"
#include "report/preview/previewstartup.h"
#include "report/templates/dialogs/templatedialogsstartup.h"
#include "report/templates/templatesstartup.h"
#include "report/ui/reportui.h"

namespace {

// The classes the stored main window names that no library module registers.
const TClass* WindowClasses() {
    // Static because callers walk the returned pointer after the call has ended. The closing
    // nullptr stops both loops, so a new class goes before it.
    static const TClass classes[] = {TForm1::StaticClass(), TPanel::StaticClass(),
                                     TButton::StaticClass(), nullptr};
    return classes;
}

void AppStartup() {
    for (const TClass* c = WindowClasses(); *c; ++c)
        RegisterClass(*c);
}

// Walks the same list as AppStartup, so a class added there is also unregistered here.
void AppShutdown() {
    for (const TClass* c = WindowClasses(); *c; ++c)
        UnRegisterClass(*c);
}

} // namespace

void RegisterReceiptModules() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    struct Step {
        const char* Name;
        void (*Startup)();
        void (*Shutdown)();
    };
    // In layer order; the position is the module order.
    const Step steps[] = {
        {"foundation", &ppFoundationStartup, &ppFoundationShutdown},
        {"reportui", &ppReportUIStartup, &ppReportUIShutdown},
        {"model", &ppModelStartup, &ppModelShutdown},
        {"components", &ppComponentsStartup, &ppComponentsShutdown},
        {"templates", &ppTemplatesStartup, &ppTemplatesShutdown},
        {"engine", &ppEngineStartup, &ppEngineShutdown},
        {"templatedialogs", &ppTemplateDialogsStartup, &ppTemplateDialogsShutdown},
        {"preview", &ppPreviewStartup, &ppPreviewShutdown},
        {"designer", &ppDesignerCoreStartup, &ppDesignerCoreShutdown},
        {"wizards", &ppWizardsStartup, &ppWizardsShutdown},
        {"designertools", &ppDesignerToolsStartup, &ppDesignerToolsShutdown},
        {"designerdialogs", &ppDesignerDialogsStartup, &ppDesignerDialogsShutdown},
        {"app", &AppStartup, &AppShutdown},
    };
    // Incremented before use: foundation gets 1 and app, the thirteenth row, gets 13. A row
    // inserted between them raises the number of each row after it.
    int order = 0;
    for (const Step& step : steps)
        RegisterModule(QLatin1String(step.Name), ++order, step.Startup, step.Shutdown);
}
