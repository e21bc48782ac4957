// The mouse and the keyboard on the designer's workspace, driven through QTest on the
// offscreen window and checked on the report model.

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/selectionobject.h"
#include "designer/core/workspace/workspace.h"
#include "designer_fixtures.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/units.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The designer window shown offscreen on the report of TdsLayout: a header, detail and
// footer band of 50 pixels each (every band followed by its 16-pixel strip), the label
// lblTitle at the header's top-left (96 by 19 pixels) and a second label lblTotal in the
// detail band at (200, 10) of that band.
class WorkspaceEditing : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        layout = std::make_unique<TdsLayout>();
        report = layout->report;
        header = layout->header;
        detail = report->GetBand(ppbtDetail, 0);
        label = layout->label;
        total = TdsLabel::Make(detail, QStringLiteral("lblTotal"));
        total->SetBounds(ToMM(200, 0), ToMM(10, 1), ToMM(60, 0), ToMM(20, 1));
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        window->Show();
        ws = window->Workspace()->Widget();
        QApplication::processEvents();
    }
    void TearDown() override {
        window->Free();
        layout.reset();
        ConfigDirTest::TearDown();
    }

    // QTest hands presses and releases to the widget it is given: the widget under the
    // point (a band strip has its own) takes the press and, holding the mouse, the release.
    void Press(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* child = ws->childAt(x, y);
        pressed = child ? child : ws;
        QTest::mousePress(pressed, Qt::LeftButton, mods, pressed->mapFrom(ws, QPoint(x, y)));
    }
    void MoveTo(int x, int y) { QTest::mouseMove(ws, QPoint(x, y)); }
    void Release(int x, int y) {
        QTest::mouseRelease(pressed, Qt::LeftButton, Qt::NoModifier,
                            pressed->mapFrom(ws, QPoint(x, y)));
    }
    void Click(int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(x, y, mods);
        Release(x, y);
    }
    // Press, a few steps on the way, release.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(from.x(), from.y(), mods);
        for (int step = 1; step <= 4; ++step)
            MoveTo(from.x() + (to.x() - from.x()) * step / 4,
                   from.y() + (to.y() - from.y()) * step / 4);
        Release(to.x(), to.y());
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods) {
        QTest::keyClick(window->HiddenEdit()->Widget(), key, mods);
    }
    std::vector<TComponent*> Selection() const { return window->Selection(); }
    int BandTop(TppBand* band) const {
        TppBandControl* strip = window->ControlManager()->FindBandControl(band);
        return strip->Top() - band->spHeight();
    }

    std::unique_ptr<TdsLayout> layout;
    TdsReport* report = nullptr;
    TppBand* header = nullptr;
    TppBand* detail = nullptr;
    TdsLabel* label = nullptr;
    TdsLabel* total = nullptr;
    TppDesignerWindow* window = nullptr;
    QWidget* ws = nullptr;
    QWidget* pressed = nullptr;
};

TEST_F(WorkspaceEditing, BandsLieOneUnderAnotherEachAboveItsStrip) {
    EXPECT_EQ(BandTop(header), 0);
    EXPECT_EQ(BandTop(detail), 66);
    EXPECT_EQ(BandTop(report->GetBand(ppbtFooter, 0)), 132);
    EXPECT_EQ(window->BottomLimit(), 182);
    EXPECT_EQ(window->Workspace()->Height(), 198);
    // A point on a strip belongs to the band below it; the last strip to none.
    EXPECT_EQ(window->BandAtY(10), header);
    EXPECT_EQ(window->BandAtY(55), detail);
    EXPECT_EQ(window->BandAtY(190), nullptr);
    // The design controls lie where their components do.
    TppDesignControl* control = window->ControlManager()->FindDesignControl(total);
    EXPECT_EQ(control->BoundsRect(), (TControlRect{200, 76, 260, 96}));
}

