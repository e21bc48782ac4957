// The designer's trees and lists at scale: the object outline of a report with 5,000
// components built and one object refreshed, and a field list of 10,000 fields built and
// sorted, each without a widget and with the view's widget shown offscreen. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_designer_tools

#include "bench/bench_figures.h"
#include "designer/tools/toolsstartup.h"
#include "designer/tools/trees/listbuilders.h"
#include "designer/tools/trees/treebuilders.h"
#include "report/components/componentsstartup.h"
#include "report/components/layout/region.h"
#include "report/components/text/label.h"
#include "report/foundation/foundation.h"
#include "report/model/bands/band.h"
#include "report/model/data/field.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kComponents = 5000;
constexpr int kFields = 10000;

// Median and worst of n runs of step, in ms.
std::pair<double, double> Time(int n, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(Ms(timer));
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// 5,000 components: 100 regions of 9 labels in the detail band, the rest as plain labels
// spread over the three bands.
TppReport* MakeReport(TComponent* form, std::vector<TppComponent*>& labels) {
    auto* report = NewObject<TppReport>(form);
    report->SetName(QStringLiteral("rptBench"));
    report->EnsureDefaultBands();
    int made = 0;
    auto label = [&](TppBand* band) {
        auto* l = NewObject<TppLabel>(form);
        l->SetName(QStringLiteral("lbl%1").arg(made++));
        l->SetBand(band);
        labels.push_back(l);
        return l;
    };
    for (int r = 0; r < 100; ++r) {
        auto* region = NewObject<TppRegion>(form);
        region->SetName(QStringLiteral("rgn%1").arg(r));
        region->SetBand(report->Bands(1));
        ++made;
        for (int i = 0; i < 9; ++i)
            label(report->Bands(1))->SetRegion(region);
    }
    while (made < kComponents)
        label(report->Bands(made % 3));
    return report;
}

void Outline(bool shown) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    std::vector<TppComponent*> labels;
    TppReport* report = MakeReport(form.get(), labels);
    TOwned<TppReportTreeView> view(NewObject<TppReportTreeView>(nullptr));
    TppReportObjectTreeBuilder builder(view.get());
    builder.SetUseCaptions(true);
    if (shown) {
        view->SetBounds(0, 0, 300, 600);
        view->Widget()->show();
    }
    const auto build = Time(10, [&] { view->SetReport(report); });
    std::printf("outline of %d components built (%s): median %.2f ms, worst %.2f ms "
                "(aim: under 100 ms), %d nodes\n",
                kComponents, shown ? "widget shown" : "no widget", build.first, build.second,
                view->Items()->Count());
    // The refresh that makes the node again (name unchanged) and the one that renames it.
    TppComponent* middle = labels[labels.size() / 2];
    const auto again = Time(200, [&] { view->RefreshObject(middle); });
    // Only the refresh is timed, not the model's check of the new name.
    std::vector<double> times;
    for (int n = 0; n < 200; ++n) {
        middle->SetUserName(QStringLiteral("lblRenamed%1").arg(n));
        QElapsedTimer timer;
        timer.start();
        view->RefreshObject(middle);
        times.push_back(Ms(timer));
    }
    std::sort(times.begin(), times.end());
    const std::pair<double, double> renamed{times[times.size() / 2], times.back()};
    std::printf("  one object refreshed: made again median %.3f ms (worst %.3f), renamed "
                "median %.3f ms (worst %.3f) (aim: under 1 ms)\n",
                again.first, again.second, renamed.first, renamed.second);
    view->SetReport(nullptr);
}

void FieldList(bool shown) {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    auto* pipeline = NewObject<TppTestPipeline>(form.get());
    pipeline->SetName(QStringLiteral("plBench"));
    for (int i = 0; i < kFields; ++i) {
        // Names out of order, so that sorting has work to do.
        const int key = (i * 7919) % kFields;
        TppField* f =
            pipeline->AddField(QStringLiteral("Field%1").arg(key, 5, 10, QLatin1Char('0')),
                               i % 3 ? dtString : dtInteger);
        f->SetFieldLength(1 + key % 80);
    }
    TOwned<TppReportListView> list(NewObject<TppReportListView>(nullptr));
    TppFieldListBuilder builder(list.get());
    list->SetCustomSortOn(true);
    if (shown) {
        list->SetBounds(0, 0, 300, 600);
        list->Widget()->show();
    }
    const auto build = Time(5, [&] { list->SetObject(pipeline); });
    // One click, one sort: the name column cycles through its three orders, the size column
    // between its two.
    const auto byName = Time(6, [&] { list->ColumnClick(list->Column(0)); });
    const auto bySize = Time(6, [&] { list->ColumnClick(list->Column(2)); });
    std::printf(
        "field list of %d fields (%s): built and sorted median %.2f ms (worst %.2f) "
        "(aim: under 100 ms); a column click sorts by name in %.2f ms, by size in %.2f ms\n",
        kFields, shown ? "widget shown" : "no widget", build.first, build.second, byName.first,
        bySize.first);
    list->SetObject(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ppFoundationStartup();
    ppModelStartup();
    ppComponentsStartup();
    ppDesignerToolsStartup();
    for (bool shown : {false, true}) {
        Outline(shown);
        FieldList(shown);
    }
    ppDesignerToolsShutdown();
    ppComponentsShutdown();
    ppModelShutdown();
    ppFoundationShutdown();
    return 0;
}
