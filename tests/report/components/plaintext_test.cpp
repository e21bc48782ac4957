/*
 * Checks how plain report text is split into tokens, wrapped into lines, justified and measured.
 * Most wrapping tests go through one helper that turns a box given in characters and lines into
 * thousandths of a millimetre and wraps with a fixed-width measurer, so expected breaks can be
 * counted by hand. The wrap's start position is both input and output: feeding it back continues
 * the text in the next box, and several tests check exactly that. Later tests use a real font and
 * image canvases, where justification shows up as spacing left on the canvas. The last two choose
 * a measurer for a printer or the screen; they change shared printer state and must put it back.
 */
#include "report/components/plaintext.h"

#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/fakespooler.h"
#include "report/components/textmeasurer.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

const QString kMarker = TppTextMarkups::ParagraphEndMarker();

// Every character is charWidth pixels wide and a line lineHeight pixels high, on a
// screen at 96 pixels per inch.
class FixedWidthMeasurer : public TppTextMeasurer {
public:
    FixedWidthMeasurer(int charWidth, int lineHeight) : cw_(charWidth), lh_(lineHeight) {}
    // Has to agree with Thousandths(), which converts from the same unit; otherwise box sizes and
    // measured text would be on different scales.
    TppUnitType Unit() const override { return utScreenPixels; }
    TObject* Printer() const override { return nullptr; }
    void SetFont(TFont*) override {}
    int TextWidth(const QString& text) override { return cw_ * static_cast<int>(text.size()); }
    int TextHeight(const QString&) override { return lh_; }
    // Mirrors three tab rules: a single stop repeats at its multiples, no stops means one every 8
    // characters, and several stops are taken as absolute positions.
    int TabbedTextWidth(const QString& text, const std::vector<int>& tabs) override {
        int x = 0;
        for (QChar c : text) {
            if (c != TppTextMarkups::Tab()) {
                x += cw_;
                continue;
            }
            // Fallback for a list of several stops that are all behind x: the tab then counts as
            // one ordinary character, so the width still grows.
            int next = x + cw_;
            if (tabs.size() == 1) {
                // With a stop at 80, x = 10 goes to 80 and x = 80 goes to 160: a tab standing on a
                // stop moves on to the next one. The stop is a divisor and must not be zero.
                next = (x / tabs[0] + 1) * tabs[0];
            } else if (tabs.empty()) {
                next = (x / (8 * cw_) + 1) * 8 * cw_;
            } else {
                // Takes the first stop in list order that lies beyond x, which is the nearest one
                // only if the list ascends.
                for (int t : tabs) {
                    if (t > x) {
                        next = t;
                        break;
                    }
                }
            }
            x = next;
        }
        return x;
    }
    int FontHeight() override { return lh_; }

private:
    int cw_;
    int lh_;
};

constexpr int kCharWidth = 10;
constexpr int kLinePixels = 20;

int Thousandths(int pixels, int axis) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}
// Converts the whole pixel width in one go. Multiplying the converted width of one character would
// multiply its rounding error too, and exact-fit cases depend on the box edge.
int BoxWidth(int chars) {
    return Thousandths(chars * kCharWidth, 0);
}
int LineHeight() {
    return Thousandths(kLinePixels, 1);
}

// What one wrap call produced: the lines placed and the position from which a following box would
// continue.
struct WrapResult {
    QStringList lines;
    int startPos = 0;
};

// The default of 100 lines makes the box tall enough that only its width decides the breaks. Tests
// about paging pass a small line count and the start position of the previous result.
WrapResult Wrap(const QString& text, int chars, int lines = 100, bool charWrap = false,
                TppTextAlignment alignment = taLeftJustified, int startPos = 0,
                TStrings* tabStops = nullptr, bool autoSize = false) {
    FixedWidthMeasurer measurer(kCharWidth, kLinePixels);
    TOwned<TStringList> out(NewObject<TStringList>());
    // Put in before the call so that a wrap which appends to the list instead of replacing its
    // contents fails every comparison of lines.
    out->Add("stale");
    WrapResult r;
    r.startPos = startPos;
    TppPlainText::WordWrap(text, Rect(0, 0, BoxWidth(chars), lines * LineHeight()), out.get(),
                           r.startPos, measurer, tabStops, 0, charWrap, nullptr, autoSize,
                           alignment);
    for (int i = 0; i < out->Count(); ++i)
        r.lines << out->Strings(i);
    return r;
}

