#include "report/preview/previewstartup.h"

#include "platform/core/classes.h"
#include "report/foundation/dialogforms.h"
#include "report/preview/canceldialog.h"
#include "report/preview/preview.h"
#include "report/preview/previewplugin.h"
#include "report/preview/printpreview.h"
#include "report/preview/scrollbox.h"
#include "report/preview/viewer.h"

namespace {

const TClass* PreviewClasses() {
    static const TClass classes[] = {TppViewer::StaticClass(),       TppScrollBox::StaticClass(),
                                     TppPaintBox::StaticClass(),     TppPreview::StaticClass(),
                                     TppPrintPreview::StaticClass(), nullptr};
    return classes;
}

} // namespace

void ppPreviewStartup() {
    for (const TClass* c = PreviewClasses(); *c; ++c)
        RegisterClass(*c);
    ppRegisterDialogForm(TppCustomCancelDialog::StaticClass(), TppCancelDialog::StaticClass());
    ppRegisterDialogForm(TppCustomNoDataDialog::StaticClass(), TppNoDataDialog::StaticClass());
    ppRegisterDialogForm(TppCustomPreviewer::StaticClass(), TppPrintPreview::StaticClass());
    TppPreviewPlugIn::Register(TppPreview::StaticClass());
}

void ppPreviewShutdown() {
    TppPreviewPlugIn::UnRegister();
    ppUnRegisterDialogForm(TppCustomPreviewer::StaticClass());
    ppUnRegisterDialogForm(TppCustomNoDataDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomCancelDialog::StaticClass());
    for (const TClass* c = PreviewClasses(); *c; ++c)
        UnRegisterClass(*c);
}
