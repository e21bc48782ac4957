// The designer's page change on the receipt layout: the report rptReceipt of the stored
// main window in a designer window offscreen, switched from Design to Preview (the report
// generated to the screen and its first page painted) and back (the workspace painted).
// Prints the median and the worst switch each way. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_previewpage
// Exits with 1 when a switch did not land on its page.

#include "bench/bench_app.h"
#include "bench/bench_figures.h"
#include "bench/bench_storedform.h"
#include "designer/core/designerstartup.h"
#include "designer/core/designerwindow.h"
#include "platform/ui/tabs.h"
#include "report/components/componentsstartup.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/foundation.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "report/preview/previewstartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 15;

// Selects the page as a click on its tab does, then paints what waits.
double SwitchTo(TppDesignerWindow* window, TTabSheet* page) {
    QElapsedTimer timer;
    timer.start();
    window->PageControl()->SelectPage(page);
    window->Widget()->repaint();
    QApplication::processEvents();
    return Ms(timer);
}

int Measure() {
    TComponent* form = ReadStoredForm();
    auto* report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
    if (!report) {
        std::fprintf(stderr, "The stored receipt layout has no rptReceipt\n");
        form->Free();
        return 1;
    }
    TppDesignerWindow* window = NewObject<TppDesignerWindow>(nullptr);
    window->SetReport(report);
    window->Show();
    QApplication::processEvents();

    std::vector<double> toPreview, toDesign;
    bool landed = true;
    for (int run = 0; run < kRuns; ++run) {
        toPreview.push_back(SwitchTo(window, window->PreviewSheet()));
        landed = landed && window->PageControl()->ActivePage() == window->PreviewSheet();
        toDesign.push_back(SwitchTo(window, window->DesignSheet()));
        landed = landed && window->PageControl()->ActivePage() == window->DesignSheet();
    }
    std::printf("Switching pages on the receipt (generation or workspace and repaint):\n");
    std::printf("  Design to Preview  median %7.2f ms  worst %7.2f ms  %d runs\n",
                Median(toPreview), Worst(toPreview), kRuns);
    std::printf("  Preview to Design  median %7.2f ms  worst %7.2f ms  %d runs\n", Median(toDesign),
                Worst(toDesign), kRuns);
    if (!landed) std::printf("A switch did not land on its page.\n");
    std::fflush(stdout);
    window->Free();
    form->Free();
    return landed ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchApp(argc, argv,
                       {{&ppFoundationStartup, &ppFoundationShutdown},
                        {&ppModelStartup, &ppModelShutdown},
                        {&ppComponentsStartup, &ppComponentsShutdown},
                        {&ppEngineStartup, &ppEngineShutdown},
                        {&ppPreviewStartup, &ppPreviewShutdown},
                        {&ppDesignerCoreStartup, &ppDesignerCoreShutdown}},
                       &Measure);
}