// Stops at the first null byte, so texts with an embedded null are built from QChar(0) instead.
QString Text(const char* s) {
    return QString::fromLatin1(s);
}

// Parser --------------------------------------------------------------------------------

QStringList Tokens(const QString& text) {
    TOwned<TppPlainTextParser> parser(NewObject<TppPlainTextParser>());
    parser->SetText(text);
    QStringList tokens;
    // An empty token marks the end of the text, which is why a line break or blank has to come
    // back as a token of its own.
    for (QString t = parser->NextToken(); !t.isEmpty(); t = parser->NextToken())
        tokens << t;
    return tokens;
}

// Each blank is a separate token, while CR LF, a lone CR, a lone LF and the paragraph marker all
// come back as the same "\r\n" token. The order matters: "\r\n" is one break, but "\n\r" is two.
TEST(PlainTextParser, SplitsWordsBlanksTabsAndLineBreaks) {
    EXPECT_EQ(Tokens(Text("ab  c\td")), (QStringList{"ab", " ", " ", "c", "\t", "d"}));
    const QStringList breaks{"ab", "\r\n", "cd"};
    EXPECT_EQ(Tokens(Text("ab\r\ncd")), breaks);
    EXPECT_EQ(Tokens(Text("ab\rcd")), breaks);
    EXPECT_EQ(Tokens(Text("ab\ncd")), breaks);
    EXPECT_EQ(Tokens("ab" + kMarker + "cd"), breaks);
    EXPECT_EQ(Tokens(Text("ab\n\rcd")), (QStringList{"ab", "\r\n", "\r\n", "cd"}));
    // A dollar sign alone or a pilcrow alone is text.
    EXPECT_EQ(Tokens(QString("$5 a") + QChar(0xB6)),
              (QStringList{"$5", " ", QString("a") + QChar(0xB6)}));
}

// The null sits at index 2 and is consumed by the read that finds the end, so the position becomes
// 3 although the string holds five characters.
TEST(PlainTextParser, NullCharacterEndsTheText) {
    const QString text = QString("ab") + QChar(0) + "cd";
    EXPECT_EQ(Tokens(text), QStringList{"ab"});
    TOwned<TppPlainTextParser> parser(NewObject<TppPlainTextParser>());
    parser->SetText(text);
    EXPECT_EQ(parser->NextToken(), "ab");
    EXPECT_EQ(parser->NextToken(), "");
    EXPECT_TRUE(parser->AtEnd);
    EXPECT_EQ(parser->Position, 3);
}

// Positions count from 0, so 4 in "abc de" is the "d". Reading the end moves one past the length,
// here to 7 for six characters, and that value can be set again and still counts as the end.
TEST(PlainTextParser, PositionsAndEnd) {
    TOwned<TppPlainTextParser> parser(NewObject<TppPlainTextParser>());
    parser->SetText("abc de");
    EXPECT_EQ(parser->TextLength, 6);
    parser->SetPosition(4);
    EXPECT_FALSE(parser->AtEnd);
    EXPECT_EQ(parser->NextToken(), "de"); // cut off by the end, returned first
    EXPECT_EQ(parser->Position, 7);       // the terminating null was read
    EXPECT_TRUE(parser->AtEnd);
    EXPECT_EQ(parser->NextToken(), "");
    parser->SetPosition(7);
    EXPECT_TRUE(parser->AtEnd);
    parser->SetPosition(-3); // reads nothing rather than outside the text
    EXPECT_EQ(parser->NextToken(), "");
}

// Word wrap -----------------------------------------------------------------------------

struct WrapCase {
    // Also used as the suffix of the generated test name, so it must be unique within the table
    // and contain only characters valid in an identifier.
    const char* name;
    QString text;
    int chars;
    bool charWrap;
    TppTextAlignment alignment;
    QStringList lines;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class WordWrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WordWrapTable, Lines) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(Wrap(c.text, c.chars, 100, c.charWrap, c.alignment).lines, c.lines);
}

