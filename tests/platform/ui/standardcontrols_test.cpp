// Labels, check boxes, radio buttons, combo boxes and list boxes: what the user does
// reaches the control's events, and the control's state reaches the widget.

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/hintwindow.h"
#include "platform/ui/splitter.h"
#include "platform/ui/stdctrls.h"
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so a test starts with an empty form of its
// own. Tests pass that form to the controls they make, and TearDown frees the form rather than the
// controls one by one.
struct StandardControls : ::testing::Test {
    void TearDown() override { form->Free(); }
    // T must be constructible from the form and have SetParentForm, SetLeft and SetTop. The parent
    // is set before the position. Without arguments the control sits at 0, 0, so a test that needs
    // two controls side by side has to give their places.
    template <class T> T* Make(int left = 0, int top = 0) {
        T* control = NewObject<T>(form);
        control->SetParentForm(form);
        control->SetLeft(left);
        control->SetTop(top);
        return control;
    }
    // The initializer runs once per fixture object, before the test body; TearDown is its
    // counterpart.
    TForm* form = NewObject<TForm>(nullptr);
};

TEST_F(StandardControls, AutoSizedLabelFollowsItsTextAndKeepsItsRightEdgeWhenRightJustified) {
    auto* label = Make<TLabel>(100, 10);
    label->SetCaption(QStringLiteral("Font"));
    // The width is kept as a number, because the next caption changes what Width answers.
    const int narrow = label->Width();
    label->SetCaption(QStringLiteral("Font and more"));
    EXPECT_GT(label->Width(), narrow);
    // Not yet right justified, the label grows to the right and its left edge stays at 100.
    EXPECT_EQ(label->Left(), 100);
    label->SetAlignment(taRightJustify);
    // The right edge is a sum and is not stored. When the text gets shorter, Left has to grow by
    // as much as Width shrinks for this sum to stay the same.
    const int right = label->Left() + label->Width();
    label->SetCaption(QStringLiteral("Font"));
    EXPECT_EQ(label->Left() + label->Width(), right);
    // The caption must reach the QLabel too, not just the control's own state.
    EXPECT_EQ(static_cast<QLabel*>(label->Widget())->text(), "Font");
}

TEST_F(StandardControls, LabelClickReachesOnClickOnlyWhenEnabled) {
    auto* label = Make<TLabel>();
    label->SetCaption(QStringLiteral("Font"));
    int clicks = 0;
    label->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    form->Show();
    QTest::mouseClick(label->Widget(), Qt::LeftButton, {}, QPoint(2, 2));
    label->SetEnabled(false);
    // Click is called on the control itself, so Qt's own refusal of mouse input to disabled
    // widgets plays no part here. The count stays at the 1 from the mouse click.
    label->Click();
    EXPECT_EQ(clicks, 1);
}

// A disabled label is drawn greyed as every disabled control is, whatever its font colour;
// enabled again it is drawn as before.
TEST_F(StandardControls, ADisabledLabelIsDrawnGreyed) {
    // Two font colours, so that the grey look is shown not to depend on the label being black.
    for (TColor color : {clBlack, clNavy}) {
        SCOPED_TRACE(color);
        auto* label = Make<TLabel>(10, 10);
        label->SetTransparent(false);
        label->Font()->SetColor(color);
        label->SetCaption(QStringLiteral("Column Width"));
        form->Show();
        // This picture is the reference for both comparisons: the disabled label must differ from
        // it, and the label enabled again must match it pixel for pixel.
        const QImage enabled = label->Widget()->grab().toImage();
        label->SetEnabled(false);
        EXPECT_NE(label->Widget()->grab().toImage(), enabled);
        label->SetEnabled(true);
        EXPECT_EQ(label->Widget()->grab().toImage(), enabled);
        // Freed inside the loop, so the label of the next colour is drawn at the same place
        // without this one beneath it.
        label->Free();
    }
}

TEST_F(StandardControls, CheckBoxReportsTheUsersToggleAndCodesChangeAlike) {
    auto* box = Make<TCheckBox>();
    std::vector<bool> seen;
    // The handler records Checked rather than just counting, which also proves that the new state
    // is in place by the time OnClick runs.
    box->OnClick = TNotifyEvent::FromFunction([&](TObject*) { seen.push_back(box->Checked()); });
    form->Show();
    auto* widget = static_cast<QCheckBox*>(box->Widget());
    // The point is 5 pixels from the left at half height, where the box itself is drawn, not on
    // the empty space that may follow it.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, widget->height() / 2));
    box->SetChecked(false);
    box->SetChecked(false); // no change, no click
    // The mouse gives true and the first SetChecked(false) gives false. The second one adds no
    // entry.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(widget->isChecked());
}

