/*
 * Builds the run-time descriptions of types and classes and uses them to create objects and to
 * read or write their published properties. A class table is filled through AddProperty and
 * AddMethod and is merged with its parent's on the first lookup, so later additions do not show.
 * By-name access finds a TPropInfo in that table, then calls its typed read or its Getter, or
 * hands an untyped TPropValue to its Setter. The PropValueTo conversions stand between that value
 * and the wanted C++ type and throw EPropertyConvertError for a kind they do not take. Create and
 * Free run the AfterConstruction and BeforeDestruction hooks around an object's life.
 */
#include "platform/core/object.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <atomic>

// --- type information -------------------------------------------------------------

QString TTypeInfo::TypeName() const {
    // A class type takes its name from the class table rather than from Name; without a class the
    // result is empty.
    if (Kind == tkClass) {
        TClass cls = ClassType();
        return cls ? cls->ClassName() : QString();
    }
    return Name;
}

// tkInt64 is not ordinal here. IsDefaultPropValue likewise handles it apart from these five kinds.
bool TTypeInfo::IsOrdinal() const {
    switch (Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
        return true;
    default:
        return false;
    }
}

QString TTypeInfo::EnumName(std::int64_t value) const {
    // The bounds are tested on the full 64-bit value, before the cast to int: 4294967296 would
    // otherwise narrow to 0 and return the first name.
    if (value < 0 || value >= EnumNames.size()) return {};
    return EnumNames.at(static_cast<int>(value));
}

