// Interleaved 2 of 5, Code 39 and Codabar: the symbologies with narrow and wide elements.

#include "report/components/barcode/barcodepattern.h"
#include "report/components/barcode/symbologies.h"

#include <cstring>

namespace {

// The five elements of each digit, 1 for wide.
const char* const kTwoOfFive[10] = {"00110", "10001", "01001", "11000", "00101",
                                    "10100", "01100", "00011", "10010", "01010"};

// Characters and their nine elements (bar first, alternating), 1 for wide.
const char kCode39Chars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";
const char* const kCode39[] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000",
    "000100101", "100100100", "001100100", "100001001", "001001001", "101001000", "000011001",
    "100011000", "001011000", "000001101", "100001100", "001001100", "000011100", "100000011",
    "001000011", "101000010", "000010011", "100010010", "001010010", "000000111", "100000110",
    "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000",
    "011010000", "010000101", "110000100", "011000100", "010010100", "010101000", "010100010",
    "010001010", "000101010"};

// Characters and their seven elements (four bars, three spaces, bar first), 1 for wide.
const char kCodabarChars[] = "0123456789-$:/.+ABCD";
const char* const kCodabar[] = {"0000011", "0000110", "0001001", "1100000", "0010010",
                                "1000010", "0100001", "0100100", "0110000", "1001000",
                                "0001100", "0011000", "1000101", "1010001", "1010100",
                                "0010101", "0011010", "0101001", "0001011", "0001110"};

// The elements of widths (1 wide, else narrow), bar first when firstBar.
void AddElements(TppBarCodePattern& p, const char* widths, bool firstBar = true) {
    bool bar = firstBar;
    for (const char* w = widths; *w; ++w, bar = !bar)
        p.Add(*w == '1' ? p.Wide() : p.Narrow(), bar ? '1' : '0');
}

// The elements of c in a table of characters, upper-cased; nothing for a character the
// data check keeps out.
void AddCharacter(TppBarCodePattern& p, QChar c, const char* chars, const char* const* table) {
    const char16_t u = c.toUpper().unicode();
    const char* found = u > 0 && u < 128 ? std::strchr(chars, static_cast<char>(u)) : nullptr;
    if (found) AddElements(p, table[found - chars]);
}

} // namespace

void ppEncodeInt2of5(QString& data, bool calcCheckDigit, TppBarCodePattern& pattern) {
    // An even number of digits is encoded as it is, check digit or not.
    if (calcCheckDigit && data.size() % 2 == 1) data += QChar(u'0' + ppWeightedCheckDigit(data));
    AddElements(pattern, "0000");
    for (int i = 0; i + 1 < data.size(); i += 2) {
        const char* bars = kTwoOfFive[data[i].unicode() - '0'];
        const char* spaces = kTwoOfFive[data[i + 1].unicode() - '0'];
        for (int k = 0; k < 5; ++k) {
            pattern.Add(bars[k] == '1' ? pattern.Wide() : pattern.Narrow(), '1');
            pattern.Add(spaces[k] == '1' ? pattern.Wide() : pattern.Narrow(), '0');
        }
    }
    AddElements(pattern, "100");
}

void ppEncodeCode39(const QString& data, TppBarCodePattern& pattern) {
    QString text = data;
    if (!text.startsWith(u'*')) text.prepend(u'*');
    if (text.size() == 1 || !text.endsWith(u'*')) text.append(u'*');
    // The gap is twice the bar width at the resolution, rounded once.
    const int gap = pattern.Width(2);
    for (QChar c : text) {
        AddCharacter(pattern, c, kCode39Chars, kCode39);
        pattern.Add(gap, '0');
    }
}

void ppEncodeCodabar(const QString& data, TppBarCodePattern& pattern) {
    for (QChar c : data) {
        AddCharacter(pattern, c, kCodabarChars, kCodabar);
        pattern.Add(pattern.Narrow(), '0');
    }
}
