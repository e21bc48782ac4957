/*
 * Checks a bar code symbol and turns its data into pattern columns for one device resolution.
 * EncodeData passes over symbols with nothing to draw, then checks the data and the wide bar
 * ratio, and only then lets the encoder of the type fill a TppBarCodePattern. EncodeAddOn does the
 * same for the add-on, leaving its check to the encoder. An empty result without a message means
 * nothing to draw, one with a message an error. Errors in the symbol clear its CodeOK, after which
 * EncodeData returns nothing until it is set again; a symbol too wide for the resolution keeps it.
 */
#include "report/components/barcode/barcodeencoder.h"

#include "report/components/barcode/barcodepattern.h"
#include "report/components/barcode/symbologies.h"
#include "report/foundation/language.h"

namespace {

// Language text numbers; the two for width take the resolution and the column limit as arguments.
constexpr int kBarCodeTooWide = 1300;
constexpr int kAddOnTooWide = 1301;
constexpr int kWideBarRatioAtLeastOne = 1302;

bool UsesWideElements(TppBarCodeType type) {
    return type == bcInt2of5 || type == bcCode39 || type == bcCodabar;
}

// Blank as the data check sees it: nothing but blanks and control characters. Code 128's
// automatic encoding writes control characters through code set A, so there they are data.
bool IsBlank(const TppBarCodeSymbol& symbol) {
    const bool controls = symbol.BarCodeType == bcCode128 && symbol.AutoEncode;
    // A lone tab is data in automatic Code 128 and blank elsewhere; a space (32) is blank in both,
    // and so is empty data.
    for (QChar c : symbol.Data)
        if (c.unicode() > 32 || (controls && c.unicode() < 32)) return false;
    return true;
}

// The asterisk is missing because it is the start and stop character: DataError lets it through at
// the ends only.
bool InCode39Set(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           u == u' ' || u == u'$' || u == u'%' || u == u'+' || u == u'-' || u == u'.' || u == u'/';
}

bool IsCodabarStartStop(QChar c) {
    const char16_t u = c.toUpper().unicode();
    return u >= u'A' && u <= u'D';
}

bool InCodabarSet(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || IsCodabarStartStop(c) || u == u'$' || u == u'+' ||
           u == u'-' || u == u'.' || u == u'/' || u == u':';
}

// The length, check digit and digit rules shared by the UPC and EAN types: length with its
// check digit, or one less when the check digit is computed.
QString CheckFixedLength(const QString& data, bool calcCheckDigit, int length, int lengthText,
                         int checkDigitText, int numericText) {
    // For UPC-A (length 12), 12 digits pass either way, 11 only when the check digit is computed,
    // and the length is reported before a wrong character.
    if (data.size() != length - 1 && data.size() != length) return ppGetLanguageText(lengthText);
    if (data.size() == length - 1 && !calcCheckDigit) return ppGetLanguageText(checkDigitText);
    if (!ppIsNumeric(data)) return ppGetLanguageText(numericText);
    return {};
}

// Returns the text of the first rule broken, or an empty string. The data must not be empty, since
// some cases read its first and last characters; ValidateData sees to that.
QString DataError(TppBarCodeType type, const QString& data, bool calcCheckDigit) {
    switch (type) {
    case bcUPC_A:
        return CheckFixedLength(data, calcCheckDigit, 12, 438, 439, 440);
    case bcUPC_E:
        return CheckFixedLength(data, calcCheckDigit, 7, 648, 649, 650);
    case bcEAN_13:
        return CheckFixedLength(data, calcCheckDigit, 13, 431, 432, 433);
    case bcEAN_8:
        return CheckFixedLength(data, calcCheckDigit, 8, 645, 646, 647);
    case bcInt2of5:
        if (!ppIsNumeric(data)) return ppGetLanguageText(434);
        // Digits are interleaved in pairs, so an odd count needs the computed check digit to
        // complete the last pair: 12345 passes only with it.
        if (data.size() % 2 == 1 && !calcCheckDigit) return ppGetLanguageText(435);
        return {};
    case bcCode128:
        // Nothing is refused here; ppEncodeCode128 reports its own errors while encoding.
        return {};
    case bcCode39: {
        const auto endOk = [](QChar c) { return c == u'*' || InCode39Set(c); };
        bool ok = endOk(data.front()) && endOk(data.back());
        // Only the characters between the ends: *AB* passes, A*B does not.
        for (qsizetype i = 1; ok && i + 1 < data.size(); ++i)
            ok = InCode39Set(data[i]);
        return ok ? QString() : ppGetLanguageText(430);
    }
    case bcPostnet:
        for (QChar c : data)
            if ((c < u'0' || c > u'9') && c != u'-') return ppGetLanguageText(436);
        return {};
    case bcFIM: {
        // Zero stands for any length other than one and falls outside A to C, so it gets the same
        // message as a wrong letter.
        const char16_t u = data.size() == 1 ? data[0].toUpper().unicode() : 0;
        return u >= u'A' && u <= u'C' ? QString() : ppGetLanguageText(651);
    }
    case bcCodabar:
        for (QChar c : data)
            if (!InCodabarSet(c)) return ppGetLanguageText(652);
        if (!IsCodabarStartStop(data.front()) || !IsCodabarStartStop(data.back()))
            return ppGetLanguageText(653);
        // Start and stop letters may not appear inside: A123B passes, A12C3B does not.
        for (qsizetype i = 1; i + 1 < data.size(); ++i)
            if (IsCodabarStartStop(data[i]))
                return ppGetLanguageText(654) + QLatin1Char(' ') + ppGetLanguageText(655);
        return {};
    case bcMSI:
        return ppIsNumeric(data) ? QString() : QStringLiteral("MSI Barcodes must be numeric");
    }
    return {};
}

// Wide elements narrower than narrow ones would make a symbol that reads as other data on
// every device. (Elements that round to nothing at one device's resolution are only left
// out there: another device draws them.)
QString RatioError(const TppBarCodeSymbol& symbol) {
    // A ratio of exactly 1 passes. The negated comparison also refuses a NaN, which a plain "less
    // than 1" would let through.
    if (UsesWideElements(symbol.BarCodeType) && !(symbol.WideBarRatio >= 1))
        return ppGetLanguageText(kWideBarRatioAtLeastOne);
    return {};
}

TppBarCodeEncoding Fail(TppBarCodeSymbol& symbol, const QString& message) {
    symbol.CodeOK = false;
    return {QByteArray(), message};
}

// tooWideText: the library text that says so, with the resolution and the columns the
// pattern holds.
TppBarCodeEncoding Finish(TppBarCodeSymbol& symbol, const TppBarCodePattern& p,
                          const QString& error, int tooWideText, int resolution) {
    // An encoding error wins over the width, and the partly filled pattern is dropped.
    if (!error.isEmpty()) return Fail(symbol, error);
    // CodeOK stays set here, because the data is good and may fit at another resolution; the last
    // member marks this case for the caller.
    if (p.Overflow())
        return {QByteArray(),
                ppFormatLanguageText(tooWideText,
                                     {QString::number(resolution), QString::number(p.Limit())}),
                true};
    return {p.Columns(), QString()};
}

} // namespace

