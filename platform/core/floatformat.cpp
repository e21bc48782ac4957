// Floats and currency to text and back.

#include "platform/core/decimal.h"
#include "platform/core/exceptions.h"
#include "platform/core/extended.h"
#include "platform/core/format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Passed as the decimals limit when only the precision should count. Exponent + 9999 stays far
// above 18 even for the smallest denormal (Exponent -323), so the min in RoundDecimal picks the
// precision.
constexpr int kNoLimit = 9999;
// The magnitude of a 64-bit integer has at most 19 digits, so rounding to this count leaves a
// Currency unchanged.
constexpr int kCurrencyPrecision = 19;

// Builds a decimal from all its digits, the count of digits before the point and a power
// of ten.
TDecimal Normalize(std::string_view all, int before, int exponent, bool negative) {
    // The result reads as 0.Digits times ten to the Exponent, with no zeros at either end of
    // Digits. "00120" with before = 3 becomes Digits "12" and Exponent 3 - 2 = 1, that is 1.2.
    TDecimal result;
    const auto first = all.find_first_not_of('0');
    // All zeros, or no digits: the sign is dropped here. ScanFloatText sets it again for "-0".
    if (first == std::string_view::npos) return result;
    const auto last = all.find_last_not_of('0');
    result.Digits.assign(all.substr(first, last - first + 1));
    result.Exponent = before - static_cast<int>(first) + exponent;
    result.Negative = negative;
    return result;
}

// Parses to_chars output: "[-]ddd[.ddd][e+-dd]". Every double formats through here: the
// digits gather on the stack, and only the significant ones are kept.
TDecimal ParseChars(const char* first, const char* last) {
    // "1.25e+02" gathers "125" with one digit before the point and exponent 2, so Normalize gives
    // Exponent 3. The input must be a finite number, since any character but the point is stored
    // as a digit.
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    std::string heap;
    std::array<char, 64> stack;
    char* all = stack.data();
    // LeadingDecimal's output fits the stack array; the 766 decimals asked for by ExactDecimal do
    // not and go to the string.
    if (last - p > static_cast<std::ptrdiff_t>(stack.size())) {
        heap.resize(static_cast<size_t>(last - p));
        all = heap.data();
    }
    int count = 0;
    int before = -1;
    for (; p != last && *p != 'e'; ++p) {
        if (*p == '.')
            before = count;
        else
            all[count++] = *p;
    }
    if (before < 0) before = count;
    int exponent = 0;
    // std::from_chars rejects a leading '+', so that sign is skipped, while a '-' is left in place
    // for it to read.
    if (p != last) std::from_chars(p + (p[1] == '+' ? 2 : 1), last, exponent);
    return Normalize(std::string_view(all, static_cast<size_t>(count)), before, exponent, negative);
}

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Pads the exponent to minDigits: 5 with two digits and plus set gives "E+05", and without plus
// "E05". A negative exponent shows its sign either way.
QString ExponentText(int exponent, int minDigits, bool plus) {
    QString text = QStringLiteral("E");
    if (exponent < 0)
        text += u'-';
    else if (plus)
        text += u'+';
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < minDigits) digits = QString(minDigits - digits.size(), u'0') + digits;
    return text + digits;
}

QString GeneralText(const TDecimal& d, int precision, int expDigits, const TFormatSettings& fs) {
    // Returning before the sign is written keeps a zero from showing as "-0".
    if (d.IsZero()) return QStringLiteral("0");
    QString text = d.Negative ? QStringLiteral("-") : QString();
    const int size = static_cast<int>(d.Digits.size());
    // Plain notation holds from Exponent -3 up to the precision: 0.0001234 (Exponent -3) stays
    // plain, 0.00001234 (Exponent -4) becomes 1.234E-5.
    if (d.Exponent > precision || d.Exponent < -3) {
        text += QLatin1Char(d.Digits[0]);
        if (size > 1) text += fs.DecimalSeparator + Latin1(d.Digits.substr(1));
        // Exponent counts from a point before the first digit, but here one digit stands before
        // the point, hence the minus one.
        return text + ExponentText(d.Exponent - 1, std::clamp(expDigits, 0, 4), false);
    }
    if (d.Exponent <= 0) {
        text += u'0';
        text += fs.DecimalSeparator;
        // Each step of Exponent below zero is one zero after the point: Digits "5" with Exponent
        // -2 gives 0.005.
        text += QString(-d.Exponent, u'0');
        return text + Latin1(d.Digits);
    }
    // Runs to Exponent and not to the stored size, because trailing zeros are not kept: 1200 is
    // held as "12" with Exponent 4, and DigitAt has to supply the last two places.
    for (int i = 0; i < d.Exponent; ++i)
        text += QLatin1Char(d.DigitAt(i));
    if (size > d.Exponent) text += fs.DecimalSeparator + Latin1(d.Digits.substr(d.Exponent));
    return text;
}