TEST_F(StandardControls, CheckingARadioButtonUnchecksItsSiblingsOnly) {
    auto* a = Make<TRadioButton>(0, 0);
    auto* b = Make<TRadioButton>(0, 20);
    // Radio buttons exclude each other within one parent. This inner form is the parent of the
    // third button, so that button is outside the group of a and b.
    auto* panelForm = NewObject<TForm>(form); // another group
    auto* other = NewObject<TRadioButton>(panelForm);
    other->SetParentForm(panelForm);
    // Checked before the others are touched, so that a later change in the first group would show
    // if it leaked over here.
    other->SetChecked(true);
    int clicks = 0;
    // Only b's clicks are counted; checking a by code just below does not enter the count.
    b->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    a->SetChecked(true);
    form->Show();
    auto* bWidget = static_cast<QRadioButton*>(b->Widget());
    QTest::mouseClick(bWidget, Qt::LeftButton, {}, QPoint(5, bWidget->height() / 2));
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(other->Checked());
    // The button that lost its mark must show it in the widget as well as in Checked.
    EXPECT_FALSE(static_cast<QRadioButton*>(a->Widget())->isChecked());
    // A click on the checked one keeps it checked and fires nothing.
    QTest::mouseClick(bWidget, Qt::LeftButton, {}, QPoint(5, bWidget->height() / 2));
    EXPECT_TRUE(b->Checked());
    // The 1 is from the first click, the one that changed the state.
    EXPECT_EQ(clicks, 1);
}

