#include "platform/core/variant.h"

#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <cmath>
#include <limits>

namespace {

// Names the source code first, then the target. Being [[noreturn]], it may end a function that
// must give a value, with no return after it.
[[noreturn]] void CastError(TVarType from, TVarType to) {
    throw EVariantTypeCastError(
        QStringLiteral("Could not convert variant of type (%1) into type (%2)")
            .arg(Variant::TypeName(from), Variant::TypeName(to)));
}

[[noreturn]] void OverflowError(TVarType from, TVarType to) {
    throw EVariantOverflowError(
        QStringLiteral("Overflow while converting variant of type (%1) into type (%2)")
            .arg(Variant::TypeName(from), Variant::TypeName(to)));
}

// A true answer means the value is stored as an int64 whatever the code's own width, so std::get
// of that alternative is valid.
bool IsSignedType(TVarType t) {
    return t == varSmallint || t == varInteger || t == varShortInt || t == varInt64;
}

// These codes are stored as uint64; reading them as int64 would throw std::bad_variant_access.
bool IsUnsignedType(TVarType t) {
    return t == varByte || t == varWord || t == varLongWord || t == varUInt64;
}

bool IsStringType(TVarType t) {
    return t == varOleStr || t == varString || t == varUString;
}

// Single and Date share the double storage. Currency is left out because it has an alternative of
// its own.
bool IsFloatType(TVarType t) {
    return t == varSingle || t == varDouble || t == varDate;
}

// Range of an integer type as int64 bounds; UInt64 is checked apart.
void IntegerRange(TVarType t, std::int64_t& low, std::int64_t& high) {
    switch (t) {
    case varShortInt:
        low = -128, high = 127;
        break;
    case varSmallint:
        low = -32768, high = 32767;
        break;
    case varInteger:
        low = std::numeric_limits<std::int32_t>::min();
        high = std::numeric_limits<std::int32_t>::max();
        break;
    case varByte:
        low = 0, high = 255;
        break;
    case varWord:
        low = 0, high = 65535;
        break;
    case varLongWord:
        low = 0, high = 0xFFFFFFFFll;
        break;
    case varUInt64:
        low = 0, high = std::numeric_limits<std::int64_t>::max();
        break;
    // For varInt64 the bounds are those of the result type itself, so the final range check in
    // ToInteger lets every int64 through.
    default:
        low = std::numeric_limits<std::int64_t>::min();
        high = std::numeric_limits<std::int64_t>::max();
        break;
    }
}

} // namespace

// Only the code tells Null from Empty: the storage holds std::monostate in both.
Variant Variant::Null() {
    Variant v;
    v.type_ = varNull;
    return v;
}

Variant::Variant(bool v) : type_(varBoolean), value_(v) {}
// Widened to int64, the alternative read for each signed code.
Variant::Variant(int v) : type_(varInteger), value_(std::int64_t{v}) {}
Variant::Variant(std::int64_t v) : type_(varInt64), value_(v) {}
Variant::Variant(double v) : type_(varDouble), value_(v) {}
Variant::Variant(float v) : type_(varSingle), value_(static_cast<double>(v)) {}
Variant::Variant(Currency v) : type_(varCurrency), value_(v) {}
Variant::Variant(const QString& v) : type_(varUString), value_(v) {}
// A null pointer is replaced by an empty text before QString sees it; the bytes are read as UTF-8.
Variant::Variant(const char* v) : type_(varUString), value_(QString::fromUtf8(v ? v : "")) {}

Variant Variant::FromDate(double dateTime) {
    // Built as a Double and relabelled, which works because both codes keep a double.
    Variant v(dateTime);
    v.type_ = varDate;
    return v;
}

// ChangeType does the range check: 200 as varByte is stored as an unsigned 200, while 300 raises
// the overflow error.
Variant Variant::FromInteger(std::int64_t value, TVarType type) {
    return Variant(value).ChangeType(type);
}

