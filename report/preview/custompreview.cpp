/*
 * Connects one viewer to the report on show, to an optional status bar and to an optional search
 * pane. BeforePreview binds the report and makes the pane if the report's settings ask for it;
 * AfterPreview undoes the binding. User input comes in through KeyDown and RunPreviewAction, which
 * pass it to the viewer with the pane told before and after an action. Events come back through
 * EventNotify, sorted by sender, and end in virtual methods a descendant can override. Calls that
 * may run a message loop are counted by TRunning, so that a host can see when freeing the preview
 * must wait.
 */
#include "report/preview/custompreview.h"

#include "platform/ui/controls.h"
#include "platform/ui/statusbar.h"
#include "report/foundation/settings.h"
#include "report/model/producer/producer.h"
#include "report/preview/customsearchpreview.h"
#include "report/preview/previewplugin.h"
#include "report/preview/viewer.h"

#include <QScopeGuard>

RL_DEFINE_CLASS(TppCustomPreview) {}

TppCustomPreview::TppCustomPreview(TComponent* owner) : TppCommunicator(owner) {
    // The viewer belongs to the owner and not to this object, so it can be freed first; the free
    // notification clears viewer_ then. An owner that is not a TWinControl leaves the viewer
    // without a parent.
    parentControl_ = dynamic_cast<TWinControl*>(owner);
    viewer_ = NewObject<TppViewer>(owner);
    viewer_->FreeNotification(this);
    if (parentControl_) viewer_->SetParent(parentControl_);
    viewer_->SetAlign(alClient);
    // The mask holds the ids EventNotify handles, those of the viewer and those of the pane
    // together.
    for (int id : {ppevPageChange, ppevPrintStateChange, ppevStatusChange, ppevViewerReset,
                   ppevSearchPaneVisibleChange, ppevSearchDone, ppevViewerMouseDown})
        EventMask().set(static_cast<size_t>(id));
    viewer_->Listener()->AddEventSubscriber(this);
}

TppCustomPreview::~TppCustomPreview() = default;

void TppCustomPreview::BeforeDestruction() {
    if (viewer_) {
        // The viewer may outlive the preview, so its listener must not keep a subscriber that is
        // gone.
        if (viewer_->Listener()) viewer_->Listener()->RemoveEventSubscriber(this);
        viewer_->RemoveFreeNotification(this);
    }
    inherited::BeforeDestruction();
}

void TppCustomPreview::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == viewer_) viewer_ = nullptr;
    if (component == report_) report_ = nullptr;
    if (component == statusBar_) statusBar_ = nullptr;
    // A pane freed from outside is forgotten: raising here would stop the freeing half way.
    if (component == searchPreview_) searchPreview_ = nullptr;
}

void TppCustomPreview::SetStatusBar(TStatusBar* value) {
    // The old bar's notification is given back before the new one is asked for, which also keeps
    // setting the same bar twice balanced. The pane holds its own pointer and has to follow.
    if (statusBar_) statusBar_->RemoveFreeNotification(this);
    statusBar_ = value;
    if (statusBar_) statusBar_->FreeNotification(this);
    if (searchPreview_) searchPreview_->SetStatusBar(statusBar_);
}

bool TppCustomPreview::Generating() const {
    if (viewer_ && viewer_->Busy()) return true;
    // The report generates a page (also a first page asked for from outside the preview).
    return report_ && report_->Printing();
}

bool TppCustomPreview::Busy() const {
    return Generating() || (searchPreview_ && searchPreview_->SearchRunning());
}

bool TppCustomPreview::Running() const {
    // The count covers nested calls: Escape makes it 1 in KeyDown and 2 in RunPreviewAction, and
    // it is 0 again once both have returned.
    return running_ > 0 || Busy();
}

// --- previews ----------------------------------------------------------------------------------

void TppCustomPreview::CreateSearchPreview() {
    if (searchPreview_) return;
    // The factory may give no pane; the preview then works without text search, which is why the
    // uses of searchPreview_ test it.
    searchPreview_ = TppPreviewPlugIn::CreateSearchPreview(this);
    if (!searchPreview_) return;
    searchPreview_->FreeNotification(this);
    searchPreview_->AddEventSubscriber(this);
}