TEST_F(StandardControls, ComboBoxItemIndexTextAndTheUsersChoice) {
    auto* combo = Make<TComboBox>();
    // The list-only style decides how SetText behaves below: it selects a matching item or none,
    // and keeps no free text.
    combo->SetStyle(csDropDownList);
    combo->Items()->SetText(QStringLiteral("Tabular\nVertical"));
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "Vertical");
    // The lookup ignores case: "tabular" finds "Tabular", item 0.
    combo->SetText(QStringLiteral("tabular"));
    EXPECT_EQ(combo->ItemIndex(), 0);
    combo->SetText(QStringLiteral("Stepped")); // no such item in a list-only box
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    // With two items the valid indexes are 0 and 1, so 7 leaves nothing selected.
    combo->SetItemIndex(7);
    EXPECT_EQ(combo->ItemIndex(), -1);

    QStringList log;
    // The handlers are attached only now, so the log holds nothing from the changes made by code
    // above.
    combo->OnChange =
        TNotifyEvent::FromFunction([&](TObject*) { log << "change:" + combo->Text(); });
    combo->OnClick = TNotifyEvent::FromFunction([&](TObject*) { log << "click"; });
    form->Show();
    auto* widget = static_cast<QComboBox*>(combo->Widget());
    EXPECT_EQ(widget->count(), 2);
    // Emitting the signal by hand runs the connected slots but does not move the QComboBox's own
    // current index. The control therefore has to take the choice from the signal's argument.
    widget->activated(1); // the user picks the second line
    // OnChange comes before OnClick, and Text already answers the new choice inside OnChange.
    EXPECT_EQ(log, QStringList({"change:Vertical", "click"}));
    // Items changed under a selection keep it while it is still there.
    combo->Items()->Add(QStringLiteral("Stepped"));
    // "Stepped" is added after the selected line, so "Vertical" keeps index 1.
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(widget->count(), 3);
    // With the items goes the selected one, and the index falls back to -1.
    combo->Items()->Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(StandardControls, EditableComboBoxTakesTypedTextAndAsksBeforeItsListOpens) {
    auto* combo = Make<TComboBox>();
    // No style is set here: the box is editable as it is made, which is why lineEdit can be used
    // below.
    combo->Items()->SetText(QStringLiteral("8\n10\n12"));
    int dropped = 0;
    combo->OnDropDown = TNotifyEvent::FromFunction([&](TObject*) {
        ++dropped;
        combo->Items()->Add(QStringLiteral("14")); // filled as it opens
    });
    form->Show();
    auto* widget = static_cast<QComboBox*>(combo->Widget());
    // Selecting the whole text first makes the typed keys replace whatever the edit holds.
    widget->lineEdit()->selectAll();
    QTest::keyClicks(widget->lineEdit(), QStringLiteral("10"));
    EXPECT_EQ(combo->Text(), "10");
    // Typed text equal to an item selects that item: "10" is the second of 8, 10 and 12.
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The key is added at the cursor after "10", giving "105". No item matches, so the index goes
    // to -1 while the text stays.
    QTest::keyClicks(widget->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(combo->Text(), "105");
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Opening by code asks OnDropDown as well, exactly once for one opening.
    combo->SetDroppedDown(true);
    EXPECT_EQ(dropped, 1);
    // Three items plus the "14" added by the handler: what is filled in while the list opens
    // reaches the widget too.
    EXPECT_EQ(widget->count(), 4);
    combo->SetDroppedDown(false);
}

// Paints the widget and answers the colour at a point.
QColor PixelOf(QWidget* widget, QPoint at) {
    // The grab renders the widget at once, running its paint code and any owner-draw handler
    // before it returns. The point counts image pixels, which equal widget coordinates as long as
    // the device pixel ratio is 1.
    return widget->grab().toImage().pixelColor(at);
}

TEST_F(StandardControls, OwnerDrawnComboBoxDrawsItsFaceThroughOnDrawItem) {
    auto* combo = Make<TComboBox>();
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetBounds(0, 0, 150, 24);
    combo->Items()->SetText(QStringLiteral("Red\nBlue"));
    combo->SetItemIndex(1);
    // Each entry is an item index and whether that call was for the face of the box rather than
    // for a row of the list.
    std::vector<std::pair<int, bool>> drawn;
    combo->OnDrawItem = TDrawItemEvent::FromFunction(
        [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
            drawn.push_back({index, state.Contains(odComboBoxEdit)});
            // The colour depends on the index, so the pixel read below tells which item was drawn:
            // blue stands for item 1, red for another.
            combo->Canvas()->Brush()->SetColor(index == 1 ? clBlue : clRed);
            combo->Canvas()->FillRect(rect);
        });
    form->Show();
    // Half way down the 24 pixel height and near the left, well away from the arrow at the other
    // end.
    const QColor face = PixelOf(combo->Widget(), QPoint(10, 12));
    ASSERT_FALSE(drawn.empty());
    // The last entry is compared, since showing the form may already have painted the face before
    // the grab did.
    EXPECT_EQ(drawn.back(), (std::pair<int, bool>{1, true}));
    EXPECT_EQ(face, QColor(Qt::blue));
}

TEST_F(StandardControls, OwnerDrawnListBoxRowsAreAsHighAsAskedAndSelectionFollowsTheUser) {
    auto* list = Make<TListBox>();
    list->SetStyle(lbOwnerDrawFixed);
    // The height must reach two places: the rectangle given to OnDrawItem and the row height of
    // the widget.
    list->SetItemHeight(16);
    list->SetMultiSelect(true);
    list->Items()->SetText(QStringLiteral("#,##0.00\n0.00\n$#,##0"));
    int drawnRows = 0;
    list->OnDrawItem =
        TDrawItemEvent::FromFunction([&](TWinControl*, int, TRect rect, TOwnerDrawState) {
            ++drawnRows;
            EXPECT_EQ(rect.Height(), 16);
        });
    int clicks = 0;
    list->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    form->Show();
    auto* widget = static_cast<QListWidget*>(list->Widget());
    // Painting is forced here, so the count does not depend on when the window system would have
    // shown the list.
    widget->grab();
    // One call for each of the three rows at least; a repaint may add more.
    EXPECT_GE(drawnRows, 3);
    EXPECT_EQ(widget->visualItemRect(widget->item(1)).height(), 16);
    // Selecting through the widget's items stands in for the user and takes the same way from
    // widget to control.
    widget->item(0)->setSelected(true);
    widget->item(2)->setSelected(true);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(2));
    // Two selection changes give at least two clicks. The exact number is left open.
    EXPECT_GE(clicks, 2);
    // The other direction: a selection made by code has to appear in the widget.
    list->SetSelected(1, true);
    EXPECT_TRUE(widget->item(1)->isSelected());
}

// --- bevels, images, splitters, hints -------------------------------------------------------

