// The designer window with many components on the stored receipt's header band: Select All,
// Align Left, a move with the mouse, their undo and clearing the selection each look every
// selected component up a few times, whatever their number, and tell the window's own
// components nothing. Looking each one up once for every other made a selection of
// thousands take minutes.

#include "controls_fixtures.h"

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/bands/basicbands.h"
#include "report/model/components/classutils.h"
#include "report/model/report/report.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/support/reports/pipeline_fixtures.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <functional>
#include <vector>

namespace {

// Counts what its owner tells it of the components that come and go.
class TmcListener : public TComponent {
    RL_CLASS(TmcListener, TComponent)
public:
    explicit TmcListener(TComponent* owner) : TComponent(owner) {}
    // Counts insertions and removals alike, after the inherited handling has run.
    void Notification(TComponent* component, TOperation operation) override {
        inherited::Notification(component, operation);
        ++told;
    }
    // A running total that is not reset; the test notes its value first and then looks for growth.
    int told = 0;
};

} // namespace

RL_DEFINE_CLASS(TmcListener) {}

namespace {

class ManyComponents : public ConfigDirTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        // Receives what the reader skipped; the tests do not look at it.
        QStringList skipped;
        form = ReadStoredMainWindow(skipped);
        report = dynamic_cast<TppReport*>(form->FindComponent(QStringLiteral("rptReceipt")));
        ASSERT_NE(report, nullptr);
        header = report->HeaderBand();
        for (int i = 0; i < GetParam(); ++i) {
            auto* label =
                static_cast<TppLabel*>(ppCreateReportComponent(report, TppLabel::StaticClass()));
            label->SetBand(header);
            // Switched off before the caption is set, so that the label does not resize to its
            // text and the bounds below hold.
            label->SetAutoSize(false);
            label->SetCaption(QStringLiteral("Label %1").arg(i + 1));
            // Rows of twenty with gaps of 500 both ways, so the added labels never overlap. Label
            // 21 (i = 20) starts the second row at left 0, top 5000.
            label->SetBounds((i % 20) * 9500, (i / 20) * 5000, 9000, 4500);
        }
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        window->Show();
        QApplication::processEvents();
        // Made last, once the window is shown and its events are handled, so opening the window is
        // not counted. The window owns it and frees it.
        listener = NewObject<TmcListener>(window);
    }
    void TearDown() override {
        // The window is null if SetUp stopped at its assertion. It goes before the form, whose
        // report it shows.
        if (window) window->Free();
        form.reset();
        ConfigDirTest::TearDown();
    }

    // The selection objects looked up while the step ran, per component of the band.
    double LookupsPerComponent(const std::function<void()>& step) const {
        // Held by reference, so both readings come from the same running counter.
        const auto& objects = window->ControlManager()->SelectionObjects();
        const std::size_t before = objects.Lookups();
        step();
        // Handles queued events before the second reading, so that work a step puts off, such as
        // repainting, is charged to it.
        QApplication::processEvents();
        // For example, 1200 lookups over 400 components give 3.0. Looking each one up once for
        // every other would give about 400.
        return static_cast<double>(objects.Lookups() - before) / header->GetObjectCount();
    }

    void MoveByMouse(int dx) const {
        // Needs a selection that is not empty, so it can only run after a step that selects.
        auto* grabbed = static_cast<TppComponent*>(window->Selection().back());
        TppDesignControl* control = window->ControlManager()->FindDesignControl(grabbed);
        QWidget* workspace = window->Workspace()->Widget();
        // Presses at the middle of the control, as far from its edges as possible, so that the
        // drag moves it and does not resize it.
        const QPoint from(control->Left() + control->Width() / 2,
                          control->Top() + control->Height() / 2);
        QTest::mousePress(workspace, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(workspace, from + QPoint(dx, 0));
        QTest::mouseRelease(workspace, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    }

    TNoPrinters noPrinters;
    TOwned<TPipelineForm> form;
    TppReport* report = nullptr;
    TppBand* header = nullptr;
    TppDesignerWindow* window = nullptr;
    TmcListener* listener = nullptr;
};

TEST_P(ManyComponents, EachStepLooksEveryComponentUpAFewTimesAndTellsTheWindowNothing) {
    const int count = header->GetObjectCount();
    const int told = listener->told;
    auto lefts = [&] {
        std::vector<int> result;
        for (TComponent* c : window->Selection())
            result.push_back(static_cast<TppComponent*>(c)->mmLeft());
        return result;
    };
    // Filled by the first step's check and compared by the later ones, so the steps depend on
    // their order.
    std::vector<int> before;
    const struct {
        const char* step;
        std::function<void()> run;
        std::function<void()> did;
    } steps[] = {
        {"Select All", [&] { window->EditSelectAllClick(nullptr); },
         [&] {
             EXPECT_EQ(static_cast<int>(window->Selection().size()), count);
             before = lefts();
         }},
        {"Align Left", [&] { window->AlignSelection(0); },
         [&] {
             const std::vector<int> now = lefts();
             for (size_t i = 2; i < now.size(); ++i)
                 ASSERT_EQ(now[i], now[1]) << i;
         }},
        {"its undo", [&] { window->EditUndoClick(nullptr); }, [&] { EXPECT_EQ(lefts(), before); }},
        {"a move with the mouse", [&] { MoveByMouse(window->GridSizeX()); },
         [&] { EXPECT_NE(lefts(), before); }},
        {"its undo", [&] { window->EditUndoClick(nullptr); }, [&] { EXPECT_EQ(lefts(), before); }},
        {"clearing the selection", [&] { window->ClearSelection(true); },
         [&] { EXPECT_TRUE(window->Selection().empty()); }},
        {"Select All again", [&] { window->EditSelectAllClick(nullptr); },
         [&] { EXPECT_EQ(static_cast<int>(window->Selection().size()), count); }},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        // The limit is the same for both sizes, so a cost that grows with the number shows: a
        // tenth of a lookup per other component gives about 10 at 100 but 40 at 400.
        EXPECT_LE(LookupsPerComponent(s.run), 12.0) << count << " components";
        EXPECT_EQ(listener->told, told);
        // Runs after the counting, so what the check itself reads is not charged to the step.
        s.did();
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, ManyComponents, ::testing::Values(100, 400));

} // namespace
