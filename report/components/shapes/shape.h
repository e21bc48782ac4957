#pragma once
// TppShape: a rectangle, square, rounded rectangle or square, ellipse or circle inside its
// bounds. Squares and circles are drawn over the centred square, so only rectangles,
// rounded rectangles and ellipses reach the devices.

#include "platform/graphics/shapetype.h"
#include "report/components/shapes/customgraphic.h"

// Where a shape is drawn inside its box, in screen pixels.
struct TppShapeRect {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    // Both corner radii.
    int Corner = 0;
};

class TppShape : public TppCustomGraphic {
    RL_CLASS(TppShape, TppCustomGraphic)
public:
    explicit TppShape(TComponent* owner);

    TShapeType Shape() const { return shape_; }
    // Always announced, also with the same shape.
    void SetShape(TShapeType value);
    // Inside the pen's half width; squares and circles centred.
    TppShapeRect CalcShapeRect();

    QString GetDefaultPropHint() override;
    void GetDefaultPropEnumNames(TStrings* names) override;

protected:
    void GraphicChanged() override;
    void FillDrawCommand(TppDrawCommand* command) override;

private:
    TShapeType shape_ = stRectangle;
};
