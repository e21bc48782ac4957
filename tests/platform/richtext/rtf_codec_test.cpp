/*
 * Reads small RTF samples into a QTextDocument, checks text and formatting, then writes the
 * document out and reads it again. The table supplies the input, the expected text and an optional
 * check, and a single parameterised test takes every entry through the same steps. A second
 * reading must describe the same document, and a second writing must give the same bytes. Separate
 * tests pin down what a round trip alone can't show: the header the writer emits, the empty
 * document, and characters that have no byte in the code page.
 */
#include "platform/richtext/richtextformat.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "tests/platform/richtext/richtext_test_support.h"

#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text as the rich edit shows it: CR ends a paragraph, VT breaks a line.
QString TextOf(const QTextDocument& doc) {
    return doc.toRawText()
        .replace(QChar::ParagraphSeparator, QLatin1Char('\r'))
        .replace(QChar::LineSeparator, QLatin1Char('\v'));
}

// Gives the format of the character at a position counted from 0, with unset font attributes
// filled in from the document's default font.
QTextCharFormat CharAt(const QTextDocument& doc, int position) {
    // A cursor can only be made from a non-const document; nothing is edited through it.
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    // A cursor reports the format of the character before it, so character 0 is read from position
    // 1.
    c.setPosition(position + 1);
    QTextCharFormat f = c.charFormat();
    f.setFont(f.font().resolve(doc.defaultFont()));
    return f;
}

// Paragraphs count from 0.
QTextBlockFormat BlockOf(const QTextDocument& doc, int paragraph) {
    return doc.findBlockByNumber(paragraph).blockFormat();
}

// One sample and what reading it must give. The name becomes part of the test's name, so it has to
// be unique and made of letters and digits.
struct CodecCase {
    const char* name;
    QByteArray rtf;
    QString text;
    // Null where the text says enough; the round trip is still made.
    std::function<void(const QTextDocument&)> check;
};

// GoogleTest finds this overload through the argument's type and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const CodecCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfRoundTrip : public ::testing::TestWithParam<CodecCase> {};