TEST_F(StandardControls, BevelsDrawTheirLinesInTheThreeDColours) {
    // The expected colours are looked up through the same system colours that the bevel's shape is
    // named for, so no theme's values are written into the test.
    const QColor shadow = ColorToQColor(clBtnShadow);
    const QColor light = ColorToQColor(clBtnHighlight);
    auto* panel = Make<TPanel>(0, 0);
    // The panel's own edge is switched off, leaving the bevel's lines as the ones to be measured.
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 60, 60);
    auto* bevel = NewObject<TBevel>(form);
    bevel->SetParent(panel);
    // The bevel covers x from 10 to 39 and y from 10 to 29 in the panel; the points in the table
    // are derived from these limits.
    bevel->SetBounds(10, 10, 30, 20);
    // For each shape, one point where the dark line must run and one where the bright line must
    // run, in panel coordinates.
    struct Case {
        TBevelShape shape;
        QPoint dark, bright;
    };
    // A line is a dark pixel followed by a bright one, at the edge named. The bottom line, for
    // example, takes the last two rows, 10 + 20 - 2 = 28 and 29. The box is dark on its left edge
    // and bright on its right one, and the frame has its bright line one pixel inside the dark
    // one.
    const Case cases[] = {
        {bsTopLine, {12, 10}, {12, 11}},  {bsBottomLine, {12, 28}, {12, 29}},
        {bsLeftLine, {10, 12}, {11, 12}}, {bsRightLine, {38, 12}, {39, 12}},
        {bsBox, {10, 12}, {39, 12}},      {bsFrame, {10, 10}, {11, 11}},
    };
    form->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        bevel->SetShape(c.shape);
        // Grabbed anew for each shape, because the picture has to follow SetShape.
        const QImage image = panel->Widget()->grab().toImage();
        EXPECT_EQ(image.pixelColor(c.dark), shadow);
        EXPECT_EQ(image.pixelColor(c.bright), light);
    }
    // Raised swaps the two colours: the pixel at 12, 10 was the dark one of the top line above and
    // is now bright.
    bevel->SetStyle(bsRaised);
    bevel->SetShape(bsTopLine);
    EXPECT_EQ(panel->Widget()->grab().toImage().pixelColor(12, 10), light);
}

// A 5 by 7 red circle, as a mark beside an edit, and the other outlines inside 20 by 12.
TEST_F(StandardControls, ShapesFillTheirOutlineWithTheBrushInsideTheBounds) {
    auto* panel = Make<TPanel>(0, 0);
    panel->SetBevelOuter(bvNone);
    panel->SetParentBackground(false);
    // The white ground makes every pixel that the shape leaves alone easy to tell from a painted
    // one.
    panel->SetColor(clWhite);
    panel->SetBounds(0, 0, 60, 40);
    auto* shape = NewObject<TShape>(form);
    shape->SetParent(panel);
    shape->SetBounds(10, 10, 5, 7);
    shape->SetShape(stCircle);
    shape->Pen()->SetColor(clRed);
    // Pen and brush share a colour, so a pixel only tells whether it belongs to the shape, be it
    // outline or inside.
    shape->Brush()->SetColor(clRed);
    form->Show();
    const QColor red(Qt::red);
    const QColor white(Qt::white);
    // Each call grabs the panel again, so it sees the changes made to the shape since the last
    // one.
    auto at = [&](int x, int y) { return panel->Widget()->grab().toImage().pixelColor(x, y); };
    // The circle takes the width and sits in the middle of the height.
    EXPECT_EQ(at(12, 13), red);
    // A circle 5 across in a height of 7 leaves two rows over, one above and one below. It covers
    // rows 11 to 15, so rows 10 and 16 stay white.
    EXPECT_EQ(at(12, 10), white);
    EXPECT_EQ(at(12, 16), white);
    EXPECT_EQ(at(10, 11), white) << "a corner outside the circle";

    struct Case {
        TShapeType type;
        QPoint inside, outside;
    };
    // The bounds set below cover x 10 to 29 and y 10 to 21, so 30, 22 is just outside the
    // rectangle. The square has the side 12 and is centred: (20 - 12) / 2 = 4 moves its left edge
    // to 14, which leaves 11, 12 white. The ellipse and the rounded rectangle leave the corner at
    // 10, 10 free.
    const Case cases[] = {
        {stRectangle, {10, 10}, {30, 22}},
        {stSquare, {14, 10}, {11, 12}},
        {stEllipse, {19, 15}, {10, 10}},
        {stRoundRect, {20, 15}, {10, 10}},
    };
    shape->SetBounds(10, 10, 20, 12);
    shape->Pen()->SetColor(clBlue);
    shape->Brush()->SetColor(clBlue);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        shape->SetShape(c.type);
        EXPECT_EQ(at(c.inside.x(), c.inside.y()), QColor(Qt::blue));
        EXPECT_EQ(at(c.outside.x(), c.outside.y()), white);
    }
    shape->Brush()->SetStyle(bsClear);
    shape->SetShape(stRectangle);
    EXPECT_EQ(at(20, 15), white) << "a clear brush leaves the inside";
    // The left edge is still drawn by the pen, which the brush style does not touch.
    EXPECT_EQ(at(10, 15), QColor(Qt::blue));
}

