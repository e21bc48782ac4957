// Toolbars, their buttons and drop-down panels with tear-off and the grip hint.

#include "designer/tools/docks.h"
#include "designer/tools/dropdownpanel.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "platform/ui/buttons.h"
#include "platform/ui/hintwindow.h"
#include "report/foundation/language.h"
#include "tools_test_support.h"

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks the designer's dockable toolbars from panel placement through to the grip hint. Placement
// is tested as plain arithmetic on rectangles. The toolbar tests then dock a bar, click or hover
// its buttons and read back which panel is dropped, and the tear-off tests copy a panel's controls
// into a floating window. The two hint timers, the hint window and the tool image list are reached
// through global functions, so their state is shared between panels and must let go of a panel
// that is freed. Timed behaviour is checked by running events with SpinUntil until a condition
// holds or a limit passes.
struct PlacementRow {
    const char* name;
    TppDropDownSide side;
    TRect button;
    TPoint expected;
};

// Screen 800 by 600; panel 100 by 80; button 23 by 22.
const PlacementRow kPlacements[] = {
    {"top dock: below", ddsBelow, Bounds(200, 100, 23, 22), {200, 123}},
    {"bottom dock: above", ddsAbove, Bounds(200, 400, 23, 22), {200, 319}},
    {"left dock: right of it", ddsRight, Bounds(10, 200, 23, 22), {34, 200}},
    {"right dock: left of it", ddsLeft, Bounds(700, 200, 23, 22), {599, 200}},
    {"5 px from the bottom: flipped above", ddsBelow, Bounds(200, 573, 23, 22), {200, 492}},
    {"near the right edge: left of it", ddsBelow, Bounds(720, 100, 23, 22), {619, 123}},
    {"no room above either: pulled inside", ddsAbove, Bounds(200, 30, 23, 22), {200, 0}},
    {"left of a button at the left edge: pulled inside", ddsLeft, Bounds(5, 200, 23, 22), {0, 200}},
};

// Each row leaves a one pixel gap between button and panel: below gives 100 + 22 + 1 = 123, above
// gives 400 - 80 - 1 = 319. At top 573 the panel would end at 596 + 80 = 676, past 600, so it
// flips to 573 - 81 = 492. At left 720 it would end at 820, past 800, so it moves to 720 - 101 =
// 619 but keeps its top of 123. Where the wanted side gives a negative coordinate, such as 30 - 81
// = -51, the result is clamped to 0.
TEST(DropDownPlacement, FollowsTheDockSideAndTheScreenEdges) {
    for (const PlacementRow& row : kPlacements) {
        const TPoint at =
            ppDropDownPanelPosition(row.side, row.button, 100, 80, Rect(0, 0, 800, 600));
        EXPECT_EQ(at.X, row.expected.X) << row.name;
        EXPECT_EQ(at.Y, row.expected.Y) << row.name;
    }
}

// Replaces button creation with a counter, so a test can tell when and how often the base class
// asks for the buttons.
class CountingToolbar : public TppToolbar {
    RL_CLASS(CountingToolbar, TppToolbar)
public:
    using TppToolbar::TppToolbar;
    int built = 0;
    void CreateButtons() override { ++built; }
};
RL_DEFINE_CLASS(CountingToolbar) {}

// A form with a top dock holding a toolbar of two buttons that drop down panels.
class ToolbarFixture : public ::testing::Test {
protected:
    // The dock gets its parent and alignment before the bar is docked on it, and each button joins
    // the bar before it is given its panel. The panels start hidden, so a visible panel in a test
    // can only come from a drop-down.
    void SetUp() override {
        form_.reset(NewObject<TForm>(nullptr));
        form_->SetClientWidth(500);
        form_->SetClientHeight(300);
        dock_ = NewObject<TppHorizontalDock>(form_.get());
        dock_->SetParentForm(form_.get());
        dock_->SetAlign(alTop);
        bar_ = NewObject<TppToolbar>(form_.get());
        bar_->ManualDock(dock_);
        for (int i = 0; i < 2; ++i) {
            panels_[i] = NewObject<TppDropDownPanel>(form_.get());
            panels_[i]->SetBounds(0, 0, 100, 60);
            panels_[i]->Hide();
            buttons_[i] = NewObject<TppToolbarButton>(form_.get());
            ppAddControlToToolbar(bar_, buttons_[i]);
            buttons_[i]->SetDropDownPanel(panels_[i]);
        }
        form_->Show();
    }

