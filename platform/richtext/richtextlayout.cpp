/*
 * Breaks a range of a document into lines at the target device's resolution, stacks them until the
 * rectangle is full, and draws them if asked. FormatRichTextRange walks the blocks from the
 * range's start; LayOut gathers a block's text, formats, indents and tabs into a ParagraphSetup
 * and has AddLines turn them into lines held by a ParagraphLayout. Measuring and drawing share
 * this path, so for the same target both break lines at the same places. The painter is scaled
 * from target units to canvas pixels, and its state is put back at the end.
 */
#include "platform/richtext/richtextlayout.h"

#include "platform/graphics/canvas.h"
#include "platform/richtext/richtextformat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kDefaultTabTwips = 720;
// Sums of converted lengths carry tiny rounding errors; without this slack a line that exactly
// fills the rectangle could be turned away.
constexpr double kFitSlack = 1e-6;

// Layout units are pixels of the target device (its vertical resolution in both
// directions, so fonts keep their shape).
struct Units {
    // One inch is ppi layout units, 1440 twips or 96 document units: at 600 per inch, 720 twips
    // and 48 document units both come to 300.
    double ppi = 96;
    double FromTwips(double twips) const { return twips * ppi / 1440.0; }
    double FromDocUnits(double units) const { return units * ppi / 96.0; }
    double ToTwips(double layout) const { return layout * 1440.0 / ppi; }
};

// The format's font at the target's resolution, through the platform's font rules
// (substitutes, hinting, whole-pixel heights).
QFont DeviceFont(const QTextCharFormat& format, const QFont& documentFont, int ppi) {
    TOwned<TFont> font(NewObject<TFont>());
    AssignDeviceFont(*font, format, documentFont, ppi);
    return font->ToQFont();
}

QTextCharFormat DeviceFormat(const QTextCharFormat& format, const QFont& documentFont, int ppi) {
    QTextCharFormat f;
    f.setFont(DeviceFont(format, documentFont, ppi));
    if (format.hasProperty(QTextFormat::ForegroundBrush)) f.setForeground(format.foreground());
    if (format.hasProperty(QTextFormat::BackgroundBrush)) f.setBackground(format.background());
    f.setVerticalAlignment(format.verticalAlignment());
    return f;
}

struct Line {
    QTextLine line;      // a handle into one of the paragraph's layouts
    int offset = 0;      // where that layout's text starts in the paragraph
    double height = 0;   // with the paragraph's line spacing
    double baseline = 0; // from the line's top
};

// One paragraph broken into lines. Qt counts tab stops from the start of the line, so the
// first line, when its indent differs, is laid out apart from the others, each with tab
// stops moved by its own indent.
struct ParagraphLayout {
    // The lines point into these layouts, so the layouts must live as long as the lines are used;
    // holding them by pointer keeps their addresses fixed as the vector grows.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<Line> lines;
    double spaceBefore = 0;
    double spaceAfter = 0;
    bool bullet = false;
    QFont bulletFont;
    QBrush bulletBrush;
    double bulletX = 0;
};

struct ParagraphSetup {
    QString text;
    QFont font;
    QList<QTextLayout::FormatRange> formats;
    QTextOption option;
    QList<QTextOption::Tab> tabs; // from the rectangle's left
    QTextBlockFormat format;
    double width = 0;
    double right = 0;
    double lineHeight = 0;
};

// Lays out text from offset on, at x, as one line only or as all the lines left.
void AddLines(const ParagraphSetup& s, int offset, double x, bool oneLine, ParagraphLayout& p) {
    auto layout = std::make_unique<QTextLayout>(s.text.mid(offset), s.font);
    QList<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange range : s.formats) {
        // Format ranges count from the paragraph's start and are cut and moved to suit the text
        // from offset on: start 3 and length 5 with offset 4 become start 0 and length 4.
        const int from = std::max(range.start, offset);
        const int to = range.start + range.length;
        if (from >= to) continue;
        range.start = from - offset;
        range.length = to - from;
        formats.append(range);
    }
    layout->setFormats(formats);
    QTextOption option = s.option;
    QList<QTextOption::Tab> tabs;
    for (QTextOption::Tab tab : s.tabs) {
        // A stop at 96 on a line indented by 36 becomes 60, counted from the line's own start;
        // stops at or left of the indent drop out.
        tab.position -= x;
        if (tab.position > 0) tabs.append(tab);
    }
    option.setTabs(tabs);
    layout->setTextOption(option);
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        line.setPosition(QPointF(x, 0));
        // A width of at least 1 lets the line breaking go on when the indents leave no room.
        line.setLineWidth(std::max(1.0, s.width - x - s.right));
        // Whole-pixel ascent and descent, as the canvas measures a font.
        const double descent = std::round(line.descent());
        const double natural = std::round(line.ascent()) + descent;
        // With ascent 12, descent 3 and a proportional height of 150 percent, the line is 22.5
        // high and its baseline lies 19.5 below the top.
        double h = natural;
        switch (s.format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            h = natural * s.format.lineHeight() / 100.0;
            break;
        case QTextBlockFormat::FixedHeight:
            h = s.lineHeight;
            break;
        case QTextBlockFormat::MinimumHeight:
            h = std::max(natural, s.lineHeight);
            break;
        default:
            break;
        }
        // Extra line spacing goes above the text.
        p.lines.push_back(Line{line, offset, h, h - descent});
        if (oneLine) break;
    }
    layout->endLayout();
    p.layouts.push_back(std::move(layout));
}

