// Format, number and date formatting and the text conversions.

#include "platform/core/decimal.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// English separators whatever the process-wide settings hold.
const TFormatSettings& En() {
    // Tests that pass this do not depend on FormatSettings(), which other tests here overwrite.
    return InvariantFormatSettings();
}

// Separators swapped, as many European users have them.
TFormatSettings De() {
    TFormatSettings fs;
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u'.';
    fs.DateSeparator = u'.';
    fs.TimeSeparator = u'.';
    // The slashes are placeholders for DateSeparator, so 5 March 2024 comes out as 05.03.2024.
    fs.ShortDateFormat = u"dd/mm/yyyy"_qs;
    fs.CurrencyString = u"EUR"_qs;
    // Codes 3 and 8 both put the symbol last after a space, the second with a leading minus: -5.0
    // gives "-5,00 EUR".
    fs.CurrencyFormat = 3;
    fs.NegCurrFormat = 8;
    return fs;
}

// Turns the expected exception into text, so one comparison covers both the throw and its message.
// A call that does not throw yields "<no error>" and fails that comparison, and an exception of
// another type passes through and fails the test.
template <typename F> QString ErrorOf(F&& f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return u"<no error>"_qs;
}

} // namespace

// Format -----------------------------------------------------------------------------------

TEST(Format, Specifiers) {
    // Only its address matters, as a known pointer for %p.
    int local = 0;
    struct Case {
        const char16_t* format;
        // The braces in the table initialise each list directly, which keeps its backing array
        // alive as long as the table. A copied Case would still point at the original's array, so
        // the loop takes references.
        std::initializer_list<TVarRec> args;
        const char16_t* expected;
    };
    // Precision pads numbers with zeros before the width pads with spaces, so %6.3d of 7 is three
    // spaces and 007. An index also moves the position for later specifiers: in "%1:s %0:s %s" the
    // last one follows argument 0 and takes "b". A star takes its number from the arguments ahead
    // of the value, so {4, 1, 3, 2} means 1 in width 4 and 2 in width 3. With %g and %e the
    // precision counts significant digits: 1234 at three digits no longer fits as an integer and
    // becomes 1.23E003.
    const Case cases[] = {
        {u"%8d", {42}, u"      42"},
        {u"%-8d|", {42}, u"42      |"},
        {u"%.3d", {7}, u"007"},
        {u"%.3d", {-7}, u"-007"},
        {u"%6.3d", {7}, u"   007"},
        {u"%d", {std::int64_t{-9000000000}}, u"-9000000000"},
        {u"%u", {-1}, u"4294967295"},
        {u"%x", {255}, u"FF"},
        {u"%x", {-1}, u"FFFFFFFF"},
        {u"%.4X", {26}, u"001A"},
        {u"%s and %s", {"abc", u"def"_qs}, u"abc and def"},
        {u"%5s|%-5s|", {"ab", "cd"}, u"   ab|cd   |"},
        {u"%.2s", {"abc"}, u"ab"},
        {u"%s", {QChar(u'x')}, u"x"},
        {u"%s%s", {QLatin1String("lat"), QStringView(u"view")}, u"latview"},
        {u"%5.2f", {3.14159}, u" 3.14"},
        {u"%f", {2.0}, u"2.00"},
        {u"%.1f", {0.25}, u"0.3"},     // exact binary tie: away from zero
        {u"%.2f", {-0.125}, u"-0.13"}, // exact binary tie: away from zero
        {u"%.2f", {2.675}, u"2.67"},   // 2.67499... in binary: no tie
        {u"%.0f", {-0.4}, u"0"},
        {u"%g", {0.1}, u"0.1"},
        {u"%g", {1234567.0}, u"1234567"},
        {u"%g", {1.0 / 3}, u"0.333333333333333"},
        {u"%.3g", {1234.0}, u"1.23E003"},
        {u"%e", {1234.5}, u"1.23450000000000E+003"},
        {u"%.3e", {-0.000123}, u"-1.23E-004"},
        {u"%n", {1234567.891}, u"1,234,567.89"},
        {u"%.0n", {-1234.0}, u"-1,234"},
        {u"%m", {1234.5}, u"$1,234.50"},
        {u"%m", {-1234.5}, u"($1,234.50)"},
        {u"%.0n", {2.5}, u"3"},       // exact binary tie: away from zero
        {u"%.2m", {0.125}, u"$0.13"}, // exact binary tie: away from zero
        {u"%m", {Currency::FromRaw(12345678)}, u"$1,234.57"},
        {u"%.4f", {Currency::FromRaw(-5)}, u"-0.0005"},
        {u"100%%", {}, u"100%"},
        {u"%1:s %0:s %s", {"a", "b", "c"}, u"b a b"},
        {u"%*d|%-*d|", {4, 1, 3, 2}, u"   1|2  |"},
        {u"%.*f", {1, 2.25}, u"2.3"},
        {u"%s", {u""_qs}, u""},
        {u"no specifiers", {}, u"no specifiers"},
    };
    for (const Case& c : cases) {
        const QString format = QString::fromUtf16(c.format);
        EXPECT_EQ(Format(format, c.args, En()), QStringView(c.expected)) << format.toStdString();
    }
    const QString pointer = Format(u"%p"_qs, {static_cast<const void*>(&local)}, En());
    // A pointer takes two hex digits per byte, 16 on a 64-bit platform, with leading zeros kept.
    // Reading the text back as hex must give the address again.
    EXPECT_EQ(pointer.size(), static_cast<int>(2 * sizeof(void*)));
    EXPECT_EQ(pointer.toULongLong(nullptr, 16), reinterpret_cast<std::uintptr_t>(&local));
    // Null is accepted and fills the same width with zeros.
    EXPECT_EQ(Format(u"%p"_qs, {nullptr}, En()), QString(2 * sizeof(void*), u'0'));
}