// Matches without regard to case and returns the position in EnumNames, or -1 when the name is
// unknown. SetEnumProp and StringToSet rely on a negative result to refuse a name.
std::int64_t TTypeInfo::EnumValue(const QString& name) const {
    for (int i = 0; i < EnumNames.size(); ++i)
        if (EnumNames.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The property's own RangeFn comes before the bounds of its type. Only integer and Int64 types
// supply bounds themselves, so an enumeration gives false although it has MinValue and MaxValue. A
// Byte property without a RangeFn gives 0 to 255. When the result is false, range is left
// untouched.
bool TPropInfo::Range(const TObject* obj, TValueRange& range) const {
    if (RangeFn) {
        range = RangeFn(obj);
        return true;
    }
    const TTypeInfo* type = PropType;
    if (!type || (type->Kind != tkInteger && type->Kind != tkInt64) ||
        type->MinValue >= type->MaxValue)
        return false;
    range = {static_cast<double>(type->MinValue), static_cast<double>(type->MaxValue)};
    return true;
}

namespace {

std::atomic<TRangeRefusalText> rangeRefusalWords{nullptr};

} // namespace

// Passing null brings back the built-in English sentence.
void SetRangeRefusalText(TRangeRefusalText words) {
    rangeRefusalWords = words;
}

QString RangeRefusalText(const QString& name, const TValueRange& range) {
    // The pointer is loaded once into a local, so a change made by another thread between the test
    // and the call cannot turn it null.
    if (TRangeRefusalText words = rangeRefusalWords) return words(name, range);
    // The three texts go in through one arg call, so a "%2" inside name is not taken for a
    // placeholder.
    return QStringLiteral("%1 must lie between %2 and %3.")
        .arg(name, QString::number(range.Least), QString::number(range.Most));
}

// Ordinals follow the order of names, starting at 0. Two names, as for Boolean, give MaxValue 1
// and one byte of storage; 257 names would need otUWord. The description is never deleted here, so
// callers may keep the pointer.
const TTypeInfo* MakeEnumTypeInfo(const char* name, std::initializer_list<const char*> names) {
    auto* info = new TTypeInfo;
    info->Kind = tkEnumeration;
    info->Name = QString::fromLatin1(name);
    for (const char* n : names)
        info->EnumNames << QString::fromLatin1(n);
    info->OrdType = info->EnumNames.size() <= 256 ? otUByte : otUWord;
    info->MinValue = 0;
    info->MaxValue = info->EnumNames.size() - 1;
    return info;
}

// Without a name the type is called after its element type, so elementType must not be null in
// that case. The storage is otULong because SetToString and StringToSet hold a set as 32 bits, one
// for each element ordinal.
const TTypeInfo* MakeSetTypeInfo(const char* name, const TTypeInfo* elementType) {
    auto* info = new TTypeInfo;
    info->Kind = tkSet;
    info->Name =
        name ? QString::fromLatin1(name) : QStringLiteral("set of ") + elementType->TypeName();
    info->CompType = elementType;
    info->OrdType = otULong;
    return info;
}

// Describes a 32-bit integer whose values can also be written as identifiers; the two functions
// translate in either direction and are kept in the description.
const TTypeInfo*
MakeIdentIntTypeInfo(const char* name, std::function<bool(std::int64_t, QString&)> toIdent,
                     std::function<bool(const QString&, std::int64_t&)> fromIdent) {
    auto* info = new TTypeInfo;
    info->Kind = tkInteger;
    info->Name = QString::fromLatin1(name);
    info->OrdType = otSLong;
    info->MinValue = INT32_MIN;
    info->MaxValue = INT32_MAX;
    info->IntToIdent = std::move(toIdent);
    info->IdentToInt = std::move(fromIdent);
    return info;
}

namespace {
// Leaving min and max at 0 means the type has no range: TPropInfo::Range wants MinValue below
// MaxValue.
TTypeInfo MakeBasic(TTypeKind kind, const char* name, TOrdType ord = otSLong, std::int64_t min = 0,
                    std::int64_t max = 0) {
    TTypeInfo i;
    i.Kind = kind;
    i.Name = QString::fromLatin1(name);
    i.OrdType = ord;
    i.MinValue = min;
    i.MaxValue = max;
    return i;
}
TTypeInfo MakeFloat(TFloatType ft, const char* name) {
    TTypeInfo i = MakeBasic(tkFloat, name);
    i.FloatType = ft;
    return i;
}
} // namespace

// Each function builds its description on the first call, which makes it usable from other static
// initialisers whatever their order, and returns the same address each time. The initialiser is
// taken as __VA_ARGS__ because it contains commas.
#define RL_DEFINE_BASIC(Fn, ...)                                                                   \
    const TTypeInfo* Fn() {                                                                        \
        static const TTypeInfo info = __VA_ARGS__;                                                 \
        return &info;                                                                              \
    }

RL_DEFINE_BASIC(TypeInfoInteger, MakeBasic(tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX))
RL_DEFINE_BASIC(TypeInfoCardinal, MakeBasic(tkInteger, "Cardinal", otULong, 0, UINT32_MAX))
RL_DEFINE_BASIC(TypeInfoSmallint, MakeBasic(tkInteger, "Smallint", otSWord, INT16_MIN, INT16_MAX))
RL_DEFINE_BASIC(TypeInfoWord, MakeBasic(tkInteger, "Word", otUWord, 0, UINT16_MAX))
RL_DEFINE_BASIC(TypeInfoShortInt, MakeBasic(tkInteger, "ShortInt", otSByte, INT8_MIN, INT8_MAX))
RL_DEFINE_BASIC(TypeInfoByte, MakeBasic(tkInteger, "Byte", otUByte, 0, UINT8_MAX))
RL_DEFINE_BASIC(TypeInfoInt64, MakeBasic(tkInt64, "Int64", otSLong, INT64_MIN, INT64_MAX))
RL_DEFINE_BASIC(TypeInfoAnsiChar, MakeBasic(tkChar, "AnsiChar", otUByte, 0, 255))
RL_DEFINE_BASIC(TypeInfoChar, MakeBasic(tkChar, "Char", otUWord, 0, 65535))
RL_DEFINE_BASIC(TypeInfoSingle, MakeFloat(ftSingle, "Single"))
RL_DEFINE_BASIC(TypeInfoDouble, MakeFloat(ftDouble, "Double"))
RL_DEFINE_BASIC(TypeInfoExtended, MakeFloat(ftExtended, "Extended"))
RL_DEFINE_BASIC(TypeInfoTDateTime, MakeFloat(ftDouble, "TDateTime"))
RL_DEFINE_BASIC(TypeInfoCurrency, MakeFloat(ftCurr, "Currency"))
RL_DEFINE_BASIC(TypeInfoString, MakeBasic(tkLString, "String"))
RL_DEFINE_BASIC(TypeInfoWideString, MakeBasic(tkWString, "WideString"))
RL_DEFINE_BASIC(TypeInfoVariant, MakeBasic(tkVariant, "Variant"))
#undef RL_DEFINE_BASIC

const TTypeInfo* TypeInfoBoolean() {
    static const TTypeInfo* info = MakeEnumTypeInfo("Boolean", {"False", "True"});
    return info;
}

// --- class metadata ---------------------------------------------------------------

TClassInfo::TClassInfo(const char* name, TClass parent, Factory factory)
    : name_(QString::fromLatin1(name)), parent_(parent), factory_(factory) {
    typeInfo_.Kind = tkClass;
    typeInfo_.Name = name_;
}

// A class inherits from itself. A null other gives false, since the walk ends before null is
// compared.
bool TClassInfo::InheritsFrom(TClass other) const {
    for (TClass c = this; c; c = c->parent_)
        if (c == other) return true;
    return false;
}

TObject* TClassInfo::Create(TObject* owner) const {
    if (!factory_)
        throw EInvalidOperation(
            QStringLiteral("Cannot create an instance of the abstract class %1").arg(name_));
    // If the constructor throws, the new-expression releases the memory itself, so the try block
    // needs to cover only AfterConstruction.
    TObject* obj = factory_(owner);
    try {
        obj->AfterConstruction();
    } catch (...) {
        // Free also runs BeforeDestruction, so overrides of it must cope with an AfterConstruction
        // that stopped halfway.
        obj->Free();
        throw;
    }
    return obj;
}

// Each description has its own allocation, so the returned reference, which TPropertyBuilder
// holds, stays valid while ownProps_ grows. Call this before the first lookup on the class or on a
// descendant, because Complete runs only once.
TPropInfo& TClassInfo::AddProperty(TPropInfo info) {
    info.DeclaringClass = this;
    ownProps_.push_back(std::make_unique<TPropInfo>(std::move(info)));
    return *ownProps_.back();
}

void TClassInfo::AddMethod(TMethodInfo info) {
    ownMethods_.push_back(std::make_unique<TMethodInfo>(std::move(info)));
}

// Merges the inherited tables with the class's own, completing the parents first through
// Properties and Methods. With Name and Tag inherited, a class that publishes Tag and Color ends
// up with Name at 0, its own Tag at 1 and Color at 2. call_once lets several threads make the
// first lookup together.
void TClassInfo::Complete() const {
    std::call_once(completed_, [this] {
        if (parent_) {
            allProps_ = parent_->Properties();
            allMethods_ = parent_->Methods();
        }
        for (const auto& p : ownProps_) {
            bool replaced = false;
            for (auto& existing : allProps_) {
                if (existing->Name.compare(p->Name, Qt::CaseInsensitive) == 0) {
                    p->Index = existing->Index;
                    // Only this class's copy of the list is redirected; the parent goes on using
                    // its own description. A name published twice in one class is also caught
                    // here, and the later one wins.
                    existing = p.get();
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                p->Index = static_cast<int>(allProps_.size());
                allProps_.push_back(p.get());
            }
        }
        // Methods are appended without replacing inherited ones of the same name, so the most
        // derived stands last. FindMethod and MethodName search from the end for that reason.
        for (const auto& m : ownMethods_)
            allMethods_.push_back(m.get());
        propsByName_ = allProps_;
        // Must order by the same comparison that FindProperty searches with. The merge above
        // leaves no two names equal without case, so there are no ties.
        std::sort(propsByName_.begin(), propsByName_.end(),
                  [](const TPropInfo* a, const TPropInfo* b) {
                      return a->Name.compare(b->Name, Qt::CaseInsensitive) < 0;
                  });
    });
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
    Complete();
    return allProps_;
}

const TPropInfo* TClassInfo::FindProperty(const QString& name) const {
    // Reading a stream finds every property it reads by name.
    Complete();
    // The search gives the first name not less than the wanted one, hence the equality test
    // afterwards. Among Color, Left and Name, looking for Height lands on Left and returns null.
    const auto it = std::lower_bound(propsByName_.begin(), propsByName_.end(), name,
                                     [](const TPropInfo* p, const QString& n) {
                                         return p->Name.compare(n, Qt::CaseInsensitive) < 0;
                                     });
    return it != propsByName_.end() && (*it)->Name.compare(name, Qt::CaseInsensitive) == 0
               ? *it
               : nullptr;
}

const std::vector<const TMethodInfo*>& TClassInfo::Methods() const {
    Complete();
    return allMethods_;
}

const TMethodInfo* TClassInfo::FindMethod(const QString& name) const {
    const auto& methods = Methods();
    // The most derived declaration wins.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0) return *it;
    return nullptr;
}

// Works backwards from a handler to a name by binding each candidate to the handler's object and
// comparing the results. Bind casts without a check, so the object must be of this class or a
// descendant.
QString TClassInfo::MethodName(const TMethod& handler) const {
    if (!handler.Assigned() || !handler.Data) return {};
    const auto& methods = Methods();
    for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
        // Methods of another signature cannot match and are passed over before the cost of
        // binding.
        if ((*it)->Signature != handler.Signature) continue;
        if ((*it)->Bind(handler.Data) == handler) return (*it)->Name;
    }
    return {};
}

TMethod TClassInfo::MethodAddress(TObject* obj, const QString& name) const {
    const TMethodInfo* m = FindMethod(name);
    return m ? m->Bind(obj) : TMethod{};
}

// --- TObject ----------------------------------------------------------------------

TClass TObject::StaticClass() {
    // The root is described by hand: no parent, which ends every InheritsFrom walk, and no
    // factory, so Create refuses it.
    static const TClassInfo* info = new TClassInfo("TObject", nullptr, nullptr);
    return info;
}

TObject::~TObject() = default;

// The order matters: a deferred object is left alone before any hook runs, BeforeDestruction sees
// the whole object, and KeepAfterFree is asked only after that. Nothing may touch the object after
// delete this.
void TObject::Free() {
    if (FreeDeferred()) return;
    BeforeDestruction();
    if (!KeepAfterFree()) delete this;
}

// --- property access --------------------------------------------------------------

namespace rl_detail {

// A double is refused rather than rounded; only an integer or a Variant is taken.
std::int64_t PropValueToInt(const TPropValue& v) {
    if (auto p = std::get_if<std::int64_t>(&v)) return *p;
    if (auto p = std::get_if<Variant>(&v)) return p->AsInt64();
    throw EPropertyConvertError(QStringLiteral("Invalid property value"));
}

double PropValueToFloat(const TPropValue& v) {
    if (auto p = std::get_if<double>(&v)) return *p;
    if (auto p = std::get_if<std::int64_t>(&v)) return static_cast<double>(*p);
    if (auto p = std::get_if<Currency>(&v)) return p->ToDouble();
    if (auto p = std::get_if<Variant>(&v)) return p->AsDouble();
    throw EPropertyConvertError(QStringLiteral("Invalid property value"));
}

Currency PropValueToCurrency(const TPropValue& v) {
    if (auto p = std::get_if<Currency>(&v)) return *p;
    // Currency counts in ten-thousandths, so 5 becomes the raw value 50000 without passing through
    // double.
    if (auto p = std::get_if<std::int64_t>(&v)) return Currency::FromRaw(*p * 10000);
    if (auto p = std::get_if<double>(&v)) return Currency::FromDouble(*p);
    if (auto p = std::get_if<Variant>(&v)) return p->AsCurrency();
    throw EPropertyConvertError(QStringLiteral("Invalid property value"));
}

QString PropValueToString(const TPropValue& v) {
    if (auto p = std::get_if<QString>(&v)) return *p;
    if (auto p = std::get_if<Variant>(&v)) return p->AsString();
    throw EPropertyConvertError(QStringLiteral("Invalid property value"));
}

TObject* PropValueToObject(const TPropValue& v) {
    if (auto p = std::get_if<TObject*>(&v)) return *p;
    // An empty value stands for a nil reference.
    if (std::holds_alternative<std::monostate>(v)) return nullptr;
    throw EPropertyConvertError(QStringLiteral("Invalid property value"));
}

TMethod PropValueToMethod(const TPropValue& v) {
    if (auto p = std::get_if<TMethod>(&v)) return *p;
    if (std::holds_alternative<std::monostate>(v)) return {};
    throw EPropertyConvertError(QStringLiteral("Invalid property value"));
}

Variant PropValueToVariant(const TPropValue& v) {
    struct Visitor {
        // An empty value becomes an empty Variant, while object references and handlers have no
        // Variant form and throw.
        Variant operator()(std::monostate) const { return {}; }
        Variant operator()(std::int64_t i) const { return Variant(i); }
        Variant operator()(double d) const { return Variant(d); }
        Variant operator()(Currency c) const { return Variant(c); }
        Variant operator()(const QString& s) const { return Variant(s); }
        Variant operator()(const Variant& var) const { return var; }
        Variant operator()(TObject*) const {
            throw EPropertyConvertError(QStringLiteral("Invalid property value"));
        }
        Variant operator()(const TMethod&) const {
            throw EPropertyConvertError(QStringLiteral("Invalid property value"));
        }
    };
    return std::visit(Visitor{}, v);
}

} // namespace rl_detail

const TPropInfo* GetPropInfo(TClass cls, const QString& name) {
    return cls ? cls->FindProperty(name) : nullptr;
}

// Asks the object's actual class through the virtual ClassType, so properties published by a
// descendant are found as well.
const TPropInfo* GetPropInfo(const TObject* obj, const QString& name) {
    return obj ? GetPropInfo(obj->ClassType(), name) : nullptr;
}

TPropValue GetPropValue(const TObject* obj, const TPropInfo* prop) {
    return prop->Getter(obj);
}

// The range is not checked here; a caller that must respect it asks TPropInfo::Range beforehand.
void SetPropValue(TObject* obj, const TPropInfo* prop, const TPropValue& value) {
    if (!prop->Setter)
        throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(prop->Name));
    prop->Setter(obj, value);
}

std::int64_t GetOrdProp(const TObject* obj, const TPropInfo* prop) {
    // The typed read receives the description too, because the getter's member pointer is stored
    // in it.
    if (prop->ReadOrd) return prop->ReadOrd(*prop, obj);
    return rl_detail::PropValueToInt(prop->Getter(obj));
}
void SetOrdProp(TObject* obj, const TPropInfo* prop, std::int64_t value) {
    SetPropValue(obj, prop, value);
}
double GetFloatProp(const TObject* obj, const TPropInfo* prop) {
    if (prop->ReadFloat) return prop->ReadFloat(*prop, obj);
    // Currency getters come this way, since SetTypedRead makes no typed read for them.
    return rl_detail::PropValueToFloat(prop->Getter(obj));
}
void SetFloatProp(TObject* obj, const TPropInfo* prop, double value) {
    // A currency property is handed a Currency, other floating types the plain double.
    if (prop->PropType->FloatType == ftCurr)
        SetPropValue(obj, prop, Currency::FromDouble(value));
    else
        SetPropValue(obj, prop, value);
}
QString GetStrProp(const TObject* obj, const TPropInfo* prop) {
    if (prop->ReadStr) return prop->ReadStr(*prop, obj);
    return rl_detail::PropValueToString(prop->Getter(obj));
}
void SetStrProp(TObject* obj, const TPropInfo* prop, const QString& value) {
    SetPropValue(obj, prop, value);
}
TObject* GetObjectProp(const TObject* obj, const TPropInfo* prop) {
    if (prop->ReadObject) return prop->ReadObject(*prop, obj);
    return rl_detail::PropValueToObject(prop->Getter(obj));
}
void SetObjectProp(TObject* obj, const TPropInfo* prop, TObject* value) {
    SetPropValue(obj, prop, value);
}
TMethod GetMethodProp(const TObject* obj, const TPropInfo* prop) {
    return rl_detail::PropValueToMethod(prop->Getter(obj));
}
void SetMethodProp(TObject* obj, const TPropInfo* prop, const TMethod& value) {
    SetPropValue(obj, prop, value);
}
Variant GetVariantProp(const TObject* obj, const TPropInfo* prop) {
    return rl_detail::PropValueToVariant(prop->Getter(obj));
}
void SetVariantProp(TObject* obj, const TPropInfo* prop, const Variant& value) {
    SetPropValue(obj, prop, value);
}

// Gives an empty string when the stored ordinal has no name.
QString GetEnumProp(const TObject* obj, const TPropInfo* prop) {
    return prop->PropType->EnumName(GetOrdProp(obj, prop));
}

// An unknown name throws before the object is touched.
void SetEnumProp(TObject* obj, const TPropInfo* prop, const QString& value) {
    std::int64_t v = prop->PropType->EnumValue(value);
    if (v < 0)
        throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(value));
    SetOrdProp(obj, prop, v);
}

