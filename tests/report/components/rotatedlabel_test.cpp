// Labels turned by an angle: their box sized to the turned text, the corner the text starts
// from, the edges that stay while the text grows, and what the draw command carries.

#include "component_fixtures.h"

#include "platform/graphics/graphics.h"
#include "report/components/text/label.h"
#include "report/components/text/rotatedtext.h"
#include "report/model/draw/drawtext.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The short caption is the beginning of the long one, so changing from one to the other only makes
// the line longer, not higher.
const QString kShort = QStringLiteral("Original");
const QString kLong = QStringLiteral("Original Receipt");

class RotatedLabel : public ComponentTest {
protected:
    // The label sits 40000 from the left and top of a band 100000 high, which leaves it room to
    // grow towards any side. The size of 30000 by 5000 is only a start: the tests expect the box
    // to follow the text once caption and angle are set.
    TppLabel* AddTurned(int angle, const QString& caption) {
        TtsBand* header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 100000);
        auto* label = Add<TppLabel>(header, "Turned", 40000, 40000, 30000, 5000);
        label->Font()->SetName(QStringLiteral("Arial"));
        label->Font()->SetSize(14);
        label->SetCaption(caption);
        label->SetAngle(angle);
        return label;
    }
    // The extent is that of the unturned line whatever the angle: cx runs along the text and cy
    // across it. That is why the cases below swap or combine the two themselves.
    TSize Extent(TppLabel* label) {
        return TppRotatedText::MeasureText(nullptr, label->Caption(), taLeftJustify, label->Angle(),
                                           label->Font());
    }
};

// Rounds to the nearest whole number, where a bare cast would cut the fraction off and could put
// an expected size one unit short.
int Nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

TEST_F(RotatedLabel, TheBoxHoldsTheTurnedTextWhichStartsAtTheCornerOfItsAngle) {
    struct Case {
        int angle;
        // Box and start point from the text's extent (tw, th).
        TSize (*box)(TSize extent);
        TPoint (*origin)(TSize box, TSize extent);
    };
    // Take an extent of 20000 by 5000. At 90 degrees the box is 5000 by 20000 and the text starts
    // at (0, 20000), its bottom left; at 180 it starts at (20000, 5000) and at 270 at (5000, 0).
    // At 45 both sides are 14140 + 3535 = 17675 and the start is (0, 17675 - 3535) = (0, 14140).
    const Case cases[] = {
        {90,
         [](TSize e) {
             return TSize{e.cy, e.cx};
         },
         [](TSize b, TSize) {
             return TPoint{0, b.cy};
         }},
        {180, [](TSize e) { return e; },
         [](TSize b, TSize) {
             return TPoint{b.cx, b.cy};
         }},
        {270,
         [](TSize e) {
             return TSize{e.cy, e.cx};
         },
         [](TSize b, TSize) {
             return TPoint{b.cx, 0};
         }},
        // Sine and cosine of 45 degrees to three places.
        {45,
         [](TSize e) {
             return TSize{Nearest(0.707 * e.cx + 0.707 * e.cy),
                          Nearest(0.707 * e.cy + 0.707 * e.cx)};
         },
         [](TSize b, TSize e) {
             return TPoint{0, b.cy - Nearest(0.707 * e.cy)};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TppLabel* label = AddTurned(c.angle, kShort);
        const TSize extent = Extent(label);
        // The text must be clearly longer than high, or a box with its sides left unswapped could
        // pass for a turned one.
        ASSERT_GT(extent.cx, 2 * extent.cy);
        const TSize box = c.box(extent);
        EXPECT_EQ(label->mmWidth(), box.cx);
        EXPECT_EQ(label->mmHeight(), box.cy);
        const TPoint origin = c.origin(box, extent);
        EXPECT_EQ(label->RotatedOriginLeft(), origin.X);
        EXPECT_EQ(label->RotatedOriginTop(), origin.Y);

        // The draw command must carry the same angle, box and start point as the label.
        auto* text = CommandOf<TppDrawText>(Generate(), label);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Angle(), c.angle);
        EXPECT_EQ(text->RotatedOriginLeft(), origin.X);
        EXPECT_EQ(text->RotatedOriginTop(), origin.Y);
        EXPECT_EQ(text->Width(), box.cx);
        EXPECT_EQ(text->Height(), box.cy);
        EXPECT_EQ(text->Text(), kShort);
        // The next round adds another band called Header1, so this one is freed first; the label
        // is not used after this.
        label->Band()->Free();
    }
}

TEST_F(RotatedLabel, GrowingTextKeepsTheCornerItGrowsFrom) {
    struct Case {
        int angle;
        TAlignment alignment;
        bool keepsLeft; // else the right edge stays
        bool keepsTop;  // else the bottom edge stays
    };
    // The edges that stay meet where the text is anchored. At 90 degrees the line runs upwards:
    // left-justified text is held at its start, so the bottom stays, and right-justified text at
    // its end, so the top stays. At 315 it runs down to the right, and right-justified text is
    // held at the bottom right corner.
    const Case cases[] = {
        {0, taLeftJustify, true, true},      {0, taRightJustify, false, true},
        {45, taLeftJustify, true, false},    {90, taLeftJustify, true, false},
        {90, taRightJustify, true, true},    {180, taLeftJustify, false, false},
        {270, taLeftJustify, false, true},   {270, taRightJustify, true, false},
        {315, taRightJustify, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.angle).arg(c.alignment).toStdString());
        TppLabel* label = AddTurned(c.angle, kShort);
        // The alignment is set before the box is noted, so the difference between before and after
        // comes from the caption alone.
        label->SetAlignment(c.alignment);
        const TRect before{label->mmLeft(), label->mmTop(), label->mmLeft() + label->mmWidth(),
                           label->mmTop() + label->mmHeight()};
        label->SetCaption(kLong);
        const TRect after{label->mmLeft(), label->mmTop(), label->mmLeft() + label->mmWidth(),
                          label->mmTop() + label->mmHeight()};
        // A box that had not changed at all would pass the edge checks below, so the change itself
        // is checked first.
        EXPECT_NE(after, before);
        if (c.keepsLeft)
            EXPECT_EQ(after.Left, before.Left);
        else
            EXPECT_EQ(after.Right, before.Right);
        if (c.keepsTop)
            EXPECT_EQ(after.Top, before.Top);
        else
            EXPECT_EQ(after.Bottom, before.Bottom);
        label->Band()->Free();
    }
}

TEST_F(RotatedLabel, AFixedBoxLaysTheTextOutAgainWhenTheCaptionChanges) {
    TppLabel* label = AddTurned(90, kShort);
    // Automatic sizing is turned off before the bounds are set, so the box keeps its height of
    // 60000 and only the start point can answer to the new caption.
    label->SetAutoSize(false);
    label->SetAlignment(taCenter);
    label->SetBounds(40000, 40000, 10000, 60000);
    const int top = label->RotatedOriginTop();
    label->SetCaption(kLong);
    EXPECT_EQ(label->mmHeight(), 60000);
    // Centred along the whole height: the longer text starts lower.
    const int growth = Extent(label).cx -
                       TppRotatedText::MeasureText(nullptr, kShort, taCenter, 90, label->Font()).cx;
    // A centred line of length n starts at (60000 + n) / 2 from the top: 40000 for a length of
    // 20000 and 48000 for 36000, so growth of 16000 moves it by 8000. The tolerance of 1 takes up
    // the rounding when lengths are halved.
    EXPECT_NEAR(label->RotatedOriginTop() - top, growth / 2, 1);
}

} // namespace
