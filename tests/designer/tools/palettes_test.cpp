// Palette buttons and their palettes: choices, the colour dialog, lifetimes of palettes
// and torn-off windows.

#include "designer/tools/dropdownpanel.h"
#include "designer/tools/palettes/borderpalette.h"
#include "designer/tools/palettes/choicepalettes.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolimagelist.h"
#include "designer/tools/toolwindow.h"
#include "platform/ui/buttons.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/graphiccontrols.h"
#include "report/foundation/language.h"
#include "tools_test_support.h"

#include <QImage>
#include <QScopeGuard>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the colour dialog for the life of the object.
class ColorDialogAnswer {
public:
    // Installs the handler and keeps the one it replaces. The lambda holds this, so the object
    // must stay where it was built and outlive its handler; copying is therefore deleted.
    ColorDialogAnswer(bool accept, TColor color) {
        previous_ = TColorDialog::SetHandler([this, accept, color](TColorDialog& dialog) {
            ++asked;
            // Read before the answer is written, so shown is the colour the dialog opened with and
            // not the one it returns.
            shown = dialog.Color();
            // On a cancel the dialog's colour stays as it was and the false result tells the
            // caller to take nothing.
            if (accept) dialog.SetColor(color);
            return accept;
        });
    }
    // Each object puts back what it found, so two of them have to end in the reverse order of
    // their making.
    ~ColorDialogAnswer() { TColorDialog::SetHandler(previous_); }
    ColorDialogAnswer(const ColorDialogAnswer&) = delete;
    ColorDialogAnswer& operator=(const ColorDialogAnswer&) = delete;
    int asked = 0;
    TColor shown = clNone;

private:
    TColorDialog::THandler previous_;
};

// A form with a toolbar holding palette buttons; the palettes belong to the form.
class PaletteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        form_.reset(NewObject<TForm>(nullptr));
        // 8 points on a 96 dpi screen: 11 pixels, the size the palettes are laid out for.
        form_->Font()->SetName(QStringLiteral("MS Sans Serif"));
        form_->Font()->SetSize(8);
        // The form is passed as owner and is what TOwned releases; bar_ stays a plain pointer and
        // is not freed by the fixture.
        bar_ = NewObject<TppToolbar>(form_.get());
        bar_->SetParentForm(form_.get());
        form_->Show();
    }
    // Makes a button owned by the form and places it on the toolbar. Callers get a borrowed
    // pointer and must not delete it.
    template <class T> T* Button() {
        auto* button = NewObject<T>(form_.get());
        ppAddControlToToolbar(bar_, button);
        return button;
    }
    // Sets the kind first, then zeroes the count and hooks the handler, so setting up is not
    // counted as a change. All colour buttons of a test share changes_, and a further call starts
    // the count again.
    TppColorButton* ColorButton(int kind) {
        auto* button = Button<TppColorButton>();
        button->SetColorKind(kind);
        changes_ = 0;
        button->OnColorChange = TNotifyEvent::FromFunction([this](TObject*) { ++changes_; });
        return button;
    }
    // Goes through GetDropDownPanel, which the tests also call before the button was ever dropped
    // down, whereas Palette() is null once the palette was freed. The cast gives null for a panel
    // of another class.
    static TppColorPalette* PaletteOf(TppColorButton* button) {
        return dynamic_cast<TppColorPalette*>(button->GetDropDownPanel());
    }
    // Finds a choice by the colour kept in its Tag, among indexes 0 to 15. Callers hand the result
    // straight to ColorChoice, so they must ask for a colour the palette has, or they pass on -1.
    static int ChoiceWithColor(TppColorPalette* palette, TColor color) {
        for (int i = 0; i < 16; ++i)
            if (static_cast<TColor>(palette->ColorChoice(i)->Tag()) == color) return i;
        return -1;
    }

    TOwned<TForm> form_;
    TppToolbar* bar_ = nullptr;
    int changes_ = 0;
};

