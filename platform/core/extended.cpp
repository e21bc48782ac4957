#include "platform/core/extended.h"

#include "platform/core/decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kFraction52 = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kExtendedBias = 16383;
constexpr int kDoubleBias = 1023;

void Store(unsigned char out[10], bool negative, unsigned exponent, std::uint64_t mantissa) {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    const unsigned top = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
    out[8] = static_cast<unsigned char>(top);
    out[9] = static_cast<unsigned char>(top >> 8);
}

double Make(bool negative, std::uint64_t bits) {
    return std::bit_cast<double>(bits | (negative ? kIntegerBit : 0));
}

} // namespace

void DoubleToExtended(double value, unsigned char out[10]) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const unsigned exponent = static_cast<unsigned>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & kFraction52;

    if (exponent == 0x7FF) {
        // Infinity keeps an empty fraction; a NaN keeps its payload (and quiet bit) on top.
        Store(out, negative, 0x7FFF, kIntegerBit | (fraction << 11));
    } else if (exponent == 0) {
        if (fraction == 0) {
            Store(out, negative, 0, 0);
        } else {
            // Double denormals are normal numbers in the wider exponent range.
            const int shift = std::countl_zero(fraction);
            const int biased = kExtendedBias + 63 - 1074 - shift;
            Store(out, negative, static_cast<unsigned>(biased), fraction << shift);
        }
    } else {
        const int biased = static_cast<int>(exponent) - kDoubleBias + kExtendedBias;
        Store(out, negative, static_cast<unsigned>(biased), kIntegerBit | (fraction << 11));
    }
}

double ExtendedToDouble(const unsigned char in[10]) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | in[i];
    const unsigned top = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
    const bool negative = (top & 0x8000u) != 0;
    const int exponent = static_cast<int>(top & 0x7FFFu);
    constexpr std::uint64_t infinity = std::uint64_t{0x7FF} << 52;

    if (exponent == 0x7FFF) {
        if ((mantissa << 1) == 0) return Make(negative, infinity);
        std::uint64_t payload = (mantissa >> 11) & kFraction52;
        if (payload == 0) payload = std::uint64_t{1} << 51; // payload lived in the lost bits
        return Make(negative, infinity | payload);
    }
    if (mantissa == 0) return Make(negative, 0);

    // value = mantissa * 2^power; the extended denormal exponent is that of biased 1.
    int power = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
    const int shift = std::countl_zero(mantissa); // unnormals and denormals
    mantissa <<= shift;
    power -= shift;
    int leading = power + 63; // unbiased exponent of the top bit

    if (leading > kDoubleBias) return Make(negative, infinity);
    if (leading >= 1 - kDoubleBias) {
        std::uint64_t kept = mantissa >> 11;
        const std::uint64_t rest = mantissa & 0x7FF;
        if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) ++kept;
        if (kept == (std::uint64_t{1} << 53)) {
            kept >>= 1;
            ++leading;
            if (leading > kDoubleBias) return Make(negative, infinity);
        }
        const auto biased = static_cast<std::uint64_t>(leading + kDoubleBias);
        return Make(negative, (biased << 52) | (kept & kFraction52));
    }

    // Denormal result: count units of 2^-1074. A carry into bit 52 yields the smallest
    // normal number, which the bit layout gives for free.
    const int drop = -1074 - power; // > 11 here
    if (drop > 64) return Make(negative, 0);
    std::uint64_t kept = drop == 64 ? 0 : mantissa >> drop;
    const std::uint64_t rest = drop == 64 ? mantissa : mantissa & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    return Make(negative, kept);
}

bool ExtendedIsSpecial(const unsigned char in[10]) {
    return (in[8] | ((in[9] & 0x7F) << 8)) == 0x7FFF;
}

// Decimal conversions ---------------------------------------------------------------------
// Exact, in big integers: the digits of m * 2^p are those of m * 5^-p shifted by -p
// places, and the extended nearest N * 10^q is found by dividing with enough quotient bits.

namespace {

// Unsigned big integers, least significant limb first.
using TLimbs = std::vector<std::uint32_t>;

constexpr std::uint32_t kDecimalBase = 1000000000; // decimal limbs hold nine digits

// n = n * factor + add; in base 10^9 when decimal, else 2^32.
void MulAdd(TLimbs& n, std::uint32_t factor, std::uint32_t add, bool decimal) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : n) {
        const std::uint64_t v = std::uint64_t{limb} * factor + carry;
        limb =
            decimal ? static_cast<std::uint32_t>(v % kDecimalBase) : static_cast<std::uint32_t>(v);
        carry = decimal ? v / kDecimalBase : v >> 32;
    }
    while (carry != 0) {
        n.push_back(decimal ? static_cast<std::uint32_t>(carry % kDecimalBase)
                            : static_cast<std::uint32_t>(carry));
        carry = decimal ? carry / kDecimalBase : carry >> 32;
    }
}

