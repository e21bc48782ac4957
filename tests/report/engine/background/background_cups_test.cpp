// Background jobs on the private print server's PDF queue (scripts/cups-test-server.sh):
// the server receives them in the order they were asked for and completes each, and a job
// whose template cannot be read is reported and never reaches the server.

#include "background_fixtures.h"

#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cups/cups.h>
#include <vector>

// libcups leaks a few strings each time Qt's print plugin marks the options of a queue made
// from a printer description.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_ppdCacheCreateWithPPD\n";
}

namespace {

struct TQueuedJob {
    int Id = 0;
    QString Title;
    ipp_jstate_t State = IPP_JSTATE_PENDING;
    int Size = 0;
};

// The server's jobs on the queue whose titles start with prefix, in the order received.
std::vector<TQueuedJob> JobsOf(const QString& queue, const QString& prefix) {
    const QByteArray name = queue.toUtf8();
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<TQueuedJob> found;
    for (int i = 0; i < count; ++i) {
        const QString title = QString::fromUtf8(jobs[i].title);
        if (title.startsWith(prefix))
            found.push_back({jobs[i].id, title, jobs[i].state, jobs[i].size});
    }
    cupsFreeJobs(count, jobs);
    std::sort(found.begin(), found.end(),
              [](const TQueuedJob& a, const TQueuedJob& b) { return a.Id < b.Id; });
    return found;
}

using BackgroundCups = BackgroundTest;

TEST_F(BackgroundCups, JobsReachTheQueueInOrderAndCompleteAndAFailedTemplateIsReported) {
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "CUPS_SERVER is not set; run the tests under scripts/cups-test-server.sh";
    const QString queue = qEnvironmentVariable("RL_CUPS_TEST_PRINTER", QStringLiteral("RL_PDF"));
    ppGetPrinterList()->Refresh();
    // The server keeps the jobs of earlier runs of the test (--gtest_repeat) in this process.
    static int run = 0;
    const QString prefix =
        QStringLiteral("background-%1-%2-").arg(QCoreApplication::applicationPid()).arg(++run);

    TbgOwner::records = 120;
    std::vector<TppReport*> reports;
    for (int i = 1; i <= 4; ++i) {
        TppReport* report = NewJob(QStringLiteral("Printer"));
        report->PrinterSetup()->SetPrinterName(queue);
        report->PrinterSetup()->SetDocumentName(prefix + QString::number(i));
        reports.push_back(report);
    }
    // The third job holds a component the worker's owner no longer knows.
    auto* mark = NewObject<TbgMark>(reports[2]->Owner());
    mark->SetName(QStringLiteral("lblMark"));
    mark->SetBand(reports[2]->Bands(0));
    // The workers make the owners in the order of the jobs.
    TbgOwner::forgetMarkAt = 3;
    for (TppReport* report : reports)
        report->Print();
    ASSERT_TRUE(WaitForJobs(120000));
    ASSERT_EQ(told.filter("error: ").size(), 1) << told.join("|").toStdString();
    EXPECT_TRUE(told.filter("error: ")[0].contains("Cannot load the report from its template"));
    EXPECT_EQ(told.filter("done").size(), 5) << told.join("|").toStdString();

    std::vector<TQueuedJob> jobs;
    const QDeadlineTimer deadline(60000);
    for (;;) {
        jobs = JobsOf(queue, prefix);
        const bool settled =
            jobs.size() == 3 && std::all_of(jobs.begin(), jobs.end(), [](const TQueuedJob& j) {
                return j.State >= IPP_JSTATE_STOPPED;
            });
        if (settled || deadline.hasExpired()) break;
        QThread::msleep(200);
    }
    ASSERT_EQ(jobs.size(), 3u);
    const QStringList expected = {prefix + "1", prefix + "2", prefix + "4"};
    for (size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(jobs[i].Title.toStdString());
        EXPECT_EQ(jobs[i].Title, expected[static_cast<int>(i)]);
        EXPECT_EQ(jobs[i].State, IPP_JSTATE_COMPLETED);
        EXPECT_GT(jobs[i].Size, 0);
    }
}

} // namespace
