/*
 * Checks the CUPS-backed spooler against a live print server: what it reports about queues,
 * papers, trays and resolutions, whether a page drawn through a device context arrives as a
 * finished job, and whether calls into libcups from several threads take turns. The fixture
 * chooses the queue before each test and skips the test when no server is named. A printing test
 * gives its job a title of its own, ends the document, then polls the server by that title until
 * the job is done. The tests of trays and two-sided printing need a second queue, named by an
 * environment variable, and skip without it.
 */
#include "platform/printing/cupsspooler.h"
#include "tests/support/queue_hold.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cups/cups.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs against the private server of scripts/cups-test-server.sh.
class CupsServer : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp and gtest then leaves out the test body, so no query is made
    // without a server.
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            GTEST_SKIP() << "CUPS_SERVER is not set; run the tests under "
                            "scripts/cups-test-server.sh to print through CUPS";
        // The fallback is an ordinary argument, so the spooler is asked for its default even when
        // the variable is set; this has to stay below the check for a server.
        // ListsTheQueueWithItsPapers expects printer_ to be the default queue, so a name given in
        // the variable must be that queue's.
        printer_ = qEnvironmentVariable("RL_CUPS_TEST_PRINTER", spooler_.DefaultPrinterName());
    }

    // The final state of the newest job with this title, waiting for it to leave the queue.
    static ipp_jstate_t FinalJobState(const QString& printer, const QString& title) {
        const QByteArray name = printer.toUtf8();
        // When the minute runs out, the caller gets the last state seen, or pending if no job with
        // the title turned up, and its comparison with completed then fails.
        const QDeadlineTimer deadline(60000);
        ipp_jstate_t state = IPP_JSTATE_PENDING;
        while (!deadline.hasExpired()) {
            cups_job_t* jobs = nullptr;
            // This enters libcups without taking CupsLock, so no other thread may be in libcups
            // meanwhile; the threaded test calls it only after its join. The 0 asks for the jobs
            // of all users, and CUPS_WHICHJOBS_ALL keeps finished jobs in the list, where a
            // completed one must still be found.
            const int count =
                cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
            // A failed request gives a count of -1: the loop does not run, newest stays -1 and the
            // next round asks again.
            int newest = -1;
            for (int i = 0; i < count; ++i)
                if (QString::fromUtf8(jobs[i].title) == title && jobs[i].id > newest) {
                    newest = jobs[i].id;
                    state = jobs[i].state;
                }
            cupsFreeJobs(count, jobs);
            // This relies on the order of the enum: pending, held and processing come before
            // stopped, while canceled, aborted and completed come after it. A stopped job
            // therefore ends the wait too.
            if (newest >= 0 && state >= IPP_JSTATE_STOPPED) return state;
            QThread::msleep(200);
        }
        return state;
    }

    TCupsSpooler spooler_;
    QString printer_;
};

TEST_F(CupsServer, ListsTheQueueWithItsPapers) {
    bool found = false;
    for (const TPrinterEntry& entry : spooler_.EnumPrinters()) {
        if (entry.Name != printer_) continue;
        found = true;
        EXPECT_TRUE(entry.Local);
        EXPECT_TRUE(entry.IsDefault);
    }
    ASSERT_TRUE(found) << printer_.toStdString();
    EXPECT_EQ(spooler_.DefaultPrinterName(), printer_);

    const QStringList names = spooler_.PaperNames(printer_);
    const QList<int> numbers = spooler_.PaperNumbers(printer_);
    const QList<QSize> sizes = spooler_.PaperSizes(printer_);
    ASSERT_EQ(numbers.size(), names.size());
    ASSERT_EQ(sizes.size(), names.size());
    // The lists run in parallel, so an index found among the numbers also picks the size. Sizes
    // are in tenths of a millimetre: 210 x 297 mm is 2100 x 2970.
    const qsizetype a4 = numbers.indexOf(DMPAPER_A4);
    ASSERT_GE(a4, 0);
    EXPECT_EQ(sizes[a4], QSize(2100, 2970));
    EXPECT_EQ(spooler_.BinNames(printer_).size(), spooler_.BinNumbers(printer_).size());
    // No two papers share a number.
    for (int n : numbers)
        EXPECT_EQ(numbers.count(n), 1) << n;

    TDeviceMode mode;
    ASSERT_TRUE(spooler_.DefaultDeviceMode(printer_, mode));
    EXPECT_TRUE(mode.Fields & DM_PAPERSIZE);
    EXPECT_TRUE(numbers.contains(mode.PaperSize));

    auto ic = spooler_.CreateIC(printer_, &mode);
    const TDeviceMetrics metrics = ic->Metrics();
    EXPECT_GT(metrics.LogPixelsX, 0);
    // Subtracting one lets the printable width equal the full sheet width, as on a queue that
    // prints without margins.
    EXPECT_GT(metrics.PhysicalWidth, metrics.HorzRes - 1);
    EXPECT_THROW(spooler_.CreateDC(QStringLiteral("No Such Queue"), nullptr), EPrinterError);
}

