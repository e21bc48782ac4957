// The object inspector showing a report, the class with the longest property list: the
// rows are built (categories, items, sub-property rows) and the view shown offscreen is
// painted. Also a label, for comparison. Prints the first showing, the median and the worst
// of the runs. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_inspector
// Exits with 1 when the median for the report is 20 ms or more, or a row is missing.

#include "bench/bench_app.h"
#include "bench/bench_figures.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/toolsstartup.h"
#include "report/components/componentsstartup.h"
#include "report/components/text/label.h"
#include "report/foundation/foundation.h"
#include "report/model/bands/basicbands.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 50;

int RowsBelow(const QStandardItemModel* model, const QModelIndex& parent) {
    int rows = 0;
    for (int i = 0; i < model->rowCount(parent); ++i)
        rows += 1 + RowsBelow(model, model->index(i, 0, parent));
    return rows;
}

// Milliseconds of showing obj: rows built and the view painted.
double ShowOnce(TppJvInspector* inspector, QTreeView* view, TObject* obj) {
    inspector->SetObject(nullptr);
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    inspector->SetObject(obj);
    view->repaint();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

bool Report(const char* what, TppJvInspector* inspector, QTreeView* view, TObject* obj,
            double limit) {
    const double first = ShowOnce(inspector, view, obj);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(ShowOnce(inspector, view, obj));
    const int rows = RowsBelow(inspector->Model(), QModelIndex());
    const double median = Median(times);
    std::printf(
        "%-8s %4d rows in %2d categories: first %6.2f ms, median %6.2f ms, worst %6.2f ms\n", what,
        rows, static_cast<int>(inspector->Categories().size()), first, median,
        *std::max_element(times.begin(), times.end()));
    return rows > 0 && (limit <= 0 || median < limit);
}

int Measure() {
    TComponent* form = NewObject<TComponent>(nullptr);
    auto* report = NewObject<TppReport>(form);
    report->SetName(QStringLiteral("rptBench"));
    auto* header = NewObject<TppHeaderBand>(form);
    header->SetReport(report);
    auto* label = NewObject<TppLabel>(form);
    label->SetName(QStringLiteral("ppLabel1"));
    label->SetBand(header);

    TppJvInspector* inspector = NewObject<TppJvInspector>(nullptr);
    QTreeView* view = inspector->View();
    view->resize(300, 800);
    view->show();
    (void)QTest::qWaitForWindowExposed(view);

    const bool reportFast = Report("report", inspector, view, report, 20.0);
    Report("label", inspector, view, label, 0);
    inspector->Free();
    form->Free();
    return reportFast ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchApp(argc, argv,
                       {{&ppFoundationStartup, &ppFoundationShutdown},
                        {&ppModelStartup, &ppModelShutdown},
                        {&ppComponentsStartup, &ppComponentsShutdown},
                        {&ppDesignerToolsStartup, &ppDesignerToolsShutdown}},
                       &Measure);
}
