/*
 * Checks single controls: bounds, published properties, parents and owners, pop-up windows,
 * context menus, edits and up-down buttons. The fixture's form owns most of the controls, and its
 * aliases only give each group of tests a suite name. A control holds its state without a widget,
 * and the first call of Widget() makes one from that state, so many tests set values first and
 * then see whether the widget has them. Input goes in as Qt events or as changes to the widget,
 * and comes out through events such as OnChange, OnPopup and OnClick. Several tests free one
 * object early to see that others drop their references to it.
 */
#include "platform/core/exceptions.h"
#include "platform/ui/buttons.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A form that owns the controls of a test and frees them with itself.
struct ControlsFixture : ::testing::Test {
    // Runs after the test body, so objects the body has already freed must have left the form's
    // list by then.
    void TearDown() override { form->Free(); }
    TForm* form = NewObject<TForm>(nullptr);
};

using ControlBounds = ControlsFixture;

TEST_F(ControlBounds, SetBoundsKeepsEveryEdgeAndRefusesNegativeSizes) {
    auto* control = NewObject<TControl>(form);
    control->SetBounds(10, 20, 30, 40);
    // The rectangle holds edges and not sizes: 10 + 30 = 40 and 20 + 40 = 60.
    EXPECT_EQ(control->BoundsRect(), (TControlRect{10, 20, 40, 60}));
    // A negative size becomes 0 and raises nothing.
    control->SetWidth(-5);
    EXPECT_EQ(control->Width(), 0);
    // The reverse way, from edges to size: 11 - 1 = 10 wide and 22 - 2 = 20 high.
    control->SetBoundsRect({1, 2, 11, 22});
    EXPECT_EQ(control->Left(), 1);
    EXPECT_EQ(control->Top(), 2);
    EXPECT_EQ(control->Width(), 10);
    EXPECT_EQ(control->Height(), 20);
}

