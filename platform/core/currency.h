#pragma once
// The platform's fixed-point currency: a 64-bit integer holding the amount times 10000.

#include <compare>
#include <cstdint>

struct Currency {
    std::int64_t Value = 0; // amount * 10000

    static constexpr Currency FromRaw(std::int64_t raw) { return Currency{raw}; }
    // Rounds to the nearest 1/10000, halves to even; raises EOverflow outside the range.
    static Currency FromDouble(double amount);
    double ToDouble() const { return static_cast<double>(Value) / 10000.0; }

    friend constexpr auto operator<=>(const Currency&, const Currency&) = default;
    friend constexpr Currency operator+(Currency a, Currency b) { return {a.Value + b.Value}; }
    friend constexpr Currency operator-(Currency a, Currency b) { return {a.Value - b.Value}; }
    constexpr Currency operator-() const { return {-Value}; }
};