    // The form is the owner passed to every object below, so those raw pointers are borrowed. A
    // test that frees one of them early must clear its pointer.
    TOwned<TForm> form_;
    TppHorizontalDock* dock_ = nullptr;
    TppToolbar* bar_ = nullptr;
    TppDropDownPanel* panels_[2] = {};
    TppToolbarButton* buttons_[2] = {};
};

TEST(Toolbar, BuildsItsControlsOnceWithTheSharedImages) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    auto* dock = NewObject<TppHorizontalDock>(form.get());
    dock->SetParentForm(form.get());
    auto* bar = NewObject<CountingToolbar>(form.get());
    // Construction alone must not build the buttons; the first docking does. Floating and docking
    // again must reuse them, so the count stays at 1.
    EXPECT_EQ(bar->built, 0);
    bar->ManualDock(dock);
    bar->ManualFloat(Bounds(50, 50, 100, 26));
    bar->ManualDock(dock);
    EXPECT_EQ(bar->built, 1);
    EXPECT_EQ(bar->Images(), ppToolImageList());
    // The emptied floating window goes once the events run.
    QCoreApplication::processEvents();
}

// The pictures are drawn on a transparent ground: on a button that ground must stay
// transparent, and the picture itself must stay as drawn.
TEST(ToolImageList, PicturesKeepTheirTransparentGround) {
    for (const char* name : {"TPPLABEL", "PPSELECTOBJECT", "PPALIGNLEFT", "TPPLINE"}) {
        SCOPED_TRACE(name);
        const QImage drawn = ppLoadBitmap(QLatin1String(name));
        ASSERT_FALSE(drawn.isNull());
        const QImage listed = ppToolImageList()->Image(ppToolImageList()->AddImage(name));
        // The loops below read both images at the same coordinates, so a size mismatch has to end
        // the test here.
        ASSERT_EQ(listed.size(), drawn.size());
        int clear = 0, groundShown = 0, pictureChanged = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb want = drawn.pixel(x, y);
                const QRgb got = listed.pixel(x, y);
                // Under a fully transparent pixel the colour has no visible effect, so only the
                // alpha is checked. For other pixels the mask 0xffffff drops the alpha byte and
                // compares red, green and blue.
                if (qAlpha(want) == 0) {
                    ++clear;
                    groundShown += qAlpha(got) != 0;
                } else {
                    pictureChanged += (got & 0xffffffu) != (want & 0xffffffu);
                }
            }
        // Without at least one transparent pixel in the drawing, the ground check below would pass
        // without testing anything.
        EXPECT_GT(clear, 0);
        EXPECT_EQ(groundShown, 0);
        EXPECT_EQ(pictureChanged, 0);
    }
}

TEST(Toolbar, AddsEachControlAfterTheVisibleOnes) {
    TOwned<TppToolbar> bar(NewObject<TppToolbar>(nullptr));
    auto* hidden = NewObject<TppToolbarButton>(bar.get());
    hidden->Hide();
    // Hidden and far to the right: if the bar counted it when looking for the next free place, the
    // first button would land beyond 400.
    hidden->SetLeft(400);
    hidden->SetParent(bar.get());
    auto* first = NewObject<TppToolbarButton>(bar.get());
    ppAddControlToToolbar(bar.get(), first);
    auto* second = NewObject<TppToolbarSeparator>(bar.get());
    ppAddControlToToolbar(bar.get(), second);
    EXPECT_EQ(second->Style(), tbsSeparator);
    EXPECT_EQ(first->Parent(), bar.get());
    // The bar lays them out in that order, one after the other.
    EXPECT_EQ(second->Left(), first->Left() + first->Width());
    // The bar shrinks or grows to end exactly at the right edge of its last visible control.
    EXPECT_EQ(bar->Width(), second->Left() + second->Width());
}

