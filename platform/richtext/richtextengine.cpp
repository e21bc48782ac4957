/*
 * Finds how much of a range fits a rectangle and how tall it comes out, and draws it, by way of
 * the edit's own FormatRange. MeasureRange makes one trial without drawing and, when the whole
 * range fits, has CalcUsedHeight narrow the height by bisection; that falls back on
 * CalcMaxLineHeight for heights within one step. These calls nest while each holds RichTextLock,
 * so the lock has to let the same thread in again. SetBackgroundColor stands apart and changes the
 * document through the selection's cursor.
 */
#include "platform/richtext/richtextengine.h"

#include "platform/graphics/canvas.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "platform/richtext/richtextformat.h"
#include "platform/richtext/richtextlock.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

int PixelsToTwips(int pixels, int ppi, int shift = 0) {
    // There are 1440 twips to the inch: 100 pixels at 96 per inch are 1500 twips, or 1545 with a
    // shift of 45. The product is taken in 64 bits because it can pass the int range before the
    // division.
    const std::int64_t twips = static_cast<std::int64_t>(pixels) * 1440 / std::max(ppi, 1) + shift;
    return static_cast<int>(std::clamp<std::int64_t>(twips, INT32_MIN, INT32_MAX));
}

// The range's end as a position (a negative end runs to the text's end).
int RangeEnd(TCustomRichEdit* edit, const TCharRange& range) {
    return range.cpMax < 0 ? edit->GetTextLen() : range.cpMax;
}

// The format of the character at a position.
QTextCharFormat CharFormatAt(TCustomRichEdit* edit, int position) {
    QTextCursor c(edit->Document());
    // A cursor reports the format of the character before it, hence the step of one past the
    // position asked for.
    c.setPosition(std::clamp(position + 1, 0, edit->GetTextLen()));
    QTextCharFormat f = c.charFormat();
    f.setFont(f.font().resolve(edit->Document()->defaultFont()));
    return f;
}

double PointSize(const QTextCharFormat& f) {
    return FontPoints(f.font());
}

// Pixels of a point size at the canvas's vertical resolution, halves to even.
int PointsToPixels(double points, TCanvas* canvas) {
    // For example, 9 points at 100 pixels per inch come to 12.5 and give 12.
    return static_cast<int>(std::nearbyint(std::fabs(points) * canvas->PixelsPerInchY() / 72.0));
}

int Descent(TCustomRichEdit* edit, const QTextCharFormat& f, TCanvas* descentCanvas) {
    if (!descentCanvas) return 0;
    // The descent canvas keeps this font afterwards, so a caller that goes on drawing there must
    // set its own again.
    AssignDeviceFont(*descentCanvas->Font(), f, edit->Document()->defaultFont(),
                     descentCanvas->PixelsPerInchY());
    return descentCanvas->GetTextMetrics().Descent;
}

} // namespace

int TRichTextEngine::FormatRange(TCustomRichEdit* edit, TCanvas* canvas, bool render,
                                 const TCharRange& range, const TRect& rect, TCanvas* target) {
    TCriticalSectionLock lock(RichTextLock());
    if (!edit || !canvas) return range.cpMin;
    const int ppiX = canvas->PixelsPerInchX();
    const int ppiY = canvas->PixelsPerInchY();
    TFormatRange fr;
    fr.Canvas = canvas;
    fr.Target = target ? target : canvas;
    // Only the left edge gets the 45 twips, so the text has that much less width than the
    // rectangle.
    fr.Rc = TRect{PixelsToTwips(rect.Left, ppiX, 45), PixelsToTwips(rect.Top, ppiY),
                  PixelsToTwips(rect.Right, ppiX), PixelsToTwips(rect.Bottom, ppiY)};
    fr.RcPage = fr.Rc;
    fr.Chrg = range;
    return edit->FormatRange(&fr, render);
}

TRichTextMeasure TRichTextEngine::MeasureRange(TCustomRichEdit* edit, TCanvas* canvas,
                                               const TRect& rect, const TCharRange& range,
                                               TCanvas* descentCanvas) {
    TCriticalSectionLock lock(RichTextLock());
    TRichTextMeasure m;
    const int r = FormatRange(edit, canvas, false, range, rect, canvas);
    const int end = RangeEnd(edit, range);
    if (r >= end) {
        m.LastChar = r;
        m.Height = CalcUsedHeight(edit, canvas, rect, range, descentCanvas);
        return m;
    }
    m.Fits = false;
    m.LastChar = r - 1;
    // The height stays that of the full rectangle even if the leftover check below turns Fits back
    // on.
    m.Height = rect.Height();
    // Only a paragraph end left over: nothing visible is lost.
    QString rest = edit->Text().append(QChar(RichTextParagraphEnd)).mid(r, end - r);
    if (rest == QLatin1String("\r\n") || rest == QLatin1String("\n") || rest == QLatin1String("\r"))
        m.Fits = true;
    return m;
}

