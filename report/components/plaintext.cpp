/*
 * Breaks plain text into lines that fit a rectangle and helps to draw and measure them. The parser
 * cuts the text into words, single blanks and line breaks; the wrapper joins these tokens into
 * lines until the rectangle is full or the text ends. Both work with one character position, which
 * WordWrap takes in and hands back, so that a later call can go on where the last one stopped.
 * Wrapping compares widths and heights in thousandths of a millimetre, converted from the
 * measurer's units.
 */
#include "report/components/plaintext.h"

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/units.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppPlainTextParser) {}
RL_DEFINE_CLASS(TppTextWrapper) {}

namespace {

bool IsParagraphEnd(QChar c) {
    // Tests the last character of a break, so for the two-character marker it is the second one
    // that counts.
    return c == TppTextMarkups::CarriageReturn() || c == TppTextMarkups::LineFeed() ||
           c == TppTextMarkups::ParagraphEndMarker()[1];
}

std::vector<int> FirstPositions(const std::vector<int>& positions, int count) {
    // A count below zero gives an empty list and one beyond the list gives all of it, so count and
    // positions may disagree.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, int(positions.size())));
    return std::vector<int>(positions.begin(), positions.begin() + static_cast<long>(n));
}

} // namespace

// Parser -------------------------------------------------------------------------------

void TppPlainTextParser::SetText(const QString& text) {
    // Must run before SetPosition, which compares against TextLength and would otherwise use the
    // previous text's length.
    Text = text;
    TextLength = static_cast<int>(text.size());
    Position = 0;
    AtEnd = false;
}

void TppPlainTextParser::SetPosition(int p) {
    Position = p;
    // A position equal to TextLength is not yet the end: the next token reads the null there and
    // sets AtEnd. A finished text therefore leaves Position at TextLength + 1, and starting from
    // that value yields no more tokens.
    AtEnd = p > TextLength;
}

// Past either end reads as the terminating null character.
QChar TppPlainTextParser::ReadChar() {
    const QChar c = PeekChar();
    // Advances at the terminating null too; BreakLine and Execute allow for this extra step when
    // they compute StartPos.
    ++Position;
    return c;
}

QChar TppPlainTextParser::PeekChar() const {
    if (Position < 0 || Position >= TextLength) return TppTextMarkups::NullChar();
    return Text[Position];
}

QString TppPlainTextParser::NextToken() {
    QString token;
    if (AtEnd) return token;
    const QString marker = TppTextMarkups::ParagraphEndMarker();
    for (;;) {
        const QChar c = ReadChar();
        // A null character inside the text ends it here as well. A token collected so far is still
        // returned; the next call returns an empty one.
        if (c == TppTextMarkups::NullChar()) {
            AtEnd = true;
            return token;
        }
        // ReadChar has already moved on, so PeekChar sees the second marker character. The first
        // one alone is ordinary text.
        const bool markerStart = c == marker[0] && PeekChar() == marker[1];
        const bool delimiter = c == TppTextMarkups::Space() || c == TppTextMarkups::Tab() ||
                               c == TppTextMarkups::CarriageReturn() ||
                               c == TppTextMarkups::LineFeed() || markerStart;
        if (!delimiter) {
            token += c;
            continue;
        }
        // A delimiter ends the word but is a token of its own. "ab cd" gives "ab", " " and "cd";
        // only one character has been read of the delimiter, so one step back is enough, even for
        // the marker.
        if (!token.isEmpty()) {
            --Position; // left for the next call
            return token;
        }
        if (c == TppTextMarkups::CarriageReturn()) {
            // Carriage return and line feed together count as one break, not two.
            if (PeekChar() == TppTextMarkups::LineFeed()) ++Position;
        } else if (markerStart) {
            ++Position;
        } else if (c != TppTextMarkups::LineFeed()) {
            return QString(c); // space or tab
        }
        return TppTextMarkups::LineBreak();
    }
}

// Wrapper ------------------------------------------------------------------------------

TppTextWrapper::TppTextWrapper(TppTextMeasurer* measurer, const QString& text, const TRect& rect,
                               int startPos, TStrings* tabStops, int leading, bool charWrap,
                               TFont* font, bool autoSize, TppTextAlignment alignment)
    : Alignment(alignment), Left(rect.Left), Top(rect.Top), Right(rect.Right), Bottom(rect.Bottom),
      AutoSize(autoSize), StartPos(startPos), CharWrap(charWrap), Font(font), Leading(leading),
      Text(text), Printer(measurer->Printer()), Lines(NewObject<TStringList>()), Canvas(measurer),
      Parser(NewObject<TppPlainTextParser>()) {
    // The stops are copied into a list the wrapper owns and frees. The font and the measurer are
    // only borrowed and must outlive it.
    if (tabStops && tabStops->Count() > 0) {
        TabStops = NewObject<TStringList>();
        TabStops->Assign(*tabStops);
    }
}

