// Background printing: jobs queued in order, each re-created on its own worker and printed
// to a text file; what goes wrong in a job is reported when it ends, never lost and never
// reported as printed; a flush or the shutdown in the middle of a job cancels it and waits.

#include "background_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/core/threads.h"
#include "platform/printing/fakespooler.h"
#include "platform/ui/application.h"
#include "report/components/text/label.h"
#include "report/engine/background/backgroundmanager.h"
#include "report/engine/background/backgroundrequest.h"
#include "report/engine/background/backgroundthread.h"
#include "report/foundation/errors.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using BackgroundJobs = BackgroundTest;

TEST_F(BackgroundJobs, TwoJobsRunOneAfterTheOtherAndEachPrintsItsRecords) {
    TppReport* first = NewJob();
    TppReport* second = NewJob();
    first->Print();
    // The first job's worker runs; the second waits for its end.
    second->Print();
    EXPECT_EQ(Manager()->RequestCount(), 2);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(told, QStringList({"done", "done", "all done"}));
    for (TppReport* report : {first, second}) {
        const QString text = TextOf(report);
        EXPECT_TRUE(text.contains("Record 1")) << text.toStdString();
        EXPECT_TRUE(text.contains("Record 5")) << text.toStdString();
    }
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(BackgroundJobs, TheWorkerGeneratesAtTheLowestPriority) {
    TbgPipeline::niceness = 0;
    NewJob()->Print();
    ASSERT_TRUE(WaitForJobs());
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    EXPECT_EQ(TbgPipeline::niceness, std::min(19, process + NiceValueOf(tpLowest)));
}

// Each case: the owner the worker makes, and the message the job ends with.
// Counts what the main thread asks of the printers.
class TbgSpooler : public TFakeSpooler {
public:
    std::atomic<int> mainThreadCalls{0};
    bool DefaultDeviceMode(const QString& printer, TDeviceMode& mode) override {
        Count();
        return TFakeSpooler::DefaultDeviceMode(printer, mode);
    }
    std::unique_ptr<TDeviceContext> CreateDC(const QString& printer,
                                             const TDeviceMode* mode) override {
        Count();
        return TFakeSpooler::CreateDC(printer, mode);
    }
    std::unique_ptr<TDeviceContext> CreateIC(const QString& printer,
                                             const TDeviceMode* mode) override {
        Count();
        return TFakeSpooler::CreateIC(printer, mode);
    }

private:
    void Count() {
        if (IsMainThread()) ++mainThreadCalls;
    }
};

// The worker makes the printer and prints; the caller's Print only hands the job over.
TEST_F(BackgroundJobs, APrintToThePrinterLeavesThePrinterToTheWorker) {
    TbgSpooler spooler;
    TFakePrinter& printer = spooler.AddPrinter(QStringLiteral("Fake"));
    printer.PaperNames = {QStringLiteral("A4")};
    printer.PaperNumbers = {9};
    printer.PaperSizes = {{2100, 2970}};
    printer.DefaultMode.Fields = DM_ORIENTATION | DM_PAPERSIZE;
    printer.DefaultMode.PaperSize = 9;
    printer.Metrics.LogPixelsX = printer.Metrics.LogPixelsY = 300;
    printer.Metrics.PhysicalWidth = printer.Metrics.HorzRes = 2480;
    printer.Metrics.PhysicalHeight = printer.Metrics.VertRes = 3508;
    spooler.SetDefaultPrinter(QStringLiteral("Fake"));
    auto restore = qScopeGuard([] { ppGetPrinterList()->Refresh(); });
    TSpoolerOverride use(spooler);
    ppGetPrinterList()->Refresh();

    TppReport* report = NewJob(QStringLiteral("Printer"));
    report->PrinterSetup()->SetPrinterName(QStringLiteral("Fake"));
    report->PrinterSetup()->SetDocumentName(QStringLiteral("fake-job"));
    spooler.mainThreadCalls = 0;
    report->Print();
    EXPECT_EQ(spooler.mainThreadCalls, 0);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(told, QStringList({"done", "all done"}));
    EXPECT_TRUE(spooler.Calls().contains(QStringLiteral("StartDoc Fake fake-job")))
        << spooler.Calls().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(spooler.Pages().size(), 1);
}

TEST_F(BackgroundJobs, AJobWhoseReportCopyCannotBeMadeIsReportedAndTheNextStillRuns) {
    const struct {
        const char* name;
        std::atomic<bool>* flag;
        const char* rename;
        QString message;
    } cases[] = {
        {"the owner's construction fails", &TbgOwner::failCreate, nullptr,
         "EInvalidOperation: The window cannot be made."},
        {"no component of the report's name", nullptr, "rptOther",
         "TppBackgroundContainerAdapter.CreateContainer: Cannot find producer in owner: "
         "rptOther"},
        {"the component of that name is no report", &TbgOwner::noReport, nullptr,
         "TppBackgroundContainerAdapter.CreateContainer: Component found for rptJob is not a "
         "TppProducer: TComponent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        TppReport* failing = NewJob();
        if (c.rename) failing->SetName(QString::fromLatin1(c.rename));
        TppReport* next = NewJob();
        if (c.flag) *c.flag = true;
        failing->Print();
        ASSERT_TRUE(WaitForCopy());
        if (c.flag) *c.flag = false;
        next->Print();
        ASSERT_TRUE(WaitForJobs());
        // The failed job may end before the next is queued: "all done" then comes twice.
        EXPECT_EQ(told.filter(QRegularExpression("^(?!all done)")),
                  QStringList({"error: " + c.message, "done", "done"}));
        EXPECT_EQ(told.last(), "all done");
        EXPECT_TRUE(TextOf(failing).isEmpty());
        EXPECT_TRUE(TextOf(next).contains("Record 5"));
    }
}

TEST_F(BackgroundJobs, WithoutAnErrorHandlerTheMessageIsAWarningBox) {
    Manager()->OnJobError = nullptr;
    // The worker keeps its errors to itself: the application's handler is neither called
    // nor replaced.
    int handled = 0;
    const TExceptionEvent handler =
        TExceptionEvent::FromFunction([&](TObject*, const Exception&) { ++handled; });
    Application()->OnException = handler;
    auto restore = qScopeGuard([] { Application()->OnException = nullptr; });
    TppReport* failing = NewJob();
    TbgOwner::failCreate = true;
    failing->Print();
    ASSERT_TRUE(WaitForCopy());
    TbgOwner::failCreate = false;
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(warnings, QStringList({"EInvalidOperation: The window cannot be made."}));
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(Application()->OnException == handler);
    // A successful job after the failed one reports nothing.
    warnings.clear();
    NewJob()->Print();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(BackgroundJobs, ATemplateThatFailsToLoadIsReportedNotPrinted) {
    TppReport* report = NewJob();
    auto* mark = NewObject<TbgMark>(report->Owner());
    mark->SetName(QStringLiteral("lblMark"));
    mark->SetBand(report->Bands(0));
    TbgOwner::forgetMarkAt = 1;
    report->Print();
    ASSERT_TRUE(WaitForJobs());
    ASSERT_EQ(told.size(), 3) << told.join("|").toStdString();
    EXPECT_TRUE(told[0].startsWith("error: TppBackgroundContainerAdapter.Create: Cannot load the "
                                   "report from its template\n"))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("TbgMark")) << told[0].toStdString();
    EXPECT_TRUE(TextOf(report).isEmpty());
}

TEST_F(BackgroundJobs, ASlowWorkerReleasesTheMainThreadAndTheTimeOutIsReportedAtTheEnd) {
    Manager()->Queue()->SetContainerWait(50, 4);
    auto restore = qScopeGuard([] { Manager()->Queue()->SetContainerWait(250, 40); });
    const QString timeout = "TppBackgroundPrintThread.PrintInBackground: 0.2 second timeout "
                            "exceeded for background printing thread to create report container";
    TppReport* report = NewJob();
    TbgOwner::delayMs = 2000;
    Manager()->Print(report, nullptr, report->TextFileName(), {}, report->DeviceType());
    // Back before the worker made the report copy.
    ASSERT_NE(Manager()->Queue()->CurrentThread(), nullptr);
    EXPECT_FALSE(Manager()->Queue()->CurrentThread()->ContainerCreated());
    ASSERT_TRUE(WaitForJobs());
    // It printed all the same.
    EXPECT_TRUE(TextOf(report).contains("Record 5"));
    EXPECT_EQ(told, QStringList({"error: " + timeout, "done", "all done"}));

    // The worker's own error is kept beside the time-out.
    TbgOwner::delayMs = 0;
    told.clear();
    TppReport* failing = NewJob();
    TbgOwner::delayMs = 1000;
    TbgOwner::failCreate = true;
    failing->Print();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(told,
              QStringList({"error: " + timeout + "\nEInvalidOperation: The window cannot be made.",
                           "done", "all done"}));
}

// The worker makes the report copy's owner under the global name lock; a Print handed to
// the background takes nothing under it, so neither the first nor a queued Print waits.
TEST_F(BackgroundJobs, APrintReturnsWhileTheWorkerHoldsTheNameLock) {
    Manager()->Queue()->SetContainerWait(50, 4);
    auto restore = qScopeGuard([] { Manager()->Queue()->SetContainerWait(250, 40); });
    TppReport* first = NewJob();
    TppReport* second = NewJob();
    TbgOwner::delayMs = 1500;
    QElapsedTimer calls;
    calls.start();
    first->Print();
    second->Print();
    EXPECT_LT(calls.elapsed(), 1000);
    ASSERT_TRUE(WaitForCopy());
    TbgOwner::delayMs = 0;
    ASSERT_TRUE(WaitForJobs());
    for (TppReport* report : {first, second})
        EXPECT_TRUE(TextOf(report).contains("Record 5"));
    ASSERT_EQ(told.size(), 4) << told.join('|').toStdString();
    EXPECT_TRUE(told[0].startsWith("error: TppBackgroundPrintThread.PrintInBackground: 0.2 second"))
        << told[0].toStdString();
    EXPECT_EQ(told.mid(1), QStringList({"done", "done", "all done"}));
}

// The job is the report as it was at the call: the call returns before the worker has made
// its copy (no wait, no time-out), and a change made right afterwards reaches only the next
// job.
TEST_F(BackgroundJobs, APrintReturnsAtOnceAndTheReportChangedAfterItPrintsAsItWas) {
    TppReport* report = NewJob();
    const QString before = report->TextFileName();
    // The worker takes 3 s for its copy: a call that waited for it could not end in 2.5 s,
    // which leaves a loaded machine room for the call's own work.
    TbgOwner::delayMs = 3000;
    QElapsedTimer call;
    call.start();
    report->Print();
    EXPECT_LT(call.elapsed(), 2500);
    EXPECT_FALSE(Manager()->Queue()->CurrentThread()->ContainerCreated());

    TComponent* owner = report->Owner();
    owner->FindComponent(QStringLiteral("txtName"))->Free();
    auto* label = NewObject<TppLabel>(owner);
    label->SetName(QStringLiteral("lblChanged"));
    label->SetBand(report->Bands(0));
    label->SetBounds(0, 0, 60000, 5000);
    label->SetCaption(QStringLiteral("Changed after Print"));
    label->SetSave(true);
    ASSERT_TRUE(WaitForCopy());
    TbgOwner::delayMs = 0;
    report->SetTextFileName(dir.filePath(QStringLiteral("changed.txt")));
    report->Print();
    ASSERT_TRUE(WaitForJobs());

    EXPECT_EQ(told, QStringList({"done", "done", "all done"}));
    QFile first(before);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QString printed = QString::fromUtf8(first.readAll());
    EXPECT_TRUE(printed.contains("Record 5")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Changed")) << printed.toStdString();
    const QString next = TextOf(report);
    EXPECT_TRUE(next.contains("Changed after Print")) << next.toStdString();
    EXPECT_FALSE(next.contains("Record")) << next.toStdString();
}

TEST_F(BackgroundJobs, ARefusedPrintRaisesAndKeepsTheJobsQueued) {
    TbgOwner::records = 3000;
    TppReport* running = NewJob();
    running->Print();
    ASSERT_TRUE(WaitForCopy());
    TbgOwner::records = 5;
    TppReport* queued = NewJob();
    queued->Print();
    ASSERT_EQ(Manager()->RequestCount(), 2);

    TOwned<TComponent> plain(NewObject<TComponent>(nullptr));
    TppReport* orphan = NewObject<TppReport>(nullptr);
    auto freeOrphan = qScopeGuard([orphan] { orphan->Free(); });
    const struct {
        const char* name;
        std::function<void()> print;
        QString message;
    } cases[] = {
        {"no report", [] { Manager()->Print(nullptr, nullptr, {}, {}, "Printer"); },
         "TppBackgroundPrintManager.Print: Background printing not supported for nil"},
        {"no report class", [&] { Manager()->Print(plain.get(), nullptr, {}, {}, "Printer"); },
         "TppBackgroundPrintManager.Print: Background printing not supported for TComponent"},
        {"a report without owner", [&] { Manager()->Print(orphan, nullptr, {}, {}, "Printer"); },
         "TppBackgroundPrintRequest.Create: Owner of producer cannot be nil for background "
         "printing."},
        {"the screen", [&] { Manager()->Print(queued, nullptr, {}, {}, "Screen"); },
         "TppBackgroundPrintRequest.Create: The producer's device cannot be a screen device "
         "for background printing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.print();
            ADD_FAILURE() << "no error";
        } catch (const EBackgroundPrintError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(Manager()->RequestCount(), 2);
    }
    ASSERT_TRUE(WaitForJobs(120000));
    EXPECT_TRUE(TextOf(running).contains("Record 3000"));
    EXPECT_TRUE(TextOf(queued).contains("Record 5"));
    EXPECT_EQ(told, QStringList({"done", "done", "all done"}));
}

TEST_F(BackgroundJobs, ARequestNeedsAProducerWithAnOwnerAndADeviceOtherThanTheScreen) {
    TppReport* report = NewJob();
    TOwned<TComponent> plain(NewObject<TComponent>(nullptr));
    const struct {
        TObject* producer;
        const char* device;
        QString message;
    } cases[] = {
        {nullptr, "Printer", "Producer cannot be nil for background printing."},
        {plain.get(), "Printer",
         "Object passed as producer is not a TppProducer but rather a TComponent"},
        {report, "Screen",
         "The producer's device cannot be a screen device for background printing."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            TppBackgroundPrintRequest request(c.producer, nullptr, QString::fromLatin1(c.device),
                                              {}, {});
            ADD_FAILURE() << "no error";
        } catch (const EBackgroundPrintError& e) {
            EXPECT_EQ(e.Message(), "TppBackgroundPrintRequest.Create: " + c.message);
        }
    }
    // A device that merely starts with the screen's name is another device.
    EXPECT_NO_THROW(TppBackgroundPrintRequest(report, nullptr, "ScreenCopy", {}, {}));
}

TEST_F(BackgroundJobs, AFlushInTheMiddleOfAJobCancelsItAndTheNextJobRunsAlone) {
    TbgOwner::records = 20000;
    TppReport* running = NewJob();
    running->Print();
    TppReport* dropped = NewJob();
    dropped->Print();
    TbgPipeline::moved = 0;
    ASSERT_TRUE(WaitUntil([] { return TbgPipeline::moved > 200; }));
    Manager()->Flush();
    EXPECT_EQ(Manager()->RequestCount(), 0);
    // A job queued after the flush waits for the cancelled worker to end.
    TbgOwner::records = 5;
    TppReport* after = NewJob();
    after->Print();
    EXPECT_EQ(Manager()->RequestCount(), 1);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_LT(TbgPipeline::moved, 19000);
    EXPECT_FALSE(TextOf(running).contains("Record 20000"));
    EXPECT_TRUE(TextOf(dropped).isEmpty());
    EXPECT_TRUE(TextOf(after).contains("Record 5"));
    EXPECT_EQ(told, QStringList({"done", "done", "all done"}));
}

// The call returns before the copy exists: a flush then leaves nothing of the job printed.
TEST_F(BackgroundJobs, AFlushBeforeTheWorkerMadeItsCopyPrintsNothing) {
    TppReport* report = NewJob();
    TbgOwner::delayMs = 1000;
    TbgPipeline::moved = 0;
    report->Print();
    // The worker is in the owner's construction.
    QThread::msleep(200);
    ASSERT_FALSE(Manager()->Queue()->CurrentThread()->ContainerCreated());
    Manager()->Flush();
    ASSERT_TRUE(WaitForJobs());
    EXPECT_EQ(TbgPipeline::moved, 0);
    EXPECT_TRUE(TextOf(report).isEmpty());
    EXPECT_EQ(told, QStringList({"done", "all done"}));
}

TEST_F(BackgroundJobs, TheShutdownInTheMiddleOfAJobCancelsItAndWaitsForTheWorker) {
    TbgOwner::records = 20000;
    TppReport* running = NewJob();
    running->Print();
    NewJob()->Print();
    TbgPipeline::moved = 0;
    ASSERT_TRUE(WaitUntil([] { return TbgPipeline::moved > 200; }));
    ppBackgroundPrintShutdown();
    ppBackgroundPrintStartup();
    EXPECT_EQ(ppBackgroundPrintManager()->RequestCount(), 0);
    EXPECT_LT(TbgPipeline::moved, 19000);
    EXPECT_FALSE(TextOf(running).contains("Record 20000"));
    // Nothing is reported at the end of the program.
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(warnings.isEmpty());
    SetUp();
}

TEST(ThreadSync, EachEventIsItsOwnAndResetsItself) {
    TppThreadSync mine;
    TppThreadSync other;
    other.SetEvent();
    EXPECT_FALSE(mine.WaitFor(20));
    EXPECT_TRUE(other.WaitFor(0));
    // Auto-reset: one signal ends one wait.
    EXPECT_FALSE(other.WaitFor(0));
    mine.SetEvent();
    mine.ResetEvent();
    EXPECT_FALSE(mine.WaitFor(0));
}

} // namespace
