/*
 * Works out where a shape lies inside its box and describes it to a draw command in thousandths of
 * a millimetre. CalcShapeRect does the geometry in screen pixels, for the design size or, while
 * printing, for the print rectangle; FillDrawCommand converts the result and moves it to the place
 * on the page. Squares and circles exist only up to that point, where they become plain types with
 * square bounds. GraphicChanged keeps the component's transparency equal to the brush being clear.
 */
#include "report/components/shapes/shape.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/language.h"
#include "report/foundation/units.h"
#include "report/model/draw/drawshape.h"

#include <algorithm>

RL_DEFINE_CLASS(TppShape) {
    using T = TppShape;
    b.Property("Anchors", &T::Anchors, &T::SetAnchors).Default(TppAnchors{atLeft, atTop});
    b.Property("Brush", &T::Brush, &T::SetBrush);
    b.Field("OnDrawCommandClick", &T::OnDrawCommandClick);
    b.Field("OnDrawCommandCreate", &T::OnDrawCommandCreate);
    b.Property("ParentHeight", &T::ParentHeight, &T::SetParentHeight).Default(false);
    b.Property("ParentWidth", &T::ParentWidth, &T::SetParentWidth).Default(false);
    b.Property("Pen", &T::Pen, &T::SetPen);
    b.Property("ReprintOnOverFlow", &T::ReprintOnOverFlow, &T::SetReprintOnOverFlow).Default(false);
    b.Property("Shape", &T::Shape, &T::SetShape).Default(stRectangle);
    b.Property("StretchWithParent", &T::StretchWithParent, &T::SetStretchWithParent).Default(false);
    b.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    b.Property("Left", &T::GetLeft, &T::SetLeft).Stored(false);
    b.Property("Top", &T::GetTop, &T::SetTop).Stored(false);
    b.Property("Width", &T::GetWidth, &T::SetWidth).Stored(false);
    b.Property("Height", &T::GetHeight, &T::SetHeight).Stored(false);
}

namespace {

// Axis 0 converts with the horizontal screen resolution, axis 1 with the vertical one.
int MMToScreen(int thousandths, int axis) {
    return static_cast<int>(ppMMThousandthsToUnits(thousandths, utScreenPixels, axis, nullptr));
}
} // namespace

TppShape::TppShape(TComponent* owner) : TppCustomGraphic(owner) {
    SetDrawCommandClass(TppDrawShape::StaticClass());
    SetDefaultPropName(QStringLiteral("Shape"));
    SetDefaultPropEditType(peEnumerated);
}

void TppShape::SetShape(TShapeType value) {
    PropertyChanging(QStringLiteral("Shape"));
    shape_ = value;
    GraphicChanged();
}

void TppShape::GraphicChanged() {
    inherited::GraphicChanged();
    const bool clear = Brush()->Style() == bsClear;
    // Compared first, so a change of pen or brush that leaves the clear state as it was does not
    // set the transparency again.
    if (Transparent() != clear) SetTransparent(clear);
}

TppShapeRect TppShape::CalcShapeRect() {
    // Halves are whole pixels: a pen of 1 insets nothing, a pen of 3 insets one pixel on each
    // side. The far edges take off the same half twice, because they are counted from X1 and Y1,
    // which already hold it once.
    const int penWidth = Pen()->Width();
    TppShapeRect r;
    r.X1 = penWidth / 2;
    r.Y1 = penWidth / 2;
    int width = GetSpWidth();
    int height = GetSpHeight();
    if (GetPrinting()) {
        width = MMToScreen(PrintRect().Width(), 0);
        height = MMToScreen(PrintRect().Height(), 1);
    }
    r.X2 = r.X1 + width - 2 * (penWidth / 2);
    r.Y2 = r.Y1 + height - 2 * (penWidth / 2);
    const int side = std::min(width, height);
    // A circle in a box of 100 by 60 with a pen of 3 starts as 1, 1 to 99, 59; side is 60, so dx
    // is 20 and dy 0, which gives 21, 1 to 79, 59. Its Corner is 60 / 4 = 15, taken from the full
    // side before the pen's inset.
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        const int dx = (width - side) / 2;
        const int dy = (height - side) / 2;
        r.X1 += dx;
        r.Y1 += dy;
        r.X2 -= dx;
        r.Y2 -= dy;
    }
    r.Corner = side / 4;
    return r;
}

void TppShape::FillDrawCommand(TppDrawCommand* command) {
    inherited::FillDrawCommand(command);
    auto* shape = dynamic_cast<TppDrawShape*>(command);
    if (!shape) return;
    const TppShapeRect r = CalcShapeRect();
    // Edges are converted first and subtracted afterwards, so the size comes from the same rounded
    // left and top as the position.
    const int x1 = ppScreenPixelsToMMThousandths(r.X1, 0);
    const int y1 = ppScreenPixelsToMMThousandths(r.Y1, 1);
    shape->SetBounds(x1 + PrintRect().Left, y1 + PrintRect().Top,
                     ppScreenPixelsToMMThousandths(r.X2, 0) - x1,
                     ppScreenPixelsToMMThousandths(r.Y2, 1) - y1);
    shape->SetBrush(Brush());
    shape->SetPen(Pen());
    shape->SetXCornerRound(ppScreenPixelsToMMThousandths(r.Corner, 0));
    shape->SetYCornerRound(ppScreenPixelsToMMThousandths(r.Corner, 1));
    // The plain types suffice because CalcShapeRect has already made the bounds of these three
    // square.
    switch (shape_) {
    case stSquare:
        shape->SetShapeType(stRectangle);
        break;
    case stRoundSquare:
        shape->SetShapeType(stRoundRect);
        break;
    case stCircle:
        shape->SetShapeType(stEllipse);
        break;
    default:
        shape->SetShapeType(shape_);
        break;
    }
}

QString TppShape::GetDefaultPropHint() {
    return ppGetLanguageText(118);
}

void TppShape::GetDefaultPropEnumNames(TStrings* names) {
    if (!names) return;
    for (int text = 318; text <= 323; ++text)
        names->Add(ppGetLanguageText(text));
}
