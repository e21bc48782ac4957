// Print jobs: to the printer and to files with the print and cancel dialogs, to the screen
// through the preview form, and failures reaching the caller.
#include "producer_fixtures.h"

#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "platform/ui/application.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/pagerequest.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

// The event keeps the pointer and not the text, so the name must outlive it, as a string literal
// does.
TNotifyEvent LogEvent(const char* name) {
    return TNotifyEvent::FromFunction([name](TObject*) { JobLog() << QString::fromLatin1(name); });
}

// Tests of jobs that go to the printer unless a test picks another device. The three report events
// write to the same log as the devices and dialogs, so one list shows how they interleave.
class PrintJobTest : public ProducerTest {
protected:
    void SetUp() override {
        // Must come first, because it creates the report used below.
        ProducerTest::SetUp();
        report_->SetDeviceType(QStringLiteral("Printer"));
        report_->BeforePrint = LogEvent("BeforePrint");
        report_->AfterPrint = LogEvent("AfterPrint");
        report_->OnPrintingComplete = LogEvent("PrintingComplete");
    }
    // Nothing of the job is left once it ended.
    void ExpectCleanedUp() {
        // The report must hold no pointer to a device or dialog of the job, since those have been
        // freed.
        EXPECT_FALSE(report_->Producing());
        EXPECT_EQ(report_->PrinterDevice(), nullptr);
        EXPECT_EQ(report_->FileDevice(), nullptr);
        EXPECT_EQ(report_->PrintDialog(), nullptr);
        EXPECT_EQ(report_->CancelDialog(), nullptr);
        EXPECT_EQ(report_->Publisher()->GetDeviceCount(), 0);
        // Exactly one finish is expected among all events heard so far, so a test that prints
        // several times must clear the recorder before each job or call this after the first one
        // only.
        EXPECT_EQ(std::count(events_->heard.begin(), events_->heard.end(), ppevPrintJobFinished),
                  1);
    }
};

// The exact list fixes the order at the end: the device ends its job first, then AfterPrint and
// PrintingComplete fire, and the printer device is freed last.
TEST_F(PrintJobTest, APrinterJobWithoutDialogsRunsStartPagesEndAndCleansUp) {
    report_->SetShowPrintDialog(false);
    report_->SetShowCancelDialog(false);
    report_->Print();
    EXPECT_EQ(JobLog(), QStringList({"BeforePrint", "printer start", "generate", "printer page 1",
                                     "printer page 2", "printer end", "AfterPrint",
                                     "PrintingComplete", "printer device freed"}));
    EXPECT_EQ(report_->assignedDevice, "Printer");
    // Both dialog-create events are expected although neither dialog is shown.
    EXPECT_EQ(events_->heard, (std::vector<int>{ppevPrintDialogCreate, ppevCancelDialogCreate,
                                                ppevPageRequest, ppevPrintJobFinished}));
    ExpectCleanedUp();
}

// The dialog is offered page 3 and answers with page 2 alone. With four pages in the report, the
// missing page 3 shows that the job stopped early and did not just run out of pages.
TEST_F(PrintJobTest, ThePrintDialogsChoicesReachTheJob) {
    report_->SetShowCancelDialog(false);
    report_->SetCurrentPage(3);
    report_->pageCount = 4;
    int offered = 0;
    // The function captures a local by reference, which works because the dialog calls it while
    // Print() is still running.
    TTestPrintDialog::user = [&](TTestPrintDialog* dialog) {
        offered = dialog->PageRequest()->PageRequested();
        dialog->PageRequest()->SetPageSetting(psSinglePage);
        dialog->PageRequest()->SetPageRequested(2);
        dialog->SetModalResult(mrOk);
    };
    report_->Print();
    EXPECT_EQ(offered, 3) << "the current page is offered";
    // The page list is empty for a single page, hence the space at the end of the expected text.
    EXPECT_EQ(report_->assignedRequest, QStringLiteral("%1 2 ").arg(psSinglePage));
    EXPECT_TRUE(JobLog().contains("printer page 2"));
    EXPECT_FALSE(JobLog().contains("printer page 3")) << "done after its page";
    EXPECT_TRUE(JobLog().contains("print dialog freed"));
    ExpectCleanedUp();
}