void LayOut(const QTextBlock& block, const QFont& documentFont, const Units& u, int ppi,
            double width, ParagraphLayout& p) {
    ParagraphSetup s;
    s.format = block.blockFormat();
    const QTextCharFormat markFormat = block.charFormat();
    s.text = block.text();
    s.font = DeviceFont(markFormat, documentFont, ppi);
    const int blockStart = block.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        s.formats.append({fragment.position() - blockStart, fragment.length(),
                          DeviceFormat(fragment.charFormat(), documentFont, ppi)});
    }
    s.width = width;
    s.right = u.FromDocUnits(s.format.rightMargin());
    // Of use for fixed and minimum heights; a proportional one is a percentage, which AddLines
    // reads from the format itself.
    s.lineHeight = u.FromDocUnits(s.format.lineHeight());
    const double left = u.FromDocUnits(s.format.leftMargin());
    const double first = left + u.FromDocUnits(s.format.textIndent());
    const double defaultTab = u.FromTwips(kDefaultTabTwips);
    s.option.setAlignment(s.format.alignment() & Qt::AlignHorizontal_Mask);
    s.option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    s.option.setTabStopDistance(defaultTab);
    for (QTextOption::Tab tab : s.format.tabPositions()) {
        tab.position = u.FromDocUnits(tab.position);
        s.tabs.append(tab);
    }
    // A hanging first line jumps to the left indent with its first tab.
    if (first < left && std::none_of(s.tabs.begin(), s.tabs.end(), [&](const QTextOption::Tab& t) {
            return t.position > first && t.position <= left;
        })) {
        // With the first line at 24, the left indent at 48 and a stop at 96, a stop is added at 48
        // and sorted in front of the one at 96.
        s.tabs.append(QTextOption::Tab(left, QTextOption::LeftTab));
        std::sort(s.tabs.begin(), s.tabs.end(),
                  [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
                      return a.position < b.position;
                  });
    }

    double firstTextX = first;
    p.bullet = IsBulletList(block.textList());
    if (p.bullet) {
        // The bullet stands at the first line's indent; the text follows at the left
        // indent, or at the next default tab stop when the bullet reaches past it.
        const QTextCharFormat bulletFormat =
            block.length() > 1 ? block.begin().fragment().charFormat() : markFormat;
        p.bulletFont = DeviceFont(bulletFormat, documentFont, ppi);
        p.bulletBrush = bulletFormat.foreground();
        p.bulletX = first;
        const double end = first + QFontMetricsF(p.bulletFont).horizontalAdvance(QChar(0x2022));
        // With both indents at 0, a bullet 6 wide and default tabs every 48, the text starts at (0
        // + 1) * 48 = 48.
        firstTextX = left > end ? left : (std::floor(end / defaultTab) + 1) * defaultTab;
    }

    if (firstTextX == left) {
        AddLines(s, 0, left, false, p);
    } else {
        AddLines(s, 0, firstTextX, true, p);
        const QTextLine firstLine = p.lines.front().line;
        // A first line that takes all the text needs nothing after it, unless the text ends in a
        // line separator: then one empty line follows.
        const int rest = firstLine.textStart() + firstLine.textLength();
        if (rest < s.text.size() || s.text.endsWith(QChar::LineSeparator))
            AddLines(s, rest, left, false, p);
    }
    p.spaceBefore = u.FromDocUnits(s.format.topMargin());
    p.spaceAfter = u.FromDocUnits(s.format.bottomMargin());
}

} // namespace