TEST_F(ControlBounds, PublishedLikeThePlatform) {
    auto* edit = NewObject<TEdit>(form);
    // The names are looked up at run time in the class's property table, so a renamed or dropped
    // property would still compile and be noticed only here.
    for (const char* name : {"Left", "Top", "Width", "Height", "Visible", "Enabled", "Hint", "Tag",
                             "Text", "OnChange"})
        EXPECT_NE(edit->ClassType()->FindProperty(QString::fromLatin1(name)), nullptr) << name;
    auto* upDown = NewObject<TUpDown>(form);
    for (const char* name : {"Min", "Max", "Position", "Increment", "Associate", "Orientation",
                             "OnClick", "OnChanging"})
        EXPECT_NE(upDown->ClassType()->FindProperty(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ControlBounds, WidgetFollowsBoundsAndSitsInTheFormWindow) {
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    edit->SetBounds(5, 6, 70, 21);
    // The widget is made after the bounds were set and has to take them over; the later changes go
    // to a widget that already exists.
    QWidget* widget = edit->Widget();
    EXPECT_EQ(widget->parentWidget(), form->Widget());
    EXPECT_EQ(widget->geometry(), QRect(5, 6, 70, 21));
    edit->SetLeft(9);
    EXPECT_EQ(widget->x(), 9);
    edit->SetEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
}

using ControlParents = ControlsFixture;

TEST_F(ControlParents, ChildrenMoveBetweenParents) {
    auto* a = NewObject<TWinControl>(form);
    auto* b = NewObject<TWinControl>(form);
    auto* child = NewObject<TEdit>(form);
    child->SetParent(a);
    EXPECT_EQ(a->ControlCount(), 1);
    EXPECT_EQ(a->Controls(0), child);
    EXPECT_EQ(child->GetParentComponent(), a);
    // A control has one parent at a time, so joining b takes it out of a's list without a separate
    // call.
    child->SetParent(b);
    EXPECT_EQ(a->ControlCount(), 0);
    EXPECT_EQ(b->ControlCount(), 1);
    // A control directly on the form has no parent control: Parent() is null, and the form is
    // found through ParentForm() and GetParentComponent().
    child->SetParentForm(form);
    EXPECT_EQ(b->ControlCount(), 0);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->GetParentComponent(), form);
    child->SetParentComponent(nullptr); // leaves the form too
    EXPECT_EQ(child->ParentForm(), nullptr);
    EXPECT_EQ(child->GetParentComponent(), nullptr);
}

TEST_F(ControlParents, ACycleIsRefused) {
    auto* a = NewObject<TWinControl>(form);
    auto* b = NewObject<TWinControl>(form);
    b->SetParent(a);
    // Here b already lies inside a. Accepting the call would make each the parent of the other,
    // and a walk up the parents would not end.
    EXPECT_THROW(a->SetParent(b), EInvalidOperation);
    EXPECT_THROW(a->SetParent(a), EInvalidOperation);
    // The refused calls must leave no trace: a is still without a parent.
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(ControlParents, ChildWidgetIsMadeInsideTheParentWidget) {
    auto* panel = NewObject<TWinControl>(form);
    panel->SetParentForm(form);
    auto* edit = NewObject<TEdit>(form);
    edit->SetParent(panel);
    // Asking for the inner widget first is enough; it is made inside the panel's widget, which
    // lies in the form's.
    EXPECT_EQ(edit->Widget()->parentWidget(), panel->Widget());
    EXPECT_EQ(panel->Widget()->parentWidget(), form->Widget());
    // Moving a control whose widget exists carries the widget along.
    auto* other = NewObject<TWinControl>(form);
    other->SetParentForm(form);
    // Both widget and new parent have to be kept in step here, as a Qt widget does not follow its
    // control by itself.
    edit->SetParent(other);
    EXPECT_EQ(edit->Widget()->parentWidget(), other->Widget());
}

TEST_F(ControlParents, FreeingAParentFreesItsChildrenAndLeavesTheOwnerSound) {
    auto* panel = NewObject<TWinControl>(form);
    panel->SetParentForm(form);
    auto* edit = NewObject<TEdit>(form);
    edit->SetName(QStringLiteral("Edit1"));
    edit->SetParent(panel);
    // Makes the widget too, so that freeing the panel also has a nested Qt widget to clear away.
    edit->Widget();
    const int before = form->ComponentCount();
    panel->Free();
    // Two fewer: the panel and the edit that was its child. The form owned both, and its list must
    // hold neither, or TearDown would free them a second time.
    EXPECT_EQ(form->ComponentCount(), before - 2);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Edit1")), nullptr);
}

TEST(ControlParentForm, FreeingTheFormClearsTheContainer) {
    TForm* form = NewObject<TForm>(nullptr);
    // Made without an owner, so it outlives the form. The test uses no fixture because it frees
    // the form itself.
    auto* edit = NewObject<TEdit>(nullptr);
    edit->SetParentForm(form);
    edit->Widget();
    form->Free();
    EXPECT_EQ(edit->ParentForm(), nullptr);
    // Taken out of the form's window before that went.
    ASSERT_TRUE(edit->HandleAllocated());
    // Qt deletes child widgets with their parent, so a widget left inside the form's window would
    // have gone with it and left the edit a dead pointer.
    EXPECT_EQ(edit->Widget()->parentWidget(), nullptr);
    EXPECT_FALSE(edit->Widget()->isVisible());
    edit->Free();
}

// A window of its own, as a drop-down panel is.
class TPopupControl : public TWinControl {
public:
    using TWinControl::TWinControl;

protected:
    // Not public, so code outside cannot put one on the stack or delete it directly; the tests end
    // its life with Free().
    ~TPopupControl() override = default;
    // This kind is what makes the widget a window of its own instead of a child placed inside its
    // parent.
    TWindowKind WindowKind() const override { return wkPopup; }
};

using PopupWindows = ControlsFixture;

// A pop-up made for the first time when it is shown (it joined no window before) brings the
// buttons it holds along; it belongs to the window of the form up its owners (past the
// control that owns it), so that a modal window it drops down from does not block it.
TEST_F(PopupWindows, AShownPopUpHoldsItsButtonsAndBelongsToItsOwnersWindow) {
    auto* bar = NewObject<TWinControl>(form);
    bar->SetParentForm(form);
    bar->SetBounds(0, 0, 200, 30);
    form->Show();
    // Owned by the bar and not by the form, so finding the form's window takes a walk up the
    // owners: popup, bar, form.
    auto* popup = NewObject<TPopupControl>(bar);
    // Hidden before it is filled, so that adding the buttons makes no widgets yet.
    popup->Hide();
    popup->SetBounds(10, 10, 100, 60);
    auto* inner = NewObject<TWinControl>(popup);
    inner->SetParent(popup);
    std::vector<TSpeedButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(NewObject<TSpeedButton>(popup));
        // The buttons stand at x = 2, 22 and 42. The third goes into the inner control, so widgets
        // must be made below the first level as well.
        buttons.back()->SetBounds(2 + 20 * i, 2, 18, 18);
        buttons.back()->SetParent(i == 2 ? inner : popup);
    }
    ASSERT_FALSE(popup->HandleAllocated());
    // The one call that makes the pop-up's widget and, with it, those of everything it holds.
    popup->Show();
    QWidget* window = popup->Widget();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), form->Widget());
    for (TSpeedButton* button : buttons) {
        ASSERT_TRUE(button->HandleAllocated());
        // window() climbs to the top-level widget, so this holds for the nested button as well as
        // for the direct ones.
        EXPECT_EQ(button->Widget()->window(), window);
        EXPECT_TRUE(button->Widget()->isVisible());
    }
    EXPECT_EQ(buttons[2]->Widget()->parentWidget(), inner->Widget());
    // Owned by no control with a window: a window of no one.
    auto* loose = NewObject<TPopupControl>(nullptr);
    EXPECT_EQ(loose->Widget()->parentWidget(), nullptr);
    loose->Free();
    form->Hide();
}

