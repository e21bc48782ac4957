// Rotated text laid out without a font: the box, the baseline and the start point for a
// measured extent, the corner an auto-sized text grows from, and how devices re-anchor a
// command whose measured size changed. Lengths in thousandths of a millimetre.
#include "report/components/text/rotatedtext.h"

#include "report/foundation/borders.h"
#include "report/model/draw/drawtext.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

constexpr double kDegree = 0.017453292519943295;
// The text every row lays out: 20 mm long, 5 mm high.
const TSize kExtent{20000, 5000};

struct GeometryCase {
    const char* why;
    int angle;
    TSize box; // the component's box; ignored with auto size
    bool autoSize;
    TSize expectedBox;
    int expectedLineLength;
    TSize expectedBounds;
    TPoint left, right, centre; // start points by alignment
};

GeometryCase Row(const char* why, int angle, TSize box, bool autoSize, TSize expectedBox,
                 int expectedLineLength, TSize expectedBounds, TPoint left, TPoint right,
                 TPoint centre) {
    return GeometryCase(why, angle, box, autoSize, expectedBox, expectedLineLength, expectedBounds,
                        left, right, centre);
}

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.why;
}

class RotatedGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(RotatedGeometry, BoxBaselineAndStartPoints) {
    const GeometryCase& c = GetParam();
    const TppRotatedGeometry g =
        TppRotatedText::CalcGeometry(c.box, kExtent, c.angle * kDegree, c.autoSize, nullptr);
    EXPECT_EQ((TSize{g.BoxWidth, g.BoxHeight}), c.expectedBox);
    EXPECT_EQ(g.LineLength, c.expectedLineLength);
    EXPECT_EQ(g.LineHeight, kExtent.cy);
    EXPECT_EQ((TSize{g.BoundsWidth, g.BoundsHeight}), c.expectedBounds);
    const TPoint origin{1000, 2000};
    auto start = [&](TAlignment alignment) {
        const TPoint p = TppRotatedText::CalcOriginInBox(c.angle, kExtent, origin, g, alignment);
        return TPoint{p.X - origin.X, p.Y - origin.Y};
    };
    EXPECT_EQ(start(taLeftJustify), c.left);
    EXPECT_EQ(start(taRightJustify), c.right);
    EXPECT_EQ(start(taCenter), c.centre);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotatedGeometry,
    testing::Values(
        // Auto size: the box is the bounds and the text fills its baseline, so every
        // alignment starts at the same corner.
        Row("auto 0: top-left", 0, {}, true, {20000, 5000}, 20000, {20000, 5000}, {0, 0}, {0, 0},
            {0, 0}),
        Row("auto 90: text height wide, text width high, from the bottom-left", 90, {}, true,
            {5000, 20000}, 20000, {5000, 20000}, {0, 20000}, {0, 20000}, {0, 20000}),
        Row("auto 180: from the bottom-right", 180, {}, true, {20000, 5000}, 20000, {20000, 5000},
            {20000, 5000}, {20000, 5000}, {20000, 5000}),
        Row("auto 270: from the top-right", 270, {}, true, {5000, 20000}, 20000, {5000, 20000},
            {5000, 0}, {5000, 0}, {5000, 0}),
        Row("auto 30: left edge, above the turned height", 30, {}, true, {19820, 14330}, 20000,
            {19820, 14330}, {0, 10000}, {0, 10000}, {0, 10000}),
        Row("auto 135: bottom edge, left of the turned height", 135, {}, true, {17675, 17675},
            20000, {17675, 17675}, {14140, 17675}, {14140, 17675}, {14140, 17675}),
        // Fixed size: the baseline is as long as the box allows; right and centred text
        // slide along it by the part the text does not fill.
        Row("fixed 90 in 10 x 40 mm: cos is 0, the baseline is the box height", 90, {10000, 40000},
            false, {10000, 40000}, 40000, {5000, 40000}, {0, 40000}, {0, 20000}, {0, 30000}),
        Row("fixed 180 in a wide box: slides left", 180, {40000, 10000}, false, {40000, 10000},
            40000, {40000, 5000}, {40000, 10000}, {20000, 10000}, {30000, 10000}),
        Row("fixed 270 in a tall box: slides down", 270, {10000, 40000}, false, {10000, 40000},
            40000, {5000, 40000}, {10000, 0}, {10000, 20000}, {10000, 10000}),
        Row("fixed 30 in a wide low box: the height limits the baseline", 30, {60000, 15000}, false,
            {60000, 15000}, 21350, {20992, 15000}, {0, 10670}, {1169, 9995}, {585, 10333}),
        Row("fixed 30, then the width limits it too", 30, {20000, 15000}, false, {20000, 15000},
            20204, {20000, 14428}, {0, 10670}, {177, 10568}, {88, 10619}),
        Row("fixed 135 in a square: slides up-left", 135, {30000, 30000}, false, {30000, 30000},
            37427, {30000, 30000}, {26465, 30000}, {14142, 17677}, {20304, 23839}),
        Row("fixed 315 in a wide box: slides down-right", 315, {30000, 20000}, false,
            {30000, 20000}, 23285, {20000, 20000}, {3535, 0}, {5858, 2323}, {4696, 1161}),
        // A box smaller than the text's height: a level or upright baseline keeps the
        // length of the box side it runs along instead of collapsing (the text would slide
        // out of the box).
        Row("fixed 180, box narrower and lower than the text height", 180, {3000, 4000}, false,
            {3000, 4000}, 3000, {3000, 5000}, {3000, 4000}, {20000, 4000}, {11500, 4000}),
        Row("fixed 90, box wider than high but narrower than the text height", 90, {4000, 3000},
            false, {4000, 3000}, 3000, {5000, 3000}, {0, 3000}, {0, 20000}, {0, 11500})));

