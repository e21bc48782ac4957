/*
 * Keeps a copy of one page and draws it, zoomed and centred, into a bitmap that a viewer puts on
 * the window. Navigation sets up the page request and asks for pages; ReceivePage then copies a
 * requested page, redraws it and tells the viewer. RedrawPage is the centre of the drawing:
 * ComputeZoom sets the sizes, NewBitmap prepares the canvas, and the painter gets the mapping that
 * DrawCommand and the canvas methods rely on. Status changes handle pending events, so other code
 * can run in the middle of a job.
 */
#include "report/engine/devices/screendevice.h"

#include "platform/core/rounding.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/utils.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/producer/producer.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppScreenDevice) {}

TppScreenDevice::TppScreenDevice(TComponent* owner)
    : TppRasterDevice(owner), page_(NewObject<TppPage>(nullptr)), bitmap_(NewObject<TBitmap>()) {
    // Goes with EventNotify, which redraws the page on this event.
    EventMask().set(ppevNoData);
    NewBitmap(1, 1);
    PageRequest()->SetPageSetting(psFirstPage);
    PageRequest()->SetPageRequested(1);
}

// The page and the bitmap are created without an owner in the constructor, so the device must free
// them itself.
void TppScreenDevice::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(page_);
    FreeAndNil(bitmap_);
}

// Passing null detaches the viewer and leaves a bitmap of one pixel.
void TppScreenDevice::SetViewer(IppScreenViewer* viewer) {
    viewer_ = viewer;
    const TSize size = viewer_ ? viewer_->ViewerSize() : TSize{};
    NewBitmap(size.cx, size.cy);
}

TppProducer* TppScreenDevice::Report() const {
    return Publisher() ? dynamic_cast<TppProducer*>(Publisher()->Owner()) : nullptr;
}

int TppScreenDevice::GetAbsolutePageNo() const {
    return page_->AbsolutePageNo();
}

void TppScreenDevice::NewBitmap(int width, int height) {
    // A viewer without a size reports 0; the bitmap still gets at least one pixel each way.
    bitmap_->SetSize(std::max(1, width), std::max(1, height));
    TCanvas* canvas = bitmap_->Canvas();
    const int ppi = ScreenPixelsPerInch();
    canvas->SetPixelsPerInch(ppi, ppi);
    canvas->Font()->SetPixelsPerInch(ppi);
    // This colour stays visible around the page, since RedrawPage paints only the page's rectangle
    // over it.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(TRect{0, 0, bitmap_->Width(), bitmap_->Height()});
}

void TppScreenDevice::ProcessMessages() {
    if (TppProducer* report = Report())
        report->ProcessMessages();
    else if (ppIsMainThreadContext())
        Application()->ProcessMessages();
}

// --- job and pages -----------------------------------------------------------------------------

void TppScreenDevice::SetStatus(const QString& value) {
    // With the status switched off, neither the viewer is told nor are events handled, so a job
    // then runs without these interruptions.
    if (!statusEnabled_) return;
    inherited::SetStatus(value);
    if (viewer_) viewer_->StatusChanged();
    ProcessMessages();
}

void TppScreenDevice::StartJob() {
    inherited::StartJob();
    // The status comes before the clearing, so events handled here still find the old page.
    SetStatus(ppGetLanguageText(2));
    page_->Clear();
}

void TppScreenDevice::EndJob() {
    TppPublisher* publisher = Publisher();
    const bool completed = publisher && publisher->ReportCompleted();
    SetStatus(completed ? page_->GetDescription() : page_->GetShortDescription());
    inherited::EndJob();
}

void TppScreenDevice::CancelJob() {
    SetStatus(page_->GetShortDescription());
    inherited::CancelJob();
}

