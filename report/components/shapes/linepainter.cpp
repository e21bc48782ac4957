/*
 * Turns a line's weight into whole pixels and paints it as a stack of one-pixel strokes that grows
 * inward from the side given by the position.
 */
#include "report/components/shapes/linepainter.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>

int ppLineWeightPixels(float weight, int pixelsPerInch) {
    // 0.75 points at 300 pixels per inch is 3.125, so 3 pixels; a weight of 0 still gives 1.
    return std::max(1, static_cast<int>(std::nearbyint(pixelsPerInch * weight / 72.0)));
}

void ppDrawLineInRect(TCanvas* canvas, const TRect& rect, TppLinePositionType position,
                      TppLineStyleType style, int weightPixels, int doubleGap, bool insetFarSides) {
    TRect r = rect;
    // Strokes start on the far edge and step back from it, so with Bottom 20 the outermost one
    // runs at 19.
    if (insetFarSides && position == lpBottom) --r.Bottom;
    if (insetFarSides && position == lpRight) --r.Right;
    // Counted from the start of one group to the start of the next: weight 3 gives gap 6, so
    // strokes at 0 to 2 and 6 to 8 with 3 pixels free between them.
    const int gap = doubleGap < 0 ? 2 * weightPixels : doubleGap;
    canvas->Pen()->SetWidth(1);
    const int passes = style == lsDouble ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int offset = pass * gap;
        for (int k = 0; k < weightPixels; ++k) {
            switch (position) {
            case lpTop:
                canvas->MoveTo(r.Left, r.Top + offset + k);
                canvas->LineTo(r.Right, r.Top + offset + k);
                break;
            case lpBottom:
                canvas->MoveTo(r.Left, r.Bottom - offset - k);
                canvas->LineTo(r.Right, r.Bottom - offset - k);
                break;
            case lpLeft:
                canvas->MoveTo(r.Left + offset + k, r.Top);
                canvas->LineTo(r.Left + offset + k, r.Bottom);
                break;
            case lpRight:
                canvas->MoveTo(r.Right - offset - k, r.Top);
                canvas->LineTo(r.Right - offset - k, r.Bottom);
                break;
            }
        }
    }
}
