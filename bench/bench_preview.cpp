// The print preview window on a 1,000-page report with an outline (one group a page), at
// whole-page zoom in a 1920 by 1080 window, offscreen. Prints the time Last Page takes from
// page 1 (it generates every page), the time of a page turn (Next Page, drawn) over pages
// already generated (median, 95th percentile, worst), and how long Cancel takes to stop
// a generation after it was clicked. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_preview && build-bench/bench/bench_preview
// "bench_preview [pages]" uses another number of pages.

#include "bench/bench_app.h"
#include "bench/bench_groupedreport.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "report/components/componentsstartup.h"
#include "report/components/text/label.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/bands/band.h"
#include "report/model/modelstartup.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"
#include "report/preview/preview.h"
#include "report/preview/previewstartup.h"
#include "report/preview/printpreview.h"
#include "report/preview/viewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int kPages = 1000;
constexpr int kRecordsPerPage = kGroupedRecordsPerPage;

TppReport* MakeReport(TComponent* form) {
    return MakeGroupedReport(form, kPages);
}

void Spin() {
    QCoreApplication::processEvents();
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

int Run() {
    TOwned<TComponent> form(NewObject<TComponent>(nullptr));
    TppReport* report = MakeReport(form.get());
    report->Print();
    auto* window = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
    if (!window) {
        std::printf("no preview window\n");
        return 1;
    }
    window->SetClientWidth(1920);
    window->SetClientHeight(1080);
    Spin();
    auto* preview = static_cast<TppPreview*>(window->Preview());
    TppViewer* viewer = preview->Viewer();

    TppBand* detail = report->GetBand(ppbtDetail, 0);
    int records = 0;
    detail->BeforePrint = TNotifyEvent::FromFunction([&](TObject*) { ++records; });
    QElapsedTimer timer;
    timer.start();
    preview->RunPreviewAction(9); // Last Page from page 1
    Spin();
    const double lastPage = timer.nsecsElapsed() / 1e6;
    const int pages = viewer->AbsolutePageNo();
    std::printf("Last Page from page 1 (generates %d pages, %d records): %.0f ms\n", pages, records,
                lastPage);
    std::printf("outline shown: %s\n", preview->GetOutlineVisible() ? "yes" : "no");

    // Page turns over pages already generated, each drawn on the window at once.
    preview->RunPreviewAction(6);
    Spin();
    const int turns = std::min(pages - 1, 300);
    std::vector<double> times;
    for (int i = 0; i < turns; ++i) {
        timer.restart();
        preview->RunPreviewAction(8);
        viewer->Widget()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double p95 = Percentile(times, 0.95);
    std::printf("page turn (next page, drawn), %d turns: median %.2f ms, p95 %.2f ms (aim: under "
                "16 ms, one frame: %s), worst %.2f ms\n",
                turns, Percentile(times, 0.5), p95, p95 < 16 ? "met" : "missed",
                *std::max_element(times.begin(), times.end()));

    // Cancel during a generation: from the click reaching the event queue until the
    // generation has stopped. A new report, so that nothing is generated yet.
    window->Close();
    while (report->PreviewForm())
        Spin();
    TOwned<TComponent> form2(NewObject<TComponent>(nullptr));
    report = MakeReport(form2.get());
    report->Print();
    window = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
    window->SetClientWidth(1920);
    window->SetClientHeight(1080);
    preview = static_cast<TppPreview*>(window->Preview());
    detail = report->GetBand(ppbtDetail, 0);
    QElapsedTimer clicked;
    records = 0;
    const int cancelAt = kRecordsPerPage * std::max(2, kPages / 4);
    detail->BeforePrint = TNotifyEvent::FromFunction([&](TObject*) {
        if (++records != cancelAt) return;
        clicked.start();
        QMetaObject::invokeMethod(
            qApp, [&] { preview->CancelButton()->Click(); }, Qt::QueuedConnection);
    });
    preview->RunPreviewAction(9);
    const double answered = clicked.isValid() ? clicked.nsecsElapsed() / 1e6 : -1;
    std::printf("Cancel during generation: answered in %.1f ms (clicked after %d records, "
                "stopped after %d of %d)\n",
                answered, cancelAt, records, kPages * kRecordsPerPage);
    detail->BeforePrint = TNotifyEvent();
    window->Close();
    while (report->PreviewForm())
        Spin();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) kPages = std::max(2, QString::fromLocal8Bit(argv[1]).toInt());
    return RunBenchApp(argc, argv,
                       {{ppFoundationStartup, ppFoundationShutdown},
                        {ppModelStartup, ppModelShutdown},
                        {ppComponentsStartup, ppComponentsShutdown},
                        {ppEngineStartup, ppEngineShutdown},
                        {ppPreviewStartup, ppPreviewShutdown}},
                       [] {
                           const int result = Run();
                           FreeApplication();
                           return result;
                       });
}