TEST_F(ToolbarFixture, ADroppedPanelTurnsAllowAllUpOnAndDropsBelowATopDockButton) {
    // Already true before any click, because the fixture's SetDropDownPanel call turned it on. A
    // lone button needs it to come up again on the second click.
    EXPECT_TRUE(buttons_[0]->AllowAllUp());
    buttons_[0]->Click();
    EXPECT_TRUE(buttons_[0]->DroppedDown());
    EXPECT_TRUE(buttons_[0]->Down());
    EXPECT_TRUE(panels_[0]->Visible());
    EXPECT_EQ(bar_->DroppedButton(), buttons_[0]);
    // The panel's Left and Top are screen coordinates, while the button's are relative to the bar,
    // so the button's corner is mapped to the screen first.
    const QPoint origin = buttons_[0]->Widget()->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(panels_[0]->Left(), origin.x());
    EXPECT_EQ(panels_[0]->Top(), origin.y() + buttons_[0]->Height() + 1);
    EXPECT_EQ(panels_[0]->Widget()->geometry().topLeft(),
              QPoint(panels_[0]->Left(), panels_[0]->Top()));
    // A second click closes it.
    buttons_[0]->Click();
    EXPECT_FALSE(buttons_[0]->DroppedDown());
    EXPECT_FALSE(buttons_[0]->Down());
    EXPECT_FALSE(panels_[0]->Visible());
    EXPECT_EQ(bar_->DroppedButton(), nullptr);
}

TEST_F(ToolbarFixture, HoveringAnotherButtonMovesTheDropDownAndLeavingClosesItAfterASecond) {
    buttons_[0]->Click();
    // While one panel is dropped, entering another button is enough to switch; no second click is
    // needed. The old button closes first or along with it, so the bar never reports two.
    buttons_[1]->MouseEnter();
    EXPECT_TRUE(buttons_[1]->DroppedDown());
    EXPECT_FALSE(buttons_[0]->DroppedDown());
    EXPECT_FALSE(panels_[0]->Visible());
    EXPECT_EQ(bar_->DroppedButton(), buttons_[1]);

    // Leaving only starts the close timer, which gives the mouse time to cross the gap between
    // button and panel.
    bar_->ButtonMouseLeft(buttons_[1]);
    EXPECT_TRUE(bar_->CloseTimer()->Enabled());
    // Back on the panel: the timer stops.
    panels_[1]->MouseEntered();
    EXPECT_FALSE(bar_->CloseTimer()->Enabled());
    panels_[1]->MouseLeft();
    // The 3000 ms is an upper limit, well above the one second delay, so a slow machine doesn't
    // fail the test.
    EXPECT_TRUE(SpinUntil([&] { return !buttons_[1]->DroppedDown(); }, 3000));
    EXPECT_FALSE(panels_[1]->Visible());
    EXPECT_FALSE(bar_->CloseTimer()->Enabled());
}

TEST_F(ToolbarFixture, APanelFreedWhileDroppedLeavesNoButtonDown) {
    buttons_[0]->Click();
    // Freeing the panel must clear the references held by both the button and the bar, or the next
    // click would use a dead object.
    panels_[0]->Free();
    panels_[0] = nullptr;
    EXPECT_FALSE(buttons_[0]->DroppedDown());
    EXPECT_EQ(bar_->DroppedButton(), nullptr);
    EXPECT_EQ(buttons_[0]->DropDownPanel(), nullptr);
    buttons_[0]->Click(); // an ordinary click now
    EXPECT_FALSE(buttons_[0]->DroppedDown());
}

