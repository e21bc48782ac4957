/*
 * Declares a shape command and a line command that share the draw command base and add their own
 * drawing settings. Simple values are stored directly, while brushes and pens are owned objects
 * that the setters copy into. Assign and IsEqual extend the base versions, so a field added here
 * needs a decision in both.
 */
#pragma once
// Shape and line draw commands.

#include "platform/graphics/shapetype.h"
#include "report/model/draw/drawcommand.h"

class TBrush;
class TPen;

class TppDrawShape : public TppDrawCommand {
    RL_CLASS(TppDrawShape, TppDrawCommand)
public:
    explicit TppDrawShape(TComponent* owner);

    void Assign(TPersistent* source) override;
    bool IsEqual(const TppDrawCommand* other) const override;

    // The live object, still owned by the command: a change made through it changes the command at
    // once, and the caller must not free it.
    TBrush* Brush() const { return brush_; }
    // Copies.
    void SetBrush(TBrush* value);
    TPen* Pen() const { return pen_; }
    // Copies.
    void SetPen(TPen* value);
    TShapeType ShapeType() const { return shapeType_; }
    void SetShapeType(TShapeType value) { shapeType_ = value; }
    int XCornerRound() const { return xCornerRound_; }
    void SetXCornerRound(int value) { xCornerRound_ = value; }
    int YCornerRound() const { return yCornerRound_; }
    void SetYCornerRound(int value) { yCornerRound_ = value; }

    void BeforeDestruction() override;

private:
    TBrush* brush_;
    TPen* pen_;
    // Has to agree with the default declared for ShapeType in the class definition, as do the
    // corner values below.
    TShapeType shapeType_ = stRectangle;
    int xCornerRound_ = 0;
    int yCornerRound_ = 0;
};

class TppDrawLine : public TppDrawCommand {
    RL_CLASS(TppDrawLine, TppDrawCommand)
public:
    explicit TppDrawLine(TComponent* owner);

    void Assign(TPersistent* source) override;
    // Weight is not compared.
    bool IsEqual(const TppDrawCommand* other) const override;

    TPen* Pen() const { return pen_; }
    // Copies.
    void SetPen(TPen* value);
    TppLinePositionType LinePosition() const { return linePosition_; }
    void SetLinePosition(TppLinePositionType value) { linePosition_ = value; }
    TppLineStyleType LineStyle() const { return lineStyle_; }
    void SetLineStyle(TppLineStyleType value) { lineStyle_ = value; }
    // Points.
    float Weight() const { return weight_; }
    void SetWeight(float value) { weight_ = value; }

    void BeforeDestruction() override;

private:
    // Made in the constructor and freed in BeforeDestruction, so it is valid for calls between the
    // two.
    TPen* pen_;
    TppLinePositionType linePosition_ = lpTop;
    TppLineStyleType lineStyle_ = lsSingle;
    float weight_ = 0;
};
