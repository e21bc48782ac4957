#include "platform/core/extended.h"

#include <bit>
#include <cstdint>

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