// n = n * base^exponent, with `step` the largest power of base that fits a factor.
void MulPower(TLimbs& n, std::uint32_t base, int exponent, bool decimal) {
    std::uint32_t step = 1;
    int perStep = 0;
    while (std::uint64_t{step} * base <= 0xFFFFFFFFu) {
        step *= base;
        ++perStep;
    }
    for (; exponent >= perStep; exponent -= perStep)
        MulAdd(n, step, 0, decimal);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= base;
    if (rest != 1) MulAdd(n, rest, 0, decimal);
}

int BitLength(const TLimbs& n) {
    for (auto i = n.size(); i-- > 0;)
        if (n[i] != 0) return static_cast<int>(i) * 32 + 32 - std::countl_zero(n[i]);
    return 0;
}

TLimbs ShiftedLeft(const TLimbs& n, int bits) {
    TLimbs out(static_cast<size_t>(bits / 32), 0);
    const int shift = bits % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t limb : n) {
        out.push_back(shift == 0 ? limb : (limb << shift) | carry);
        carry = shift == 0 ? 0 : limb >> (32 - shift);
    }
    if (carry != 0) out.push_back(carry);
    return out;
}

void ShiftRightOne(TLimbs& n) {
    for (size_t i = 0; i < n.size(); ++i)
        n[i] = (n[i] >> 1) | (i + 1 < n.size() ? n[i + 1] << 31 : 0);
}

int Compare(const TLimbs& a, const TLimbs& b) {
    const size_t size = std::max(a.size(), b.size());
    for (size_t i = size; i-- > 0;) {
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// a -= b, for a >= b.
void Subtract(TLimbs& a, const TLimbs& b) {
    std::int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        std::int64_t v = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = v < 0 ? 1 : 0;
        a[i] = static_cast<std::uint32_t>(v + (borrow << 32));
    }
}

bool IsZero(const TLimbs& n) {
    return std::all_of(n.begin(), n.end(), [](std::uint32_t limb) { return limb == 0; });
}

// floor(num * 2^shift / den), known to be below 2^65, as its top 64 bits, its last bit
// and whether anything remains.
struct TQuotient {
    std::uint64_t Top = 0;
    bool Last = false;
    bool Sticky = false;
};

TQuotient Divide(const TLimbs& num, const TLimbs& den, int shift) {
    TLimbs a = shift > 0 ? ShiftedLeft(num, shift) : num;
    TLimbs step = ShiftedLeft(den, 64 + std::max(0, -shift));
    TQuotient q;
    for (int bit = 64; bit >= 0; --bit) {
        const bool set = Compare(a, step) >= 0;
        if (set) Subtract(a, step);
        if (bit > 0)
            q.Top = (q.Top << 1) | (set ? 1 : 0);
        else
            q.Last = set;
        ShiftRightOne(step);
    }
    q.Sticky = !IsZero(a);
    return q;
}

// Halves to even; true when the mantissa ran over into a new top bit.
bool RoundMantissa(TQuotient& q) {
    if (!q.Last || (!q.Sticky && (q.Top & 1) == 0)) return false;
    return ++q.Top == 0;
}

} // namespace