TEST(Format, UsesTheSettingsSeparators) {
    // The pattern stays the same and only the settings differ, so grouping, decimal point and
    // currency placement must all come from the argument.
    const TFormatSettings de = De();
    EXPECT_EQ(Format(u"%n"_qs, {1234567.891}, de), u"1.234.567,89");
    EXPECT_EQ(Format(u"%.1f"_qs, {1.25}, de), u"1,3");
    EXPECT_EQ(Format(u"%m"_qs, {-5.0}, de), u"-5,00 EUR");
}

// A space sorts before the digits, so padding to a common width makes text order equal number
// order. Without it "1000" would come before "25". This holds for non-negative numbers of up to
// eight digits.
TEST(Format, RightAlignedNumbersSortOrdinally) {
    const int values[] = {100, 9, 25, 1000, 7};
    QStringList keys;
    for (int v : values)
        keys << Format(u"%8d"_qs, {v});
    keys.sort(Qt::CaseSensitive);
    EXPECT_EQ(keys, QStringList({u"       7"_qs, u"       9"_qs, u"      25"_qs, u"     100"_qs,
                                 u"    1000"_qs}));
}

TEST(Format, RejectsWrongArgumentsAndBrokenSpecifiers) {
    struct Case {
        const char16_t* format;
        std::initializer_list<TVarRec> args;
    };
    // Argument types are not converted: %d refuses 1.5 and %f refuses the integer 1. A specifier
    // that ends before its letter, as in "%5", is refused as well, and so is a width for the star
    // that is not an integer.
    const Case invalid[] = {
        {u"%d", {u"text"_qs}}, {u"%d", {1.5}}, {u"%f", {1}},    {u"%s", {1}}, {u"%x", {2.0}},
        {u"%p", {1}},          {u"%q", {1}},   {u"abc %", {1}}, {u"%5", {1}}, {u"%*d", {1.5, 2}},
    };
    for (const Case& c : invalid) {
        const QString format = QString::fromUtf16(c.format);
        EXPECT_EQ(ErrorOf([&] { Format(format, c.args); }),
                  u"Format '"_qs + format + u"' invalid or incompatible with argument"_qs)
            << format.toStdString();
    }
    // Running out of arguments has its own message, both when the list is too short and when an
    // explicit index points past its end.
    EXPECT_EQ(ErrorOf([] { Format(u"%d %d"_qs, {1}); }), u"No argument for format '%d %d'");
    EXPECT_EQ(ErrorOf([] { Format(u"%3:d"_qs, {1}); }), u"No argument for format '%3:d'");
}

// Integers ---------------------------------------------------------------------------------

TEST(Integers, ToText) {
    // The literal 2147483648 does not fit an int, so writing -2147483648 would give a wider type;
    // the subtraction keeps it an int.
    EXPECT_EQ(IntToStr(-2147483647 - 1), u"-2147483648");
    EXPECT_EQ(IntToStr(std::int64_t{1} << 40), u"1099511627776");
    EXPECT_EQ(IntToHex(255, 4), u"00FF");
    // The digit count is a minimum: 12345 keeps its five digits though two were asked for.
    // Negative values show the two's complement of their own type, 8 digits for an int and 16 for
    // a 64-bit value.
    EXPECT_EQ(IntToHex(0x12345, 2), u"12345");
    EXPECT_EQ(IntToHex(-1, 2), u"FFFFFFFF");
    EXPECT_EQ(IntToHex(std::int64_t{-2}, 1), u"FFFFFFFFFFFFFFFE");
}

TEST(Integers, FromText) {
    struct Case {
        const char16_t* text;
        bool ok;
        int value;
    };
    // Leading spaces are allowed but trailing ones are not. Hex text may fill all 32 bits, so
    // $FFFFFFFF reads as -1, while the decimal 2147483648 is out of range. A sign or a $ without
    // digits is refused.
    const Case cases[] = {
        {u"123", true, 123},
        {u"-123", true, -123},
        {u"+5", true, 5},
        {u"  42", true, 42},
        {u"$FF", true, 255},
        {u"-$10", true, -16},
        {u"0x1f", true, 31},
        {u"$FFFFFFFF", true, -1},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0},
        {u"$100000000", false, 0},
        {u"42 ", false, 0},
        {u"4 2", false, 0},
        {u"12a", false, 0},
        {u"1.0", false, 0},
        {u"", false, 0},
        {u"-", false, 0},
        {u"$", false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        int value = 0;
        EXPECT_EQ(TryStrToInt(text, value), c.ok) << text.toStdString();
        // After a refused text the content of value is left unchecked, so this test promises
        // nothing about it.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << text.toStdString();
        }
    }
    EXPECT_EQ(StrToInt64(u"9223372036854775807"_qs), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(StrToInt64(u"-9223372036854775808"_qs), std::numeric_limits<std::int64_t>::min());
    // The 64-bit reader treats hex the same way: all 64 bits set read as -1. One above the largest
    // decimal value fails, so the Def form returns its default.
    EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"_qs), -1);
    EXPECT_EQ(StrToInt64Def(u"9223372036854775808"_qs, 3), 3);
    EXPECT_EQ(StrToIntDef(u"x"_qs, 7), 7);
    EXPECT_EQ(ErrorOf([] { StrToInt(u"1 2"_qs); }), u"'1 2' is not a valid integer value");
}