// With a string code the text is kept and only the code changes; with a numeric code it is parsed,
// so "12" as varInteger becomes the number 12.
Variant Variant::FromString(const QString& value, TVarType type) {
    return Variant(value).ChangeType(type);
}

bool Variant::AsBoolean() const {
    switch (type_) {
    case varEmpty:
        return false;
    case varBoolean:
        return std::get<bool>(value_);
    case varCurrency:
        // Compares the raw count of ten-thousandths, so even 0.0001 (raw 1) is True.
        return std::get<Currency>(value_).Value != 0;
    default:
        break;
    }
    if (IsSignedType(type_)) return std::get<std::int64_t>(value_) != 0;
    if (IsUnsignedType(type_)) return std::get<std::uint64_t>(value_) != 0;
    if (IsFloatType(type_)) return std::get<double>(value_) != 0;
    if (IsStringType(type_)) {
        const QString& s = std::get<QString>(value_);
        // The words are tried before numbers, without regard to case. Numeric text follows the
        // non-zero rule, so "2.5" is True and "0" is False; other text falls through to the cast
        // error.
        if (s.compare(u"True", Qt::CaseInsensitive) == 0) return true;
        if (s.compare(u"False", Qt::CaseInsensitive) == 0) return false;
        double d = 0;
        if (TryStrToFloat(s, d)) return d != 0;
    }
    CastError(type_, varBoolean);
}

// The target sets the allowed range and the name shown in errors. The result stays an int64, which
// the caller narrows or casts.
std::int64_t Variant::ToInteger(TVarType target) const {
    std::int64_t low = 0, high = 0;
    IntegerRange(target, low, high);
    auto fromDouble = [&](double d, TVarType from) {
        // Halves to even, as the platform's variant conversion rounds.
        const double r = std::nearbyint(d);
        // The int64 maximum has no exact double: it rounds up to 2^63, and comparing with <= would
        // let 2^63 into a cast that is undefined. Hence the strict test against 2^63. NaN fails
        // both comparisons and ends as an overflow.
        const bool inRange =
            r >= static_cast<double>(low) &&
            (high == std::numeric_limits<std::int64_t>::max() ? r < 0x1p63
                                                              : r <= static_cast<double>(high));
        if (!inRange) OverflowError(from, target);
        return static_cast<std::int64_t>(r);
    };
    std::int64_t result = 0;
    switch (type_) {
    case varEmpty:
        return 0;
    case varBoolean:
        return std::get<bool>(value_) ? -1 : 0;
    case varCurrency: {
        // Currency to integer rounds its four decimals, halves to even.
        const std::int64_t raw = std::get<Currency>(value_).Value;
        // Division truncates towards zero, so the remainder has the sign of the value and each
        // sign needs its own step. 2.5 is raw 25000: q is 2 and even, so it stays 2. 3.5 gives an
        // odd 3 and becomes 4, and -3.5 becomes -4.
        std::int64_t q = raw / 10000;
        const std::int64_t r = raw % 10000;
        if (r > 5000 || (r == 5000 && (q & 1) != 0)) ++q;
        if (r < -5000 || (r == -5000 && (q & 1) != 0)) --q;
        result = q;
        break;
    }
    default:
        if (IsSignedType(type_)) {
            result = std::get<std::int64_t>(value_);
        } else if (IsUnsignedType(type_)) {
            const std::uint64_t u = std::get<std::uint64_t>(value_);
            // Values above the int64 maximum would turn negative in the cast below.
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                OverflowError(type_, target);
            result = static_cast<std::int64_t>(u);
        } else if (IsFloatType(type_)) {
            return fromDouble(std::get<double>(value_), type_);
        } else if (IsStringType(type_)) {
            const QString& s = std::get<QString>(value_);
            double d = 0;
            // Whole numbers are parsed as integers first, because a double loses digits beyond
            // 2^53. The break leads to the range check at the end; text such as "2.5" takes the
            // float path and rounds to 2.
            if (TryStrToInt64(s, result)) break;
            if (!TryStrToFloat(s, d)) CastError(type_, target);
            return fromDouble(d, type_);
        } else {
            CastError(type_, target);
        }
    }
    // Covers currency, integers and integer text; values from doubles were checked before their
    // cast.
    if (result < low || result > high) OverflowError(type_, target);
    return result;
}