void TppScreenDevice::Reset() {
    inherited::Reset();
    if (viewer_ && viewer_->ViewerHasWindow()) {
        // Leaves an empty page in the size of the report's printer setup, so the window shows
        // blank paper until the next page arrives.
        page_->FreeDrawCommands();
        if (TppProducer* report = Report()) page_->SetPrinterSetup(report->PrinterSetup());
        const TSize size = viewer_->ViewerSize();
        // RedrawPage returns early for a page without a size; this has by then already wiped the
        // old picture.
        NewBitmap(size.cx, size.cy);
        RedrawPage();
        viewer_->PaintPage();
    }
    PageRequest()->SetPageSetting(psFirstPage);
    PageRequest()->SetPageRequested(1);
}

void TppScreenDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    if (!page) return;
    // While a report is designed, only a viewer in designer mode takes pages.
    if (IsDesigning() && !(viewer_ && viewer_->ViewerDesignerMode())) return;
    TppPublisher* publisher = Publisher();
    const bool completed = publisher && publisher->ReportCompleted();
    if (PageWasRequested()) {
        if (MessagePage()) {
            SetStatus(completed
                          ? ppFormatLanguageText(10, {QString::number(page->AbsolutePageNo()),
                                                      QString::number(page->AbsolutePageCount()),
                                                      page->DocumentName()})
                          : ppFormatLanguageText(4, {QString::number(page->AbsolutePageNo()),
                                                     page->DocumentName()}));
            return;
        }
        // Works on a copy, so later redraws and count updates do not touch the publisher's page.
        page_->Assign(page);
        RedrawPage();
        if (viewer_) {
            viewer_->UpdateScrollBars();
            SetStatus(completed ? page_->GetDescription() : page_->GetShortDescription());
            viewer_->PaintPage();
            viewer_->PageChanged();
        }
        return;
    }
    // From here on the page is not one to show; it matters only for the counts it brings while
    // pages are calculated.
    if (!page->Calculation()) return;
    SetStatus(
        ppFormatLanguageText(4, {QString::number(page->AbsolutePageNo()), page->DocumentName()}));
    if (page->AbsolutePageCount() == page_->AbsolutePageCount()) return;
    // The shown page's page-count texts follow the count as it grows.
    page_->SetAbsolutePageCount(page->AbsolutePageCount());
    // The page count belongs to a control group, so it is taken over only if both pages are in the
    // same one; the absolute count applies to all.
    if (page->ControlGroupBreakNo() == page_->ControlGroupBreakNo())
        page_->SetPageCount(page->PageCount());
    if (page_->HasUpdateables()) {
        page_->UpdateDrawCommands(this);
        ProcessMessages();
    }
}

void TppScreenDevice::RequestPages(TppPageSettingType setting, int pageNo) {
    PageRequest()->SetPageSetting(setting);
    PageRequest()->SetPageRequested(pageNo);
    RequestPage();
}

void TppScreenDevice::FirstPage() {
    if (Busy() || JobCancelled() || page_->AbsolutePageNo() == 1) return;
    RequestPages(psFirstPage, 1);
}

void TppScreenDevice::LastPage() {
    if (Busy() || JobCancelled() || page_->LastPage()) return;
    RequestPages(psLastPage, page_->AbsolutePageNo());
}

void TppScreenDevice::GotoPage(int absolutePageNo) {
    if (Busy() || absolutePageNo == page_->AbsolutePageNo()) return;
    RequestPages(psSinglePage, absolutePageNo);
}

void TppScreenDevice::CancelReport() {
    if (TppProducer* report = Report()) report->Cancel();
}

void TppScreenDevice::Notify(TppCommunicator* communicator, int operation) {
    // Found out before the inherited call, which drops the link; afterwards Publisher() could no
    // longer be compared.
    const bool publisherGoes =
        operation == ppopRemove && communicator && communicator == Publisher();
    // The link goes first, so the viewer's reset does not reach into the report being freed.
    inherited::Notify(communicator, operation);
    if (publisherGoes && viewer_) viewer_->ReportGone();
}

void TppScreenDevice::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    if (eventID == ppevNoData && sender && sender == Report()) RedrawPage();
}

// --- drawing -----------------------------------------------------------------------------------

