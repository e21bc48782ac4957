// Background printing: three jobs of 300 dense pages each (6 data-aware texts on 46 records
// a page and a page number) sent to a print queue while the main thread keeps processing
// events. Prints how long each Print call takes, the worst gap between the ticks of a 5 ms
// timer on the main thread while the jobs run (and, to compare, for 3 s before them without
// a worker), with the long gaps split into the main thread's own time, its wait for a
// processor and its sleep (from the kernel's figures of the thread), whether the queue
// received the jobs in order and completed them, and the time until all three ended against
// printing the same three in the foreground (from the first Print call; the calls come
// 100 ms apart). Needs a print server
// with a queue: run it under
//   scripts/cups-test-server.sh build-bench/bench/bench_background
// (the queue: argument 1, else RL_CUPS_TEST_PRINTER). Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_background
// "bench_background [queue [pages [normal]]]" prints another number of pages a job; "normal"
// runs the workers at the normal priority instead of the lowest, which shows what the
// priority costs on a busy machine. The machine's load average is printed with the figures.

#include "platform/ui/application.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/components/data/systemvariable.h"
#include "report/engine/background/backgroundmanager.h"
#include "report/engine/background/backgroundrequest.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/test_pipeline.h"

#include "bench/bench_figures.h"
#include "bench/bench_records.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cups/cups.h>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

int kPages = 300;
bool normalPriority = false;
constexpr int kRecordsPerPage = 46;
constexpr int kFields = 6;

// The report's owner, which the worker makes again from its class: the data and an empty
// report; the layout comes with the report's template.
class TbnJobOwner : public TComponent {
    RL_CLASS(TbnJobOwner, TComponent)
public:
    explicit TbnJobOwner(TComponent* owner) : TComponent(owner) {
        auto* pipeline = NewObject<TppTestPipeline>(this);
        pipeline->SetName(QStringLiteral("plData"));
        AddBenchFieldsAndRecords(pipeline, kPages * kRecordsPerPage);
        report = NewObject<TppReport>(this);
        report->SetName(QStringLiteral("rptJob"));
        report->SetDataPipeline(pipeline);
    }
    TppReport* report = nullptr;
};

RL_DEFINE_CLASS(TbnJobOwner) {}

template <class T> T* Text(TComponent* owner, TppBand* band, int left, int top, int w, int h) {
    auto* c = NewObject<T>(owner);
    c->SetBand(band);
    c->SetBounds(left, top, w, h);
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(9);
    return c;
}