// Expects d already rounded to `precision` digits and writes exactly that many, zeros included.
// 1234.5 at precision 3 with two exponent digits gives 1.23E+03.
QString ExponentFormText(const TDecimal& d, int precision, int expDigits,
                         const TFormatSettings& fs) {
    QString text = d.Negative ? QStringLiteral("-") : QString();
    text += QLatin1Char(d.DigitAt(0));
    if (precision > 1) {
        text += fs.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            text += QLatin1Char(d.DigitAt(i));
    }
    // Zero has Exponent 0, which would otherwise print as an exponent of -1.
    return text + ExponentText(d.IsZero() ? 0 : d.Exponent - 1, std::clamp(expDigits, 0, 4), true);
}

// Integer digits and `decimals` decimals of an already rounded value, without a sign.
QString IntegerDigits(const TDecimal& d, QChar thousands) {
    QString text;
    // A value below one has no integer digits of its own but still shows a single "0".
    if (d.Exponent <= 0 || d.IsZero()) return QStringLiteral("0");
    for (int i = 0; i < d.Exponent; ++i) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // three. With Exponent 7 that is at i = 1 and i = 4: 1,234,567. A null separator turns
        // grouping off.
        if (!thousands.isNull() && i > 0 && (d.Exponent - i) % 3 == 0) text += thousands;
        text += QLatin1Char(d.DigitAt(i));
    }
    return text;
}

// Writes no sign, as the callers place it: a currency pattern may want it in brackets or after the
// amount.
QString UnsignedFixed(const TDecimal& d, int decimals, QChar thousands, const TFormatSettings& fs) {
    QString text = IntegerDigits(d, thousands);
    if (decimals > 0) {
        text += fs.DecimalSeparator;
        // Exponent is the index of the first decimal and can be negative. 0.05 is "5" with
        // Exponent -1, so the first decimal asks DigitAt for index -1 and relies on getting '0'
        // there.
        const int start = d.IsZero() ? 0 : d.Exponent;
        for (int i = 0; i < decimals; ++i)
            text += QLatin1Char(d.IsZero() ? '0' : d.DigitAt(start + i));
    }
    return text;
}

// In a pattern '$' stands for the currency string and '1' for the amount; other characters are
// copied. The negative forms carry their own minus or brackets, so `amount` must come unsigned.
QString PlaceCurrency(const QString& amount, bool negative, const TFormatSettings& fs) {
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negativeForms[] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                "$ -1", "1- $", "($ 1)", "(1 $)"};
    // The clamp keeps a setting outside the tables from reading past them; the nearest form is
    // used. NegCurrFormat 5 picks "-1$".
    const char* pattern = negative ? negativeForms[std::clamp(fs.NegCurrFormat, 0, 15)]
                                   : positive[std::clamp(fs.CurrencyFormat, 0, 3)];
    QString text;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            text += fs.CurrencyString;
        else if (*p == '1')
            text += amount;
        else
            text += QLatin1Char(*p);
    }
    return text;
}

// The fixed, number and currency forms of a value rounded to `decimals` decimals.
QString DecimalFixedText(const TDecimal& d, TFloatFormat format, int decimals,
                         const TFormatSettings& fs) {
    // A null separator is how UnsignedFixed is told not to group; the number and currency forms do
    // group.
    const QChar thousands = format == ffFixed ? QChar() : fs.ThousandSeparator;
    const QString amount = UnsignedFixed(d, decimals, thousands, fs);
    if (format == ffCurrency) return PlaceCurrency(amount, d.Negative, fs);
    return d.Negative ? u'-' + amount : amount;
}

// FormatFloat and FormatCurr ------------------------------------------------------------

