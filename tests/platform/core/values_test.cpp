// Extended floats, dates, currency and variants.

#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/exceptions.h"
#include "platform/core/extended.h"
#include "platform/core/format.h"
#include "platform/core/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::array<unsigned char, 10>;

// Returns the ten bytes that DoubleToExtended writes, in an array that can be compared and printed
// as a whole.
Bytes ToExtended(double value) {
    Bytes bytes{};
    DoubleToExtended(value, bytes.data());
    return bytes;
}

// Builds a value from its parts, low byte first: eight bytes of mantissa, then sixteen bits with
// the sign on top and the exponent below. Extended(1 << 63, 0x3FFF), with a 64-bit one, gives the
// bytes of 1.0, because the format stores the leading 1 of the mantissa explicitly.
Bytes Extended(std::uint64_t mantissa, unsigned signAndExponent) {
    Bytes bytes{};
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    bytes[8] = static_cast<unsigned char>(signAndExponent);
    bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
    return bytes;
}

// Comparing bits tells 0.0 from -0.0, which == treats as equal.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

// Extended ---------------------------------------------------------------------------------

TEST(Extended, KnownBytePatterns) {
    struct Case {
        double value;
        Bytes bytes;
    };
    const double minDenormal = std::numeric_limits<double>::denorm_min();
    // The exponent is stored with 16383 (0x3FFF) added. -2.0 has 0x4000 plus the sign bit 0x8000,
    // so 0xC000, low byte first. For the smallest denormal double, 16383 - 1074 = 15309 = 0x3BCD,
    // with the leading mantissa bit set as in any normal number.
    const Case cases[] = {
        {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
        {-2.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
        {0.1, {0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {INFINITY, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
        {-INFINITY, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
        // 2^-1074 is a normal extended number.
        {minDenormal, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToExtended(c.value), c.bytes) << c.value;
        EXPECT_EQ(Bits(ExtendedToDouble(c.bytes.data())), Bits(c.value)) << c.value;
    }
}

TEST(Extended, RoundTripsEveryKindOfDouble) {
    const double values[] = {1.0,
                             -1.0,
                             0.1,
                             1e308,
                             -1e-300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             3 * std::numeric_limits<double>::denorm_min(),
                             2.2250738585072009e-308, // largest denormal
                             123456.789};
    for (double v : values) {
        const Bytes bytes = ToExtended(v);
        // Extended has more mantissa bits and a wider exponent than double, so each double fits
        // exactly and must come back bit for bit, denormals included.
        EXPECT_EQ(Bits(ExtendedToDouble(bytes.data())), Bits(v)) << v;
    }
    // The bits inside a NaN aren't compared, just that it stays a NaN and keeps its sign.
    const Bytes nan = ToExtended(-std::numeric_limits<double>::quiet_NaN());
    const double back = ExtendedToDouble(nan.data());
    EXPECT_TRUE(std::isnan(back));
    EXPECT_TRUE(std::signbit(back));
}

TEST(Extended, RoundsTheLongerMantissaHalfToEven) {
    // The explicit leading bit of the mantissa. A double keeps 53 of the 64 bits, so the low 11
    // are dropped: 0x800 is the last kept bit and 0x400 exactly half of it.
    constexpr std::uint64_t one = std::uint64_t{1} << 63;
    struct Case {
        Bytes bytes;
        double expected;
    };
    // In the second row, 0xC00 is the odd kept bit 0x800 (2^-52) plus a half, which rounds up to
    // 0x1000, that is 2^-51. 0x43FE is the largest exponent of a double, 1023, so a carry there
    // ends in infinity. 0x3BCC stands for 2^-1075, half the smallest denormal: alone it is a tie
    // and goes to zero, with one more bit it goes up. The last row has its leading bit clear and
    // is taken at its numeric value, half of 1.0.
    const Case cases[] = {
        {Extended(one | 0x400, 0x3FFF), 1.0},                // tie, even stays
        {Extended(one | 0xC00, 0x3FFF), 1.0 + 0x1p-51},      // tie, odd goes up
        {Extended(one | 0x401, 0x3FFF), 1.0 + 0x1p-52},      // above the tie
        {Extended(one | 0x3FF, 0x3FFF), 1.0},                // below the tie
        {Extended(~std::uint64_t{0}, 0x3FFF), 2.0},          // carry into the exponent
        {Extended(~std::uint64_t{0}, 0x43FE), INFINITY},     // carry beyond the range
        {Extended(one, 0x4400), INFINITY},                   // 2^1025
        {Extended(one, 0xC400), -INFINITY},                  // -2^1025
        {Extended(one, 0x3BCC), 0.0},                        // 2^-1075: tie to zero
        {Extended(one | (one >> 1), 0x3BCC), 0x1p-1074},     // 1.5 * 2^-1075
        {Extended(one, 0x0001), 0.0},                        // far below the range
        {Extended(one | (one >> 1), 0x3BCD), 2 * 0x1p-1074}, // 1.5 units: tie to even
        {Extended(one >> 1, 0x0000), 0.0},                   // extended denormal
        {Extended(std::uint64_t{1} << 62, 0x3FFF), 0.5},     // unnormal
    };
    for (const Case& c : cases) {
        const double got = ExtendedToDouble(c.bytes.data());
        EXPECT_EQ(Bits(got), Bits(c.expected)) << got << " expected " << c.expected;
    }
}

// The C library's long double is the 80-bit extended on x86, and its printf and strtold
// convert exactly: an independent check of the decimal conversions.
#if LDBL_MANT_DIG == 64
namespace {

long double AsLongDouble(const Bytes& bytes) {
    // A long double takes more than ten bytes in memory; starting from 0 gives the padding a value
    // before the ten meaningful bytes are copied in.
    long double value = 0;
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

// Copies just the ten bytes that carry the value. The padding behind them is undefined and would
// spoil comparisons.
Bytes FromLongDouble(long double value) {
    Bytes bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
}

// Every digit of the value (its exact expansion is shorter than 12000 significant digits),
// without trailing zeros, and the power of ten of 0.digits.
std::pair<std::string, int> CDigits(long double value) {
    // Room for one digit, the point, 12000 decimals, the exponent and the terminator, with some to
    // spare.
    std::vector<char> buffer(12100);
    char* text = buffer.data();
    // The sign is dropped here because the result holds digits and exponent only; the caller
    // compares signs separately.
    std::snprintf(text, buffer.size(), "%.12000Le", std::fabs(value));
    std::string digits;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // printf writes one digit before the point, while the result is read as 0.digits, hence the +
    // 1. For 1.25 the text starts "1.25" and ends "e+00", which gives "125" and exponent 1: 0.125
    // * 10^1.
    const int exponent = std::atoi(p + 1) + 1;
    // For zero no other digit is found; npos + 1 wraps to 0 and the whole string is erased.
    digits.erase(digits.find_last_not_of('0') + 1);
    return {digits, exponent};
}

} // namespace

TEST(Extended, DecimalDigitsAgreeWithTheCLibrary) {
    // A constant seed, so each run tests the same numbers and a failure can be repeated.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 300; ++i) {
        // Most near one, as stored numbers are; some anywhere in the range.
        const bool denormal = i % 20 == 0;
        // The shift clears the leading bit, as a denormal needs; the other values get it set,
        // because a clear one would make them unnormal.
        const std::uint64_t mantissa =
            denormal ? random() >> 1 : random() | (std::uint64_t{1} << 63);
        // Denormals have exponent 0. Three quarters of the indices aim within about 2^100 of one
        // either way; the rest take 1 to 0x7FFE. 0x7FFF is left out because it marks infinity and
        // NaN.
        const unsigned exponent = denormal    ? 0
                                  : i % 4 > 0 ? 0x3FFF - 100 + static_cast<unsigned>(random() % 200)
                                              : 1 + static_cast<unsigned>(random() % 0x7FFE);
        const Bytes bytes = Extended(mantissa, exponent | (random() % 2 ? 0x8000u : 0u));
        const long double value = AsLongDouble(bytes);
        SCOPED_TRACE(testing::Message() << static_cast<double>(value) << " bits " << std::hex
                                        << mantissa << " " << exponent);
        TDecimal exact = ExtendedToDecimal(bytes.data());
        Bytes back{};
        // No digit has been rounded away yet, so the way back must reproduce the bytes exactly.
        ASSERT_TRUE(DecimalToExtended(exact, back.data()));
        EXPECT_EQ(back, bytes);
        // Zero has no digits, so there is no decimal exponent worth comparing.
        if (mantissa == 0) continue;
        EXPECT_EQ(std::make_pair(exact.Digits, exact.Exponent), CDigits(value));
        // The short way to the leading digits, which formatting rounds from.
        const TDecimal leading = ExtendedToLeadingDecimal(bytes.data());
        // Trailing zeros are removed again after the cut, because cutting can expose new ones: a
        // 1, twenty zeros and a 5 become just "1". Both sides go through it, so only the leading
        // 19 digits count.
        auto first19 = [](std::string digits) {
            digits.resize(std::min<std::size_t>(digits.size(), 19));
            digits.erase(digits.find_last_not_of('0') + 1);
            return digits;
        };
        EXPECT_EQ(first19(leading.Digits), first19(exact.Digits));
        EXPECT_EQ(leading.Exponent, exact.Exponent);
        EXPECT_EQ(leading.Negative, exact.Negative);
        // Eighteen digits read back as the value nearest them.
        RoundDecimal(exact, 18, 100000);
        // Writes the rounded decimal in the 0.digits form that strtold reads: digits 125 with
        // exponent 1 become "0.125E1". Both conversions thus start from the same number.
        const std::string text =
            (exact.Negative ? "-0." : "0.") + exact.Digits + "E" + std::to_string(exact.Exponent);
        Bytes parsed{};
        ASSERT_TRUE(DecimalToExtended(exact, parsed.data()));
        // Eighteen digits need not identify the original value, so the result is compared with
        // strtold's nearest value and not with the bytes above.
        EXPECT_EQ(parsed, FromLongDouble(std::strtold(text.c_str(), nullptr))) << text;
    }
}

TEST(Extended, TextGivesTheNearestValueLikeTheCLibrary) {
    std::mt19937_64 random(7);
    // The last three have 2^64 + 1 or 2^64 + 3 as magnitude. From 2^64 on, neighbouring values are
    // 2 apart, so both are ties: the first goes down to 2^64, the second up to 2^64 + 4, whose
    // mantissas are even.
    std::vector<std::string> texts = {
        "1.1", "0.1", "9730.31", "-2.5", "1e4932", "1.18973149535723176502e4932", "3.6e-4951",
        "1.8e-4951", "1e-4960", "0.000000000000000000000001",
        // Halfway between two values: the even one.
        "18446744073709551617", "18446744073709551619", "-18446744073709551617"};
    for (int i = 0; i < 500; ++i) {
        std::string text = random() % 2 ? "-" : "";
        // Up to 40 digits, about twice what a 64-bit mantissa can hold, so digits far behind still
        // have to decide the rounding.
        const int digits = 1 + static_cast<int>(random() % 40);
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);
        // Appended in two steps: GCC 12 at -O3 warns (-Wrestrict) on "e" + std::string.
        text += 'e';
        // Exponents from -4960 to 4939 reach past both ends of the range, so overflow and
        // underflow to zero both turn up.
        text += std::to_string(static_cast<int>(random() % 9900) - 4960);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const long double expected = std::strtold(text.c_str(), nullptr);
        Bytes bytes{};
        const bool ok =
            TryStrToExtended(QString::fromStdString(text), bytes.data(), InvariantFormatSettings());
        // strtold reports overflow as infinity, where the function under test must return false.
        // Underflow is no failure: "1e-4960" succeeds and gives whatever strtold gives.
        EXPECT_EQ(ok, !std::isinf(expected));
        if (ok) {
            EXPECT_EQ(bytes, FromLongDouble(expected));
        }
    }
    Bytes bytes{};
    // Text with a second decimal point is refused as a whole; the leading "1.2" isn't accepted on
    // its own.
    EXPECT_FALSE(
        TryStrToExtended(QStringLiteral("1.2.3"), bytes.data(), InvariantFormatSettings()));
}
#endif

// Dates --------------------------------------------------------------------------------------

TEST(DateTime, EncodesDaysFromTheEpoch) {
    struct Case {
        int y, m, d;
        double value;
    };
    // Dates count days from 1899-12-30, which is 0, so 1900-01-01 is 2 and earlier dates are
    // negative. The rows include both ends of the range, years 1 and 9999.
    const Case cases[] = {
        {1899, 12, 30, 0},    {1899, 12, 29, -1}, {1900, 1, 1, 2},         {2000, 1, 1, 36526},
        {2024, 2, 29, 45351}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        DecodeDate(c.value, y, m, d);
        // Packs each date into one number, such as 20240229, so a single comparison covers all
        // three parts.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
}

TEST(DateTime, RejectsInvalidDatesAndTimes) {
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, value));
    // 1900 is divisible by 100 but not by 400, so it has no 29 February; 2000 has one.
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, value));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, value));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, value));
    // The Try functions report a bad date by returning false, EncodeDate by raising.
    EXPECT_THROW(EncodeDate(2023, 4, 31), EConvertError);
    try {
        // Milliseconds end at 999. 1000 is refused and not carried into the next second.
        EncodeTime(0, 0, 0, 1000);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Invalid argument to time encode");
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
}

