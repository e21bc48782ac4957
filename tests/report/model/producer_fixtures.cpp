/*
 * Plays a whole print job without real printers or windows and writes its steps to one shared log,
 * so that a test can compare their order. A page request makes the report lay out numbered pages
 * and pass them to its publisher, from where they reach the attached devices. The dialog forms run
 * their modal part inside the call that shows them, so a job started from a dialog has finished
 * when that call returns. The fixture registers devices and forms before it creates the report and
 * takes them away only after the report is freed.
 */
#include "producer_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/producer/producerpublish.h"

#include <QScopeGuard>
#include <utility>

RL_DEFINE_CLASS(TTestReport) {
    ppPublishProducer(b);
}
RL_DEFINE_CLASS(TTestPrinterDevice) {}
RL_DEFINE_CLASS(TTestScreenDevice) {}
RL_DEFINE_CLASS(TppFileDevice) {}
RL_DEFINE_CLASS(TppTextFileDevice) {
    b.Property("PDFSettings", &TppTextFileDevice::PDFSettings, &TppTextFileDevice::SetPDFSettings);
}
RL_DEFINE_CLASS(TppArchiveDevice) {}
RL_DEFINE_CLASS(TTestForm) {}
RL_DEFINE_CLASS(TTestPrintDialog) {}
RL_DEFINE_CLASS(TTestCancelDialog) {}
RL_DEFINE_CLASS(TTestViewer) {
    b.Property("ZoomSetting", &TTestViewer::ZoomSetting, &TTestViewer::SetZoomSetting);
    b.Property("ZoomPercentage", &TTestViewer::ZoomPercentage, &TTestViewer::SetZoomPercentage);
}
RL_DEFINE_CLASS(TTestPreviewer) {}

// One list serves the whole process and outlives each test, so the fixture has to empty it.
QStringList& JobLog() {
    static QStringList log;
    return log;
}

// --- report and devices -----------------------------------------------------------------------

void TTestReport::PageRequest(TObject* sender, TppPageRequest* pageRequest) {
    inherited::PageRequest(sender, pageRequest);
    JobLog() << QStringLiteral("generate");
    // One page object is refilled for all pages, so a receiver that keeps the pointer sees the
    // next page's content. The owner frees it even when the throw below leaves the loop.
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    // Cancelling is noticed between pages: a cancel raised in afterPage(2) lets page 2 stand and
    // stops before page 3.
    for (int no = 1; no <= pageCount && !Cancelled(); ++no) {
        // The throw comes before publishing: with failOnPage 2, page 1 is published and page 2 is
        // not. Counting starts at 1, so 0 never matches.
        if (no == failOnPage)
            throw EPrintError(QStringLiteral("Page %1 could not be laid out.").arg(no));
        page->Clear();
        page->SetAbsolutePageNo(no);
        page->SetAbsolutePageCount(pageCount);
        page->SetFirstPage(no == 1);
        page->SetLastPage(no == pageCount);
        page->SetFinal(true);
        Publisher()->ReceivePage(page.get());
        if (afterPage) afterPage(no);
        ProcessMessages();
    }
}

// Copies the device's details while it is attached, because the job frees its devices before a
// test can look at them.
void TTestReport::DeviceAssigned(TppDevice* device) {
    assignedDevice = device->DeviceName();
    auto* request = device->PageRequest();
    // The page list comes last, so an empty list leaves a trailing space after the page number.
    assignedRequest = QStringLiteral("%1 %2 %3")
                          .arg(request->PageSetting())
                          .arg(request->PageRequested())
                          .arg(request->PageList()->CommaText());
    // A cross-cast to the interface. For a device that is no file device it gives null, and the
    // file fields keep their earlier values.
    if (auto* file = dynamic_cast<IppFileDevice*>(device)) assignedFileName = file->GetFileName();
    if (auto* text = dynamic_cast<TppTextFileDevice*>(device)) {
        assignedFileType = text->fileType;
        assignedPdfAuthor = text->PDFSettings()->Author();
        // True only when both the report reference and the save-text event lead back to this same
        // report.
        assignedSaveText = text->report == this && text->saveText.Target() == this;
    }
}

