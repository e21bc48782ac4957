#pragma once
// Pictures drawn by code instead of stored as bitmaps (page icons, tool-button glyphs, the
// wizards' layout sketches). A picture class sets its size and background colour in its
// constructor and draws in Draw; ppCreateMetaBitmap turns a class into a bitmap. The canvas
// routines take inclusive end points, as the pictures are laid out pixel by pixel.

#include "platform/core/object.h"
#include "platform/graphics/colors.h"

#include <QString>
#include <memory>

class TBitmap;
class TCanvas;
class TGraphic;

class TppMetaBitmap : public TObject {
public:
    TppMetaBitmap() = default;

    TColor BackgroundColor() const { return backgroundColor_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // An object the picture keeps while it lives (freed with it).
    TObject* OwnedObject() const { return ownedObject_; }
    void SetOwnedObject(TObject* value);

    // Sizes the bitmap to the picture, fills it with the background colour, then Draw.
    // Nothing for none; EInvalidGraphic for a graphic that is not a bitmap.
    void DrawTo(TGraphic* graphic);
    virtual void Draw(TCanvas* canvas) = 0;

    // A page of 31 by 25 pixels at (x, y) with three columns, each highlighted when set.
    static void DrawColumnPage(TCanvas* canvas, int x, int y, bool column1, bool column2,
                               bool column3);

    void BeforeDestruction() override;

protected:
    ~TppMetaBitmap() override;
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void SetBackgroundColor(TColor value) { backgroundColor_ = value; }

private:
    TObject* ownedObject_ = nullptr;
    TColor backgroundColor_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// A picture class: makes a new instance.
using TppMetaBitmapClass = TppMetaBitmap* (*)();
template <class T> TppMetaBitmap* ppMetaBitmapClass() {
    return NewObject<T>();
}

// A new bitmap with the picture drawn; the caller owns it.
TBitmap* ppCreateMetaBitmap(TppMetaBitmapClass pictureClass);
template <class T> TBitmap* ppCreateMetaBitmap() {
    return ppCreateMetaBitmap(&ppMetaBitmapClass<T>);
}
void ppDrawMetaBitmap(TppMetaBitmapClass pictureClass, TGraphic* graphic);

// Coordinates are inclusive pixel positions; each sets the pen (and the brush where it
// fills) to the colour.
void ppMetaLine(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color);
void ppMetaFillRect(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color);
void ppMetaFrameRect(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color);
void ppMetaEllipse(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color);
// Fills the connected area of the colour found at (x, y).
void ppMetaFloodFill(TCanvas* canvas, int x, int y, TColor color);
void ppMetaTextOut(TCanvas* canvas, int x, int y, const QString& text);
void ppMetaTextInBox(TCanvas* canvas, int x, int y, int width, int height, const QString& text);
// 0: as ppMetaTextOut; 1: the text ends at x; other values write nothing.
void ppMetaAlignedText(TCanvas* canvas, int x, int y, const QString& text, int alignment);