// Short alias for the table below. It must stay after kMarker, because globals in one source file
// are initialised in the order they are defined.
const QString M = kMarker;
// In full justification, lines ended by a hard break or by the end of the text carry the marker,
// and softly broken lines do not. In the blank cases the box holds 6 characters, so "aaaaa" and
// one blank fill the first line and that blank is trimmed; one or two further blanks are dropped,
// but three are kept as indentation. A word of 9 is split even without character wrap because no
// line could hold it, whereas a word of 6 is split only with it. A box of zero width still takes
// one character per line, so wrapping always advances.
INSTANTIATE_TEST_SUITE_P(
    Breaks, WordWrapTable,
    ::testing::Values(
        WrapCase{"CrLf", Text("ab\r\ncd"), 10, false, taLeftJustified, {"ab", "cd"}},
        WrapCase{"CrLfFull", Text("ab\r\ncd"), 10, false, taFullJustified, {"ab" + M, "cd" + M}},
        WrapCase{"LoneCr", Text("ab\rcd"), 10, false, taLeftJustified, {"ab", "cd"}},
        WrapCase{"LoneLf", Text("ab\ncd"), 10, false, taLeftJustified, {"ab", "cd"}},
        WrapCase{"LfCrIsTwoBreaks", Text("ab\n\rcd"), 10, false, taLeftJustified, {"ab", "", "cd"}},
        WrapCase{"BlankLine", Text("ab\r\n\r\ncd"), 10, false, taLeftJustified, {"ab", "", "cd"}},
        WrapCase{"Marker", "ab" + M + "cd", 10, false, taLeftJustified, {"ab", "cd"}},
        WrapCase{"MarkerReadBack",
                 "ab" + M + "cd" + M,
                 10,
                 false,
                 taFullJustified,
                 {"ab" + M, "cd" + M}},
        WrapCase{"TrailingBlanksTrimmed",
                 Text("ab  \t \r\ncd"),
                 10,
                 false,
                 taLeftJustified,
                 {"ab", "cd"}},
        WrapCase{"SoftBreak", Text("aaa bbb ccc"), 7, false, taLeftJustified, {"aaa bbb", "ccc"}},
        WrapCase{"SoftBreakFull",
                 Text("aaa bbb ccc"),
                 7,
                 false,
                 taFullJustified,
                 {"aaa bbb", "ccc" + M}},
        WrapCase{"ExactFit", Text("aaa bbb"), 7, false, taLeftJustified, {"aaa bbb"}},
        WrapCase{
            "IndentAfterHardBreak", Text("ab\n  cd"), 10, false, taLeftJustified, {"ab", "  cd"}},
        WrapCase{"OneBlankDropped", Text("aaaaa  bb"), 6, false, taLeftJustified, {"aaaaa", "bb"}},
        WrapCase{
            "TwoBlanksDropped", Text("aaaaa   bb"), 6, false, taLeftJustified, {"aaaaa", "bb"}},
        WrapCase{
            "ThreeBlanksKept", Text("aaaaa    bb"), 6, false, taLeftJustified, {"aaaaa", "   bb"}},
        WrapCase{"LongWordBrokenWithoutCharWrap",
                 Text("aa bbbbbbbbb"),
                 6,
                 false,
                 taLeftJustified,
                 {"aa bbb", "bbbbbb"}},
        WrapCase{"CharWrap", Text("aaa bbbbbb"), 6, true, taLeftJustified, {"aaa bb", "bbbb"}},
        WrapCase{"CharNarrowerThanBox", Text("abc"), 0, false, taLeftJustified, {"a", "b", "c"}},
        WrapCase{
            "NullEnds", QString("ab cd") + QChar(0) + "ef", 10, false, taLeftJustified, {"ab cd"}},
        WrapCase{"Empty", QString(), 10, false, taLeftJustified, {}}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// Only the first line has to be lower than the box; later lines may fill it exactly. Tests that go
// page by page therefore use boxes of two lines, since a box of one line would never place
// anything.
TEST(WordWrap, FirstLineMustFitStrictly) {
    // One line high: no room, nothing placed, the start stays.
    WrapResult r = Wrap(Text("aaa bbb ccc"), 3, 1, false, taLeftJustified, 4);
    EXPECT_TRUE(r.lines.isEmpty());
    EXPECT_EQ(r.startPos, 4);
    // Two line heights hold two lines.
    r = Wrap(Text("aaa bbb ccc"), 3, 2);
    EXPECT_EQ(r.lines, (QStringList{"aaa", "bbb"}));
    EXPECT_EQ(r.startPos, 7); // the blank before ccc
}

// A finished text leaves the start one past its length, 6 for five characters, the same end
// position the parser reports.
TEST(WordWrap, StartPositionAtEndOfText) {
    EXPECT_EQ(Wrap(Text("ab cd"), 10).startPos, 6);
    EXPECT_EQ(Wrap(Text("aaa bbbbbb"), 6, 100, true).startPos, 11);
}

// The two lines use 6 characters each, so the next box starts at 12, in the middle of the word,
// and receives the 4 letters that are left.
TEST(WordWrap, CharBreakContinuesInsideTheWord) {
    WrapResult r = Wrap(Text("aaa bbbbbbbbbbbb"), 6, 2, true);
    EXPECT_EQ(r.lines, (QStringList{"aaa bb", "bbbbbb"}));
    EXPECT_EQ(r.startPos, 12);
    EXPECT_EQ(Wrap(Text("aaa bbbbbbbbbbbb"), 6, 2, true, taLeftJustified, r.startPos).lines,
              QStringList{"bbbb"});
}

// Index 6 is the first blank after the second line break. Two leading blanks would be dropped
// after a soft break, so a continued wrap must still treat this start as following a hard one.
TEST(WordWrap, PageStartingAfterHardBreakKeepsIndentation) {
    const QString text = Text("ab\ncd\n  ef");
    WrapResult r = Wrap(text, 10, 2);
    EXPECT_EQ(r.lines, (QStringList{"ab", "cd"}));
    EXPECT_EQ(r.startPos, 6);
    EXPECT_EQ(Wrap(text, 10, 2, false, taLeftJustified, r.startPos).lines, QStringList{"  ef"});
}

// Page by page the lines are the same as in one tall box.
TEST(WordWrap, ContinuationMatchesOneWrap) {
    const QString texts[] = {
        Text("The quick brown fox jumps over the lazy dog and keeps running far away"),
        Text("aaaa bbbb cccc dddd"),
        Text("one\r\ntwo three\n\n  four five six seven\rEnd"),
        Text("Signed: ..............................................   x"),
    };
    for (const QString& text : texts) {
        for (bool charWrap : {false, true}) {
            const QStringList whole = Wrap(text, 9, 100, charWrap).lines;
            QStringList paged;
            int start = 0;
            // The limit of 50 pages turns a start position that stops advancing into a failed
            // comparison instead of an endless loop.
            for (int page = 0; page < 50; ++page) {
                WrapResult r = Wrap(text, 9, 2, charWrap, taLeftJustified, start);
                // An empty list means nothing was placed. A blank line in the text is still an
                // entry in the list, so it does not end the loop early.
                if (r.lines.isEmpty()) break;
                paged << r.lines;
                start = r.startPos;
            }
            EXPECT_EQ(paged, whole) << text.toStdString() << " charWrap " << charWrap;
        }
    }
}

TEST(WordWrap, TabsMeasureToTheirStops) {
    TOwned<TStringList> stops(NewObject<TStringList>());
    stops->Add(QString::number(BoxWidth(8))); // a stop at 8 characters
    // Must be ignored rather than read as a stop: with exactly one valid stop the measurer uses
    // its repeating rule, putting the tab at 80 pixels.
    stops->Add("not a number");
    // "a<tab>bc" reaches 10 characters: it fits 10, not 9.
    EXPECT_EQ(Wrap(Text("a\tbc"), 10, 100, false, taLeftJustified, 0, stops.get()).lines,
              QStringList{"a\tbc"});
    EXPECT_EQ(Wrap(Text("x a\tbc"), 9, 100, false, taLeftJustified, 0, stops.get()).lines,
              (QStringList{"x a\t", "bc"})); // a tab is no blank: it is not trimmed
}

TEST(WordWrap, AutoSizeAllowsAFractionOfABlank) {
    // 0.3 of a 10 pixel blank lets a text a few pixels too wide stay on one line.
    FixedWidthMeasurer measurer(kCharWidth, kLinePixels);
    TOwned<TStringList> out(NewObject<TStringList>());
    // The box is 58 pixels wide and the text 60. The allowance of 0.3 of a blank is 3 pixels,
    // enough to cover the missing 2, so only the auto-size pass keeps one line.
    const int width = BoxWidth(6) - Thousandths(2, 0);
    for (bool autoSize : {false, true}) {
        // The start is reset for each pass because the wrap moves it; the list is reused, since
        // the wrap replaces its contents.
        int start = 0;
        TppPlainText::WordWrap("aaa bb", Rect(0, 0, width, 10 * LineHeight()), out.get(), start,
                               measurer, nullptr, 0, false, nullptr, autoSize, taLeftJustified);
        EXPECT_EQ(out->Count(), autoSize ? 1 : 2);
    }
}

TEST(WordWrap, LeadingAddsToEveryLine) {
    FixedWidthMeasurer measurer(kCharWidth, kLinePixels);
    TOwned<TStringList> out(NewObject<TStringList>());
    int start = 0;
    // Three plain lines fit in three line heights; with leading only two do.
    TppPlainText::WordWrap("a\nb\nc", Rect(0, 0, BoxWidth(5), 3 * LineHeight()), out.get(), start,
                           measurer, nullptr, 100, false, nullptr, false, taLeftJustified);
    EXPECT_EQ(out->Count(), 2);
}

// With a real font the wrapped lines fit the box and carry all the words.
TEST(WordWrap, RealFontLinesFitTheBox) {
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName("Arial");
    font->SetSize(10);
    TppCanvasTextMeasurer measurer;
    // The measurer and the wrap call below must use the same font, or the widths checked
    // afterwards would not be those the breaks were based on.
    measurer.SetFont(font.get());
    const QString text =
        Text("Received from the purchaser the sum shown below as a deposit held in trust");
    const int width = 40000; // 40 mm
    TOwned<TStringList> out(NewObject<TStringList>());
    int start = 0;
    TppPlainText::WordWrap(text, Rect(0, 0, width, 100000), out.get(), start, measurer, nullptr, 0,
                           false, font.get(), false, taLeftJustified);
    ASSERT_GT(out->Count(), 1);
    QStringList lines;
    for (int i = 0; i < out->Count(); ++i) {
        lines << out->Strings(i);
        const int w = Thousandths(measurer.TextWidth(out->Strings(i)), 0);
        EXPECT_LE(w, width) << out->Strings(i).toStdString();
        if (i + 1 < out->Count()) {
            // The next word would not have fitted.
            const QString next = out->Strings(i + 1).section(' ', 0, 0);
            // Checks that each line is as full as possible: adding a blank and the first word of
            // the following line has to exceed the box.
            EXPECT_GT(Thousandths(measurer.TextWidth(out->Strings(i) + " " + next), 0), width);
        }
    }
    // Each soft break swallowed exactly one blank, so joining with single blanks must restore the
    // text without a lost or repeated word.
    EXPECT_EQ(lines.join(' '), text);
    EXPECT_EQ(start, text.size() + 1);

    // Wrapping through the scratch screen canvas gives the same lines.
    TOwned<TStringList> viaScreen(NewObject<TStringList>());
    // The first wrap left the start past the end of the text, so it has to go back to 0 for the
    // second to produce any lines.
    start = 0;
    TppPlainText::WordWrap(text, Rect(0, 0, width, 100000), viaScreen.get(), start, nullptr,
                           nullptr, 0, false, font.get(), false, taLeftJustified);
    EXPECT_EQ(viaScreen->Text(), out->Text());
}

// Justification, lines per height, tab stops, markers --------------------------------------

class JustifyLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        image_.fill(Qt::white);
        canvas_.reset(NewObject<TCanvas>(&image_, 96, 96));
        canvas_->Font()->SetName("Arial");
        canvas_->Font()->SetHeight(-13);
    }
    // Measures on the same canvas that JustifyLine worked on, so spacing it left set there is
    // included in the result.
    int Width(const QString& s) { return canvas_->TextWidth(s); }

    // Declared before the canvas that draws on it: members are destroyed in reverse order, so the
    // canvas goes first.
    QImage image_{400, 40, QImage::Format_RGB32};
    TOwned<TCanvas> canvas_;
};