// A tool window owned by a control (a toolbar's torn-off palette) belongs to the window of
// the form that owns the control, as one owned by the form itself does.
TEST_F(PopupWindows, AToolWindowOwnedByAControlBelongsToTheFormsWindow) {
    auto* bar = NewObject<TWinControl>(form);
    bar->SetParentForm(form);
    form->Show();
    bar->Widget();
    // The casts give both entries one type, as a braced list in a range-for needs. Bar and form
    // must lead to the same parent window.
    for (TComponent* owner : {static_cast<TComponent*>(bar), static_cast<TComponent*>(form)}) {
        TForm* tool = NewObject<TForm>(owner);
        tool->SetBorderStyle(bsToolWindow);
        tool->Show();
        EXPECT_EQ(tool->Widget()->parentWidget(), form->Widget())
            << owner->ClassName().toStdString();
        // Freed in each round, before its owner goes.
        tool->Free();
    }
    form->Hide();
}

using ContextMenus = ControlsFixture;

// A right click (the button going up) on a control's widget at a point of the control.
void RightClick(TWinControl* control, QPoint at) {
    QWidget* w = control->Widget();
    // Press and release are both sent, as a real click does. The last-but-one argument is the
    // buttons still held: the right one during the press, none after the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        // Delivered at once, so the menu's state can be checked as soon as the function returns.
        QCoreApplication::sendEvent(w, &event);
    }
}

