// Copy and paste of 1,000 labels in the designer on the receipt layout, offscreen: the
// labels are selected, copied to the clipboard (written as a component stream) and pasted
// back (read, placed and selected), and the paste is undone before the next run. Prints
// the median and the worst of several runs (the paste with the repaint that follows it, and
// the repaint alone) against the aim of 100 ms, the undo of each paste, and the memory the
// process grew by above the designer's own. Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_clipboard
// Exits with 1 when a paste did not make exactly the copied labels.

#include "bench/bench_app.h"
#include "bench/bench_figures.h"
#include "bench/bench_memory.h"
#include "bench/bench_storedform.h"
#include "designer/core/designerstartup.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "report/components/componentsstartup.h"
#include "report/components/text/label.h"
#include "report/foundation/foundation.h"
#include "report/model/bands/band.h"
#include "report/model/bands/basicbands.h"
#include "report/model/components/classutils.h"
#include "report/model/modelstartup.h"
#include "report/model/report/report.h"
#include "resources/forms/storedforms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 9;
constexpr int kLabels = 1000;

int Measure() {
    TComponent* form = ReadStoredForm();
    auto* report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
    TppBand* header = report ? report->HeaderBand() : nullptr;
    if (!header) {
        std::fprintf(stderr, "The stored receipt layout has no header band\n");
        form->Free();
        return 1;
    }
    TppDesignerWindow* window = NewObject<TppDesignerWindow>(nullptr);
    window->SetReport(report);
    window->Show();
    std::vector<TComponent*> labels;
    for (int i = 0; i < kLabels; ++i) {
        auto* label =
            static_cast<TppLabel*>(ppCreateReportComponent(report, TppLabel::StaticClass()));
        label->SetBand(header);
        label->SetAutoSize(false);
        label->SetCaption(QStringLiteral("Label %1").arg(i + 1));
        label->SetBounds((i % 20) * 9500, (i / 20 % 10) * 5000, 9000, 4500);
        labels.push_back(label);
    }
    QApplication::processEvents();
    const double designerMB = ProcMB("VmRSS:");

    std::vector<double> copy, paste, repaint, both, undo;
    bool exact = true;
    int objectsBefore = header->GetObjectCount();
    for (int run = 0; run < kRuns; ++run) {
        window->ClearSelection(false);
        window->BeginRefreshLock();
        for (TComponent* label : labels)
            window->AddSelection(label);
        window->EndRefreshLock();
        QApplication::processEvents();

        QElapsedTimer timer;
        timer.start();
        window->EditCopyClick(nullptr);
        copy.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        window->EditPasteClick(nullptr);
        QElapsedTimer painting;
        painting.start();
        QApplication::processEvents();
        repaint.push_back(Ms(painting));
        paste.push_back(Ms(timer));
        both.push_back(copy.back() + paste.back());
        if (window->Selection().size() != labels.size() ||
            header->GetObjectCount() != objectsBefore + kLabels)
            exact = false;
        timer.start();
        window->EditUndoClick(nullptr);
        QApplication::processEvents();
        undo.push_back(Ms(timer));
        if (header->GetObjectCount() != objectsBefore) exact = false;
    }
    const double peakMB = ProcMB("VmHWM:");

    std::printf("Copy and paste of %d labels on the receipt layout (%d runs):\n", kLabels, kRuns);
    std::printf("  copy   median %7.2f ms  worst %7.2f ms\n", Median(copy), Worst(copy));
    std::printf("  paste  median %7.2f ms  worst %7.2f ms  (repaint median %6.2f ms; aim: under "
                "100 ms)\n",
                Median(paste), Worst(paste), Median(repaint));
    std::printf("  both   median %7.2f ms  worst %7.2f ms\n", Median(both), Worst(both));
    std::printf("  undo   median %7.2f ms  worst %7.2f ms  (the paste's, with the repaint)\n",
                Median(undo), Worst(undo));
    std::printf("  memory: designer %.1f MB resident, peak %.1f MB, %.1f MB above it\n", designerMB,
                peakMB, peakMB - designerMB);
    if (!exact) std::printf("A paste or its undo did not make exactly the copied labels.\n");
    std::fflush(stdout);
    window->Free();
    form->Free();
    return exact ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchApp(argc, argv,
                       {{&ppFoundationStartup, &ppFoundationShutdown},
                        {&ppModelStartup, &ppModelShutdown},
                        {&ppComponentsStartup, &ppComponentsShutdown},
                        {&ppDesignerCoreStartup, &ppDesignerCoreShutdown}},
                       &Measure);
}