TTestPrinterDevice::TTestPrinterDevice(TComponent* owner)
    : TRecordingDevice(owner), printer_(NewObject<TppPrinter>()) {}

// The printer is freed after the inherited part, so it still exists while that part runs.
void TTestPrinterDevice::BeforeDestruction() {
    JobLog() << QStringLiteral("printer device freed");
    inherited::BeforeDestruction();
    FreeAndNil(printer_);
}

// Logged before the throw, so a failed start still shows in the log, while the recording base
// never hears of it.
void TTestPrinterDevice::StartJob() {
    JobLog() << QStringLiteral("printer start");
    if (failOnStart) throw EPrintError(QStringLiteral("The printer is out of paper."));
    inherited::StartJob();
}

void TTestPrinterDevice::EndJob() {
    JobLog() << QStringLiteral("printer end");
    inherited::EndJob();
}

void TTestPrinterDevice::CancelJob() {
    JobLog() << QStringLiteral("printer cancel");
    inherited::CancelJob();
}

void TTestPrinterDevice::ReceivePage(TppPage* page) {
    JobLog() << QStringLiteral("printer page %1").arg(page->AbsolutePageNo());
    inherited::ReceivePage(page);
}

void TTestScreenDevice::ReceivePage(TppPage* page) {
    JobLog() << QStringLiteral("screen page %1").arg(page->AbsolutePageNo());
    inherited::ReceivePage(page);
}

// The text and archive devices inherit this, so both log their pages as "file page".
void TppFileDevice::ReceivePage(TppPage* page) {
    JobLog() << QStringLiteral("file page %1").arg(page->AbsolutePageNo());
    inherited::ReceivePage(page);
}

TppTextFileDevice::TppTextFileDevice(TComponent* owner)
    : TppFileDevice(owner), pdfSettings_(new TppPDFSettings) {}

// Copies the values into the device's own object and never takes over the pointer; null changes
// nothing.
void TppTextFileDevice::SetPDFSettings(TppPDFSettings* value) {
    if (value) pdfSettings_->Assign(value);
}

void TppTextFileDevice::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(pdfSettings_);
}

// --- dialog forms -----------------------------------------------------------------------------

TModalResult TTestForm::ShowModal() {
    modal_ = true;
    // A result left from an earlier showing would otherwise end this one at once.
    modalResult_ = mrNone;
    // Runs on every way out, also when a hook or the job throws, so the form can be shown again.
    // The form still counts as modal during DoClose.
    auto leave = qScopeGuard([this] {
        visible_ = false;
        modal_ = false;
    });
    Show();
    // Skipped when the show part has already set a result, as the print dialog does.
    if (modalResult_ == mrNone) WhileModal();
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    // The action that comes back is not used here: even caFree leaves the form to its caller.
    TCloseAction action = caHide;
    DoClose(action);
    return modalResult_;
}

void TTestForm::Show() {
    if (visible_) return;
    DoShow();
    visible_ = true;
}

void TTestForm::Close() {
    // While modal, only the result is set. ShowModal does the closing afterwards, so the close
    // hook fires once.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    visible_ = false;
    // Must stay the last step, since the form may not be touched after it.
    if (action == caFree) Free();
}

void TTestForm::DoShow() {
    if (OnShowHook) OnShowHook(this);
}

void TTestForm::DoClose(TCloseAction& action) {
    if (action != caNone && OnCloseHook) OnCloseHook(this);
}

void TTestForm::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove) FormComponentRemoved(component);
}

void TTestForm::BeforeDestruction() {
    // The hook runs first, while the form is still whole.
    if (OnDestroyHook) OnDestroyHook(this);
    inherited::BeforeDestruction();
}

