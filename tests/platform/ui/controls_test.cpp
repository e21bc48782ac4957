#include "platform/core/exceptions.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/stdctrls.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A form that owns the controls of a test and frees them with itself.
struct ControlsFixture : ::testing::Test {
    void TearDown() override { form->Free(); }
    TForm* form = NewObject<TForm>(nullptr);
};

using ControlBounds = ControlsFixture;

TEST_F(ControlBounds, SetBoundsKeepsEveryEdgeAndRefusesNegativeSizes) {
    auto* control = NewObject<TControl>(form);
    control->SetBounds(10, 20, 30, 40);
    EXPECT_EQ(control->BoundsRect(), (TControlRect{10, 20, 40, 60}));
    control->SetWidth(-5);
    EXPECT_EQ(control->Width(), 0);
    control->SetBoundsRect({1, 2, 11, 22});
    EXPECT_EQ(control->Left(), 1);
    EXPECT_EQ(control->Top(), 2);
    EXPECT_EQ(control->Width(), 10);
    EXPECT_EQ(control->Height(), 20);
}

TEST_F(ControlBounds, PublishedLikeThePlatform) {
    auto* edit = NewObject<TEdit>(form);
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
    child->SetParent(b);
    EXPECT_EQ(a->ControlCount(), 0);
    EXPECT_EQ(b->ControlCount(), 1);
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
    EXPECT_THROW(a->SetParent(b), EInvalidOperation);
    EXPECT_THROW(a->SetParent(a), EInvalidOperation);
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(ControlParents, ChildWidgetIsMadeInsideTheParentWidget) {
    auto* panel = NewObject<TWinControl>(form);
    panel->SetParentForm(form);
    auto* edit = NewObject<TEdit>(form);
    edit->SetParent(panel);
    EXPECT_EQ(edit->Widget()->parentWidget(), panel->Widget());
    EXPECT_EQ(panel->Widget()->parentWidget(), form->Widget());
    // Moving a control whose widget exists carries the widget along.
    auto* other = NewObject<TWinControl>(form);
    other->SetParentForm(form);
    edit->SetParent(other);
    EXPECT_EQ(edit->Widget()->parentWidget(), other->Widget());
}

TEST_F(ControlParents, FreeingAParentFreesItsChildrenAndLeavesTheOwnerSound) {
    auto* panel = NewObject<TWinControl>(form);
    panel->SetParentForm(form);
    auto* edit = NewObject<TEdit>(form);
    edit->SetName(QStringLiteral("Edit1"));
    edit->SetParent(panel);
    edit->Widget();
    const int before = form->ComponentCount();
    panel->Free();
    EXPECT_EQ(form->ComponentCount(), before - 2);
    EXPECT_EQ(form->FindComponent(QStringLiteral("Edit1")), nullptr);
}

TEST(ControlParentForm, FreeingTheFormClearsTheContainer) {
    TForm* form = NewObject<TForm>(nullptr);
    auto* edit = NewObject<TEdit>(nullptr);
    edit->SetParentForm(form);
    edit->Widget();
    form->Free();
    EXPECT_EQ(edit->ParentForm(), nullptr);
    // Taken out of the form's window before that went.
    ASSERT_TRUE(edit->HandleAllocated());
    EXPECT_EQ(edit->Widget()->parentWidget(), nullptr);
    EXPECT_FALSE(edit->Widget()->isVisible());
    edit->Free();
}

using Edits = ControlsFixture;

TEST_F(Edits, TextReachesTheWidgetAndTypingReachesTheControl) {
    auto* edit = NewObject<TEdit>(form);
    edit->SetParentForm(form);
    int changes = 0;
    edit->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    edit->SetText(QStringLiteral("12"));
    EXPECT_EQ(changes, 1);
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    EXPECT_EQ(line->text(), QStringLiteral("12"));
    EXPECT_EQ(changes, 1);
    line->setText(QStringLiteral("34"));
    EXPECT_EQ(edit->Text(), QStringLiteral("34"));
    EXPECT_EQ(changes, 2);
    edit->SetText(QStringLiteral("34"));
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
    for (const Case& c : std::vector<Case>{{5, 5}, {11, 10}, {-11, -10}, {-10, -10}, {10, 10}}) {
        upDown->SetPosition(c.set);
        EXPECT_EQ(upDown->Position(), c.expected) << c.set;
    }
    upDown->SetMax(3);
    EXPECT_EQ(upDown->Position(), 3);
    upDown->SetMin(5); // above Max: the range is 3..5
    EXPECT_EQ(upDown->Position(), 3);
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
    upDown->ButtonPressed(btNext);
    upDown->ButtonPressed(btNext);
    upDown->ButtonPressed(btNext);
    EXPECT_EQ(upDown->Position(), 10);
    upDown->ButtonPressed(btPrev);
    EXPECT_EQ(upDown->Position(), 6);
    EXPECT_EQ(seenWhenAsked, (std::vector<int>{0, 4, 8, 10}));
    EXPECT_EQ(clicks, (std::vector<TUDBtnType>{btNext, btNext, btNext, btPrev}));
    allow = false;
    upDown->ButtonPressed(btPrev);
    EXPECT_EQ(upDown->Position(), 6);
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(UpDowns, AssociatedEditShowsThePositionUntilItGoes) {
    auto* upDown = NewObject<TUpDown>(form);
    auto* edit = NewObject<TEdit>(form);
    upDown->SetPosition(7);
    upDown->SetAssociate(edit);
    EXPECT_EQ(edit->Text(), QStringLiteral("7"));
    upDown->ButtonPressed(btNext);
    EXPECT_EQ(edit->Text(), QStringLiteral("8"));
    edit->Free();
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
    for (const Case& c : std::vector<Case>{{"20", btNext, "21"},
                                           {" 7 ", btPrev, "6"},
                                           {"1500", btNext, "999"},
                                           {"0", btPrev, "1"},
                                           {"abc", btNext, "2"}}) {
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
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 3), w->mapToGlobal(QPointF(8, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    EXPECT_EQ(upDown->Position(), 1);
    QMouseEvent lower(QEvent::MouseButtonPress, QPointF(8, 20), w->mapToGlobal(QPointF(8, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &lower);
    QCoreApplication::sendEvent(w, &lower);
    EXPECT_EQ(upDown->Position(), 0); // clamped at Min 0
    form->Hide();
}

} // namespace