struct Pattern {
    int intPlaces = 0;  // "0" and "#" before the decimal point
    int intZeros = 0;   // integer places from the first "0" on: minimum integer digits
    int fracPlaces = 0; // places after the decimal point
    int fracZeros = 0;  // minimum decimals: up to the last "0" after the point
    // Set by a comma anywhere in the section outside quotes; its position does not matter.
    bool thousands = false;
    bool scientific = false;
    // True for "E+", which shows a plus on exponents that are not negative; "E-" shows a minus
    // sign alone.
    bool expPlus = false;
    // Zeros right after the exponent sign: the minimum number of exponent digits.
    int expDigits = 0;
};

// Splits at ";" outside quotes.
QStringList Sections(const QString& format) {
    // Starts with one empty section, so the list is never empty and sections.last() is valid even
    // for an empty format. Two semicolons in a row leave an empty section between them.
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            // Quote marks stay in the section text, because ScanPattern and ApplySection interpret
            // them again. An unclosed quote takes in the rest of the format, semicolons included.
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

// An E without a sign after it is plain text. The caller must pass an index inside the string.
bool IsExponentAt(const QString& s, qsizetype i) {
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() &&
           (s[i + 1] == u'+' || s[i + 1] == u'-');
}

// Collects the counts that ApplySection needs before it can write its first character. Both walk
// the section by the same rules for quotes, points and exponents; a change to one needs the same
// change in the other, or digits land in the wrong places.
Pattern ScanPattern(const QString& s) {
    Pattern p;
    bool afterPoint = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = s.indexOf(c, i + 1);
            // Without a closing quote the index moves to the end, which stops the loop.
            i = end < 0 ? s.size() : end;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.fracPlaces;
                // Each "0" raises the minimum to its own place, so "0.0#0" requires three decimals
                // although one of them is a "#".
                if (c == u'0') p.fracZeros = p.fracPlaces;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = p.intPlaces;
                ++p.intPlaces;
            }
        } else if (c == u'.') {
            afterPoint = true;
        } else if (c == u',') {
            p.thousands = true;
        } else if (!p.scientific && IsExponentAt(s, i)) {
            p.scientific = true;
            p.expPlus = s[i + 1] == u'+';
            // Skips the E and its sign, then counts the zeros. The step back afterwards makes up
            // for the loop's own increment, so the next character is not lost.
            i += 2;
            while (i < s.size() && s[i] == u'0') {
                ++p.expDigits;
                ++i;
            }
            --i;
            afterPoint = true; // placeholders after the exponent are decimals
        }
    }
    // In "#0##" the first zero is place 1 of 4, so at least three integer digits are shown.
    p.intZeros = firstZero < 0 ? 0 : p.intPlaces - firstZero;
    return p;
}

