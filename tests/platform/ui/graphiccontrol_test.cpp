/*
 * Checks controls that have no window of their own, and then the keys and focus of edit boxes that
 * do. The panel's widget paints the swatches and receives their mouse events: a test sends Qt
 * events to that widget, the topmost swatch under the point is found, and its handler gets
 * coordinates counted from its own corner. Swatches and panel write to one shared log, so a single
 * comparison shows both who was called and in what order. The edit tests make their own form and
 * follow keys through OnKeyDown and OnKeyUp, and focus through the form's exit handler.
 */
#include "platform/graphics/canvas.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

#include <QImage>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A windowless control that fills itself with its colour and logs the mouse.
class TSwatch : public TGraphicControl {
    RL_CLASS(TSwatch, TGraphicControl)
public:
    explicit TSwatch(TComponent* owner) : TGraphicControl(owner) {}
    TColor color = clRed;
    // Has to be set before any mouse event arrives, as the handlers write through it unchecked.
    QStringList* log = nullptr;

    void MouseDown(TMouseButton, TShiftState shift, int x, int y) override {
        *log << QStringLiteral("%1 down %2,%3%4")
                    .arg(Name())
                    .arg(x)
                    .arg(y)
                    .arg(shift.Contains(ssCtrl) ? QStringLiteral(" ctrl") : QString());
    }
    // Only moves with the left button held are logged, so plain hovering leaves no trace in the
    // log.
    void MouseMove(TShiftState shift, int x, int y) override {
        if (shift.Contains(ssLeft))
            *log << QStringLiteral("%1 move %2,%3").arg(Name()).arg(x).arg(y);
    }
    void MouseUp(TMouseButton, TShiftState, int x, int y) override {
        *log << QStringLiteral("%1 up %2,%3").arg(Name()).arg(x).arg(y);
    }

protected:
    // Protected, so a swatch cannot be deleted directly or live on the stack; the tests release it
    // with Free or through its owner.
    ~TSwatch() override = default;
    // Draws from 0, 0 whatever the swatch's place on the panel, because the canvas has its origin
    // at the control's corner.
    void Paint() override {
        Canvas()->Brush()->SetColor(color);
        Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    }
};

RL_DEFINE_CLASS(TSwatch) {}

// A white panel on a form holding two overlapping swatches: red below, blue above.
struct GraphicControls : ::testing::Test {
    void SetUp() override {
        form->SetClientWidth(200);
        form->SetClientHeight(100);
        panel->SetParentForm(form);
        panel->SetBounds(0, 0, 200, 100);
        // Without a bevel, and with a background of its own, the panel shows plain white wherever
        // no swatch lies, which is what the pixel checks rely on.
        panel->SetBevelOuter(bvNone);
        panel->SetParentBackground(false);
        panel->SetColor(clWhite);
        panel->OnMouseDown =
            TMouseEvent::FromFunction([this](TObject*, TMouseButton, TShiftState, int x, int y) {
                log << QStringLiteral("panel down %1,%2").arg(x).arg(y);
            });
        // Red gets its parent first, so blue lies above it where they overlap, from 30 to 49 in
        // both directions.
        for (TSwatch* s : {red, blue}) {
            s->SetParent(panel);
            s->log = &log;
        }
        red->SetName(QStringLiteral("red"));
        red->SetBounds(10, 10, 40, 40);
        blue->SetName(QStringLiteral("blue"));
        blue->color = clBlue;
        blue->SetBounds(30, 30, 40, 40);
        form->Show();
    }
    // Freeing the form frees the panel and the swatches it owns, while the log they write to still
    // exists.
    void TearDown() override { form->Free(); }

    QImage Shot() { return panel->Widget()->grab().toImage(); }

    // The members after this one are made with form as their owner, so it has to stay declared
    // before them.
    TForm* form = NewObject<TForm>(nullptr);
    TPanel* panel = NewObject<TPanel>(form);
    TSwatch* red = NewObject<TSwatch>(form);
    TSwatch* blue = NewObject<TSwatch>(form);
    QStringList log;
};

TEST_F(GraphicControls, ParentPaintsThemInTheirOrderOverItsFace) {
    // The point 15, 15 lies in red alone, 40, 40 in both swatches, and 100, 80 in neither.
    QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(40, 40), QColor(Qt::blue)); // the later one on top
    EXPECT_EQ(shot.pixelColor(100, 80), QColor(Qt::white));
    red->BringToFront();
    EXPECT_EQ(Shot().pixelColor(40, 40), QColor(Qt::red));
    // Moved away: its old place shows the panel again.
    red->SetBounds(150, 10, 20, 20);
    shot = Shot();
    EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(155, 15), QColor(Qt::red));
    red->SetVisible(false);
    EXPECT_EQ(Shot().pixelColor(155, 15), QColor(Qt::white));
}

TEST_F(GraphicControls, MouseGoesToTheTopControlAndStaysWithItUntilReleased) {
    QWidget* w = panel->Widget();
    // Blue starts at 30, 30, so a press at 40, 40 reaches it as 10, 10. The move to 150, 90 is far
    // outside its 40 by 40 area but still goes to blue, as 120, 60.
    QTest::mousePress(w, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 40));
    QTest::mouseMove(w, QPoint(150, 90));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(150, 90));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 5));
    EXPECT_EQ(log, (QStringList{"blue down 10,10 ctrl", "blue move 120,60", "blue up 120,60",
                                "red down 5,5", "red up 5,5", "panel down 100,5"}));
}