TEST_F(StandardControls, ImageStretchesKeepingItsShapeAndCentres) {
    auto* image = Make<TImage>();
    image->SetBounds(0, 0, 100, 50);
    image->Picture()->Bitmap()->SetSize(20, 10);
    // Without any option the picture keeps its own size, 20 by 10, at the top left corner.
    EXPECT_EQ(image->DestRect(), (TControlRect{0, 0, 20, 10}));
    image->SetCenter(true);
    // Centred: (100 - 20) / 2 = 40 and (50 - 10) / 2 = 20. The last two numbers are the right and
    // bottom edges, not a size.
    EXPECT_EQ(image->DestRect(), (TControlRect{40, 20, 60, 30}));
    image->SetStretch(true);
    image->SetProportional(true);
    // The smaller of 100 / 20 and 50 / 10 is the scale. Both are 5, so the picture fills the
    // control exactly.
    EXPECT_EQ(image->DestRect(), (TControlRect{0, 0, 100, 50}));
    image->Picture()->Bitmap()->SetSize(10, 10);
    // For 10 by 10 the scales are 10 and 5. The smaller gives 50 by 50, and centring it leaves
    // (100 - 50) / 2 = 25 on each side.
    EXPECT_EQ(image->DestRect(), (TControlRect{25, 0, 75, 50}));
}

TEST_F(StandardControls, SplitterResizesTheControlBesideItWithinTheLimits) {
    // The client width is fixed because the upper limit worked out below depends on it.
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto* left = Make<TPanel>();
    left->SetAlign(alLeft);
    left->SetWidth(100);
    auto* splitter = Make<TSplitter>();
    // Just past the right edge of the panel, which is 100 wide, so that the splitter lines up
    // beside it and not before it.
    splitter->SetLeft(101);
    splitter->SetMinSize(40);
    auto* client = Make<TPanel>();
    client->SetAlign(alClient);
    // Asserted rather than expected: the widths below mean nothing if the splitter works on
    // another control.
    ASSERT_EQ(splitter->ResizeControl(), left);
    int moved = 0;
    splitter->OnMoved = TNotifyEvent::FromFunction([&](TObject*) { ++moved; });
    splitter->MoveBy(50);
    EXPECT_EQ(left->Width(), 150);
    splitter->MoveBy(-500);
    // 150 - 500 would be negative; the panel stops at the MinSize of 40.
    EXPECT_EQ(left->Width(), 40);
    splitter->MoveBy(1000); // the client keeps MinSize
    // From the 400 of the form go 3 for the splitter and 40 for the client, which leaves 357.
    EXPECT_EQ(left->Width(), 400 - 3 - 40);
    // Moves that were cut short at a limit are reported as well, so three calls make three events.
    EXPECT_EQ(moved, 3);
    splitter->SetEnabled(false);
    form->Show();
    QTest::mousePress(splitter->Widget(), Qt::LeftButton, {}, QPoint(1, 5));
    // A drag of 31 pixels to the left, which would narrow the panel if the splitter were enabled.
    QTest::mouseMove(splitter->Widget(), QPoint(-30, 5));
    QTest::mouseRelease(splitter->Widget(), Qt::LeftButton, {}, QPoint(-30, 5));
    EXPECT_EQ(left->Width(), 400 - 3 - 40);
}