TEST_F(PaletteFixture, NoFillBlanksTheBarAndRedColoursIt) {
    TppColorButton* button = ColorButton(ckFill);
    TppColorPalette* palette = PaletteOf(button);
    // Dropped down first, so that the later check for a hidden palette shows that the choice
    // closed it.
    button->SetDroppedDown(true);
    palette->TopChoice()->Click();
    EXPECT_EQ(changes_, 1);
    EXPECT_TRUE(button->Clear());
    EXPECT_TRUE(button->SelectedClear());
    EXPECT_FALSE(palette->Visible());
    const QRgb face = ColorToQColor(clBtnFace).rgb();
    // Six samples, at the left, middle and right columns and in rows 12 and 15, all have to show
    // the button face.
    for (int x : {0, 8, 15})
        for (int y : {12, 15})
            EXPECT_EQ(button->BarImage().pixel(x, y), face) << x << "," << y;

    // Starting from the cleared state, a colour choice has to set the colour and also take Clear
    // back to false.
    button->SetDroppedDown(true);
    palette->ColorChoice(ChoiceWithColor(palette, clRed))->Click();
    EXPECT_EQ(changes_, 2);
    EXPECT_FALSE(button->Clear());
    EXPECT_EQ(button->Color(), clRed);
    EXPECT_EQ(button->BarImage().pixel(8, 13), qRgb(255, 0, 0));
    // The 200 % picture has the bar too.
    const QImage high = ppToolImageList()->HighResImage(button->ImageIndex());
    // Fatal, since the pixel read next needs the doubled size. Point (16, 28) is (8, 14) of the
    // 16-pixel picture, between the rows 12 and 15 sampled above.
    ASSERT_EQ(high.width(), 32);
    EXPECT_EQ(high.pixel(16, 28), qRgb(255, 0, 0));
}

TEST_F(PaletteFixture, TheFontKindOffersAutomaticAsTheWindowTextColour) {
    TppColorButton* button = ColorButton(ckFont);
    TppColorPalette* palette = PaletteOf(button);
    EXPECT_EQ(palette->TopCaption(), QStringLiteral("Automatic"));
    EXPECT_EQ(palette->MoreButton()->Caption(), QStringLiteral("More Font Colors..."));
    EXPECT_EQ(button->Hint(), QStringLiteral("Font Color"));
    EXPECT_EQ(palette->GripHint(), QStringLiteral("Drag to make this menu float"));
    // The swatch inside (6, 5, h - 6, h - 6) of the top glyph, in the window-text colour.
    const QImage glyph = palette->TopGlyph();
    EXPECT_EQ(glyph.size(), QSize(142, 21));
    // The OR forces alpha to opaque, as rgb() gives it, so only the colour counts. With a height
    // of 21 the swatch ends at 15, so (8, 8) lies inside it and (5, 4) is the grey corner just
    // outside.
    EXPECT_EQ(glyph.pixel(8, 8) | 0xFF000000, ColorToQColor(clWindowText).rgb());
    EXPECT_EQ(glyph.pixel(5, 4) | 0xFF000000, qRgb(128, 128, 128));
    // Blue goes first so that the click on the top choice has a different colour to replace.
    palette->ColorChoice(ChoiceWithColor(palette, clBlue))->Click();
    palette->TopChoice()->Click();
    EXPECT_EQ(button->Color(), clWindowText);
    // Automatic is a colour of its own, so unlike "No Fill" it leaves Clear false.
    EXPECT_FALSE(button->Clear());
    palette->Show();
    EXPECT_TRUE(palette->TopChoice()->Down());
}

TEST_F(PaletteFixture, CaptionsFollowTheKind) {
    struct Row {
        // The last row uses 7, a kind without a name here: it gets the general "More Colors..."
        // caption and empty texts for the top choice and the hint.
        int kind;
        const char* top;
        const char* more;
        const char* hint;
    };
    const Row rows[] = {{ckLine, "No Line", "More Line Colors...", "Line Color"},
                        {ckFill, "No Fill", "More Fill Colors...", "Fill Color"},
                        {ckHighlight, "None", "More Highlight Colors...", "Highlight Color"},
                        {7, "", "More Colors...", ""}};
    for (const Row& row : rows) {
        TppColorButton* button = ColorButton(row.kind);
        TppColorPalette* palette = PaletteOf(button);
        EXPECT_EQ(palette->TopCaption(), QString::fromLatin1(row.top)) << row.kind;
        EXPECT_EQ(palette->MoreButton()->Caption(), QString::fromLatin1(row.more)) << row.kind;
        EXPECT_EQ(button->Hint(), QString::fromLatin1(row.hint)) << row.kind;
    }
}