TEST(RotatedGeometry, AutoSizeWithAVisibleBorderLeavesRoomForItsLines) {
    TppBorder border(nullptr);
    border.SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    border.SetWeight(3); // 1058 thousandths
    ASSERT_EQ(border.GetMMWeight(), 1058);
    const TppRotatedGeometry g =
        TppRotatedText::CalcGeometry({}, kExtent, 90 * kDegree, true, &border);
    EXPECT_EQ((TSize{g.BoundsWidth, g.BoundsHeight}), (TSize{5000, 20000}));
    EXPECT_EQ((TSize{g.BoxWidth, g.BoxHeight}), (TSize{7116, 22116}));
    EXPECT_EQ(TppRotatedText::CalcOriginInBox(90, kExtent, {}, g, taLeftJustify),
              (TPoint{0, 22116}));
    // The component takes the box, so the start point moved inside the border lines still
    // leaves the whole text inside it.
    EXPECT_EQ(TppRotatedText::CalcAutoSizeRect(90, 5000, 20000, {100, 200}, taLeftJustify, g),
              (TRect{100, 200 - 2116, 100 + 7116, 200 + 20000}));

    border.SetVisible(false);
    const TppRotatedGeometry plain =
        TppRotatedText::CalcGeometry({}, kExtent, 90 * kDegree, true, &border);
    EXPECT_EQ((TSize{plain.BoxWidth, plain.BoxHeight}), (TSize{5000, 20000}));
    // A fixed box is the box whatever the border.
    border.SetVisible(true);
    const TppRotatedGeometry fixed =
        TppRotatedText::CalcGeometry({10000, 40000}, kExtent, 90 * kDegree, false, &border);
    EXPECT_EQ((TSize{fixed.BoxWidth, fixed.BoxHeight}), (TSize{10000, 40000}));
}

TEST(RotatedGeometry, AnEmptyTextHasNothingToSlideAlong) {
    // At 180 degrees an empty text has neither width nor turned height: a baseline of 0.
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
        const TSize empty{0, 5000};
        const TppRotatedGeometry g =
            TppRotatedText::CalcGeometry({}, empty, 180 * kDegree, true, nullptr);
        EXPECT_EQ(g.LineLength, 0);
        EXPECT_FALSE(std::isnan(g.CosRatio) || std::isnan(g.SinRatio));
        EXPECT_EQ(TppRotatedText::CalcOriginInBox(180, empty, {}, g, alignment), (TPoint{0, 5000}));
    }
}

struct RotatedAnchorCase {
    int angle;
    TAlignment alignment;
    TPoint expected; // new top-left of a box grown by 4000 x 6000 at (10000, 20000)
};

void PrintTo(const RotatedAnchorCase& c, std::ostream* os) {
    *os << c.angle << " degrees, alignment " << c.alignment;
}

