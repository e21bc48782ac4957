// A report of many nested groups: 100, 200, 400 and 1,000 groups over 50 records, every group
// kept together and reprinting its header on later pages (the report of
// tests/support/groups), made, generated through the real engine to a device that takes
// every page, and freed. Prints the time of each step and the generation's ratio to the one
// before: twice the groups should take about twice the time. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DRL_TESTS=OFF
//   cmake --build build-bench --target bench_groups
// "bench_groups <groups>..." times other numbers of groups.

#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "tests/support/groups/nested_groups.h"

#include "bench/bench_figures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 50;
constexpr int kRounds = 3;

class TbgrDevice : public TppDevice {
    RL_CLASS(TbgrDevice, TppDevice)
public:
    explicit TbgrDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override {
        TppDevice::ReceivePage(page);
        if (!page->Calculation() && page->Final()) ++pages;
    }
    int pages = 0;
};

RL_DEFINE_CLASS(TbgrDevice) {}

struct Round {
    double made = 0;
    double generated = 0;
    double freed = 0;
    int pages = 0;
};

// Milliseconds of making the report, of one generation of every page and of freeing it all.
Round Run(int groups) {
    Round round;
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    QElapsedTimer timer;
    timer.start();
    TppReport* report = MakeNestedGroupsReport(form.get(), groups, kRecords);
    round.made = Ms(timer);
    auto* device = NewObject<TbgrDevice>(form.get());
    device->SetPublisher(report->Publisher());
    TppPageRequest request;
    device->SetPageRequest(&request);
    timer.start();
    device->RequestPage();
    round.generated = Ms(timer);
    round.pages = device->pages;
    timer.start();
    form.reset();
    round.freed = Ms(timer);
    return round;
}

QString LoadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ppFoundationStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppEngineStartup();
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(QString::fromLatin1(argv[i]).toInt());
    if (counts.empty()) counts = {100, 200, 400, 1000};
    std::printf("nested groups kept together, %d records, median of %d (load %s)\n", kRecords,
                kRounds, qPrintable(LoadAverage()));
    double before = 0;
    for (int groups : counts) {
        std::vector<double> made;
        std::vector<double> generated;
        std::vector<double> freed;
        int pages = 0;
        for (int i = 0; i < kRounds; ++i) {
            const Round round = Run(groups);
            made.push_back(round.made);
            generated.push_back(round.generated);
            freed.push_back(round.freed);
            pages = round.pages;
        }
        const double median = Median(generated);
        std::printf("%5d groups %3d pages  made %9.1f ms  generated %9.1f ms", groups, pages,
                    Median(made), median);
        if (before > 0) std::printf(" (x%.2f)", median / before);
        std::printf("  freed %9.1f ms\n", Median(freed));
        std::fflush(stdout);
        before = median;
    }
    ppEngineShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppFoundationShutdown();
    return 0;
}