TEST_F(PaletteFixture, TheColourPaletteIsLaidOutBelowItsGrip) {
    TppColorPalette* palette = PaletteOf(ColorButton(ckLine));
    EXPECT_EQ(palette->Width(), 150);
    EXPECT_TRUE(palette->Floatable());
    const TSpeedButton* top = palette->TopChoice();
    // Left, top, right, bottom. The right edge at 147 leaves the same 3 pixels to the width of 150
    // as there are on the left.
    EXPECT_EQ(top->BoundsRect(), (TControlRect{3, 12, 147, 35}));
    EXPECT_EQ(palette->ColorChoice(0)->BoundsRect(), (TControlRect{3, 39, 21, 57}));
    // Choices are 18 pixels square, eight to a row. Index 15 is column 7 of the second row: left 3
    // + 7 * 18 = 129, top 39 + 18 = 57.
    EXPECT_EQ(palette->ColorChoice(15)->BoundsRect(), (TControlRect{129, 57, 147, 75}));
    // The more button 47 pixels below the top choice's bottom before the grip moved all down.
    EXPECT_EQ(palette->MoreButton()->BoundsRect(), (TControlRect{3, 82, 145, 105}));
    // The more button ends at 105 and 3 pixels of margin follow.
    EXPECT_EQ(palette->Height(), 108);
    // Each colour glyph: the box filled inside (1, 1, 11, 11), beside its disabled picture.
    const int red = ChoiceWithColor(palette, clRed);
    const QImage glyph = palette->ColorChoice(red)->Glyph();
    // Two 16-pixel pictures side by side, the enabled one first. Pixel (17, 1) is therefore (1, 1)
    // of the disabled picture, which must not be red.
    EXPECT_EQ(glyph.size(), QSize(32, 16));
    EXPECT_EQ(glyph.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(glyph.pixel(10, 10), qRgb(255, 0, 0));
    // The right and bottom edges are exclusive: 10 is the last filled pixel and 11 already lies
    // outside.
    EXPECT_NE(glyph.pixel(11, 11), qRgb(255, 0, 0));
    EXPECT_NE(glyph.pixel(17, 1), qRgb(255, 0, 0));
    EXPECT_EQ(palette->ColorChoice(red)->HighResGlyph().size(), QSize(64, 32));
}

TEST_F(PaletteFixture, MoreColorsCancelledRecoloursNothing) {
    TppColorButton* button = ColorButton(ckFill);
    TppColorPalette* palette = PaletteOf(button);
    // With false as the second argument neither call may report a change; the count checked after
    // the cancel is still 0.
    button->SetSelectedColor(clLime, false);
    button->SetColor(clLime, false);
    {
        // The block ends this answer before the accepting one is installed. Red is what the dialog
        // would have given, so finding lime afterwards shows the answer was dropped.
        ColorDialogAnswer cancel(false, clRed);
        button->SetDroppedDown(true);
        palette->MoreButton()->Click();
        EXPECT_EQ(cancel.asked, 1);
        // The dialog starts from the button's present colour, turned into plain RGB.
        EXPECT_EQ(cancel.shown, ColorToRGB(clLime));
    }
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(button->Color(), clLime);
    EXPECT_EQ(palette->Color(), clLime);
    EXPECT_FALSE(palette->Visible());

    ColorDialogAnswer accept(true, static_cast<TColor>(0x123456));
    // The palette is closed by now; its button is clicked all the same and the choice still has to
    // reach the colour button.
    palette->MoreButton()->Click();
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(button->Color(), static_cast<TColor>(0x123456));
    EXPECT_FALSE(button->Clear());
}

TEST_F(PaletteFixture, APaletteClosedFiveSecondsIsFreedAndComesBackWithTheButtonsValue) {
    auto* button = Button<TppAnchorsButton>();
    button->SetAnchors({atTop});
    button->SetDroppedDown(true);
    // The reference turns empty when the palette is freed, which a plain pointer could not tell.
    TComponentRef<TppCustomPalette> first(button->Palette());
    ASSERT_TRUE(first);
    // While dropped down the timer keeps it.
    Tick(button->FreeTimer());
    EXPECT_TRUE(first);
    button->SetDroppedDown(false);
    EXPECT_TRUE(button->FreeTimer()->Enabled());
    // Ticked by hand, so the test need not wait out the interval. With the palette closed the tick
    // frees it, and the button forgets both the palette and the stored panel.
    Tick(button->FreeTimer());
    EXPECT_FALSE(first);
    EXPECT_EQ(button->Palette(), nullptr);
    EXPECT_EQ(button->StoredPanel(), nullptr);
    EXPECT_FALSE(button->FreeTimer()->Enabled());

    // Set while no palette exists: the button alone holds the value, and the palette made by the
    // next drop-down has to pick it up.
    button->SetAnchors({atRight, atBottom});
    button->SetDroppedDown(true);
    auto* palette = dynamic_cast<TppAnchorsPalette*>(button->Palette());
    ASSERT_NE(palette, nullptr);
    // Index 8 is the choice for right and bottom together.
    EXPECT_TRUE(palette->ChoiceButtons()[8]->Down());
}

// A palette whose choice runs a modal loop of its own (the colour dialog of "More
// Colors...", a box shown by the choice's handler) is not freed by its timer meanwhile,
// though it closed up as the dialog took the focus: the choice goes on writing to it once
// the loop returns. It goes once nothing runs in it any more. Clicked through the button's
// widget, as the window system delivers it.
TEST_F(PaletteFixture, APaletteBusyWithAModalLoopOutlivesItsFreeTimer) {
    TppCustomPaletteButton* button = nullptr;
    TComponentRef<TppCustomPalette> palette;
    bool held = false;
    // The pop-up closes as the dialog takes the focus; the dialog's loop runs well past
    // the timer's interval.
    const auto hold = [&] {
        button->SetDroppedDown(false);
        // A fatal failure inside the lambda leaves just the lambda. held then stays false, which
        // the loop below checks.
        ASSERT_TRUE(button->FreeTimer()->Enabled());
        // The condition is never met, so events run for the full 150 ms, about fifteen times the
        // 10 ms interval set below.
        SpinUntil([] { return false; }, 150);
        held = true;
        EXPECT_TRUE(palette);
    };
    const TColor chosen = static_cast<TColor>(0x336699);
    const TColorDialog::THandler previous = TColorDialog::SetHandler([&](TColorDialog& dialog) {
        hold();
        dialog.SetColor(chosen);
        return true;
    });
    // The handler refers to locals of this test. The guard is declared after them, so it removes
    // the handler before they go, even when an assertion leaves the test early.
    const auto restore = qScopeGuard([&] { TColorDialog::SetHandler(previous); });

    // Make builds the button, Choice picks the palette's button to click, and Check looks at the
    // value that arrived once the modal loop had returned.
    struct Case {
        const char* What;
        std::function<TppCustomPaletteButton*()> Make;
        std::function<TSpeedButton*(TppCustomPalette*)> Choice;
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"More Font Colors...", [&] { return ColorButton(ckFont); },
         [](TppCustomPalette* p) { return static_cast<TppColorPalette*>(p)->MoreButton(); },
         [&] {
             EXPECT_EQ(static_cast<TppColorButton*>(button)->Color(), chosen);
             // ColorButton zeroed the count when this case made its button, so 1 stands for this
             // one choice.
             EXPECT_EQ(changes_, 1);
         }},
        {"an anchor whose handler shows a box",
         [&] {
             auto* anchors = Button<TppAnchorsButton>();
             anchors->OnPaletteButtonClick = TNotifyEvent::FromFunction([&](TObject*) { hold(); });
             return anchors;
         },
         [](TppCustomPalette* p) { return p->ChoiceButtons()[8]; },
         [&] {
             EXPECT_EQ(static_cast<TppAnchorsButton*>(button)->Anchors(),
                       (TppAnchors{atRight, atBottom}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        held = false;
        button = c.Make();
        // Shortened before the drop-down, so the timer falls due repeatedly while hold() is
        // spinning.
        button->FreeTimer()->SetInterval(10);
        button->SetDroppedDown(true);
        palette = button->Palette();
        ASSERT_TRUE(palette);
        auto* widget = qobject_cast<QToolButton*>(c.Choice(palette.Get())->Widget());
        ASSERT_NE(widget, nullptr);
        // click() returns after its handlers have run, so hold() is over and held can be tested on
        // the next line.
        widget->click();
        EXPECT_TRUE(held);
        c.Check();
        // With the loop finished nothing keeps the closed palette any longer, and the timer has to
        // free it without a further drop-down.
        EXPECT_TRUE(SpinUntil([&] { return !palette; }, 3000)) << "the idle palette stays";
        EXPECT_EQ(button->Palette(), nullptr);
    }
}

TEST_F(PaletteFixture, AVisibleTornOffColourWindowKeepsItsPalette) {
    TppColorButton* button = ColorButton(ckLine);
    TppColorPalette* palette = PaletteOf(button);
    palette->TearOff();
    TComponentRef<TppToolPaletteWindow> window(palette->FloatingWindow());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Caption(), QStringLiteral("Line Color"));
    ASSERT_NE(palette->WindowTopChoice(), nullptr);
    // A visible torn-off window keeps the palette, so this call must leave it in place.
    button->FreePalette();
    EXPECT_EQ(button->Palette(), palette);
    // A choice in the window reaches the button.
    palette->WindowTopChoice()->Click();
    EXPECT_EQ(changes_, 1);
    EXPECT_TRUE(button->Clear());
    EXPECT_TRUE(palette->WindowTopChoice()->Down());

    // Hidden, the window no longer holds the palette back. The next FreePalette takes both, after
    // which the plain palette pointer must not be used.
    window->Hide();
    button->FreePalette();
    EXPECT_EQ(button->Palette(), nullptr);
    EXPECT_FALSE(window);
}

// The palette closes once torn off; its window goes on following the selection, which
// enables and disables the palette.
TEST_F(PaletteFixture, ATornOffWindowFollowsEnablingWhileItsPaletteIsClosed) {
    TppColorButton* button = ColorButton(ckLine);
    // Disabled before the first drop-down, so the first step of the loop below is a real change.
    button->SetPaletteEnabled(false);
    button->SetDroppedDown(true);
    TppColorPalette* palette = PaletteOf(button);
    palette->TearOff();
    button->SetDroppedDown(false);
    ASSERT_FALSE(palette->Visible());
    ASSERT_NE(palette->WindowMoreButton(), nullptr);
    // Covers both directions and ends enabled, which the click after the loop depends on.
    for (bool enabled : {true, false, true}) {
        button->SetPaletteEnabled(enabled);
        EXPECT_EQ(palette->WindowTopChoice()->Enabled(), enabled);
        EXPECT_EQ(palette->WindowMoreButton()->Enabled(), enabled);
        // The top choice's picture is the palette's, drawn for that state.
        EXPECT_EQ(palette->WindowTopChoice()->Glyph(), palette->TopChoice()->Glyph());
    }
    palette->WindowTopChoice()->Click();
    EXPECT_EQ(changes_, 1);
    EXPECT_TRUE(button->Clear());
}

// The free timer's real interval with a torn-off window that was hidden: the palette and
// its window go, and the button makes a new one that works (AddressSanitizer watches).
TEST_F(PaletteFixture, TearOffHideWaitAndShowAgain) {
    TppColorButton* button = ColorButton(ckFont);
    button->SetDroppedDown(true);
    TppColorPalette* palette = PaletteOf(button);
    palette->TearOff();
    TComponentRef<TppToolPaletteWindow> window(palette->FloatingWindow());
    // The window is hidden before the button closes, since a visible one would keep the palette
    // from being freed.
    palette->FloatingWindow()->Hide();
    button->SetDroppedDown(false);
    ASSERT_TRUE(button->FreeTimer()->Enabled());
    // Waits for the real timer, with a second to spare over its five. From here on palette points
    // to a freed object, so the test goes on with again.
    EXPECT_TRUE(SpinUntil([&] { return button->Palette() == nullptr; }, 6000));
    EXPECT_FALSE(window);
    // Runs the hint timer for 1100 ms after the palette has gone, so that a hint still tied to a
    // freed control would touch it here.
    ppHintShowTimer()->SetEnabled(true);
    SpinUntil([] { return false; }, 1100);

    button->SetDroppedDown(true);
    TppColorPalette* again = PaletteOf(button);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->Visible());
    again->TearOff();
    ASSERT_NE(again->FloatingWindow(), nullptr);
    again->WindowTopChoice()->Click();
    EXPECT_EQ(button->Color(), clWindowText);
}

TEST_F(PaletteFixture, AnchorChoicesPressOnlyAnExactMatch) {
    auto* button = Button<TppAnchorsButton>();
    int clicks = 0;
    button->OnPaletteButtonClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    // No choice stands for left and right together, so none may be pressed, not even one that
    // matches in part.
    button->SetAnchors({atLeft, atRight});
    auto* palette = dynamic_cast<TppAnchorsPalette*>(button->GetDropDownPanel());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->Width(), 69);
    for (TSpeedButton* b : palette->ChoiceButtons())
        EXPECT_FALSE(b->Down()) << b->Tag();
    button->SetDroppedDown(true);
    // Index 4 is the choice without anchors: the click empties the set, presses that choice and
    // closes the palette.
    palette->ChoiceButtons()[4]->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->Anchors(), TppAnchors{});
    EXPECT_TRUE(palette->ChoiceButtons()[4]->Down());
    EXPECT_FALSE(palette->Visible());
}

