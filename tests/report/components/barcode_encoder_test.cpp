// What every symbology shares: element widths at a resolution, the limits of the
// patterns, elements too narrow for the device, blank data and the data check.

#include "barcode_support.h"

#include "report/components/barcode/barcodepattern.h"
#include "report/foundation/language.h"

#include <gtest/gtest.h>

namespace {

TppBarCodeSymbol EncoderSymbol(TppBarCodeType type, const QString& data, int barWidth = 254) {
    TppBarCodeSymbol s;
    s.BarCodeType = type;
    s.Data = data;
    s.BarWidth = barWidth;
    return s;
}

TEST(BarCodeWidths, RoundTheSinglePrecisionProductHalvesToEven) {
    struct Case {
        const char* why;
        int barWidth; // thousandths of a millimetre
        float ratio;
        int resolution;
        int narrow, wide;
    };
    const Case cases[] = {
        {"0.013 inch at 600 ppi is 7.8 columns", 330, 3, 600, 8, 23},
        {"0.01 inch at 300 ppi", 254, 3, 300, 3, 9},
        {"the wide product is rounded, not 3 x a rounded narrow", 330, 3, 100, 1, 4},
        {"0.005 inch at 300 ppi: 1.5 in single precision rounds to 2", 127, 2.5f, 300, 2, 4},
        {"0.0025 inch at 200 ppi: 0.5 rounds to 0", 63, 3, 200, 0, 2},
        {"0.004 inch on a 96 ppi screen", 102, 3, 96, 0, 1},
    };
    for (const Case& c : cases) {
        const TppBarCodePattern p(c.barWidth, c.ratio, c.resolution, ppMaxSymbolColumns);
        EXPECT_EQ(p.Narrow(), c.narrow) << c.why;
        EXPECT_EQ(p.Wide(), c.wide) << c.why;
    }
}

TEST(BarCodeWidths, UPCAAt600PixelsPerInchHasModulesOfEightColumns) {
    const EncodedBarCode e = Encode(EncoderSymbol(bcUPC_A, "01234567890", 330), 600);
    EXPECT_EQ(e.Pattern.size(), 95 * 8);
    EXPECT_TRUE(e.Pattern.startsWith("11111111000000001111111100"));
}

// An element that rounds to nothing at the device's resolution is left out without a word:
// another device draws it. Only a wide element narrower than a narrow one is refused, on
// every device.
TEST(BarCodeWidths, ElementsTooNarrowForTheDeviceAreLeftOut) {
    struct Case {
        const char* why;
        TppBarCodeType type;
        QString data;
        int barWidth;
        int resolution;
        int columns; // of the pattern
    };
    const Case cases[] = {
        {"UPC-A modules of 0.384 columns", bcUPC_A, "01234567890", 102, 96, 0},
        {"Code 128 modules", bcCode128, QString(QChar(209)) + "ab", 102, 96, 0},
        {"PostNet bars and spaces", bcPostnet, "12345", 102, 96, 0},
        {"FIM without a resolution", bcFIM, "A", 254, 0, 0},
        {"a negative resolution", bcMSI, "123", 254, -300, 0},
        // Narrow 0.384 is left out, wide 1.152 and the gap 0.768 are one column each: per
        // character three wide elements and a gap, *ABC* five characters.
        {"Code 39 keeps its wide elements and gaps", bcCode39, "ABC", 102, 96, 20},
    };
    for (const Case& c : cases) {
        const EncodedBarCode e = Encode(EncoderSymbol(c.type, c.data, c.barWidth), c.resolution);
        EXPECT_EQ(e.Pattern.size(), c.columns) << c.why;
        EXPECT_TRUE(e.Symbol.CodeOK) << c.why;
        EXPECT_TRUE(e.Error.isEmpty()) << c.why;
    }
}

TEST(BarCodeWidths, AWideElementNarrowerThanANarrowOneIsRefused) {
    struct Case {
        TppBarCodeType type;
        QString data;
        float ratio;
    };
    const Case cases[] = {
        {bcInt2of5, "1234", 0.5f},
        {bcCodabar, "A1B", 0},
        {bcCode39, "A", std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        TppBarCodeSymbol s = EncoderSymbol(c.type, c.data);
        s.WideBarRatio = c.ratio;
        const EncodedBarCode e = Encode(s, 300);
        EXPECT_TRUE(e.Pattern.isEmpty()) << c.data.toStdString();
        EXPECT_FALSE(e.Symbol.CodeOK) << c.data.toStdString();
        EXPECT_EQ(e.Error, QStringLiteral("WideBarRatio must be at least 1"));
    }
    // The ratio means nothing to symbologies without wide elements.
    TppBarCodeSymbol s = EncoderSymbol(bcEAN_8, "2012345", 330);
    s.WideBarRatio = 0.5f;
    EXPECT_TRUE(Encode(s, 300).Error.isEmpty());
}

TEST(BarCodeLimits, ASymbolWiderThanItsBufferIsAnErrorNotAnOverrun) {
    // UPC-A is 95 modules: 84 columns each fill 7980 of 7999, 85 would need 8075.
    EncodedBarCode e = Encode(EncoderSymbol(bcUPC_A, "01234567890"), 8400);
    EXPECT_EQ(e.Pattern.size(), 7980);
    EXPECT_TRUE(e.Symbol.CodeOK);

    // Too wide at this resolution only: the data stays good for another device.
    e = Encode(EncoderSymbol(bcUPC_A, "01234567890"), 8500);
    EXPECT_TRUE(e.Pattern.isEmpty());
    EXPECT_TRUE(e.TooWide);
    EXPECT_TRUE(e.Symbol.CodeOK);
    EXPECT_EQ(e.Error,
              "The bar code is too wide: at 8500 pixels per inch it needs more than 7999 pixel "
              "columns");

    // Long data and absurd ratios alike.
    e = Encode(EncoderSymbol(bcCode39, QString(2000, u'A')), 300);
    EXPECT_TRUE(e.TooWide);
    EXPECT_TRUE(e.Pattern.isEmpty());
    TppBarCodeSymbol wide = EncoderSymbol(bcCode39, "A");
    wide.WideBarRatio = 1e30f;
    e = Encode(wide, 300);
    EXPECT_TRUE(e.TooWide);
    EXPECT_TRUE(e.Pattern.isEmpty());
    e = Encode(EncoderSymbol(bcCode128, QString(QChar(210)) + QString(100000, u'1')), 300);
    EXPECT_TRUE(e.TooWide);
    EXPECT_TRUE(e.Pattern.isEmpty());
}

TEST(BarCodeLimits, AnAddOnWiderThanItsBufferIsAnError) {
    struct Case {
        QString addOn;
        int resolution; // one module is resolution / 100 columns
        int columns;    // 0 when too wide
    };
    const Case cases[] = {
        {"12", 4900, 20 * 49},
        {"12", 5000, 0}, // 2 digits: 20 modules
        {"12345", 2100, 47 * 21},
        {"12345", 2200, 0}, // 5 digits: 47 modules
    };
    for (const Case& c : cases) {
        TppBarCodeSymbol s = EncoderSymbol(bcEAN_8, "2012345");
        s.AddOnCode = c.addOn;
        const EncodedBarCode e = Encode(s, c.resolution);
        EXPECT_EQ(e.AddOn.size(), c.columns) << c.resolution;
        EXPECT_EQ(e.TooWide, c.columns == 0) << c.resolution;
        EXPECT_TRUE(e.Symbol.CodeOK) << c.resolution;
        const QString expected = QStringLiteral("The add-on code is too wide: at %1 pixels per "
                                                "inch it needs more than 999 pixel columns")
                                     .arg(c.resolution);
        EXPECT_EQ(e.Error, c.columns > 0 ? QString() : expected);
    }
}

TEST(BarCodeEncoder, BlankDataOrACodeAlreadyRefusedEncodeNothingSilently) {
    for (const QString& data : {QString(), QStringLiteral("   "), QStringLiteral(" \t\x01 ")}) {
        const EncodedBarCode e = Encode(EncoderSymbol(bcCode39, data), 300);
        EXPECT_TRUE(e.Pattern.isEmpty());
        EXPECT_TRUE(e.Error.isEmpty());
        EXPECT_TRUE(e.Symbol.CodeOK);
    }
    // Code 128's automatic encoding writes control characters: a lone tab is data.
    TppBarCodeSymbol tab = EncoderSymbol(bcCode128, QStringLiteral("\t"));
    tab.AutoEncode = true;
    EXPECT_FALSE(Encode(tab, 300).Pattern.isEmpty());
    TppBarCodeSymbol refused = EncoderSymbol(bcUPC_A, "01234567890");
    refused.CodeOK = false;
    const EncodedBarCode e = Encode(refused, 300);
    EXPECT_TRUE(e.Pattern.isEmpty());
    EXPECT_TRUE(e.Error.isEmpty());
    EXPECT_EQ(e.Symbol.Data, "01234567890"); // no check digit added either
}

TEST(BarCodeDataCheck, EmptyDataIsRefusedWithoutAMessage) {
    QString message = QStringLiteral("old");
    EXPECT_FALSE(TppBarCodeEncoder::ValidateData(bcCode39, QString(), true, &message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(TppBarCodeEncoder::ValidateData(bcCode39, "ABC", true, &message));
    EXPECT_TRUE(message.isEmpty());
    // Code 128 data is left to its encoder.
    EXPECT_TRUE(TppBarCodeEncoder::ValidateData(bcCode128, "no start code", true));
}

TEST(BarCodeDataCheck, RulesAreCheckedInOrder) {
    struct Case {
        TppBarCodeType type;
        QString data;
        bool calcCheckDigit;
        int text; // 0: accepted; -1: the MSI message
    };
    const Case cases[] = {
        {bcUPC_A, "0123456789", true, 438},
        {bcUPC_A, "01234567890", false, 439},
        {bcUPC_A, "0123456789A", true, 440},
        {bcUPC_A, "012345678905", false, 0},
        {bcUPC_A, "1234567890x", false, 439}, // length before digits
        {bcUPC_E, "12345", true, 648},
        {bcUPC_E, "123456", false, 649},
        {bcUPC_E, "12345a", true, 650},
        {bcEAN_13, "00123456789", true, 431},
        {bcEAN_13, "001234567890", false, 432},
        {bcEAN_13, "00123456789O", true, 433},
        {bcEAN_8, "201234", true, 645},
        {bcEAN_8, "2012345", false, 646},
        {bcEAN_8, "20I2345", true, 647},
        {bcInt2of5, "12a4", true, 434},
        {bcInt2of5, "123", false, 435},
        {bcInt2of5, "123", true, 0},
        {bcCode39, "Bar Code-1.5$/+%", true, 0},
        {bcCode39, "*ABC*", true, 0},
        {bcCode39, "AB*C", true, 430},
        {bcCode39, "AB_C", true, 430},
        {bcPostnet, "55555-1237", true, 0},
        {bcPostnet, "5555 1237", true, 436},
        {bcFIM, "c", true, 0},
        {bcFIM, "D", true, 651},
        {bcFIM, "AB", true, 651},
        {bcCodabar, "a0123:$/.+-d", true, 0},
        {bcCodabar, "A12E4B", true, 652},
        {bcCodabar, "1234B", true, 653},
        {bcMSI, "0139725", true, 0},
        {bcMSI, "0139 725", true, -1},
    };
    for (const Case& c : cases) {
        QString message;
        const bool ok = TppBarCodeEncoder::ValidateData(c.type, c.data, c.calcCheckDigit, &message);
        EXPECT_EQ(ok, c.text == 0) << c.data.toStdString();
        const QString expected = c.text > 0   ? ppGetLanguageText(c.text)
                                 : c.text < 0 ? QStringLiteral("MSI Barcodes must be numeric")
                                              : QString();
        EXPECT_EQ(message, expected) << c.data.toStdString();
    }
    QString message;
    EXPECT_FALSE(TppBarCodeEncoder::ValidateData(bcCodabar, "A12B34B", true, &message));
    EXPECT_EQ(message,
              "A, B, C, and D are used only for the start and stop codes for Codabar. They "
              "cannot appear anywhere in the middle of the data.");
}

// The encoders check the data again: a draw command read back from a page archive carries
// its own CodeOK.
TEST(BarCodeDataCheck, TheEncoderRefusesDataThatFailsTheCheck) {
    const EncodedBarCode e = Encode(EncoderSymbol(bcEAN_13, "12345"), 300);
    EXPECT_FALSE(e.Symbol.CodeOK);
    EXPECT_TRUE(e.Pattern.isEmpty());
    EXPECT_EQ(e.Error, ppGetLanguageText(431));
}

} // namespace