// A right-click whose press opens a menu: the menu takes the release, so the control never
// hears it. The next press goes to what lies under it, not to that control.
TEST_F(GraphicControls, APressWhoseReleaseWentElsewhereHoldsNoLaterPress) {
    QWidget* w = panel->Widget();
    // Never released here. The second right press must therefore drop red's hold and go to the
    // panel, and the left press after it must find blue.
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(100, 5));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    // A second button while the first is held stays with the control the first went to.
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(100, 80));
    // The last press at 100, 80 lies outside blue but counts from its corner: 100 - 30 = 70 and 80
    // - 30 = 50.
    EXPECT_EQ(log, (QStringList{"red down 5,5", "panel down 100,5", "blue down 10,10",
                                "blue down 70,50"}));
    QTest::mouseRelease(w, Qt::RightButton, Qt::NoModifier, QPoint(100, 80));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(100, 80));
}

TEST_F(GraphicControls, ACursorShowsOverItsControl) {
    blue->SetCursor(crSizeNS);
    // Blue covers 30 to 69, so 60, 60 is over it. Having no window, it can show its cursor only
    // through the panel's widget, which must return to the arrow outside it.
    QTest::mouseMove(panel->Widget(), QPoint(60, 60));
    EXPECT_EQ(panel->Widget()->cursor().shape(), Qt::SizeVerCursor);
    QTest::mouseMove(panel->Widget(), QPoint(150, 80));
    EXPECT_EQ(panel->Widget()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GraphicControls, AControlFreedWhilePressedLetsTheMouseGo) {
    blue->Free();
    // Keeps the fixture from holding a pointer to a freed swatch; the form no longer owns it at
    // TearDown.
    blue = nullptr;
    QWidget* w = panel->Widget();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    // Freed between press and release. The release must reach no one, so "red up" is missing from
    // the log, and a click on the same spot then goes to the panel.
    red->Free();
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(16, 16));
    EXPECT_EQ(log, (QStringList{"red down 5,5", "panel down 16,16"}));
}

TEST(EditKeys, AKeyUsedUpByTheHandlerGoesNoFurther) {
    TForm* form = NewObject<TForm>(nullptr);
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    QStringList keys;
    // The key comes by reference, and setting it to 0 marks it as used up. 'A' is therefore logged
    // as 65 but never typed, which leaves only the B in the text.
    edit->OnKeyDown = TKeyEvent::FromFunction([&](TObject*, int& key, TShiftState shift) {
        keys << QStringLiteral("%1%2").arg(key).arg(shift.Contains(ssShift) ? "+shift" : "");
        if (key == 'A') key = 0;
    });
    QTest::keyClick(edit->Widget(), Qt::Key_A);
    QTest::keyClick(edit->Widget(), Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(edit->Widget(), Qt::Key_Left, Qt::ShiftModifier);
    // The shift key itself comes as a key too, as on the platform.
    EXPECT_EQ(keys, (QStringList{"65", "16+shift", "66+shift", "16+shift", "37+shift"}));
    // Compared in upper case, so the test does not depend on the letter case in which the
    // simulated key arrives.
    EXPECT_EQ(edit->Text().toUpper(), QStringLiteral("B"));
    form->Free();
}

// A key released in the box reaches OnKeyUp (Shift+Tab as Tab, as on the platform), and
// SetFocus moves the keyboard through the form, whose exit handler hears of it first.
TEST(EditKeys, ReleasedKeysAndTheFocusGoThroughTheControl) {
    TForm* form = NewObject<TForm>(nullptr);
    auto* first = NewObject<TEdit>(form);
    first->SetParentForm(form);
    auto* panel = NewObject<TPanel>(form);
    panel->SetParentForm(form);
    auto* second = NewObject<TEdit>(form);
    second->SetParent(panel);
    second->SetText(QStringLiteral("1,000"));
    QStringList log;
    first->OnKeyUp = TKeyEvent::FromFunction([&](TObject*, int& key, TShiftState shift) {
        log << QStringLiteral("up %1%2").arg(key).arg(shift.Contains(ssShift) ? "+shift" : "");
    });
    // The comma is expected as 0, and Backtab with Shift as 9, the code for Tab. The final 16
    // carries no "+shift", because Shift is no longer held once it has been released.
    QTest::keyClick(first->Widget(), Qt::Key_A);
    QTest::keyClick(first->Widget(), Qt::Key_Comma);
    QTest::keyRelease(first->Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The shift key is let go as well.
    EXPECT_EQ(log, (QStringList{"up 65", "up 0", "up 9+shift", "up 16"}));

    form->Show();
    // Focus is put on the first box before the exit handler is set, so that the handler hears only
    // of the move away from it.
    first->SetFocus();
    form->SetExitHandler(first->Widget(), [&](QWidget* control, QWidget* next) {
        log << QStringLiteral("exit %1 for %2")
                   .arg(control == first->Widget() ? "first" : "?")
                   .arg(next == second->Widget() ? "second" : "?");
    });
    // Drops the key entries, so the next check sees just what the change of focus adds.
    log.clear();
    // An edit on a panel, not on the form itself.
    second->SetFocus();
    second->SelectAll();
    EXPECT_EQ(log, QStringList{"exit first for second"});
    EXPECT_EQ(form->ActiveControl(), second->Widget());
    EXPECT_EQ(static_cast<QLineEdit*>(second->Widget())->selectedText(), "1,000");
    // Real keyboard focus needs an active window, which a test run may not get. The form's
    // ActiveControl above is checked either way.
    if (second->Widget()->isActiveWindow()) {
        EXPECT_TRUE(second->Focused());
        EXPECT_FALSE(first->Focused());
    }
    form->Free();
}

} // namespace