// Control words end at one space, which belongs to the word and not to the text. Where a sample
// has two spaces after a word, as in "\b0  italic", the second one is a character and counts in
// the positions used by the checks.
const CodecCase kCodecCases[] = {
    {"CharacterStyles",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 a\b b\i i\ul u\strike s\b0\i0\ulnone\strike0 n})",
     QStringLiteral("abiusn"),
     [](const QTextDocument& d) {
         // The text is "abiusn", so each letter's index is its place in the sample: a is 0, n is
         // 5.
         EXPECT_FALSE(CharAt(d, 0).font().bold());
         EXPECT_TRUE(CharAt(d, 1).font().bold());
         EXPECT_TRUE(CharAt(d, 2).font().italic());
         EXPECT_TRUE(CharAt(d, 3).font().underline());
         const QFont s = CharAt(d, 4).font();
         // Styles add up until switched off, so the fourth style's letter carries all four.
         EXPECT_TRUE(s.bold() && s.italic() && s.underline() && s.strikeOut());
         const QFont n = CharAt(d, 5).font();
         EXPECT_FALSE(n.bold() || n.italic() || n.underline() || n.strikeOut());
     }},
    {"UnderlineKindsAndPlain",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\uldb d\ulnone\ulw w\ul0 x\b\i\plain p})",
     QStringLiteral("dwxp"),
     [](const QTextDocument& d) {
         EXPECT_TRUE(CharAt(d, 0).font().underline());
         EXPECT_TRUE(CharAt(d, 1).font().underline());
         EXPECT_FALSE(CharAt(d, 2).font().underline());
         EXPECT_FALSE(CharAt(d, 3).font().bold());
         // No \fs is given, so \plain leaves the size at RTF's default of 24 half-points, which is
         // 12 points.
         EXPECT_DOUBLE_EQ(CharAt(d, 3).font().pointSizeF(), 12.0);
     }},
    {"FontsAndSizes",
     R"({\rtf1\deff1{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss\fcharset0 Arial;}}a\f0\fs21 b\fs48 c})",
     QStringLiteral("abc"),
     [](const QTextDocument& d) {
         // No \f comes before the a, so \deff1 chooses the font: number 1, the second in the
         // table.
         EXPECT_EQ(CharAt(d, 0).font().families().value(0), QStringLiteral("Arial"));
         EXPECT_DOUBLE_EQ(CharAt(d, 0).font().pointSizeF(), 12.0);
         EXPECT_EQ(CharAt(d, 1).font().families().value(0), QStringLiteral("Times New Roman"));
         // \fs counts half-points: 21 gives 10.5 and 48 gives 24.
         EXPECT_DOUBLE_EQ(CharAt(d, 1).font().pointSizeF(), 10.5);
         EXPECT_DOUBLE_EQ(CharAt(d, 2).font().pointSizeF(), 24.0);
     }},
    {"Colours",
     R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl ;\red255\green0\blue0;\red0\green0\blue255;}a\cf1 r\cf2\highlight1 b\cf0\highlight0 n\cb2 c})",
     QStringLiteral("arbnc"),
     [](const QTextDocument& d) {
         // The table's first entry is empty and stands for the automatic colour, so entry 1 is the
         // red one. Text in the automatic colour has no brush at all, which lets Describe show
         // "auto".
         EXPECT_FALSE(CharAt(d, 0).hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_EQ(CharAt(d, 1).foreground().color(), QColor(255, 0, 0));
         EXPECT_EQ(CharAt(d, 2).foreground().color(), QColor(0, 0, 255));
         EXPECT_EQ(CharAt(d, 2).background().color(), QColor(255, 0, 0));
         // \cf0 and \highlight0 must remove the properties. Setting black or white instead would
         // fail here.
         EXPECT_FALSE(CharAt(d, 3).hasProperty(QTextFormat::ForegroundBrush));
         EXPECT_FALSE(CharAt(d, 3).hasProperty(QTextFormat::BackgroundBrush));
         // \cb ends up as the same background property as \highlight.
         EXPECT_EQ(CharAt(d, 4).background().color(), QColor(0, 0, 255));
     }},
    {"SuperAndSubscript", R"({\rtf1{\fonttbl{\f0 Arial;}}H\sub 2\nosupersub O x\super 2})",
     QStringLiteral("H2O x2"),
     [](const QTextDocument& d) {
         // In "H2O x2" the lowered 2 is at index 1 and the raised one at index 5.
         EXPECT_EQ(CharAt(d, 1).verticalAlignment(), QTextCharFormat::AlignSubScript);
         EXPECT_EQ(CharAt(d, 2).verticalAlignment(), QTextCharFormat::AlignNormal);
         EXPECT_EQ(CharAt(d, 5).verticalAlignment(), QTextCharFormat::AlignSuperScript);
     }},
    {"Alignment",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\pard l\par\pard\qr r\par\pard\qc c\par\pard\qj j\par})",
     QStringLiteral("l\rr\rc\rj"),
     [](const QTextDocument& d) {
         // The mask removes vertical flags that may be set beside the horizontal one. The \par
         // after j closes its paragraph without opening a fifth.
         EXPECT_EQ(BlockOf(d, 0).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
         EXPECT_EQ(BlockOf(d, 1).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
         EXPECT_EQ(BlockOf(d, 2).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
         EXPECT_EQ(BlockOf(d, 3).alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
     }},
    {"IndentsAndSpacing",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\pard\fi-360\li720\ri1440\sb120\sa240 a\par\pard b\par})",
     QStringLiteral("a\rb"),
     [](const QTextDocument& d) {
         const QTextBlockFormat f = BlockOf(d, 0);
         // Margins are stored in the document's own units, so they are turned back into the twips
         // of the sample before comparing. The negative first-line indent keeps its sign.
         EXPECT_EQ(DocUnitsToTwips(f.textIndent()), -360);
         EXPECT_EQ(DocUnitsToTwips(f.leftMargin()), 720);
         EXPECT_EQ(DocUnitsToTwips(f.rightMargin()), 1440);
         EXPECT_EQ(DocUnitsToTwips(f.topMargin()), 120);
         EXPECT_EQ(DocUnitsToTwips(f.bottomMargin()), 240);
         // \pard starts over.
         EXPECT_EQ(BlockOf(d, 1).leftMargin(), 0);
     }},
    {"LineSpacing",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\pard\sl360\slmult1 a\par\pard\sl300\slmult0 b\par\pard\sl-300 c\par})",
     QStringLiteral("a\rb\rc"),
     [](const QTextDocument& d) {
         EXPECT_EQ(BlockOf(d, 0).lineHeightType(), QTextBlockFormat::ProportionalHeight);
         // With \slmult1 the value counts in 240ths of a line: 360 / 240 is 1.5, or 150 percent.
         EXPECT_DOUBLE_EQ(BlockOf(d, 0).lineHeight(), 150.0);
         // With \slmult0 a positive value is the least height a line may have, in twips.
         EXPECT_EQ(BlockOf(d, 1).lineHeightType(), QTextBlockFormat::MinimumHeight);
         EXPECT_EQ(DocUnitsToTwips(BlockOf(d, 1).lineHeight()), 300);
         // A negative \sl means an exact height. The sign only chooses the type, so the stored
         // height is a positive 300.
         EXPECT_EQ(BlockOf(d, 2).lineHeightType(), QTextBlockFormat::FixedHeight);
         EXPECT_EQ(DocUnitsToTwips(BlockOf(d, 2).lineHeight()), 300);
     }},
    {"TabStops",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\pard\tx2000\tqc\tx1000\tqr\tx3000\tqdec\tx4000\tqr\tx2000 a\tab b\par})",
     QStringLiteral("a\tb"),
     [](const QTextDocument& d) {
         const QList<QTextOption::Tab> tabs = BlockOf(d, 0).tabPositions();
         // Five \tx words leave four stops, as 2000 is set twice. The assertion guards the
         // indexing below.
         ASSERT_EQ(tabs.size(), 4);
         // Kept in order of position, each with its kind; a stop set twice takes the
         // second kind.
         EXPECT_EQ(DocUnitsToTwips(tabs[0].position), 1000);
         EXPECT_EQ(tabs[0].type, QTextOption::CenterTab);
         // First set as a left tab, then again after \tqr, so the right tab wins.
         EXPECT_EQ(DocUnitsToTwips(tabs[1].position), 2000);
         EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
         EXPECT_EQ(tabs[2].type, QTextOption::RightTab);
         EXPECT_EQ(tabs[3].type, QTextOption::DelimiterTab);
     }},
    {"TabsAndLineBreaks", "{\\rtf1{\\fonttbl{\\f0 Arial;}}a\\tab b\\line c\tb\\\r\nd}",
     QStringLiteral("a\tb\vc\tb\rd"), nullptr},
    {"Bullets",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Symbol;}}\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li360 one\par{\pntext\f1\'B7\tab}two\par\pard three\par})",
     QStringLiteral("one\rtwo\rthree"),
     [](const QTextDocument& d) {
         // The bullet belongs to the list and not to the text, so the expected text has no bullet
         // character or tab from \pntext.
         const QTextList* list = d.findBlockByNumber(0).textList();
         ASSERT_NE(list, nullptr);
         // The second paragraph has no \pn group of its own and stays in the same list, compared
         // here by pointer. The \pard before the third one ends it.
         EXPECT_EQ(d.findBlockByNumber(1).textList(), list);
         EXPECT_EQ(d.findBlockByNumber(2).textList(), nullptr);
     }},
    {"NumberingKeptAsText",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec}first\par})",
     QStringLiteral("1.\tfirst"), nullptr},
    {"CodePageBytes", R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}caf\'e9 \'80 \'93q\'94})",
     QStringLiteral(u"café € “q”"), nullptr},
    {"DocumentCodePage", R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0 Arial;}}\'cc\'e8\'f0})",
     QStringLiteral(u"Мир"), nullptr},
    {"FontCharsetCodePages",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial;}{\f2\fcharset128 MS Gothic;}{\f3\fcharset161 Arial;}}\f1\'c4\f2\'82\'a0\'8a\'bf\f3\'e1 \f0\'c4})",
     QStringLiteral(u"Дあ漢α Ä"),
     [](const QTextDocument& d) {
         // The charset stays with the run as a property. The two bytes 82 A0 form a single
         // character, so index 1 is the first Japanese one.
         EXPECT_EQ(CharAt(d, 0).property(RichTextCharsetProperty).toInt(), 204);
         EXPECT_EQ(CharAt(d, 1).property(RichTextCharsetProperty).toInt(), 128);
     }},
    {"UnicodeWithFallbacks",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\u8364?\uc2\u916\'c4\'c4x{\uc0\u937 y}{\u955?}z\uc1\u-10179?\u-8704?})",
     QStringLiteral(u"€ΔxΩyλz\U0001F600"), nullptr},
    {"Escapes",
     R"({\rtf1{\fonttbl{\f0 Arial;}}\{a\}\\b\~c\-d\_e\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
     QStringLiteral(u"{a}\\b\u00A0c\u00ADd\u2011e—–•‘’“”"), nullptr},
    {"MixedRunsInOneParagraph",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl ;\red0\green128\blue0;}\pard\qc Plain \b bold \i both\b0  italic\i0  \f1\fs18 mono \cf1\ul green\ulnone\cf0\f0\fs24  end\par})",
     QStringLiteral("Plain bold both italic mono green end"),
     [](const QTextDocument& d) {
         int runs = 0;
         for (auto it = d.begin().begin(); !it.atEnd(); ++it)
             ++runs;
         // The runs are "Plain ", "bold ", "both", " italic", a lone space, "mono ", "green" and "
         // end". The lone space is a run of its own because it comes after \i0 but before the
         // change to font 1.
         EXPECT_EQ(runs, 8);
         // Index 23 is the m of "mono"; index 29 is the first r of "green", which starts at 28.
         EXPECT_EQ(CharAt(d, 23).font().families().value(0), QStringLiteral("Courier New"));
         EXPECT_DOUBLE_EQ(CharAt(d, 23).font().pointSizeF(), 9.0);
         EXPECT_EQ(CharAt(d, 29).foreground().color(), QColor(0, 128, 0));
         EXPECT_TRUE(CharAt(d, 29).font().underline());
     }},
    {"UnknownDestinationsAndWordsSkipped",
     R"({\rtf1{\fonttbl{\f0 Arial;{\*\panose 020b0604020202020204}}}{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\*\generator Writer 1.0;}\viewkind4\foo12 a{\*\unknowndest zzz}b{\pict\wmetafile8 0102}{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
     QStringLiteral("ablink"),
     [](const QTextDocument& d) {
         // The \panose group sits inside the font's entry, and its digits must not become part of
         // the font name.
         EXPECT_EQ(CharAt(d, 0).font().families().value(0), QStringLiteral("Arial"));
     }},
    {"BinaryDataWithBracesSkipped", "{\\rtf1{\\fonttbl{\\f0 Arial;}}a{\\*\\blipuid\\bin4 }}{{}b}",
     QStringLiteral("ab"), nullptr},
    {"ParagraphEnds", R"({\rtf1{\fonttbl{\f0 Arial;}}a\par\par b\par\par})",
     QStringLiteral("a\r\rb\r"), nullptr},
    {"EmptyParagraphKeepsItsFont", R"({\rtf1{\fonttbl{\f0 Arial;}}a\par\fs48\par b})",
     QStringLiteral("a\r\rb"),
     [](const QTextDocument& d) {
         // With no characters to ask, the size comes from the block's own character format.
         // Describe prints no run for such a paragraph, so this is the place where its font gets
         // checked.
         EXPECT_DOUBLE_EQ(d.findBlockByNumber(1).charFormat().font().pointSizeF(), 24.0);
     }},
};