TEST_F(ToolbarFixture, TheArrowOfADropDownStyleButtonDropsThePanelAndTheFaceClicks) {
    TppToolbarButton* button = buttons_[0];
    button->SetStyle(tbsDropDown);
    int clicks = 0;
    button->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    // MouseDown settles which part of the button was hit, and the Click that follows acts on it.
    // Here x = 2 is on the face, so OnClick runs and the panel stays closed.
    button->MouseDown(mbLeft, {}, 2, 5);
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->DroppedDown());
    // Eleven pixels from the right edge is on the arrow. This click drops the panel without firing
    // OnClick, so the count stays at 1, and only the arrow is shown pressed, not the face.
    button->MouseDown(mbLeft, {}, button->Width() - 11, 5);
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->DroppedDown());
    EXPECT_TRUE(button->ArrowDown());
    EXPECT_FALSE(button->Down());
    button->ClickArrow();
    EXPECT_FALSE(button->DroppedDown());
    EXPECT_FALSE(button->ArrowDown());
}

TEST_F(ToolbarFixture, DraggingADockedToolbarFloatsItUnderTheCursorAtOnce) {
    int floated = 0;
    bar_->OnFloat = TNotifyEvent::FromFunction([&](TObject*) { ++floated; });
    // Creating the drag object already floats the bar, before any mouse move. The window is put 10
    // pixels left of and above the cursor, so 400, 300 gives 390, 290, and MoveTo keeps the same
    // offset.
    std::unique_ptr<TDragDockObject> drag(bar_->CreateDockObject({400, 300}));
    ASSERT_TRUE(bar_->Floating());
    EXPECT_EQ(floated, 1);
    TFloatingWindow* window = bar_->FloatingWindow();
    EXPECT_EQ(window->Left(), 390);
    EXPECT_EQ(window->Top(), 290);
    EXPECT_EQ(window->BorderStyle(), bsToolWindow);
    // Far from every dock, the window follows the mouse and stays where it was let go.
    drag->MoveTo({700, 650});
    EXPECT_EQ(window->Left(), 690);
    EXPECT_EQ(window->Top(), 640);
    drag->Drop();
    EXPECT_TRUE(bar_->Floating());
    EXPECT_EQ(bar_->FloatingWindow()->Left(), 690);
}

TEST(DropDownPanel, TheGripMovesTheControlsDownAndBack) {
    TOwned<TppDropDownPanel> panel(NewObject<TppDropDownPanel>(nullptr));
    panel->SetBounds(0, 0, 120, 50);
    auto* button = NewObject<TSpeedButton>(panel.get());
    button->SetBounds(3, 2, 40, 20);
    button->SetParent(panel.get());
    // Turning the grip on adds 10 pixels at the top: the button goes from 2 to 12 and the height
    // from 50 to 60. The grip itself is inset by 3 pixels, so its right edge is 120 - 3 = 117.
    panel->SetFloatable(true);
    EXPECT_EQ(button->Top(), 12);
    EXPECT_EQ(panel->Height(), 60);
    EXPECT_EQ(panel->GripRect(), Rect(3, 3, 117, 8));
    // Setting the same value again must not add the 10 pixels a second time.
    panel->SetFloatable(true);
    EXPECT_EQ(panel->Height(), 60);
    panel->SetFloatable(false);
    EXPECT_EQ(button->Top(), 2);
    EXPECT_EQ(panel->Height(), 50);
}

