#pragma once
// Run-time type information of published properties: what kind of value a property
// holds, with the names of enumeration and set values and the identifier maps of
// integer types such as colours.

#include "platform/core/currency.h"
#include "platform/core/events.h"
#include "platform/core/variant.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <typeindex>
#include <variant>

class TObject;
class TClassInfo;
using TClass = const TClassInfo*;

enum TTypeKind : std::uint8_t {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString,
};

enum TFloatType : std::uint8_t {
    ftSingle,
    ftDouble,
    ftExtended,
    ftComp,
    ftCurr
};
enum TOrdType : std::uint8_t {
    otSByte,
    otUByte,
    otSWord,
    otUWord,
    otSLong,
    otULong
};

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    QString Name; // for classes use TypeName(): the class may not be described yet
    // Ordinal types.
    TOrdType OrdType = otSLong;
    std::int64_t MinValue = 0;
    std::int64_t MaxValue = 0;
    QStringList EnumNames;               // enumerations: the name of each value from 0
    const TTypeInfo* CompType = nullptr; // sets: the element type
    // Integer types with named values (colours, character sets).
    std::function<bool(std::int64_t, QString&)> IntToIdent;
    std::function<bool(const QString&, std::int64_t&)> IdentToInt;
    // Floats.
    TFloatType FloatType = ftDouble;
    // Classes: resolved late, so a class may publish properties of its own type.
    TClass (*ClassFn)() = nullptr;
    // Methods: the handler's function type.
    std::type_index Signature{typeid(void)};

    TClass ClassType() const { return ClassFn ? ClassFn() : nullptr; }
    QString TypeName() const;
    bool IsOrdinal() const;
    // Enumerations: the value's name ("" when out of range); a name's value (-1 when
    // unknown, compared without regard to case).
    QString EnumName(std::int64_t value) const;
    std::int64_t EnumValue(const QString& name) const;
};

const TTypeInfo* MakeEnumTypeInfo(const char* name, std::initializer_list<const char*> names);
const TTypeInfo* MakeSetTypeInfo(const char* name, const TTypeInfo* elementType);
// An integer type with a name map (e.g. "TColor" with "clBlack").
const TTypeInfo* MakeIdentIntTypeInfo(const char* name,
                                      std::function<bool(std::int64_t, QString&)> toIdent,
                                      std::function<bool(const QString&, std::int64_t&)> fromIdent);

// Float types that share a C++ type with another (TDateTime and Extended are doubles).
const TTypeInfo* TypeInfoTDateTime();
const TTypeInfo* TypeInfoExtended();
const TTypeInfo* TypeInfoWideString();

// A set of enumeration values 0 to 31, as the platform's sets.
template <class E> class TSet {
public:
    static_assert(std::is_enum_v<E>);
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items) {
        for (E e : items)
            bits_ |= Bit(e);
    }
    static constexpr TSet FromBits(std::uint32_t bits) {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr std::uint32_t Bits() const { return bits_; }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TSet& Include(E e) {
        bits_ |= Bit(e);
        return *this;
    }
    constexpr TSet& Exclude(E e) {
        bits_ &= ~Bit(e);
        return *this;
    }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const TSet&) const = default;

private:
    static constexpr std::uint32_t Bit(E e) { return std::uint32_t{1} << static_cast<int>(e); }
    std::uint32_t bits_ = 0;
};

template <class T> struct IsTSet : std::false_type {};
template <class E> struct IsTSet<TSet<E>> : std::true_type {};
template <class T> struct IsTEvent : std::false_type {};
template <class S> struct IsTEvent<TEvent<S>> : std::true_type {};

// The type information of a C++ type used by a published property. Enumerations get
// theirs from RL_ENUM_TYPE; classes from their own description.
template <class T, class Enable = void> struct TypeInfoTraits;

#define RL_BASIC_TYPE(Type, Fn)                                                                    \
    const TTypeInfo* Fn();                                                                         \
    template <> struct TypeInfoTraits<Type> {                                                      \
        static const TTypeInfo* Get() { return Fn(); }                                             \
    }

RL_BASIC_TYPE(int, TypeInfoInteger);
RL_BASIC_TYPE(unsigned, TypeInfoCardinal);
RL_BASIC_TYPE(std::int16_t, TypeInfoSmallint);
RL_BASIC_TYPE(std::uint16_t, TypeInfoWord);
RL_BASIC_TYPE(std::int8_t, TypeInfoShortInt);
RL_BASIC_TYPE(std::uint8_t, TypeInfoByte);
RL_BASIC_TYPE(std::int64_t, TypeInfoInt64);
RL_BASIC_TYPE(bool, TypeInfoBoolean);
RL_BASIC_TYPE(char, TypeInfoAnsiChar);
RL_BASIC_TYPE(QChar, TypeInfoChar);
RL_BASIC_TYPE(float, TypeInfoSingle);
RL_BASIC_TYPE(double, TypeInfoDouble);
RL_BASIC_TYPE(Currency, TypeInfoCurrency);
RL_BASIC_TYPE(QString, TypeInfoString);
RL_BASIC_TYPE(Variant, TypeInfoVariant);
#undef RL_BASIC_TYPE

// Pointers to described classes.
template <class T> struct TypeInfoTraits<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
    static const TTypeInfo* Get() {
        static const TTypeInfo info = [] {
            TTypeInfo i;
            i.Kind = tkClass;
            i.ClassFn = &T::StaticClass;
            return i;
        }();
        return &info;
    }
};

template <class E> struct SetTypeName {
    static const char* Get() { return nullptr; }
};

template <class E> struct TypeInfoTraits<TSet<E>> {
    static const TTypeInfo* Get() {
        static const TTypeInfo* info =
            MakeSetTypeInfo(SetTypeName<E>::Get(), TypeInfoTraits<E>::Get());
        return info;
    }
};

template <class S> struct TypeInfoTraits<TEvent<S>> {
    static const TTypeInfo* Get() {
        static const TTypeInfo info = [] {
            TTypeInfo i;
            i.Kind = tkMethod;
            i.Name = QStringLiteral("TMethod");
            i.Signature = typeid(S);
            return i;
        }();
        return &info;
    }
};

template <class T> const TTypeInfo* TypeInfoOf() {
    return TypeInfoTraits<T>::Get();
}

// Describes an enumeration for published properties: value names in order from 0.
// Use at global scope, after the enumeration.
#define RL_ENUM_TYPE(Type, ...)                                                                    \
    template <> struct TypeInfoTraits<Type> {                                                      \
        static const TTypeInfo* Get() {                                                            \
            static const TTypeInfo* info = MakeEnumTypeInfo(#Type, {__VA_ARGS__});                 \
            return info;                                                                           \
        }                                                                                          \
    }

// Names a set type ("TFontStyles") for an element enumeration. Use at global scope.
#define RL_SET_TYPE_NAME(ElementType, Name)                                                        \
    template <> struct SetTypeName<ElementType> {                                                  \
        static const char* Get() { return Name; }                                                  \
    }

// A property value in its untyped form, as streaming and by-name access see it:
// ordinals (integers, characters, enumerations, booleans, sets as bit masks, 64-bit
// integers), floats, currency, strings, objects, event handlers and variants.
using TPropValue = std::variant<std::monostate, std::int64_t, double, Currency, QString, TObject*,
                                TMethod, Variant>;