TppTextWrapper::~TppTextWrapper() {
    if (TabStops) TabStops->Free();
    Lines->Free();
    Parser->Free();
}

int TppTextWrapper::Measure(const QString& text) {
    // A tab's width depends on the stops, so Execute must have converted them before text with
    // tabs is measured.
    const int pixels = text.contains(TppTextMarkups::Tab())
                           ? Canvas->TabbedTextWidth(text, FirstPositions(TabPositions, TabCount))
                           : Canvas->TextWidth(text);
    return ppUnitsToMMThousandths(Canvas->Unit(), 0, Printer, static_cast<float>(pixels));
}

void TppTextWrapper::AddLine(const QString& line) {
    QString s = line;
    // Trimming starts only if the last character is a space, but then also removes tabs and
    // control characters before it: "ab", tab, space becomes "ab", while "ab", space, tab stays as
    // it is.
    if (!s.isEmpty() && s.back() == TppTextMarkups::Space()) {
        while (!s.isEmpty() && s.back() <= TppTextMarkups::Space())
            s.chop(1);
    }
    Lines->Add(s);
    // Assumes the next line continues the paragraph; Execute clears the flag again after a real
    // line break.
    SkipLeading = true;
}

void TppTextWrapper::EndParagraph() {
    // Call after AddLine: the marker goes on the line added last, and only under full
    // justification, where it tells a paragraph's last line from the others.
    if (Alignment != taFullJustified || Lines->Count() == 0) return;
    const int last = Lines->Count() - 1;
    Lines->SetStrings(last, Lines->Strings(last) + TppTextMarkups::ParagraphEndMarker());
}

void TppTextWrapper::BreakLine(QString& line, QString& word, QString& rest) {
    // A word that fits on a line of its own is left in word, which NextWord then keeps. Words too
    // wide for that, or any word under CharWrap, are split below.
    if (!CharWrap && !line.isEmpty() && Measure(word) <= AvailableWidth) {
        StartPos = Parser->Position;
        AddLine(line);
        return; // the word starts the next line
    }
    int taken = 0;
    while (taken < word.size() && Measure(line + word.left(taken + 1)) <= AvailableWidth)
        ++taken;
    // Without this, a character wider than the line would be put back for ever.
    if (taken < word.size() && taken == 0 && line.isEmpty()) taken = 1; // never an empty line
    rest = word.mid(taken);
    line += word.left(taken);
    word.clear();
    // Points at the first character not yet placed. With "abcdef" and room for four, the parser
    // stands at 7 after reading the null and rest is "ef": 7 - 2 - 1 = 4, the index of "e".
    StartPos = Parser->Position - static_cast<int>(rest.size());
    if (Parser->AtEnd) --StartPos; // the parser has read the terminating null
    AddLine(line);
}

void TppTextWrapper::NextWord(QString& line, QString& word, QString& rest) {
    // The tail of a split word comes first, then a word that was moved down whole; only when both
    // are empty is a new token read.
    if (!rest.isEmpty()) {
        word = rest;
        rest.clear();
        return;
    }
    if (word.isEmpty()) word = Parser->NextToken();
    // An empty token means the end of the text: the pending line is added, and StartPos moves past
    // the end so that a continuation finds nothing.
    if (word.isEmpty()) {
        if (!line.isEmpty()) {
            AddLine(line);
            EndParagraph();
        }
        StartPos = Parser->Position;
    }
}

