/*
 * Implements two draw commands, one for a shape with a brush and a pen and one for a line with a
 * pen. Both own their graphics objects from the constructor until BeforeDestruction, and take new
 * settings by copying into them, so the pointers handed out by Brush and Pen stay the same in
 * between. Assign copies the state of a command of the same kind after the inherited part, and
 * IsEqual compares such state by value.
 */
#include "report/model/draw/drawshape.h"

#include "platform/graphics/graphics.h"

RL_DEFINE_CLASS(TppDrawShape) {
    b.Property("Brush", &TppDrawShape::Brush, &TppDrawShape::SetBrush);
    b.Property("Pen", &TppDrawShape::Pen, &TppDrawShape::SetPen);
    b.Property("ShapeType", &TppDrawShape::ShapeType, &TppDrawShape::SetShapeType)
        .Default(stRectangle);
    b.Property("XCornerRound", &TppDrawShape::XCornerRound, &TppDrawShape::SetXCornerRound)
        .Default(0);
    b.Property("YCornerRound", &TppDrawShape::YCornerRound, &TppDrawShape::SetYCornerRound)
        .Default(0);
    b.Property("DataType", &TppDrawShape::DataType, &TppDrawShape::SetDataType).Default(dtGraphic);
}

TppDrawShape::TppDrawShape(TComponent* owner)
    : TppDrawCommand(owner), brush_(new TBrush), pen_(new TPen) {
    // The class definition above declares this same value as the DataType default, so the two have
    // to change together.
    SetDataType(dtGraphic);
}

void TppDrawShape::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(brush_);
    FreeAndNil(pen_);
}

void TppDrawShape::SetBrush(TBrush* value) {
    // Null is ignored and leaves the current brush as it is, so brush_ is never null while the
    // command is in use.
    if (value) brush_->Assign(value);
}

void TppDrawShape::SetPen(TPen* value) {
    if (value) pen_->Assign(value);
}

void TppDrawShape::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawShape*>(source);
    // A source of another kind still gives its inherited part; the shape fields then keep their
    // values.
    if (!other) return;
    shapeType_ = other->shapeType_;
    xCornerRound_ = other->xCornerRound_;
    yCornerRound_ = other->yCornerRound_;
    brush_->Assign(other->brush_);
    pen_->Assign(other->pen_);
}

bool TppDrawShape::IsEqual(const TppDrawCommand* other) const {
    // The cheaper way out comes first: commands that differ in the inherited part are never cast.
    // Brushes and pens are compared by their settings because each command has its own objects,
    // and comparing pointers would make two equal shapes differ.
    if (!inherited::IsEqual(other)) return false;
    auto* s = dynamic_cast<const TppDrawShape*>(other);
    return s && brush_->Color() == s->brush_->Color() && brush_->Style() == s->brush_->Style() &&
           pen_->Color() == s->pen_->Color() && pen_->Style() == s->pen_->Style() &&
           pen_->Width() == s->pen_->Width() && shapeType_ == s->shapeType_ &&
           xCornerRound_ == s->xCornerRound_ && yCornerRound_ == s->yCornerRound_;
}

// --- TppDrawLine ------------------------------------------------------------------------------

RL_DEFINE_CLASS(TppDrawLine) {
    b.Property("Pen", &TppDrawLine::Pen, &TppDrawLine::SetPen);
    b.Property("LinePosition", &TppDrawLine::LinePosition, &TppDrawLine::SetLinePosition)
        .Default(lpTop);
    b.Property("LineStyle", &TppDrawLine::LineStyle, &TppDrawLine::SetLineStyle).Default(lsSingle);
    b.Property("Weight", &TppDrawLine::Weight, &TppDrawLine::SetWeight);
    b.Property("DataType", &TppDrawLine::DataType, &TppDrawLine::SetDataType).Default(dtGraphic);
}

TppDrawLine::TppDrawLine(TComponent* owner) : TppDrawCommand(owner), pen_(new TPen) {
    SetDataType(dtGraphic);
}

void TppDrawLine::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(pen_);
}

void TppDrawLine::SetPen(TPen* value) {
    if (value) pen_->Assign(value);
}

void TppDrawLine::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppDrawLine*>(source);
    if (!other) return;
    linePosition_ = other->linePosition_;
    lineStyle_ = other->lineStyle_;
    // Copies the settings, not the pointer; sharing one pen would have both commands free it.
    pen_->Assign(other->pen_);
    weight_ = other->weight_;
}

bool TppDrawLine::IsEqual(const TppDrawCommand* other) const {
    if (!inherited::IsEqual(other)) return false;
    auto* l = dynamic_cast<const TppDrawLine*>(other);
    // Two lines that differ just in pen width, say 1 and 2, are unequal, since the pen's colour,
    // style and width all count.
    return l && linePosition_ == l->linePosition_ && lineStyle_ == l->lineStyle_ &&
           pen_->Color() == l->pen_->Color() && pen_->Style() == l->pen_->Style() &&
           pen_->Width() == l->pen_->Width();
}