// Floats -----------------------------------------------------------------------------------

TEST(FloatToStrF, FormsAndRounding) {
    struct Case {
        double value;
        TFloatFormat format;
        int precision;
        int digits;
        const char16_t* expected;
    };
    // The value is first cut to `precision` significant digits, then laid out. 9999999.6 at seven
    // digits becomes 10000000, which has eight integer digits, so the general form turns
    // scientific and gives 1E7. In the fixed form 1.23456 at three digits becomes 1.23 and is
    // padded to 1.2300. A result that rounds to zero loses its minus, as -0.001 does. For the
    // general form `digits` is the least number of exponent digits, so 2 turns E-5 into E-05.
    const Case cases[] = {
        // General: shortest form, scientific from the precision up and below 1E-4.
        {0.25, ffGeneral, 7, 0, u"0.25"},
        {2.63, ffGeneral, 7, 0, u"2.63"},
        {11.6979, ffGeneral, 7, 0, u"11.6979"},
        {1e20, ffGeneral, 7, 0, u"1E20"},
        {1.5e-5, ffGeneral, 7, 0, u"1.5E-5"},
        {0.0001, ffGeneral, 7, 0, u"0.0001"},
        {1234567, ffGeneral, 7, 0, u"1234567"},
        {12345678, ffGeneral, 7, 0, u"1.234568E7"},
        {9999999.6, ffGeneral, 7, 0, u"1E7"},
        {-2.5, ffGeneral, 7, 0, u"-2.5"},
        {0.1f, ffGeneral, 7, 0, u"0.1"},
        {0.1f, ffGeneral, 15, 0, u"0.100000001490116"},
        {1.5e-5, ffGeneral, 7, 2, u"1.5E-05"},
        {0.0, ffGeneral, 15, 0, u"0"},
        {-0.0, ffGeneral, 15, 0, u"0"},
        {0.1, ffGeneral, 18, 0, u"0.100000000000000006"},
        // Exponent: every digit, sign always, at least `digits` exponent digits.
        {1234.56, ffExponent, 11, 3, u"1.2345600000E+003"},
        {0.00123, ffExponent, 3, 0, u"1.23E-3"},
        {0.0, ffExponent, 4, 2, u"0.000E+00"},
        {-9.99, ffExponent, 2, 1, u"-1.0E+1"},
        // Fixed: the decimal digits of the exact binary value round half away from zero.
        {0.125, ffFixed, 15, 2, u"0.13"},
        {0.375, ffFixed, 15, 2, u"0.38"},
        {2.5, ffFixed, 15, 0, u"3"},
        {-2.5, ffFixed, 15, 0, u"-3"},
        {3.5, ffFixed, 15, 0, u"4"},
        {2.675, ffFixed, 15, 2, u"2.67"}, // 2.67499999... in binary
        {1234.5678, ffFixed, 15, 2, u"1234.57"},
        {1.23456, ffFixed, 3, 4, u"1.2300"},
        {-0.001, ffFixed, 15, 2, u"0.00"},
        {0.5, ffFixed, 15, 0, u"1"},
        {0.25, ffFixed, 1, 2, u"0.30"}, // precision ends first
        {0.51, ffFixed, 15, 0, u"1"},
        {1e20, ffFixed, 15, 2, u"1E20"},
        // Number and currency.
        {1234567.891, ffNumber, 15, 2, u"1,234,567.89"},
        {-1234.5, ffNumber, 15, 0, u"-1,235"},
        {999.9996, ffNumber, 15, 3, u"1,000.000"},
        {123, ffNumber, 15, 1, u"123.0"},
        {1234.5, ffCurrency, 15, 2, u"$1,234.50"},
        {0.0, ffCurrency, 15, 2, u"$0.00"},
        {0.125, ffCurrency, 15, 2, u"$0.13"},
        // Not numbers.
        {std::numeric_limits<double>::quiet_NaN(), ffFixed, 15, 2, u"NAN"},
        {INFINITY, ffGeneral, 15, 0, u"INF"},
        {-INFINITY, ffNumber, 15, 2, u"-INF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, En()),
                  QStringView(c.expected))
            << c.value << " format " << c.format << " " << c.precision << "," << c.digits;
    }
}