TEST(DateTime, NegativeValuesKeepTheTimeAsFraction) {
    const TDateTime value = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
    // The whole part is the day and the fraction the time, counted away from zero: day -1 at 6:00,
    // a quarter of a day, is -1 - 0.25 and not -1 + 0.25.
    EXPECT_EQ(value, -1.25);
    int y, m, d, h, n, s, ms;
    // Day -2 is 1899-12-28 and 0.75 is 18:00. Rounding down to -3 would give the wrong day.
    DecodeDateTime(-2.75, y, m, d, h, n, s, ms);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 28));
    EXPECT_EQ(QTime(h, n, s, ms), QTime(18, 0));
    // DateOf cuts towards zero and TimeOf returns the fraction without its sign, so for negative
    // values the two don't add up to the original.
    EXPECT_EQ(DateOf(-2.75), -2);
    EXPECT_EQ(TimeOf(-2.75), 0.75);
}

TEST(DateTime, TimeRoundingUpToMidnightMovesToTheNextDay) {
    int y, m, d, h, n, s, ms;
    // 1e-10 of a day is about 8.6 microseconds, less than half a millisecond, so the time of day 1
    // rounds to 24:00. That has to become 0:00 of day 2, 1900-01-01, and not hour 24.
    DecodeDateTime(2 - 1e-10, y, m, d, h, n, s, ms);
    EXPECT_EQ(QDateTime(QDate(y, m, d), QTime(h, n, s, ms)),
              QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // Day -1 with a time that rounds to 24:00. The next day is 0, closer to zero, so the date must
    // go up although the value is negative.
    DecodeDateTime(-1.9999999999, y, m, d, h, n, s, ms); // 1899-12-29 24:00
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 30));
    EXPECT_EQ(h, 0);
}

