// Interleaved 2 of 5, Code 39 and Codabar: printed at 300 pixels per inch they scan back
// to their data; the element and gap widths follow the bar width at the resolution.

#include "barcode_support.h"

#include "report/foundation/language.h"

#include <gtest/gtest.h>

namespace {

struct WidthCodeCase {
    QString data;
    bool calcCheckDigit;
    QString dataAfter;  // Data as the encoder leaves it
    QByteArray scanned; // what the scanner reads, or "error: " and the message
};

void ExpectWidthCode(TppBarCodeType type, const WidthCodeCase& c) {
    TppBarCodeSymbol s;
    s.BarCodeType = type;
    s.Data = c.data;
    s.CalcCheckDigit = c.calcCheckDigit;
    EXPECT_EQ(PrintAndScan(s).Data, c.scanned) << c.data.toStdString();
    EXPECT_EQ(Encode(s, 300).Symbol.Data, c.dataAfter) << c.data.toStdString();
}

TppBarCodeSymbol WidthCodeSymbol(TppBarCodeType type, const QString& data, int barWidth) {
    TppBarCodeSymbol s;
    s.BarCodeType = type;
    s.Data = data;
    s.BarWidth = barWidth;
    return s;
}

TEST(BarCodeInt2of5, ScansBackToItsDataWithACheckDigitForAnOddCount) {
    const WidthCodeCase cases[] = {
        // 1234567 gets 0: 3 x (1 + 3 + 5 + 7) + (2 + 4 + 6) = 60.
        {"1234567", true, "12345670", "12345670"},
        {"12345", true, "123457", "123457"},
        // An even number of digits gets no check digit, even when asked for.
        {"123456", true, "123456", "123456"},
        {"0123456789", false, "0123456789", "0123456789"},
        {"98765432109876543210", false, "98765432109876543210", "98765432109876543210"},
        {"12345", false, "12345", Refused(435)},
        {"12-45", true, "12-45", Refused(434)},
    };
    for (const WidthCodeCase& c : cases)
        ExpectWidthCode(bcInt2of5, c);
}

TEST(BarCodeInt2of5, DigitPairsInterleaveBarsAndSpaces) {
    // One column narrow, three wide. 3 is W W N N N as bars, 8 is W N N W N as spaces.
    const EncodedBarCode e = Encode(WidthCodeSymbol(bcInt2of5, "38", 254), 100);
    EXPECT_EQ(e.Pattern, QByteArray("1010" // start
                                    "111000"
                                    "111"
                                    "0"
                                    "1"
                                    "0"
                                    "1"
                                    "000"
                                    "1"
                                    "0"        // 3 and 8
                                    "11101")); // stop
}

TEST(BarCodeCode39, ScansBackWithItsStartAndStopAdded) {
    const WidthCodeCase cases[] = {
        {"BarCode", true, "BarCode", "BARCODE"},
        {"*CODE 39*", true, "*CODE 39*", "CODE 39"},
        {"$12.50/-+%", false, "$12.50/-+%", "$12.50/-+%"},
        {"0123456789", true, "0123456789", "0123456789"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"AB*C", true, "AB*C", Refused(430)},
        {"AB#C", true, "AB#C", Refused(430)},
    };
    for (const WidthCodeCase& c : cases)
        ExpectWidthCode(bcCode39, c);
}

TEST(BarCodeCode39, EveryCharacterIsFollowedByAGapOfTwiceTheBarWidth) {
    // 0.013 inch at 100 ppi: narrow 1.3 -> 1, wide 3.9 -> 4, gap 2.6 -> 3 (not 2 x 1).
    const EncodedBarCode e = Encode(WidthCodeSymbol(bcCode39, "-", 330), 100);
    const QByteArray star = "100001011110111101"; // * is N W N N W N W N N
    const QByteArray dash = "100001010111101111"; // - is N W N N N N W N W
    EXPECT_EQ(e.Pattern, star + "000" + dash + "000" + star + "000");
    // Asterisks given with the data are not doubled.
    EXPECT_EQ(Encode(WidthCodeSymbol(bcCode39, "*-*", 330), 100).Pattern, e.Pattern);
    // Lower case is written in upper case.
    EXPECT_EQ(Encode(WidthCodeSymbol(bcCode39, "abc", 254), 300).Pattern,
              Encode(WidthCodeSymbol(bcCode39, "ABC", 254), 300).Pattern);
}

TEST(BarCodeCodabar, ScansBackWithItsOwnStartAndStop) {
    const WidthCodeCase cases[] = {
        {"A01234B", true, "A01234B", "A01234B"},  {"C$5.00D", true, "C$5.00D", "C$5.00D"},
        {"a-:/.+b", false, "a-:/.+b", "A-:/.+B"}, {"D56789C", true, "D56789C", "D56789C"},
        {"0123", true, "0123", Refused(653)},     {"A12*4B", true, "A12*4B", Refused(652)},
    };
    for (const WidthCodeCase& c : cases)
        ExpectWidthCode(bcCodabar, c);
}

TEST(BarCodeCodabar, EveryCharacterIsFollowedByANarrowGap) {
    // A is N N W W N W N: one column narrow, three wide.
    const EncodedBarCode e = Encode(WidthCodeSymbol(bcCodabar, "AA", 254), 100);
    EXPECT_EQ(e.Pattern, QByteArray("1011100010001"
                                    "0"
                                    "1011100010001"
                                    "0"));
}

} // namespace