TEST_F(JustifyLineTest, SpreadsBlanksToFillTheRectangle) {
    QString line = "aa bb cc";
    // The left edge is 10, not 0, so filling the width of 200 can be told apart from reaching the
    // right edge at 210.
    const TRect r = Rect(10, 0, 210, 20);
    TppPlainText::JustifyLine(canvas_.get(), r, {}, 0, line);
    EXPECT_EQ(line, "aa bb cc");
    EXPECT_EQ(Width(line), r.Width());
}

// With no blank between words to widen, the line itself is rewritten with blanks between the
// letters. Leading blanks stay as they are, and the spaced word alone measures the full 150.
TEST_F(JustifyLineTest, SingleWordIsLetterSpaced) {
    QString line = "  word";
    TppPlainText::JustifyLine(canvas_.get(), Rect(0, 0, 150, 20), {}, 0, line);
    EXPECT_EQ(line, "  w o r d");
    EXPECT_EQ(Width("w o r d"), 150);
}

TEST_F(JustifyLineTest, BlankLineResetsJustification) {
    const int plain = Width("a b");
    QString line = "a b";
    TppPlainText::JustifyLine(canvas_.get(), Rect(0, 0, 300, 20), {}, 0, line);
    // Guards the final check: had the first call not changed the spacing, a return to the plain
    // width would prove nothing.
    ASSERT_NE(Width("a b"), plain);
    QString blanks = "   ";
    TppPlainText::JustifyLine(canvas_.get(), Rect(0, 0, 300, 20), {}, 0, blanks);
    EXPECT_EQ(blanks, "   ");
    EXPECT_EQ(Width("a b"), plain);
}