// Applies one section to a value already known not to round to zero in another section.
QString ApplySection(const QString& s, const Pattern& p, const TDecimal& value, bool minus,
                     const TFormatSettings& fs) {
    // Works in two steps: round the value and split it into integer and decimal digits, then walk
    // the section and put them in place of the placeholders. `value` comes without a sign; `minus`
    // alone decides whether one is written.
    TDecimal d = value;
    int exponent = 0;
    std::string intDigits;
    std::string fracDigits;
    if (p.scientific) {
        // All places, before and after the point, share the significant digits. 1234 in "0.00E+00"
        // rounds to "123", splits into "1" and "23", and gets the exponent 4 - 1 = 3. The exponent
        // is read after rounding, since a carry can raise it.
        RoundHalfUp(d, p.intPlaces + p.fracPlaces);
        if (!d.IsZero()) exponent = d.Exponent - p.intPlaces;
        for (int i = 0; i < p.intPlaces; ++i)
            intDigits += d.DigitAt(i);
        for (int i = 0; i < p.fracPlaces; ++i)
            fracDigits += d.DigitAt(p.intPlaces + i);
        // Leading zeros go, so that intZeros alone decides below how many are shown.
        const auto first = intDigits.find_first_not_of('0');
        intDigits.erase(0, first == std::string::npos ? intDigits.size() : first);
    } else {
        // Digits to keep are those before the point plus the decimals: 1234.567 with two decimals
        // keeps 4 + 2 = 6.
        RoundHalfUp(d, d.Exponent + p.fracPlaces);
        if (!d.IsZero()) {
            for (int i = 0; i < d.Exponent; ++i)
                intDigits += d.DigitAt(i);
            for (int i = 0; i < p.fracPlaces; ++i)
                fracDigits += d.DigitAt(d.Exponent + i);
        } else {
            fracDigits.assign(static_cast<size_t>(p.fracPlaces), '0');
        }
    }
    // Pads to the minimum: 7 in "000" becomes "007".
    if (static_cast<int>(intDigits.size()) < p.intZeros)
        intDigits.insert(0, static_cast<size_t>(p.intZeros) - intDigits.size(), '0');
    // Drops trailing zeros down to the last "0" of the pattern: 1.5 in "0.0##" goes from "500" to
    // "5".
    while (static_cast<int>(fracDigits.size()) > p.fracZeros && fracDigits.back() == '0')
        fracDigits.pop_back();

    const int length = static_cast<int>(intDigits.size());
    QString out = minus ? QStringLiteral("-") : QString();
    auto emitInteger = [&](int from, int to) { // digits [from, to) of intDigits
        // Placeholders further left than the number has digits give ranges below zero; the max and
        // the loop condition make them write nothing.
        for (int i = std::max(from, 0); i < to; ++i) {
            out += QLatin1Char(intDigits[static_cast<size_t>(i)]);
            const int right = length - 1 - i;
            if (p.thousands && right > 0 && right % 3 == 0) out += fs.ThousandSeparator;
        }
    };
    int intIndex = 0;
    int fracIndex = 0;
    bool afterPoint = false;
    // Without integer places the integer digits go where the decimals or exponent start.
    bool integerPending = p.intPlaces == 0;
    bool exponentDone = false;
    auto flushInteger = [&] {
        // 12.5 in ".00" thus gives 12.50. The flag is cleared so that a point followed by an
        // exponent does not write the integer digits twice. A section of literal text alone never
        // gets here and shows no number.
        if (integerPending) emitInteger(0, length);
        integerPending = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = s.indexOf(c, i + 1);
            // Quoted text is copied without its quotes, and nothing in it counts as a placeholder.
            out += s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            i = end < 0 ? s.size() : end;
        } else if ((c == u'0' || c == u'#') && !afterPoint) {
            // Placeholder k stands for the digit k places left of the last one.
            const int right = p.intPlaces - 1 - intIndex;
            // The first placeholder also takes the digits that have no placeholder of their own:
            // 1234 in "0" writes "123" here and "4" on the next line.
            if (intIndex == 0) emitInteger(0, length - p.intPlaces);
            // Digits are matched from the right, so literals can stand between them: 5551234 in
            // "000-0000" gives 555-1234.
            emitInteger(length - 1 - right, length - right);
            ++intIndex;
        } else if (c == u'0' || c == u'#') {
            // Decimals trimmed above have no digit left, so their placeholders write nothing.
            if (fracIndex < static_cast<int>(fracDigits.size()))
                out += QLatin1Char(fracDigits[static_cast<size_t>(fracIndex)]);
            ++fracIndex;
        } else if (c == u'.' && !afterPoint) {
            flushInteger();
            afterPoint = true;
            // With every decimal trimmed the separator goes too: 3 in "0.##" is "3", not "3.".
            if (!fracDigits.empty()) out += fs.DecimalSeparator;
        } else if (c == u',' || c == u'.') {
            // thousands flag and surplus points: no output of their own
        } else if (!exponentDone && IsExponentAt(s, i)) {
            // Only the first exponent mark is replaced, as in ScanPattern; a later one is copied
            // as text.
            exponentDone = true;
            flushInteger();
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (p.expPlus)
                out += u'+';
            i += 2;
            while (i < s.size() && s[i] == u'0')
                ++i;
            --i;
            QString digits = QString::number(std::abs(exponent));
            if (digits.size() < p.expDigits)
                digits = QString(p.expDigits - digits.size(), u'0') + digits;
            out += digits;
            // Matches ScanPattern, which counts placeholders after the exponent as decimals.
            afterPoint = true;
        } else {
            out += c;
        }
    }
    return out;
}

// Tests on a copy whether the pattern's decimals leave anything: 0.004 in "0.00" has Exponent -2,
// keeps 0 digits, drops a 4 and is zero. A scientific pattern scales with the value, so a small
// number is not taken for zero there.
bool RoundsToZero(const Pattern& p, const TDecimal& value) {
    if (value.IsZero()) return true;
    if (p.scientific) return false;
    TDecimal d = value;
    RoundHalfUp(d, d.Exponent + p.fracPlaces);
    return d.IsZero();
}