int FormatRichTextRange(const QTextDocument& doc, TFormatRange& fr, bool render) {
    TCanvas* target = fr.Target ? fr.Target : fr.Canvas;
    if (!target) return fr.Chrg.cpMin;
    const int length = doc.characterCount() - 1; // the final mark is not counted
    const int start = std::clamp(fr.Chrg.cpMin, 0, length);
    // A negative or too large end takes in the final mark: for a text of 5 characters it becomes
    // 6, so that the last paragraph's end counts as formatted.
    const int end = fr.Chrg.cpMax < 0 || fr.Chrg.cpMax > length + 1 ? length + 1 : fr.Chrg.cpMax;
    const int ppi = std::max(1, target->PixelsPerInchY());
    const Units u{static_cast<double>(ppi)};
    const double width = u.FromTwips(fr.Rc.Right - fr.Rc.Left);
    const double height = u.FromTwips(fr.Rc.Bottom - fr.Rc.Top);
    const QFont documentFont = doc.defaultFont();

    QPainter* painter = nullptr;
    if (render && fr.Canvas) {
        painter = fr.Canvas->Painter();
        painter->save();
        const double sx = fr.Canvas->PixelsPerInchX() / 1440.0;
        const double sy = fr.Canvas->PixelsPerInchY() / 1440.0;
        const QRectF clip(fr.Rc.Left * sx, fr.Rc.Top * sy, (fr.Rc.Right - fr.Rc.Left) * sx,
                          (fr.Rc.Bottom - fr.Rc.Top) * sy);
        // Clipping comes before the translation and scaling because its rectangle is in canvas
        // pixels; a clip already set is narrowed, not replaced. With a target at 600 and a canvas
        // at 96 per inch, the scale below is 0.16.
        painter->setClipRect(clip, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        painter->translate(clip.topLeft());
        painter->scale(fr.Canvas->PixelsPerInchX() / static_cast<double>(ppi),
                       fr.Canvas->PixelsPerInchY() / static_cast<double>(ppi));
        painter->setPen(Qt::black);
    }

    double y = 0;
    int result = start;
    bool full = false;
    for (QTextBlock block = doc.findBlock(start); block.isValid() && !full; block = block.next()) {
        const int blockStart = block.position();
        if (blockStart >= end) break;
        auto p = std::make_unique<ParagraphLayout>();
        LayOut(block, documentFont, u, ppi, width, *p);
        const int lines = static_cast<int>(p->lines.size());
        bool paragraphStarted = false;
        for (int i = 0; i < lines; ++i) {
            const Line& l = p->lines[static_cast<size_t>(i)];
            const int lineStart = blockStart + l.offset + l.line.textStart();
            // The last line holds the paragraph's end.
            const int lineEnd =
                i + 1 == lines ? blockStart + block.length() : lineStart + l.line.textLength();
            // Lines wholly before the start take up no height, so a paragraph continued from a
            // later line begins at the rectangle's top, without its space before.
            if (lineEnd <= start) continue;
            if (lineStart >= end) break;
            double top = y;
            if (i == 0) top += p->spaceBefore;
            if (top + l.height > height + kFitSlack) {
                // Lines are not split across the bottom edge. If not even the first one fits, the
                // result is the start itself, and a caller that goes on from the result would not
                // advance.
                result = std::max(lineStart, start);
                full = true;
                break;
            }
            if (painter) {
                const double baseline = top + l.baseline;
                // Qt puts the baseline its own unrounded ascent below the drawing position, so
                // subtracting that ascent lands the text on the baseline computed here.
                l.line.draw(painter, QPointF(0, baseline - l.line.ascent()));
                if (i == 0 && p->bullet) {
                    painter->save();
                    painter->setFont(p->bulletFont);
                    if (p->bulletBrush.style() != Qt::NoBrush)
                        painter->setPen(p->bulletBrush.color());
                    painter->drawText(QPointF(p->bulletX, baseline), QString(QChar(0x2022)));
                    painter->restore();
                }
            }
            y = top + l.height;
            result = std::min(lineEnd, end);
            paragraphStarted = true;
        }
        // This space is not checked against the height, so y can pass the rectangle's bottom; a
        // following line then does not fit.
        if (paragraphStarted && !full) y += p->spaceAfter;
    }
    if (painter) painter->restore();
    // The bottom edge handed in is replaced by the height used, so a caller that reuses the
    // structure has to set it again.
    fr.Rc.Bottom = fr.Rc.Top + static_cast<int>(std::lround(u.ToTwips(y)));
    return result;
}