// The line height is returned through the reference and includes the leading, so 100 pixels hold
// 100 / 20 = 5 lines, or 100 / 25 = 4 with 5 pixels of leading.
TEST(PlainText, LinesPerHeight) {
    FixedWidthMeasurer measurer(kCharWidth, kLinePixels);
    int lineHeight = 0;
    const int height = Thousandths(100, 1); // 100 pixels
    EXPECT_EQ(TppPlainText::GetLinesPerHeight(nullptr, 0, lineHeight, measurer, height), 5);
    EXPECT_EQ(lineHeight, Thousandths(20, 1));
    // 5 pixels of leading: 25 pixel lines.
    EXPECT_EQ(
        TppPlainText::GetLinesPerHeight(nullptr, Thousandths(5, 1), lineHeight, measurer, height),
        4);
    EXPECT_EQ(lineHeight, Thousandths(25, 1));
    // A font of zero height must yield 0 lines rather than a division by zero.
    FixedWidthMeasurer flat(kCharWidth, 0);
    EXPECT_EQ(TppPlainText::GetLinesPerHeight(nullptr, 0, lineHeight, flat, height), 0);
}

// Stops are text in thousandths of a millimetre: 25400 is one inch, so 96 pixels, and 12700 is 48.
// The entry that is no number is skipped, the order is kept rather than sorted, and earlier
// positions are replaced.
TEST(PlainText, ConvertTabStops) {
    TOwned<TStringList> stops(NewObject<TStringList>());
    stops->Add("25400");
    stops->Add("x");
    stops->Add("12700");
    // This and the 7 below are values no conversion here would produce, so the first call shows
    // that an unsupported unit writes neither output.
    int count = -1;
    std::vector<int> positions{7};
    TppPlainText::ConvertTabStops(utInches, stops.get(), nullptr, count, positions);
    EXPECT_EQ(count, -1); // other units leave everything alone
    EXPECT_EQ(positions, std::vector<int>{7});
    TppPlainText::ConvertTabStops(utScreenPixels, stops.get(), nullptr, count, positions);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(positions, (std::vector<int>{96, 48}));
}