TTestPrintDialog::TTestPrintDialog(TComponent* owner)
    : TTestForm(owner), request_(NewObject<TppPageRequest>()),
      settings_(new TppBackgroundPrintSettings) {
    // The dialog works on a request it owns itself, which lives until the inherited part of its
    // destruction is over.
    SetPageRequest(request_);
}

void TTestPrintDialog::BeforeDestruction() {
    JobLog() << QStringLiteral("print dialog freed");
    inherited::BeforeDestruction();
    FreeAndNil(request_);
    FreeAndNil(settings_);
}

void TTestPrintDialog::SetBackgroundPrintActive(bool value) {
    settings_->SetActive(value);
}

void TTestPrintDialog::SetBackgroundPrintSettings(TppBackgroundPrintSettings* settings) {
    settings_->Assign(settings);
}

void TTestPrintDialog::DoShow() {
    inherited::DoShow();
    JobLog() << QStringLiteral("print dialog shown");
    // Without a user function the dialog is accepted. A user function that sets no result ends in
    // mrCancel, through ShowModal's fallback.
    if (user)
        user(this);
    else
        SetModalResult(mrOk);
}

TModalResult TTestCancelDialog::ShowModalWithTimer() {
    // Both flags must be set before ShowModal, which shows the form and runs WhileModal before it
    // returns: the first picks the log text, the second lets the job start.
    SetModalFlag(true);
    timerPending_ = true;
    return ShowModal();
}

void TTestCancelDialog::WhileModal() {
    // The flag is cleared before the call, so the job starts once per showing even if the event
    // throws.
    if (std::exchange(timerPending_, false) && OnStartTimer) OnStartTimer(this);
}

void TTestCancelDialog::DoShow() {
    inherited::DoShow();
    JobLog() << (ModalFlag() ? QStringLiteral("cancel dialog shown modally")
                             : QStringLiteral("cancel dialog shown"));
}

void TTestCancelDialog::BeforeDestruction() {
    JobLog() << QStringLiteral("cancel dialog freed");
    inherited::BeforeDestruction();
}

TTestPreviewer::TTestPreviewer(TComponent* owner)
    : TTestForm(owner), viewer_(NewObject<TTestViewer>(this)) {}

void TTestPreviewer::InitPreview() {
    device_ = NewObject<TTestScreenDevice>(this);
    // The cast is unchecked: Report() must already be set, and to a producer, when the preview is
    // initialised.
    device_->SetPublisher(static_cast<TppProducer*>(Report())->Publisher());
}

void TTestPreviewer::DoShow() {
    // The show hook comes first, so pages generated in it are logged before "preview shown".
    inherited::DoShow();
    JobLog() << QStringLiteral("preview shown");
    if (Modal()) SetModalResult(mrOk);
}

void TTestPreviewer::DoClose(TCloseAction& action) {
    inherited::DoClose(action);
    // Set after the close hook has run. It makes Close() free a modeless preview.
    action = caFree;
}

void TTestPreviewer::BeforeDestruction() {
    JobLog() << QStringLiteral("preview freed");
    inherited::BeforeDestruction();
}

// --- the fixture ------------------------------------------------------------------------------

namespace {
TMessageHandler previousHandler;

// The lists match by position: the default paper number 9 is the second entry, A4, 2100 by 2970.
// At 300 pixels per inch the sheet of 2480 by 3508 pixels is also 210 by 297 mm. The printable
// width of 2400 leaves 80 pixels of margin in all.
void AddPrinter(TFakeSpooler& spooler, const QString& name) {
    TFakePrinter& p = spooler.AddPrinter(name);
    p.PaperNames = {"Letter", "A4"};
    p.PaperNumbers = {1, 9};
    p.PaperSizes = {{2159, 2794}, {2100, 2970}};
    p.BinNames = {"Automatically Select"};
    p.BinNumbers = {7};
    p.DefaultMode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    p.DefaultMode.PaperSize = 9;
    p.DefaultMode.DefaultSource = 7;
    p.Metrics.LogPixelsX = p.Metrics.LogPixelsY = 300;
    p.Metrics.PhysicalWidth = 2480;
    p.Metrics.PhysicalHeight = 3508;
    p.Metrics.HorzRes = 2400;
    p.Metrics.VertRes = 3400;
}
} // namespace

