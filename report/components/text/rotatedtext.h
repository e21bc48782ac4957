#pragma once
// TppRotatedText: one line of text turned by an angle, laid out and drawn for text
// components, devices and the designer. The text is a baseline of length L at the angle,
// thickened by the text height; its box holds the baseline's run and the turned height.
// Lengths are thousandths of a millimetre unless named otherwise; angles are whole degrees
// counter-clockwise. Measuring and drawing size the font at the pixels per inch of the
// canvas's fonts, so a printer's canvas measures as it prints.

#include "platform/core/alignment.h"
#include "platform/core/object.h"
#include "platform/graphics/types.h"

#include <QString>

class TCanvas;
class TFont;
class TppBorder;
class TppDrawText;

struct TppRotatedGeometry {
    int BoxWidth = 0; // the box the text sits in (auto size: bounds plus border allowance)
    int BoxHeight = 0;
    int LineLength = 0; // L, the baseline available to the text
    int LineHeight = 0; // the measured text height
    int BoundsWidth = 0;
    int BoundsHeight = 0;
    double HeightCos = 0; // text height times cos
    double LineSin = 0;   // vertical run of the baseline
    double LineCos = 0;   // horizontal run of the baseline
    double HeightSin = 0; // text height times sin
    double CosRatio = 0;  // abs(LineCos) / L
    double SinRatio = 0;  // abs(LineSin) / L
};

class TppRotatedText {
public:
    TppRotatedText() = delete;

    // font turned by angle, sized for a device of the given pixels per inch.
    static TOwned<TFont> CreateRotatedFont(const TFont* font, int angle, int pixelsPerInch);
    // The unrotated extent (width, height) of the text in the rotated font. Without a canvas
    // a scratch one measures as the screen does; the canvas's font comes back afterwards.
    static TSize MeasureText(TCanvas* canvas, const QString& text, TAlignment alignment, int angle,
                             const TFont* font);
    // size: the component's box; extent: the measured text. A border counts only when
    // visible, and only with auto size.
    static TppRotatedGeometry CalcGeometry(const TSize& size, const TSize& extent,
                                           double angleRadians, bool autoSize,
                                           const TppBorder* border);
    // The point from which the text is drawn in the box at boxOrigin.
    static TPoint CalcOriginInBox(int angle, const TSize& extent, const TPoint& boxOrigin,
                                  const TppRotatedGeometry& geometry, TAlignment alignment);
    // The start point relative to the component's top-left corner.
    static TPoint CalcRotatedOrigin(TCanvas* canvas, const QString& text, const TFont* font,
                                    int width, int height, int angle, bool autoSize,
                                    TAlignment alignment, const TppBorder* border);
    // The component's bounds for the text: with auto size grown from the corner the text
    // grows from, otherwise the given box.
    static TRect CalcBounds(TCanvas* canvas, const QString& text, const TFont* font, int left,
                            int top, int width, int height, int angle, bool autoSize,
                            TAlignment alignment, const TppBorder* border);
    // The box of an auto-sized text that was width x height at origin, anchored by angle
    // and alignment.
    static TRect CalcAutoSizeRect(int angle, int width, int height, const TPoint& origin,
                                  TAlignment alignment, const TppRotatedGeometry& geometry);
    // The same anchoring for a text command whose measured size changed.
    static TRect CalcAlignedRect(const TppDrawText* drawText, int left, int top, int newWidth,
                                 int newHeight, int oldWidth, int oldHeight);
    // Where the start point of a right-aligned or centred command goes when its size
    // changed by the anchoring above; a left-aligned text starts where it did.
    static TPoint CalcLineOrigin(const TPoint& origin, const TppDrawText* drawText, int widthChange,
                                 int heightChange);
    // Writes text at x, y (canvas pixels) turned by angle on a transparent background.
    static void TextOutRotated(TCanvas* canvas, const TFont* font, int x, int y, int angle,
                               const QString& text);
};