namespace {

// A double's first 19 digits, correctly rounded, rounded again without a look at the exact
// value: the shortcut that goes wrong just below a half.
TDecimal RoundedTwice(double value, int precision, int decimals) {
    // Room for a sign, 19 digits, a point and an exponent such as e-308, 26 characters at the
    // longest.
    char buffer[40];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 18).ptr;
    // The digits are kept without the point, and the exponent is stored one higher than in
    // scientific notation: 12.5, which is 1.25e+01, becomes Digits "125" with Exponent 2.
    TDecimal d;
    const char* p = buffer;
    d.Negative = *p == '-';
    if (d.Negative) ++p;
    for (; p != end && *p != 'e'; ++p)
        if (*p != '.') d.Digits += *p;
    d.Exponent = std::atoi(p + 1) + 1;
    // Digits are later compared as strings, so 1.5 must be "15" and not "15" followed by zeros.
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    // A zero has lost all its digits by now; the reset also drops the sign and exponent left over
    // from parsing, so 0.0 and -0.0 end up alike.
    if (d.Digits.empty()) d = TDecimal();
    RoundDecimal(d, precision, decimals);
    return d;
}

} // namespace

TEST(FloatToStrF, RoundsAsTheExactBinaryValue) {
    // Doubles within 5E-20 of a half at the 16th to 18th digit, found by a search: their
    // first 19 digits read exactly "...5" though the value lies below.
    std::vector<double> values = {0x1.59f015ade3015p+66, 0x1.98ee10c295627p+111,
                                  0x1.c48d93820483fp-78, 0x1.55b187e37d48ap-99,
                                  0x1.e0117dcd507fcp-21, 0x1.9a064445097c4p-92,
                                  0x1.551c27d51dff8p-68, 0x1.2af941072a8d8p-33};
    // A fixed seed gives the same generator sequence in each run, so a failure can be repeated.
    std::mt19937_64 random(24);
    // Each round adds three values. The halves are scaled by a power of two, which is exact in
    // binary: n = 5 with a shift of -2 gives 5.5 / 4 = 1.375. The short decimals divide up to
    // seven digits by a power of ten, as in 1234567 / 100 = 12345.67, and mostly have no exact
    // binary form.
    for (int i = 0; i < 1500; ++i) {
        // Any finite bit pattern.
        std::uint64_t bits = random();
        double v;
        // Copying the bytes reinterprets the random bits as a double without breaking the aliasing
        // rules.
        std::memcpy(&v, &bits, sizeof v);
        // Bit patterns that are NaN or infinite have no decimal digits, so a plain fraction takes
        // their place, from 1/3 downwards.
        values.push_back(std::isfinite(v) ? v : 1.0 / static_cast<double>(i + 3));
        // Exact halves at every position (n + 0.5, quarters, eighths, ... scaled).
        values.push_back(std::ldexp(static_cast<double>(random() % 2000001) + 0.5,
                                    static_cast<int>(random() % 40) - 20));
        // Short decimals, the values users type.
        values.push_back(static_cast<double>(random() % 10000000) /
                         std::pow(10.0, static_cast<double>(random() % 8)));
    }
    // Measures whether the sweep is hard enough. The comparison at the end asks for at least as
    // many wrong shortcut results as there are doubles in the hand-picked list; without such cases
    // a faulty fast path could pass unnoticed.
    int shortcutWrong = 0;
    // Both signs are tried because half away from zero has to be symmetric.
    for (double magnitude : values)
        for (double v : {magnitude, -magnitude}) {
            // The full expansion is worked out once per value, and each rounding works on a copy
            // because RoundDecimal changes its argument in place.
            const TDecimal allDigits = ExactDecimal(v);
            // A double has at most 1074 decimals, so 9999 leaves precision as the sole limit. The
            // other choice varies with the precision, giving 7, 14 and 2 decimals for precisions
            // 1, 2 and 3, so that either limit can end the digits first.
            for (int precision = 1; precision <= 18; ++precision)
                for (int decimals : {9999, (precision * 7) % 19}) {
                    TDecimal exact = allDigits;
                    RoundDecimal(exact, precision, decimals);
                    // The fast path must agree with the exact one in digits, exponent and sign,
                    // whatever route it takes.
                    const TDecimal fast = DoubleToDecimal(v, precision, decimals);
                    ASSERT_TRUE(fast.Digits == exact.Digits && fast.Exponent == exact.Exponent &&
                                fast.Negative == exact.Negative)
                        << std::hexfloat << v << " precision " << precision << " decimals "
                        << decimals << ": " << fast.Digits << "E" << fast.Exponent << " not "
                        << exact.Digits << "E" << exact.Exponent;
                    const TDecimal twice = RoundedTwice(v, precision, decimals);
                    if (twice.Digits != exact.Digits || twice.Exponent != exact.Exponent)
                        ++shortcutWrong;
                }
        }
    // The cases above are the ones a rounding of rounded digits gets wrong.
    EXPECT_GE(shortcutWrong, 8);
}