// The sections are for positive, negative and zero values, in that order. The negative one is
// chosen first, because whether the value rounds to zero depends on the decimals of the section it
// would use.
QString FormatDecimal(const QString& format, const TDecimal& value, const TFormatSettings& fs) {
    const QStringList sections = Sections(format);
    // An empty section counts as absent, so the first one serves instead.
    auto present = [&](int index) { return sections.size() > index && !sections[index].isEmpty(); };
    int index = 0;
    if (value.Negative && present(1)) index = 1;
    Pattern pattern = ScanPattern(sections[index]);
    if (RoundsToZero(pattern, value)) {
        // Passes no minus, so -0.001 in "0.00" shows 0.00.
        index = present(2) ? 2 : 0;
        TDecimal zero;
        return ApplySection(sections[index], ScanPattern(sections[index]), zero, false, fs);
    }
    TDecimal magnitude = value;
    magnitude.Negative = false;
    // A negative section writes its own sign or brackets; a minus is added only when a negative
    // value falls back to the first section.
    return ApplySection(sections[index], pattern, magnitude, value.Negative && index == 0, fs);
}

// Text to number -----------------------------------------------------------------------

// The decimal digits of a text in the float grammar; false when the text is not one.
// `plain` receives the number in the C form for from_chars.
bool ScanFloatText(const QString& text, QChar decimalSeparator, TDecimal& result,
                   std::string& plain) {
    // Fills two forms in one pass: `result` to judge size and sign or to convert exactly, and
    // `plain` for std::from_chars, with '.' for the separator and no leading '+', which from_chars
    // would reject.
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i].isSpace())
        ++i;
    while (end > i && text[end - 1].isSpace())
        --end;
    plain.clear();
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        if (negative) plain += '-';
        ++i;
    }
    std::string all;
    int before = -1;
    for (; i < end; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            all += static_cast<char>(c.unicode());
            plain += static_cast<char>(c.unicode());
        } else if (c == decimalSeparator && before < 0) {
            before = static_cast<int>(all.size());
            plain += '.';
        } else {
            break;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, "." alone does not.
    if (all.empty()) return false;
    if (before < 0) before = static_cast<int>(all.size());
    int exponent = 0;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            if (negativeExponent) plain += '-';
            ++i;
        }
        const qsizetype start = i;
        for (; i < end && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            plain += static_cast<char>(text[i].unicode());
            // Stops growing once it reaches six digits, so a long exponent cannot overflow the
            // int; it is by then far outside any range the callers accept for a nonzero number of
            // ordinary length.
            if (exponent < 100000) exponent = exponent * 10 + (text[i].unicode() - u'0');
        }
        // An exponent mark needs at least one digit: "1e" and "1e-" are refused.
        if (i == start) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != end) return false;
    result = Normalize(all, before, exponent, negative);
    result.Negative = negative; // kept for "-0"
    return true;
}

} // namespace

// Shared digit routines -----------------------------------------------------------------

TDecimal ExactDecimal(double value) {
    // A double has at most 767 significant digits; asking for more shows them all.
    char buffer[800];
    // One digit before the point and 766 after it make 767. With sign, point and exponent that is
    // at most 774 characters, so the buffer holds them.
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 766);
    return ParseChars(buffer, r.ptr);
}

// 1234.567 with precision 5 and 2 decimals has limits 5 and 4 + 2 = 6, so it becomes 1234.6. Doing
// the two roundings one after the other could carry twice.
void RoundDecimal(TDecimal& d, int precision, int decimals) {
    if (d.IsZero()) return;
    // One rounding, at whichever ends first: the significant digits or the decimals.
    RoundHalfUp(d, std::min(std::clamp(precision, 1, 18), d.Exponent + decimals));
}

namespace {

// The first 19 significant digits of `value` (finite), correctly rounded.
TDecimal LeadingDecimal(double value) {
    char buffer[40];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 18);
    return ParseChars(buffer, r.ptr);
}

// Rounding half up to 18 digits or fewer reads only the first digit it drops, so 19
// correctly rounded digits decide it as the exact ones do, but for one case: when the
// dropped digits read exactly "5", the exact value may lie just below that half.
bool NeedsExactDigits(const TDecimal& leading, int precision, int decimals) {
    if (leading.IsZero()) return false;
    const int count = std::min(std::clamp(precision, 1, 18), leading.Exponent + decimals);
    // 0.125 to two decimals has Digits "125" and count 2, so it is a possible tie. The double
    // nearest 1.005 reads 1.004999999999999893 and is settled without more digits. A negative
    // count drops everything without looking at a digit.
    return count >= 0 && static_cast<int>(leading.Digits.size()) == count + 1 &&
           leading.Digits.back() == '5';
}

} // namespace