void TppCustomPreview::BeforePreview() {
    previewCancelled_ = false;
    report_ = viewer_->Report();
    if (report_) report_->FreeNotification(this);
    viewer_->ScreenDevice()->SetActive(true);
    TppTextSearchSettings* settings = report_ ? report_->TextSearchSettings() : nullptr;
    // A pane made for an earlier preview is kept and gets the viewer, bar and settings again, even
    // when this report does not enable the search. Without a report the settings are null and the
    // pane keeps those it has.
    if (settings && settings->Enabled()) CreateSearchPreview();
    if (searchPreview_) {
        searchPreview_->SetViewer(viewer_);
        searchPreview_->SetStatusBar(statusBar_);
        searchPreview_->AssignSettings(settings);
    }
}

void TppCustomPreview::AfterPreview() {
    if (viewer_ && viewer_->ScreenDevice()) viewer_->ScreenDevice()->SetActive(false);
    if (searchPreview_) searchPreview_->AfterPreview();
    // The report is let go last. From here on Print and Cancel find no report and do nothing to
    // the viewer.
    if (report_) report_->RemoveFreeNotification(this);
    report_ = nullptr;
}

void TppCustomPreview::ReHighlightSearch() {
    if (!searchPreview_) return;
    if (searchPreview_->Searching())
        searchPreview_->CancelQuietly();
    else
        searchPreview_->ResetPane();
}

void TppCustomPreview::LanguageChanged() {
    if (searchPreview_) searchPreview_->LanguageChanged();
}

void TppCustomPreview::ToggleSearchPane() {
    if (searchPreview_) searchPreview_->ToggleSearchPane();
}

void TppCustomPreview::PageChanged() {
    if (PageChangeEvent) PageChangeEvent(this);
}

void TppCustomPreview::StatusChangeEvent() {
    // While the viewer is busy its status goes into the first panel, whether or not there is a
    // pane; the layout of the panels is then the pane's job if there is one.
    if (viewer_->Busy() && statusBar_ && statusBar_->Panels().Count() > 0)
        statusBar_->Panels().SetText(0, viewer_->Status());
    if (searchPreview_) {
        searchPreview_->StatusChange();
        return;
    }
    if (!statusBar_) return;
    if (statusBar_->SimplePanel())
        throw ESearchError(QStringLiteral(
            "TppCustomPreview.StatusChangeEvent: Must have a non-SimplePanel status bar."));
    TStatusPanels& panels = statusBar_->Panels();
    // An empty bar gets a panel from each of these two lines, a bar with one panel only from the
    // second, so there are at least two before the widths are set.
    if (panels.Count() == 0) panels.Add();
    if (panels.Count() == 1) panels.Add();
    panels.SetWidth(0, 275);
    if (viewer_->DesignerMode()) {
        const int width = viewer_->Parent() ? viewer_->Parent()->Width() : viewer_->Width();
        panels.SetWidth(1, width);
        panels.SetText(1, QString());
    }
}

// --- actions -----------------------------------------------------------------------------------

void TppCustomPreview::Cancel() {
    // A running search stops through the pane (a close may come straight from the window);
    // the pages on view stay at hand.
    if (searchPreview_ && searchPreview_->SearchRunning()) {
        // SearchRunning can still hold when Searching no longer does. Nothing more is sent to the
        // pane then, and the return still leaves the report alone.
        if (searchPreview_->Searching()) searchPreview_->CancelQuietly();
        return;
    }
    // The cancelled mark is set only when a generation was really stopped, so a Cancel on a
    // finished report leaves it as it was.
    if (!report_ || !Generating()) return;
    viewer_->Cancel();
    previewCancelled_ = true;
}

void TppCustomPreview::Print(int argument) {
    if (!report_) return;
    TRunning running(this);
    if (BeforePrintEvent) BeforePrintEvent(this, argument);
    // The guard fires AfterPrintEvent also when printing throws. It is destroyed before the
    // running count drops, so the handler still counts as part of the run.
    const auto after = qScopeGuard([this] {
        if (AfterPrintEvent) AfterPrintEvent(this);
    });
    viewer_->Print();
}

void TppCustomPreview::SetZoomSetting(TppZoomSettingType value) {
    TRunning running(this);
    viewer_->SetZoomSetting(value);
}

