/*
 * Paints small toolbar pictures pixel by pixel and turns them into images with a transparent
 * background. A class's constructor sets the size and background, its Draw paints the shapes, and
 * CreateGlyphHandle creates the bitmap and clears the background colour. Double glyphs share one
 * Draw that calls the subclass's DrawGlyph once per half, so a shape is written once and shifted
 * by dx. Later shapes paint over earlier ones, so the order of the drawing calls matters.
 */
#include "report/preview/previewicons.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

TppPreviewIcon::TppPreviewIcon() {
    SetSize(16, 16);
    // No single glyph here draws in green, so clearing this colour cannot punch holes in a
    // picture.
    SetBackgroundColor(clGreen);
}

QImage TppPreviewIcon::CreateGlyphHandle(TppMetaBitmapClass iconClass) {
    std::unique_ptr<TBitmap> bitmap(ppCreateMetaBitmap(iconClass));
    // ARGB32 gives the image an alpha channel and makes each pixel one QRgb, which the cast of the
    // scan lines below relies on.
    QImage image = bitmap->Image().convertToFormat(QImage::Format_ARGB32);
    // A null image has no pixel to sample, so it goes back as it is.
    if (image.isNull()) return image;
    // Drawing must leave the lower-left pixel alone, (0, 15) in a 16 by 16 glyph, or the wrong
    // colour is cleared. Matching pixels are cleared wherever they are, even inside a shape.
    const QRgb clear = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == clear) line[x] = 0;
    }
    return image;
}

// --- double glyphs --------------------------------------------------------------------------

TppDoubleGlyphIcon::TppDoubleGlyphIcon() {
    // Replaces the size and the green set by the base constructor, which runs first.
    SetSize(32, 16);
    SetBackgroundColor(clBtnFace);
}

void TppDoubleGlyphIcon::Draw(TCanvas* canvas) {
    // The colours come from virtual getters, so a subclass can recolour a half without drawing
    // again.
    DrawGlyph(canvas, 0, GetEnabledColor(), false);
    DrawGlyph(canvas, 16, GetDisabledColor(), true);
}

void TppDoubleGlyphIcon::Triangle(TCanvas* canvas, int tipX, int baseX, TColor color) {
    // Row by row, so the base's corners and the tip are inked exactly (a polygon fill
    // leaves out its lower and right edges).
    const int length = std::abs(tipX - baseX);
    // The tip may lie on either side of the base; step points from the base to it.
    const int step = tipX < baseX ? -1 : 1;
    for (int row = 2; row <= 13; ++row) {
        const int fromMiddle = row <= 7 ? 7 - row : row - 8;
        // Multiplying before dividing keeps the integer result from dropping to 0. With length 5,
        // rows 2 to 7 reach 0, 1, 2, 3, 4, 5 pixels and rows 8 to 13 go back down from 5 to 0.
        const int reach = length * (5 - fromMiddle) / 5;
        const int end = baseX + step * reach;
        ppMetaLine(canvas, std::min(baseX, end), row, std::max(baseX, end), row, color);
    }
}

void TppFirstIcon::DrawGlyph(TCanvas* canvas, int dx, TColor color, bool) {
    ppMetaFillRect(canvas, dx + 3, 1, dx + 4, 13, color);
    Triangle(canvas, dx + 7, dx + 12, color);
}

void TppPriorIcon::DrawGlyph(TCanvas* canvas, int dx, TColor color, bool) {
    Triangle(canvas, dx + 4, dx + 9, color);
}

void TppNextIcon::DrawGlyph(TCanvas* canvas, int dx, TColor color, bool) {
    Triangle(canvas, dx + 10, dx + 5, color);
}

// The mirror image of TppFirstIcon: each x offset becomes 14 minus x, so tip 7 stays and base 12
// becomes 2. Prior and next pair up the same way.
void TppLastIcon::DrawGlyph(TCanvas* canvas, int dx, TColor color, bool) {
    Triangle(canvas, dx + 7, dx + 2, color);
    ppMetaFillRect(canvas, dx + 10, 1, dx + 11, 13, color);
}