int Variant::AsInteger() const {
    // The cast loses nothing, as ToInteger has already held the value to 32 bits.
    return static_cast<int>(ToInteger(varInteger));
}

std::int64_t Variant::AsInt64() const {
    return ToInteger(varInt64);
}

double Variant::AsDouble() const {
    return ToDouble(varDouble);
}

double Variant::ToDouble(TVarType target) const {
    switch (type_) {
    case varEmpty:
        return 0;
    case varBoolean:
        return std::get<bool>(value_) ? -1 : 0;
    case varCurrency:
        return std::get<Currency>(value_).ToDouble();
    default:
        break;
    }
    if (IsSignedType(type_)) return static_cast<double>(std::get<std::int64_t>(value_));
    if (IsUnsignedType(type_)) return static_cast<double>(std::get<std::uint64_t>(value_));
    if (IsFloatType(type_)) return std::get<double>(value_);
    if (IsStringType(type_)) {
        double d = 0;
        const QString& s = std::get<QString>(value_);
        // Only a Date target reads date text. Text that is not a date still gets the plain number
        // parse below.
        if (target == varDate && TryStrToDateTime(s, d)) return d;
        if (TryStrToFloat(s, d)) return d;
    }
    CastError(type_, target);
}

Currency Variant::AsCurrency() const {
    switch (type_) {
    case varEmpty:
        return {};
    case varCurrency:
        return std::get<Currency>(value_);
    case varBoolean:
        // True is -1, which is -10000 in ten-thousandths.
        return Currency::FromRaw(std::get<bool>(value_) ? -10000 : 0);
    default:
        break;
    }
    if (IsStringType(type_)) {
        Currency c;
        if (TryStrToCurr(std::get<QString>(value_), c)) return c;
        double d = 0;
        if (!TryStrToFloat(std::get<QString>(value_), d)) CastError(type_, varCurrency);
    }
    if (IsSignedType(type_) || IsUnsignedType(type_)) {
        const std::int64_t v = ToInteger(varInt64);
        // The largest whole amount that survives the multiplication by 10000: 922337203685477. One
        // more would overflow int64.
        constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 10000;
        if (v > limit || v < -limit) OverflowError(type_, varCurrency);
        return Currency::FromRaw(v * 10000);
    }
    if (!IsFloatType(type_) && !IsStringType(type_)) CastError(type_, varCurrency);
    // An arithmetic error from the currency conversion is reported as a variant overflow, naming
    // both types.
    try {
        return Currency::FromDouble(ToDouble(varCurrency));
    } catch (const EMathError&) {
        OverflowError(type_, varCurrency);
    }
}

double Variant::AsDate() const {
    return ToDouble(varDate);
}

QString Variant::AsString() const {
    switch (type_) {
    case varEmpty:
        return {};
    case varBoolean:
        return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case varCurrency:
        return CurrToStr(std::get<Currency>(value_));
    // Must come before the float test below, which also accepts varDate and would print the bare
    // number.
    case varDate:
        return DateTimeToStr(std::get<double>(value_));
    default:
        break;
    }
    if (IsSignedType(type_)) return IntToStr(std::get<std::int64_t>(value_));
    if (IsUnsignedType(type_)) return UIntToStr(std::get<std::uint64_t>(value_));
    if (IsFloatType(type_)) return FloatToStr(std::get<double>(value_));
    if (IsStringType(type_)) return std::get<QString>(value_);
    CastError(type_, varString);
}

