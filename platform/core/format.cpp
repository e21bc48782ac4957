// Format settings, Format and integer conversions.

#include "platform/core/format.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// Turns integers into text and back, and expands Format strings from a list of tagged arguments.
// Parsing goes through one routine that takes the bit width; the StrToInt family differs only in
// how it reports failure: exception, fallback or false. Formatting is a single left-to-right pass
// by a short-lived object whose text position and argument index are shared by its methods, so the
// order in which they read decides which argument each specifier gets. Real and currency values
// are handed on to the float and currency routines along with the settings. The constructor here
// fills just the name tables; the other defaults come from the member initialisers.
TFormatSettings::TFormatSettings()
    : ShortMonthNames{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                      QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                      QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                      QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")},
      LongMonthNames{
          QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
          QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
          QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
          QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")},
      ShortDayNames{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                    QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                    QStringLiteral("Sat")},
      LongDayNames{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                   QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                   QStringLiteral("Thursday"), QStringLiteral("Friday"),
                   QStringLiteral("Saturday")} {}

// Built on the first call, which C++ makes thread-safe. Callers get the shared object itself, so a
// change shows in later calls that pass no settings.
TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

// A separate object from the one in FormatSettings(), so changes made there never reach it.
const TFormatSettings& InvariantFormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

// Integers --------------------------------------------------------------------------------

namespace {

QString PadDigits(QString digits, int minimum) {
    // A minimum of -1, meaning no precision was given, adds nothing, and longer text is never cut.
    if (digits.size() < minimum) digits.prepend(QString(minimum - digits.size(), u'0'));
    return digits;
}

QString Hex(std::uint64_t value, int digits) {
    return PadDigits(QString::number(value, 16).toUpper(), digits);
}

// The platform's integer grammar; `bits` is 32 or 64. Hex wraps into the signed range.
bool ParseInteger(const QString& text, int bits, std::int64_t& value) {
    // `value` is written only at the very end, so a failed parse leaves the caller's variable as
    // it was.
    qsizetype i = 0;
    const qsizetype end = text.size();
    while (i < end && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < end && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    // The sign comes before the prefix: "-$1F" is accepted and gives -31, "$-1F" is refused.
    if (i < end && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < end && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Hex may use the full unsigned width, so for 32 bits "$FFFFFFFF" passes and becomes -1, while
    // the decimal 4294967295 is out of range.
    const std::uint64_t hexLimit =
        bits == 64 ? std::numeric_limits<std::uint64_t>::max() : 0xFFFFFFFFu;
    // The negative side reaches one further: for 32 bits 2147483648 is allowed after a minus sign,
    // 2147483647 otherwise.
    const std::uint64_t decLimit =
        (std::uint64_t{1} << (bits - 1)) - (negative ? 0 : 1); // magnitude of min or max
    const std::uint64_t limit = base == 16 ? hexLimit : decLimit;
    std::uint64_t magnitude = 0;
    const qsizetype start = i;
    for (; i < end; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        // Anything that is not a digit of the base ends up here, including trailing blanks and hex
        // letters without a prefix.
        if (digit < 0) return false;
        const auto d = static_cast<std::uint64_t>(digit);
        // Tested before multiplying, so the magnitude cannot overflow even at 64 bits. With limit
        // 2147483647 and 214748364 read so far, a 7 gives 214748364 and passes; an 8 gives
        // 214748363 and fails.
        if (magnitude > (limit - d) / static_cast<std::uint64_t>(base)) return false;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + d;
    }
    // No digits at all: empty text, a lone sign or a bare prefix such as "$" or "0x".
    if (i == start) return false;
    if (base == 16 && bits == 32) magnitude = static_cast<std::uint32_t>(magnitude);
    std::int64_t result = 0;
    if (base == 16) {
        result = bits == 32 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude))
                            : static_cast<std::int64_t>(magnitude);
        // Negated as unsigned because the lowest 64-bit value has no positive counterpart and
        // signed negation would overflow.
        if (negative) result = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(result));
        // Brings "-$80000000" back into range: negating -2147483648 in 64 bits gives 2147483648,
        // which wraps to -2147483648 again.
        if (bits == 32) result = static_cast<std::int32_t>(result);
    } else {
        result = negative ? static_cast<std::int64_t>(0 - magnitude)
                          : static_cast<std::int64_t>(magnitude);
    }
    value = result;
    return true;
}

[[noreturn]] void NotAnInteger(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

QString IntToStr(int value) {
    return QString::number(value);
}

QString IntToStr(std::int64_t value) {
    // std::int64_t is long on some platforms and long long on others; the cast picks one overload
    // of QString::number.
    return QString::number(static_cast<qlonglong>(value));
}

QString UIntToStr(std::uint64_t value) {
    return QString::number(static_cast<qulonglong>(value));
}

QString IntToHex(int value, int digits) {
    // Going through 32 bits first keeps -1 at "FFFFFFFF"; widening it directly to 64 bits would
    // give sixteen digits.
    return Hex(static_cast<std::uint32_t>(value), digits);
}

QString IntToHex(std::int64_t value, int digits) {
    return Hex(static_cast<std::uint64_t>(value), digits);
}

bool TryStrToInt(const QString& text, int& value) {
    std::int64_t v = 0;
    if (!ParseInteger(text, 32, v)) return false;
    // Cannot lose anything: with 32 bits the parser returns only values in the range of int.
    value = static_cast<int>(v);
    return true;
}

bool TryStrToInt64(const QString& text, std::int64_t& value) {
    return ParseInteger(text, 64, value);
}

int StrToInt(const QString& text) {
    int value = 0;
    if (!TryStrToInt(text, value)) NotAnInteger(text);
    return value;
}

std::int64_t StrToInt64(const QString& text) {
    std::int64_t value = 0;
    if (!TryStrToInt64(text, value)) NotAnInteger(text);
    return value;
}

int StrToIntDef(const QString& text, int fallback) {
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

std::int64_t StrToInt64Def(const QString& text, std::int64_t fallback) {
    std::int64_t value = 0;
    return TryStrToInt64(text, value) ? value : fallback;
}

// Format ----------------------------------------------------------------------------------

namespace {

// Being noreturn lets Convert end with this call and no return value.
[[noreturn]] void InvalidFormat(const QString& format) {
    throw EConvertError(
        QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

class Formatter {
public:
    Formatter(const QString& format, std::initializer_list<TVarRec> args,
              const TFormatSettings& settings)
        : format_(format), args_(args), settings_(settings) {}

    // Copies literal text up to each "%" and lets Specifier consume what follows. It advances pos_
    // and next_ without resetting them, so an object serves for one run.
    QString Run() {
        QString out;
        const qsizetype size = format_.size();
        // Room for the usual arguments: no new block per piece appended.
        out.reserve(size + 24 * static_cast<qsizetype>(args_.size()));
        while (pos_ < size) {
            const qsizetype percent = format_.indexOf(u'%', pos_);
            if (percent < 0) {
                out += QStringView(format_).mid(pos_);
                break;
            }
            out += QStringView(format_).mid(pos_, percent - pos_);
            pos_ = percent + 1;
            // Looked at before Specifier so that "%%" takes no argument. A "%" at the very end of
            // the text goes on to Specifier, which raises the error.
            if (pos_ < size && format_[pos_] == u'%') {
                out += u'%';
                ++pos_;
                continue;
            }
            out += Specifier();
        }
        return out;
    }

private:
    const TVarRec& NextArg() {
        // next_ can be negative: "%:d" has no number before the colon, so the index becomes -1.
        if (next_ < 0 || next_ >= static_cast<int>(args_.size()))
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(format_));
        return args_.begin()[next_++];
    }

    // Digits or "*"; -1 when neither is there.
    int Number() {
        const qsizetype size = format_.size();
        if (pos_ < size && format_[pos_] == u'*') {
            ++pos_;
            const TVarRec& arg = NextArg();
            // Only a plain int will do for "*"; a 64-bit argument is refused even when its value
            // is small.
            if (arg.VType != TVarRec::vtInteger) InvalidFormat(format_);
            return static_cast<int>(arg.VInteger);
        }
        if (pos_ >= size || !(format_[pos_] >= u'0' && format_[pos_] <= u'9')) return -1;
        int value = 0;
        while (pos_ < size && format_[pos_] >= u'0' && format_[pos_] <= u'9') {
            // The cap keeps the next multiplication by ten within int however many digits the
            // format holds.
            value = std::min(value * 10 + (format_[pos_].unicode() - u'0'), 1 << 20);
            ++pos_;
        }
        return value;
    }

    QString Specifier() {
        const qsizetype size = format_.size();
        // The first number may be an index or a width; only the character after it tells which.
        int width = Number();
        if (pos_ < size && format_[pos_] == u':') {
            ++pos_;
            // Later specifiers continue from here: after "%1:s" a plain "%s" takes argument 2.
            // Width goes back to -1 so that the "-" and the real width are still read below.
            next_ = width;
            width = -1;
        }
        bool left = false;
        if (width < 0 && pos_ < size && format_[pos_] == u'-') {
            left = true;
            ++pos_;
        }
        // A negative width from "*" also arrives here and is dropped, so it neither pads nor
        // aligns left.
        if (width < 0) width = Number();
        int precision = -1;
        if (pos_ < size && format_[pos_] == u'.') {
            ++pos_;
            // A point without digits means precision 0, unlike no point at all, which stays -1 and
            // selects the defaults.
            precision = std::max(Number(), 0);
        }
        if (pos_ >= size) InvalidFormat(format_);
        const char16_t type = format_[pos_].toLower().unicode();
        ++pos_;
        if (QStringView(u"duefgnmpsx").indexOf(type) < 0) InvalidFormat(format_);
        // Arguments for "*" have already been taken, so they precede the value: "%*.*f" with 8, 2
        // and 3.14159 gives "    3.14".
        QString text = Convert(type, NextArg(), precision);
        // Width is a minimum: longer text is kept whole.
        if (width > text.size()) {
            const QString pad(width - text.size(), u' ');
            text = left ? text + pad : pad + text;
        }
        return text;
    }

    // Each case that does not fit the argument's kind breaks out of the switch to the error at the
    // end. There is no conversion between kinds, so an int given to "%f" raises it too.
    QString Convert(char16_t type, const TVarRec& arg, int precision) {
        const bool integer = arg.VType == TVarRec::vtInteger || arg.VType == TVarRec::vtInt64;
        const bool real = arg.VType == TVarRec::vtExtended || arg.VType == TVarRec::vtCurrency;
        switch (type) {
        case u'd': {
            if (!integer) break;
            const bool negative = arg.VInteger < 0;
            // Subtracting as unsigned gives the right magnitude even for the lowest 64-bit value.
            // The sign is added after padding and is not counted in the precision: -42 with "%.5d"
            // gives "-00042".
            const auto magnitude = negative ? 0 - static_cast<std::uint64_t>(arg.VInteger)
                                            : static_cast<std::uint64_t>(arg.VInteger);
            const QString digits = PadDigits(UIntToStr(magnitude), precision);
            return negative ? u'-' + digits : digits;
        }
        case u'u':
            if (!integer) break;
            return PadDigits(UIntToStr(Unsigned(arg)), precision);
        case u'x':
            if (!integer) break;
            return Hex(Unsigned(arg), precision);
        case u'p':
            if (arg.VType != TVarRec::vtPointer) break;
            // Fixed at two digits per byte of a pointer; any precision given is ignored.
            return Hex(reinterpret_cast<std::uintptr_t>(arg.VPointer),
                       static_cast<int>(2 * sizeof(void*)));
        case u's': {
            QString text;
            if (arg.VType == TVarRec::vtString)
                text = arg.VString;
            else if (arg.VType == TVarRec::vtPChar)
                text = QString::fromUtf8(arg.VPChar ? arg.VPChar : "");
            else if (arg.VType == TVarRec::vtChar)
                text = arg.VChar;
            else
                break;
            // Cuts after decoding, so the precision counts QString characters and not UTF-8 bytes.
            if (precision >= 0 && precision < text.size()) text.truncate(precision);
            return text;
        }
        default: // e f g n m
            if (!real) break;
            return Float(type, arg, precision);
        }
        InvalidFormat(format_);
    }

    // An int is narrowed to 32 bits first, so -1 prints as 4294967295 with "%u"; a 64-bit -1
    // prints as 18446744073709551615.
    static std::uint64_t Unsigned(const TVarRec& arg) {
        return arg.VType == TVarRec::vtInteger
                   ? static_cast<std::uint32_t>(static_cast<std::int32_t>(arg.VInteger))
                   : static_cast<std::uint64_t>(arg.VInteger);
    }

    QString Float(char16_t type, const TVarRec& arg, int precision) const {
        const bool currency = arg.VType == TVarRec::vtCurrency;
        // Used for doubles, and for currency with "e" and "g"; the fixed styles below pass the
        // Currency itself on and so keep its exact decimals.
        const double value = currency ? arg.VCurrency.ToDouble() : arg.VExtended;
        switch (type) {
        case u'e':
            return FloatToStrF(value, ffExponent, precision < 0 ? 15 : precision, 3, settings_);
        case u'g':
            return FloatToStrF(value, ffGeneral, precision < 0 ? 15 : precision, 3, settings_);
        default: {
            const TFloatFormat format = type == u'f'   ? ffFixed
                                        : type == u'n' ? ffNumber
                                                       : ffCurrency;
            // 18 is the most decimals FloatToStrF takes.
            const int digits = precision >= 0         ? std::min(precision, 18)
                               : format == ffCurrency ? settings_.CurrencyDecimals
                                                      : 2;
            if (currency) return CurrToStrF(arg.VCurrency, format, digits, settings_);
            return FloatToStrF(value, format, 18, digits, settings_);
        }
        }
    }

    // References to the caller's objects, and args_ does not own its elements either, so a
    // Formatter must not outlive the call that made it.
    const QString& format_;
    std::initializer_list<TVarRec> args_;
    const TFormatSettings& settings_;
    qsizetype pos_ = 0;
    // Index of the argument the next specifier or "*" takes.
    int next_ = 0;
};

} // namespace

QString Format(const QString& format, std::initializer_list<TVarRec> args,
               const TFormatSettings& settings) {
    return Formatter(format, args, settings).Run();
}

QString Format(const QString& format, std::initializer_list<TVarRec> args) {
    // Reads the shared settings at each call, so nothing is cached from earlier ones.
    return Format(format, args, FormatSettings());
}