TEST_F(WorkspaceEditing, AComponentMovedByTheMouseTakesItsNewPlaceAndUndoPutsItBack) {
    const int left = label->mmLeft();
    const int top = label->mmTop();
    Drag({10, 5}, {50, 25});
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{label}));
    EXPECT_EQ(label->mmLeft(), ToMM(40, 0));
    EXPECT_EQ(label->mmTop(), ToMM(20, 1));
    // A move keeps the size exactly.
    EXPECT_EQ(label->mmWidth(), 25400);
    EXPECT_EQ(label->mmHeight(), 5000);
    EXPECT_EQ(window->ControlManager()->FindDesignControl(label)->Left(), 40);
    ASSERT_EQ(window->UndoManager()->GetUndoCount(), 1);

    window->EditUndoClick(nullptr);
    EXPECT_EQ(label->mmLeft(), left);
    EXPECT_EQ(label->mmTop(), top);
    EXPECT_EQ(window->ControlManager()->FindDesignControl(label)->Left(), 0);
    window->EditRedoClick(nullptr);
    EXPECT_EQ(label->mmLeft(), ToMM(40, 0));
}

TEST_F(WorkspaceEditing, AClickOnlySelectsAndAMoveBelowTheThresholdChangesNothing) {
    Click(10, 5);
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{label}));
    Drag({10, 5}, {13, 7});
    EXPECT_EQ(label->mmLeft(), 0);
    EXPECT_EQ(label->mmTop(), 0);
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
    // The only selected component holds the sizing handles.
    EXPECT_TRUE(window->SizingHandles()->Handle(7)->Visible());
    EXPECT_EQ(window->SizingHandles()->Handle(7)->Left(), 95);
    // A click on the bare workspace clears the selection.
    Click(400, 30);
    EXPECT_TRUE(Selection().empty());
    EXPECT_FALSE(window->SizingHandles()->Handle(7)->Visible());
}

TEST_F(WorkspaceEditing, AMovedComponentCrossingAStripJoinsTheBandUnderItsTop) {
    // Grabbed at (10, 5), let go with its top at 70: 4 pixels into the detail band.
    Drag({10, 5}, {10, 75});
    EXPECT_EQ(label->Band(), detail);
    EXPECT_EQ(label->mmTop(), ToMM(4, 1));
    EXPECT_EQ(header->GetObjectCount(), 0);
    window->EditUndoClick(nullptr);
    EXPECT_EQ(label->Band(), header);
    EXPECT_EQ(label->mmTop(), 0);
}

TEST_F(WorkspaceEditing, AMovedComponentJoinsTheTopmostRegionUnderItsTopLeftCorner) {
    // Two regions in the header, the front one made last; a label made after them lies
    // above both.
    const auto makeRegion = [&](const char* name, int left, int width) {
        auto* region = NewObject<TdsRegion>(layout->form);
        region->SetName(QString::fromLatin1(name));
        region->SetBounds(ToMM(left, 0), 0, ToMM(width, 0), ToMM(45, 1));
        region->SetBand(header);
        return region;
    };
    TdsRegion* back = makeRegion("rgnBack", 300, 100);
    TdsRegion* front = makeRegion("rgnFront", 340, 40);
    TdsLabel* moved = TdsLabel::Make(header, QStringLiteral("lblMoved"));
    moved->SetBounds(0, ToMM(25, 1), ToMM(30, 0), ToMM(15, 1));
    struct Case {
        int Left, Top; // where the label is let go
        TdsRegion* Region;
    };
    const Case cases[] = {{310, 2, back}, {345, 4, front}, {390, 2, back}, {450, 2, nullptr}};
    window->UndoManager()->Clear();
    for (const Case& c : cases) {
        const int x = moved->GetSpLeft() + 5;
        const int y = BandTop(header) + moved->GetSpTop() + 5;
        Drag({x, y}, {c.Left + 5, c.Top + 5});
        ASSERT_EQ(Selection(), (std::vector<TComponent*>{moved})) << c.Left;
        EXPECT_EQ(moved->GetSpLeft(), c.Left);
        EXPECT_EQ(moved->Region(), c.Region) << c.Left;
    }
    // Undoing the last move puts it back into the region it left.
    window->EditUndoClick(nullptr);
    EXPECT_EQ(moved->Region(), back);
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 3);
}

TEST_F(WorkspaceEditing, DraggingStopsAtTheWorkspaceTopAndAtTheLastStrip) {
    total->SetmmTop(ToMM(20, 1));
    Drag({210, 90}, {210, -20}); // 104 pixels up from 86: stops at the top
    EXPECT_EQ(total->Band(), header);
    EXPECT_EQ(total->mmTop(), 0);
    Drag({210, 5}, {210, 400}); // down: its bottom stops at the last strip's top
    EXPECT_EQ(total->Band(), report->GetBand(ppbtFooter, 0));
    EXPECT_EQ(BandTop(total->Band()) + total->GetSpTop() + total->GetSpHeight(),
              window->BottomLimit());
}

