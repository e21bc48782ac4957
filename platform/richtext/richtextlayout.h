#pragma once
// Formats a range of a rich text document into a rectangle of a canvas, as the rich edit
// control's format-range request does: lines are broken for a target device (a printer,
// say) and drawn on the canvas, from the top of the rectangle down, as many whole lines as
// fit. Fonts take the target's resolution, so a range measured on the printer's canvas
// breaks at the same places when it is drawn on the screen or into an image.

#include "platform/graphics/types.h"

class QTextDocument;
class TCanvas;

// A range of character positions: cpMin up to, not including, cpMax; cpMax -1 (or
// beyond the text) runs to the end, the final paragraph mark included.
struct TCharRange {
    int cpMin = 0;
    int cpMax = -1;
    constexpr bool operator==(const TCharRange&) const = default;
};

struct TFormatRange {
    TCanvas* Canvas = nullptr; // drawn on
    TCanvas* Target = nullptr; // lines are broken as on this device; the canvas when none
    // In twips from the canvas's origin. Formatting sets Rc.Bottom to the bottom of the
    // last line formatted.
    TRect Rc;
    TRect RcPage;
    TCharRange Chrg;
};

// Formats the lines that hold characters of the range: a range that starts or ends
// inside a line takes the whole line, so ranges that meet at a line start neither lose nor
// repeat text. Lines are broken as in the whole paragraph, whatever the range's start.
// Draws them when render is set. Answers the first character not formatted (the range's
// end when everything fits).
int FormatRichTextRange(const QTextDocument& doc, TFormatRange& range, bool render);
