/*
 * Registers what the designer core needs and withdraws it again at shutdown. Startup adds the
 * language module first and the streamable classes last. Shutdown runs the other way, classes
 * first and language module last, and has no step for the clipboard format.
 */
#include "designer/core/designerstartup.h"

#include "designer/core/controls/designcontrolregistry.h"
#include "designer/core/datadictionary.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undoregistry.h"
#include "platform/core/classes.h"
#include "platform/ui/clipboard.h"
#include "report/foundation/language.h"

void ppDesignerCoreStartup() {
    ppResourceManager()->AddModule(QStringLiteral("qxIDE"));
    RegisterClipboardFormat(QStringLiteral("CF_PPDATA"));
    ppRegisterUndoables();
    ppRegisterDesignControls();
    RegisterClasses({TppDesigner::StaticClass(), TppDesignerWindow::StaticClass(),
                     TppDataDictionary::StaticClass()});
}

// Each step here withdraws one of startup's, so a registration added there needs its partner here,
// in mirrored order.
void ppDesignerCoreShutdown() {
    UnRegisterClass(TppDataDictionary::StaticClass());
    UnRegisterClass(TppDesignerWindow::StaticClass());
    UnRegisterClass(TppDesigner::StaticClass());
    ppUnRegisterDesignControls();
    ppFreeUndoables();
    ppResourceManager()->RemoveModule(QStringLiteral("qxIDE"));
}
