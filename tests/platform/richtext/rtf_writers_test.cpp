// RTF as other programs write it: code pages of every kind, destinations and control
// words the rich edit's own writer never uses. Each case is the smallest text that shows
// one thing; the expected texts were worked out from the code page tables (and the bytes
// checked with iconv).
#include "platform/richtext/codepages.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "tests/platform/richtext/richtext_test_support.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct WriterCase {
    const char* name;
    QByteArray rtf;
    QString text; // paragraphs joined by "\n"
};

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfFromOtherWriters : public ::testing::TestWithParam<WriterCase> {};

const WriterCase kWriterCases[] = {
    // A lead byte takes the next byte whatever its value.
    {"ShiftJisTrailBytesBelow0x80AsHex",
     R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0 \'82\'a8\'8c\'b3\'8b\'43\'83\'56})",
     QStringLiteral(u"お元気シ")},
    {"ShiftJisTrailBytesAsCharacters",
     R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0 \'8bC\'83V})",
     QStringLiteral(u"気シ")},
    {"ShiftJisTrailBytesAsEscapedBackslash",
     R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 MS Gothic;}}\f0 \'83\\\'95\\})",
     QStringLiteral(u"ソ表")},
    {"BraceAsTrailByteOfAFontsOwnCharset",
     R"({\rtf1\ansi{\fonttbl{\f0\fcharset128 MS Mincho;}}\f0\'93\'fa\'96\{})",
     QStringLiteral(u"日本")},
    {"Big5TrailBytesBelow0x80",
     R"({\rtf1\ansi\ansicpg950{\fonttbl{\f0\fcharset136 MingLiU;}}\f0\'b3\\\'a5\\})",
     QStringLiteral(u"許功")},
    {"GbkTrailByteBelow0x80",
     R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fcharset134 SimSun;}}\f0\'81@x})",
     QStringLiteral(u"丂x")},
    {"Gb18030FourByteCharacter",
     R"({\rtf1\ansi\ansicpg54936{\fonttbl{\f0 SimSun;}}\f0\'810\'8a1\'a2\'e3})",
     QStringLiteral(u"ä€")},
    {"DoubleByteFontName",
     R"({\rtf1\ansi\ansicpg932{\fonttbl{\f0\fcharset128 \'82\'6c\'82\'72 \'83\'53\'83\'56\'83\'62\'83\'4e;}}\f0 a})",
     QStringLiteral("a")},
    // \fcharset0 is Windows-1252; a font without a character set takes the document's.
    {"AnsiCharsetIs1252InACyrillicDocument",
     R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset0 Arial;}{\f1 Arial;}}\f0 caf\'e9 \f1\'e9})",
     QStringLiteral(u"café й")},
    {"AnsiCharsetIs1252InABig5Document",
     R"({\rtf1\ansi\ansicpg950{\fonttbl{\f0\fcharset0 Arial;}}\f0\'a9 2024})",
     QStringLiteral(u"© 2024")},
    // Code pages Qt has no codec for.
    {"MacJapaneseDocument",
     R"({\rtf1\mac\ansicpg10001{\fonttbl{\f0\fnil Osaka;}}\f0 \'82\'a8\'8c\'b3\'8bC\'fd\'fe\'ff\'b1})",
     QStringLiteral(u"お元気©™…ｱ")},
    {"MacJapaneseCharset", R"({\rtf1\ansi{\fonttbl{\f0\fcharset78 Osaka;}}\f0\'93\'fa\'96\'7b})",
     QStringLiteral(u"日本")},
    {"JohabCharsetThroughIconv", R"({\rtf1\ansi{\fonttbl{\f0\fcharset130 Gulim;}}\f0\'d0e\'8bi})",
     QStringLiteral(u"한글")},
    {"FontsOwnUtf8CodePage",
     R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset0\cpg65001 Arial;}}\f0 \'c3\'a9\'e2\'82\'ac})",
     QStringLiteral(u"é€")},
    // \* marks a destination only right after "{".
    {"StarInTheMiddleOfAGroup",
     R"({\rtf1{\fonttbl{\f2 Arial;}}{\loch\f2\i0\b0\*\cs7\cf0 The quick brown fox}})",
     QStringLiteral("The quick brown fox")},
    {"StarAfterTheBraceSkipsTheGroup", "{\\rtf1 a{\r\n\\*\\unknown b}c}", QStringLiteral("ac")},
    {"NoNestedTablesFallbackSkipped",
     R"({\rtf1 \intbl a\nestcell{\*\nesttableprops\nestrow}{\nonesttables a\par}b\cell\row})",
     QStringLiteral("a\tb\t")},
    // The Symbol font's characters are their Unicode meaning.
    {"SymbolFontBulletsAndSigns",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f1\u61623\'3f \'b7\'2dp\f0 p})",
     QStringLiteral(u"• •−πp")},
    {"SymbolFontListText",
     R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\listtext\f1\'b7\tab}Item\par})",
     QStringLiteral(u"•\tItem")},
    {"FootnoteReferenceMarks",
     R"({\rtf1 Text{\super\chftn}{\footnote\pard{\super\chftn} Note.} more{\super\chftn}{\footnote{\super\chftn} Two.}.})",
     QStringLiteral("Text1 more2.")},
    {"FootnoteNumbersStartWhereTheDocumentSays",
     R"({\rtf1\ftnstart7 A{\super\chftn}{\footnote{\super\chftn} N.}})", QStringLiteral("A7")},
    {"ListTablePartsOutsideTheListTable",
     R"({\rtf1{\fonttbl{\f0 Arial;}}{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}}{\listname Bullets;}\listid1}{\listoverride\listid1\listoverridecount0\ls1}Item\par})",
     QStringLiteral("Item")},
};

