// Text in the designer takes the room its component measures for it: an auto-sized text is
// shown at the size it sizes itself to on this machine (the stored layouts were measured
// with other fonts), anchored as it prints, and its text is laid out on the canvas it was
// measured on, so it is never cut.

#include "controls_fixtures.h"

#include "designer/core/controls/kindcontrols.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "report/components/text/label.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"

#include <cmath>

namespace {

int ToScreen(int thousandths, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr));
}

// The width of text in a font as the screen measures it.
int ScreenTextWidth(TFont* font, const QString& text) {
    TScreenCanvas canvas;
    canvas.SetFont(font);
    return canvas.TextWidth(text);
}

class AutoSizedText : public DesignControlTest {
protected:
    // "Sales Trust Account Receipt Number", bold 12 point Arial, sized to its text here and
    // then given the narrower box a layout stored elsewhere holds.
    TppLabel*
    StoredLabel(TAlignment alignment,
                const QString& caption = QStringLiteral("Sales Trust Account Receipt Number")) {
        auto* label = Add<TppLabel>("ppLabReceiptAccountType", 10000, 5000, 20000, 5000);
        label->Font()->SetName(QStringLiteral("Arial"));
        label->Font()->SetSize(12);
        label->Font()->SetStyle({fsBold});
        label->SetAlignment(alignment);
        label->SetCaption(caption);
        measured = label->mmWidth();
        measuredHeight = label->mmHeight();
        label->SetBounds(10000, 5000, 74083, 5027);
        return label;
    }
    int measured = 0;
    int measuredHeight = 0;
};

struct Anchor {
    TAlignment Alignment;
    // Where the shown box's left edge lies, from the stored left and the two widths.
    int (*Left)(int storedLeft, int storedWidth, int measuredWidth);
};

std::string AnchorName(const ::testing::TestParamInfo<Anchor>& info) {
    static const char* const names[] = {"Left", "Right", "Centre"};
    return names[info.param.Alignment];
}

class AnchoredText : public AutoSizedText, public ::testing::WithParamInterface<Anchor> {};

TEST_P(AnchoredText, IsShownAtTheSizeItMeasuresAnchoredAsItPrints) {
    TppLabel* label = StoredLabel(GetParam().Alignment);
    ASSERT_GT(measured, label->mmWidth()); // wider here than where it was stored
    TppDesignControl* control = Control(label);
    EXPECT_EQ(control->Width(), ToScreen(measured, 0));
    EXPECT_EQ(control->Left(), ToScreen(GetParam().Left(10000, 74083, measured), 0));
    EXPECT_GE(control->Width(), ScreenTextWidth(label->Font(), label->Caption()));
    // Showing it changes nothing of the component.
    EXPECT_EQ(label->mmLeft(), 10000);
    EXPECT_EQ(label->mmWidth(), 74083);
}

INSTANTIATE_TEST_SUITE_P(
    EveryAlignment, AnchoredText,
    ::testing::Values(Anchor{taLeftJustify, [](int left, int, int) { return left; }},
                      Anchor{taRightJustify, [](int left, int width,
                                                int measured) { return left + width - measured; }},
                      Anchor{taCenter, [](int left, int width,
                                          int measured) { return left + (width - measured) / 2; }}),
    AnchorName);

// The rightmost column with ink between the top and bottom rows of the dotted outline.
int RightmostInk(const QImage& image, int rows) {
    for (int x = image.width() - 2; x > 0; --x)
        if (InkIn(image, Rect(x, 1, x + 1, rows)) > 0) return x;
    return -1;
}

// The text drawn in its box and in a box with room to spare (left-aligned): the last letter
// reaches as far in both, and nothing lies beyond the box.
void ExpectWhole(const QImage& shown, const QImage& roomy) {
    const int rows = shown.height() - 1;
    EXPECT_EQ(InkIn(roomy, Rect(shown.width(), 1, roomy.width() - 1, rows)), 0);
    EXPECT_NEAR(RightmostInk(shown, rows), RightmostInk(roomy, rows), 1);
    EXPECT_GT(RightmostInk(shown, rows), shown.width() - 8);
}

TEST_F(AutoSizedText, EveryLetterIsShown) {
    TppLabel* label = StoredLabel(taLeftJustify);
    const QImage shown = Draw(label);
    EXPECT_EQ(label->mmHeight(), 5027);
    // A fixed-size text keeps its box.
    label->SetAutoSize(false);
    label->SetBounds(10000, 5000, measured + 20000, 5027);
    EXPECT_EQ(Control(label)->Width(), ToScreen(measured + 20000, 0));
    ExpectWhole(shown, Draw(label));
}

TEST_F(AutoSizedText, ASettingThatLeavesItsSizeAsItWasIsShownAtOnce) {
    TppLabel* label = StoredLabel(taLeftJustify);
    label->SetBounds(10000, 5000, 74083, measuredHeight);
    TppDesignControl* control = Control(label);
    ASSERT_EQ(control->Width(), ToScreen(measured, 0));
    // No longer auto-sized, with the size it had: its own box.
    label->SetAutoSize(false);
    ASSERT_EQ(label->mmWidth(), 74083);
    EXPECT_EQ(control->Width(), ToScreen(74083, 0));
    // Auto-sized again it takes the measured size itself, and a new text measures anew.
    label->SetAutoSize(true);
    EXPECT_EQ(label->mmWidth(), measured);
    EXPECT_EQ(control->Width(), ToScreen(measured, 0));
    label->SetCaption(QStringLiteral("Receipt"));
    EXPECT_EQ(control->Width(), label->GetSpWidth());
    EXPECT_LT(control->Width(), ToScreen(measured, 0) / 2);
}

// A printer measures at 600 pixels per inch, where the text is narrower than on the screen.
class TextOnAPrinter : public AutoSizedText {
protected:
    void SetUp() override {
        noPrinters.reset();
        swap = std::make_unique<TSpoolerOverride>(spooler);
        TFakePrinter& office = spooler.AddPrinter(QStringLiteral("Office"));
        office.PaperNames = {QStringLiteral("A4")};
        office.PaperNumbers = {9};
        office.PaperSizes = {{2100, 2970}};
        office.Metrics.LogPixelsX = 600;
        office.Metrics.LogPixelsY = 600;
        spooler.SetDefaultPrinter(QStringLiteral("Office"));
        ppGetPrinterList()->Refresh();
        AutoSizedText::SetUp();
    }
    void TearDown() override {
        AutoSizedText::TearDown();
        ppFreeSharedPrinter();
        swap.reset();
        ppGetPrinterList()->Refresh();
    }
    TFakeSpooler spooler;
    std::unique_ptr<TSpoolerOverride> swap;
};

TEST_F(TextOnAPrinter, TheTextIsLaidOutAsThePrinterMeasuresItAndIsNotCut) {
    TppLabel* label = StoredLabel(taLeftJustify, QStringLiteral("ppLabReceiptAgentName"));
    ASSERT_NE(dynamic_cast<TppPrinter*>(label->GetPrinter()), nullptr);
    TppDesignControl* control = Control(label);
    EXPECT_EQ(control->Width(), ToScreen(measured, 0));
    // The screen's own glyphs need more room than the printer measured.
    EXPECT_GT(ScreenTextWidth(label->Font(), label->Caption()), control->Width());
    const QImage shown = Draw(label);
    label->SetAutoSize(false);
    label->SetBounds(10000, 5000, measured + 20000, 5027);
    ExpectWhole(shown, Draw(label));
}

} // namespace
