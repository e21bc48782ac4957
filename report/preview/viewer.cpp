/*
 * Shows a report's pages in a paint box and turns zooming, paging, printing and clicks into calls
 * on a screen device. The report's publisher feeds the device, the device makes a page bitmap, and
 * PaintBoxPaint copies that bitmap to the canvas; the device calls back through IppScreenViewer
 * for sizes and repaints. Drawing depends on CanDraw, so pageReady_ must be set first, by a
 * starting job or by RegenerateReport. Print detaches the device from the report and
 * RestoreAfterPrint attaches it again. Notifications reach the viewer's own handler before
 * listener_'s subscribers, except for a mouse press, where the subscribers come first.
 */
#include "report/preview/viewer.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/engine/devices/printerdevice.h"
#include "report/foundation/communicator.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printersetup.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/pages/page.h"
#include "report/model/producer/producer.h"
#include "report/preview/scrollbox.h"

#include <QImage>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>

RL_DEFINE_CLASS(TppPaintBox) {}

// The defaults repeat the initial values of the fields in the class, and the two have to be
// changed together.
RL_DEFINE_CLASS(TppViewer) {
    b.Property("ZoomSetting", &TppViewer::ZoomSetting, &TppViewer::SetZoomSetting)
        .Default(zsWholePage);
    b.Property("ZoomPercentage", &TppViewer::ZoomPercentage, &TppViewer::SetZoomPercentage)
        .Default(100);
    b.Property("PageColor", &TppViewer::PageColor, &TppViewer::SetPageColor, TypeInfoTColor())
        .Default(clWindow);
}

TppPaintBox::~TppPaintBox() = default;

// The screen device is made before CreateControls runs because the paint box is given a pointer to
// it there. The viewer is passed as owner of the device, the listener and both controls, which is
// why the destructor has nothing to free.
TppViewer::TppViewer(TComponent* owner) : TPanel(owner) {
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    Font()->SetSize(8);
    Font()->SetStyle({});
    Font()->SetColor(clBtnFace);
    SetColor(clBtnFace);
    SetParentBackground(false);
    SetBounds(Left(), Top(), 320, 120);

    screenDevice_ = NewObject<TppScreenDevice>(this);
    screenDevice_->SetViewer(this);
    screenDevice_->JobStartedHandler = TNotifyEvent::FromFunction(
        [this](TObject*) {
            // Set before PrintStateChanged, which asks for a repaint through CanDraw; in the other
            // order the first job's repaint would be dropped.
            pageReady_ = true;
            PrintStateChanged();
        },
        this);
    screenDevice_->JobEndedHandler =
        TNotifyEvent::FromFunction([this](TObject*) { PrintStateChanged(); }, this);
    screenDevice_->JobCancelledHandler =
        TNotifyEvent::FromFunction([this](TObject*) { PrintStateChanged(); }, this);

    listener_ = NewObject<TppCommunicator>(this);
    // The mask is emptied and then holds one event, the end of a print job, which is what
    // ListenerEvent waits for.
    listener_->EventMask().reset();
    listener_->EventMask().set(ppevPrintJobFinished);
    listener_->SetOnEventNotify(TppEventNotifyEvent(this, &TppViewer::ListenerEvent));
    CreateControls();
}

TppViewer::~TppViewer() = default;

// The report is let go while the device still exists, so that SetReport can unsubscribe it and
// clear its publisher. The saved printer setup is created without an owner, so it has to be freed
// here if a print left one behind.
void TppViewer::BeforeDestruction() {
    if (report_) SetReport(nullptr);
    FreeAndNil(savedPrinterSetup_);
    inherited::BeforeDestruction();
}

// Clears the pointer to a component that is being removed. The null checks throughout the class
// rely on this, also during destruction, when owned parts can go before the viewer does.
void TppViewer::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == report_) report_ = nullptr;
    if (component == screenDevice_) screenDevice_ = nullptr;
    if (component == scrollBox_) scrollBox_ = nullptr;
    if (component == paintBox_) paintBox_ = nullptr;
    if (component == listener_) listener_ = nullptr;
    if (component == clicked_) clicked_ = nullptr;
}

