#include "designer/core/designerstartup.h"

#include "designer/core/undo/undoregistry.h"
#include "platform/ui/clipboard.h"
#include "report/foundation/language.h"

void ppDesignerCoreStartup() {
    ppResourceManager()->AddModule(QStringLiteral("qxIDE"));
    RegisterClipboardFormat(QStringLiteral("CF_PPDATA"));
    ppRegisterUndoables();
}

void ppDesignerCoreShutdown() {
    ppFreeUndoables();
    ppResourceManager()->RemoveModule(QStringLiteral("qxIDE"));
}
