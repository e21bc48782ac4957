#pragma once
// Windowless controls that only draw: the bevel (lines and frames in the 3-D colours), the
// image (a picture, as is, centred or stretched) and the shape (an outline filled with a
// brush).

#include "platform/graphics/shapetype.h"
#include "platform/ui/controls.h"

class TBrush;
class TPen;
class TPicture;

enum TBevelShape {
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine,
    bsSpacer
};
RL_ENUM_TYPE(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
             "bsRightLine", "bsSpacer");

enum TBevelStyle {
    bsLowered,
    bsRaised
};
RL_ENUM_TYPE(TBevelStyle, "bsLowered", "bsRaised");

class TBevel : public TGraphicControl {
    RL_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle value);
    ~TBevel() override;

protected:
    void Paint() override;

private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

class TImage : public TGraphicControl {
    RL_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* owner);

    // Owned; changing its graphic repaints the image.
    TPicture* Picture() const { return picture_; }
    void SetPicture(TPicture* value);
    // The picture fills the bounds (keeping its aspect ratio with Proportional).
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    // The image's size follows the picture's.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    // Where the picture is drawn inside the image's own pixels.
    TControlRect DestRect() const;

    void BeforeDestruction() override;
    ~TImage() override;

protected:
    void Paint() override;

private:
    void PictureChanged();

    TPicture* picture_;
    bool stretch_ = false;
    bool proportional_ = false;
    bool center_ = false;
    bool autoSize_ = false;
};

// The pen's outline lies inside the bounds; the square kinds and the circle take the shorter
// side and sit in the middle of the longer one.
class TShape : public TGraphicControl {
    RL_CLASS(TShape, TGraphicControl)
public:
    explicit TShape(TComponent* owner);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType value);
    // Owned; a change repaints the shape.
    TPen* Pen() const { return pen_; }
    void SetPen(TPen* value);
    TBrush* Brush() const { return brush_; }
    void SetBrush(TBrush* value);

    void BeforeDestruction() override;
    ~TShape() override;

protected:
    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    TPen* pen_;
    TBrush* brush_;
};