TEST_F(CupsServer, PrintsAPageThroughTheQueue) {
    const TReadbackQueue readback;
    if (!readback.Available()) GTEST_SKIP() << "the print server has no read-back queue";
    ASSERT_TRUE(readback.Held());
    const QString& queue = readback.Name();
    const QString& output = readback.Output();
    // The milliseconds keep this title apart from those of earlier runs, whose jobs the server may
    // still list.
    const QString title =
        QStringLiteral("rl-cups-test-%1").arg(QDateTime::currentMSecsSinceEpoch());
    TDeviceMode mode;
    mode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode.PaperSize = DMPAPER_A4;
    {
        // The inner block destroys the context before the job is waited for and its output read.
        auto dc = spooler_.CreateDC(queue, &mode);
        dc->StartDoc(title);
        dc->StartPage();
        dc->Painter()->drawText(300, 300, QStringLiteral("Receipt"));
        dc->EndPage();
        dc->EndDoc();
    }
    ASSERT_EQ(FinalJobState(queue, title), IPP_JSTATE_COMPLETED);

    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    ASSERT_TRUE(data.startsWith("%!PS") || data.startsWith("%PDF")) << data.left(20).data();
    if (data.startsWith("%!PS")) {
        // The colon keeps the "%%Pages:" line out of the count, and the newline ties the match to
        // the start of a line. Pages are counted for PostScript output only.
        EXPECT_EQ(data.count("\n%%Page:"), 1);
    }
}