TEST_F(WorkspaceEditing, WithSnapToGridTheAnchorSnapsAndTheOthersFollowItExactly) {
    window->SetSnapToGrid(true);
    total->SetBounds(ToMM(203, 0), ToMM(3, 1), ToMM(60, 0), ToMM(20, 1));
    window->UndoManager()->Clear();
    Click(10, 5);
    Click(210, 75, Qt::ShiftModifier);
    ASSERT_EQ(Selection().size(), 2u);
    // Grabbing the label (the anchor now) and moving it 6 across and 5 down: it snaps to
    // (8, 8); the other component moves by that same (8, 8).
    Press(10, 5);
    MoveTo(16, 10);
    Release(16, 10);
    EXPECT_EQ(label->GetSpLeft(), 8);
    EXPECT_EQ(label->GetSpTop(), 8);
    EXPECT_EQ(total->GetSpLeft(), 203 + 8);
    EXPECT_EQ(total->GetSpTop(), 3 + 8);
    // One task for the whole move.
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 1);
}

TEST_F(WorkspaceEditing, ARubberBandSelectsWhatItMeetsAndShiftAddsToTheSelection) {
    Drag({300, 2}, {50, 10}); // from the right, meeting the label only
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{label}));
    EXPECT_FALSE(window->InState(dsRubberBand));
    // With Shift the band toggles what it meets and keeps the rest.
    Drag({250, 70}, {190, 100}, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{label, total}));
    // Several selected: each shows its corner marks, the handles are hidden.
    EXPECT_FALSE(window->SizingHandles()->Handle(0)->Visible());
    EXPECT_TRUE(window->SelectionObjectOf(total)->Marks()->Mark(3).Visible);
    // A band over nothing clears the selection.
    Drag({400, 30}, {450, 40});
    EXPECT_TRUE(Selection().empty());
}

TEST_F(WorkspaceEditing, ShiftClickTogglesAndCtrlPressDrawsARubberBandInsteadOfMoving) {
    Click(10, 5);
    Click(210, 80, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{label, total}));
    Click(10, 5, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{total}));
    // Ctrl on a component: a rubber band from there, which moves nothing.
    Drag({10, 5}, {30, 12}, Qt::ControlModifier);
    EXPECT_EQ(label->mmLeft(), 0);
    EXPECT_EQ(Selection(), (std::vector<TComponent*>{label}));
}

TEST_F(WorkspaceEditing, ASizingHandleResizesTheComponentAndTurnsItOver) {
    Click(10, 5);
    // The bottom-right handle sits at (95, 17).
    Drag({98, 20}, {120, 30});
    EXPECT_EQ(label->GetSpWidth(), 120);
    EXPECT_EQ(label->GetSpHeight(), 30);
    EXPECT_EQ(label->mmLeft(), 0);
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 1);
    window->EditUndoClick(nullptr);
    EXPECT_EQ(label->mmWidth(), 25400);

    // The top handle dragged below the bottom edge: the top becomes the old bottom - 1.
    const int bottom = label->GetSpHeight();
    const int topHandleLeft = window->SizingHandles()->Handle(1)->Left();
    Drag({topHandleLeft + 3, 0}, {topHandleLeft + 3, 40});
    EXPECT_EQ(label->GetSpTop(), bottom - 1);
    EXPECT_EQ(label->GetSpHeight(), 40 - (bottom - 1) + 1);
    EXPECT_EQ(label->GetSpLeft(), 0);
}

TEST_F(WorkspaceEditing, AWidthLockKeepsLeftAndWidthUnderACornerHandle) {
    label->SetParentWidth(true); // as wide as its band, and locked so
    const int width = label->mmWidth();
    Click(10, 5);
    TppSizingHandle* corner = window->SizingHandles()->Handle(7);
    const QPoint grip(corner->Left() + 3, corner->Top() + 3);
    Drag(grip, grip + QPoint(-150, 22));
    EXPECT_EQ(label->mmWidth(), width);
    EXPECT_EQ(label->mmLeft(), 0);
    EXPECT_EQ(label->GetSpHeight(), grip.y() + 22);
}