// A right click opens the clicked control's popup menu or, without one, that of the nearest
// parent with one; a control on a form looks no further than the form.
TEST_F(ContextMenus, ARightClickOpensTheMenuOfTheControlOrOfItsNearestParent) {
    // A null parent puts the control straight on the form. The rectangle gives edges, so {10, 10,
    // 210, 40} is 200 x 30.
    auto control = [this](TWinControl* parent, TControlRect r) {
        auto* c = NewObject<TWinControl>(form);
        if (parent)
            c->SetParent(parent);
        else
            c->SetParentForm(form);
        c->SetBoundsRect(r);
        return c;
    };
    TWinControl* dock = control(nullptr, {0, 0, 300, 60});
    TWinControl* bar = control(dock, {10, 10, 210, 40});
    TWinControl* own = control(dock, {220, 10, 260, 40});
    TWinControl* loose = control(nullptr, {0, 100, 50, 150});
    auto* docks = NewObject<TPopupMenu>(form);
    auto* owns = NewObject<TPopupMenu>(form);
    for (TPopupMenu* menu : {docks, owns}) {
        auto* item = NewObject<TMenuItem>(form);
        item->SetCaption(QStringLiteral("Item"));
        menu->Items()->Add(item);
    }
    int opened = 0;
    docks->OnPopup = TNotifyEvent::FromFunction([&](TObject*) { ++opened; });
    dock->SetPopupMenu(docks);
    own->SetPopupMenu(owns);
    form->Show();

    // Also closes the menu it reports on, so each check starts with none open.
    auto shown = [](TPopupMenu* menu) {
        const bool open = menu->PopupWidget() && menu->PopupWidget()->isVisible();
        if (menu->PopupWidget()) menu->PopupWidget()->hide();
        return open;
    };
    RightClick(bar, {5, 5});
    EXPECT_TRUE(shown(docks));
    // The bar was clicked, but the menu names the dock, the control it belongs to.
    EXPECT_EQ(docks->PopupComponent(), dock);
    EXPECT_EQ(opened, 1);
    // The point (280, 50) lies on the dock itself, right of the bar (up to 210) and of the control
    // with its own menu (up to 260).
    RightClick(dock, {280, 50});
    EXPECT_TRUE(shown(docks));
    RightClick(own, {5, 5});
    EXPECT_TRUE(shown(owns));
    // The counter hangs on the dock's menu only, so still 2 means that the click on a control with
    // its own menu did not open the dock's as well.
    EXPECT_EQ(opened, 2);
    // A left click opens nothing; neither does a control without a menu up to its form.
    QTest::mouseClick(bar->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened, 2);
    // The result tells whether a menu was opened; the search ends at the form without finding one.
    EXPECT_FALSE(ppPopupContextMenu(loose, 0, 0));
    // One that does not pop up by itself is left alone, and a freed one is forgotten.
    docks->SetAutoPopup(false);
    // The menu is still found through the parent, but with AutoPopup off the click does not open
    // it.
    RightClick(bar, {5, 5});
    EXPECT_EQ(opened, 2);
    docks->Free();
    // The dock must drop its reference when the menu goes, or the next right click would reach a
    // freed object.
    EXPECT_EQ(dock->PopupMenu(), nullptr);
    EXPECT_FALSE(ppPopupContextMenu(bar, 0, 0));
    form->Hide();
}

using Edits = ControlsFixture;

TEST_F(Edits, TextReachesTheWidgetAndTypingReachesTheControl) {
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    int changes = 0;
    edit->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    edit->SetText(QStringLiteral("12"));
    // Setting the text from code fires OnChange too, even though no widget exists yet.
    EXPECT_EQ(changes, 1);
    // A static_cast is unchecked, so this relies on TEdit using a QLineEdit as its widget.
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    EXPECT_EQ(line->text(), QStringLiteral("12"));
    // Handing the text to the new widget is not a change, so the count stays at 1.
    EXPECT_EQ(changes, 1);
    // Stands for typing: Qt reports the new text, and the control takes it over and fires OnChange
    // once, without an echo back.
    line->setText(QStringLiteral("34"));
    EXPECT_EQ(edit->Text(), QStringLiteral("34"));
    EXPECT_EQ(changes, 2);
    edit->SetText(QStringLiteral("34"));
    // The same text again is no change and fires nothing.
    EXPECT_EQ(changes, 2);
}

using UpDowns = ControlsFixture;

TEST_F(UpDowns, PositionStaysInsideTheRange) {
    auto* upDown = NewObject<TUpDown>(form);
    upDown->SetMin(-10);
    upDown->SetMax(10);
    struct Case {
        int set;
        int expected;
    };
    // One inside the range, one just past each end, and each end itself: the ends belong to the
    // range.
    for (const Case& c : std::vector<Case>{{5, 5}, {11, 10}, {-11, -10}, {-10, -10}, {10, 10}}) {
        upDown->SetPosition(c.set);
        EXPECT_EQ(upDown->Position(), c.expected) << c.set;
    }
    // The last case left the position at 10; lowering Max pulls it down to 3.
    upDown->SetMax(3);
    EXPECT_EQ(upDown->Position(), 3);
    upDown->SetMin(5); // above Max: the range is 3..5
    EXPECT_EQ(upDown->Position(), 3);
    // With Min 5 above Max 3 the two are taken in order as 3..5, so 9 is cut to 5.
    upDown->SetPosition(9);
    EXPECT_EQ(upDown->Position(), 5);
}