TEST(FloatToStrF, CurrencyPlacements) {
    // The position in each table is the format code itself, so the order of the entries must not
    // change. Negative code 8, for example, is "-1,234.50 $" and positive code 3 is "1,234.50 $".
    const char16_t* negative[] = {u"($1,234.50)", u"-$1,234.50",  u"$-1,234.50",   u"$1,234.50-",
                                  u"(1,234.50$)", u"-1,234.50$",  u"1,234.50-$",   u"1,234.50$-",
                                  u"-1,234.50 $", u"-$ 1,234.50", u"1,234.50 $-",  u"$ 1,234.50-",
                                  u"$ -1,234.50", u"1,234.50- $", u"($ 1,234.50)", u"(1,234.50 $)"};
    const char16_t* positive[] = {u"$1,234.50", u"1,234.50$", u"$ 1,234.50", u"1,234.50 $"};
    // The default settings supply the dollar sign, comma and point that the tables expect.
    TFormatSettings fs;
    for (int i = 0; i < 16; ++i) {
        fs.NegCurrFormat = i;
        EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, fs), QStringView(negative[i])) << i;
    }
    for (int i = 0; i < 4; ++i) {
        fs.CurrencyFormat = i;
        EXPECT_EQ(FloatToStrF(1234.5, ffCurrency, 15, 2, fs), QStringView(positive[i])) << i;
    }
}

TEST(FloatToStr, FifteenSignificantDigits) {
    // FloatToStr without an argument reads the process-wide settings, so they are put back to the
    // defaults before the separators are compared.
    FormatSettings() = TFormatSettings();
    EXPECT_EQ(FloatToStr(0.1), u"0.1");
    // The sum is 0.30000000000000004 with 17 digits; cutting to 15 hides the binary error.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), u"0.3");
    EXPECT_EQ(FloatToStr(2.0 / 3), u"0.666666666666667");
    // Fifteen integer digits just fit the precision. 1e15 has sixteen and switches to the
    // scientific form.
    EXPECT_EQ(FloatToStr(123456789012345.0), u"123456789012345");
    EXPECT_EQ(FloatToStr(1e15), u"1E15");
    EXPECT_EQ(FloatToStr(-1e-5), u"-1E-5");
    EXPECT_EQ(FloatToStr(1.5, De()), u"1,5");
    EXPECT_EQ(FloatToStrDot(1.5), u"1.5");
}

TEST(FloatToStr, DotFormIgnoresTheProcessSettings) {
    // This has to be a copy: a reference would see the assignment on the next line and leave
    // nothing to restore.
    const TFormatSettings saved = FormatSettings();
    FormatSettings() = De();
    EXPECT_EQ(FloatToStr(2.25), u"2,25");
    EXPECT_EQ(FloatToStrDot(2.25), u"2.25");
    // The settings outlive the test, so they are put back for those that run later. The checks
    // above are EXPECT and not ASSERT, so a failed one still reaches this line.
    FormatSettings() = saved;
}

TEST(FormatFloat, Patterns) {
    struct Case {
        const char16_t* format;
        double value;
        const char16_t* expected;
    };
    // Sections are split by semicolons into positive, negative and zero, and the choice follows
    // the rounded value: -0.001 under 0.00 counts as zero. An empty negative section falls back to
    // the first with a minus, so "0;;" gives -3. Literals may stand between digits, which fill
    // from the right: 1234 under "0-00" is 12-34. The percent sign is plain text and does not
    // multiply. E+ shows the exponent's sign in both directions, E- only for negative exponents,
    // and two integer places turn 12345 into 12.3E+3.
    const Case cases[] = {
        // Decimal digits round half away from zero, unlike FloatToStrF.
        {u"0", 2.5, u"3"},
        {u"0", -2.5, u"-3"},
        {u"0.00", 0.125, u"0.13"},
        {u"0.00", 1.005, u"1.00"}, // 1.00499999999999989 with 18 digits
        {u"0.00", 2.675, u"2.67"},
        {u"#,##0.00", 1234567.891, u"1,234,567.89"},
        {u"#,0", 999999.5, u"1,000,000"},
        {u"#,0.00;(#,0.00)", -1234.4, u"(1,234.40)"},
        {u"#,0.00;(#,0.00)", 1234.4, u"1,234.40"},
        {u"$#,0.00;-$#,0.00", -1234.4, u"-$1,234.40"},
        {u"$#,0.00", -5, u"-$5.00"},
        {u"0 %", -1234.4, u"-1234 %"},
        {u"0.00 %", -1234.4, u"-1234.40 %"},
        {u"0.00;-0.00;'zero'", 0, u"zero"},
        {u"0.00;-0.00;'zero'", -0.001, u"zero"}, // rounds to zero
        {u"0.0;(0.0)", -0.01, u"0.0"},
        {u"0;;", -3, u"-3"},
        {u"0.##", 1.5, u"1.5"},
        {u"0.##", 1, u"1"},
        {u"0.0#", 1, u"1.0"},
        {u"#.##", 0, u""},
        {u"000", 7, u"007"},
        {u"000", 12345, u"12345"},
        {u".00", 12.5, u"12.50"},
        {u"0.00E+00", 12345, u"1.23E+04"},
        {u"0.00E-00", 12345, u"1.23E04"},
        {u"0.00e+0", 0.000123, u"1.23e-4"},
        {u"00.0E+0", 12345, u"12.3E+3"},
        {u"0.00E+00", 0, u"0.00E+00"},
        {u"0.0E+0", 9.96, u"1.0E+1"},
        {u"'#'0", 5, u"#5"},
        {u"\"Total: \"0.0", 5, u"Total: 5.0"},
        {u"0-00", 1234, u"12-34"},
        {u"0", 1e20, u"100000000000000000000"},
        {u"", 1.5, u"1.5"},
    };
    for (const Case& c : cases) {
        const QString format = QString::fromUtf16(c.format);
        EXPECT_EQ(FormatFloat(format, c.value, En()), QStringView(c.expected))
            << format.toStdString() << " " << c.value;
    }
    // Comma and point in a pattern are fixed symbols for grouping and decimals; the characters
    // written come from the settings.
    EXPECT_EQ(FormatFloat(u"#,##0.00"_qs, 1234.5, De()), u"1.234,50");
}

