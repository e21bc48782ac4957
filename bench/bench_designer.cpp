// The designer on the receipt layout: the report rptReceipt of the stored main window, read
// through our component reader and shown in a designer window offscreen. All 41 components
// of its header band are selected and moved by one grid step with the mouse (press on a
// selected component, one move, release: the model is updated and the workspace repainted),
// and the move is undone (the model put back, the workspace repainted). Then 1,000 more
// labels join the header band, all 1,041 components are selected, and the same is timed.
// Then the header band grows to 5,000 components: after Edit > Select All the toolbars and
// the status bar are brought up to date, and Align Left (one undo task) and its undo run.
// Prints the median and the worst step of RL_BENCH_ROUNDS runs (15 unless set) against the
// aim of one frame (16 ms), the time Select All takes, and the whole run's time (aim: under a
// minute). Build in Release:
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-bench --target bench_designer
// Exits with 1 when a move or an undo did not do exactly what it should.

#include "bench/bench_app.h"
#include "bench/bench_figures.h"
#include "bench/bench_storedform.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerstartup.h"
#include "designer/core/designertoolbars.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/toolsstartup.h"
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
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

int roundCount = 15;
constexpr double kFrameMs = 16;
constexpr int kAddedLabels = 1000;
constexpr int kLargeCount = 5000;

// The aim of every step: one frame.
const char* OverFrame(const std::vector<double>& step) {
    return Median(step) >= kFrameMs ? "  (median over one frame, 16 ms)" : "";
}

// Each step whole, and the repaint of the workspace within it.
struct Figures {
    std::vector<double> move;
    std::vector<double> undo;
    std::vector<double> moveRepaint;
    std::vector<double> undoRepaint;
};

class Bench {
public:
    explicit Bench(TppDesignerWindow* window)
        : window_(window), workspace_(window->Workspace()->Widget()) {}

    // Every component of the header band selected.
    void SelectAll(TppBand* band) {
        window_->ClearSelection(false);
        window_->BeginRefreshLock();
        for (int i = 0; i < band->GetObjectCount(); ++i)
            window_->AddSelection(band->GetObjects(i));
        window_->EndRefreshLock();
        Repaint();
    }