int TRichTextEngine::CalcUsedHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect& rect,
                                    const TCharRange& range, TCanvas* descentCanvas) {
    TCriticalSectionLock lock(RichTextLock());
    const int end = RangeEnd(edit, range);
    // The last character that is not a line end gives the step and the descent.
    QString text = edit->Text().mid(range.cpMin, std::max(0, end - range.cpMin));
    while (!text.isEmpty() && (text.back() == QChar(0) || text.back() == QLatin1Char('\n') ||
                               text.back() == QLatin1Char('\r')))
        text.chop(1);
    const int last = text.isEmpty() ? 0 : range.cpMin + static_cast<int>(text.size()) - 1;
    const QTextCharFormat lastFormat = CharFormatAt(edit, last);
    const int step = PointsToPixels(PointSize(lastFormat), canvas);
    const int descent = Descent(edit, lastFormat, descentCanvas);

    int low = 0;
    int high = rect.Height();
    int mid = 0;
    bool fits = true;
    // Bisection keeps high at a height taken to hold the range and low at one that does not, and
    // stops once they are within one step. With a rectangle of 400, a step of 13 and a range
    // needing 95 pixels, it tries 200, 100, 50, 75, 87 and 93 and settles on 100. The full height
    // is not tried itself, so the range must already be known to fit it.
    for (;;) {
        mid = low + (high - low) / 2;
        TRect probe = rect;
        probe.Bottom = rect.Top + mid;
        fits = FormatRange(edit, canvas, false, range, probe, canvas) >= end;
        if (high - low <= step) break;
        if (fits)
            high = mid;
        else
            low = mid;
    }
    const int height = fits ? mid : high;
    // A height within one step is too coarse to go by, so the range's largest font decides
    // instead.
    if (height > step) return height + descent;
    return CalcMaxLineHeight(edit, canvas, rect, range, descentCanvas);
}

int TRichTextEngine::CalcMaxLineHeight(TCustomRichEdit* edit, TCanvas* canvas, const TRect&,
                                       const TCharRange& range, TCanvas* descentCanvas) {
    TCriticalSectionLock lock(RichTextLock());
    const int end = std::min(RangeEnd(edit, range), edit->GetTextLen());
    double largest = 0;
    QTextCharFormat largestFormat;
    for (int position = std::max(range.cpMin, 0); position < end; ++position) {
        const QTextCharFormat f = CharFormatAt(edit, position);
        if (PointSize(f) > largest) {
            largest = PointSize(f);
            largestFormat = f;
        }
    }
    return PointsToPixels(largest, canvas) +
           (largest > 0 ? Descent(edit, largestFormat, descentCanvas) : 0);
}

TColor TRichTextEngine::SetBackgroundColor(TCustomRichEdit* edit, TColor color, bool& flag) {
    TCriticalSectionLock lock(RichTextLock());
    flag = true;
    const QTextCursor selection = edit->SelectionCursor();
    // The first selected character speaks for the whole selection, and its background is read
    // before the merge below overwrites it.
    const QTextCharFormat current = CharFormatAt(edit, selection.selectionStart());
    TColor previous = 0;
    if (current.hasProperty(QTextFormat::BackgroundBrush) &&
        current.background().style() != Qt::NoBrush)
        previous = QColorToColor(current.background().color());
    if (previous == 0) {
        // No background of its own: the text colour tells what to restore.
        const TColor text = ColorToRGB(edit->SelAttributes()->Color());
        if (text == clWhite) {
            previous = 0;
        } else {
            previous = clWhite;
            if (text != clBlack) flag = false;
        }
    }
    QTextCursor c = selection;
    QTextCharFormat background;
    background.setBackground(ColorToQColor(ColorToRGB(color)));
    // Merging sets the background alone; the selection's fonts and text colours stay as they are.
    c.mergeCharFormat(background);
    return previous;
}