// Does nothing once the scroll box exists. Both controls start hidden; ShowScrollBox and
// ShowPaintBox reveal them when the device has something to show.
void TppViewer::CreateControls() {
    if (scrollBox_) return;
    scrollBox_ = NewObject<TppScrollBox>(this);
    scrollBox_->SetBordered(false);
    scrollBox_->Hide();
    scrollBox_->SetParent(this);
    scrollBox_->SetAlign(alClient);
    paintBox_ = NewObject<TppPaintBox>(this);
    paintBox_->Hide();
    paintBox_->SetParent(scrollBox_);
    paintBox_->SetAlign(alClient);
    paintBox_->SetColor(clBtnFace);
    paintBox_->SetCursor(Cursor());
    paintBox_->SetScreenDevice(screenDevice_);
    // The cursor to go back to when the mouse is not over a clickable command.
    paintBoxCursor_ = Cursor();
    paintBox_->OnPaint = TNotifyEvent(this, &TppViewer::PaintBoxPaint);
    paintBox_->OnClick = TNotifyEvent(this, &TppViewer::PaintBoxClick);
    paintBox_->OnMouseDown = TMouseEvent(this, &TppViewer::PaintBoxMouseDown);
    paintBox_->OnMouseMove = TMouseMoveEvent(this, &TppViewer::PaintBoxMouseMove);
}

bool TppViewer::CanDraw() const {
    return pageReady_ && !IsDesigning() && scrollBox_ && paintBox_ && screenDevice_;
}

// --- report and settings -----------------------------------------------------------------------

void TppViewer::SetReport(TppProducer* report) {
    // Setting the same report again returns at once. Otherwise the old report is detached
    // completely before report_ changes, since the calls that undo the link still need the old
    // pointer. The new one is asked to announce its destruction, so that Notification can clear
    // report_.
    if (report == report_) return;
    if (report_) {
        report_->RemoveFreeNotification(this);
        report_->RemoveEventSubscriber(screenDevice_);
        if (screenDevice_) screenDevice_->SetPublisher(nullptr);
    }
    report_ = report;
    if (!report_) return;
    report_->FreeNotification(this);
    if (screenDevice_) {
        screenDevice_->SetPublisher(report_->Publisher());
        report_->AddEventSubscriber(screenDevice_);
    }
    CopyPageSize();
}

void TppViewer::CopyPageSize() {
    if (report_ && screenDevice_)
        screenDevice_->GetPage()->SetPrinterSetup(report_->PrinterSetup());
}

// The value is stored even when nothing can be drawn yet, and the device reads it later through
// ViewerZoomSetting. When it can be applied, the paint box is hidden during the change and the
// page is redrawn before UpdateScrollBars, which measures the new bitmap. The scroll position goes
// back to the top left corner.
void TppViewer::SetZoomSetting(TppZoomSettingType value) {
    zoomSetting_ = value;
    if (IsLoading() || !CanDraw()) return;
    if (!Visible()) {
        if (QWidget* w = ExistingWidget()) w->update();
        return;
    }
    appliedZoom_ = value;
    paintBox_->Hide();
    screenDevice_->RedrawPage();
    resetScrollPositions_ = true;
    UpdateScrollBars();
    PaintPage();
    paintBox_->Show();
}

// For example, 400 is stored as 250 and 10 as 25. SetZoomSetting does not compare old and new
// values, so a second percentage is applied although the setting is already zsPercentage.
void TppViewer::SetZoomPercentage(int value) {
    zoomPercentage_ = std::clamp(value, 25, 250);
    SetZoomSetting(zsPercentage);
}

void TppViewer::SetPageColor(TColor value) {
    pageColor_ = value;
    if (QWidget* w = ExistingWidget()) w->update();
}

int TppViewer::AbsolutePageNo() const {
    return screenDevice_ ? screenDevice_->GetAbsolutePageNo() : 0;
}

int TppViewer::CalculatedZoom() const {
    return screenDevice_ ? screenDevice_->CalculatedZoom() : 100;
}

QString TppViewer::Status() const {
    return screenDevice_ ? screenDevice_->Status() : QString();
}

bool TppViewer::Busy() const {
    return screenDevice_ && screenDevice_->Busy();
}

TppPage* TppViewer::CurrentPage() const {
    return screenDevice_ ? screenDevice_->GetPage() : nullptr;
}

