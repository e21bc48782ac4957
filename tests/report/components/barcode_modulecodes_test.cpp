// MSI, PostNet and FIM, which the scanner library cannot read: their module patterns
// against the published worked examples and their check digits against the standards'.

#include "barcode_support.h"

#include "report/components/barcode/symbologies.h"

#include <gtest/gtest.h>

namespace {

// resolution 100 x modules makes one module of 0.01 inch that many columns.
EncodedBarCode EncodeAt(TppBarCodeType type, const QString& data, int modules,
                        bool calcCheckDigit = true, int barWidth = 254) {
    TppBarCodeSymbol s;
    s.BarCodeType = type;
    s.Data = data;
    s.CalcCheckDigit = calcCheckDigit;
    s.BarWidth = barWidth;
    return Encode(s, 100 * modules);
}

TEST(BarCodeMSI, CheckDigitsOfTheStandardsExamples) {
    struct Case {
        QString digits;
        int check;
    };
    // From the right, every second digit doubled (its digits summed), the rightmost first.
    const Case cases[] = {{"1234567", 4}, {"80523", 4}, {"0139725", 6}, {"1", 8}, {"9", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ppMSICheckDigit(c.digits), c.check) << c.digits.toStdString();
}

TEST(BarCodeMSI, PatternOfTheWorkedExample) {
    // Each digit as four bits, most significant first: 1 is 110, 0 is 100.
    const QByteArray digits = "100100100110"  // 1
                              "100100110100"  // 2
                              "100100110110"  // 3
                              "100110100100"  // 4
                              "100110100110"  // 5
                              "100110110100"  // 6
                              "100110110110"; // 7
    const QByteArray check = "100110100100";  // 4
    EncodedBarCode e = EncodeAt(bcMSI, "1234567", 1);
    EXPECT_EQ(e.Pattern, "110" + digits + check + "100100");
    // The check digit goes into the symbol only, never into the printed data.
    EXPECT_EQ(e.Symbol.Data, "1234567");

    e = EncodeAt(bcMSI, "1234567", 1, false);
    EXPECT_EQ(e.Pattern, "110" + digits + "100100");
    // The wide bar ratio has no effect; two columns per module double every module.
    e = EncodeAt(bcMSI, "1", 2, false);
    EXPECT_EQ(e.Pattern, QByteArray("111100"
                                    "110000110000110000111100"
                                    "110000110000"));
}

// The published bars ('F' full, 'H' half) with one column per bar and per space.
QByteArray PostnetColumns(const QByteArray& bars) {
    QByteArray columns;
    for (char b : bars)
        columns += b == 'F' ? "20" : "10";
    columns.chop(1); // the closing frame bar has no space after it
    return columns;
}

TEST(BarCodePostnet, PatternOfTheWorkedExample) {
    // ZIP+4 55555-1237: digit sum 38, check digit 2.
    const EncodedBarCode e = EncodeAt(bcPostnet, "55555-1237", 1);
    EXPECT_EQ(e.Pattern, PostnetColumns("F"
                                        "HFHFH"
                                        "HFHFH"
                                        "HFHFH"
                                        "HFHFH"
                                        "HFHFH" // 55555
                                        "HHHFF"
                                        "HHFHF"
                                        "HHFFH"
                                        "FHHHF" // 1237
                                        "HHFHF" // check 2
                                        "F"));
    EXPECT_EQ(e.Symbol.Data, "55555-1237");
}

TEST(BarCodePostnet, CheckDigitCompletesTheDigitSumToAMultipleOfTen) {
    struct Case {
        QString data;
        QByteArray checkBars;
    };
    const Case cases[] = {
        {"12345", "HFHFH"},      // sum 15: 5
        {"55555-1237", "HHFHF"}, // sum 38: 2
        {"0", "FFHHH"},          // sum 0: 0
        {"-", "FFHHH"},          // no digits at all: 0
    };
    for (const Case& c : cases) {
        const QByteArray p = EncodeAt(bcPostnet, c.data, 1).Pattern;
        // The check digit's five bars and spaces come right before the closing frame bar.
        EXPECT_EQ(p.right(11), PostnetColumns(c.checkBars + "F")) << c.data.toStdString();
    }
}

TEST(BarCodePostnet, SpacesAreOneAndThreeEighthsOfABarRounded) {
    struct Case {
        int bar;
        int space;
    };
    // 1.375 -> 1, 2.75 -> 3, 8.25 -> 8, 16.5 -> 16 (halves to even).
    const Case cases[] = {{1, 1}, {2, 3}, {6, 8}, {12, 16}};
    for (const Case& c : cases) {
        const QByteArray p = EncodeAt(bcPostnet, "1", c.bar).Pattern;
        EXPECT_EQ(p.left(c.bar + c.space + 1),
                  QByteArray(c.bar, '2') + QByteArray(c.space, '0') + '1')
            << c.bar;
        EXPECT_EQ(p.size(), 12 * c.bar + 11 * c.space) << c.bar;
    }
}

TEST(BarCodeFIM, MarksAreNineModulesEachFollowedByASpace) {
    struct Case {
        QString data;
        QByteArray pattern;
    };
    const Case cases[] = {
        {"A", "10"
              "10"
              "00"
              "00"
              "10"
              "00"
              "00"
              "10"
              "10"}, // 110010011
        {"b", "10"
              "00"
              "10"
              "10"
              "00"
              "10"
              "10"
              "00"
              "10"}, // 101101101
        {"C", "10"
              "10"
              "00"
              "10"
              "00"
              "10"
              "00"
              "10"
              "10"}, // 110101011
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeAt(bcFIM, c.data, 1).Pattern, c.pattern) << c.data.toStdString();
    // 0.031 inch at 300 pixels per inch: modules of 9 columns.
    EXPECT_EQ(EncodeAt(bcFIM, "A", 3, true, 787).Pattern.size(), 18 * 9);
}

} // namespace
