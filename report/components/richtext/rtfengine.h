#pragma once
// TppRTFEngine: measuring and drawing a range of characters of a rich edit in a rectangle
// of pixels of a canvas, for the rich text components, devices, text search and the
// designer. The platform's rich text engine does the work under the rich text lock; this
// adds what the report library brings: a font's descent as the shared printer measures it.

#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"
#include "platform/richtext/richtextengine.h"

class TCanvas;
class TCustomRichEdit;

class TppRTFEngine {
public:
    TppRTFEngine() = delete;

    // Renders the range; the first character not rendered. target breaks the lines (the
    // canvas when none).
    static int DrawRichText(TCustomRichEdit* edit, TCanvas* canvas, const TCharRange& range,
                            const TRect& rect, TCanvas* target);
    // Renders or only measures the range; the first character that did not fit.
    static int FormatRange(TCustomRichEdit* edit, TCanvas* canvas, bool render,
                           const TCharRange& range, const TRect& rect, TCanvas* target);
    // Whether the range fits the rectangle (also when only a paragraph end is left over),
    // the last character that fits and the height used.
    static TRichTextMeasure MeasureRange(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                         const TCharRange& range);
    // The smallest height, to within one line of the range's last font, in which the range
    // fits, plus that font's descent.
    static int CalcUsedHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                              const TCharRange& range);
    // The height of the range's largest font plus its descent.
    static int CalcMaxLineHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                 const TCharRange& range);
    // Gives the selection the background colour and answers the colour that restores it;
    // flag turns False when that answer is only a guess (see TRichTextEngine).
    static TColor SetBackgroundColor(TCustomRichEdit* edit, TColor color, bool& flag);
};
