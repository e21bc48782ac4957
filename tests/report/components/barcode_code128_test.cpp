// Code 128: given code sets, shifts and FNC1 scan back to their data; errors; the
// automatic choice of code sets, whose result must scan back to the data too.

#include "barcode_support.h"

#include "report/components/barcode/drawbarcode.h"
#include "report/components/barcode/symbologies.h"
#include "report/foundation/language.h"
#include "tests/platform/ui/ui_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The control character c (0 to 31) as code set A writes it.
QChar Control(int c) {
    // Code set A's control characters sit in one unbroken run, so a constant offset maps them: 0
    // gives 211, 9 (tab) gives 220, 13 gives 224 and 31 gives 242. Readable undoes this with the
    // same offset, so the two must change together.
    return QChar(211 + c);
}

// With autoEncode left false, the data must bring its own start character and code changes. With
// true, plain text will do and the encoder chooses them.
TppBarCodeSymbol Code128Symbol(const QString& data, bool autoEncode = false) {
    TppBarCodeSymbol s;
    s.BarCodeType = bcCode128;
    s.Data = data;
    s.AutoEncode = autoEncode;
    return s;
}

// What the scanner reads for data: control characters as such, FNC1 as GS, FNC2 and FNC3
// not at all. (An FNC1 first, second or last is a mark of the data's format instead.)
QByteArray Readable(const QString& data) {
    QByteArray out;
    for (QChar ch : data) {
        // Expects data already in encoded form: a raw control character below 32 matches none of
        // the tests below and adds nothing, while its code set A form, such as 220 for a tab,
        // comes out as byte 9.
        const char16_t c = ch.unicode();
        if (c >= 32 && c <= 127) out += char(c);
        if (c >= 211 && c <= 242) out += char(c - 211);
        if (c == Fnc1) out += '\x1d';
    }
    return out;
}

TEST(BarCodeCode128, EveryStartShiftAndFunctionScansBack) {
    struct Case {
        const char* why;
        QString data;
        // May hold a zero byte, so the case with Control(0) passes its length of 4; built from the
        // bare literal, the array would end after "ab".
        QByteArray scanned;
        // True only for the case with FNC1 directly after the start character. There FNC1 marks
        // the format and is missing from the scanned text, whereas inside the data it arrives as
        // the byte 1D.
        bool gs1;
    };
    const QString digits60 = QStringLiteral("0123456789").repeated(6);
    const Case cases[] = {
        {"start A", StartA + QStringLiteral("ABC") + Control(9) + "12", "ABC\t12", false},
        {"start B", StartB + QStringLiteral("Hello, world! {~}"), "Hello, world! {~}", false},
        {"start C", StartC + QStringLiteral("123456"), "123456", false},
        {"a long digit run", StartC + digits60, digits60.toLatin1(), false},
        {"changes of code set",
         StartC + QStringLiteral("12") + CodeB + "ab" + CodeA + Control(13) + CodeC + "99",
         "12ab\r99", false},
        {"shift in A", StartA + QStringLiteral("AB") + Shift + "aC", "ABaC", false},
        {"shift in B", StartB + QStringLiteral("ab") + Shift + Control(0) + "c",
         QByteArray("ab\0c", 4), false},
        {"FNC1 first", StartC + QString(Fnc1) + "0112345678901231", "0112345678901231", true},
        {"FNC1 inside", StartB + QStringLiteral("ab") + Fnc1 + "cd",
         "ab\x1d"
         "cd",
         false},
        {"FNC2 and FNC3", StartB + QStringLiteral("A") + Fnc3 + "B" + Fnc2 + "C", "ABC", false},
        {"characters no code set holds add nothing",
         StartB + QStringLiteral("a") + QChar(150) + QChar(9) + "b", "ab", false},
    };
    for (const Case& c : cases) {
        const ScannedSymbol scanned = PrintAndScan(Code128Symbol(c.data));
        EXPECT_EQ(scanned.Type, "CODE-128") << c.why;
        EXPECT_EQ(scanned.Data, c.scanned) << c.why;
        EXPECT_EQ(scanned.GS1, c.gs1) << c.why;
    }
}