Variant Variant::ChangeType(TVarType type) const {
    // The order matters: an equal code is copied first, so Null to Null works; Empty and Null as
    // targets accept any source; only then is a Null source refused.
    if (type == type_) return *this;
    if (type == varEmpty) return {};
    if (type == varNull) return Null();
    if (type_ == varNull) CastError(type_, type);
    Variant result;
    result.type_ = type;
    if (IsSignedType(type)) {
        result.value_ = ToInteger(type);
    } else if (IsUnsignedType(type)) {
        result.value_ = static_cast<std::uint64_t>(ToInteger(type));
    } else if (type == varSingle) {
        const double d = ToDouble(type);
        // Infinity and NaN pass, since a float can hold them; a finite 1e39 is beyond its range
        // and raises.
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
            OverflowError(type_, type);
        // The trip through float drops the digits a Single cannot hold, so later reads see Single
        // precision although the storage is a double.
        result.value_ = static_cast<double>(static_cast<float>(d));
    } else if (type == varDouble || type == varDate) {
        result.value_ = ToDouble(type);
    } else if (type == varCurrency) {
        result.value_ = AsCurrency();
    } else if (type == varBoolean) {
        result.value_ = AsBoolean();
    } else if (IsStringType(type)) {
        result.value_ = AsString();
    } else {
        CastError(type_, type);
    }
    return result;
}

bool Variant::SameAs(const Variant& other) const {
    // No conversion takes place: an Integer 1 and an Int64 1 differ.
    if (type_ != other.type_) return false;
    if (IsFloatType(type_)) {
        const double a = std::get<double>(value_);
        const double b = std::get<double>(other.value_);
        // Two NaNs count as the same here, which == alone would deny.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    return value_ == other.value_;
}

QString Variant::TypeName(TVarType type) {
    // Strips the array flag, so 0x2003 gives base 3 and the name "Array Integer".
    const int base = type & 0x0FFF;
    QString name;
    switch (base) {
    case varEmpty:
        name = QStringLiteral("Empty");
        break;
    case varNull:
        name = QStringLiteral("Null");
        break;
    case varSmallint:
        name = QStringLiteral("Smallint");
        break;
    case varInteger:
        name = QStringLiteral("Integer");
        break;
    case varSingle:
        name = QStringLiteral("Single");
        break;
    case varDouble:
        name = QStringLiteral("Double");
        break;
    case varCurrency:
        name = QStringLiteral("Currency");
        break;
    case varDate:
        name = QStringLiteral("Date");
        break;
    case varOleStr:
        name = QStringLiteral("OleStr");
        break;
    case varDispatch:
        name = QStringLiteral("Dispatch");
        break;
    case varError:
        name = QStringLiteral("Error");
        break;
    case varBoolean:
        name = QStringLiteral("Boolean");
        break;
    case varVariant:
        name = QStringLiteral("Variant");
        break;
    case varUnknown:
        name = QStringLiteral("Unknown");
        break;
    case varShortInt:
        name = QStringLiteral("ShortInt");
        break;
    case varByte:
        name = QStringLiteral("Byte");
        break;
    case varWord:
        name = QStringLiteral("Word");
        break;
    case varLongWord:
        name = QStringLiteral("LongWord");
        break;
    case varInt64:
        name = QStringLiteral("Int64");
        break;
    case varUInt64:
        name = QStringLiteral("UInt64");
        break;
    case varString:
        name = QStringLiteral("String");
        break;
    case varUString:
        name = QStringLiteral("UnicodeString");
        break;
    default:
        // Codes without a name show as four hexadecimal digits, e.g. "$00AB".
        name = QStringLiteral("$%1").arg(base, 4, 16, QLatin1Char('0')).toUpper();
        break;
    }
    return (type & varArray) != 0 ? QStringLiteral("Array ") + name : name;
}

QString VarToStr(const Variant& v) {
    // Null has to be caught here because AsString raises on it.
    return v.IsEmpty() || v.IsNull() ? QString() : v.AsString();
}
