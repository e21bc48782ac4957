/*
 * Runs a picture class through one path: a factory function makes the picture, DrawTo sizes and
 * clears a bitmap, and the class's own Draw paints on its canvas with the helpers below. The
 * picture lives just for that one drawing, while a bitmap made here outlasts it. The helpers leave
 * the colour they set in the canvas's pen and brush, so a later direct canvas call draws with what
 * the last helper chose.
 */
#include "report/ui/metabitmap.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"

#include <memory>

namespace {

// The picture's destructor is protected, so unique_ptr's own delete would not compile; Free
// destroys it instead.
struct TFreeObject {
    void operator()(TObject* obj) const { obj->Free(); }
};
using TPicturePtr = std::unique_ptr<TppMetaBitmap, TFreeObject>;

void UseColor(TCanvas* canvas, TColor color, bool fill) {
    canvas->Pen()->SetColor(color);
    if (fill) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(color);
    }
}

} // namespace

TppMetaBitmap::~TppMetaBitmap() = default;

void TppMetaBitmap::BeforeDestruction() {
    FreeAndNil(ownedObject_);
    TObject::BeforeDestruction();
}

void TppMetaBitmap::SetOwnedObject(TObject* value) {
    // Setting the object already held must do nothing, or it would be freed and then kept as a
    // dangling pointer.
    if (value == ownedObject_) return;
    FreeAndNil(ownedObject_);
    ownedObject_ = value;
}

void TppMetaBitmap::DrawTo(TGraphic* graphic) {
    if (!graphic) return;
    auto* bitmap = dynamic_cast<TBitmap*>(graphic);
    if (!bitmap) throw EInvalidGraphic(QStringLiteral("TppMetaBitmap.DrawTo: not a bitmap"));
    bitmap->SetSize(width_, height_);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(backgroundColor_);
    canvas->FillRect({0, 0, width_, height_});
    Draw(canvas);
}

void TppMetaBitmap::DrawColumnPage(TCanvas* canvas, int x, int y, bool column1, bool column2,
                                   bool column3) {
    ppMetaFrameRect(canvas, x, y, x + 30, y + 24, clBlack);
    ppMetaFillRect(canvas, x, y, x + 30, y + 2, clNavy);
    ppMetaFillRect(canvas, x + 1, y + 3, x + 29, y + 23, clWhite);
    const bool highlighted[] = {column1, column2, column3};
    // Each column is a stack of nine lines, 7 pixels wide and two pixels apart, its highlight one
    // pixel larger all round. For x = 0 the middle column's lines run from 12 to 18 and its
    // highlight from 11 to 19.
    const int offsets[] = {3, 12, 21};
    for (int c = 0; c < 3; ++c) {
        const int cx = x + offsets[c];
        const int cy = y + 5;
        if (highlighted[c]) ppMetaFillRect(canvas, cx - 1, cy - 1, cx + 7, cy + 17, clAqua);
        const TColor ink = highlighted[c] ? clBlack : clGray;
        for (int i = 0; i <= 8; ++i)
            ppMetaLine(canvas, cx, cy + 2 * i, cx + 6, cy + 2 * i, ink);
    }
}

TBitmap* ppCreateMetaBitmap(TppMetaBitmapClass pictureClass) {
    TPicturePtr picture(pictureClass());
    auto bitmap = std::make_unique<TBitmap>();
    picture->DrawTo(bitmap.get());
    return bitmap.release();
}

void ppDrawMetaBitmap(TppMetaBitmapClass pictureClass, TGraphic* graphic) {
    TPicturePtr picture(pictureClass());
    picture->DrawTo(graphic);
}

void ppMetaLine(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color) {
    UseColor(canvas, color, false);
    canvas->MoveTo(x1, y1);
    // LineTo leaves out its end pixel, so the end moves one further: 3 to 9 across is drawn to 10.
    // A single point steps diagonally, which paints just that pixel.
    if (x1 == x2 && y1 == y2)
        canvas->LineTo(x2 + 1, y2 + 1);
    else if (y1 == y2)
        canvas->LineTo(x2 + 1, y2);
    else if (x1 == x2)
        canvas->LineTo(x2, y2 + 1);
    else
        canvas->LineTo(x2, y2);
}

void ppMetaFillRect(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color) {
    UseColor(canvas, color, true);
    canvas->FillRect({x1, y1, x2 + 1, y2 + 1});
}

void ppMetaFrameRect(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color) {
    UseColor(canvas, color, true);
    canvas->FrameRect({x1, y1, x2 + 1, y2 + 1});
}

void ppMetaEllipse(TCanvas* canvas, int x1, int y1, int x2, int y2, TColor color) {
    UseColor(canvas, color, true);
    canvas->Ellipse(x1, y1, x2 + 1, y2 + 1);
}

void ppMetaFloodFill(TCanvas* canvas, int x, int y, TColor color) {
    UseColor(canvas, color, true);
    canvas->FloodFill(x, y, canvas->Pixel(x, y), fsSurface);
}

void ppMetaTextOut(TCanvas* canvas, int x, int y, const QString& text) {
    canvas->TextOut(x - 1, y - 2, text);
}

void ppMetaTextInBox(TCanvas* canvas, int x, int y, int width, int height, const QString& text) {
    // Both colours are resolved to RGB first, so a system colour that stands for white also gets
    // the black background.
    canvas->Brush()->SetColor(ColorToRGB(canvas->Font()->Color()) == ColorToRGB(clWhite) ? clBlack
                                                                                         : clWhite);
    const TSize extent = canvas->TextExtent(text);
    if (extent.cx <= width && extent.cy <= height)
        ppMetaTextOut(canvas, x, y, text);
    else
        canvas->TextRect({x, y, x + width, y + height}, x, y, text);
}

void ppMetaAlignedText(TCanvas* canvas, int x, int y, const QString& text, int alignment) {
    // With alignment 1, a text 20 wide at x = 50 starts at 31 and covers 31 to 50.
    if (alignment == 0)
        ppMetaTextOut(canvas, x, y, text);
    else if (alignment == 1)
        canvas->TextOut(x - canvas->TextWidth(text) + 1, y - 2, text);
}