// Removal repeats until no match is left: "aabb" loses its inner "ab", and the "ab" that then
// forms goes too. An empty pattern matches everywhere, so it has to leave the text alone.
TEST(PlainText, RemoveAll) {
    EXPECT_EQ(TppPlainText::RemoveAll("ab" + kMarker + "cd" + kMarker, kMarker), "abcd");
    EXPECT_EQ(TppPlainText::RemoveAll("aabb", "ab"), ""); // formed by a removal
    EXPECT_EQ(TppPlainText::RemoveAll("abc", ""), "abc");
}

} // namespace

namespace {

// The hook is a plain function pointer and cannot capture anything, so the test hands its canvas
// over through this variable.
TCanvas* printerCanvasForTest = nullptr;
TCanvas* FakePrinterCanvas(TObject*) {
    return printerCanvasForTest;
}

TEST(TextMeasurer, PrinterCanvasWhenThePrinterHasOne) {
    QImage page(10, 10, QImage::Format_RGB32);
    TOwned<TCanvas> canvas(NewObject<TCanvas>(&page, 300, 300));
    TOwned<TStringList> printer(NewObject<TStringList>()); // any object stands for it
    ppSetPrinterCanvasFunc(&FakePrinterCanvas);
    printerCanvasForTest = nullptr;
    EXPECT_EQ(ppCreateTextMeasurer(printer.get())->Unit(), utScreenPixels); // no device context
    printerCanvasForTest = canvas.get();
    const auto measurer = ppCreateTextMeasurer(printer.get());
    EXPECT_EQ(measurer->Unit(), utPrinterPixels);
    EXPECT_EQ(measurer->Printer(), printer.get());
    EXPECT_EQ(static_cast<TppCanvasTextMeasurer&>(*measurer).Canvas(), canvas.get());
    // Without a printer object the screen is used even though the hook is still installed and
    // would supply a canvas.
    EXPECT_EQ(ppCreateTextMeasurer(nullptr)->Unit(), utScreenPixels);
    // The hook and the variable outlive this test while the canvas does not, so both are cleared
    // to keep later tests from reaching a destroyed canvas.
    ppSetPrinterCanvasFunc(nullptr);
    printerCanvasForTest = nullptr;
}

TEST(TextMeasurer, RealPrinterMeasuresOnItsOwnCanvasAndTheScreenDoesNot) {
    TFakeSpooler spooler;
    TFakePrinter& office = spooler.AddPrinter(QStringLiteral("Office"));
    office.PaperNames = {QStringLiteral("A4")};
    office.PaperNumbers = {9};
    office.PaperSizes = {{2100, 2970}};
    office.Metrics.LogPixelsX = 600;
    office.Metrics.LogPixelsY = 600;
    spooler.SetDefaultPrinter(QStringLiteral("Office"));
    {
        // The override must be in place before the list is refreshed, because the printer created
        // next depends on what the list found. Declared first in the block, it is also destroyed
        // last, after the printer and the measurer.
        TSpoolerOverride swap(spooler);
        ppGetPrinterList()->Refresh();
        TOwned<TppPrinter> printer(NewObject<TppPrinter>());
        const auto measurer = ppCreateTextMeasurer(printer.get());
        EXPECT_EQ(measurer->Unit(), utPrinterPixels);
        EXPECT_EQ(static_cast<TppCanvasTextMeasurer&>(*measurer).Canvas(), printer->GetCanvas());
    }
    // A spooler with no printers added: the printer object exists, but there is no device to
    // measure on, so the screen has to be chosen.
    TFakeSpooler none;
    {
        TSpoolerOverride swap(none);
        ppGetPrinterList()->Refresh();
        TOwned<TppPrinter> screen(NewObject<TppPrinter>());
        EXPECT_EQ(ppCreateTextMeasurer(screen.get())->Unit(), utScreenPixels);
    }
    // Runs after the override has ended, so that the shared list no longer reflects the empty fake
    // spooler when other tests use it.
    ppGetPrinterList()->Refresh();
}

} // namespace
