#pragma once
// Routines that draw rotated text, shared by the text and bar code draw commands.

#include <QString>

class TCanvas;
class TFont;

// A length in thousandths of a millimetre in inches, single precision.
float ppMMThousandthsToInches(int value);

// Draws text at x, y (canvas pixels) with the font rotated by angle degrees, on a
// transparent background. The canvas's brush style and font come back afterwards, also
// when drawing fails.
void ppTextOutRotated(TCanvas* canvas, const TFont* font, int x, int y, int angle,
                      const QString& text);
