/*
 * Connects the preview layer to the registries it is reached through: streaming classes, dialog
 * forms, the preview plug-in, the text search engines and the outline factory. Start-up fills them
 * one after the other and shutdown empties them in reverse, the class list last. The link class
 * adapts the outline viewer to the interface the preview knows, by forwarding its calls to the
 * viewer that owns it.
 */
#include "report/preview/previewstartup.h"

#include "platform/core/classcast.h"
#include "platform/core/classes.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/communicator.h"
#include "report/foundation/dialogforms.h"
#include "report/preview/autosearch/autosearchdialog.h"
#include "report/preview/canceldialog.h"
#include "report/preview/dialogs/printdialogsstartup.h"
#include "report/preview/outlinesettings.h"
#include "report/preview/outlineviewer.h"
#include "report/preview/preview.h"
#include "report/preview/previewoutline.h"
#include "report/preview/previewplugin.h"
#include "report/preview/printpreview.h"
#include "report/preview/scrollbox.h"
#include "report/preview/search/textsearchengine.h"
#include "report/preview/search/textsearchpreview.h"
#include "report/preview/search/textsearchsettingsdialog.h"
#include "report/preview/viewer.h"

namespace {

// The preview's view of the outline viewer; owned by the viewer, so it goes with it.
class TppOutlineViewerLink : public TComponent, public IppPreviewOutline {
    RL_CLASS(TppOutlineViewerLink, TComponent)
public:
    explicit TppOutlineViewerLink(TComponent* owner)
        : TComponent(owner), viewer_(static_cast<TppOutlineViewer*>(owner)) {}

    TWinControl* OutlineControl() override { return viewer_; }
    TppCommunicator* WalkieTalkie() override { return viewer_->WalkieTalkie(); }
    void SetViewer(TppViewer* viewer) override { viewer_->SetViewer(viewer); }
    void Clear() override { viewer_->Clear(); }
    bool GetShowOutline() const override { return viewer_->GetShowOutline(); }
    void SetShowOutline(bool value) override { viewer_->SetShowOutline(value); }
    void AttachPopupMenu() override { viewer_->AttachPopupMenu(); }
    void UpdateFromPage(TppPage* page) override { viewer_->UpdateFromPage(page); }
    void ScrollToPage(int absolutePageNo) override { viewer_->ScrollToPage(absolutePageNo); }
    void LanguageChanged(TppDrawCommand* outlineCommand) override {
        // The interface carries the general draw command type, while the viewer takes the
        // outline's own, so the command is narrowed here.
        viewer_->LanguageChanged(ClassCast<TppOutlineDrawCommand>(outlineCommand));
    }

protected:
    ~TppOutlineViewerLink() override = default;

private:
    TppOutlineViewer* viewer_;
};

IppPreviewOutline* MakeOutlineViewer(TComponent* owner, TWinControl*) {
    // The inner call makes the viewer, owned by the given owner, and the outer one makes the link,
    // owned by the viewer. The unnamed parent is not needed, because ppCreatePreviewOutline
    // parents the control that OutlineControl() returns.
    return NewObject<TppOutlineViewerLink>(NewObject<TppOutlineViewer>(owner));
}

const TClass* PreviewClasses() {
    // The closing nullptr ends the loops in start-up and shutdown. Both walk the same list, so a
    // class added before it is registered and unregistered without further changes.
    static const TClass classes[] = {TppViewer::StaticClass(),       TppScrollBox::StaticClass(),
                                     TppPaintBox::StaticClass(),     TppPreview::StaticClass(),
                                     TppPrintPreview::StaticClass(), nullptr};
    return classes;
}

} // namespace

RL_DEFINE_CLASS(TppOutlineViewerLink) {}

void ppPreviewStartup() {
    for (const TClass* c = PreviewClasses(); *c; ++c)
        RegisterClass(*c);
    ppRegisterDialogForm(TppCustomCancelDialog::StaticClass(), TppCancelDialog::StaticClass());
    ppRegisterDialogForm(TppCustomNoDataDialog::StaticClass(), TppNoDataDialog::StaticClass());
    ppRegisterDialogForm(TppCustomPreviewer::StaticClass(), TppPrintPreview::StaticClass());
    ppAutoSearchStartup();
    ppRegisterDialogForm(TppCustomAutoSearchDialog::StaticClass(),
                         TppAutoSearchDialog::StaticClass());
    // Registering the class here makes PreviewClass() return it before a first preview has been
    // made.
    TppPreviewPlugIn::Register(TppPreview::StaticClass());
    TppPreviewPlugIn::RegisterSearchPreview(TppTextSearchPreview::StaticClass());
    ppOutlineSettingsStartup();
    ppTextSearchSettingsDialogStartup();
    TppTextSearchEngineRegistry::Register<TppTextSearchRichTextEngine>();
    ppPrintDialogsStartup();
    // From here on ppCreatePreviewOutline makes the real outline viewer instead of the blank pane.
    // The factory returned is dropped, so shutdown goes back to the default and not to an earlier
    // factory.
    ppSetPreviewOutlineFactory(&MakeOutlineViewer);
}

void ppPreviewShutdown() {
    // An empty factory brings back the blank pane for previews made later; outlines that already
    // exist are not touched.
    ppSetPreviewOutlineFactory(nullptr);
    ppPrintDialogsShutdown();
    TppTextSearchEngineRegistry::UnRegister<TppTextSearchRichTextEngine>();
    ppTextSearchSettingsDialogShutdown();
    ppOutlineSettingsShutdown();
    TppPreviewPlugIn::UnRegisterSearchPreview();
    TppPreviewPlugIn::UnRegister();
    ppUnRegisterDialogForm(TppCustomAutoSearchDialog::StaticClass());
    ppAutoSearchShutdown();
    ppUnRegisterDialogForm(TppCustomPreviewer::StaticClass());
    ppUnRegisterDialogForm(TppCustomNoDataDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomCancelDialog::StaticClass());
    for (const TClass* c = PreviewClasses(); *c; ++c)
        UnRegisterClass(*c);
}
