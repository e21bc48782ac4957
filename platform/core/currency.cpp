/*
 * Turns a double into the scaled integer with integer arithmetic alone, so that no floating-point
 * rounding comes before the single rounding step.
 */
#include "platform/core/currency.h"

#include "platform/core/exceptions.h"

#include <bit>
#include <cmath>

Currency Currency::FromDouble(double amount) {
    if (std::isnan(amount)) throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (amount == 0) return {};
    // amount * 10000 exactly: mantissa * 10000 fits in 67 bits.
    const auto bits = std::bit_cast<std::uint64_t>(amount);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased != 0) mantissa |= std::uint64_t{1} << 52;
    // 1075 is the exponent bias 1023 plus the 52 fraction bits; subnormals use exponent 1 and have
    // no hidden bit.
    const int power = (biased == 0 ? 1 : biased) - 1075; // amount = mantissa * 2^power
    __extension__ using U128 = unsigned __int128;
    const U128 product = static_cast<U128>(mantissa) * 10000u;
    // The negative side reaches one further: 2^63 against 2^63 - 1.
    const U128 limit = static_cast<U128>(std::uint64_t{1} << 63) - (negative ? 0 : 1);
    U128 magnitude = 0;
    if (power >= 0) {
        // Anything shifted by 64 or more is far beyond the range.
        if (biased == 0x7FF || power >= 64 || (product >> (127 - power)) != 0)
            throw EOverflow(QStringLiteral("Floating point overflow"));
        magnitude = product << power;
    } else if (power > -127) {
        const int drop = -power;
        magnitude = product >> drop;
        const U128 rest = product & ((static_cast<U128>(1) << drop) - 1);
        const U128 half = static_cast<U128>(1) << (drop - 1);
        // Ties go to the even neighbour: 0.03125 gives 312.5 and stays 312, while 0.09375 gives
        // 937.5 and becomes 938.
        if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;
    }
    if (magnitude > limit) throw EOverflow(QStringLiteral("Floating point overflow"));
    const auto value = static_cast<std::uint64_t>(magnitude);
    // Negated while unsigned, so a magnitude of 2^63 does not overflow.
    return {negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value)};
}