// A counter, so that calls can nest: true, true, false leaves 1 and Resizing() still holds. A
// surplus false stops at 0 and cannot spoil the next pair.
void TppViewer::SetResizing(bool value) {
    resizing_ = value ? resizing_ + 1 : std::max(0, resizing_ - 1);
}

// --- jobs --------------------------------------------------------------------------------------

void TppViewer::Reset() {
    // The device's page gets the report's paper size before the device is reset. Without a report
    // the copy is skipped and the reset still takes place.
    CopyPageSize();
    if (screenDevice_) screenDevice_->Reset();
    AfterResetDone();
}

void TppViewer::RegenerateReport() {
    if (Busy() || !report_) return;
    // Keeps CanDraw false while publisher and device are being reset, so that no repaint uses a
    // half-reset page. The guard sets the flag again even when a reset throws.
    pageReady_ = false;
    {
        const auto ready = qScopeGuard([this] { pageReady_ = true; });
        report_->Publisher()->Reset();
        Reset();
    }
    // Reset has already called this handler with drawing held off; this call comes after
    // pageReady_ is true again, so a handler must cope with running twice.
    if (AfterReset) AfterReset(this);
    screenDevice_->RequestPage();
}

void TppViewer::DisplayAutoSearchDialog() {
    if (Busy() || !report_) return;
    if (report_->DisplayAutoSearchDialog()) RegenerateReport();
}

void TppViewer::Cancel() {
    if (screenDevice_) screenDevice_->CancelReport();
}

void TppViewer::Print() {
    if (Busy() || !report_ || printing_) return;
    // A local copy, because report_ can be cleared by Notification while the steps below run.
    TppProducer* report = report_;
    screenDevice_->SetPublisher(nullptr);
    // The report's current page follows the preview. A device that has no page yet may give 0,
    // which becomes 1.
    report->SetCurrentPage(std::max(1, screenDevice_->GetAbsolutePageNo()));
    savedDeviceType_ = report->DeviceType();
    // A snapshot taken before printing, kept without an owner. RestoreAfterPrint compares the
    // report's setup with it to find out whether the paper changed, and then frees it.
    savedPrinterSetup_ = NewObject<TppPrinterSetup>(nullptr);
    savedPrinterSetup_->Assign(report->PrinterSetup());
    savedShowAutoSearchDialog_ = report->ShowAutoSearchDialog();
    report->AddEventSubscriber(listener_);
    // Blocks a second Print and tells RestoreAfterPrint that there is something to undo. It is set
    // after the values are saved, so a restore does not write back stale ones.
    printing_ = true;
    {
        // The report does not always say that printing ended (it may refuse to print, or
        // fail on the way): the preview comes back whatever happened.
        const auto back = qScopeGuard([this] { RestoreAfterPrint(); });
        report->SetShowAutoSearchDialog(false);
        report->SetDeviceType(TppPrinterDevice::ClassDeviceName());
        report->Print();
    }
    // Stays outside the guard's block because it requests a page, which the clean-up must not do
    // while an exception is under way. If ListenerEvent has already handled the new size, the flag
    // is clear and this does nothing.
    ShowNewPageSize();
}

void TppViewer::ListenerEvent(TObject*, TppCommunicator* communicator, int eventID, TraParamList*) {
    if (eventID != ppevPrintJobFinished || !report_ || communicator != report_) return;
    RestoreAfterPrint();
    ShowNewPageSize();
}

// Can be reached twice for one print, from the finished event and from the guard in Print;
// clearing printing_ first makes the second call return. The page comparison must come before the
// snapshot is freed. If the report has gone meanwhile, freeing the snapshot is all that is left to
// do.
void TppViewer::RestoreAfterPrint() {
    if (!printing_) return;
    printing_ = false;
    if (report_) {
        report_->RemoveEventSubscriber(listener_);
        report_->SetDeviceType(savedDeviceType_);
        report_->SetShowAutoSearchDialog(savedShowAutoSearchDialog_);
        if (screenDevice_) screenDevice_->SetPublisher(report_->Publisher());
        pageSizeChanged_ =
            savedPrinterSetup_ && !report_->PrinterSetup()->IsPageEqual(savedPrinterSetup_);
    }
    FreeAndNil(savedPrinterSetup_);
}

void TppViewer::ShowNewPageSize() {
    if (!pageSizeChanged_ || !screenDevice_) return;
    pageSizeChanged_ = false;
    CopyPageSize();
    screenDevice_->RequestPage();
}

