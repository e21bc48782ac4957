// MSI, PostNet and FIM: symbologies built from narrow elements only.

#include "report/components/barcode/barcodepattern.h"
#include "report/components/barcode/symbologies.h"

#include <cmath>

namespace {

// The five bars of each digit, 1 full and 0 half height.
const char* const kPostnet[10] = {"11000", "00011", "00101", "00110", "01001",
                                  "01010", "01100", "10001", "10010", "10100"};

// The nine positions of the marks A, B and C, 1 for a bar.
const char* const kFim[3] = {"110010011", "101101101", "110101011"};

void AddMSIDigit(TppBarCodePattern& p, int digit) {
    for (int bit = 3; bit >= 0; --bit)
        p.AddModules(p.Narrow(), (digit >> bit) & 1 ? "110" : "100");
}

} // namespace

int ppMSICheckDigit(const QString& digits) {
    int sum = 0;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        int d = digits[n - 1 - i].unicode() - '0';
        if (i % 2 == 0) d *= 2;
        sum = (sum + (d > 9 ? d - 9 : d)) % 10;
    }
    return (10 - sum % 10) % 10;
}

void ppEncodeMSI(const QString& data, bool calcCheckDigit, TppBarCodePattern& pattern) {
    pattern.AddModules(pattern.Narrow(), "110");
    for (QChar c : data)
        AddMSIDigit(pattern, c.unicode() - '0');
    // The check digit is in the symbol only; the printed data goes without it.
    if (calcCheckDigit) AddMSIDigit(pattern, ppMSICheckDigit(data));
    pattern.AddModules(pattern.Narrow(), "100100");
}

void ppEncodePostnet(const QString& data, TppBarCodePattern& pattern) {
    const int w = pattern.Narrow();
    const int s = static_cast<int>(std::nearbyint(w * 1.375));
    auto addDigit = [&](int d) {
        for (const char* b = kPostnet[d]; *b; ++b) {
            pattern.Add(w, *b == '1' ? '2' : '1');
            pattern.Add(s, '0');
        }
    };
    pattern.Add(w, '2');
    pattern.Add(s, '0');
    int sum = 0;
    for (QChar c : data) {
        if (c == u'-') continue;
        sum = (sum + c.unicode() - '0') % 10;
        addDigit(c.unicode() - '0');
    }
    addDigit((10 - sum % 10) % 10);
    pattern.Add(w, '2');
}

void ppEncodeFIM(const QString& data, TppBarCodePattern& pattern) {
    const char* mark = kFim[data[0].toUpper().unicode() - 'A'];
    for (const char* m = mark; *m; ++m) {
        pattern.Add(pattern.Narrow(), *m);
        pattern.Add(pattern.Narrow(), '0');
    }
}
