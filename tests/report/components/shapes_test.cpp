// Shapes and lines: where a shape is drawn inside its box, what their draw commands carry,
// a line's weight and pen width in step, transparency from the brush, and the designer's
// record of their changes.

#include "component_fixtures.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawshape.h"

#include <gtest/gtest.h>

namespace {

// Goes through the unit routine with no printer given. The axis matters where resolutions differ:
// callers use 0 for horizontal distances and the corner rounding, and 1 for vertical ones.
int FromScreen(int pixels, int axis = 0) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}

class Shapes : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        header = AddBand(TtsHeaderBand::StaticClass(), "Header1", 60000);
    }
    // Set anew for each test, since googletest builds a fresh fixture object every time. The tests
    // below put their shapes and lines on this band.
    TtsBand* header = nullptr;
};

TEST_F(Shapes, TheShapeSitsInsideHalfThePenAndSquaresAndCirclesAreCentred) {
    // The rect holds left, top, right and bottom edges in pixels, then the corner rounding. The
    // inset is half the pen, rounded down: a pen of 3 gives 1, a pen of 1 gives 0. The circle then
    // has 38 x 18 left, takes the shorter side 18 and is centred by (38 - 18) / 2 = 10, so it runs
    // from 11 to 29 across and from 1 to 19 down.
    struct Case {
        TShapeType shape;
        int pen;
        TppShapeRect rect;
        TShapeType drawn;
    };
    // A box of 40 x 20 screen pixels.
    const Case cases[] = {
        {stCircle, 3, {1 + 10, 1, 1 + 40 - 2 - 10, 1 + 20 - 2, 5}, stEllipse},
        {stRectangle, 4, {2, 2, 2 + 40 - 4, 2 + 20 - 4, 5}, stRectangle},
        {stSquare, 1, {10, 0, 30, 20, 5}, stRectangle},
        {stRoundSquare, 2, {1 + 10, 1, 1 + 40 - 2 - 10, 1 + 20 - 2, 5}, stRoundRect},
        {stRoundRect, 1, {0, 0, 40, 20, 5}, stRoundRect},
        {stEllipse, 1, {0, 0, 40, 20, 5}, stEllipse},
    };
    // Each turn builds its own shape and frees it at the end, so the name Shape1 can be used again
    // and the next Generate does not lay out the previous shape as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        auto* shape = Add<TppShape>(header, "Shape1", 0, 0, 0, 0);
        shape->SetSpBounds(20, 10, 40, 20);
        shape->SetShape(c.shape);
        shape->Pen()->SetWidth(c.pen);
        const TppShapeRect r = shape->CalcShapeRect();
        EXPECT_EQ(r.X1, c.rect.X1);
        EXPECT_EQ(r.Y1, c.rect.Y1);
        EXPECT_EQ(r.X2, c.rect.X2);
        EXPECT_EQ(r.Y2, c.rect.Y2);
        EXPECT_EQ(r.Corner, c.rect.Corner);

        auto* command = CommandOf<TppDrawShape>(Generate(), shape);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->ShapeType(), c.drawn);
        // Page positions are 10000 further right and down than positions in the band. The inset of
        // the drawn shape is added on top of that, so the command's box is the drawn shape and not
        // the component's box.
        EXPECT_EQ(command->Left(), 10000 + shape->mmLeft() + FromScreen(c.rect.X1));
        EXPECT_EQ(command->Top(), 10000 + shape->mmTop() + FromScreen(c.rect.Y1, 1));
        // Both edges are converted first and then subtracted. Converting the pixel difference
        // instead, 29 - 11 = 18 for the circle, could round to a value one thousandth away.
        EXPECT_EQ(command->Width(), FromScreen(c.rect.X2) - FromScreen(c.rect.X1));
        EXPECT_EQ(command->Height(), FromScreen(c.rect.Y2, 1) - FromScreen(c.rect.Y1, 1));
        EXPECT_EQ(command->XCornerRound(), FromScreen(5));
        EXPECT_EQ(command->Pen()->Width(), c.pen);
        shape->Free();
    }
}

TEST_F(Shapes, AClearBrushMakesTheShapeTransparent) {
    auto* shape = Add<TppShape>(header, "Shape1", 0, 0, 20000, 10000);
    EXPECT_FALSE(shape->Transparent());
    shape->Brush()->SetStyle(bsClear);
    EXPECT_TRUE(shape->Transparent());
    // A shape has no background of its own, so the colour goes to the brush. Passing false for
    // transparent must also undo the bsClear set above, or the shape would stay transparent.
    shape->SetBackgroundColor(clYellow, false);
    EXPECT_FALSE(shape->Transparent());
    EXPECT_EQ(shape->Brush()->Color(), clYellow);
    // Both variables start with the opposite of what is expected, so the checks fail if
    // GetBackgroundColor leaves either one unwritten.
    TColor color = clNone;
    bool transparent = true;
    shape->GetBackgroundColor(color, transparent);
    EXPECT_EQ(color, clYellow);
    EXPECT_FALSE(transparent);
    // Without a font, the font colour call acts on the pen: asking for transparent turns the pen's
    // style to psClear.
    shape->SetFontColor(clRed, true);
    EXPECT_EQ(shape->Pen()->Style(), psClear);
    EXPECT_FALSE(shape->HasFont());
}

