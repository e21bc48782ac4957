#pragma once
// A decimal digit string shared by the float and currency formatting routines.

#include "platform/core/currency.h"

#include <string>

struct TDecimal {
    bool Negative = false;
    std::string Digits; // significant digits without leading or trailing zeros; empty = 0
    int Exponent = 0;   // value = 0.Digits * 10^Exponent

    bool IsZero() const { return Digits.empty(); }
    // The digit at a position counted from the first significant one, '0' outside.
    char DigitAt(int index) const {
        return index >= 0 && index < static_cast<int>(Digits.size()) ? Digits[index] : '0';
    }
};

// Every digit of the exact binary value of `value` (finite).
TDecimal ExactDecimal(double value);
// Rounds half away from zero, as the platform's float-to-text routines do, to `precision`
// significant digits (1..18) and to no more than `decimals` decimals, in one step.
void RoundDecimal(TDecimal& decimal, int precision, int decimals);
// ExactDecimal, then RoundDecimal.
TDecimal DoubleToDecimal(double value, int precision, int decimals);
// The exact digits of a currency value.
TDecimal CurrencyToDecimal(Currency value);
// Keeps `count` significant digits (count may be <= 0), rounding half away from zero.
void RoundHalfUp(TDecimal& decimal, int count);

// Every digit of the exact value of an 80-bit extended (not special: see
// ExtendedIsSpecial).
TDecimal ExtendedToDecimal(const unsigned char in[10]);
// Its first 19 or 20 significant digits, the rest cut off: rounding half away from zero to
// 18 digits or fewer gives what the exact value gives, at a fraction of the work.
TDecimal ExtendedToLeadingDecimal(const unsigned char in[10]);
// The 80-bit extended nearest a decimal, halves to even; values too small for the
// smallest denormal become a signed zero. False when the decimal is beyond the range.
bool DecimalToExtended(const TDecimal& decimal, unsigned char out[10]);