TppReport* MakeJob(TbnJobOwner* owner, const QString& queue, const QString& title) {
    TppReport* report = owner->report;
    report->SetUnits(utMillimeters);
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetPrinterName(queue);
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(210);
    setup->SetPaperHeight(297);
    for (auto set : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                     &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
        (setup->*set)(6.35f);
    setup->SetDocumentName(title);
    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(6000);
    for (int f = 0; f < kFields; ++f) {
        auto* text = Text<TppDBText>(owner, detail, f * 32000, 500, 31000, 5000);
        text->SetDataPipeline(report->DataPipeline());
        text->SetDataField(QStringLiteral("F%1").arg(f));
    }
    TppBand* footer = report->CreateBand(ppbtFooter, 0);
    footer->SetmmHeight(4000);
    Text<TppSystemVariable>(owner, footer, 0, 0, 60000, 4000)->SetVarType(vtPageNoDesc);
    report->SetDeviceType(QStringLiteral("Printer"));
    report->SetShowPrintDialog(false);
    report->SetShowCancelDialog(false);
    return report;
}

struct TbnJob {
    int Id = 0;
    QString Title;
    ipp_jstate_t State = IPP_JSTATE_PENDING;
};

// The queue's jobs whose titles start with prefix, in the order the server took them.
std::vector<TbnJob> JobsOf(const QString& queue, const QString& prefix) {
    const QByteArray name = queue.toUtf8();
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<TbnJob> found;
    for (int i = 0; i < count; ++i)
        if (QString::fromUtf8(jobs[i].title).startsWith(prefix))
            found.push_back({jobs[i].id, QString::fromUtf8(jobs[i].title), jobs[i].state});
    cupsFreeJobs(count, jobs);
    std::sort(found.begin(), found.end(),
              [](const TbnJob& a, const TbnJob& b) { return a.Id < b.Id; });
    return found;
}

// Waits until the server holds n finished jobs of the prefix; whether they all completed in
// the order of their titles' numbers.
bool CompletedInOrder(const QString& queue, const QString& prefix, int n) {
    const QDeadlineTimer deadline(300000);
    std::vector<TbnJob> jobs;
    while (!deadline.hasExpired()) {
        jobs = JobsOf(queue, prefix);
        if (static_cast<int>(jobs.size()) >= n &&
            std::all_of(jobs.begin(), jobs.end(),
                        [](const TbnJob& j) { return j.State >= IPP_JSTATE_STOPPED; }))
            break;
        QThread::msleep(100);
    }
    if (static_cast<int>(jobs.size()) != n) return false;
    for (int i = 0; i < n; ++i)
        if (jobs[static_cast<size_t>(i)].Title != prefix + QString::number(i + 1) ||
            jobs[static_cast<size_t>(i)].State != IPP_JSTATE_COMPLETED)
            return false;
    return true;
}

// The main thread's time on a processor and its time waiting in the run queue for one, from
// the kernel's scheduler figures of the thread: a long gap between ticks is then the main
// thread's own work (it ran), the machine's load (it waited for a processor), or a sleep (a
// lock it waited for, or a wake-up that came late).
class TbnMainThreadTimes {
public:
    TbnMainThreadTimes() : fd_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
    ~TbnMainThreadTimes() {
        if (fd_ >= 0) close(fd_);
    }
    TbnMainThreadTimes(const TbnMainThreadTimes&) = delete;
    TbnMainThreadTimes& operator=(const TbnMainThreadTimes&) = delete;
    // Milliseconds run and waited so far; zeros where the kernel keeps no such figures.
    std::pair<double, double> Now() const {
        char text[128] = {};
        if (fd_ < 0 || pread(fd_, text, sizeof text - 1, 0) <= 0) return {0, 0};
        unsigned long long run = 0, wait = 0;
        if (std::sscanf(text, "%llu %llu", &run, &wait) != 2) return {0, 0};
        return {static_cast<double>(run) / 1e6, static_cast<double>(wait) / 1e6};
    }

private:
    int fd_;
};

// The gaps between the ticks of a timer on the main thread, each split into the time the
// main thread ran, waited for a processor, and slept.
class TbnLoopProbe {
public:
    struct Gap {
        double Ms = 0, Ran = 0, Waited = 0;
        double Slept() const { return std::max(0.0, Ms - Ran - Waited); }
    };
    explicit TbnLoopProbe(const TbnMainThreadTimes& times) : times_(times) {}
    void Start() {
        last_ = times_.Now();
        ticks_.start();
    }
    // counted: whether the gap had no Print call in it.
    void Tick(bool counted) {
        const auto now = times_.Now();
        const Gap gap{Ms(ticks_), now.first - last_.first, now.second - last_.second};
        ticks_.restart();
        last_ = now;
        all.push_back(gap.Ms);
        if (!counted) return;
        loop.push_back(gap.Ms);
        if (gap.Ms > worst.Ms) worst = gap;
        if (gap.Ms > kLong) {
            ++longGaps;
            inLong.Ms += gap.Ms;
            inLong.Ran += gap.Ran;
            inLong.Waited += gap.Waited;
        }
    }
    // One line: the worst gap without a Print call in it and what filled the long ones.
    QString Figures() const {
        if (loop.empty()) return QStringLiteral("no ticks");
        return QStringLiteral("worst gap %1 ms (ran %2, waited for a processor %3, slept %4), "
                              "median %5 ms, %6 ticks; %7 gaps over %8 ms, in them the main "
                              "thread ran %9 ms, waited %10 ms, slept %11 ms")
            .arg(worst.Ms, 0, 'f', 1)
            .arg(worst.Ran, 0, 'f', 1)
            .arg(worst.Waited, 0, 'f', 1)
            .arg(worst.Slept(), 0, 'f', 1)
            .arg(Median(loop), 0, 'f', 1)
            .arg(loop.size())
            .arg(longGaps)
            .arg(kLong)
            .arg(inLong.Ran, 0, 'f', 0)
            .arg(inLong.Waited, 0, 'f', 0)
            .arg(inLong.Slept(), 0, 'f', 0);
    }

    static constexpr double kLong = 15;
    std::vector<double> all;
    std::vector<double> loop;
    Gap worst;
    Gap inLong;
    int longGaps = 0;

private:
    const TbnMainThreadTimes& times_;
    std::pair<double, double> last_{0, 0};
    QElapsedTimer ticks_;
};

// The processor time of the whole process so far: work that only waited for a processor
// longer adds nothing here.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A 5 ms timer on the main thread.
void StartTicks(QTimer& tick, TbnLoopProbe& probe, const std::function<bool()>& counted) {
    tick.setInterval(5);
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&probe, counted] { probe.Tick(counted()); });
    probe.Start();
    tick.start();
}