TEST_F(Shapes, ALinesWeightAndPenWidthStayInStep) {
    auto* line = Add<TppLine>(header, "Line1", 0, 0, 50000, 1588);
    // One pixel of pen width stands for 0.75 points, and the conversion runs both ways. Setting
    // 1.5 points gives 1.5 / 0.75 = 2 pixels, and setting 3 pixels gives 3 * 0.75 = 2.25 points.
    EXPECT_FLOAT_EQ(line->Weight(), 0.75f);
    EXPECT_EQ(line->Pen()->Width(), 1);
    EXPECT_TRUE(line->Transparent());
    EXPECT_EQ(line->Brush()->Style(), bsClear);
    line->SetWeight(1.5f);
    EXPECT_EQ(line->Pen()->Width(), 2);
    EXPECT_FLOAT_EQ(line->Weight(), 1.5f);
    line->Pen()->SetWidth(3);
    EXPECT_FLOAT_EQ(line->Weight(), 2.25f);
    // Halves to even: 2.625 points are 3.5 pixels.
    line->SetWeight(2.625f);
    EXPECT_EQ(line->Pen()->Width(), 4);
    // Layouts before version 3000 kept only the pen width.
    line->Pen()->SetWidth(2);
    line->ConvertVersion(2500);
    EXPECT_FLOAT_EQ(line->Weight(), 1.5f);
}

TEST_F(Shapes, ALineCommandCarriesItsSideStyleWeightAndPen) {
    auto* line = Add<TppLine>(header, "Line1", 265, 1000, 202407, 1588);
    line->SetPosition(lpBottom);
    line->SetStyle(lsDouble);
    line->Pen()->SetStyle(psDashDotDot);
    line->SetWeight(1.5f);
    auto* command = CommandOf<TppDrawLine>(Generate(), line);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->LinePosition(), lpBottom);
    EXPECT_EQ(command->LineStyle(), lsDouble);
    EXPECT_FLOAT_EQ(command->Weight(), 1.5f);
    EXPECT_EQ(command->Pen()->Style(), psDashDotDot);
    EXPECT_EQ(command->Pen()->Width(), 2);
    // The command takes the whole component box, moved by 10000 each way: 265 becomes 10265 and
    // 1000 becomes 11000. Neither lpBottom nor the weight shifts or shrinks it.
    EXPECT_EQ(command->Left(), 10265);
    EXPECT_EQ(command->Top(), 11000);
    EXPECT_EQ(command->Width(), 202407);
    EXPECT_EQ(command->Height(), 1588);
}

TEST_F(Shapes, ChoicesOfTheDefaultPropertyAreTheLibraryTexts) {
    auto* shape = Add<TppShape>(header, "Shape1", 0, 0, 20000, 10000);
    auto* line = Add<TppLine>(header, "Line1", 0, 0, 20000, 10000);
    TStringList shapes;
    TStringList sides;
    shape->GetDefaultPropEnumNames(&shapes);
    line->GetDefaultPropEnumNames(&sides);
    // CommaText puts quotes round entries that contain a space, which is why only the two rounded
    // names are quoted here. The order of the entries is checked too.
    EXPECT_EQ(shapes.CommaText(),
              "Rectangle,Square,\"Rounded Rectangle\",\"Rounded Square\",Ellipse,Circle");
    EXPECT_EQ(sides.CommaText(), "Top,Bottom,Left,Right");
    EXPECT_EQ(shape->GetDefaultPropHint(), "Shape Types");
    EXPECT_EQ(line->GetDefaultPropHint(), "Line Types");
    EXPECT_EQ(shape->DefaultPropName(), "Shape");
    EXPECT_EQ(line->DefaultPropName(), "Position");
    EXPECT_EQ(line->DefaultPropEditType(), peEnumerated);
}

TEST_F(Shapes, TheDesignerRecordsEveryStyleAndShapeSetEvenWhenUnchanged) {
    auto* designer = NewObject<TRecordingDesigner>(form.get());
    report->SetReportDesigner(designer);
    auto* shape = Add<TppShape>(header, "Shape1", 0, 0, 20000, 10000);
    auto* line = Add<TppLine>(header, "Line1", 0, 0, 20000, 10000);
    // Drops whatever was recorded while the components were being added, so the exact comparison
    // below sees just the three setter calls.
    designer->messages.clear();
    // SetShape and SetStyle send their message without comparing old and new values, while
    // SetPosition compares first. The list is matched whole and in order, so a third message would
    // fail the test.
    shape->SetShape(stRectangle);
    line->SetStyle(lsSingle);
    line->SetPosition(lpTop); // unchanged: nothing
    EXPECT_EQ(designer->messages,
              QStringList({QStringLiteral("%1 Shape1").arg(ppdmPropertyChange),
                           QStringLiteral("%1 Line1").arg(ppdmPropertyChange)}));
}

} // namespace
