#pragma once
// Measuring and drawing a character range of a rich edit in a rectangle of pixels, with
// the rules the report library's rich text components rely on: one format-range call per
// measure, the rectangle taken to twips with its left edge 45 twips further right, a
// search for the height a range uses to within one line, and the selection's background
// colour for search highlights. Every call holds the rich text lock.
//
// Where the report library adds the descent of a font on its shared printer, the caller
// passes that printer's canvas as descentCanvas (nullptr: no descent).

#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"
#include "platform/richtext/richtextlayout.h"

class TCanvas;
class TCustomRichEdit;

struct TRichTextMeasure {
    bool Fits = true;
    int LastChar = -1; // the last character that fits
    int Height = 0;    // pixels of the canvas
};

class TRichTextEngine {
public:
    TRichTextEngine() = delete;

    // The first character not formatted. target breaks the lines (the canvas when none).
    static int FormatRange(TCustomRichEdit* edit, TCanvas* canvas, bool render,
                           const TCharRange& range, const TRect& rect, TCanvas* target);
    static int DrawRichText(TCustomRichEdit* edit, TCanvas* canvas, const TCharRange& range,
                            const TRect& rect, TCanvas* target) {
        return FormatRange(edit, canvas, true, range, rect, target);
    }
    // Whether the range fits the rectangle, the last character that fits and the height
    // used. A range whose only leftover is one paragraph end fits.
    static TRichTextMeasure MeasureRange(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                         const TCharRange& range, TCanvas* descentCanvas = nullptr);
    // The smallest height, to within one line of the range's last font, in which the
    // range fits, topped up by that font's descent.
    static int CalcUsedHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                              const TCharRange& range, TCanvas* descentCanvas = nullptr);
    // The height of the range's largest font plus its descent.
    static int CalcMaxLineHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                 const TCharRange& range, TCanvas* descentCanvas = nullptr);
    // Gives the selection the background colour; answers the colour to restore it with.
    // Text without a background answers white (0 for white text, whose highlight is
    // undone with black); flag turns False when the text colour leaves that guess
    // uncertain.
    static TColor SetBackgroundColor(TCustomRichEdit* edit, TColor color, bool& flag);
};