void TppCustomPreview::SetZoomPercentage(int percentage) {
    TRunning running(this);
    viewer_->SetZoomPercentage(percentage);
    PageChanged();
}

void TppCustomPreview::GotoPage(int absolutePageNo) {
    TRunning running(this);
    // The pane must hear of the jump first: it compares the page still on view with the pages
    // searched so far to find those the jump would skip.
    if (searchPreview_) searchPreview_->PageRequested(absolutePageNo);
    viewer_->GotoPage(absolutePageNo);
}

void TppCustomPreview::RunPreviewAction(int action) {
    TRunning running(this);
    // This call and AfterPreviewAction below bracket the action. Between them the pane refuses
    // search actions other than cancel.
    if (searchPreview_) searchPreview_->BeforePreviewAction(action);
    switch (action) {
    case 0:
        Print(0);
        break;
    case 1:
        viewer_->DisplayAutoSearchDialog();
        break;
    case 2:
        ToggleSearchPane();
        break;
    case 3:
        SetZoomSetting(zsWholePage);
        break;
    case 4:
        SetZoomSetting(zsPageWidth);
        break;
    case 5:
        SetZoomSetting(zs100Percent);
        break;
    case 6:
        viewer_->FirstPage();
        break;
    case 7:
        viewer_->PriorPage();
        break;
    case 8:
        viewer_->NextPage();
        break;
    case 9:
        viewer_->LastPage();
        break;
    case 10:
        Cancel();
        break;
    case 11:
        // A close while the report generates stops the generation first; the host frees
        // the window once the loop that runs it has returned.
        Cancel();
        // The handler comes after Cancel and inside the running count, so a host that asks Running
        // here gets true and has to put off the freeing.
        if (CloseEvent) CloseEvent(this);
        break;
    default:
        break;
    }
    // The close may have freed the pane.
    if (searchPreview_) searchPreview_->AfterPreviewAction(action);
}

void TppCustomPreview::KeyDown(int key, TShiftState shift) {
    TRunning running(this);
    const bool ctrl = shift.Contains(ssCtrl);
    // With Ctrl the paging keys change the page, without it they scroll. The branch returns for
    // every key, so Ctrl+Escape does not close the preview.
    if (ctrl) {
        switch (key) {
        case VK_PRIOR:
            viewer_->PriorPage();
            break;
        case VK_NEXT:
            viewer_->NextPage();
            break;
        case VK_END:
            viewer_->LastPage();
            break;
        case VK_HOME:
            viewer_->FirstPage();
            break;
        default:
            break;
        }
        return;
    }
    switch (key) {
    case VK_ESCAPE:
        RunPreviewAction(11);
        break;
    case VK_PRIOR:
    case VK_UP:
        // The argument is the direction: 0 up, 1 down, 2 left, 3 right. The page keys and the
        // arrows share it, so both scroll alike.
        viewer_->ScrollPage(0);
        break;
    case VK_NEXT:
    case VK_DOWN:
        viewer_->ScrollPage(1);
        break;
    case VK_LEFT:
        viewer_->ScrollPage(2);
        break;
    case VK_RIGHT:
        viewer_->ScrollPage(3);
        break;
    default:
        break;
    }
}

// --- events ------------------------------------------------------------------------------------

void TppCustomPreview::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // The controls go before the preview; what they send meanwhile finds none.
    if (IsDestroying()) return;
    // The viewer sends through its listener, so the sender is compared with that and not with the
    // viewer. An id from any other sender is ignored.
    const bool fromViewer = viewer_ && sender == viewer_->Listener();
    const bool fromPane = searchPreview_ && sender == searchPreview_;
    if (fromViewer) {
        switch (eventID) {
        case ppevPageChange:
            PageChanged();
            break;
        case ppevPrintStateChange:
            PrintStateChanged();
            break;
        case ppevStatusChange:
            StatusChangeEvent();
            break;
        case ppevViewerReset:
            ViewerReset();
            break;
        case ppevViewerMouseDown:
            ViewerMouseDown();
            break;
        default:
            break;
        }
    } else if (fromPane) {
        if (eventID == ppevSearchPaneVisibleChange)
            SearchPaneVisibilityChanged();
        else if (eventID == ppevSearchDone)
            AfterPaneToggle();
    }
}