    // Moves of the selection by one grid step to the right, each followed by its undo.
    bool Run(Figures& figures) {
        const std::vector<TComponent*> selection = window_->Selection();
        std::vector<TppComponent*> components;
        std::vector<TRect> before;
        for (TComponent* item : selection) {
            auto* c = static_cast<TppComponent*>(item);
            components.push_back(c);
            before.push_back(Rect(c->mmLeft(), c->mmTop(), c->mmWidth(), c->mmHeight()));
        }
        const int step = window_->GridSizeX();
        bool exact = true;
        for (int run = 0; run < roundCount; ++run) {
            std::vector<int> spLeft;
            for (TppComponent* c : components)
                spLeft.push_back(c->GetSpLeft());

            QElapsedTimer timer;
            timer.start();
            MoveByMouse(static_cast<TppComponent*>(selection.back()), step);
            figures.moveRepaint.push_back(Repaint());
            figures.move.push_back(Ms(timer));
            for (size_t i = 0; i < components.size(); ++i)
                if (components[i]->GetSpLeft() != spLeft[i] + step ||
                    components[i]->mmTop() != before[i].Top)
                    exact = false;
            if (window_->UndoManager()->GetUndoCount() < 1) exact = false;

            timer.start();
            window_->EditUndoClick(nullptr);
            figures.undoRepaint.push_back(Repaint());
            figures.undo.push_back(Ms(timer));
            for (size_t i = 0; i < components.size(); ++i) {
                TppComponent* c = components[i];
                if (Rect(c->mmLeft(), c->mmTop(), c->mmWidth(), c->mmHeight()) != before[i])
                    exact = false;
            }
        }
        return exact;
    }

private:
    // Press in the middle of the component's design control, one move past the drag
    // threshold, release: as the user drags the selection.
    void MoveByMouse(TppComponent* grabbed, int dx) {
        TppDesignControl* control = window_->ControlManager()->FindDesignControl(grabbed);
        const QPoint from(control->Left() + control->Width() / 2,
                          control->Top() + control->Height() / 2);
        const QPoint to = from + QPoint(dx, 0);
        QTest::mousePress(workspace_, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(workspace_, to);
        QTest::mouseRelease(workspace_, Qt::LeftButton, Qt::NoModifier, to);
    }

    // The whole workspace painted now (with whatever waited for paint), then what else
    // waits is handled; answers the time that took.
    double Repaint() {
        QElapsedTimer timer;
        timer.start();
        workspace_->repaint();
        QApplication::processEvents();
        return Ms(timer);
    }

    TppDesignerWindow* window_;
    QWidget* workspace_;
};

// Select All, the toolbars' and status bar's refresh, Align Left and its undo on every
// component of the band; false when the alignment or its undo went wrong.
bool RunLarge(TppDesignerWindow* window, TppBand* band) {
    std::vector<double> selectAll, refresh, align, undo;
    bool exact = window->Toolbars() != nullptr;
    // Below the undo capacity, so that each alignment adds its task.
    window->UndoManager()->Clear();
    for (int run = 0; run < roundCount; ++run) {
        QElapsedTimer timer;
        timer.start();
        window->EditSelectAllClick(nullptr);
        QApplication::processEvents();
        selectAll.push_back(Ms(timer));
        timer.start();
        window->UpdateToolbarState();
        window->UpdateStatusBar();
        refresh.push_back(Ms(timer));
        std::vector<int> lefts;
        for (TComponent* c : window->Selection())
            lefts.push_back(static_cast<TppComponent*>(c)->mmLeft());
        const int tasks = window->UndoManager()->GetUndoCount();
        timer.start();
        window->AlignSelection(0);
        align.push_back(Ms(timer));
        // Every component after the first takes one and the same left.
        const std::vector<TComponent*>& selected = window->Selection();
        const int left = static_cast<TppComponent*>(selected[1])->mmLeft();
        for (size_t i = 1; i < selected.size(); ++i)
            exact = exact && static_cast<TppComponent*>(selected[i])->mmLeft() == left;
        exact = exact && window->UndoManager()->GetUndoCount() == tasks + 1;
        timer.start();
        window->EditUndoClick(nullptr);
        undo.push_back(Ms(timer));
        size_t i = 0;
        for (TComponent* c : window->Selection())
            exact = exact && static_cast<TppComponent*>(c)->mmLeft() == lefts[i++];
        QApplication::processEvents();
    }
    const int count = band->GetObjectCount();
    std::printf("Select All on %d components    median %7.2f ms  worst %7.2f ms  %d runs\n", count,
                Median(selectAll), Worst(selectAll), roundCount);
    std::printf("then:\n");
    std::printf("  toolbar state and status bar  median %7.2f ms  worst %7.2f ms%s\n",
                Median(refresh), Worst(refresh), OverFrame(refresh));
    std::printf("  Align Left (one undo task)    median %7.2f ms  worst %7.2f ms%s\n",
                Median(align), Worst(align), OverFrame(align));
    std::printf("  its undo                      median %7.2f ms  worst %7.2f ms%s\n", Median(undo),
                Worst(undo), OverFrame(undo));
    if (!exact) std::printf("Align Left or its undo did not place every component.\n");
    return exact && count == kLargeCount;
}

void Print(const char* what, int count, const std::vector<double>& step,
           const std::vector<double>& repaint) {
    std::printf("%5d components  %-4s median %7.2f ms  worst %7.2f ms  (repaint median %6.2f "
                "ms)  %d runs%s\n",
                count, what, Median(step), Worst(step), Median(repaint), roundCount,
                OverFrame(step));
}

int Measure() {
    const int rounds = qEnvironmentVariableIntValue("RL_BENCH_ROUNDS");
    if (rounds > 0) roundCount = rounds;
    QElapsedTimer whole;
    whole.start();
    TComponent* form = ReadStoredForm();
    auto* report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
    TppBand* header = report ? report->HeaderBand() : nullptr;
    if (!header || header->GetObjectCount() != 41) {
        std::fprintf(stderr, "The stored receipt layout did not read as 41 header components\n");
        form->Free();
        return 1;
    }

    TppDesignerWindow* window = NewObject<TppDesignerWindow>(nullptr);
    window->SetReport(report);
    window->Show();
    QApplication::processEvents();
    Bench bench(window);

    bool exact = true;
    bench.SelectAll(header);
    Figures receipt;
    exact = bench.Run(receipt) && exact;
    const int receiptCount = static_cast<int>(window->Selection().size());

    // Twenty columns of fifty rows over the header band.
    for (int i = 0; i < kAddedLabels; ++i) {
        auto* label =
            static_cast<TppLabel*>(ppCreateReportComponent(report, TppLabel::StaticClass()));
        label->SetBand(header);
        label->SetAutoSize(false);
        label->SetCaption(QStringLiteral("Label %1").arg(i + 1));
        label->SetBounds((i % 20) * 9500, (i / 20) * 5000, 9000, 4500);
    }
    QElapsedTimer selecting;
    selecting.start();
    bench.SelectAll(header);
    const double selectMs = Ms(selecting);
    Figures loaded;
    exact = bench.Run(loaded) && exact;
    const int loadedCount = static_cast<int>(window->Selection().size());

    std::printf("Moving the selection one grid step and undoing it (model and repaint):\n");
    Print("move", receiptCount, receipt.move, receipt.moveRepaint);
    Print("undo", receiptCount, receipt.undo, receipt.undoRepaint);
    Print("move", loadedCount, loaded.move, loaded.moveRepaint);
    Print("undo", loadedCount, loaded.undo, loaded.undoRepaint);
    std::printf("%5d components  selected one by one in %.2f ms (with the repaint)\n", loadedCount,
                selectMs);
    if (!exact) std::printf("A move or an undo did not change the components exactly.\n");
    std::fflush(stdout);

    for (int i = header->GetObjectCount(); i < kLargeCount; ++i) {
        auto* label =
            static_cast<TppLabel*>(ppCreateReportComponent(report, TppLabel::StaticClass()));
        label->SetBand(header);
        label->SetAutoSize(false);
        label->SetCaption(QStringLiteral("Label %1").arg(i + 1));
        label->SetBounds((i % 50) * 3800 + 500, (i / 50) * 900, 3500, 800);
    }
    window->ClearSelection(true);
    exact = RunLarge(window, header) && exact;

    window->Free();
    form->Free();
    std::printf("whole run %.1f s (aim: under a minute)\n", Ms(whole) / 1000);
    std::fflush(stdout);
    return exact && loadedCount == 41 + kAddedLabels ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return RunBenchApp(argc, argv,
                       {{&ppFoundationStartup, &ppFoundationShutdown},
                        {&ppModelStartup, &ppModelShutdown},
                        {&ppComponentsStartup, &ppComponentsShutdown},
                        {&ppDesignerCoreStartup, &ppDesignerCoreShutdown},
                        {&ppDesignerToolsStartup, &ppDesignerToolsShutdown}},
                       &Measure);
}