// Lists elements in ordinal order. With elements A, B and C, bits 5 (binary 101) give "[A,C]", and
// 0 gives "[]". A bit without a name is written as its number.
QString SetToString(const TTypeInfo* setType, std::uint32_t bits, bool brackets) {
    QStringList names;
    for (int i = 0; i < 32; ++i)
        if (bits & (std::uint32_t{1} << i)) {
            QString n = setType->CompType ? setType->CompType->EnumName(i) : QString();
            names << (n.isEmpty() ? QString::number(i) : n);
        }
    QString s = names.join(QLatin1Char(','));
    return brackets ? QLatin1Char('[') + s + QLatin1Char(']') : s;
}

// Brackets, blanks around names and empty parts are all optional: "[A, C]" and "A,C" both give 1 |
// 4 = 5. Repeating a name changes nothing, as the bits are combined with or.
std::uint32_t StringToSet(const TTypeInfo* setType, const QString& text) {
    QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'))) s = s.mid(1, s.size() - 2);
    std::uint32_t bits = 0;
    for (const QString& part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        if (name.isEmpty()) continue;
        std::int64_t v = setType->CompType ? setType->CompType->EnumValue(name) : -1;
        // Ordinals above 31 have no bit in the 32-bit result, and shifting that far would be
        // undefined.
        if (v < 0 || v > 31)
            throw EPropertyConvertError(QStringLiteral("Invalid property element: %1").arg(name));
        bits |= std::uint32_t{1} << v;
    }
    return bits;
}

// Reads the value once through Getter, then judges it by the property's kind. Only the ordinal
// kinds use a declared default; the others compare with zero, empty, nil or unassigned.
bool IsDefaultPropValue(const TObject* obj, const TPropInfo* prop) {
    TPropValue v = prop->Getter(obj);
    switch (prop->Kind()) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkEnumeration:
    case tkSet:
        // An ordinal property with no declared default never counts as default, even at 0.
        return prop->HasDefault && rl_detail::PropValueToInt(v) == prop->Default;
    case tkInt64:
        return rl_detail::PropValueToInt(v) == 0;
    case tkFloat:
        // Currency is tested on its raw integer, without converting to double.
        if (auto c = std::get_if<Currency>(&v)) return c->Value == 0;
        return rl_detail::PropValueToFloat(v) == 0.0;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        return rl_detail::PropValueToString(v).isEmpty();
    case tkClass:
        return rl_detail::PropValueToObject(v) == nullptr;
    case tkMethod:
        return !rl_detail::PropValueToMethod(v).Assigned();
    case tkVariant:
        return rl_detail::PropValueToVariant(v).IsEmpty();
    default:
        return false;
    }
}
