// UPC-A, UPC-E, EAN-13, EAN-8 and their 2- and 5-digit add-ons. Every module is one
// narrow element.

#include "report/components/barcode/barcodepattern.h"
#include "report/components/barcode/symbologies.h"
#include "report/foundation/language.h"

namespace {

// The seven-module digit codes: odd parity (set A), even parity (set B), right hand (C).
const char* const kSetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                               "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kSetB[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                               "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kSetC[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                               "1001110", "1010000", "1000100", "1001000", "1110100"};

// Sets of EAN-13 digits 2-7, chosen by the first digit.
const char* const kEan13Sets[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Sets of the six UPC-E digits (number system 0), chosen by the check digit.
const char* const kUpcESets[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                   "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};
// Sets of the five add-on digits, chosen by the add-on's check value.
const char* const kAddOn5Sets[10] = {"BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA",
                                     "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB"};
const char* const kAddOn2Sets[4] = {"AA", "AB", "BA", "BB"};

int Digit(QChar c) {
    return c.unicode() - '0';
}

void AddDigit(TppBarCodePattern& p, QChar digit, char set) {
    const int d = Digit(digit);
    p.AddModules(p.Narrow(), set == 'A' ? kSetA[d] : set == 'B' ? kSetB[d] : kSetC[d]);
}

// The digits of data from the from-th (1-based) on, one for each set given.
void AddDigits(TppBarCodePattern& p, const QString& data, int from, const char* sets) {
    for (int i = 0; sets[i]; ++i)
        AddDigit(p, data[from - 1 + i], sets[i]);
}

// Shared by UPC-A, EAN-13 and EAN-8: with calcCheckDigit the check digit of the first
// length - 1 digits replaces a given one. Then guard bars around a left half in leftSets
// and a right half in set C; EAN-13's first digit is given only by the sets of the left.
void EncodeTwoHalves(QString& data, bool calcCheckDigit, int length, TppBarCodePattern& p,
                     const char* leftSets) {
    if (calcCheckDigit) {
        data.truncate(length - 1);
        data += QChar(u'0' + ppWeightedCheckDigit(data));
    }
    const int half = length / 2;
    const int first = length - 2 * half; // 1 for EAN-13, else 0
    p.AddModules(p.Narrow(), "101");
    AddDigits(p, data, first + 1, leftSets);
    p.AddModules(p.Narrow(), "01010");
    AddDigits(p, data, first + half + 1, QByteArray(half, 'C').constData());
    p.AddModules(p.Narrow(), "101");
}

} // namespace

int ppWeightedCheckDigit(const QString& digits) {
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i)
        sum = (sum + Digit(digits[i]) * ((n - 1 - i) % 2 == 0 ? 3 : 1)) % 10;
    return (10 - sum % 10) % 10;
}

void ppEncodeUPCA(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern) {
    EncodeTwoHalves(data, calcCheckDigit, 12, pattern, "AAAAAA");
}

void ppEncodeEAN13(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern) {
    EncodeTwoHalves(data, calcCheckDigit, 13, pattern, kEan13Sets[Digit(data[0])]);
}

void ppEncodeEAN8(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern) {
    EncodeTwoHalves(data, calcCheckDigit, 8, pattern, "AAAA");
}

QString ppExpandUPCE(const QString& d) {
    const QString maker = d.left(2);
    switch (Digit(d[5])) {
    case 0:
    case 1:
    case 2:
        return QStringLiteral("0") + maker + d[5] + QStringLiteral("0000") + d.mid(2, 3);
    case 3:
        return QStringLiteral("0") + d.left(3) + QStringLiteral("00000") + d.mid(3, 2);
    case 4:
        return QStringLiteral("0") + d.left(4) + QStringLiteral("00000") + d[4];
    default:
        return QStringLiteral("0") + d.left(5) + QStringLiteral("0000") + d[5];
    }
}

void ppEncodeUPCE(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern) {
    if (calcCheckDigit) {
        data.truncate(6);
        data += QChar(u'0' + ppWeightedCheckDigit(ppExpandUPCE(data)));
    }
    pattern.AddModules(pattern.Narrow(), "101");
    AddDigits(pattern, data, 1, kUpcESets[Digit(data[6])]);
    pattern.AddModules(pattern.Narrow(), "010101");
}

QString ppEncodeAddOn(const QString& code, TppBarCodePattern& pattern) {
    // Only digits can be encoded; anything else would print a supplement that reads as
    // some other number.
    if ((code.size() != 2 && code.size() != 5) || !ppIsNumeric(code)) return ppGetLanguageText(424);
    const char* sets;
    if (code.size() == 2) {
        sets = kAddOn2Sets[(Digit(code[0]) * 10 + Digit(code[1])) % 4];
    } else {
        const int check = 3 * (Digit(code[0]) + Digit(code[2]) + Digit(code[4])) +
                          9 * (Digit(code[1]) + Digit(code[3]));
        sets = kAddOn5Sets[check % 10];
    }
    pattern.AddModules(pattern.Narrow(), "1011");
    for (int i = 0; i < code.size(); ++i) {
        if (i > 0) pattern.AddModules(pattern.Narrow(), "01");
        AddDigit(pattern, code[i], sets[i]);
    }
    return {};
}