TEST_P(RtfFromOtherWriters, ReadsTheTextAndWritesItBackStable) {
    const WriterCase& c = GetParam();
    QTextDocument doc;
    ReadRtf(doc, c.rtf);
    EXPECT_EQ(PlainOf(doc), c.text);

    const QByteArray once = WriteRtf(doc);
    QTextDocument again;
    again.setDefaultFont(doc.defaultFont());
    ReadRtf(again, once);
    EXPECT_EQ(Describe(again), Describe(doc)) << once.constData();
    EXPECT_EQ(WriteRtf(again), once);
}

INSTANTIATE_TEST_SUITE_P(Writers, RtfFromOtherWriters, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfFromOtherWriters, DoubleByteFontNameIsDecoded) {
    QTextDocument doc;
    ReadRtf(doc, kWriterCases[7].rtf);
    QTextCursor c(&doc);
    c.setPosition(1);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral(u"ＭＳ ゴシック"));
}

// The Symbol font's text goes out as the font's bytes and comes back as the same
// characters; what the font lacks goes out as Unicode.
TEST(RtfWriter, SymbolFontTextWritesAsTheFontsBytes) {
    QTextDocument doc;
    ReadRtf(doc, R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}\f1 a\'b7\'2d1\\\u-3913?})");
    ASSERT_EQ(PlainOf(doc), QStringLiteral(u"α•−1∴•"));
    QTextCursor c(&doc);
    c.movePosition(QTextCursor::End);
    // A Latin a and a hyphen typed in the Symbol font: not the font's characters.
    c.insertText(QStringLiteral(u"a-"), c.charFormat());

    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("\\fcharset2 Symbol;")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("a\\'b7-1\\\\\\'b7\\u97?\\u45?")) << rtf.constData();
    QTextDocument again;
    ReadRtf(again, rtf);
    EXPECT_EQ(PlainOf(again), QStringLiteral(u"α•−1∴•a-"));
}

struct BytesCase {
    int codePage;
    QByteArray bytes;
    QString text;
};

// Through Qt's codecs, glibc's iconv and our own tables alike; unknown code pages keep
// every byte as Windows-1252.
TEST(CodePages, DecodeEveryKind) {
    const BytesCase cases[] = {
        {1251, "\xcc\xe8\xf0", QStringLiteral(u"Мир")},
        {932, "\x82\xa0\x87\x40", QStringLiteral(u"あ①")}, // with the platform's extensions
        {950, "\xa1\x40", QStringLiteral(u"\u3000")},
        {10000, "\x8e\xa5", QStringLiteral(u"é•")},
        {10001, "\x80\xa0\xb1\x82\xa0", QStringLiteral(u"\\\u00a0ｱあ")},
        {10079, "\xde", QStringLiteral(u"Þ")},
        {1361, "\xd0\x65\x8b\x69", QStringLiteral(u"한글")},
        {65001, "\xc3\xa9", QStringLiteral(u"é")},
        {SymbolCodePage, "abp\xb7\x2d\xa5\xfe", QStringLiteral(u"αβπ•−∞⎭")},
        {12345, "\x80\xe9", QStringLiteral(u"€é")},
    };
    for (const BytesCase& c : cases)
        EXPECT_EQ(DecodeCodePage(c.codePage, c.bytes), c.text) << c.codePage;
}

TEST(CodePages, EncodeWhatDecodesBack) {
    char byte = 0;
    ASSERT_TRUE(EncodeCodePageChar(10000, QChar(0x2022), byte));
    EXPECT_EQ(static_cast<unsigned char>(byte), 0xA5);
    ASSERT_TRUE(EncodeCodePageChar(SymbolCodePage, QChar(0x03C0), byte));
    EXPECT_EQ(byte, 'p');
    ASSERT_TRUE(EncodeCodePageChar(SymbolCodePage, QChar(0xF0B7), byte));
    EXPECT_EQ(static_cast<unsigned char>(byte), 0xB7);
    EXPECT_FALSE(EncodeCodePageChar(SymbolCodePage, QChar(u'a'), byte));
    EXPECT_FALSE(EncodeCodePageChar(10001, QChar(0x3042), byte)) << "double-byte";
    EXPECT_FALSE(EncodeCodePageChar(1251, QChar(0x00E9), byte));
}

TEST(CodePages, LeadBytesTakeTheirTrailBytes) {
    struct Case {
        int codePage;
        QByteArray character;
        int missing;
    };
    const Case cases[] = {
        {932, "\x82", 1},       {932, "\x82\x43", 0},       {932, "\xb1", 0}, // half-width kana
        {10001, "\xfd", 0},     {10001, "\x8b", 1},         {54936, "\x81", 1},
        {54936, "\x81\x30", 2}, {54936, "\x81\x30\x8a", 1}, {54936, "\x81\x40", 0},
        {1252, "\x82", 0},      {65001, "\xc3", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissingTrailBytes(c.codePage, c.character), c.missing)
            << c.codePage << " " << c.character.toHex().constData();
}

} // namespace
