// Damaged and hostile RTF: the reader keeps what it could read, never fails, and what it
// made writes and reads back unchanged.
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "tests/platform/richtext/richtext_test_support.h"

#include "rl_test_data.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// An input with the text the reader must save from it. Names become test names, so they are unique
// and alphanumeric.
struct DamagedCase {
    const char* name;
    QByteArray rtf;
    QString text; // paragraphs joined by "\n"
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

// What the reader made is a document the writer and reader agree on.
void ExpectStable(const QTextDocument& doc) {
    // The first writing brings the document into the writer's own form, so bytes can be compared
    // from here on, which the damaged input itself wouldn't allow.
    const QByteArray once = WriteRtf(doc);
    QTextDocument again;
    again.setDefaultFont(doc.defaultFont());
    ReadRtf(again, once);
    EXPECT_EQ(Describe(again), Describe(doc));
    EXPECT_EQ(WriteRtf(again), once);
}

// Builds long inputs for the table; a count of zero gives an empty array.
QByteArray Repeat(const QByteArray& piece, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

// The parameterised tests register as Inputs/DamagedRtf, so the plain tests below can share the
// name DamagedRtf without their fixtures clashing.
class DamagedRtf : public ::testing::TestWithParam<DamagedCase> {};

const DamagedCase kDamagedCases[] = {
    {"MissingClosingBraces", R"({\rtf1{\fonttbl{\f0 Arial;}}Hello {\b world)",
     QStringLiteral("Hello world")},
    {"TextAfterTheDocumentIgnored", R"({\rtf1 A\par}} B {\rtf1 C})", QStringLiteral("A")},
    {"EarlyCloseEndsTheDocument", R"({\rtf1 A} B})", QStringLiteral("A")},
    {"TruncatedInAControlWord", R"({\rtf1 Hello \b)", QStringLiteral("Hello ")},
    {"TruncatedInAHexByte", R"({\rtf1 x\'4)", QStringLiteral("x4")},
    {"TruncatedAfterABackslash", "{\\rtf1 x\\", QStringLiteral("x")},
    {"TruncatedInTheFontTable", R"({\rtf1{\fonttbl{\f0\fcharset204 Ari)", QStringLiteral("")},
    {"BadHexDigitsStayText", R"({\rtf1 a\'zzb\'4g})", QStringLiteral("azzb4g")},
    {"HugeFontSize", R"({\rtf1 a\fs99999999999999 b\fs-40 c\fs0 d})", QStringLiteral("abcd")},
    {"HugeUnicodeValues", R"({\rtf1 a\u99999999?b\u-99999?c\u2147483648?d\u1114112?e})",
     QStringLiteral(u"a\uFFFDb\uFFFDc\uFFFDd\uFFFDe")},
    {"LoneSurrogatesReplaced", R"({\rtf1 a\u-10179?b\u-8704?c})",
     QStringLiteral(u"a\uFFFDb\uFFFDc")},
    {"HugeSkipCount", R"({\rtf1\uc99999 a\u8364 bcdefghijklmnopqrstuvwxyz})",
     QStringLiteral(u"a€rstuvwxyz")},
    {"HugeIndentsAndTabs",
     R"({\rtf1\pard\li2147483647\fi-2147483648\ri99999999999\sb-5\sa999999999\sl-2147483648\tx99999999999\tx-5 a\par})",
     QStringLiteral("a")},
    {"TooManyTabStops", "{\\rtf1\\pard" + Repeat("\\tx100", 100) + " a}", QStringLiteral("a")},
    {"HugeBinaryCount", R"({\rtf1 a{\*\blipuid\bin2147483647 xyz}})", QStringLiteral("a")},
    {"NegativeBinaryCount", R"({\rtf1 a{\bin-5 }b})", QStringLiteral("ab")},
    {"UnknownFontAndColour", R"({\rtf1{\colortbl;\red1;}\f77\cf99\highlight-3 a})",
     QStringLiteral("a")},
    {"ColourTableWithoutEntries", R"({\rtf1{\colortbl\red300\green-4\blue1}\cf1 a})",
     QStringLiteral("a")},
    {"ControlWordTooLong", "{\\rtf1 \\" + Repeat("a", 500) + "123 b}", QStringLiteral("b")},
    {"DeepNesting", Repeat("{", 5000) + "\\rtf1 deep" + Repeat("}", 5000) + " after",
     QStringLiteral("deep")},
    {"DeepNestingInsideTheDocument",
     "{\\rtf1 a" + Repeat("{\\b ", 3000) + "b" + Repeat("}", 3000) + "c}", QStringLiteral("abc")},
    {"ControlBytesIgnored",
     QByteArray("{\\rtf1 a\x01\x02\x00"
                "b}",
                13),
     QStringLiteral("ab")},
    {"SeparatorsObjectsAndControlsAsUnicode", R"({\rtf1 a\u8233?b\u65532?c\u1?d\u9?e})",
     QStringLiteral("a\nbcd\te")},
    {"EmptyDocument", "{\\rtf1}", QStringLiteral("")},
    {"OnlyTheHeader", "{\\rtf", QStringLiteral("")},
};

TEST_P(DamagedRtf, KeepsWhatWasReadAndStaysStable) {
    const DamagedCase& c = GetParam();
    QTextDocument doc;
    ReadRtf(doc, c.rtf);
    // The text needs its own check: a reader that dropped everything would still give a stable
    // document.
    EXPECT_EQ(PlainOf(doc), c.text);
    ExpectStable(doc);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DamagedRtf, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedRtf, AbsurdNumbersAreBounded) {
    QTextDocument doc;
    ReadRtf(doc, R"({\rtf1 a\fs99999999999 b\li2147483647\fi-2147483648 c\par})");
    QTextCursor c(&doc);
    // Position 2 reads the format of the b, the first character after the huge \fs.
    c.setPosition(2);
    // The size stops at 1638 points, or 3276 half-points.
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 1638.0);
    const QTextBlockFormat f = doc.begin().blockFormat();
    // 31680 twips are 22 inches; at 15 twips to a document unit the bound is 2112 units, and the
    // first-line indent has the same bound below zero.
    EXPECT_LE(f.leftMargin(), 31680 / 15.0);
    EXPECT_GE(f.textIndent(), -31680 / 15.0);
}

TEST(DamagedRtf, DeepNestingKeepsTheFormattingOfTheLastGroup) {
    QTextDocument doc;
    ReadRtf(doc, "{\\rtf1 a" + Repeat("{", 2000) + "\\b b" + Repeat("}", 2000) + "c}");
    EXPECT_EQ(PlainOf(doc), QStringLiteral("abc"));
    QTextCursor c(&doc);
    // The cursor sees the character before it: position 2 gives the b, set bold inside 2000
    // groups, and position 3 the c after they have closed. Bold must end with its group however
    // deep that was.
    c.setPosition(2);
    EXPECT_TRUE(c.charFormat().font().bold());
    c.setPosition(3);
    EXPECT_FALSE(c.charFormat().font().bold());
}

// Inputs the fuzzer once found troublesome stay harmless.
TEST(DamagedRtf, FuzzFindingsStayFixed) {
    const QDir dir(QStringLiteral(RL_TEST_DATA "/richtext/crashes"));
    // Each file in the folder is a case of its own, so adding an input needs no change here.
    for (const QString& name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // ExpectStable reports its own lines, so the trace is what tells which input failed.
        SCOPED_TRACE(name.toStdString());
        QTextDocument doc;
        ReadRtf(doc, file.readAll());
        ExpectStable(doc);
    }
}

// Every cut-off copy of a file as other programs write it (code pages of every kind, the
// Symbol font, footnotes, list tables), as a file cut short in transfer: it reads and
// writes back stable, whichever code page, character or destination it stops in.
TEST(DamagedRtf, EveryCutOffCopyStaysStable) {
    QFile file(QStringLiteral(RL_TEST_DATA "/richtext/corpus/otherwriters.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    // Runs from a single byte up to and including the complete file. Each step reads from the
    // start again, so the total work grows with the square of the file's size.
    for (qsizetype length = 1; length <= whole.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        // A new document for each length, so nothing carries over from the previous one.
        QTextDocument doc;
        ReadRtf(doc, whole.left(length));
        ExpectStable(doc);
        // The expectations in ExpectStable don't end the test. Stopping at the first bad length
        // avoids repeating the failure for the longer copies.
        if (HasFailure()) return;
    }
}

} // namespace
