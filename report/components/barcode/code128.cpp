// Code 128. Data holds one character per symbol character: 32 to 127 stand for
// themselves, 211 to 242 for the control characters 0 to 31 (code set A only), and 201 to
// 210 for the symbol values 96 to 105: 201 FNC3, 202 FNC2, 203 Shift, 204 Code C, 205
// Code B (FNC4 in code set B), 206 Code A (FNC4 in code set A), 207 FNC1, 208 Start A,
// 209 Start B, 210 Start C.

#include "report/components/barcode/barcodepattern.h"
#include "report/components/barcode/symbologies.h"
#include "report/foundation/language.h"

#include <vector>

namespace {

enum CodeSet {
    setA,
    setB,
    setC
};

// Element widths of the values 0 to 105 (bar first) and of the stop character.
const char* const kWidths[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
const char kStop[] = "2331112";

enum : char16_t {
    cFnc3 = 201,
    cFnc2 = 202,
    cShift = 203,
    cCodeC = 204,
    cCodeB = 205,
    cCodeA = 206,
    cFnc1 = 207,
    cStartA = 208,
    cStartB = 209,
    cStartC = 210,
    cFirstControl = 211,
    cLastControl = 242
};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool InSetA(char16_t c) {
    return (c >= 32 && c <= 95) || c == cFnc3 || c == cFnc2 || c == cCodeA || c == cFnc1 ||
           (c >= cFirstControl && c <= cLastControl);
}

bool InSetB(char16_t c) {
    return (c >= 32 && c <= 127) || c == cFnc3 || c == cFnc2 || c == cCodeB || c == cFnc1;
}

void AddWidths(TppBarCodePattern& p, const char* widths) {
    bool bar = true;
    for (const char* w = widths; *w; ++w, bar = !bar)
        p.Add((*w - '0') * p.Narrow(), bar ? '1' : '0');
}

// Writes values and keeps the check sum: the start's value, then each value times its
// position.
class Code128Writer {
public:
    Code128Writer(TppBarCodePattern& p, int start) : p_(p), sum_(start) {
        AddWidths(p_, kWidths[start]);
    }
    void Put(int value) {
        AddWidths(p_, kWidths[value]);
        sum_ = (sum_ + value * weight_) % 103;
        weight_ = weight_ % 103 + 1; // the position, modulo 103 like the sum
    }
    void Finish() {
        AddWidths(p_, kWidths[sum_]);
        AddWidths(p_, kStop);
    }

private:
    TppBarCodePattern& p_;
    int sum_;
    int weight_ = 1;
};

} // namespace

QString ppEncodeCode128(const QString& data, TppBarCodePattern& pattern) {
    const auto at = [&](qsizetype i) { return data[i].unicode(); };
    const qsizetype n = data.size();
    if (n == 0 || at(0) < cStartA || at(0) > cStartC) return ppGetLanguageText(451);
    Code128Writer w(pattern, at(0) - 105);
    CodeSet set = at(0) == cStartA ? setA : at(0) == cStartB ? setB : setC;
    bool shifted = false; // the previous character was a shift
    for (qsizetype i = 1; i < n; ++i) {
        const char16_t c = at(i);
        // A shift changes between A and B for this character only.
        const CodeSet in = shifted ? (set == setA ? setB : setA) : set;
        const bool afterShift = shifted;
        shifted = false;
        if (c >= cStartA && c <= cStartC) return ppGetLanguageText(452);
        // In code set C the characters 96-127 and 211-242 are refused for their code set
        // (texts 453 and 454) before anything is taken as the first digit of a pair.
        if (c >= 96 && c <= 127) {
            if (in != setB) return ppFormatLanguageText(453, {QString(QChar(c))});
            w.Put(c - 32);
        } else if (c >= cFirstControl && c <= cLastControl) {
            if (in != setA) return ppGetLanguageText(454);
            w.Put(c - 147);
        } else if (c >= cFnc3 && c <= cFnc1) {
            if (in == setC && c <= cCodeC) return ppGetLanguageText(457);
            switch (c) {
            case cShift:
                if (afterShift) return ppGetLanguageText(458);
                shifted = true;
                break;
            case cCodeC:
                set = setC;
                break;
            case cCodeB:
                if (in != setB) set = setB;
                break;
            case cCodeA:
                if (in != setA) set = setA;
                break;
            default:
                break;
            }
            w.Put(c - 105);
        } else if (in == setC) {
            if (i + 1 >= n) return ppGetLanguageText(455);
            const char16_t c2 = at(i + 1);
            if (!IsDigit(c) || !IsDigit(c2)) return ppGetLanguageText(456);
            w.Put((c - '0') * 10 + (c2 - '0'));
            ++i;
        } else if (c >= 32 && c <= 95) {
            w.Put(c - 32);
        }
        // Any other character in code set A or B adds nothing.
    }
    w.Finish();
    return {};
}

// The automatic choice of code sets. Control characters given as themselves (0 to 31)
// become their code set A characters (211 to 242); characters a symbol cannot hold (128 to
// 200, 243 and above) are dropped first, as the encoder would drop them; so every
// character left is in code set A or B or both.
//
// FNC1 (207) counts as a pair digit only ahead of a digit pair (or of another such FNC1):
// code set C writes FNC1 as a value of its own, never as half of a pair, so a pair that
// included it would leave the digits after it split wrongly (FNC1 0123 must not become
// Start C, FNC1 0, 12, 3). Inside code set C an FNC1 is written without a change of set.
QString ppAutoEncodeCode128(const QString& data) {
    std::vector<char16_t> c;
    c.reserve(data.size());
    for (QChar ch : data) {
        char16_t u = ch.unicode();
        if (u < 32) u = static_cast<char16_t>(cFirstControl + u);
        if ((u >= cShift && u <= cCodeA) || (u >= cStartA && u <= cStartC)) continue;
        if (InSetA(u) || InSetB(u)) c.push_back(u);
    }
    const int n = static_cast<int>(c.size());

    // Digit pairs, formed from the left.
    std::vector<bool> opens(n + 1, false), inC(n + 1, false);
    for (int i = 0; i + 1 < n;) {
        if (IsDigit(c[i]) && IsDigit(c[i + 1])) {
            opens[i] = inC[i] = inC[i + 1] = true;
            i += 2;
        } else {
            ++i;
        }
    }
    for (int i = n - 2; i >= 0; --i)
        if (c[i] == cFnc1 && inC[i + 1]) inC[i] = true;

    // The code set that the first character from i on which is in only one of A and B
    // needs; A when there is none. This is where a scan from i, ruling out the sets each
    // character is not in, comes to rest when C is already ruled out.
    std::vector<CodeSet> onlySet(n + 1, setA);
    for (int i = n - 1; i >= 0; --i) {
        const bool a = InSetA(c[i]), b = InSetB(c[i]);
        onlySet[i] = a && b ? onlySet[i + 1] : a ? setA : setB;
    }
    const auto choose = [&](int i) { return inC[i] ? setC : onlySet[i]; };

    QString out;
    out.reserve(2 * n + 1);
    CodeSet set = n > 0 ? choose(0) : setA;
    out += QChar(set == setC ? cStartC : set == setA ? cStartA : cStartB);
    for (int i = 0; i < n;) {
        const char16_t x = c[i];
        if (opens[i]) {
            // Worth a change only when the digits end the data or more digits follow.
            if (set != setC && (i + 2 >= n || inC[i + 2])) {
                out += QChar(cCodeC);
                set = setC;
            }
            out += QChar(x);
            out += QChar(c[i + 1]);
            i += 2;
            continue;
        }
        if (set == setC && x != cFnc1) {
            set = choose(i);
            out += QChar(set == setA ? cCodeA : cCodeB);
        } else if (set == setA && !InSetA(x)) {
            const bool toB = i + 1 >= n || InSetB(c[i + 1]);
            out += QChar(toB ? cCodeB : cShift);
            if (toB) set = setB;
        } else if (set == setB && !InSetB(x)) {
            const bool toA = i + 1 >= n || InSetA(c[i + 1]);
            out += QChar(toA ? cCodeA : cShift);
            if (toA) set = setA;
        }
        out += QChar(x);
        ++i;
    }
    return out;
}