TEST_F(PrintJobTest, AnotherPrinterChosenInTheDialogLastsOnlyForTheJobUnlessSaved) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "SavePrinterSetup" : "not saved");
        // Both rounds start from printer A, so a name left by one round cannot decide the other.
        report_->PrinterSetup()->SetPrinterName(QStringLiteral("Model Printer A"));
        report_->SetSavePrinterSetup(save);
        report_->SetShowCancelDialog(false);
        QString during;
        // The name has to be read inside the job, because without saving it is back to printer A
        // once Print() returns. This replaces the logging handler from SetUp.
        report_->BeforePrint = TNotifyEvent::FromFunction(
            [&](TObject*) { during = report_->PrinterSetup()->PrinterName(); });
        TTestPrintDialog::user = [](TTestPrintDialog* dialog) {
            dialog->Printer->GetPrinterSetup()->SetPrinterName(QStringLiteral("Model Printer B"));
            dialog->Printer->SetPrinterSetup(dialog->Printer->GetPrinterSetup());
            dialog->SetModalResult(mrOk);
        };
        report_->Print();
        EXPECT_EQ(during, "Model Printer B") << "the job prints on the chosen printer";
        EXPECT_EQ(report_->PrinterSetup()->PrinterName(),
                  save ? "Model Printer B" : "Model Printer A");
    }
}

// Even a refused job has made its printer device, so the device must be freed and the finish event
// sent just as after a real print.
TEST_F(PrintJobTest, CancellingThePrintDialogPrintsNothing) {
    report_->OnPrintDialogClose = LogEvent("OnPrintDialogClose");
    TTestPrintDialog::user = [](TTestPrintDialog* dialog) { dialog->SetModalResult(mrCancel); };
    report_->Print();
    EXPECT_FALSE(JobLog().contains("generate"));
    EXPECT_TRUE(JobLog().contains("OnPrintDialogClose"));
    EXPECT_TRUE(JobLog().contains("print dialog freed"));
    EXPECT_TRUE(JobLog().contains("printer device freed"));
    ExpectCleanedUp();
}

// With the cancel dialog left on, the job runs inside the modal showing: the dialog logs that it
// is shown, then its WhileModal fires the start event. The printer's entries therefore lie between
// showing the dialog and freeing it.
TEST_F(PrintJobTest, AModalCancelDialogRunsTheJobFromItsTimer) {
    report_->SetShowPrintDialog(false);
    report_->Print();
    QStringList log = JobLog();
    // An assertion and not an expectation: indexOf gives -1 for a missing entry, and the
    // comparison below would then pass by accident.
    ASSERT_TRUE(log.contains("cancel dialog shown modally"));
    EXPECT_LT(log.indexOf("cancel dialog shown modally"), log.indexOf("printer start"));
    EXPECT_LT(log.indexOf("printer end"), log.indexOf("cancel dialog freed"));
    EXPECT_TRUE(std::count(events_->heard.begin(), events_->heard.end(), ppevCancelDialogClose));
    ExpectCleanedUp();
}

// The callback fires right after page 2 of 5 is published. The report checks for a cancel before
// it lays out the next page, so page 3 never reaches the printer.
TEST_F(PrintJobTest, TheCancelButtonStopsTheJob) {
    report_->SetShowPrintDialog(false);
    report_->SetModalCancelDialog(false);
    report_->pageCount = 5;
    report_->OnCancel = LogEvent("OnCancel");
    report_->afterPage = [this](int page) {
        // The dialog exists only during the job, so it is fetched here and not before Print().
        if (page == 2) report_->CancelDialog()->FireCallback();
    };
    report_->Print();
    QStringList log = JobLog();
    EXPECT_TRUE(log.contains("printer cancel"));
    EXPECT_TRUE(log.contains("OnCancel"));
    EXPECT_FALSE(log.contains("printer page 3"));
    EXPECT_FALSE(log.contains("printer end")) << "a cancelled job is not ended at the devices";
    EXPECT_TRUE(std::count(events_->heard.begin(), events_->heard.end(), ppevCancel));
    ExpectCleanedUp();
}

