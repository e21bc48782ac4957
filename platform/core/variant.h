#pragma once
// The platform's variant: a value of one of the platform's simple types, with null and
// unassigned kept apart, the platform's type codes and its conversion rules.

#include "platform/core/currency.h"

#include <QString>
#include <cstdint>
#include <variant>

enum TVarType : std::uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varError = 0x000A,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varUnknown = 0x000D,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varUInt64 = 0x0015,
    varString = 0x0100,
    varUString = 0x0102,
    varArray = 0x2000,
};

class Variant {
public:
    Variant() = default; // unassigned (varEmpty)
    static Variant Null();
    Variant(bool v);
    Variant(int v);
    Variant(std::int64_t v);
    Variant(double v);
    Variant(float v);
    Variant(Currency v);
    Variant(const QString& v);
    Variant(const char* v);
    static Variant FromDate(double dateTime);
    // A value stored with an explicit type code (varSmallint, varByte, varWord, varOleStr...).
    static Variant FromInteger(std::int64_t v, TVarType type);
    static Variant FromString(const QString& v, TVarType type);

    TVarType VarType() const { return type_; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsNull() const { return type_ == varNull; }

    // Conversions with the platform's rules; a value that does not convert raises
    // EVariantTypeCastError "Could not convert variant of type (%s) into type (%s)"; one out
    // of range EVariantOverflowError. Empty gives 0, "" and False; True is -1 as a number;
    // floats round to integers halves to even; strings are read with FormatSettings().
    bool AsBoolean() const;
    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    double AsDate() const;
    QString AsString() const;

    // The value converted to another type code, with the same rules and errors; a value
    // outside the target's range raises EVariantOverflowError.
    Variant ChangeType(TVarType type) const;

    // Exact equality of type and value (for defaults and comparisons in tests).
    bool SameAs(const Variant& other) const;
    // The platform's name of a type code, e.g. "Integer", "String", "Null".
    static QString TypeName(TVarType type);

private:
    std::int64_t ToInteger(TVarType target) const;
    double ToDouble(TVarType target) const;

    TVarType type_ = varEmpty;
    std::variant<std::monostate, std::int64_t, std::uint64_t, double, bool, QString, Currency>
        value_;
};

// VarToStr: empty and null give "", anything else its string form.
QString VarToStr(const Variant& v);