namespace {

// A finite, non-zero extended as mantissa * 2^power with an odd mantissa.
struct TBinary {
    std::uint64_t Mantissa = 0;
    int Power = 0;
    bool Negative = false;
};

bool Decode(const unsigned char in[10], TBinary& value) {
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | in[i];
    const unsigned top = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
    const int exponent = static_cast<int>(top & 0x7FFFu);
    if (mantissa == 0 || exponent == 0x7FFF) return false;
    const int zeros = std::countr_zero(mantissa);
    value.Mantissa = mantissa >> zeros;
    value.Power = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63 + zeros;
    value.Negative = (top & 0x8000u) != 0;
    return true;
}

// The digits of decimal limbs, most significant first.
std::string DecimalText(const TLimbs& n) {
    std::string all = std::to_string(n.back());
    for (auto i = n.size() - 1; i-- > 0;) {
        const std::string limb = std::to_string(n[i]);
        all += std::string(9 - limb.size(), '0') + limb;
    }
    return all;
}

// Binary limbs to decimal ones.
TLimbs ToDecimalLimbs(TLimbs binary) {
    TLimbs decimal;
    while (!IsZero(binary)) {
        std::uint64_t rest = 0;
        for (auto i = binary.size(); i-- > 0;) {
            const std::uint64_t v = (rest << 32) | binary[i];
            binary[i] = static_cast<std::uint32_t>(v / kDecimalBase);
            rest = v % kDecimalBase;
        }
        decimal.push_back(static_cast<std::uint32_t>(rest));
    }
    return decimal;
}

TLimbs FromUInt64(std::uint64_t value) {
    return {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}

TDecimal MakeDecimal(const std::string& all, int exponent, bool negative) {
    TDecimal result;
    const auto last = all.find_last_not_of('0');
    result.Digits = all.substr(0, last + 1);
    result.Exponent = exponent;
    result.Negative = negative;
    return result;
}

} // namespace

TDecimal ExtendedToDecimal(const unsigned char in[10]) {
    TBinary value;
    if (!Decode(in, value)) return TDecimal();
    TLimbs n;
    for (std::uint64_t m = value.Mantissa; m != 0; m /= kDecimalBase)
        n.push_back(static_cast<std::uint32_t>(m % kDecimalBase));
    int shift = 0; // the value is n / 10^shift
    if (value.Power > 0) {
        MulPower(n, 2, value.Power, true);
    } else if (value.Power < 0) {
        MulPower(n, 5, -value.Power, true);
        shift = -value.Power;
    }
    const std::string all = DecimalText(n);
    return MakeDecimal(all, static_cast<int>(all.size()) - shift, value.Negative);
}

TDecimal ExtendedToLeadingDecimal(const unsigned char in[10]) {
    TBinary value;
    if (!Decode(in, value)) return TDecimal();
    const int bits = 64 - std::countl_zero(value.Mantissa) + value.Power; // below 2^bits
    // At least 10^(low - 1); the value has low or low + 1 digits before the point.
    const int low = static_cast<int>(std::floor((bits - 1) * 0.30102999566398120)) + 1;
    if (value.Power >= 0 && bits <= 64) {
        const std::string all = std::to_string(value.Mantissa << value.Power);
        return MakeDecimal(all, static_cast<int>(all.size()), value.Negative);
    }
    if (value.Power < 0) {
        // floor(value * 10^scale), with 19 or 20 digits.
        const int scale = std::max(0, 19 - low);
        TLimbs n = FromUInt64(value.Mantissa);
        MulPower(n, 10, scale, false);
        const int drop = -value.Power;
        TLimbs q(n.begin() + std::min<std::ptrdiff_t>(drop / 32, std::ssize(n)), n.end());
        for (int k = 0; k < drop % 32; ++k)
            ShiftRightOne(q);
        const std::string all = DecimalText(ToDecimalLimbs(q));
        return MakeDecimal(all, static_cast<int>(all.size()) - scale, value.Negative);
    }
    // floor(value / 10^cut), with 19 digits: 18 at first when the value has low digits.
    for (int cut = low - 18;; --cut) {
        TLimbs den{1};
        MulPower(den, 10, cut, false);
        const TQuotient q = Divide(FromUInt64(value.Mantissa), den, value.Power);
        const std::uint64_t leading = (q.Top << 1) | (q.Last ? 1 : 0);
        if (leading < 1000000000000000000u) continue;
        const std::string all = std::to_string(leading);
        return MakeDecimal(all, static_cast<int>(all.size()) + cut, value.Negative);
    }
}

bool DecimalToExtended(const TDecimal& decimal, unsigned char out[10]) {
    // Beyond 1.19E4932 nothing is left; below 10^-4951 (under half the smallest
    // denormal) only zero.
    if (!decimal.IsZero() && decimal.Exponent - 1 > 4932) return false;
    if (decimal.IsZero() || decimal.Exponent <= -4951) {
        Store(out, decimal.Negative, 0, 0);
        return true;
    }
    // Every point halfway between two extended values has fewer significant digits than
    // this, so digits beyond it only count as "more than nothing".
    constexpr size_t kMaxDigits = 12000;
    std::string digits = decimal.Digits.substr(0, kMaxDigits);
    if (decimal.Digits.size() > kMaxDigits) digits += '1';

    TLimbs num;
    for (size_t i = 0; i < digits.size(); i += 9) {
        const std::string chunk = digits.substr(i, 9);
        std::uint32_t factor = 1;
        for (size_t k = 0; k < chunk.size(); ++k)
            factor *= 10;
        MulAdd(num, factor, static_cast<std::uint32_t>(std::stoul(chunk)), false);
    }
    TLimbs den{1};
    const int power = decimal.Exponent - static_cast<int>(digits.size()); // num * 10^power
    if (power > 0)
        MulPower(num, 10, power, false);
    else if (power < 0)
        MulPower(den, 10, -power, false);

    // 65 quotient bits: the 64 of the mantissa and one to round on.
    int shift = 65 - (BitLength(num) - BitLength(den));
    if (Compare(shift > 0 ? ShiftedLeft(num, shift) : num,
                ShiftedLeft(den, 65 + std::max(0, -shift))) >= 0)
        --shift;
    TQuotient q = Divide(num, den, shift);
    int leading = 64 - shift; // binary exponent of the mantissa's top bit
    if (RoundMantissa(q)) {
        q.Top = kIntegerBit;
        ++leading;
    }
    const int biased = leading + kExtendedBias;
    if (biased >= 0x7FFF) return false;
    if (biased > 0) {
        Store(out, decimal.Negative, static_cast<unsigned>(biased), q.Top);
        return true;
    }
    // A denormal: units of 2^-16445, and one more bit to round on.
    q = Divide(num, den, 16446);
    RoundMantissa(q); // below 2^63 before, so no carry out of the mantissa
    // Rounded up to the integer bit: the smallest normal value.
    Store(out, decimal.Negative, (q.Top & kIntegerBit) != 0 ? 1 : 0, q.Top);
    return true;
}