void TppTextSearchIcon::DrawGlyph(TCanvas* canvas, int dx, TColor color, bool second) {
    // Two barrels and a bridge, then the lenses with their rims and glints.
    ppMetaFillRect(canvas, dx + 2, 2, dx + 4, 6, color);
    ppMetaFillRect(canvas, dx + 10, 2, dx + 12, 6, color);
    ppMetaFillRect(canvas, dx + 5, 4, dx + 9, 8, color);
    ppMetaEllipse(canvas, dx + 0, 6, dx + 6, 12, color);
    ppMetaEllipse(canvas, dx + 8, 6, dx + 14, 12, color);
    ppMetaLine(canvas, dx + 1, 8, dx + 1, 10, clSilver);
    ppMetaLine(canvas, dx + 9, 8, dx + 9, 10, clSilver);
    // Only the glint depends on the half; the silver rims are the same in both.
    const TColor glint = second ? clYellow : clWhite;
    ppMetaLine(canvas, dx + 3, 8, dx + 3, 8, glint);
    ppMetaLine(canvas, dx + 11, 8, dx + 11, 8, glint);
    ppMetaLine(canvas, dx + 7, 9, dx + 7, 9, clBtnFace);
}

// --- single glyphs --------------------------------------------------------------------------

void TppPrinterIcon::Draw(TCanvas* canvas) {
    // The sheet rises from the body; its inside is filled white from (5, 2).
    ppMetaFrameRect(canvas, 4, 1, 11, 9, clBlack);
    // The fill needs the closed frame around it and comes before the grey lines, which would
    // otherwise be in its way.
    ppMetaFloodFill(canvas, 5, 2, clWhite);
    ppMetaLine(canvas, 6, 3, 9, 3, clGray);
    ppMetaLine(canvas, 6, 5, 9, 5, clGray);
    ppMetaFrameRect(canvas, 1, 8, 14, 13, clBlack);
    // The body is painted after the sheet and covers its lower edge, so the sheet seems to stand
    // in it.
    ppMetaFillRect(canvas, 2, 9, 13, 12, clSilver);
    ppMetaLine(canvas, 4, 9, 11, 9, clBlack); // the slot the sheet comes out of
    ppMetaLine(canvas, 11, 11, 12, 11, clYellow);
}

void TppAutoSearchIcon::Draw(TCanvas* canvas) {
    ppMetaEllipse(canvas, 0, 0, 11, 11, clBlack);
    ppMetaEllipse(canvas, 2, 2, 9, 9, clSilver);
    ppMetaLine(canvas, 4, 3, 5, 3, clWhite);
    ppMetaLine(canvas, 3, 4, 3, 5, clWhite);
    ppMetaLine(canvas, 1, 5, 1, 6, clGray);
    ppMetaLine(canvas, 5, 1, 6, 1, clGray);
    ppMetaLine(canvas, 10, 10, 10, 10, clBlack);
    // The handle runs diagonally down to the right, two pixels on each of two rows per step; the
    // last step ends at x 15, the glyph's last column.
    for (int i = 0; i < 4; ++i) {
        ppMetaLine(canvas, 11 + i, 10 + i, 12 + i, 10 + i, clNavy);
        ppMetaLine(canvas, 10 + i, 11 + i, 11 + i, 11 + i, clNavy);
    }
}

void TppZoomIcon::Draw(TCanvas* canvas) {
    ppMetaFrameRect(canvas, 2, 2, 13, 13, clBlack);
    ppMetaFillRect(canvas, 3, 3, 12, 12, clTeal);
    for (int y = 4; y <= 12; y += 2)
        ppMetaLine(canvas, 1, y, 1, y, clGray);
    for (int x = 5; x <= 11; x += 2)
        ppMetaLine(canvas, x, 14, x, 14, clGray);
}

void TppZoomWholePageIcon::Draw(TCanvas* canvas) {
    // The base picture goes first, as its teal fill would cover the page.
    TppZoomIcon::Draw(canvas);
    ppMetaFrameRect(canvas, 5, 4, 11, 10, clBlack);
    ppMetaFillRect(canvas, 6, 5, 10, 9, clWhite);
    ppMetaLine(canvas, 7, 6, 9, 6, clBlack);
    ppMetaLine(canvas, 7, 8, 9, 8, clBlack);
}

void TppZoomPageWidthIcon::Draw(TCanvas* canvas) {
    TppZoomIcon::Draw(canvas);
    ppMetaFrameRect(canvas, 4, 5, 13, 11, clBlack);
    ppMetaFillRect(canvas, 5, 6, 12, 10, clWhite);
    for (int y = 6; y <= 10; y += 2)
        ppMetaLine(canvas, 6, y, 11, y, clBlack);
}

void TppZoom100PercentIcon::Draw(TCanvas* canvas) {
    TppZoomIcon::Draw(canvas);
    ppMetaFrameRect(canvas, 5, 5, 13, 13, clBlack);
    ppMetaFillRect(canvas, 6, 6, 12, 12, clWhite);
    for (int x : {7, 10})
        for (int y : {7, 10})
            ppMetaFillRect(canvas, x, y, x + 1, y + 1, clBlack);
}