void ProducerTest::SetUp() {
    SetScreenPixelsPerInch(96);
    AddPrinter(spooler_, QStringLiteral("Model Printer A"));
    AddPrinter(spooler_, QStringLiteral("Model Printer B"));
    spooler_.SetDefaultPrinter(QStringLiteral("Model Printer A"));
    // Must precede the refresh, so that the printer list is read from the fake spooler.
    override_ = std::make_unique<TSpoolerOverride>(spooler_);
    ppGetPrinterList()->Refresh();

    ppRegisterDeviceClass(TTestPrinterDevice::StaticClass(), QStringLiteral("Printer"));
    ppRegisterDeviceClass(TTestScreenDevice::StaticClass(), QStringLiteral("Screen"));
    ppRegisterDeviceClass(TppTextFileDevice::StaticClass(), QStringLiteral("TextFile"));
    ppRegisterDeviceClass(TppArchiveDevice::StaticClass(), QStringLiteral("ArchiveFile"));
    ppRegisterDialogForm(TppCustomPreviewer::StaticClass(), TTestPreviewer::StaticClass());
    ppRegisterDialogForm(TppCustomPrintDialog::StaticClass(), TTestPrintDialog::StaticClass());
    ppRegisterDialogForm(TppCustomCancelDialog::StaticClass(), TTestCancelDialog::StaticClass());
    // The handler captures the fixture, so TearDown has to put the previous one back before the
    // fixture goes.
    previousHandler = TMessageService::SetHandler([this](const TMessageRequest& r) {
        boxes << r.Text;
        return mrOk;
    });

    JobLog().clear();
    TTestPrintDialog::user = nullptr;
    TTestPrinterDevice::failOnStart = false;
    report_ = NewObject<TTestReport>(nullptr);
    report_->PrinterSetup()->SetPrinterName(QStringLiteral("Model Printer A"));
    events_ = NewObject<TEventRecorder>(std::initializer_list<int>{
        ppevAfterPrint, ppevCancel, ppevCancelDialogCreate, ppevCancelDialogClose,
        ppevPreviewFormCreate, ppevPreviewFormClose, ppevPrintDialogCreate, ppevPrintDialogClose,
        ppevSaveText, ppevPrintJobFinished, ppevAssignPreviewFormSettings, ppevPageRequest});
    report_->AddEventSubscriber(events_);
    // Lets a report be read from a stream by its class name.
    RegisterClass(TTestReport::StaticClass());
    // Drops what creating and setting up the report logged, since tests compare the log from its
    // first entry.
    JobLog().clear();
}

void ProducerTest::TearDown() {
    UnRegisterClass(TTestReport::StaticClass());
    TTestPrinterDevice::noPrinter = false;
    // The report goes before the recorder that is subscribed to it.
    report_->Free();
    events_->Free();
    Application()->ProcessMessages(); // forms freed after their own handlers
    TMessageService::SetHandler(previousHandler);
    ppUnRegisterDialogForm(TppCustomCancelDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomPrintDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomPreviewer::StaticClass());
    ppUnRegisterDeviceClass(TppArchiveDevice::StaticClass());
    ppUnRegisterDeviceClass(TppTextFileDevice::StaticClass());
    ppUnRegisterDeviceClass(TTestScreenDevice::StaticClass());
    ppUnRegisterDeviceClass(TTestPrinterDevice::StaticClass());
    TTestPrintDialog::user = nullptr;
    // Reverse of SetUp: the override goes first, so the refresh no longer reads the fake printers.
    override_.reset();
    ppGetPrinterList()->Refresh();
}