void TppTextWrapper::Execute() {
    // The font must be set before the line height, the blank's width and the words are measured.
    Canvas->SetFont(Font);
    LineHeight =
        ppUnitsToMMThousandths(Canvas->Unit(), 1, Printer,
                               static_cast<float>(Canvas->TextHeight(QStringLiteral("W")))) +
        Leading;
    if (TabStops)
        TppPlainText::ConvertTabStops(Canvas->Unit(), TabStops, Printer, TabCount, TabPositions);
    int allowance = 0;
    if (AutoSize) {
        const int space = ppUnitsToMMThousandths(
            Canvas->Unit(), 0, Printer, static_cast<float>(Canvas->TextWidth(QStringLiteral(" "))));
        // With automatic sizing a line may be wider than the rectangle by three tenths of a blank:
        // a blank of 1000 allows 300.
        allowance = static_cast<int>(std::nearbyint(0.3 * space));
    }
    AvailableWidth = Right - Left + allowance;
    // Without room for a first line nothing is read, and StartPos keeps its value for the next
    // attempt.
    if (!(Top + LineHeight < Bottom)) return;

    Parser->SetText(Text);
    Parser->SetPosition(StartPos);
    // A continuation drops the blank it starts on, but not the indentation of a paragraph
    // that starts the page.
    SkipLeading = StartPos != 0 &&
                  !(StartPos > 0 && StartPos <= Text.size() && IsParagraphEnd(Text[StartPos - 1]));

    // Asks whether one more line would pass the bottom. With a line height of 4000 and 10000
    // available, it becomes true after the second line, since 12000 exceeds 10000.
    const auto isFull = [this] { return Top + (Lines->Count() + 1) * LineHeight > Bottom; };
    QString word = Parser->NextToken();
    QString line;
    QString rest;
    int skipped = 0;
    bool full = isFull();
    while (!word.isEmpty() && !full) {
        if (word == TppTextMarkups::LineBreak()) {
            // Adds the line even when it is empty, so consecutive breaks give blank lines.
            AddLine(line);
            EndParagraph();
            StartPos = Parser->Position;
            line.clear();
            word.clear();
            // Must follow AddLine, which sets the flag; the new paragraph keeps its indentation.
            SkipLeading = false;
            skipped = 0;
        } else {
            if (SkipLeading) {
                if (word != TppTextMarkups::Space()) {
                    // Skipped blanks were put on the line and counted. The first other token
                    // removes them, so one or two blanks vanish at a wrapped line's start, while
                    // three stay.
                    line.remove(0, skipped);
                    skipped = 0;
                    SkipLeading = false;
                } else if (++skipped > 2) { // three or more blanks are meant
                    skipped = 0;
                    SkipLeading = false;
                }
            }
            // Line and word are measured together, because a tab's width depends on where it
            // stands.
            if (Measure(line + word) > AvailableWidth) {
                BreakLine(line, word, rest);
                line.clear();
            } else {
                line += word;
                word.clear();
            }
        }
        if (Lines->Count() > 0) {
            full = isFull();
            if (full && !word.isEmpty()) {
                // The word left over was read but not placed, so the position goes back. In "ab cd
                // ef" with "cd" left over, the parser stands at 5 and 5 - 2 - 1 = 2 is the blank
                // before it, which the continuation drops. At the end of the text the extra step
                // covers the null instead and gives the word's own start.
                StartPos = word == TppTextMarkups::Space()
                               ? Parser->Position - 1
                               : Parser->Position - static_cast<int>(word.size()) - 1;
            }
        }
        if (!full) NextWord(line, word, rest);
    }
    // As there was room for a line, no lines means no text was left; the position ends up past it.
    if (Lines->Count() == 0) StartPos = Parser->Position;
}

// Class functions ----------------------------------------------------------------------

void TppPlainText::WordWrap(const QString& text, const TRect& rect, TStrings* lines, int& startPos,
                            TObject* printer, TStrings* tabStops, int leading, bool charWrap,
                            TFont* font, bool autoSize, TppTextAlignment alignment) {
    const std::unique_ptr<TppTextMeasurer> measurer = ppCreateTextMeasurer(printer);
    WordWrap(text, rect, lines, startPos, *measurer, tabStops, leading, charWrap, font, autoSize,
             alignment);
}

void TppPlainText::WordWrap(const QString& text, const TRect& rect, TStrings* lines, int& startPos,
                            TppTextMeasurer& measurer, TStrings* tabStops, int leading,
                            bool charWrap, TFont* font, bool autoSize, TppTextAlignment alignment) {
    TOwned<TppTextWrapper> wrapper(NewObject<TppTextWrapper>(
        &measurer, text, rect, startPos, tabStops, leading, charWrap, font, autoSize, alignment));
    wrapper->Execute();
    // Callers that only want the next start position may pass null for lines.
    if (lines) lines->Assign(*wrapper->Lines);
    startPos = wrapper->StartPos;
}