TEST(BarCodeCode128, InvalidDataDrawsNoBarsAndSaysWhy) {
    struct Case {
        QString data;
        QString message;
    };
    // Automatic encoding is off here, so "1234" fails for want of a start character, although
    // ppAutoEncodeCode128 turns the same text into valid data.
    const Case cases[] = {
        {"1234", ppGetLanguageText(451)},
        {StartB + QStringLiteral("a") + StartA + "A", ppGetLanguageText(452)},
        {StartA + QStringLiteral("Ab"), "Only Code B can contain the character b"},
        // A shift lasts for one character only.
        {StartA + QString(Shift) + "ab", "Only Code B can contain the character b"},
        {StartB + QStringLiteral("a") + Control(1), ppGetLanguageText(454)},
        // In code set C the character's own code set is named before the digit pairs.
        {StartC + QStringLiteral("12") + "a", "Only Code B can contain the character a"},
        {QString(StartC) + Control(1) + "2", ppGetLanguageText(454)},
        {StartC + QStringLiteral("123"), ppGetLanguageText(455)},
        {StartC + QStringLiteral("1A"), ppGetLanguageText(456)},
        {StartC + QStringLiteral("A1"), ppGetLanguageText(456)},
        {StartC + QStringLiteral("1") + Fnc1, ppGetLanguageText(456)},
        {StartC + QString(Shift) + "12", ppGetLanguageText(457)},
        {StartC + QString(Fnc3), ppGetLanguageText(457)},
        {StartC + QString(CodeC), ppGetLanguageText(457)},
        {StartA + QString(Shift) + Shift + "a", ppGetLanguageText(458)},
    };
    for (const Case& c : cases) {
        const EncodedBarCode e = Encode(Code128Symbol(c.data), 300);
        // The error, the flag and the pattern are checked together because many cases go wrong
        // only after a valid beginning: for StartA "Ab" the 'A' can be encoded, yet no bars for it
        // may remain.
        EXPECT_EQ(e.Error, c.message) << c.data.toStdString();
        EXPECT_FALSE(e.Symbol.CodeOK) << c.data.toStdString();
        EXPECT_TRUE(e.Pattern.isEmpty()) << c.data.toStdString();
    }
}

TEST(BarCodeCode128, TheCheckCharacterWeighsEachValueByItsPosition) {
    // Start B 104 + 'A' 33 x 1 + 'B' 34 x 2 + 'C' 35 x 3 = 310, 310 mod 103 = 1 (2 2 2 1 2 2).
    const QByteArray p = Encode(Code128Symbol(StartB + QStringLiteral("ABC")), 100).Pattern;
    // Five symbols of 11 modules (start, A, B, C, check) and a stop of 13 make 68. This is an
    // assertion because the offsets used below mean nothing at another length.
    ASSERT_EQ(p.size(), 5 * 11 + 13);
    // The check symbol is the fifth, so it starts at module 44. Its widths 2 2 2 1 2 2, bar first,
    // spell 11 00 11 0 11 00.
    EXPECT_EQ(p.mid(4 * 11, 11), QByteArray("11001101100"));
    EXPECT_EQ(p.right(13), "1100011101011");
}

