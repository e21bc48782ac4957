/*
 * Prints pages through a TppPrinter that the device owns. StartJob opens the document, ReceivePage
 * draws each requested page between StartPrinterPage and EndPrinterPage, and EndJob closes the
 * document once the collated passes are done. The drawing calls are handed to painter_, which
 * works with the canvas and mapping given to it at the start of each printed page.
 */
#include "report/engine/devices/printerdevice.h"

#include "platform/graphics/canvas.h"
#include "report/engine/devices/printprogress.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"

#include <QImage>

RL_DEFINE_CLASS(TppPrinterDevice) {}

TppPrinterDevice::TppPrinterDevice(TComponent* owner)
    : TppRasterDevice(owner), printer_(NewObject<TppPrinter>()) {}

void TppPrinterDevice::BeforeDestruction() {
    // The printer is freed only after this call, since a job cancelled during it would still need
    // printer_ for EndDoc.
    inherited::BeforeDestruction();
    canvas_ = nullptr;
    FreeAndNil(printer_);
}

void TppPrinterDevice::StartJob() {
    if (JobRunning()) return;
    inherited::StartJob();
    UpdateProgress(nullptr);
    if (beginDocument_) printer_->BeginDoc();
    canvas_ = printer_->GetCanvas();
    firstPage_ = true;
}

void TppPrinterDevice::EndJob() {
    // While collated passes remain, the document and the canvas stay open for the next run of
    // pages.
    if (!JobRunning() || !PassesDone()) return;
    canvas_ = nullptr;
    if (endDocument_) printer_->EndDoc();
    inherited::EndJob();
}

// Three collated copies start the count at 3: the first two calls lower it to 2 and then 1, each
// requesting the pages again, and the third call lets the job end.
bool TppPrinterDevice::PassesDone() {
    if (collatedPasses_ == 1) return true;
    --collatedPasses_;
    RequestPage();
    return false;
}

void TppPrinterDevice::CancelJob() {
    canvas_ = nullptr;
    // Passes left over from a cancelled job would otherwise make the next one repeat its pages.
    collatedPasses_ = 1;
    // What was printed so far goes to the printer; the rest never comes.
    if (endDocument_) printer_->EndDoc();
    inherited::CancelJob();
}

void TppPrinterDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    if (!page || !JobRunning() || JobCancelled() || !PageWasRequested()) return;
    UpdateProgress(page);
    if (MessagePage()) return;
    // Copies never reach the driver: uncollated, each page goes out Copies times in a row.
    TppPrinterSetup* setup = page->PrinterSetup();
    // Two pages in three copies come out as 1, 1, 1, 2, 2, 2 uncollated; collated, each run sends
    // a page once and the repeated runs give 1, 2, 1, 2, 1, 2.
    const int times = setup->Collation() ? 1 : setup->Copies();
    for (int i = 0; i < times; ++i) {
        // A cancel from the dialog's messages ends the job between copies too.
        if (!JobRunning() || JobCancelled()) return;
        StartPrinterPage(page);
        DrawPage(page);
        EndPrinterPage(page);
    }
}

void TppPrinterDevice::StartPrinterPage(TppPage* page) {
    // Only the job's first page sets the pass count. Setting it again in a later pass would undo
    // the countdown, and the job would never end.
    if (firstPage_) {
        if (page->PrinterSetup()->Collation()) collatedPasses_ = page->PrinterSetup()->Copies();
        firstPage_ = false;
    }
    printer_->SetPrinterSetup(page->PrinterSetup());
    printer_->NewPage();
    canvas_ = printer_->GetCanvas();
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    printer_->GetPageOffsets(left, top, right, bottom);
    // With an unprintable left margin of 100 pixels the offset is -100, so a position 300 pixels
    // from the paper's edge lands at 200 on the canvas.
    offsetLeft_ = -left;
    offsetTop_ = -top;

    TppDeviceMapping mapping;
    mapping.Printer = true;
    mapping.PrinterObject = printer_;
    printer_->GetPixelsPerInch(mapping.PixelsPerInchX, mapping.PixelsPerInchY);
    mapping.OffsetX = offsetLeft_;
    mapping.OffsetY = offsetTop_;
    // Only a page that is an image combines pixels; a print engine does not.
    mapping.RasterOperations = canvas_ && dynamic_cast<QImage*>(canvas_->Device());
    // This comes before the handler and DrawPage, so both find the painter set to this page's
    // canvas, resolution and offsets.
    painter_.Begin(canvas_, mapping);
    if (PageStartedHandler) PageStartedHandler(this, page);
}

void TppPrinterDevice::EndPrinterPage(TppPage* page) {
    printer_->EndPage();
    if (PageEndedHandler) PageEndedHandler(this, page);
}

void TppPrinterDevice::UpdateProgress(TppPage* page) {
    TppPublisher* publisher = Publisher();
    // Without a publisher the page count is reported as not yet known.
    ppShowPrintProgress(this, page, printer_->GetPrinterName(),
                        publisher && publisher->ReportCompleted());
}

bool TppPrinterDevice::DrawCommand(TppDrawCommand* command) {
    // There is no canvas before a job, after it or once it is cancelled, so commands arriving then
    // are refused.
    if (!canvas_) return false;
    return painter_.Draw(command);
}

void TppPrinterDevice::CalcDrawPosition(TppDrawCommand* command) {
    painter_.CalcDrawPosition(command);
}

void TppPrinterDevice::DrawBorder(TppDrawCommand* command, const TRect& rect) {
    painter_.DrawBorder(command, rect);
}