// --- navigation --------------------------------------------------------------------------------

void TppViewer::GotoPage(int absolutePageNo) {
    if (screenDevice_) screenDevice_->GotoPage(absolutePageNo);
}

void TppViewer::NextPage() {
    TppPage* page = CurrentPage();
    if (!page || page->LastPage()) return;
    GotoPage(page->AbsolutePageNo() + 1);
}

void TppViewer::PriorPage() {
    TppPage* page = CurrentPage();
    if (!page || page->AbsolutePageNo() <= 1) return;
    GotoPage(page->AbsolutePageNo() - 1);
}

void TppViewer::FirstPage() {
    if (screenDevice_) screenDevice_->FirstPage();
}

void TppViewer::LastPage() {
    if (screenDevice_) screenDevice_->LastPage();
}

// Moves by one box size from the present position. With a height of 200 and a vertical position of
// 300, direction 1 asks for 500 and direction 0 for 100. An unknown direction leaves the position
// alone.
void TppViewer::ScrollPage(int direction) {
    if (!scrollBox_) return;
    int horz = scrollBox_->HorzPosition();
    int vert = scrollBox_->VertPosition();
    switch (direction) {
    case 0:
        vert -= scrollBox_->Height();
        break;
    case 1:
        vert += scrollBox_->Height();
        break;
    case 2:
        horz -= scrollBox_->Width();
        break;
    case 3:
        horz += scrollBox_->Width();
        break;
    default:
        return;
    }
    scrollBox_->ScrollTo(horz, vert);
}

// --- what the screen device asks of the window -------------------------------------------------

TSize TppViewer::ViewerSize() const {
    const TControlRect r = ClientRect();
    return TSize{r.Right - r.Left, r.Bottom - r.Top};
}

TSize TppViewer::ScrollBoxSize() const {
    if (!scrollBox_) return ViewerSize();
    return TSize{scrollBox_->Width(), scrollBox_->Height()};
}

bool TppViewer::ScrollBoxVisible() const {
    return scrollBox_ && scrollBox_->Visible();
}

void TppViewer::ShowScrollBox(const std::function<void()>& makeBitmap) {
    {
        // Updates are held off for the whole top-level window, so that the empty box does not
        // flash before its bitmap is made. The earlier state is put back, not simply true, because
        // a caller may have switched updates off itself.
        QWidget* window = HandleAllocated() ? Widget()->window() : nullptr;
        const bool updates = window && window->updatesEnabled();
        if (window) window->setUpdatesEnabled(false);
        const auto release = qScopeGuard([&] {
            if (window) window->setUpdatesEnabled(updates);
        });
        if (scrollBox_) scrollBox_->Show();
        makeBitmap();
    }
    // Comes after the guard has run, since update() has no effect on a widget whose updates are
    // disabled.
    if (QWidget* w = ExistingWidget()) w->update();
}

void TppViewer::ShowPaintBox() {
    if (paintBox_ && !IsDesigning()) paintBox_->Show();
}

void TppViewer::PaintPage() {
    if (CanDraw()) paintBox_->Invalidate();
}

void TppViewer::RepaintRect(const TRect& rect) {
    if (scrollBox_ && CanDraw())
        scrollBox_->InvalidateRect(TControlRect{rect.Left, rect.Top, rect.Right, rect.Bottom});
}

// A bar is allowed where the bitmap is larger than the box. With a box 400 wide, a bitmap of 600
// gives a horizontal bar and a range of 600, while one of 300 gives no bar and the client width as
// range. The position is reset when a zoom change asked for it, so a plain resize does not send
// the user back to the top.
void TppViewer::UpdateScrollBars() {
    if (IsLoading() || !CanDraw()) return;
    TBitmap* bitmap = screenDevice_->PageBitmap();
    const TSize box = ScrollBoxSize();
    const TSize client = ViewerSize();
    const bool horizontal = box.cx < bitmap->Width();
    const bool vertical = box.cy < bitmap->Height();
    scrollBox_->SetScrollBarsAllowed(horizontal, vertical);
    scrollBox_->SetRanges(horizontal ? bitmap->Width() : client.cx,
                          vertical ? bitmap->Height() : client.cy);
    if (resetScrollPositions_) {
        scrollBox_->ScrollTo(0, 0);
        resetScrollPositions_ = false;
    }
}

