#pragma once
// How a device draws an image command: the rectangle the picture takes inside the command's
// rectangle, and the drawing itself on any canvas. A picture at its own size measures its
// pixels as screen pixels, scaled to the device; a stretched one fills the rectangle, or as
// much of it as its aspect ratio allows; centred or from the top left, and never drawn
// outside the command's rectangle.

#include "platform/graphics/types.h"

class TCanvas;
class TppDrawImage;

struct TppImageLayout {
    bool Stretch = false;
    bool MaintainAspectRatio = false;
    bool Center = false;
};

// bounds in device pixels; scaleX and scaleY are device pixels per screen pixel.
TRect ppCalcImageRect(const TRect& bounds, int pictureWidth, int pictureHeight, double scaleX,
                      double scaleY, const TppImageLayout& layout);

// Draws the command's picture into bounds (device pixels); an empty picture draws nothing.
void ppDrawImageCommand(TCanvas* canvas, TppDrawImage* command, const TRect& bounds, double scaleX,
                        double scaleY);