// Needs a finite value: the text to_chars gives for infinities and NaNs would be taken for digits.
// The same limits must go to the tie test and to the rounding, or the test would look at the wrong
// digit.
TDecimal DoubleToDecimal(double value, int precision, int decimals) {
    // Most doubles need 17 to 767 digits written out exactly; 19 settle all but a tie.
    TDecimal result = LeadingDecimal(value);
    if (NeedsExactDigits(result, precision, decimals)) result = ExactDecimal(value);
    RoundDecimal(result, precision, decimals);
    return result;
}

TDecimal CurrencyToDecimal(Currency value) {
    TDecimal result;
    result.Negative = value.Value < 0;
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude does
    // not fit the signed type.
    const std::uint64_t magnitude = result.Negative ? ~static_cast<std::uint64_t>(value.Value) + 1
                                                    : static_cast<std::uint64_t>(value.Value);
    result.Digits = std::to_string(magnitude);
    // The stored integer counts ten-thousandths: 12500 has five digits, so Exponent is 1 and the
    // value 1.25. This must come before the trailing zeros are removed, as it depends on the full
    // length.
    result.Exponent = static_cast<int>(result.Digits.size()) - 4;
    while (!result.Digits.empty() && result.Digits.back() == '0')
        result.Digits.pop_back();
    // Zero was written as "0" and trimmed to nothing; its Exponent of -3 is reset to 0.
    if (result.Digits.empty()) {
        result.Negative = false;
        result.Exponent = 0;
    }
    return result;
}

// Keeps the first `count` digits and leaves no trailing zeros, as the other routines expect. It
// rounds the magnitude, so halves move away from zero for both signs.
void RoundHalfUp(TDecimal& d, int count) {
    if (d.IsZero() || count >= static_cast<int>(d.Digits.size())) return;
    // With count 0 the first digit decides: 0.6 becomes 1. A negative count means the value is
    // below a tenth of the last place kept, so it becomes zero.
    const bool up = count >= 0 && d.Digits[static_cast<size_t>(count)] >= '5';
    d.Digits.resize(static_cast<size_t>(std::max(count, 0)));
    if (up) {
        int i = static_cast<int>(d.Digits.size()) - 1;
        // Nines that carry turn into trailing zeros and are cut off: "1996" to three digits goes
        // from "199" to "2".
        while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9')
            --i;
        // Nothing but nines, or no digits kept: the result is a single 1 one place higher, so 99.9
        // to two digits becomes "1" with Exponent 3, that is 100.
        if (i < 0) {
            d.Digits.assign(1, '1');
            ++d.Exponent;
        } else {
            ++d.Digits[static_cast<size_t>(i)];
            d.Digits.resize(static_cast<size_t>(i) + 1);
        }
    }
    // Needed when there was no carry: "1204" to three digits leaves "120", stored as "12".
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    // A value rounded away to zero loses its sign, so it does not print as "-0.00".
    if (d.Digits.empty()) {
        d.Negative = false;
        d.Exponent = 0;
    }
}

// Floats ---------------------------------------------------------------------------------

namespace {

// The forms of FloatToStrF; `rounded(precision, decimals)` gives the value's digits rounded
// as RoundDecimal does.
template <class Rounded>
QString ToStrF(const Rounded& rounded, TFloatFormat format, int precision, int digits,
               const TFormatSettings& settings) {
    precision = std::clamp(precision, 1, 18);
    switch (format) {
    case ffExponent:
        return ExponentFormText(rounded(precision, kNoLimit), precision, digits, settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, 18);
        const TDecimal d = rounded(precision, digits);
        // More integer digits than the precision cannot be shown truthfully in a fixed form.
        // GeneralText tests the same condition and so writes the exponent form.
        if (d.Exponent > precision) return GeneralText(d, precision, 0, settings);
        return DecimalFixedText(d, format, digits, settings);
    }
    case ffGeneral:
    default:
        return GeneralText(rounded(precision, kNoLimit), precision, digits, settings);
    }
}