int Run(const QString& queue) {
    const QString stamp = QString::number(QCoreApplication::applicationPid());
    std::vector<TOwned<TbnJobOwner>> owners;
    std::vector<TppReport*> reports;
    const QString fore = QStringLiteral("bench-fore-%1-").arg(stamp);
    const QString back = QStringLiteral("bench-back-%1-").arg(stamp);
    for (int i = 1; i <= 3; ++i) {
        owners.emplace_back(NewObject<TbnJobOwner>(nullptr));
        reports.push_back(MakeJob(owners.back().get(), queue, fore + QString::number(i)));
    }
    if (reports[0]->GetPrinter()->GetPrinterName() != queue) {
        std::printf("the print queue \"%s\" is missing\n", qPrintable(queue));
        return 1;
    }

    // In the foreground: one after the other, each until handed to the server.
    QElapsedTimer timer;
    double cpu = ProcessCpuMs();
    timer.start();
    for (TppReport* report : reports)
        report->Print();
    const double foreground = Ms(timer);
    const double foregroundCpu = ProcessCpuMs() - cpu;
    const int pages = reports[0]->AbsolutePageCount();
    const bool foreOk = CompletedInOrder(queue, fore, 3);
    std::printf("foreground: 3 jobs of %d pages printed in %.0f ms (%.0f ms of processor time); "
                "server completed them in order: %s\n",
                pages, foreground, foregroundCpu, foreOk ? "yes" : "NO");

    // In the background, while a 5 ms timer ticks on the main thread.
    for (int i = 0; i < 3; ++i) {
        reports[static_cast<size_t>(i)]->PrinterSetup()->SetDocumentName(back +
                                                                         QString::number(i + 1));
        reports[static_cast<size_t>(i)]->BackgroundPrintSettings()->SetEnabled(true);
        reports[static_cast<size_t>(i)]->BackgroundPrintSettings()->SetActive(true);
    }
    if (qEnvironmentVariableIsSet("RL_BENCH_TRACE"))
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer made;
            made.start();
            TppBackgroundPrintRequest request(reports[0], nullptr, QStringLiteral("Printer"), {},
                                              {});
            std::printf("  a request made in %.1f ms (%lld bytes of template)\n", Ms(made),
                        static_cast<long long>(request.ReportStream().size()));
            // What the worker does before the Print call may return.
            made.restart();
            TOwned<TbnJobOwner> owner(NewObject<TbnJobOwner>(nullptr));
            std::printf("  the report's owner made in %.1f ms\n", Ms(made));
        }
    TbnMainThreadTimes times;
    {
        // The main loop alone, without a worker, on the machine as loaded as it is.
        TbnLoopProbe idle(times);
        QTimer tick;
        QEventLoop wait;
        StartTicks(tick, idle, [] { return true; });
        QTimer::singleShot(3000, &wait, &QEventLoop::quit);
        wait.exec();
        std::printf("main loop without a worker for 3 s: %s\n", qPrintable(idle.Figures()));
    }

    TppBackgroundPrintManager* manager = ppBackgroundPrintManager();
    if (normalPriority) manager->Queue()->SetThreadPriority(tpNormal);
    QEventLoop loop;
    QStringList order;
    std::vector<double> calls;
    // Of each call, the time the main thread waited for a processor.
    std::vector<double> callWaits;
    // The gaps without a Print call in them are the main loop's while the jobs run.
    TbnLoopProbe probe(times);
    bool printCalled = false;
    manager->OnJobDone = TNotifyEvent::FromFunction([&](TObject*) {
        order << "done";
        if (qEnvironmentVariableIsSet("RL_BENCH_TRACE"))
            std::printf("  job done at %.0f ms\n", Ms(timer));
    });
    manager->OnJobError = TppBackgroundJobErrorEvent::FromFunction(
        [&](TObject*, const Exception& e) { order << QStringLiteral("error: ") + e.Message(); });
    double background = 0;
    manager->OnAllJobsDone = TNotifyEvent::FromFunction([&](TObject*) {
        background = Ms(timer);
        cpu = ProcessCpuMs() - cpu;
        loop.quit();
    });
    QTimer tick;
    StartTicks(tick, probe, [&] {
        const bool counted = !printCalled;
        printCalled = false;
        return counted;
    });
    if (qEnvironmentVariableIsSet("RL_BENCH_TRACE"))
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (probe.all.back() > 30)
                std::printf("  gap of %.0f ms ending at %.0f ms\n", probe.all.back(), Ms(timer));
        });
    // Each Print call from an event of its own, as a user's clicks come.
    for (int i = 0; i < 3; ++i)
        QTimer::singleShot(50 + 100 * i, [&, i] {
            if (i == 0) {
                timer.restart();
                cpu = ProcessCpuMs();
            }
            QElapsedTimer call;
            const double waited = times.Now().second;
            call.start();
            reports[static_cast<size_t>(i)]->Print();
            calls.push_back(Ms(call));
            callWaits.push_back(times.Now().second - waited);
            printCalled = true;
        });
    loop.exec();
    tick.stop();
    const bool backOk = CompletedInOrder(queue, back, 3);
    std::printf("background (workers at the %s priority): Print calls returned in %.1f, %.1f and "
                "%.1f ms (of which waited for a processor %.1f, %.1f and %.1f ms); the main "
                "loop's worst gap between 5 ms ticks %.1f ms; without a Print call in the gap: "
                "%s\n",
                normalPriority ? "normal" : "lowest", calls[0], calls[1], calls[2], callWaits[0],
                callWaits[1], callWaits[2], Worst(probe.all), qPrintable(probe.Figures()));
    std::printf("background: all 3 jobs ended after %.0f ms = %.2f x the foreground (%.0f ms of "
                "processor time); reported %s; server completed them in order: %s\n",
                background, background / foreground, cpu,
                qPrintable(order.join(QLatin1String(", "))), backOk ? "yes" : "NO");
    manager->OnJobDone = nullptr;
    manager->OnJobError = nullptr;
    manager->OnAllJobsDone = nullptr;
    return foreOk && backOk ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString queue = argc > 1 && argv[1][0] ? QString::fromLocal8Bit(argv[1])
                                                 : qEnvironmentVariable("RL_CUPS_TEST_PRINTER");
    if (argc > 2) kPages = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
    normalPriority = argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("normal");
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        std::printf("load average: %s", load.readLine().constData());
    if (queue.isEmpty()) {
        std::printf("no print queue: run under scripts/cups-test-server.sh or name one\n");
        return 1;
    }
    ppFoundationStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppTemplatesStartup();
    ppEngineStartup();
    ppGetPrinterList()->Refresh();
    const int result = Run(queue);
    FreeApplication();
    ppEngineShutdown();
    ppTemplatesShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppFoundationShutdown();
    return result;
}
