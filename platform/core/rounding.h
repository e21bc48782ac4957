#pragma once
// The platform's rounding to an integer: to the nearest, halves to even (the default
// floating-point rounding mode).

#include <cmath>

inline int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}