// The forms of FloatToStrF from the leading digits of a value.
QString DecimalToStrF(const TDecimal& d, TFloatFormat format, int precision, int digits,
                      const TFormatSettings& settings) {
    // Rounds a copy, since RoundDecimal changes its argument in place.
    const auto rounded = [&d](int p, int decimals) {
        TDecimal result = d;
        RoundDecimal(result, p, decimals);
        return result;
    };
    return ToStrF(rounded, format, precision, digits, settings);
}

QString SpecialText(double value) {
    // NaN is tested first, because comparing it with zero is false and it would come out as "INF".
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                    const TFormatSettings& settings) {
    if (!std::isfinite(value)) return SpecialText(value);
    const auto rounded = [value](int p, int decimals) {
        return DoubleToDecimal(value, p, decimals);
    };
    return ToStrF(rounded, format, precision, digits, settings);
}

QString ExtendedToStrF(const unsigned char value[10], TFloatFormat format, int precision,
                       int digits, const TFormatSettings& settings) {
    const double approximate = ExtendedToDouble(value);
    // Asks the extended itself and not the double: a finite value beyond the double range converts
    // to infinity but still has digits to show.
    if (ExtendedIsSpecial(value)) return SpecialText(approximate);
    // Far below the last decimal of a fixed form: zero, without working out its digits.
    if (format != ffGeneral && format != ffExponent && std::fabs(approximate) < 1e-25)
        return DecimalToStrF(TDecimal(), format, precision, digits, settings);
    return DecimalToStrF(ExtendedToLeadingDecimal(value), format, precision, digits, settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

QString FloatToStr(double value, const TFormatSettings& settings) {
    // Fifteen digits hide the binary remainder, so 0.1 shows as 0.1. Doubles that differ only
    // beyond that print alike.
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

QString FloatToStr(double value) {
    return FloatToStr(value, FormatSettings());
}

QString FloatToStrDot(double value) {
    // Uses the invariant settings instead of FormatSettings(), so the text does not follow the
    // current ones.
    return FloatToStr(value, InvariantFormatSettings());
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings) {
    // Infinities and NaNs have no digits for a pattern and get their fixed names.
    if (format.isEmpty() || !std::isfinite(value)) return FloatToStr(value, settings);
    return FormatDecimal(format, DoubleToDecimal(value, 18, kNoLimit), settings);
}

QString FormatFloat(const QString& format, double value) {
    return FormatFloat(format, value, FormatSettings());
}

// Currency -------------------------------------------------------------------------------

QString CurrToStrF(Currency value, TFloatFormat format, int digits,
                   const TFormatSettings& settings) {
    TDecimal d = CurrencyToDecimal(value);
    switch (format) {
    case ffExponent:
        // Changes no digits, as d has at most 19; ExponentFormText then fills up to 19 with zeros.
        RoundHalfUp(d, kCurrencyPrecision);
        return ExponentFormText(d, kCurrencyPrecision, digits, settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        digits = std::clamp(digits, 0, 18);
        // Fewer than four decimals rounds halves up; four or more leave the value exact and are
        // filled with zeros.
        RoundHalfUp(d, d.Exponent + digits);
        return DecimalFixedText(d, format, digits, settings);
    case ffGeneral:
    default:
        // Shows the exact amount, never in exponent form: Exponent lies between -3 and 15 here, so
        // the smallest unit prints as 0.0001.
        return GeneralText(d, kCurrencyPrecision, digits, settings);
    }
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits) {
    return CurrToStrF(value, format, digits, FormatSettings());
}

QString CurrToStr(Currency value, const TFormatSettings& settings) {
    return CurrToStrF(value, ffGeneral, 0, settings);
}

QString CurrToStr(Currency value) {
    return CurrToStr(value, FormatSettings());
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings) {
    if (format.isEmpty()) return CurrToStr(value, settings);
    // Passes the exact digits; the pattern does the only rounding.
    return FormatDecimal(format, CurrencyToDecimal(value), settings);
}

QString FormatCurr(const QString& format, Currency value) {
    return FormatCurr(format, value, FormatSettings());
}

// Text to numbers ------------------------------------------------------------------------

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings) {
    TDecimal d;
    std::string plain;
    if (!ScanFloatText(text, settings.DecimalSeparator, d, plain)) return false;
    // Decided from the digits, so a zero with a huge exponent is still zero, and "-0" gives a
    // negative zero.
    if (d.IsZero()) {
        value = d.Negative ? -0.0 : 0.0;
        return true;
    }
    // Far outside the range from_chars might not report the same way on every library.
    if (d.Exponent > 310) return false;
    // Below 1e-330, far under half the smallest denormal. Numbers too small succeed as a signed
    // zero, while numbers too large fail.
    if (d.Exponent < -330) {
        value = d.Negative ? -0.0 : 0.0;
        return true;
    }
    double result = 0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    // std::from_chars reports too large and too small with the same code; the decimal exponent
    // tells them apart. On failure `value` keeps what it held.
    if (r.ec == std::errc::result_out_of_range) {
        if (d.Exponent > 0) return false;
        result = d.Negative ? -0.0 : 0.0; // underflow
    } else if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) {
        return false;
    }
    if (std::isinf(result)) return false;
    value = result;
    return true;
}

bool TryStrToFloat(const QString& text, double& value) {
    return TryStrToFloat(text, value, FormatSettings());
}

bool TryStrToExtended(const QString& text, unsigned char value[10],
                      const TFormatSettings& settings) {
    TDecimal d;
    std::string plain;
    // Converts from the decimal digits and not through a double, which would lose the extra
    // precision; `plain` is not needed here.
    return ScanFloatText(text, settings.DecimalSeparator, d, plain) && DecimalToExtended(d, value);
}

// Throws EConvertError both for text that is not a number and for one too large for a double.
double StrToFloat(const QString& text, const TFormatSettings& settings) {
    double value = 0;
    if (!TryStrToFloat(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

double StrToFloat(const QString& text) {
    return StrToFloat(text, FormatSettings());
}

double StrToFloatDef(const QString& text, double fallback, const TFormatSettings& settings) {
    double value = 0;
    // The fallback also covers numbers that are too large; those too small give zero instead.
    return TryStrToFloat(text, value, settings) ? value : fallback;
}

double StrToFloatDef(const QString& text, double fallback) {
    return StrToFloatDef(text, fallback, FormatSettings());
}

bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings) {
    TDecimal d;
    std::string plain;
    if (!ScanFloatText(text, settings.DecimalSeparator, d, plain)) return false;
    if (d.IsZero()) {
        value = Currency{};
        return true;
    }
    const int keep = d.Exponent + 4; // digits down to 1/10000
    // Twenty digits exceed 64 signed bits: the largest amount, 922337203685477.5807, has Exponent
    // 15 and keep 19.
    if (keep > 19) return false;
    // The value is below a tenth of the smallest unit and rounds to zero.
    if (keep < 0) {
        value = Currency{};
        return true;
    }
    // Halves to even on the exact decimal digits, as rounding value * 10000 would.
    std::string digits = d.Digits;
    bool up = false;
    if (static_cast<int>(digits.size()) > keep) {
        const char next = digits[static_cast<size_t>(keep)];
        const bool more =
            digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) != std::string::npos;
        // With no digit kept the last one counts as an even zero, so 0.00005 becomes 0. 0.00025
        // goes to 0.0002 and 0.00035 to 0.0004.
        const bool odd = keep > 0 && (digits[static_cast<size_t>(keep) - 1] - '0') % 2 == 1;
        up = next > '5' || (next == '5' && (more || odd));
        digits.resize(static_cast<size_t>(keep));
    }
    // Restores the zeros that Normalize removed: "12" has keep 2 + 4 = 6 and becomes 120000.
    digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    std::uint64_t magnitude = 0;
    for (char c : digits) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (up) ++magnitude;
    // The negative range reaches one unit further than the positive one. The check comes after
    // rounding up, which may cross the limit.
    const std::uint64_t limit = d.Negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) return false;
    // Negates in unsigned arithmetic, since the lowest value has no positive counterpart in the
    // signed type.
    value.Value = d.Negative ? static_cast<std::int64_t>(~magnitude + 1)
                             : static_cast<std::int64_t>(magnitude);
    return true;
}

bool TryStrToCurr(const QString& text, Currency& value) {
    return TryStrToCurr(text, value, FormatSettings());
}

// Throws EConvertError, with the same message as StrToFloat, for malformed text and for amounts
// out of range.
Currency StrToCurr(const QString& text, const TFormatSettings& settings) {
    Currency value;
    if (!TryStrToCurr(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

Currency StrToCurr(const QString& text) {
    return StrToCurr(text, FormatSettings());
}