TEST(Currency, ToText) {
    // The raw value counts ten-thousandths, so four decimals are held exactly.
    const Currency c = Currency::FromRaw(12345650); // 1234.565
    // CurrToStr drops trailing zeros: raw 125000 is 12.5000 and prints as 12.5. Raw -1 is the
    // smallest negative amount.
    EXPECT_EQ(CurrToStr(Currency::FromRaw(125000), En()), u"12.5");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1), En()), u"-0.0001");
    EXPECT_EQ(CurrToStrF(c, ffFixed, 2, En()), u"1234.57"); // exact digits, half up
    EXPECT_EQ(CurrToStrF(-c, ffNumber, 2, En()), u"-1,234.57");
    EXPECT_EQ(CurrToStrF(c, ffCurrency, 0, En()), u"$1,235");
    // All 19 digits of the largest raw value must survive, more than a double can carry, so
    // formatting cannot pass through one.
    EXPECT_EQ(
        CurrToStrF(Currency::FromRaw(std::numeric_limits<std::int64_t>::max()), ffFixed, 4, En()),
        u"922337203685477.5807");
    EXPECT_EQ(FormatCurr(u"#,0.00"_qs, c, En()), u"1,234.57");
    // The negative section supplies the parentheses, so no minus is added.
    EXPECT_EQ(FormatCurr(u"0.00;(0.00)"_qs, -c, En()), u"(1234.57)");
}

TEST(StrToFloat, AcceptedAndRejectedTexts) {
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
    };
    // Spaces are accepted on both sides here, unlike in the integer texts. One side of the point
    // may be empty but not both. A value too small for a double becomes 0 and is accepted, while
    // one too large is refused. Grouped digits such as "1 000" and the text INF, which FloatToStrF
    // can write, are refused too.
    const Case cases[] = {
        {u"1.5", true, 1.5},
        {u"  -1.5e3  ", true, -1500},
        {u"+.5", true, 0.5},
        {u"5.", true, 5},
        {u"0.1", true, 0.1},
        {u"1E-2", true, 0.01},
        {u"007", true, 7},
        {u"1e-400", true, 0},
        {u"1.7976931348623157e308", true, 1.7976931348623157e308},
        {u"1,5", false, 0},
        {u"", false, 0},
        {u"   ", false, 0},
        {u".", false, 0},
        {u"1e", false, 0},
        {u"1e+", false, 0},
        {u"abc", false, 0},
        {u"1 000", false, 0},
        {u"1e400", false, 0},
        {u"--1", false, 0},
        {u"INF", false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The starting value matches no expected result, so an accepted text that left it
        // unwritten would show, even where 0 is expected.
        double value = -99;
        EXPECT_EQ(TryStrToFloat(text, value, En()), c.ok) << text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << text.toStdString();
        }
    }
    EXPECT_EQ(StrToFloat(u"1,5"_qs, De()), 1.5);
    double unused = 0;
    // The point is the thousands separator in these settings. It is refused rather than skipped,
    // so "1.5" cannot silently become 15.
    EXPECT_FALSE(TryStrToFloat(u"1.5"_qs, unused, De()));
    EXPECT_EQ(StrToFloatDef(u"1.5"_qs, 9, De()), 9);
    EXPECT_EQ(ErrorOf([] { StrToFloat(u"1x"_qs, En()); }),
              u"'1x' is not a valid floating point value");
}

TEST(StrToFloat, CurrencyRoundsHalfToEven) {
    struct Case {
        const char16_t* text;
        std::int64_t raw;
    };
    // Ties are decided at the fourth decimal: 0.00005 is half a raw unit and goes to the even 0,
    // while 0.00015 is 1.5 units and goes to 2. 0.000051 lies above the half and gives 1. This
    // differs from CurrToStrF above, which rounds a half up.
    const Case cases[] = {
        {u"1.23456", 12346}, {u"0.00005", 0},   {u"0.00015", 2},
        {u"0.000051", 1},    {u"-1.5", -15000}, {u"922337203685477.5807", 9223372036854775807},
        {u"1e3", 10000000},
    };
    for (const Case& c : cases) {
        Currency value;
        EXPECT_TRUE(TryStrToCurr(QString::fromUtf16(c.text), value, En()));
        EXPECT_EQ(value.Value, c.raw) << QString::fromUtf16(c.text).toStdString();
    }
    Currency value;
    // One raw unit above the 64-bit maximum must be reported as a failure, not wrap to a negative
    // amount.
    EXPECT_FALSE(TryStrToCurr(u"922337203685477.5808"_qs, value, En()));
    EXPECT_FALSE(TryStrToCurr(u"1e20"_qs, value, En()));
    EXPECT_EQ(ErrorOf([] { StrToCurr(u"$5"_qs, En()); }),
              u"'$5' is not a valid floating point value");
}

// Dates ------------------------------------------------------------------------------------

