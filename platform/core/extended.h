#pragma once
// The 80-bit extended float as it appears in files: 10 bytes little-endian, a 64-bit
// mantissa with an explicit integer bit, then the sign and a 15-bit exponent biased by
// 16383. The conversions use integer arithmetic only, so they give the same bytes on
// every CPU whatever its long double is.

// Exact: every double is an extended.
void DoubleToExtended(double value, unsigned char out[10]);
// Rounds to nearest, halves to even; values beyond the double range give +-infinity,
// values below its smallest denormal give +-0. NaNs stay NaN with their sign.
double ExtendedToDouble(const unsigned char in[10]);

// Infinities and NaNs: the top exponent.
bool ExtendedIsSpecial(const unsigned char in[10]);