TEST(DateTime, DayOfWeekStartsOnSunday) {
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 10)), 1);
    // The time of day must not affect the result: Monday at 18:00 is still 2.
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 11) + 0.75), 2);
    // -1.5 is noon on day -1, the Friday before the Saturday that is day 0.
    EXPECT_EQ(DayOfWeek(-1.5), 6);
}

TEST(DateTime, ClockCanBeReplaced) {
    const QDateTime fixed(QDate(2024, 6, 15), QTime(10, 30, 15, 500));
    // Now, Date, Time and CurrentYear all have to take their answer from this function, so one
    // replacement controls the four of them.
    SetClockFunction([fixed] { return fixed; });
    EXPECT_EQ(Now(), EncodeDateTime(2024, 6, 15, 10, 30, 15, 500));
    EXPECT_EQ(Date(), EncodeDate(2024, 6, 15));
    EXPECT_EQ(Time(), EncodeTime(10, 30, 15, 500));
    EXPECT_EQ(CurrentYear(), 2024);
    // An empty function must leave a working clock behind. Its year can't be known in advance, so
    // just a lower bound is checked.
    SetClockFunction({});
    EXPECT_GE(CurrentYear(), 2024);
}

TEST(DateTime, ConvertsToAndFromQDateTime) {
    const TDateTime value = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);
    const QDateTime qt = DateTimeToQDateTime(value);
    EXPECT_EQ(qt.date(), QDate(2024, 3, 5));
    EXPECT_EQ(qt.time(), QTime(14, 7, 9, 45));
    EXPECT_EQ(QDateTimeToDateTime(qt), value);
    // An invalid QDateTime has no date to convert and gives 0, the same value as the epoch.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0);
    // The date comes from the whole part, -1; rounding -1.25 down would give 1899-12-28.
    EXPECT_EQ(DateTimeToQDate(-1.25), QDate(1899, 12, 29));
    EXPECT_EQ(QDateToDateTime(QDate(2000, 1, 1)), 36526);
}

