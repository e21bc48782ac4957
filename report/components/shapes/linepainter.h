#pragma once
// How a line is drawn inside its rectangle on any canvas, by the devices and the designer
// alike: as many one-pixel lines as its weight has pixels, along the side its position
// names, and for a double line a second group two weights further in. The right and bottom
// sides lie one pixel inside the rectangle on screen; a printer's pixels are too fine to
// matter, so there the rectangle is taken as it is, and a double line may ask for its own
// gap. The caller sets the pen (its width is made 1).

#include "platform/graphics/types.h"
#include "report/foundation/types.h"

class TCanvas;

// The weight in points as whole pixels at a resolution: at least 1, halves to even.
int ppLineWeightPixels(float weight, int pixelsPerInch);

void ppDrawLineInRect(TCanvas* canvas, const TRect& r, TppLinePositionType position,
                      TppLineStyleType style, int weightPixels, int doubleGap = -1,
                      bool insetFarSides = true);