TEST_F(PaletteFixture, LineStyleChoicesFollowTheirTable) {
    auto* button = Button<TppLineStyleButton>();
    // Set before the palette is first asked for, so the palette has to start from the button's
    // value. psDash is at index 2 of the order below.
    button->SetLineStyle(psDash);
    auto* palette = dynamic_cast<TppLineStylePalette*>(button->GetDropDownPanel());
    ASSERT_NE(palette, nullptr);
    const TPenStyle order[] = {psSolid, psDot, psDash, psDashDot, psDashDotDot};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TppLineStylePalette::ChoiceStyle(i), order[i]);
        EXPECT_EQ(palette->ChoiceButtons()[static_cast<size_t>(i)]->Down(), i == 2) << i;
    }
    // Clicking index 3 must also release index 2, as the choices exclude each other.
    palette->ChoiceButtons()[3]->Click();
    EXPECT_EQ(button->LineStyle(), psDashDot);
    EXPECT_TRUE(palette->ChoiceButtons()[3]->Down());
    EXPECT_FALSE(palette->ChoiceButtons()[2]->Down());
}

TEST_F(PaletteFixture, WithoutDoubleLinesTheirChoicesStayDisabledWhenShown) {
    auto* button = Button<TppLineThicknessButton>();
    // Thickness and style together pick the choice: 4.5 points as a double line is index 11.
    button->SetLineThickness(4.5f);
    button->SetLineStyle(lsDouble);
    button->SetDroppedDown(true);
    auto* palette = dynamic_cast<TppLineThicknessPalette*>(button->Palette());
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->Visible());
    const auto& choices = palette->ChoiceButtons();
    for (size_t i = 0; i < choices.size(); ++i) {
        // The first ten choices stay enabled; those from index 10 on need double lines. The
        // current value is shown pressed even though its choice is disabled.
        EXPECT_EQ(choices[i]->Enabled(), i < 10) << i;
        // 4.5 points double: only the twelfth entry.
        EXPECT_EQ(choices[i]->Down(), i == 11) << i;
    }
    // Takes effect on the palette while it is open, without dropping it down again.
    button->SetDoubleLines(true);
    EXPECT_TRUE(choices[12]->Enabled());
    // Index 1 is a single line of 0.25 points, so one click has to replace both the thickness and
    // the double style.
    choices[1]->Click();
    EXPECT_FLOAT_EQ(button->LineThickness(), 0.25f);
    EXPECT_EQ(button->LineStyle(), lsSingle);
    EXPECT_TRUE(choices[1]->Down());
    EXPECT_FALSE(choices[11]->Down());
}