// Currency -----------------------------------------------------------------------------------

TEST(Currency, FromDoubleRoundsTheExactValueHalfToEven) {
    struct Case {
        double amount;
        std::int64_t raw;
    };
    // An amount is held as a count of 1/10000 units. 0.03125 is 312.5 units and goes to the even
    // 312, 0.09375 is 937.5 and goes to the even 938. Both are exact in binary, so they are true
    // ties. The last two rows lie within 807 units of the int64 limits.
    const Case cases[] = {
        {0.03125, 312},   // exactly 312.5 units: to even
        {0.09375, 938},   // exactly 937.5 units: to even
        {-0.03125, -312}, //
        {1.23456, 12346}, //
        {12.5, 125000},
        {1e-9, 0},
        {922337203685477.5, 9223372036854775000},
        {-922337203685477.5, -9223372036854775000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.amount).Value, c.raw) << c.amount;
    // 1e15 would need 1e19 units, more than an int64 can hold.
    EXPECT_THROW(Currency::FromDouble(1e15), EOverflow);
    // One step of a double above the largest accepted row: 9223372036854776250 units, against a
    // limit of 9223372036854775807.
    EXPECT_THROW(Currency::FromDouble(922337203685477.625), EOverflow);
    EXPECT_THROW(Currency::FromDouble(-INFINITY), EOverflow);
    // Infinity counts as overflow, but NaN has no size at all and raises a different exception.
    EXPECT_THROW(Currency::FromDouble(NAN), EMathError);
}