// Accepts ASCII digits only, not those of other scripts, and is true for an empty string, so
// callers check the length themselves.
bool ppIsNumeric(const QString& s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

bool TppBarCodeEncoder::ValidateData(TppBarCodeType type, const QString& data, bool calcCheckDigit,
                                     QString* message) {
    // Empty data is not valid but leaves the message empty, which tells "nothing entered" from
    // "wrongly entered".
    const QString error = data.isEmpty() ? QString() : DataError(type, data, calcCheckDigit);
    if (message) *message = error;
    return !data.isEmpty() && error.isEmpty();
}

TppBarCodeEncoding TppBarCodeEncoder::EncodeData(TppBarCodeSymbol& symbol, int resolution) {
    if (!symbol.CodeOK || IsBlank(symbol)) return {};
    QString error;
    if (!ValidateData(symbol.BarCodeType, symbol.Data, symbol.CalcCheckDigit, &error))
        return Fail(symbol, error);
    error = RatioError(symbol);
    if (!error.isEmpty()) return Fail(symbol, error);
    TppBarCodePattern p(symbol.BarWidth, symbol.WideBarRatio, resolution, ppMaxSymbolColumns);

    QString& data = symbol.Data;
    const bool check = symbol.CalcCheckDigit;
    switch (symbol.BarCodeType) {
    case bcUPC_A:
        ppEncodeUPCA(data, check, p);
        break;
    case bcUPC_E:
        ppEncodeUPCE(data, check, p);
        break;
    case bcEAN_13:
        ppEncodeEAN13(data, check, p);
        break;
    case bcEAN_8:
        ppEncodeEAN8(data, check, p);
        break;
    case bcInt2of5:
        ppEncodeInt2of5(data, check, p);
        break;
    case bcCode128:
        // data refers to the symbol's own Data, so the translated text replaces what the symbol
        // held.
        if (symbol.AutoEncode) data = ppAutoEncodeCode128(data);
        error = ppEncodeCode128(data, p);
        break;
    case bcCode39:
        ppEncodeCode39(data, p);
        break;
    case bcPostnet:
        ppEncodePostnet(data, p);
        break;
    case bcFIM:
        ppEncodeFIM(data, p);
        break;
    case bcCodabar:
        ppEncodeCodabar(data, p);
        break;
    case bcMSI:
        ppEncodeMSI(data, check, p);
        break;
    }
    return Finish(symbol, p, error, kBarCodeTooWide, resolution);
}

TppBarCodeEncoding TppBarCodeEncoder::EncodeAddOn(TppBarCodeSymbol& symbol, int resolution) {
    const qsizetype length = symbol.AddOnCode.size();
    // Other types and add-on lengths give no add-on and no message, and leave CodeOK alone.
    if (!ppIsUPCOrEAN(symbol.BarCodeType) || (length != 2 && length != 5)) return {};
    TppBarCodePattern p(symbol.BarWidth, symbol.WideBarRatio, resolution, ppMaxAddOnColumns);
    // An error here clears CodeOK for the whole symbol, so a later EncodeData draws nothing
    // either.
    const QString error = ppEncodeAddOn(symbol.AddOnCode, p);
    return Finish(symbol, p, error, kAddOnTooWide, resolution);
}