class DateText : public ::testing::Test {
protected:
    void SetUp() override {
        SetClockFunction([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); });
    }
    void TearDown() override { SetClockFunction({}); }

    // Month, day, hour, minute and second all differ, so swapped parts show up; the hour lies past
    // noon, and 45 milliseconds need a leading zero in zzz.
    const TDateTime afternoon = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45); // a Tuesday
};

TEST_F(DateText, FormatDateTimeSpecifiers) {
    struct Case {
        const char16_t* format;
        TDateTime value;
        const char16_t* expected;
    };
    // Both fall in the hour that a 12-hour clock writes as 12, which tells AM from PM at the two
    // turning points.
    const TDateTime midnight = EncodeDateTime(2005, 11, 20, 0, 30, 0, 0);
    const TDateTime noon = EncodeDateTime(2005, 11, 20, 12, 30, 0, 0);
    // The "c" form leaves the time out when it is midnight, and an empty pattern acts like "c". In
    // -1.25 the whole part counts days back from 30 December 1899, while the fraction still runs
    // forward from midnight, giving 29 December at 06:00. Letters that are not specifiers, such as
    // x, are copied.
    const Case cases[] = {
        {u"yyyy-mm-dd hh:nn:ss.zzz", afternoon, u"2024-03-05 14:07:09.045"},
        {u"d/m/yy", afternoon, u"5/3/24"},
        {u"yy", midnight, u"05"},
        {u"ddd dddd", afternoon, u"Tue Tuesday"},
        {u"mmm mmmm", afternoon, u"Mar March"},
        {u"h:mm", afternoon, u"14:07"}, // m after h is the minute
        {u"hh:m", afternoon, u"14:7"},
        {u"mm/dd", afternoon, u"03/05"},
        {u"hh:mm AM/PM", afternoon, u"02:07 PM"},
        {u"h:nn am/pm", afternoon, u"2:07 pm"},
        {u"h:nn a/p", afternoon, u"2:07 p"},
        {u"h:nn ampm", afternoon, u"2:07 PM"},
        {u"h AM/PM", midnight, u"12 AM"},
        {u"h AM/PM", noon, u"12 PM"},
        {u"AM/PM h", afternoon, u"PM 14"}, // the clock is chosen by what follows the hour
        {u"c", afternoon, u"3/5/2024 2:07:09 PM"},
        {u"c", EncodeDate(2024, 3, 5), u"3/5/2024"},
        {u"", afternoon, u"3/5/2024 2:07:09 PM"},
        {u"ddddd", afternoon, u"3/5/2024"},
        {u"dddddd", afternoon, u"Tuesday, March 5, 2024"},
        {u"t", afternoon, u"2:07 PM"},
        {u"tt", afternoon, u"2:07:09 PM"},
        {u"z zzz", afternoon, u"45 045"},
        {u"'Date:' d \"h\"h", afternoon, u"Date: 5 h14"},
        {u"yyyy-mm-dd hh:nn", -1.25, u"1899-12-29 06:00"},
        {u"x?", afternoon, u"x?"},
    };
    for (const Case& c : cases) {
        const QString format = QString::fromUtf16(c.format);
        EXPECT_EQ(FormatDateTime(format, c.value, En()), QStringView(c.expected))
            << format.toStdString();
    }
}

TEST_F(DateText, SeparatorsAndNamesComeFromTheSettings) {
    TFormatSettings fs = De();
    // The month names count from zero, so index 2 is March.
    fs.LongMonthNames[2] = u"März"_qs;
    // The colon stands for TimeSeparator, just as the slash stands for DateSeparator; the point in
    // "d. mmmm" below is ordinary text.
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn"_qs, afternoon, fs), u"05.03.2024 14.07");
    EXPECT_EQ(FormatDateTime(u"d. mmmm"_qs, afternoon, fs), u"5. März");
    EXPECT_EQ(DateToStr(afternoon, fs), u"05.03.2024");
    EXPECT_EQ(TimeToStr(afternoon, En()), u"2:07:09 PM");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5), En()), u"3/5/2024");
}