TEST(BarCodeCode128Auto, ChoosesStartsSwitchesAndShifts) {
    struct Case {
        const char* why;
        QString data;
        QString encoded;
    };
    // Many choices follow from counting symbols. In "a12b", code set C would take change, pair and
    // change back, 3 symbols against 2 digits, so nothing changes. In "a12" change and pair equal
    // the 2 digits, and the tie goes to code set C. One lower-case letter between control
    // characters takes a shift, 2 symbols against 3 for changing there and back.
    const Case cases[] = {
        {"digits only", "1234", StartC + QStringLiteral("1234")},
        {"text, digits, text", "ab1234cd",
         StartB + QStringLiteral("ab") + CodeC + "1234" + CodeB + "cd"},
        {"a lower-case letter between control characters",
         Control(1) + QStringLiteral("a") + Control(2),
         QString(StartA) + Control(1) + Shift + "a" + Control(2)},
        {"a control character, then lower case", QString(Control(0)) + "ab",
         QString(StartA) + Control(0) + CodeB + "ab"},
        {"upper case prefers code set A", "ABC", StartA + QStringLiteral("ABC")},
        {"lower case", "abc", StartB + QStringLiteral("abc")},
        {"the sample keeps its form", StartC + QStringLiteral("1234") + CodeB + " abcd",
         StartC + QStringLiteral("1234") + CodeB + " abcd"},
        {"two digits are not worth a change inside text", "a12b", StartB + QStringLiteral("a12b")},
        {"digits that end the data are", "a12", StartB + QStringLiteral("a") + CodeC + "12"},
        {"an odd run leaves its last digit in code set A", "123",
         StartC + QStringLiteral("12") + CodeA + "3"},
        {"GS1: FNC1 ahead of digits", Fnc1 + QStringLiteral("0123"),
         StartC + QString(Fnc1) + "0123"},
        {"FNC1 ahead of text", Fnc1 + QStringLiteral("ABC"), StartA + QString(Fnc1) + "ABC"},
        {"FNC1 between digit pairs", "12" + QString(Fnc1) + "34",
         StartC + QStringLiteral("12") + Fnc1 + "34"},
        {"FNC1 after an odd digit", "1" + QString(Fnc1) + "23",
         StartA + QStringLiteral("1") + Fnc1 + CodeC + "23"},
        {"characters no code set holds are dropped",
         "a" + QString(QChar(0x20AC)) + QChar(150) + "b", StartB + QStringLiteral("ab")},
        {"a control character given as itself", QStringLiteral("A\tB"),
         StartA + QStringLiteral("A") + Control(9) + "B"},
        {"a lone tab", QStringLiteral("\t"), QString(StartA) + Control(9)},
        {"a control character as itself between lower case", "a" + QString(QChar(1)) + "b",
         StartB + QStringLiteral("a") + Shift + Control(1) + "b"},
    };
    // Compares the encoded strings instead of scanning, since different choices can scan alike:
    // "ABC" reads the same from code set A or B.
    for (const Case& c : cases)
        EXPECT_EQ(ppAutoEncodeCode128(c.data), c.encoded) << c.why;
}

TEST(BarCodeCode128Auto, RewritesDataOnceAndScansBack) {
    TppBarCodeSymbol s = Code128Symbol("ab1234cd", true);
    // EncodeData writes the chosen form back into s.Data, which is why the symbol is a named
    // variable and its data is looked at afterwards.
    const QByteArray first = TppBarCodeEncoder::EncodeData(s, 300).Pattern;
    const QString once = s.Data;
    EXPECT_EQ(once, StartB + QStringLiteral("ab") + CodeC + "1234" + CodeB + "cd");
    // The second run starts from data that already holds start and change characters. It must
    // arrive at the same ones and not add another set, or a symbol would change with every
    // drawing.
    EXPECT_EQ(TppBarCodeEncoder::EncodeData(s, 300).Pattern, first);
    EXPECT_EQ(s.Data, once);
    // Uses a fresh symbol, because s no longer holds the plain text.
    EXPECT_EQ(PrintAndScan(Code128Symbol("ab1234cd", true)).Data, "ab1234cd");
}