// Errors start at two depths, in the device's StartJob and while page 2 is laid out. In the modal
// cases they must also pass out through the dialog's ShowModal before the caller can catch them.
TEST_F(PrintJobTest, FailuresReachTheCallerAndTheJobIsCleanedUp) {
    struct Case {
        const char* what;
        bool cancelDialog;
        bool modal;
        bool deviceFails;
        const char* message;
    };
    const Case cases[] = {
        {"device, no cancel dialog", false, false, true, "The printer is out of paper."},
        {"device, modal cancel dialog", true, true, true, "The printer is out of paper."},
        {"generation, modal cancel dialog", true, true, false, "Page 2 could not be laid out."},
        {"generation, cancel dialog shown", true, false, false, "Page 2 could not be laid out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one report, so the log and the events are emptied each time. Otherwise
        // the single finish event expected below would be counted together with earlier ones.
        JobLog().clear();
        events_->heard.clear();
        report_->SetShowPrintDialog(false);
        report_->SetShowCancelDialog(c.cancelDialog);
        report_->SetModalCancelDialog(c.modal);
        TTestPrinterDevice::failOnStart = c.deviceFails;
        // Only one failure is armed per case, so the message tells which of them came through.
        report_->failOnPage = c.deviceFails ? 0 : 2;
        try {
            report_->Print();
            // Unlike FAIL(), this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << "nothing raised";
        } catch (const EPrintError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(JobLog().contains("AfterPrint")) << "the job was ended";
        // A dialog is freed exactly in the cases that asked for one.
        EXPECT_EQ(JobLog().contains("cancel dialog freed"), c.cancelDialog);
        // The boxes are not cleared between cases, so one from any earlier case would show here
        // too.
        EXPECT_TRUE(boxes.isEmpty()) << "nothing went to an error box";
        ExpectCleanedUp();
        report_->Reset();
    }
}

TEST_F(PrintJobTest, APrinterThatCannotBeReachedEndsThePrintWithAWarning) {
    // The device then reports a null printer. Print() is expected to return normally, with a
    // message box in place of an exception. The flag is static and TearDown resets it.
    TTestPrinterDevice::noPrinter = true;
    report_->SetShowPrintDialog(false);
    report_->Print();
    EXPECT_EQ(boxes,
              QStringList{"Windows cannot print due to a problem with the current printer setup."});
    EXPECT_FALSE(JobLog().contains("generate"));
    ExpectCleanedUp();
}

// The file devices are gone when Print() returns, so the checks read the values the report copied
// when the device was attached.
TEST_F(PrintJobTest, TextAndArchiveFilesGetTheirDevice) {
    report_->SetShowPrintDialog(false);
    report_->SetShowCancelDialog(false);
    report_->SetTextFileName(QStringLiteral("receipt.txt"));
    report_->SetTextFileType(ftTab);
    report_->SetArchiveFileName(QStringLiteral("receipt.raf"));
    report_->PDFSettings()->SetAuthor(QStringLiteral("Trust Office"));

    report_->SetDeviceType(QStringLiteral("TextFile"));
    report_->Print();
    EXPECT_EQ(report_->assignedDevice, "TextFile");
    EXPECT_EQ(report_->assignedFileName, "receipt.txt");
    EXPECT_EQ(report_->assignedFileType, ftTab);
    EXPECT_EQ(report_->assignedPdfAuthor, "Trust Office");
    EXPECT_TRUE(report_->assignedSaveText);
    EXPECT_TRUE(JobLog().contains("file page 2"));
    // The pages went to the file device alone, although the fixture had set the report up for the
    // printer.
    EXPECT_FALSE(JobLog().contains("printer page 1"));
    ExpectCleanedUp();

    report_->SetDeviceType(QStringLiteral("ArchiveFile"));
    // A second job on the same report must pick up the other device and the other file name, with
    // nothing kept from the text job.
    report_->Print();
    EXPECT_EQ(report_->assignedDevice, "ArchiveFile");
    EXPECT_EQ(report_->assignedFileName, "receipt.raf");
}

// The report itself stays set to the printer. Device and file name come from the dialog and hold
// for this job alone.
TEST_F(PrintJobTest, PrintingToAFileChosenInTheDialog) {
    report_->SetShowCancelDialog(false);
    report_->SetAllowPrintToFile(true);
    TTestPrintDialog::user = [](TTestPrintDialog* dialog) {
        EXPECT_TRUE(dialog->AllowPrintToFile);
        dialog->PrintToFile = true;
        dialog->DeviceType = QStringLiteral("TextFile");
        dialog->TextFileName = QStringLiteral("chosen.txt");
        dialog->SetModalResult(mrOk);
    };
    report_->Print();
    EXPECT_EQ(report_->assignedDevice, "TextFile");
    EXPECT_EQ(report_->assignedFileName, "chosen.txt");
    EXPECT_EQ(report_->TextFileName(), "") << "the report keeps its own name";
}

TEST_F(PrintJobTest, BackgroundPrintingHandsTheJobOver) {
    // The hook's lambda captures nothing, so what it receives has to go to a static.
    static QString handed;
    ppBackgroundPrintHook = [](TppProducer*, TppPageRequest*, const QString& deviceType,
                               const QString& textFileName, const QString&) {
        handed = deviceType + QLatin1Char(' ') + textFileName;
    };
    // Background printing is both enabled and active here. The hook then receives the device type
    // and file name, and this process generates no page.
    report_->BackgroundPrintSettings()->SetEnabled(true);
    report_->BackgroundPrintSettings()->SetActive(true);
    report_->SetShowPrintDialog(false);
    report_->SetTextFileName(QStringLiteral("t.txt"));
    report_->Print();
    // The hook is global. It is cleared before the checks, so a later test does not hand its job
    // over as well.
    ppBackgroundPrintHook = nullptr;
    EXPECT_EQ(handed, "Printer t.txt");
    EXPECT_FALSE(JobLog().contains("generate"));
    EXPECT_FALSE(JobLog().contains("cancel dialog shown")) << "no cancel dialog in the background";
    ExpectCleanedUp();
    try {
        // Called directly, because a screen job must be refused with an error even when the caller
        // asks for the background outright.
        report_->InternalPrintInBackground(nullptr, QStringLiteral("Screen"), {}, {});
        FAIL() << "accepted";
    } catch (const EBackgroundPrintError& e) {
        EXPECT_EQ(e.Message(), "TppProducer.InternalPrintInBackground: Cannot print to the screen "
                               "in the background.");
    }
}

// --- the screen ---------------------------------------------------------------------------------

TEST_F(ProducerTest, AModalPreviewRunsTheJobWhenShownAndEndsWhenClosed) {
    report_->AfterPrint = LogEvent("AfterPrint");
    // Only the percentage is set, yet the viewer is expected to switch from its whole-page default
    // to zsPercentage with 150.
    report_->PreviewFormSettings()->SetZoomPercentage(150);
    report_->PreviewFormSettings()->SetWindowState(wsMaximized);
    TTestViewer* viewer = nullptr;
    TWindowState state = wsNormal;
    // The settings must already have reached the form when this event fires, which is why zoom and
    // window state are checked inside it.
    report_->OnPreviewFormCreate = TNotifyEvent::FromFunction([&](TObject*) {
        viewer = static_cast<TTestViewer*>(report_->PreviewForm()->GetViewer());
        state = report_->PreviewForm()->WindowState();
        EXPECT_EQ(viewer->ZoomSetting(), zsPercentage);
        EXPECT_EQ(viewer->ZoomPercentage(), 150);
    });
    report_->Print();
    // Only compared with null: the viewer belonged to the preview form, which has been freed.
    EXPECT_NE(viewer, nullptr);
    EXPECT_EQ(state, wsMaximized);
    // The job runs from the form's show hook, so both pages come before "preview shown".
    EXPECT_EQ(JobLog(), QStringList({"generate", "screen page 1", "screen page 2", "preview shown",
                                     "AfterPrint", "preview freed"}));
    // A screen job is expected to send no finish event, unlike a printer job.
    EXPECT_EQ(events_->heard,
              (std::vector<int>{ppevAssignPreviewFormSettings, ppevPreviewFormCreate,
                                ppevPageRequest, ppevPreviewFormClose}));
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_FALSE(report_->Producing());
}

TEST_F(ProducerTest, AModelessPreviewStaysUntilTheUserClosesIt) {
    report_->SetModalPreview(false);
    report_->AfterPrint = LogEvent("AfterPrint");
    report_->Print();
    // An assertion, since the form is dereferenced further down.
    ASSERT_NE(report_->PreviewForm(), nullptr);
    EXPECT_TRUE(report_->Producing());
    EXPECT_TRUE(JobLog().contains("screen page 2"));
    EXPECT_FALSE(JobLog().contains("AfterPrint")) << "a screen job ends without it";

    JobLog().clear();
    // The second call must do nothing: no page is generated and the open preview stays.
    report_->Print();
    EXPECT_TRUE(JobLog().isEmpty()) << "a preview is already open";

    report_->PreviewFormSettings()->SetZoomSetting(zsPageWidth);
    EXPECT_EQ(static_cast<TTestViewer*>(report_->PreviewForm()->GetViewer())->ZoomSetting(),
              zsPageWidth)
        << "an open preview follows its settings";

    // Closing a modeless preview frees it, and this is also what ends the job and fires
    // AfterPrint.
    report_->PreviewForm()->Close();
    // The form may be freed only after its own handler has returned, so pending messages must run
    // before the report's pointer is checked.
    Application()->ProcessMessages();
    EXPECT_EQ(report_->PreviewForm(), nullptr);
    EXPECT_FALSE(report_->Producing());
    EXPECT_TRUE(JobLog().contains("AfterPrint"));
}

TEST_F(ProducerTest, ALayoutOfVersion3IsConvertedOnceBeforeItsFirstPrint) {
    // The class name in the text is found because the fixture registered TTestReport. With both
    // dialogs off, the conversion notice is the only box expected.
    TBytesStream stream(QByteArray("object ppReport1: TTestReport\n"
                                   "  Version = '3.50'\n"
                                   "  DeviceType = 'Printer'\n"
                                   "  ShowPrintDialog = False\n"
                                   "  ShowCancelDialog = False\n"
                                   "end\n"));
    TOwned<TComponent> read(ReadComponentFromStream(stream, nullptr, sfText));
    auto* old = static_cast<TTestReport*>(read.get());
    ASSERT_TRUE(old->ConvertedFromPre40());
    QElapsedTimer timer;
    timer.start();
    old->Print();
    // The fixture answers the box at once, so the 900 ms are a wait that the first print itself
    // has to make.
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_EQ(boxes, QStringList{"This report will be converted to 4.0 format before printing."});
    EXPECT_FALSE(old->ConvertedFromPre40());
    EXPECT_TRUE(JobLog().contains("printer page 2"));
    old->Print();
    // Still one box after the second print: the conversion cleared its mark and is not repeated.
    EXPECT_EQ(boxes.size(), 1);
}

} // namespace