// Variants -----------------------------------------------------------------------------------

TEST(Variant, TypeNamesAreThePlatforms) {
    struct Case {
        TVarType type;
        const char16_t* name;
    };
    // These names also appear in the texts of conversion errors, so varString and varUString have
    // to stay distinguishable.
    const Case cases[] = {
        {varEmpty, u"Empty"},       {varNull, u"Null"},         {varSmallint, u"Smallint"},
        {varInteger, u"Integer"},   {varSingle, u"Single"},     {varDouble, u"Double"},
        {varCurrency, u"Currency"}, {varDate, u"Date"},         {varOleStr, u"OleStr"},
        {varBoolean, u"Boolean"},   {varShortInt, u"ShortInt"}, {varByte, u"Byte"},
        {varWord, u"Word"},         {varLongWord, u"LongWord"}, {varInt64, u"Int64"},
        {varUInt64, u"UInt64"},     {varString, u"String"},     {varUString, u"UnicodeString"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Variant::TypeName(c.type), QStringView(c.name));
}

TEST(Variant, ConstructorsChooseTypeCodes) {
    // The C++ type of the argument picks the type code, so 1, an int64 1, 1.0 and 1.0f give four
    // different variants.
    EXPECT_EQ(Variant().VarType(), varEmpty);
    EXPECT_EQ(Variant::Null().VarType(), varNull);
    EXPECT_EQ(Variant(true).VarType(), varBoolean);
    EXPECT_EQ(Variant(1).VarType(), varInteger);
    EXPECT_EQ(Variant(std::int64_t{1}).VarType(), varInt64);
    EXPECT_EQ(Variant(1.0).VarType(), varDouble);
    EXPECT_EQ(Variant(1.0f).VarType(), varSingle);
    EXPECT_EQ(Variant(Currency::FromRaw(1)).VarType(), varCurrency);
    EXPECT_EQ(Variant(QStringLiteral("x")).VarType(), varUString);
    // A date, a byte or an OleStr has no C++ type of its own among these arguments, so the code is
    // given by a named function or a parameter.
    EXPECT_EQ(Variant::FromDate(1.0).VarType(), varDate);
    EXPECT_EQ(Variant::FromInteger(200, varByte).VarType(), varByte);
    EXPECT_EQ(Variant::FromString(u"x"_qs, varOleStr).VarType(), varOleStr);
}

TEST(Variant, ConvertsToText) {
    // Dates and decimal points in text depend on these process-wide settings; resetting them makes
    // the expected texts independent of earlier changes.
    FormatSettings() = TFormatSettings();
    EXPECT_EQ(Variant(true).AsString(), u"True");
    EXPECT_EQ(Variant(false).AsString(), u"False");
    EXPECT_EQ(Variant(-42).AsString(), u"-42");
    EXPECT_EQ(Variant(1.5).AsString(), u"1.5");
    // Fifteen significant digits, fewer than a double needs to be read back exactly.
    EXPECT_EQ(Variant(1.0 / 3).AsString(), u"0.333333333333333");
    EXPECT_EQ(Variant(Currency::FromRaw(125000)).AsString(), u"12.5");
    EXPECT_EQ(Variant::FromDate(EncodeDate(2024, 3, 5)).AsString(), u"3/5/2024");
    EXPECT_EQ(Variant::FromInteger(65535, varWord).AsString(), u"65535");
    EXPECT_EQ(Variant().AsString(), u"");
    // VarToStr gives empty text for Null, whereas AsString on Null raises, as a later test shows.
    EXPECT_EQ(VarToStr(Variant::Null()), u"");
    EXPECT_EQ(VarToStr(Variant(7)), u"7");
}

TEST(Variant, ConvertsToNumbers) {
    // True converts to -1, not 1, and AsDouble below keeps to that.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2); // halves to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    // Halves go to the even neighbour on the negative side too: -2.5 becomes -2.
    EXPECT_EQ(Variant(-2.5).AsInt64(), -2);
    EXPECT_EQ(Variant(u"12"_qs).AsInteger(), 12);
    // Surrounding blanks are ignored, and text with a fraction is rounded like a number: 2.5 to 2.
    EXPECT_EQ(Variant(u" 2.5 "_qs).AsInteger(), 2);
    // A leading $ marks hexadecimal digits.
    EXPECT_EQ(Variant(u"$10"_qs).AsInteger(), 16);
    // 25000 units are 2.5 and 35000 are 3.5, so currency follows the same rule for halves.
    EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInteger(), 2);
    EXPECT_EQ(Variant(Currency::FromRaw(35000)).AsInteger(), 4);
    EXPECT_EQ(Variant(u"1.5"_qs).AsDouble(), 1.5);
    EXPECT_EQ(Variant(true).AsDouble(), -1.0);
    // Widening a float is exact, so the result is the float nearest 0.1 and not the double 0.1.
    EXPECT_EQ(Variant(0.1f).AsDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(Variant(1.5).AsCurrency().Value, 15000);
    // 1.23456 is 12345.6 units, rounded to 12346.
    EXPECT_EQ(Variant(u"1.23456"_qs).AsCurrency().Value, 12346);
    EXPECT_EQ(Variant(7).AsCurrency().Value, 70000);
    EXPECT_EQ(Variant(u"3/5/2024"_qs).AsDate(), EncodeDate(2024, 3, 5));
}

TEST(Variant, ConvertsToBoolean) {
    // The words true and false are accepted in any case; other text has to be a number, where
    // anything but zero is true. "yes" is neither and raises.
    EXPECT_TRUE(Variant(u"TRUE"_qs).AsBoolean());
    EXPECT_FALSE(Variant(u"false"_qs).AsBoolean());
    EXPECT_FALSE(Variant(u"0"_qs).AsBoolean());
    EXPECT_TRUE(Variant(u"-2"_qs).AsBoolean());
    EXPECT_TRUE(Variant(0.5).AsBoolean());
    EXPECT_FALSE(Variant().AsBoolean());
    EXPECT_THROW(Variant(u"yes"_qs).AsBoolean(), EVariantTypeCastError);
}

TEST(Variant, ImpossibleConversionsRaiseWithBothTypeNames) {
    struct Case {
        Variant value;
        int target; // 0 integer, 1 boolean, 2 double, 3 string, 4 currency
        const char16_t* message;
    };
    // Null converts to none of these types, not even to a string. The other rows hold text that
    // isn't a number; "1,5" fails because the comma isn't the decimal separator. The source is
    // named by its exact code, String or UnicodeString.
    const Case cases[] = {
        {Variant::Null(), 0, u"Could not convert variant of type (Null) into type (Integer)"},
        {Variant::Null(), 1, u"Could not convert variant of type (Null) into type (Boolean)"},
        {Variant::Null(), 2, u"Could not convert variant of type (Null) into type (Double)"},
        {Variant::Null(), 3, u"Could not convert variant of type (Null) into type (String)"},
        {Variant(u"abc"_qs), 0,
         u"Could not convert variant of type (UnicodeString) into type (Integer)"},
        {Variant::FromString(u"1,5"_qs, varString), 2,
         u"Could not convert variant of type (String) into type (Double)"},
        {Variant(u"x"_qs), 4,
         u"Could not convert variant of type (UnicodeString) into type (Currency)"},
    };
    for (const Case& c : cases) {
        try {
            // The results are thrown away on purpose: only the exception and its text matter. A
            // conversion that returns normally runs into the failure below the switch.
            switch (c.target) {
            case 0:
                c.value.AsInteger();
                break;
            case 1:
                c.value.AsBoolean();
                break;
            case 2:
                c.value.AsDouble();
                break;
            case 3:
                c.value.AsString();
                break;
            default:
                c.value.AsCurrency();
                break;
            }
            ADD_FAILURE() << "no error for " << QString::fromUtf16(c.message).toStdString();
        } catch (const EVariantTypeCastError& e) {
            EXPECT_EQ(e.Message(), QStringView(c.message));
        }
    }
}

TEST(Variant, ValuesOutOfRangeOverflow) {
    EXPECT_THROW(Variant(std::int64_t{5000000000}).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e10).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e19).AsInt64(), EVariantOverflowError);
    // NaN has no integer value and is reported as overflow, not as a failed cast.
    EXPECT_THROW(Variant(NAN).AsInt64(), EVariantOverflowError);
    // The text is a valid number that is too large for 32 bits, so it is an overflow; text that
    // isn't a number raises EVariantTypeCastError.
    EXPECT_THROW(Variant(u"3000000000"_qs).AsInteger(), EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantOverflowError);
    // FromInteger checks the value against the requested type: a byte ends at 255, and a LongWord
    // is unsigned and can't hold -1.
    EXPECT_THROW(Variant::FromInteger(256, varByte), EVariantOverflowError);
    EXPECT_THROW(Variant::FromInteger(-1, varLongWord), EVariantOverflowError);
    // A Smallint ends at 32767, so the value fits its own type but not the target.
    EXPECT_THROW(Variant(40000).ChangeType(varSmallint), EVariantOverflowError);
    // The smallest 32-bit integer must still pass. It is written as a subtraction because
    // 2147483648 doesn't fit an int, so negating it wouldn't give an int constant.
    EXPECT_EQ(Variant(-2147483647 - 1).AsInteger(), -2147483647 - 1);
    try {
        Variant(1e10).AsInteger();
    } catch (const EVariantOverflowError& e) {
        EXPECT_EQ(e.Message(), u"Overflow while converting variant of type (Double) into type "
                               u"(Integer)");
    }
}