TEST_P(RtfRoundTrip, ReadsFeatureAndWritesItBack) {
    const CodecCase& c = GetParam();
    QTextDocument doc;
    ReadRtf(doc, c.rtf);
    // The reading is checked before anything is written, which tells a reader's mistake from a
    // writer's.
    EXPECT_EQ(TextOf(doc), c.text);
    if (c.check) c.check(doc);

    const QByteArray written = WriteRtf(doc);
    // Fatal, since comparing a document read from something other than RTF would only add noise.
    ASSERT_TRUE(IsRtf(written)) << written.constData();
    QTextDocument again;
    // Describe fills in unset attributes from the default font, so both documents need the same
    // one.
    again.setDefaultFont(doc.defaultFont());
    ReadRtf(again, written);
    // Documents are compared here and not bytes, because the sample needn't be laid out as the
    // writer would do it.
    EXPECT_EQ(Describe(again), Describe(doc)) << written.constData();
    // The writer's own output comes back byte for byte.
    EXPECT_EQ(WriteRtf(again), written);
}

// The generator names each test after its case instead of its index, so reordering the table
// doesn't rename tests.
INSTANTIATE_TEST_SUITE_P(Features, RtfRoundTrip, ::testing::ValuesIn(kCodecCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfWriter, WritesTheHeaderTablesAndParagraphsOfTheRichEdit) {
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    doc.setDefaultFont(font);
    // The sample leaves out the code page, \deff and the first font's charset, so finding them in
    // the output shows that the writer supplies them.
    ReadRtf(
        doc,
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset204 Arial;}}{\colortbl ;\red1\green2\blue3;}\fs20 a\cf1\b b\f1\'c4\u337?\par})");
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 "
                               "Arial;}{\\f1\\fnil\\fcharset204 Arial;}}\r\n"))
        << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red1\\green2\\blue3;}")) << rtf.constData();
    // Bytes of the font's own code page; what it lacks as \uN with a fallback.
    EXPECT_TRUE(rtf.contains("\\'c4\\u337?")) << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("\\par\r\n}\r\n")) << rtf.constData();
    // Every paragraph ends in \par, the last one too, and only one \par per paragraph.
    EXPECT_EQ(rtf.count("\\par\r\n"), 1);
}

TEST(RtfWriter, EmptyDocumentMakesOneEmptyParagraph) {
    QTextDocument doc;
    const QByteArray rtf = WriteRtf(doc);
    QTextDocument again;
    ReadRtf(again, rtf);
    // A QTextDocument always has at least one block, and its closing separator counts as one
    // character. A count of 1 in both therefore means no text and no extra paragraph.
    EXPECT_EQ(again.blockCount(), 1);
    EXPECT_EQ(again.characterCount(), 1);
}

TEST(RtfWriter, CharactersWithoutAByteGoOutAsUnicodeAndComeBack) {
    QTextDocument doc;
    const QString text = QStringLiteral(u"Ωmega \U0001F600 ő ĉ {x} \\ 中文");
    QTextCursor(&doc).insertText(text);
    const QByteArray rtf = WriteRtf(doc);
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // the comparison.
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "RTF is 7-bit text";
    QTextDocument again;
    ReadRtf(again, rtf);
    EXPECT_EQ(again.toRawText(), text);
}

} // namespace
