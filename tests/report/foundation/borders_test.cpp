/*
 * Drives a TppBorder through its setters, its Assign and the free function ppBorderInsetPoint, and
 * checks the values, pixel sizes and points that come out. The border's owner carries a recording
 * designer, so a setter call leaves two traces: a line in designer->calls and a step of the
 * changes counter. The inset tests build on the weight conversion, since a point moves by the
 * border's weight in pixels of the printer or, without one, of the screen.
 * ppSetPrinterResolutionFunc changes shared state, so the test that uses it puts null back at its
 * end.
 */
#include "fixtures.h"

#include "report/foundation/borders.h"
#include "report/foundation/units.h"

#include <gtest/gtest.h>

namespace {

class BorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner = NewObject<TppProbe>(nullptr);
        designer = NewObject<TTestDesigner>(nullptr);
        owner->SetComponentDesigner(designer);
        border = NewObject<TppBorder>(owner);
        border->OnChange = TNotifyEvent::FromFunction([this](TObject*) { ++changes; });
    }
    // Users go before what they point to: the border before its owner, the owner before its
    // designer.
    void TearDown() override {
        border->Free();
        owner->Free();
        designer->Free();
    }
    TppProbe* owner = nullptr;
    TTestDesigner* designer = nullptr;
    TppBorder* border = nullptr;
    int changes = 0;
};

TEST_F(BorderTest, StartsInvisibleBlackSolidOnePoint) {
    EXPECT_TRUE(border->BorderPositions().Empty());
    EXPECT_EQ(border->Color(), clBlack);
    EXPECT_EQ(border->Style(), psSolid);
    EXPECT_FALSE(border->Visible());
    EXPECT_FLOAT_EQ(border->Weight(), 1.0f);
    EXPECT_EQ(border->GetOwner(), owner);
}

TEST_F(BorderTest, PositionsDecideVisibilityAndKeepThePreviousOnes) {
    border->SetBorderPositions(TppBorderPositions{bpTop});
    EXPECT_TRUE(border->Visible());
    border->SetBorderPositions(TppBorderPositions{});
    EXPECT_FALSE(border->Visible());
    // Previous means the set held just before the last call, here {bpTop} replaced by {}.
    EXPECT_EQ(border->PreviousBorderPositions(), TppBorderPositions{bpTop});
    EXPECT_EQ(designer->calls,
              (QStringList{"changing Border.Positions", "changing Border.Positions"}));
    EXPECT_EQ(changes, 2);
}

TEST_F(BorderTest, EverySetterAnnouncesAndFiresEvenWhenUnchanged) {
    border->SetColor(clBlack);
    border->SetStyle(psSolid);
    border->SetVisible(false);
    border->SetWeight(1.0f);
    EXPECT_EQ(designer->calls, (QStringList{"changing Border.Color", "changing Border.Style",
                                            "changing Border.Visible", "changing Border.Weight"}));
    EXPECT_EQ(changes, 4);
}

TEST_F(BorderTest, AssignCopiesThroughTheSettersAndRefusesOtherClasses) {
    TOwned<TppBorder> source(NewObject<TppBorder>(nullptr));
    source->SetBorderPositions(TppBorderPositions{bpLeft, bpBottom});
    source->SetColor(clRed);
    source->SetStyle(psDot);
    source->SetWeight(2.5f);
    border->Assign(source.get());
    EXPECT_EQ(border->BorderPositions(), (TppBorderPositions{bpLeft, bpBottom}));
    EXPECT_EQ(border->Color(), clRed);
    EXPECT_EQ(border->Style(), psDot);
    EXPECT_TRUE(border->Visible());
    EXPECT_FLOAT_EQ(border->Weight(), 2.5f);
    // Five values, five setter calls: visibility is assigned by itself, not left to follow from
    // the positions.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(designer->calls.size(), 5);

    TOwned<TPen> pen(NewObject<TPen>());
    EXPECT_THROW(border->Assign(pen.get()), EConvertError);
}

TEST_F(BorderTest, WeightsInThousandthsAndScreenPixels) {
    struct Case {
        float weight;
        int mm;
        int pixels;
    };
    // 96 pixels per inch on the screen.
    const Case cases[] = {{1.0f, 353, 1}, {0.1f, 35, 1}, {3.0f, 1058, 4}, {72.0f, 25400, 96}};
    // One point is 1/72 inch, so 3 points are 3 * 25400 / 72 = 1058.3 thousandths of a millimetre
    // and 3 * 96 / 72 = 4 pixels. 0.1 point would be 0.13 pixel, which is raised to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weight);
        border->SetWeight(c.weight);
        EXPECT_EQ(border->GetMMWeight(), c.mm);
        EXPECT_EQ(border->GetScreenPixelWeight(), c.pixels);
    }
}

// A printer of 72 pixels per inch across and 144 down.
int FakeResolution(TObject* printer, int axis) {
    // Anything but a probe, null included, has resolution 0.
    return dynamic_cast<TppProbe*>(printer) ? (axis == 0 ? 72 : 144) : 0;
}

TEST_F(BorderTest, InsetPointMovesByQuadrantForTheSidesThatHaveLines) {
    ppSetPrinterResolutionFunc(&FakeResolution);
    TOwned<TppProbe> printer(NewObject<TppProbe>(nullptr));
    border->SetWeight(1.0f); // 1 pixel across, 2 down on the printer
    struct Case {
        int angle;
        TppBorderPositions sides;
        TPoint expected;
    };
    const TppBorderPositions all{bpLeft, bpTop, bpRight, bpBottom};
    const Case cases[] = {
        {0, TppBorderPositions{bpTop}, {100, 202}},
        {0, all, {101, 202}},
        {45, TppBorderPositions{bpLeft, bpBottom}, {101, 198}},
        {90, all, {101, 198}},
        {91, all, {99, 198}},
        {180, TppBorderPositions{bpLeft, bpTop}, {100, 200}},
        {181, all, {99, 202}},
        {270, TppBorderPositions{bpRight}, {99, 200}},
        {271, all, {101, 202}},
        {-90, TppBorderPositions{bpRight, bpBottom}, {100, 200}},
        {45, TppBorderPositions{}, {100, 200}},
    };
    // Angles 1 to 90 use left and bottom, 91 to 180 right and bottom, 181 to 270 right and top, 0
    // and 271 left and top. A side without a line moves nothing. -90 is not folded into 270, or
    // its right side would give 99.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        border->SetBorderPositions(c.sides);
        // No case expects -1, so a pass shows that both coordinates were written from 200 (top)
        // and 100 (left).
        TPoint p{-1, -1};
        ppBorderInsetPoint(*border, c.angle, p, printer.get(), 200, 100);
        EXPECT_EQ(p, c.expected);
    }
    ppSetPrinterResolutionFunc(nullptr);
}

TEST_F(BorderTest, InsetPointWithoutPrinterUsesTheScreenPixelWeight) {
    border->SetBorderPositions(TppBorderPositions{bpLeft, bpBottom});
    border->SetWeight(0.1f); // rounds to 0, kept at 1
    TPoint p;
    // Top 10 and left 20 with left and bottom lines: x becomes 20 + 1 and y 10 - 1.
    ppBorderInsetPoint(*border, 45, p, nullptr, 10, 20);
    EXPECT_EQ(p, Point(21, 9));
    border->SetWeight(3.0f); // 4 pixels
    ppBorderInsetPoint(*border, 45, p, nullptr, 10, 20);
    EXPECT_EQ(p, Point(24, 6));
}

} // namespace