void TppScreenDevice::ComputeZoom(int& bitmapWidth, int& bitmapHeight) {
    // Sets the zoomed page size and the zoom percentage and returns the bitmap size. Margins
    // derive from the screen resolution: at 96 pixels per inch, quarter is 24 and eighth is 12.
    const int ppi = ScreenPixelsPerInch();
    const int quarter = RoundHalfEven(ppi * 0.25);
    const int eighth = RoundHalfEven(ppi * 0.125);
    TppPageDef* pageDef = page_->GetPageDef();
    const double pageWidth = pageDef->GetSpWidth();
    const double pageHeight = pageDef->GetSpHeight();
    const TSize box = viewer_ ? viewer_->ScrollBoxSize() : TSize{};
    const TppZoomSettingType setting = viewer_ ? viewer_->ViewerZoomSetting() : zs100Percent;
    // A box too small for the margins still shows a page of one pixel, never a negative one.
    auto atLeastOne = [](int& v) { v = std::max(1, v); };

    if (!viewer_ || setting == zs100Percent || setting == zsPercentage) {
        const double factor =
            !viewer_ || setting == zs100Percent ? 1.0 : viewer_->ViewerZoomPercentage() / 100.0;
        // The bitmap has a quarter inch around the page but is never smaller than the scroll box.
        // At 96 pixels per inch, a page of 816 by 1056 at 50 percent becomes 408 by 528 in a
        // bitmap of at least 456 by 576.
        zoomedHeight_ = RoundHalfEven(pageHeight * factor);
        zoomedWidth_ = RoundHalfEven(pageWidth * factor);
        bitmapWidth = zoomedWidth_ + 2 * quarter;
        bitmapHeight = zoomedHeight_ + 2 * quarter;
        if (viewer_) {
            bitmapWidth = std::max(bitmapWidth, box.cx);
            bitmapHeight = std::max(bitmapHeight, box.cy);
        }
    } else if (setting == zsWholePage) {
        bitmapWidth = box.cx;
        bitmapHeight = box.cy;
        // Fits the height first, then shrinks in steps of a quarter inch until the width fits too.
        // At 96 pixels per inch, with a box of 700 by 1000 and a page of 816 by 1056, the height
        // starts at 976 with width 754 and ends after three steps at 904 with width 699.
        zoomedHeight_ = bitmapHeight - quarter;
        atLeastOne(zoomedHeight_);
        zoomedWidth_ = RoundHalfEven(zoomedHeight_ * pageWidth / pageHeight);
        const int half = RoundHalfEven(ppi * 0.5);
        // Boxes of half an inch or less are not fitted in width. The loop's own limit on the
        // height keeps it above zero.
        if (bitmapWidth > half && bitmapHeight > half) {
            while (bitmapWidth <= zoomedWidth_ && zoomedHeight_ > quarter) {
                zoomedHeight_ -= quarter;
                zoomedWidth_ = RoundHalfEven(zoomedHeight_ * pageWidth / pageHeight);
            }
        }
    } else {
        // The remaining setting fits the width and lets the height run past the box. At 96 pixels
        // per inch a box 800 wide loses 12 + 12 + 14 pixels, which gives a page of 762 in a bitmap
        // of 786.
        zoomedWidth_ = box.cx - 2 * eighth - RoundHalfEven(ppi * 0.1458);
        atLeastOne(zoomedWidth_);
        zoomedHeight_ = RoundHalfEven(zoomedWidth_ / (pageWidth / pageHeight));
        bitmapWidth = zoomedWidth_ + 2 * eighth;
        bitmapHeight = std::max(zoomedHeight_ + 2 * eighth, box.cy);
    }
    // Rounding can bring a narrow page or a small percentage down to 0, so every size is raised to
    // one pixel at the end.
    atLeastOne(zoomedWidth_);
    atLeastOne(zoomedHeight_);
    atLeastOne(bitmapWidth);
    atLeastOne(bitmapHeight);
    calculatedZoom_ = RoundHalfEven(zoomedHeight_ / pageHeight * 100);
}