TEST_F(StandardControls, HintWindowShowsItsTextWhereItIsToldWithoutTakingTheFocus) {
    // Made without an owner, so the TOwned frees it and the fixture's form has no part in it.
    TOwned<THintWindow> hint(NewObject<THintWindow>(nullptr));
    const TRect needed = hint->CalcHintRect(QStringLiteral("Drag to make this menu float"));
    EXPECT_GT(needed.Width(), 20);
    // The measured rectangle only lends its size; the place is chosen here and checked against the
    // window's geometry below.
    hint->ActivateHint(Bounds(300, 200, needed.Width(), needed.Height()),
                       QStringLiteral("Drag to make this menu float"));
    QWidget* w = hint->Widget();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->geometry().topLeft(), QPoint(300, 200));
    // This Qt attribute shows a window without making it the active one, so the keyboard focus
    // stays where it was.
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    hint->ReleaseHandle();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(StandardControls, SpeedButtonsOfAGroupKeepOneDownUnlessTheyAllowAllUp) {
    TSpeedButton* buttons[3] = {Make<TSpeedButton>(0), Make<TSpeedButton>(30),
                                Make<TSpeedButton>(60)};
    auto* other = Make<TSpeedButton>(90); // another group
    for (TSpeedButton* b : buttons)
        b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    // Put down first, so that the changes in group 1 can show whether they reach group 2.
    other->SetDown(true);
    int clicks = 0;
    buttons[1]->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    QTest::mouseClick(buttons[1]->Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(buttons[1]->Down());
    EXPECT_TRUE(static_cast<QToolButton*>(buttons[1]->Widget())->isChecked());
    // Pressing one button of the group by code has to release the one the mouse pressed, in the
    // control and in its widget.
    buttons[0]->Click();
    EXPECT_TRUE(buttons[0]->Down());
    EXPECT_FALSE(buttons[1]->Down());
    EXPECT_FALSE(static_cast<QToolButton*>(buttons[1]->Widget())->isChecked());
    EXPECT_TRUE(other->Down());
    // Pressed again it stays down; with AllowAllUp it comes up.
    buttons[0]->Click();
    EXPECT_TRUE(buttons[0]->Down());
    // Code is held to the same rule as the user: the only button down in its group cannot be
    // released.
    buttons[0]->SetDown(false);
    EXPECT_TRUE(buttons[0]->Down());
    // Set on the third button and read from the first: the setting belongs to the whole group.
    buttons[2]->SetAllowAllUp(true);
    EXPECT_TRUE(buttons[0]->AllowAllUp());
    buttons[0]->Click();
    EXPECT_FALSE(buttons[0]->Down());
    // A disabled button does not click.
    buttons[1]->SetEnabled(false);
    buttons[1]->Click();
    // Still the one mouse click from the start, since the handler hangs on the second button
    // alone.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(buttons[1]->Down());
}

TEST_F(StandardControls, ASpeedButtonShowsTheDisabledPartOfItsGlyphAndItsSharpPicture) {
    auto* button = Make<TSpeedButton>();
    // Two pictures of 16 by 16 side by side: the left half red for the enabled button, the right
    // half grey for the disabled one.
    QImage glyph(32, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x)
            glyph.setPixel(x, y, qRgb(128, 128, 128));
    button->SetGlyph(glyph);
    // Two glyphs cut the 32 pixel width into halves, so the shown part is 16 by 16.
    button->SetNumGlyphs(2);
    EXPECT_EQ(button->ShownGlyph().size(), QSize(16, 16));
    EXPECT_EQ(button->ShownGlyph().pixel(3, 3), qRgb(255, 0, 0));
    button->SetEnabled(false);
    // The same point as before, now answered from the right half.
    EXPECT_EQ(button->ShownGlyph().pixel(3, 3), qRgb(128, 128, 128));
    button->SetEnabled(true);
    // Twice the size of the glyph and laid out alike, in a colour the glyph does not contain, so
    // the pixel read below shows which of the two was used.
    QImage sharp(64, 32, QImage::Format_ARGB32);
    sharp.fill(Qt::blue);
    button->SetHighResGlyph(sharp);
    auto* widget = static_cast<QToolButton*>(button->Widget());
    // At 200 % the icon is drawn from the sharp picture, not scaled up.
    const QPixmap shown = widget->icon().pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(shown.toImage().pixel(5, 5), qRgb(0, 0, 255));
    // The larger picture adds detail only; the icon keeps its size of 16 by 16 on the button.
    EXPECT_EQ(widget->iconSize(), QSize(16, 16));
    // Disabled, the button draws the second picture as it is, not one the toolkit made by
    // washing out a picture.
    button->SetHighResGlyph(QImage());
    button->SetEnabled(false);
    const QImage drawn = widget->grab().toImage();
    // The first count takes pixels of exactly the grey in the glyph, the second those that are
    // clearly reddish, as a leftover of the left half would be.
    int grey = 0;
    int other = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb c = drawn.pixel(x, y);
            grey += c == qRgb(128, 128, 128);
            // A comparison adds 1 or 0. Grey has equal red and green and so does not count here.
            other += qRed(c) > qGreen(c) + 40;
        }
    // The whole picture is 256 pixels. More are allowed, as the button's frame may hold the same
    // grey.
    EXPECT_GE(grey, 16 * 16);
    EXPECT_EQ(other, 0);
}

} // namespace