// Whatever the mix of characters, the chosen code sets must encode without an error and
// read back as the data. Each data starts with two symbol characters and ends with a
// letter, so that every FNC1 reads as GS.
TEST(BarCodeCode128Auto, MixedDataScansBackToTheData) {
    // Digits are repeated four times so that 40 of the 68 entries are digits and runs long enough
    // for code set C come up often. The tail adds characters the encoder must convert (7) or drop
    // (150, Shift, StartC).
    const QString alphabet = QStringLiteral("0123456789012345678901234567890123456789"
                                            "ABCXYZ abcxyz!#~{}") +
                             Control(0) + Control(9) + Control(31) + Fnc1 + Fnc1 + Fnc3 + QChar(7) +
                             QChar(150) + Shift + StartC;
    const QString starts[] = {"AB", "ab", "1234", QString(Control(1)) + "A"};
    // The fixed seed gives the same data on each run, so the round number in a failure message is
    // enough to find the case again.
    std::mt19937 random(20240518);
    for (int round = 0; round < 120; ++round) {
        // Gives 0 to 29 characters, so with the beginning and the final letter the data is 3 to 34
        // characters long.
        const int length = static_cast<int>(random() % 30);
        QString data = starts[random() % 4];
        for (int i = 0; i < length; ++i)
            data += alphabet[static_cast<int>(random() % alphabet.size())];
        data += u'Z';
        TppBarCodeSymbol s = Code128Symbol(data, true);
        const ScannedSymbol scanned = PrintAndScan(s);
        const QString encoded = ppAutoEncodeCode128(data);
        EXPECT_EQ(scanned.Type, "CODE-128") << "round " << round;
        // The expected text is taken from the encoded form, as Readable would skip a raw character
        // 7. A character lost by the encoder would therefore be missing on both sides, and the
        // comparison of kept and encodedData below has to catch it.
        EXPECT_EQ(scanned.Data, Readable(encoded)) << "round " << round;
        // Nothing of the data is lost but what no code set holds.
        QString kept;
        // Builds what must survive, in encoded form: a raw 7 becomes 218, while FNC1 and FNC3
        // stay. FNC3 leaves no trace in a scan, so only this comparison would notice its loss.
        for (QChar c : data)
            if (c.unicode() < 32)
                kept += Control(c.unicode());
            else if (c != QChar(150) && c != Shift && c != StartC)
                kept += c;
        QString encodedData;
        // Leaves out characters 203 to 210 except FNC1, so that the code changes and shifts put in
        // by the encoder do not count as data.
        for (QChar c : encoded)
            if (c.unicode() < 203 || c.unicode() > 210 || c == Fnc1) encodedData += c;
        EXPECT_EQ(encodedData, kept) << "round " << round;
    }
}

// Control characters in the data, given as themselves or as their code set A characters,
// go into the symbol through code set A: printed at 600 pixels per inch, the scanner
// reads them back.
TEST(BarCodeCode128Auto, ControlCharactersScanBackAt600PixelsPerInch) {
    struct Case {
        QString data;
        QByteArray scanned;
    };
    const Case cases[] = {
        {QStringLiteral("A\tB"), "A\tB"},
        {QStringLiteral("\t"), "\t"},
        {QStringLiteral("a\tb"), "a\tb"},
        {QStringLiteral("Total:\t1234"), "Total:\t1234"},
        {QStringLiteral("x\r\ny"), "x\r\ny"},
        {"x" + QString(Control(13)) + Control(10) + "y", "x\r\ny"},
    };
    for (const Case& c : cases) {
        TppBarCodeSymbol s = Code128Symbol(c.data, true);
        s.BarWidth = 254;
        // Has to exist before the bar code is made and printed, so that any message box on the way
        // is answered with 1 and recorded instead of waiting for a user. Its destructor puts the
        // previous handler back after each case.
        AnsweringMessages messages;
        TOwned<TppDrawBarCode> command(NewBarCode(s));
        const std::vector<ScannedSymbol> found =
            ScanBarCodes(PrintUpright(command.get(), 600, 2540));
        // Stops the test here, since found[0] below needs an element. The data is shown in hex
        // because a lone tab would be invisible in the message; it appears as 09.
        ASSERT_EQ(found.size(), 1u) << c.scanned.toHex().constData();
        EXPECT_EQ(found[0].Type, "CODE-128");
        EXPECT_EQ(found[0].Data, c.scanned);
        EXPECT_TRUE(messages.requests.empty());
    }
}

} // namespace
