/*
 * Paints three controls and asks for a repaint when something they show changes. Setters store a
 * value and call Invalidate, and the Paint methods draw from the stored fields. The image and the
 * shape own their picture, pen and brush: the setters for these only assign into the owned object,
 * whose OnChange handler, hooked up in the constructor, leads to the repaint. BeforeDestruction
 * frees the owned objects, so Paint, DestRect and those setters must not run after it.
 */
#include "platform/ui/graphiccontrols.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"

#include <algorithm>

// The defaults given for properties here equal the initial field values in the class declarations;
// change both together.
RL_DEFINE_CLASS(TBevel) {
    b.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    b.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

RL_DEFINE_CLASS(TImage) {
    b.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    b.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    b.Property("Picture", &TImage::Picture, &TImage::SetPicture);
    b.Property("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
    b.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
}

RL_DEFINE_CLASS(TShape) {
    b.Property("Brush", &TShape::Brush, &TShape::SetBrush);
    b.Property("Pen", &TShape::Pen, &TShape::SetPen);
    b.Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

// --- bevel -----------------------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 50, 50);
}

TBevel::~TBevel() = default;

void TBevel::SetShape(TBevelShape value) {
    if (shape_ == value) return;
    shape_ = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    if (style_ == value) return;
    style_ = value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    // A lowered bevel is dark on top and left, light on the bottom and right.
    TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width();
    const int h = Height();
    // Sets the whole pen each time, so a line does not depend on what was drawn before it.
    auto line = [c](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    // The outline of a box as the platform draws it: the first colour down the left edge
    // and along the top, the second down the right edge and back along the bottom.
    auto box = [&](int l, int t, int r, int b, TColor c1, TColor c2) {
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(c1);
        c->MoveTo(l, b);
        c->LineTo(l, t);
        c->LineTo(r, t);
        c->Pen()->SetColor(c2);
        c->MoveTo(r, t);
        c->LineTo(r, b);
        c->LineTo(l, b);
    };
    switch (shape_) {
    case bsBox:
        box(0, 0, w - 1, h - 1, first, second);
        break;
    case bsFrame:
        // Two one-colour outlines, one pixel apart, make the groove. At 50 by 50 the second colour
        // runs from 1 to 49 and the first from 0 to 48; the first is drawn last and wins where
        // they cross.
        box(1, 1, w - 1, h - 1, second, second);
        box(0, 0, w - 2, h - 2, first, first);
        break;
    case bsTopLine:
        line(first, 0, 0, w, 0);
        line(second, 0, 1, w, 1);
        break;
    case bsBottomLine:
        // The pair takes the last two pixel rows: with a height of 50, rows 48 and 49.
        line(first, 0, h - 2, w, h - 2);
        line(second, 0, h - 1, w, h - 1);
        break;
    case bsLeftLine:
        line(first, 0, 0, 0, h);
        line(second, 1, 0, 1, h);
        break;
    case bsRightLine:
        line(first, w - 2, 0, w - 2, h);
        line(second, w - 1, 0, w - 1, h);
        break;
    // A spacer takes up room in a layout but draws nothing.
    case bsSpacer:
        break;
    }
}

// --- image -----------------------------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(NewObject<TPicture>()) {
    picture_->OnChange = TNotifyEvent::FromFunction([this](TObject*) { PictureChanged(); });
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

// FreeAndNil leaves a null pointer, which PictureChanged tests for before it reads the size.
void TImage::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(picture_);
}

void TImage::SetPicture(TPicture* value) {
    picture_->Assign(value);
}

void TImage::SetStretch(bool value) {
    stretch_ = value;
    Invalidate();
}

void TImage::SetProportional(bool value) {
    proportional_ = value;
    Invalidate();
}

void TImage::SetCenter(bool value) {
    center_ = value;
    Invalidate();
}

// Runs PictureChanged so that switching on resizes at once; switching off keeps the present size.
void TImage::SetAutoSize(bool value) {
    autoSize_ = value;
    PictureChanged();
}

void TImage::PictureChanged() {
    if (!picture_) return;
    // A picture without a size leaves the bounds alone, so the control does not collapse to
    // nothing.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    Invalidate();
}

// Starts from the picture's own size, scales it if asked to, then places it. The early return for
// an empty picture also keeps the divisions below from dividing by zero.
TControlRect TImage::DestRect() const {
    int w = picture_->Width();
    int h = picture_->Height();
    if (w <= 0 || h <= 0) return {};
    // Proportional alone only shrinks a picture that is too large; together with Stretch it also
    // enlarges a small one.
    if (stretch_ || (proportional_ && (w > Width() || h > Height()))) {
        if (proportional_) {
            // The largest size of the picture's shape that fits.
            if (static_cast<long long>(Width()) * h <= static_cast<long long>(Height()) * w) {
                // The products are taken in 64 bits so that large sizes do not overflow. A 200 by
                // 100 picture in a 105 by 105 control becomes 105 wide and 100 * 105 / 200 = 52
                // high.
                h = static_cast<int>(static_cast<long long>(h) * Width() / w);
                w = Width();
            } else {
                w = static_cast<int>(static_cast<long long>(w) * Height() / h);
                h = Height();
            }
        } else {
            w = Width();
            h = Height();
        }
    }
    if (!center_) return {0, 0, w, h};
    // The offsets turn negative for a larger picture, which then sticks out equally on both sides:
    // 205 wide in 105 gives -50.
    const int left = (Width() - w) / 2;
    const int top = (Height() - h) / 2;
    return {left, top, left + w, top + h};
}

void TImage::Paint() {
    TGraphic* graphic = picture_->Graphic();
    if (!graphic || graphic->Empty()) return;
    const TControlRect r = DestRect();
    Canvas()->StretchDraw(Rect(r.Left, r.Top, r.Right, r.Bottom), graphic);
}

// --- shape -----------------------------------------------------------------------------------

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), pen_(NewObject<TPen>()), brush_(NewObject<TBrush>()) {
    const auto repaint = TNotifyEvent::FromFunction([this](TObject*) { Invalidate(); });
    pen_->OnChange = repaint;
    brush_->OnChange = repaint;
    SetBounds(0, 0, 65, 65);
}

TShape::~TShape() = default;

void TShape::BeforeDestruction() {
    inherited::BeforeDestruction();
    FreeAndNil(pen_);
    FreeAndNil(brush_);
}

void TShape::SetShape(TShapeType value) {
    if (shape_ == value) return;
    shape_ = value;
    Invalidate();
}

// The shape keeps its own pen and takes over the settings; the pointer passed in is not stored.
void TShape::SetPen(TPen* value) {
    pen_->Assign(value);
}

void TShape::SetBrush(TBrush* value) {
    brush_->Assign(value);
}

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(pen_);
    c->SetBrush(brush_);
    // As the report's shape component places its outline.
    const int inset = pen_->Width() / 2;
    // Half the pen's width is kept free on each side. With a pen of 5 and a width of 65, the inset
    // is 2 and 61 pixels remain.
    int x = inset;
    int y = inset;
    int w = Width() - 2 * inset;
    int h = Height() - 2 * inset;
    const int side = std::min(w, h);
    if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
        // Centres the square in the longer direction: 101 by 65 with a pen of 1 gives a side of 65
        // and x = 18.
        x += (w - side) / 2;
        y += (h - side) / 2;
        w = side;
        h = side;
    }
    switch (shape_) {
    case stRectangle:
    case stSquare:
        c->Rectangle(x, y, x + w, y + h);
        break;
    case stRoundRect:
    case stRoundSquare:
        // The corners follow the shorter side for the oblong kind too: a side of 65 gives 16.
        c->RoundRect(x, y, x + w, y + h, side / 4, side / 4);
        break;
    case stEllipse:
    case stCircle:
        c->Ellipse(x, y, x + w, y + h);
        break;
    }
}
