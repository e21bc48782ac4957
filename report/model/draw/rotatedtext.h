#pragma once
// Routines that draw rotated text, shared by the text and bar code draw commands.

#include "platform/core/object.h"

#include <QString>

class TCanvas;
class TFont;

// A length in thousandths of a millimetre in inches, single precision.
float ppMMThousandthsToInches(int value);

// A new font like font, turned by angle degrees and sized for a
// device of the given pixels per inch: height minus the rounded size x pixelsPerInch / 72,
// the default character set, bold, italic, underline and strike-out from the font's style.
TOwned<TFont> ppCreateRotatedFont(const TFont* font, int angle, int pixelsPerInch);

// Draws text at x, y (canvas pixels) with the font rotated by angle degrees, on a
// transparent background. The font is sized at the pixels per inch of the canvas's fonts.
// The canvas's brush style and font come back afterwards, also when drawing fails.
void ppTextOutRotated(TCanvas* canvas, const TFont* font, int x, int y, int angle,
                      const QString& text);