TEST_F(PaletteFixture, TheBorderPaletteStaysOpenWhileLinesAreToggled) {
    auto* button = Button<TppBorderButton>();
    int clicks = 0;
    button->OnPaletteButtonClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    button->SetDroppedDown(true);
    auto* palette = dynamic_cast<TppBorderPalette*>(button->Palette());
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->NoneButton()->Down());
    // "All" has a black square, "None" a silver one, both crossed in silver.
    EXPECT_EQ(palette->AllButton()->Glyph().pixel(5, 4), qRgb(0, 0, 0));
    EXPECT_EQ(palette->NoneButton()->Glyph().pixel(5, 4), qRgb(192, 192, 192));
    EXPECT_EQ(palette->AllButton()->Glyph().pixel(9, 6), qRgb(192, 192, 192));
    TppBorderGraphic* top = palette->Line(bpTop);
    // A press and a release of the left button on the line toggle it. The positions then hold just
    // the top line, so neither "None" nor "All" is pressed.
    top->MouseDown(mbLeft, {}, 10, 10);
    top->MouseUp(mbLeft, {}, 10, 10);
    EXPECT_TRUE(palette->Visible());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->BorderPositions(), TppBorderPositions{bpTop});
    EXPECT_TRUE(top->Selected());
    EXPECT_FALSE(palette->NoneButton()->Down());
    EXPECT_FALSE(palette->AllButton()->Down());

    palette->AllButton()->Click();
    EXPECT_TRUE(palette->AllButton()->Down());
    for (auto position : {bpLeft, bpTop, bpRight, bpBottom})
        EXPECT_TRUE(palette->Line(position)->Selected()) << position;
    EXPECT_EQ(button->BorderPositions(), (TppBorderPositions{bpLeft, bpTop, bpRight, bpBottom}));
    EXPECT_TRUE(palette->Visible());
    // Taking one line away from all four releases "All", although the other three stay selected.
    top->MouseDown(mbLeft, {}, 10, 10);
    top->MouseUp(mbLeft, {}, 10, 10);
    EXPECT_FALSE(palette->AllButton()->Down());
    EXPECT_FALSE(top->Selected());

    palette->SetPaletteEnabled(false);
    // Disabling hides the lines altogether, while the buttons remain and are disabled.
    EXPECT_FALSE(top->Visible());
    EXPECT_FALSE(palette->AllButton()->Enabled());
}

TEST(BorderGraphic, EachStateHasItsPenAndTheTimerCoolsIt) {
    TOwned<TppBorderGraphic> line(NewObject<TppBorderGraphic>(nullptr));
    line->SetPosition(bpLeft);
    line->SetBounds(0, 0, 20, 35);
    EXPECT_TRUE(line->CoolTimer()->Enabled());
    line->MouseDown(mbLeft, {}, 5, 5);
    line->MouseMove({}, 6, 5);
    EXPECT_TRUE(line->Hot());
    // A tick clears the hot state without any leave event having been sent, and the timer stays on
    // for the next time.
    Tick(line->CoolTimer());
    EXPECT_FALSE(line->Hot());
    EXPECT_TRUE(line->CoolTimer()->Enabled());
}

} // namespace
