// The report wizard's build: the 48 builds (8 layouts x 6 styles) of 200 fields and 3 groups,
// each on a new report, timed per build (median and worst of RL_BENCH_ROUNDS rounds per
// layout, 20 unless set) against the aim of 20 ms, then 50 builds a round in a row with the
// resident memory before and after. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_wizard

#include "designer/wizards/wizardbuild.h"
#include "designer/wizards/wizardstartup.h"
#include "report/components/componentsstartup.h"
#include "report/foundation/foundation.h"
#include "report/model/data/field.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include "bench/bench_memory.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFields = 200;
constexpr double kAimMs = 20;

// Builds one report and frees it; the build's time in ms.
double BuildOnce(int layout, int style) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plBench"));
    std::vector<TppField*> fields;
    for (int i = 0; i < kFields; ++i) {
        TppField* f = pipeline->AddField(QStringLiteral("F%1").arg(i, 3, 10, QLatin1Char('0')));
        f->SetDisplayWidth(1 + (i * 13) % 30);
        fields.push_back(f);
    }
    auto* report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptBench"));
    report->SetDataPipeline(pipeline);
    report->EnsureDefaultBands();
    TppWizardChoices choices;
    choices.SelectedFields = fields;
    choices.GroupFields = {fields[20], fields[10], fields[30]};
    choices.Orders = ppWizardOrdersFromLists(choices.SelectedFields, choices.GroupFields);
    choices.Layout = static_cast<TppReportLayoutType>(layout);
    choices.Style = static_cast<TppReportStyleType>(style);
    choices.DataName = QStringLiteral("Bench");
    QElapsedTimer timer;
    timer.start();
    ppBuildWizardReport(report, choices);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ppFoundationStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppWizardsStartup();
    const int asked = qEnvironmentVariableIntValue("RL_BENCH_ROUNDS");
    const int rounds = asked > 0 ? asked : 20;
    const int longRun = 50 * rounds;
    static const char* const layouts[] = {"Vertical", "Tabular",  "Stepped",    "Block",
                                          "Outline1", "Outline2", "AlignLeft1", "AlignLeft2"};
    std::printf("%-11s %10s %10s   (ms per build, %d fields, 3 groups, 6 styles x %d rounds)\n",
                "layout", "median", "worst", kFields, rounds);
    double worstOfAll = 0;
    double worstMedian = 0;
    for (int layout = 0; layout < 8; ++layout) {
        std::vector<double> times;
        for (int round = 0; round < rounds; ++round)
            for (int style = 0; style < 6; ++style)
                times.push_back(BuildOnce(layout, style));
        std::sort(times.begin(), times.end());
        worstOfAll = std::max(worstOfAll, times.back());
        worstMedian = std::max(worstMedian, times[times.size() / 2]);
        std::printf("%-11s %10.2f %10.2f\n", layouts[layout], times[times.size() / 2],
                    times.back());
    }
    const double before = ProcMB("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < longRun; ++i)
        BuildOnce(i % 8, i % 6);
    const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    const double after = ProcMB("VmRSS:");
    std::printf("%d builds in %.2f s; resident memory %.1f MB before, %.1f MB after (%+.1f MB)\n",
                longRun, seconds, before, after, after - before);
    std::printf("slowest layout's median %.2f ms, slowest single build %.2f ms (aim: under %.0f "
                "ms)\n",
                worstMedian, worstOfAll, kAimMs);
    ppWizardsShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppFoundationShutdown();
    return 0;
}