// A panel with a grip and two speed buttons, on a form that owns it.
class TearOffFixture : public ::testing::Test {
protected:
    // The grip is turned on after the buttons are in place, so it pushes them down from 5 to 15
    // and makes the panel 70 high instead of 60. The tear-off expectations are measured from these
    // shifted values. Captions, tags and glyphs differ per button so that a mixed-up copy would
    // show.
    void SetUp() override {
        form_.reset(NewObject<TForm>(nullptr));
        panel_ = NewObject<TppDropDownPanel>(form_.get());
        panel_->SetName(QStringLiteral("Palette"));
        panel_->SetBounds(100, 100, 150, 60);
        for (int i = 0; i < 2; ++i) {
            auto* b = NewObject<TSpeedButton>(form_.get());
            b->SetName(QStringLiteral("Choice%1").arg(i + 1));
            b->SetBounds(3 + 40 * i, 5, 36, 20);
            b->SetCaption(QStringLiteral("C%1").arg(i + 1));
            b->SetGroupIndex(1);
            b->SetTag(10 + i);
            QImage glyph(16, 16, QImage::Format_ARGB32);
            glyph.fill(i ? Qt::red : Qt::blue);
            b->SetGlyph(glyph);
            b->SetParent(panel_);
        }
        panel_->SetFloatable(true);
    }

    TOwned<TForm> form_;
    TppDropDownPanel* panel_ = nullptr;
};

TEST_F(TearOffFixture, CopiesTheControlsEightPixelsHigherIntoOneWindow) {
    int tornOff = 0;
    int created = 0;
    panel_->OnTearOff = TNotifyEvent::FromFunction([&](TObject*) { ++tornOff; });
    panel_->OnFloatingWindowCreated = TNotifyEvent::FromFunction([&](TObject*) { ++created; });
    panel_->TearOff();
    TppToolPaletteWindow* window = panel_->FloatingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Left(), 100);
    EXPECT_EQ(window->Top(), 100);
    // The panel without the grip's 10 pixels, below the window's own caption bar.
    EXPECT_GT(window->ClientTop(), 0);
    EXPECT_EQ(window->ClientWidth(), panel_->Width());
    // With the grip the panel is 70 high, so 60 pixels must remain below the caption bar.
    EXPECT_EQ(window->ClientHeight() - window->ClientTop(), panel_->Height() - 10);
    ASSERT_EQ(window->FormControls().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        auto* original = static_cast<TSpeedButton*>(panel_->Controls(i));
        auto* copy = dynamic_cast<TSpeedButton*>(window->FormControls()[static_cast<size_t>(i)]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Owner(), window);
        EXPECT_EQ(copy->Left(), original->Left());
        // The shift is 8, not the grip's full 10, so a button designed at top 5 and now at 15
        // lands at 7 in the window.
        EXPECT_EQ(copy->Top(), original->Top() - 8);
        EXPECT_EQ(copy->Caption(), original->Caption());
        EXPECT_EQ(copy->GroupIndex(), 1);
        EXPECT_EQ(copy->Tag(), original->Tag());
        EXPECT_EQ(copy->Glyph(), original->Glyph());
        EXPECT_LE(copy->Top() + copy->Height() + window->ClientTop(), window->ClientHeight());
    }
    // The originals keep their names.
    EXPECT_EQ(panel_->Controls(0)->Name(), QStringLiteral("Choice1"));
    EXPECT_EQ(panel_->Controls(1)->Name(), QStringLiteral("Choice2"));

    // Tearing off again after hiding shows the same window. OnTearOff therefore fires twice, but
    // OnFloatingWindowCreated only once.
    window->Hide();
    panel_->TearOff();
    EXPECT_EQ(panel_->FloatingWindow(), window);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(tornOff, 2);
    EXPECT_EQ(created, 1);
}

TEST_F(TearOffFixture, TheWindowReportsBeingShownAndHidden) {
    std::vector<std::pair<TppToolPaletteWindow*, bool>> seen;
    panel_->OnFloatingWindowShow = TppFloatingWindowEvent::FromFunction(
        [&](TppToolPaletteWindow* w) { seen.emplace_back(w, true); });
    panel_->OnFloatingWindowHide = TppFloatingWindowEvent::FromFunction(
        [&](TppToolPaletteWindow* w) { seen.emplace_back(w, false); });
    panel_->TearOff();
    panel_->FloatingWindow()->Hide();
    // The entries are indexed below, so exactly one show and one hide must have been recorded.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, panel_->FloatingWindow());
    EXPECT_TRUE(seen[0].second);
    EXPECT_FALSE(seen[1].second);
}