TEST(Variant, ChangeTypeAndSameAs) {
    // SameAs compares the type code as well as the value, so each of these lines also proves that
    // ChangeType produced the right code.
    EXPECT_TRUE(Variant(u"42"_qs).ChangeType(varInteger).SameAs(Variant(42)));
    EXPECT_TRUE(Variant(42).ChangeType(varUString).SameAs(Variant(u"42"_qs)));
    EXPECT_TRUE(Variant().ChangeType(varUString).SameAs(Variant(QString())));
    EXPECT_TRUE(Variant(2.5).ChangeType(varCurrency).SameAs(Variant(Currency::FromRaw(25000))));
    // Narrowing 0.1 must give the same float as the literal 0.1f.
    EXPECT_TRUE(Variant(0.1).ChangeType(varSingle).SameAs(Variant(0.1f)));
    EXPECT_TRUE(Variant(1).ChangeType(varBoolean).SameAs(Variant(true)));
    // Null to Null is no conversion and succeeds; every other target tried in these tests raises.
    EXPECT_TRUE(Variant::Null().ChangeType(varNull).IsNull());
    EXPECT_THROW(Variant::Null().ChangeType(varInteger), EVariantTypeCastError);
    // Equal values under different codes aren't the same: Integer against Int64 here, Double
    // against Date below.
    EXPECT_FALSE(Variant(1).SameAs(Variant(std::int64_t{1})));
    EXPECT_FALSE(Variant(1.0).SameAs(Variant::FromDate(1.0)));
    // Unlike ==, SameAs treats a NaN as the same as another NaN.
    EXPECT_TRUE(Variant(NAN).SameAs(Variant(NAN)));
    EXPECT_FALSE(Variant(u"a"_qs).SameAs(Variant(u"A"_qs)));
}