TEST_F(UpDowns, ButtonsStepByIncrementAskFirstAndReportAfter) {
    auto* upDown = NewObject<TUpDown>(form);
    upDown->SetIncrement(4);
    upDown->SetMax(10);
    std::vector<TUDBtnType> clicks;
    std::vector<int> seenWhenAsked;
    bool allow = true;
    upDown->OnChanging = TUDChangingEvent::FromFunction([&](TObject*, bool& allowChange) {
        seenWhenAsked.push_back(upDown->Position());
        allowChange = allow;
    });
    upDown->OnClick =
        TUDClickEvent::FromFunction([&](TObject*, TUDBtnType button) { clicks.push_back(button); });
    // Steps of 4 from 0 give 4 and 8, and the third would give 12, which is cut to 10. A cut step
    // still counts as a click.
    upDown->ButtonPressed(btNext);
    upDown->ButtonPressed(btNext);
    upDown->ButtonPressed(btNext);
    EXPECT_EQ(upDown->Position(), 10);
    upDown->ButtonPressed(btPrev);
    EXPECT_EQ(upDown->Position(), 6);
    // Asked before the move, the handler sees the position each step starts from, not the one it
    // leads to.
    EXPECT_EQ(seenWhenAsked, (std::vector<int>{0, 4, 8, 10}));
    EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext, btNext, btPrev}));
    allow = false;
    upDown->ButtonPressed(btPrev);
    EXPECT_EQ(upDown->Position(), 6);
    // A refused press neither moves the position nor fires OnClick.
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(UpDowns, AssociatedEditShowsThePositionUntilItGoes) {
    auto* upDown = NewObject<TUpDown>(form);
    auto* edit = NewObject<TEdit>(form);
    upDown->SetPosition(7);
    upDown->SetAssociate(edit);
    // Linking the edit writes the position into it at once, without waiting for a step.
    EXPECT_EQ(edit->Text(), QStringLiteral("7"));
    upDown->ButtonPressed(btNext);
    EXPECT_EQ(edit->Text(), QStringLiteral("8"));
    edit->Free();
    // The up-down must forget the freed edit. The next step then works on its own position, 8 + 1
    // = 9.
    EXPECT_EQ(upDown->Associate(), nullptr);
    upDown->ButtonPressed(btNext);
    EXPECT_EQ(upDown->Position(), 9);
}

TEST_F(UpDowns, ButtonsStepFromWhatTheAssociatedEditShows) {
    auto* upDown = NewObject<TUpDown>(form);
    auto* edit = NewObject<TEdit>(form);
    upDown->SetMin(1);
    upDown->SetMax(999);
    upDown->SetAssociate(edit);
    struct Case {
        const char* typed;
        TUDBtnType button;
        const char* shown;
    };
    // The step starts from the typed text: 20 + 1 = 21, and " 7 " counts as 7 despite its spaces.
    // Results are held to 1..999, so 1500 ends at 999 and 0 at 1. Text that is no number falls
    // back to the position, 1 + 1 = 2.
    for (const Case& c : std::vector<Case>{{"20", btNext, "21"},
                                           {" 7 ", btPrev, "6"},
                                           {"1500", btNext, "999"},
                                           {"0", btPrev, "1"},
                                           {"abc", btNext, "2"}}) {
        // Done before the text is set: it gives "abc" a known position to fall back on, and it
        // would overwrite the edit if it came after.
        upDown->SetPosition(1);
        edit->SetText(QLatin1String(c.typed));
        upDown->ButtonPressed(c.button);
        EXPECT_EQ(edit->Text(), QLatin1String(c.shown)) << c.typed;
    }
}

TEST_F(UpDowns, PressingTheUpperHalfStepsUp) {
    auto* upDown = NewObject<TUpDown>(form);
    upDown->SetParentForm(form);
    upDown->SetBounds(0, 0, 16, 24);
    form->Show();
    QWidget* w = upDown->Widget();
    // The control is 24 high, so y = 3 lies in the upper half, which steps up, and y = 20 below in
    // the lower half, which steps down.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 3), w->mapToGlobal(QPointF(8, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(upDown->Position(), 1);
    QMouseEvent lower(QEvent::MouseButtonPress, QPointF(8, 20), w->mapToGlobal(QPointF(8, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &lower);
    // The first press down goes from 1 to 0; the second has no room left and changes nothing.
    QCoreApplication::sendEvent(w, &lower);
    EXPECT_EQ(upDown->Position(), 0); // clamped at Min 0
    form->Hide();
}

} // namespace