class RotatedAnchoring : public testing::TestWithParam<RotatedAnchorCase> {};

TppRotatedGeometry Grown() {
    TppRotatedGeometry g;
    g.BoxWidth = g.BoundsWidth = 5000;
    g.BoxHeight = g.BoundsHeight = 8000;
    return g;
}

TEST_P(RotatedAnchoring, KeepsTheCornerTheTextGrowsFrom) {
    const RotatedAnchorCase& c = GetParam();
    const TppRotatedGeometry g = Grown();
    const TRect auto_ =
        TppRotatedText::CalcAutoSizeRect(c.angle, 1000, 2000, {10000, 20000}, c.alignment, g);
    EXPECT_EQ(auto_, (TRect{c.expected.X, c.expected.Y, c.expected.X + 5000, c.expected.Y + 8000}));

    // A command re-measured on a device follows the same rule.
    TOwned<TppDrawText> command(NewObject<TppDrawText>(nullptr));
    command->SetAngle(c.angle);
    command->SetAlignment(c.alignment);
    EXPECT_EQ(TppRotatedText::CalcAlignedRect(command.get(), 10000, 20000, 5000, 8000, 1000, 2000),
              auto_);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotatedAnchoring,
    testing::Values(
        // Up to 90 degrees the text starts low at the left: left keeps the bottom-left.
        RotatedAnchorCase{45, taLeftJustify, {10000, 14000}},
        RotatedAnchorCase{90, taLeftJustify, {10000, 14000}},
        RotatedAnchorCase{45, taRightJustify, {6000, 20000}},
        RotatedAnchorCase{135, taLeftJustify, {6000, 14000}},
        RotatedAnchorCase{180, taRightJustify, {10000, 20000}},
        RotatedAnchorCase{225, taLeftJustify, {6000, 20000}},
        RotatedAnchorCase{270, taRightJustify, {10000, 14000}},
        // 0 counts with the last quarter: left keeps the top-left, right the bottom-right.
        RotatedAnchorCase{0, taLeftJustify, {10000, 20000}},
        RotatedAnchorCase{0, taRightJustify, {6000, 14000}},
        RotatedAnchorCase{300, taLeftJustify, {10000, 20000}},
        // Centred grows to all sides.
        RotatedAnchorCase{135, taCenter, {8000, 17000}},
        RotatedAnchorCase{330, taCenter, {8000, 17000}}));

TEST(RotatedAnchoring, CentredShrinkHalvesTowardZero) {
    const TppRotatedGeometry g = Grown();
    // 3 narrower: the left moves right by 1, not 2.
    EXPECT_EQ(TppRotatedText::CalcAutoSizeRect(90, 5003, 8000, {10000, 20000}, taCenter, g).Left,
              10001);
}

struct LineOriginCase {
    int angle;
    TAlignment alignment;
    TPoint expected; // from (100, 100), the size grew by 10 x 5
};

void PrintTo(const LineOriginCase& c, std::ostream* os) {
    *os << c.angle << " degrees, alignment " << c.alignment;
}

class RotatedLineOrigin : public testing::TestWithParam<LineOriginCase> {};

TEST_P(RotatedLineOrigin, FollowsTheReanchoredBox) {
    const LineOriginCase& c = GetParam();
    TOwned<TppDrawText> command(NewObject<TppDrawText>(nullptr));
    command->SetAngle(c.angle);
    command->SetAlignment(c.alignment);
    EXPECT_EQ(TppRotatedText::CalcLineOrigin({100, 100}, command.get(), 10, 5), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RotatedLineOrigin,
    testing::Values(LineOriginCase{90, taRightJustify, {90, 105}},
                    LineOriginCase{180, taRightJustify, {110, 105}},
                    LineOriginCase{270, taRightJustify, {110, 95}},
                    LineOriginCase{315, taRightJustify, {90, 95}},
                    // Half the change, halves to even: 2.5 gives 2.
                    LineOriginCase{45, taCenter, {95, 102}},
                    LineOriginCase{200, taCenter, {105, 98}},
                    // A left-aligned text keeps its start where its box keeps its corner.
                    LineOriginCase{45, taLeftJustify, {100, 100}},
                    LineOriginCase{200, taLeftJustify, {100, 100}}));

} // namespace