// The pointer is cleared before Reset, so that CopyPageSize does not touch a report that is going
// away.
void TppViewer::ReportGone() {
    report_ = nullptr;
    Reset();
}

// --- notifications -----------------------------------------------------------------------------

void TppViewer::SendViewerEvent(int eventID) {
    if (listener_) listener_->SendEventToSubscribers(listener_, eventID, nullptr);
}

void TppViewer::PageChanged() {
    if (OnPageChange) OnPageChange(this);
    SendViewerEvent(ppevPageChange);
}

void TppViewer::PrintStateChanged() {
    PaintPage();
    if (OnPrintStateChange) OnPrintStateChange(this);
    SendViewerEvent(ppevPrintStateChange);
}

void TppViewer::StatusChanged() {
    if (OnStatusChange) OnStatusChange(this);
    SendViewerEvent(ppevStatusChange);
}

void TppViewer::AfterResetDone() {
    if (AfterReset) AfterReset(this);
    SendViewerEvent(ppevViewerReset);
}

// --- the window --------------------------------------------------------------------------------

void TppViewer::BoundsChanged() {
    inherited::BoundsChanged();
    Resize();
}

// The bitmap is redrawn first because the scroll bars depend on its size. The guard lowers the
// resizing count even if a step throws.
void TppViewer::Resize() {
    if (IsDestroying() || IsLoading() || !CanDraw()) return;
    SetResizing(true);
    const auto done = qScopeGuard([this] { SetResizing(false); });
    screenDevice_->RedrawPage();
    UpdateScrollBars();
    PageChanged();
    PaintPage();
}

void TppViewer::CursorChanged() {
    inherited::CursorChanged();
    // Changes that arrive while PaintBoxMouseMove sets the cursor are ignored; otherwise the hand
    // could be stored as the normal cursor.
    if (!paintBox_ || hovering_) return;
    paintBoxCursor_ = Cursor();
    paintBox_->SetCursor(Cursor());
}

// The background is filled even when there is no page to draw. Then the overlap of clip and bitmap
// is copied unscaled: with a clip from 50 to 450 and an image 400 wide, columns 50 to 400 are
// copied and the rest stays background.
void TppViewer::PaintBoxPaint(TObject*) {
    TCanvas* canvas = paintBox_->Canvas();
    const TRect clip = canvas->ClipRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(clip);
    if (!CanDraw()) return;
    const QImage& image = screenDevice_->PageBitmap()->Image();
    const TRect part = IntersectRect(clip, TRect{0, 0, image.width(), image.height()});
    if (part.IsEmpty()) return;
    canvas->SetCopyMode(cmSrcCopy);
    canvas->DrawImage(part, image, part);
}

void TppViewer::PaintBoxMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y) {
    // Stored because the click event carries no coordinates; PaintBoxClick looks up the command at
    // this point.
    mouse_ = TPoint{x, y};
    SendViewerEvent(ppevViewerMouseDown);
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TppViewer::PaintBoxMouseMove(TObject*, TShiftState shift, int x, int y) {
    mouse_ = TPoint{x, y};
    if (screenDevice_ && paintBox_) {
        const QScopedValueRollback<bool> hovering(hovering_, true);
        paintBox_->SetCursor(screenDevice_->FindClickable(x, y) ? crHandPoint : paintBoxCursor_);
    }
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TppViewer::PaintBoxClick(TObject*) {
    if (!screenDevice_) return;
    clicked_ = screenDevice_->FindClickable(mouse_.X, mouse_.Y);
    if (!clicked_) return;
    // The click's handler may take the page and its commands away.
    clicked_->FreeNotification(this);
    // If the command was destroyed by its handler, Notification has set clicked_ to null and there
    // is nothing to unregister.
    const auto forget = qScopeGuard([this] {
        if (clicked_) clicked_->RemoveFreeNotification(this);
        clicked_ = nullptr;
    });
    clicked_->DoOnClick();
    // clicked_ is tested again because DoOnClick may have destroyed the command. The redraw flag
    // is cleared before the page is requested, so one wish for a redraw leads to one request.
    if (!clicked_ || !clicked_->RedrawPage()) return;
    clicked_->SetRedrawPage(false);
    screenDevice_->RequestPages(psSinglePage, screenDevice_->GetAbsolutePageNo());
}