int TppPlainText::GetTabbedTextWidth(TCanvas* canvas, const QString& text,
                                     const std::vector<int>& tabPositions, int tabCount) {
    return canvas->GetTabbedTextExtent(text, FirstPositions(tabPositions, tabCount)).cx;
}

void TppPlainText::JustifyLine(TCanvas* canvas, const TRect& rect,
                               const std::vector<int>& tabPositions, int tabCount, QString& line) {
    const QChar blank = TppTextMarkups::Space();
    qsizetype first = 0;
    while (first < line.size() && line[first] == blank)
        ++first;
    // A line of blanks has nothing to stretch, and the loop searching backwards below relies on a
    // visible character.
    if (first == line.size()) {
        canvas->SetTextJustification(0, 0);
        return;
    }
    qsizetype last = line.size() - 1;
    while (line[last] == blank)
        --last;
    int breaks = static_cast<int>(line.mid(first, last - first + 1).count(blank));
    if (breaks == 0) {
        // Letter-space only the visible part, so every inserted blank lies inside the
        // part that is measured and stretched.
        QString spaced;
        // A single word is spread by its letters: "abc" becomes "a b c" with 2 breaks. The line is
        // changed for the caller, who must draw this text and not the original.
        for (qsizetype i = first; i <= last; ++i) {
            spaced += line[i];
            if (i < last) spaced += blank;
        }
        breaks = static_cast<int>(last - first);
        line = line.left(first) + spaced + line.mid(last + 1);
        last = first + spaced.size() - 1;
    }
    // Justification left from an earlier line would enter the measured width, so it is cleared
    // first.
    canvas->SetTextJustification(0, 0);
    const int width =
        GetTabbedTextWidth(canvas, line.mid(first, last - first + 1), tabPositions, tabCount);
    // The space left over is shared among the blanks: a width of 500, text of 440 and 3 breaks add
    // 20 to each.
    canvas->SetTextJustification(rect.Width() - width, breaks);
}

int TppPlainText::GetLinesPerHeight(TFont* font, int leading, int& lineHeight, TObject* printer,
                                    int availableHeight) {
    const std::unique_ptr<TppTextMeasurer> measurer = ppCreateTextMeasurer(printer);
    return GetLinesPerHeight(font, leading, lineHeight, *measurer, availableHeight);
}

int TppPlainText::GetLinesPerHeight(TFont* font, int leading, int& lineHeight,
                                    TppTextMeasurer& measurer, int availableHeight) {
    measurer.SetFont(font);
    const TppUnitType unit = measurer.Unit();
    TObject* printer = measurer.Printer();
    // Lines are counted in the measurer's whole units, with leading and available height both
    // truncated: 1000 units at 48 a line give 20 lines. Only lineHeight is converted back to
    // thousandths.
    int h = measurer.FontHeight();
    if (leading != 0)
        h += static_cast<int>(std::trunc(ppMMThousandthsToUnits(leading, unit, 1, printer)));
    const int a =
        static_cast<int>(std::trunc(ppMMThousandthsToUnits(availableHeight, unit, 1, printer)));
    lineHeight = ppUnitsToMMThousandths(unit, 1, printer, static_cast<float>(h));
    return h > 0 ? a / h : 0;
}

void TppPlainText::ConvertTabStops(TppUnitType unit, TStrings* tabStops, TObject* printer,
                                   int& tabCount, std::vector<int>& tabPositions) {
    // For other units the count and positions are left untouched, not cleared.
    if (unit != utPrinterPixels && unit != utScreenPixels) return;
    tabCount = 0;
    tabPositions.clear();
    if (!tabStops) return;
    for (int i = 0; i < tabStops->Count(); ++i) {
        int thousandths = 0;
        // Entries that are not integers are skipped, so the count can be lower than the number of
        // stops.
        if (!TryStrToInt(tabStops->Strings(i), thousandths)) continue;
        tabPositions.push_back(
            static_cast<int>(std::trunc(ppMMThousandthsToUnits(thousandths, unit, 0, printer))));
    }
    tabCount = static_cast<int>(tabPositions.size());
}

QString TppPlainText::RemoveAll(const QString& text, const QString& substring) {
    // An empty substring would be found at 0 every time and the loop would never end.
    if (substring.isEmpty()) return text;
    QString result = text;
    // Searches from the start after each removal, so matches formed by joining go too: removing
    // "ab" from "aabb" leaves "ab", then nothing.
    for (qsizetype i = result.indexOf(substring); i >= 0; i = result.indexOf(substring))
        result.remove(i, substring.size());
    return result;
}