// Each way into libcups waits while another thread holds the one lock around it.
TEST_F(CupsServer, EveryQueryWaitsWhileAnotherThreadHoldsTheLibcupsLock) {
    TDeviceMode mode;
    // The answers are thrown away; what counts is whether the call returns while the lock is held.
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"printers", [&] { spooler_.EnumPrinters(); }},
        {"default printer", [&] { spooler_.DefaultPrinterName(); }},
        {"papers", [&] { spooler_.PaperNames(printer_); }},
        {"bins", [&] { spooler_.BinNames(printer_); }},
        {"two-sided", [&] { spooler_.SupportsDuplex(printer_); }},
        {"colour", [&] { spooler_.SupportsColor(printer_); }},
        {"resolutions", [&] { spooler_.Resolutions(printer_); }},
        {"device mode", [&] { spooler_.DefaultDeviceMode(printer_, mode); }},
        {"information context", [&] { spooler_.CreateIC(printer_, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::promise<void> held;
        std::promise<void> release;
        std::thread holder([&] {
            std::lock_guard lock(CupsLock());
            held.set_value();
            release.get_future().wait();
        });
        // Without this wait the query could get the lock before the holder does and finish at
        // once.
        held.get_future().wait();
        // The launch policy matters: a deferred call would not start, and wait_for would report
        // deferred instead of timeout.
        auto asked = std::async(std::launch::async, c.call);
        // This must not be an ASSERT. An early return would destroy the future first, which waits
        // for a call that is itself waiting for the lock, and release would never be set.
        EXPECT_EQ(asked.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        release.set_value();
        holder.join();
        // Rethrows whatever the query threw, so one that fails once the lock is free fails the
        // test.
        asked.get();
    }
}

// Background printing prints on a worker while the main thread asks about printers: libcups
// is reached from both at once. Under ThreadSanitizer (scripts/tsan.sh) the two threads race
// inside libcups unless every call into it holds the one lock.
TEST_F(CupsServer, AskingWhileAnotherThreadPrintsGivesTheSameAnswers) {
    TDeviceMode expected;
    ASSERT_TRUE(spooler_.DefaultDeviceMode(printer_, expected));
    const QStringList papers = spooler_.PaperNames(printer_);
    const QString title =
        QStringLiteral("rl-cups-threads-%1").arg(QDateTime::currentMSecsSinceEpoch());
    std::atomic<bool> printed{false};
    // Needs no lock: the worker writes it and the main thread reads it only after the join.
    QString failure;
    std::thread printing([&] {
        // An exception that leaves a thread function ends the process, so the error is carried out
        // as text.
        try {
            for (int page = 0; page < 3; ++page) {
                auto dc = spooler_.CreateDC(printer_, &expected);
                dc->StartDoc(title + QString::number(page));
                dc->StartPage();
                dc->Painter()->drawText(300, 300, QStringLiteral("Receipt"));
                dc->EndDoc();
            }
        } catch (const EPrinterError& e) {
            failure = e.Message();
        }
        printed = true;
    });
    int asked = 0;
    int differed = 0;
    // At least three rounds run even if the worker finishes first.
    while (!printed || asked < 3) {
        TDeviceMode mode;
        // Differences are counted and checked after the join. A fatal assertion here would return
        // with the thread still joinable, and destroying it then ends the process.
        if (!spooler_.DefaultDeviceMode(printer_, mode) || !(mode == expected) ||
            spooler_.PaperNames(printer_) != papers || spooler_.DefaultPrinterName().isEmpty())
            ++differed;
        ++asked;
    }
    printing.join();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(differed, 0) << "of " << asked;
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(FinalJobState(printer_, title + QString::number(page)), IPP_JSTATE_COMPLETED);
}

TEST_F(CupsServer, ReportsPaperSourcesAndTwoSidedPrinting) {
    const QString trays = qEnvironmentVariable("RL_CUPS_TEST_TRAYS");
    if (trays.isEmpty()) GTEST_SKIP() << "RL_CUPS_TEST_TRAYS names no queue with paper sources";
    EXPECT_TRUE(spooler_.SupportsDuplex(trays));
    // The main test queue therefore has to be a one-sided one.
    EXPECT_FALSE(spooler_.SupportsDuplex(printer_));
    const QStringList names = spooler_.BinNames(trays);
    const QList<int> numbers = spooler_.BinNumbers(trays);
    // This queue's server gives no texts of its own for the sources.
    EXPECT_EQ(names, QStringList({"Auto", "Manual", "Tray 3"}));
    // Fatal, because the lines below index the list. The third source has no platform code and
    // must get a number from the user range.
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(numbers[0], DMBIN_AUTO);
    EXPECT_EQ(numbers[1], DMBIN_MANUAL);
    EXPECT_GE(numbers[2], DMBIN_USER);

    TDeviceMode mode;
    ASSERT_TRUE(spooler_.DefaultDeviceMode(trays, mode));
    EXPECT_TRUE(mode.Fields & DM_DEFAULTSOURCE);
    EXPECT_EQ(mode.DefaultSource, DMBIN_AUTO);
    EXPECT_TRUE(mode.Fields & DM_DUPLEX);
    EXPECT_EQ(mode.Duplex, DMDUP_SIMPLEX);

    // The queue's description offers 150 to 2400 dots per inch, 300 by default.
    const QList<QSize> resolutions = spooler_.Resolutions(trays);
    EXPECT_TRUE(resolutions.contains(QSize(300, 300)));
    EXPECT_TRUE(resolutions.contains(QSize(600, 600)));
    EXPECT_TRUE(mode.Fields & DM_PRINTQUALITY);
    EXPECT_EQ(mode.PrintQuality, 300);
    EXPECT_EQ(mode.YResolution, 300);
}

TEST_F(CupsServer, DeviceModeReachesTheQueuesPrinter) {
    const QString trays = qEnvironmentVariable("RL_CUPS_TEST_TRAYS");
    if (trays.isEmpty()) GTEST_SKIP() << "RL_CUPS_TEST_TRAYS names no two-sided queue";
    const struct {
        int duplex;
        QPrinter::DuplexMode expected;
    } cases[] = {{DMDUP_SIMPLEX, QPrinter::DuplexNone},
                 {DMDUP_VERTICAL, QPrinter::DuplexLongSide},
                 {DMDUP_HORIZONTAL, QPrinter::DuplexShortSide}};
    for (const auto& c : cases) {
        // A new printer for each case, so that no setting carries over from the one before.
        QPrinter printer(QPrinterInfo::printerInfo(trays), QPrinter::HighResolution);
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        TDeviceMode mode;
        mode.Fields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DUPLEX;
        mode.Orientation = DMORIENT_LANDSCAPE;
        mode.PaperSize = 5;
        mode.Copies = 2;
        mode.Duplex = c.duplex;
        ApplyDeviceMode(mode, printer);
        EXPECT_EQ(printer.duplex(), c.expected) << c.duplex;
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Legal);
        EXPECT_EQ(printer.copyCount(), 2);
    }

    // A resolution goes to the job as the queue's option.
    QPrinter printer(QPrinterInfo::printerInfo(trays), QPrinter::HighResolution);
    TDeviceMode mode;
    mode.Fields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.PrintQuality = 600;
    mode.YResolution = 600;
    ApplyDeviceMode(mode, printer);
    EXPECT_EQ(printer.resolution(), 600);
    const QStringList options = printer.printEngine()
                                    ->property(QPrintEngine::PrintEnginePropertyKey(0xfe00))
                                    .toStringList();
    // The list is flat, with each option's name followed by its value. Reading with value() gives
    // an empty string past the end, so a name without a value fails the comparison instead of
    // indexing out of range.
    const qsizetype at = options.indexOf(QStringLiteral("printer-resolution"));
    ASSERT_GE(at, 0) << options.join(u' ').toStdString();
    EXPECT_EQ(options.value(at + 1), QStringLiteral("600x600dpi"));
}

} // namespace