TEST_F(DateText, StrToDateFollowsTheShortFormat) {
    struct Case {
        const char16_t* text;
        const char16_t* shortFormat;
        QChar separator;
        QDate expected; // invalid: the text is refused
    };
    // Just the order of day, month and year comes from the format; the text must use
    // DateSeparator, even where the format is written with slashes. With the clock in 2024 the
    // window for two-digit years runs from 1974 to 2073. Four written digits are taken literally,
    // so 0024 is the year 24, and a missing year is the clock's.
    const Case cases[] = {
        {u"3/5/2024", u"m/d/yyyy", u'/', QDate(2024, 3, 5)},
        {u" 3 / 5 / 2024 ", u"m/d/yyyy", u'/', QDate(2024, 3, 5)},
        {u"3/5/24", u"m/d/yyyy", u'/', QDate(2024, 3, 5)},
        {u"3/5/74", u"m/d/yyyy", u'/', QDate(1974, 3, 5)}, // the window starts 50 years back
        {u"3/5/73", u"m/d/yyyy", u'/', QDate(2073, 3, 5)},
        {u"3/5/0024", u"m/d/yyyy", u'/', QDate(24, 3, 5)},
        {u"3/5", u"m/d/yyyy", u'/', QDate(2024, 3, 5)},
        {u"5.3.2024", u"dd/mm/yyyy", u'.', QDate(2024, 3, 5)},
        {u"5.3", u"dd/mm/yyyy", u'.', QDate(2024, 3, 5)},
        {u"2024-03-05", u"yyyy/mm/dd", u'-', QDate(2024, 3, 5)},
        {u"13/5/2024", u"m/d/yyyy", u'/', QDate()},
        {u"2/30/2024", u"m/d/yyyy", u'/', QDate()},
        {u"3-5-2024", u"m/d/yyyy", u'/', QDate()},
        {u"3/5/2024x", u"m/d/yyyy", u'/', QDate()},
        {u"3/5/20245", u"m/d/yyyy", u'/', QDate()},
        {u"", u"m/d/yyyy", u'/', QDate()},
    };
    for (const Case& c : cases) {
        TFormatSettings fs;
        fs.ShortDateFormat = QString::fromUtf16(c.shortFormat);
        fs.DateSeparator = c.separator;
        const QString text = QString::fromUtf16(c.text);
        TDateTime value = 0;
        // The validity of the expected date doubles as the expected success flag, so a refused
        // text needs no column of its own.
        EXPECT_EQ(TryStrToDate(text, value, fs), c.expected.isValid()) << text.toStdString();
        if (c.expected.isValid()) {
            EXPECT_EQ(DateTimeToQDate(value), c.expected);
        }
    }
    EXPECT_EQ(ErrorOf([] { StrToDate(u"3-5-2024"_qs, En()); }), u"'3-5-2024' is not a valid date");
}

TEST_F(DateText, StrToTimeAndDateTime) {
    struct Case {
        const char16_t* text;
        QTime expected;
    };
    // The AM or PM mark may stand before or after the time, with or without a space, and limits
    // the hour to 1 through 12, so 13:00 PM and 0:10 AM fail. A lone hour needs such a mark: "2
    // PM" is a time and "14" is not. The digits after the point count milliseconds, so 9.5 is 9
    // seconds and 5 milliseconds, not half a second.
    const Case times[] = {
        {u"14:07", QTime(14, 7)},
        {u"2:07 PM", QTime(14, 7)},
        {u"2:07pm", QTime(14, 7)},
        {u"PM 2:07", QTime(14, 7)},
        {u"12:00 AM", QTime(0, 0)},
        {u"12:30 PM", QTime(12, 30)},
        {u"2 PM", QTime(14, 0)},
        {u"2:07:09", QTime(2, 7, 9)},
        {u"2:07:09.5", QTime(2, 7, 9, 5)},
        {u"25:00", QTime()},
        {u"13:00 PM", QTime()},
        {u"0:10 AM", QTime()},
        {u"14", QTime()},
        {u"14:", QTime()},
        {u"abc", QTime()},
    };
    for (const Case& c : times) {
        const QString text = QString::fromUtf16(c.text);
        TDateTime value = 0;
        EXPECT_EQ(TryStrToTime(text, value, En()), c.expected.isValid()) << text.toStdString();
        if (c.expected.isValid()) {
            EXPECT_EQ(DateTimeToQDateTime(value).time(), c.expected);
        }
    }
    EXPECT_EQ(StrToDateTime(u"3/5/2024 2:07:09 PM"_qs, En()),
              EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    // Before day zero the time is taken away from the day number: 29 December 1899 is -1, and 6:00
    // AM, a quarter of a day, makes it -1.25.
    EXPECT_EQ(StrToDateTime(u"12/29/1899 6:00 AM"_qs, En()), -1.25);
    EXPECT_EQ(StrToDateTime(u"3/5/2024"_qs, En()), EncodeDate(2024, 3, 5));
    // A time alone belongs to day zero, so 6:00 PM is just 0.75; a date alone, as above, means its
    // midnight.
    EXPECT_EQ(StrToDateTime(u"6:00 PM"_qs, En()), 0.75);
    EXPECT_EQ(ErrorOf([] { StrToTime(u"abc"_qs, En()); }), u"'abc' is not a valid time");
    // The date part is readable, but the message still quotes the whole text.
    EXPECT_EQ(ErrorOf([] { StrToDateTime(u"3/5/2024 xyz"_qs, En()); }),
              u"'3/5/2024 xyz' is not a valid date and time");
}

TEST_F(DateText, FormattedDatesReadBack) {
    // The second value lies before day zero, where date and time have opposite directions, and the
    // last is near the top of the four-digit years.
    const TDateTime values[] = {afternoon, EncodeDateTime(1899, 12, 29, 6, 0, 0, 0),
                                EncodeDateTime(9999, 12, 31, 23, 59, 59, 0)};
    for (TDateTime v : values) {
        // The default text has no milliseconds, so the expected time is cut to whole seconds:
        // 14:07:09.045 is 50829.045 seconds and becomes 50829. ComposeDateTime joins the parts
        // again because a plain sum would be wrong for the negative value, where -1 and 0.25 must
        // give -1.25.
        EXPECT_EQ(StrToDateTime(DateTimeToStr(v, En()), En()),
                  ComposeDateTime(DateOf(v), std::floor(TimeOf(v) * SecsPerDay) / SecsPerDay))
            << v;
    }
}