void TppScreenDevice::RedrawPage() {
    TppPageDef* pageDef = page_->GetPageDef();
    // The page sizes are divisors below and in ComputeZoom, so a page without a size leaves the
    // bitmap as it is.
    if (pageDef->mmWidth() <= 0 || pageDef->mmHeight() <= 0 || pageDef->GetSpWidth() <= 0 ||
        pageDef->GetSpHeight() <= 0)
        return;
    int width = 0;
    int height = 0;
    auto makeBitmap = [&] {
        ComputeZoom(width, height);
        NewBitmap(width, height);
    };
    // Either way makeBitmap must have run before the next step, which needs width and height. It
    // refers to these local variables, so a viewer must not keep it for later.
    if (!viewer_ || viewer_->ScrollBoxVisible())
        makeBitmap();
    else
        viewer_->ShowScrollBox(makeBitmap);

    // Centres the page: a bitmap 456 wide with a page of 408 leaves 24 on the left.
    pageLeft_ = (width - zoomedWidth_) / 2;
    pageTop_ = (height - zoomedHeight_) / 2;
    TCanvas* canvas = bitmap_->Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(viewer_ ? viewer_->ViewerPageColor() : clWhite);
    canvas->Rectangle(pageLeft_, pageTop_, pageLeft_ + zoomedWidth_, pageTop_ + zoomedHeight_);
    // Taken from the rounded sizes rather than the zoom percentage, so the commands match the
    // rectangle just drawn.
    scaleX_ = zoomedWidth_ / static_cast<double>(pageDef->GetSpWidth());
    scaleY_ = zoomedHeight_ / static_cast<double>(pageDef->GetSpHeight());

    TppDeviceMapping mapping;
    mapping.PixelsPerInchX = mapping.PixelsPerInchY = ScreenPixelsPerInch();
    mapping.ScaleX = scaleX_;
    mapping.ScaleY = scaleY_;
    mapping.OffsetX = pageLeft_;
    mapping.OffsetY = pageTop_;
    mapping.RasterOperations = true;
    // Must come before the events and DrawPage, because drawing goes through this canvas and
    // mapping.
    painter_.Begin(canvas, mapping);

    SendEventToSubscribers(this, ppevBeforeScreenPageDraw, nullptr);
    DrawPage(page_);
    SendEventToSubscribers(this, ppevAfterScreenPageDraw, nullptr);
    if (viewer_) viewer_->ShowPaintBox();
    // Called last, so whatever a handler draws lies on top of the finished page.
    if (AfterRedraw) AfterRedraw(this);
}

bool TppScreenDevice::DrawCommand(TppDrawCommand* command) {
    if (!painter_.Canvas()) return false;
    return painter_.Draw(command);
}

bool TppScreenDevice::RedrawDrawCommand(TppDrawCommand* command) {
    if (!painter_.Canvas() || !command) return true;
    // Drawn opaque over what the command showed before.
    auto* text = dynamic_cast<TppDrawText*>(command);
    const bool transparent = text && text->Transparent();
    bool drawn = false;
    {
        // Puts the text's own transparency back even if drawing throws; otherwise the stored
        // command would stay opaque in later redraws.
        const auto restore = qScopeGuard([&] {
            if (text) text->SetTransparent(transparent);
        });
        if (text) text->SetTransparent(false);
        drawn = command->Draw(this);
    }
    if (drawn && viewer_) viewer_->RepaintRect(command->GetDrawRect());
    return drawn;
}

TCanvas* TppScreenDevice::GetCanvas() {
    return painter_.Canvas();
}

void TppScreenDevice::CalcDrawPosition(TppDrawCommand* command) {
    painter_.CalcDrawPosition(command);
}

void TppScreenDevice::DrawBorder(TppDrawCommand* command, const TRect& rect) {
    painter_.DrawBorder(command, rect);
}

TppDrawCommand* TppScreenDevice::FindClickable(int x, int y) const {
    // The point is in bitmap pixels, like the drawn rectangles. Where commands overlap, the first
    // in the list wins.
    for (int i = 0; i < page_->GetClickableCount(); ++i) {
        TppDrawCommand* command = page_->GetClickable(i);
        const TRect r = command->GetDrawRect();
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom) return command;
    }
    return nullptr;
}