TEST_F(TearOffFixture, AFreedPanelTakesItsWindowAndTheSharedTimersForgetIt) {
    panel_->TearOff();
    // This reference turns null when the window is destroyed, which a plain pointer could not
    // show.
    TComponentRef<TppToolPaletteWindow> window(panel_->FloatingWindow());
    panel_->SetGripHint(QStringLiteral("Drag to make this menu float"));
    panel_->MouseEntered();
    EXPECT_EQ(ppHintShowTimer()->Panel(), panel_);
    EXPECT_TRUE(ppHintShowTimer()->Enabled());
    // MouseEntered armed only the show timer; the hide timer is set by hand so that both point at
    // the panel when it is freed.
    ppHintHideTimer()->SetPanel(panel_);
    ppHintHideTimer()->SetEnabled(true);
    panel_->Free();
    panel_ = nullptr;
    EXPECT_EQ(window.Get(), nullptr);
    EXPECT_EQ(ppHintShowTimer()->Panel(), nullptr);
    EXPECT_EQ(ppHintHideTimer()->Panel(), nullptr);
    EXPECT_FALSE(ppHintShowTimer()->Enabled());
    EXPECT_FALSE(ppHintHideTimer()->Enabled());
    // Ticks after that do nothing and do not touch the panel.
    SpinUntil([] { return false; }, 250);
}

TEST(GripHint, ShowsOnlyOverTheGripAndHidesWhenTheMouseLeavesIt) {
    TOwned<TppDropDownPanel> panel(NewObject<TppDropDownPanel>(nullptr));
    panel->SetBounds(300, 200, 150, 60);
    panel->SetFloatable(true);
    panel->SetGripHint(QStringLiteral("Drag to make this menu float"));
    panel->Show();
    ASSERT_TRUE(SpinUntil([&] { return panel->Widget()->isVisible(); }));
    // The point 40, 5 lies inside the grip, which spans 3 to 8 vertically.
    const QPoint grip = panel->Widget()->mapToGlobal(QPoint(40, 5));
    QCursor::setPos(grip);
    // The hint code looks at the real cursor position, so the test means nothing where the cursor
    // cannot be moved.
    if (QCursor::pos() != grip) GTEST_SKIP() << "this platform does not move the cursor";
    panel->MouseEntered();
    EXPECT_TRUE(ppHintShowTimer()->Enabled());
    // Called directly instead of waiting for the show timer. It stops that timer and starts the
    // hide timer, which from then on checks whether the mouse is still over the grip.
    panel->ShowGripHint();
    THintWindow* hint = ppDropDownHintWindow();
    EXPECT_TRUE(hint->Visible());
    EXPECT_EQ(hint->Caption(), QStringLiteral("Drag to make this menu float"));
    EXPECT_EQ(hint->Left(), grip.x());
    // The hint's top is 12 + 5 = 17 pixels below the panel's top, while its left edge follows the
    // cursor.
    EXPECT_EQ(hint->Top(), panel->Widget()->mapToGlobal(QPoint(0, 12)).y() + 5);
    EXPECT_FALSE(ppHintShowTimer()->Enabled());
    EXPECT_TRUE(ppHintHideTimer()->Enabled());
    // Still over the grip: the hide step keeps it.
    panel->HideGripHint();
    EXPECT_TRUE(hint->Visible());
    // Still inside the panel but below the grip: leaving the grip alone is enough for the hide
    // timer to close the hint, stop itself and drop its panel.
    QCursor::setPos(panel->Widget()->mapToGlobal(QPoint(40, 40)));
    EXPECT_TRUE(SpinUntil([&] { return !hint->Visible(); }, 2000));
    EXPECT_EQ(ppHintHideTimer()->Panel(), nullptr);
    EXPECT_FALSE(ppHintHideTimer()->Enabled());
}

} // namespace
