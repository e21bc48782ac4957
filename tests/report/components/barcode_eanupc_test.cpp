// UPC-A, UPC-E, EAN-13, EAN-8 and their add-ons: check digits against the standards'
// examples, and every symbol printed at 300 pixels per inch scans back to its data.

#include "barcode_support.h"

#include "report/components/barcode/symbologies.h"
#include "report/foundation/language.h"

#include <gtest/gtest.h>

namespace {

// The defaults fit the common row: the encoder works out the check digit and there is no add-on.
// Settings not passed here keep the defaults of TppBarCodeSymbol.
TppBarCodeSymbol EanUpcSymbol(TppBarCodeType type, const QString& data, bool calcCheckDigit = true,
                              const QString& addOn = {}) {
    TppBarCodeSymbol s;
    s.BarCodeType = type;
    s.Data = data;
    s.CalcCheckDigit = calcCheckDigit;
    s.AddOnCode = addOn;
    return s;
}

struct EanUpcCase {
    TppBarCodeType type;
    QString data;
    // When true, the encoder appends a missing check digit or replaces the last digit of
    // full-length data, so 036000291459 becomes 036000291452. When false, the data must already
    // carry its check digit, and data one digit short is refused.
    bool calcCheckDigit;
    QString addOn;
    QString dataAfter;  // Data as the encoder leaves it
    QByteArray scanned; // what the scanner reads, or "error: " and the message
    // The symbol type the scanner names, which need not match type: an EAN-13 with a first digit 0
    // reads as UPC-A, and a symbol with an add-on reads as COMPOSITE. It is empty in rows that
    // expect a refusal.
    QString scannedAs;
};

// Checks one row from both ends: what a scanner reads from the printed symbol, and what the
// encoder leaves in Data. The symbol is const, so the completed data has to be taken from the
// result of a second encoding, not from s.
void ExpectEanUpc(const EanUpcCase& c) {
    const TppBarCodeSymbol s = EanUpcSymbol(c.type, c.data, c.calcCheckDigit, c.addOn);
    const ScannedSymbol scanned = PrintAndScan(s);
    EXPECT_EQ(scanned.Data, c.scanned) << c.data.toStdString() << " + " << c.addOn.toStdString();
    EXPECT_EQ(scanned.Type, c.scannedAs) << c.data.toStdString();
    EXPECT_EQ(Encode(s, 300).Symbol.Data, c.dataAfter) << c.data.toStdString();
}

// The digits in odd places count three times: for 03600029145 that is 3 x 14 + 16 = 58, and 2
// brings it up to 60. With an add-on the scanner joins both parts, 012345678905 and 12, while Data
// keeps the main symbol's digits alone. The last three rows are refused and leave Data as it was,
// without a check digit.
TEST(BarCodeUPCA, ScansBackToItsDataWithItsCheckDigit) {
    const EanUpcCase cases[] = {
        // 036000291452: the standard's own example.
        {bcUPC_A, "03600029145", true, "", "036000291452", "036000291452", "UPC-A"},
        {bcUPC_A, "036000291459", true, "", "036000291452", "036000291452", "UPC-A"},
        {bcUPC_A, "036000291452", false, "", "036000291452", "036000291452", "UPC-A"},
        {bcUPC_A, "01234567890", true, "12", "012345678905", "01234567890512", "COMPOSITE"},
        {bcUPC_A, "01234567890", false, "", "01234567890", Refused(439), ""},
        {bcUPC_A, "0123456789", true, "", "0123456789", Refused(438), ""},
        {bcUPC_A, "O3600029145", true, "", "O3600029145", Refused(440), ""},
    };
    for (const EanUpcCase& c : cases)
        ExpectEanUpc(c);
}

// Here the digits in even places count three times: 978020137962 gives 33 + 3 x 21 = 96, so the
// check digit is 4. The first digit has no bars of its own and is read from the parities, which is
// why the rows run through all ten first digits.
TEST(BarCodeEAN13, ScansBackToItsDataWithItsCheckDigit) {
    const EanUpcCase cases[] = {
        // 4006381333931: the standard's own example.
        {bcEAN_13, "400638133393", true, "", "4006381333931", "4006381333931", "EAN-13"},
        {bcEAN_13, "4006381333930", true, "", "4006381333931", "4006381333931", "EAN-13"},
        {bcEAN_13, "4006381333931", false, "", "4006381333931", "4006381333931", "EAN-13"},
        {bcEAN_13, "978020137962", true, "52495", "9780201379624", "978020137962452495",
         "COMPOSITE"},
        // Every first digit picks another parity pattern for digits 2 to 7.
        {bcEAN_13, "123456789012", true, "", "1234567890128", "1234567890128", "EAN-13"},
        {bcEAN_13, "234567890123", true, "", "2345678901234", "2345678901234", "EAN-13"},
        {bcEAN_13, "345678901234", true, "", "3456789012340", "3456789012340", "EAN-13"},
        {bcEAN_13, "456789012345", true, "", "4567890123456", "4567890123456", "EAN-13"},
        {bcEAN_13, "567890123456", true, "", "5678901234562", "5678901234562", "EAN-13"},
        {bcEAN_13, "678901234567", true, "", "6789012345678", "6789012345678", "EAN-13"},
        {bcEAN_13, "789012345678", true, "", "7890123456784", "7890123456784", "EAN-13"},
        {bcEAN_13, "890123456789", true, "", "8901234567890", "8901234567890", "EAN-13"},
        {bcEAN_13, "901234567890", true, "", "9012345678906", "9012345678906", "EAN-13"},
        // A first digit 0 is a UPC-A symbol.
        {bcEAN_13, "0012345678905", true, "", "0012345678905", "012345678905", "UPC-A"},
        {bcEAN_13, "40063813339", true, "", "40063813339", Refused(431), ""},
        {bcEAN_13, "400638133393", false, "", "400638133393", Refused(432), ""},
    };
    for (const EanUpcCase& c : cases)
        ExpectEanUpc(c);
}

// With seven data digits the triple weight falls on the odd places again: 9638507 gives 3 x 24 +
// 14 = 86, so the check digit is 4.
TEST(BarCodeEAN8, ScansBackToItsDataWithItsCheckDigit) {
    const EanUpcCase cases[] = {
        // 96385074: the standard's own example.
        {bcEAN_8, "9638507", true, "", "96385074", "96385074", "EAN-8"},
        {bcEAN_8, "96385070", true, "", "96385074", "96385074", "EAN-8"},
        {bcEAN_8, "20123451", false, "", "20123451", "20123451", "EAN-8"},
        {bcEAN_8, "2012345", true, "07", "20123451", "2012345107", "COMPOSITE"},
        {bcEAN_8, "2012345", false, "", "2012345", Refused(646), ""},
        {bcEAN_8, "2O12345", true, "", "2O12345", Refused(647), ""},
    };
    for (const EanUpcCase& c : cases)
        ExpectEanUpc(c);
}

// The last of the six digits tells where the zeros were taken out, and the rows cover each rule.
// With 0 to 2 it moves behind the first two digits, followed by four zeros: 120341 becomes 0 12 1
// 0000 034. With 3 or 4, five zeros go in after the third or fourth digit and the last digit is
// dropped. From 5 on it stays at the end behind four zeros. The result has number system 0 in
// front and no check digit.
TEST(BarCodeUPCE, ExpandsToUPCAForItsCheckDigit) {
    struct Expansion {
        const char* six;
        const char* upcA;
    };
    const Expansion expansions[] = {
        {"120341", "01210000034"}, {"123452", "01220000345"}, {"123453", "01230000045"},
        {"123454", "01234000005"}, {"123457", "01234500007"}, {"654320", "06500000432"},
    };
    for (const Expansion& x : expansions)
        EXPECT_EQ(ppExpandUPCE(QString::fromLatin1(x.six)), QString::fromLatin1(x.upcA));
}

// The check digit is that of the expanded number, not of the six digits: 123456 expands to
// 01234500006, which gives 3 x 12 + 9 = 45 and so 5. Data holds the six digits and the check
// digit; number system 0 appears just in what is scanned.
TEST(BarCodeUPCE, ScansBackToItsDataWithItsCheckDigit) {
    // The scanner reads number system 0, the six digits and the check digit.
    const EanUpcCase cases[] = {
        // 0 123456 5: the standard's own example.
        {bcUPC_E, "123456", true, "", "1234565", "01234565", "UPC-E"},
        {bcUPC_E, "1234560", true, "", "1234565", "01234565", "UPC-E"},
        {bcUPC_E, "1234565", false, "", "1234565", "01234565", "UPC-E"},
        {bcUPC_E, "012345", true, "12345", "0123457", "0012345712345", "COMPOSITE"},
        {bcUPC_E, "120341", true, "", "1203417", "01203417", "UPC-E"},
        {bcUPC_E, "123453", true, "", "1234531", "01234531", "UPC-E"},
        {bcUPC_E, "123454", true, "", "1234543", "01234543", "UPC-E"},
        {bcUPC_E, "654320", true, "99", "6543208", "0654320899", "COMPOSITE"},
        {bcUPC_E, "12345678", true, "", "12345678", Refused(648), ""},
        {bcUPC_E, "123456", false, "", "123456", Refused(649), ""},
    };
    for (const EanUpcCase& c : cases)
        ExpectEanUpc(c);
}

// The 51 modules are 3 for the start guard, 6 x 7 for the digits and 6 for the end guard. The
// check digit has no bars of its own; it shows in the choice of set A or B for the six digits.
TEST(BarCodeUPCE, IsFiftyOneModulesAndItsCheckDigitPicksTheParities) {
    TppBarCodeSymbol s = EanUpcSymbol(bcUPC_E, "1234565", false);
    const EncodedBarCode e = Encode(s, 100); // one column per module
    ASSERT_EQ(e.Pattern.size(), 51);
    // Check digit 5: sets B A A B B A; digit 1 in set B, digit 2 in set A.
    EXPECT_TRUE(e.Pattern.startsWith("101"
                                     "0110011"
                                     "0010011"));
    EXPECT_TRUE(e.Pattern.endsWith("010101"));
}

// An add-on has no check digit in its data; the parities carry the check instead. Each pattern is
// the start 1011, then seven modules per digit with 01 between digits: 20 modules for two digits,
// 47 for five.
TEST(BarCodeAddOn, FollowsTheParityOfItsValue) {
    struct AddOnCase {
        const char* code;
        const char* pattern;
    };
    const AddOnCase cases[] = {
        // 2 digits: the value modulo 4 picks A A, A B, B A or B B.
        {"12", "1011"
               "0011001"
               "01"
               "0010011"}, // 12 mod 4 = 0: A A
        {"13", "1011"
               "0011001"
               "01"
               "0100001"}, // 1: A B
        {"14", "1011"
               "0110011"
               "01"
               "0100011"}, // 2: B A
        {"15", "1011"
               "0110011"
               "01"
               "0111001"}, // 3: B B
        // 5 digits: 3 x (5 + 4 + 5) + 9 x (2 + 9) = 141 picks pattern 1, B A B A A.
        {"52495", "1011"
                  "0111001"
                  "01"
                  "0010011"
                  "01"
                  "0011101"
                  "01"
                  "0001011"
                  "01"
                  "0110001"},
    };
    for (const AddOnCase& c : cases) {
        // At 100 pixels per inch a module is one column, so the pattern can be compared with the
        // literal strings.
        const EncodedBarCode e =
            Encode(EanUpcSymbol(bcUPC_A, "01234567890", true, QString::fromLatin1(c.code)), 100);
        EXPECT_EQ(e.AddOn, QByteArray(c.pattern)) << c.code;
    }
}

// Two outcomes must stay apart. An add-on of three digits, an empty one, or one on Code 39 is
// dropped without an error and the code stays good. One of two or five characters that are not all
// digits, such as "12 45", gives an error and clears CodeOK.
TEST(BarCodeAddOn, OnlyTwoOrFiveDigitsOnUPCAndEANSymbols) {
    struct AddOnCase {
        TppBarCodeType type;
        QString data;
        QString code;
        bool codeOK;
        bool hasAddOn;
    };
    const AddOnCase cases[] = {
        {bcEAN_13, "400638133393", "12", true, true},
        {bcEAN_13, "400638133393", "123", true, false},
        {bcEAN_13, "400638133393", "", true, false},
        {bcCode39, "ABC", "12", true, false},
        {bcEAN_13, "400638133393", "1a", false, false},
        {bcUPC_E, "123456", "12 45", false, false},
    };
    for (const AddOnCase& c : cases) {
        const EncodedBarCode e = Encode(EanUpcSymbol(c.type, c.data, true, c.code), 300);
        EXPECT_EQ(e.Symbol.CodeOK, c.codeOK) << c.code.toStdString();
        EXPECT_EQ(!e.AddOn.isEmpty(), c.hasAddOn) << c.code.toStdString();
        EXPECT_EQ(e.Error, c.codeOK ? QString() : ppGetLanguageText(424)) << c.code.toStdString();
        EXPECT_FALSE(e.Pattern.isEmpty()); // the main symbol is encoded all the same
    }
}

// The command is encoded for measuring and again for drawing.
TEST(BarCodeCheckDigit, EncodingTwiceAddsNoSecondCheckDigit) {
    // EncodeData changes the symbol it is given, so both calls share s. The first lengthens Data
    // by one digit; the second meets full-length data and must compute the same last digit in
    // place, leaving Data and pattern unchanged.
    for (TppBarCodeType type : {bcUPC_A, bcUPC_E, bcEAN_13, bcEAN_8}) {
        // Each value is one digit short of full length, so the first encoding has a check digit to
        // add.
        const QString data = type == bcUPC_A    ? QStringLiteral("03600029145")
                             : type == bcUPC_E  ? QStringLiteral("123456")
                             : type == bcEAN_13 ? QStringLiteral("400638133393")
                                                : QStringLiteral("9638507");
        TppBarCodeSymbol s = EanUpcSymbol(type, data);
        const QByteArray first = TppBarCodeEncoder::EncodeData(s, 300).Pattern;
        const QString once = s.Data;
        EXPECT_EQ(once.size(), data.size() + 1);
        EXPECT_EQ(TppBarCodeEncoder::EncodeData(s, 300).Pattern, first);
        EXPECT_EQ(s.Data, once);
    }
}

} // namespace