TEST_F(WorkspaceEditing, KeysMoveAndResizeEverySelectedComponent) {
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Left, Top, Width, Height; // change in pixels
    };
    const Case cases[] = {
        {Qt::Key_Right, Qt::ControlModifier, 1, 0, 0, 0},
        {Qt::Key_Left, Qt::ControlModifier, -1, 0, 0, 0},
        {Qt::Key_Down, Qt::ControlModifier, 0, 1, 0, 0},
        {Qt::Key_Up, Qt::ControlModifier, 0, -1, 0, 0},
        {Qt::Key_Right, Qt::ShiftModifier, 0, 0, 1, 0},
        {Qt::Key_Left, Qt::ShiftModifier, 0, 0, -1, 0},
        {Qt::Key_Down, Qt::ShiftModifier, 0, 0, 0, 1},
        {Qt::Key_Up, Qt::ShiftModifier, 0, 0, 0, -1},
        {Qt::Key_Right, Qt::NoModifier, 0, 0, 0, 0}, // plain arrows do nothing
    };
    Click(210, 80);
    for (const Case& c : cases) {
        const int left = total->GetSpLeft(), top = total->GetSpTop();
        const int width = total->GetSpWidth(), height = total->GetSpHeight();
        Key(c.Key, c.Mods);
        EXPECT_EQ(total->GetSpLeft(), left + c.Left) << c.Key << " " << c.Mods;
        EXPECT_EQ(total->GetSpTop(), top + c.Top) << c.Key << " " << c.Mods;
        EXPECT_EQ(total->GetSpWidth(), width + c.Width) << c.Key << " " << c.Mods;
        EXPECT_EQ(total->GetSpHeight(), height + c.Height) << c.Key << " " << c.Mods;
    }
    // Each key is one undoable change.
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 8);
    // Shift+Left never makes a component narrower than 1 pixel.
    total->SetSpWidth(1);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(total->GetSpWidth(), 1);
}

TEST_F(WorkspaceEditing, TheSelectionsBoundsFollowEveryChangeOfSeveralComponents) {
    Click(10, 5);
    Click(210, 80, Qt::ShiftModifier);
    ASSERT_EQ(Selection().size(), 2u);
    // The label (header) and lblTotal (detail) on the workspace, in thousandths of a mm.
    const auto expected = [&] {
        const int left = std::min(label->mmLeft(), total->mmLeft());
        const int top = header->mmTop() + label->mmTop();
        const int right =
            std::max(label->mmLeft() + label->mmWidth(), total->mmLeft() + total->mmWidth());
        const int bottom = detail->mmTop() + total->mmTop() + total->mmHeight();
        return std::array{left, top, right - left, bottom - top};
    };
    const auto actual = [&] {
        const TppSelectionBounds& b = window->SelectionBounds();
        return std::array{b.Left, b.Top, b.Width, b.Height};
    };
    EXPECT_EQ(actual(), expected());
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"drag",
         [&] {
             Drag({10, 5}, {34, 13});
         }},
        {"nudge", [&] { Key(Qt::Key_Down, Qt::ControlModifier); }},
        {"undo", [&] { window->EditUndoClick(nullptr); }},
        {"redo", [&] { window->EditRedoClick(nullptr); }},
    };
    for (const auto& [name, step] : steps) {
        const auto before = actual();
        step();
        EXPECT_NE(actual(), before) << name;
        EXPECT_EQ(actual(), expected()) << name;
    }
}

TEST_F(WorkspaceEditing, DraggingAStripSetsItsBandsHeightButNotAboveItsLowestComponent) {
    // The header's strip lies at 50 .. 66; dragged down by 30.
    Drag({300, 55}, {300, 85});
    EXPECT_EQ(header->spHeight(), 80);
    EXPECT_EQ(BandTop(detail), 96);
    EXPECT_EQ(window->ControlManager()->FindDesignControl(total)->Top(), 106);
    // Dragged up past the label: stops at its bottom.
    Drag({300, 85}, {300, 0});
    EXPECT_EQ(header->spHeight(), label->GetSpHeight());
    EXPECT_EQ(window->CurrentBand(), header);
}

} // namespace
