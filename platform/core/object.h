#pragma once
// The root of the object model: TObject with its class metadata. Every described class
// has one TClassInfo: exact name, parent, virtual constructor, published properties in
// declaration order (base class first) and published methods. That one table serves
// the component stream, by-name access, the object inspector and undo.

#include "platform/core/typeinfo.h"

#include <QString>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TComponent;
class TCollection;

// The least and most a number may be, in its property's own terms (a length in the
// object's units, a size in points). Every way a value comes in asks the one range its
// property declares: the inspector, the dialogs, the toolbars, the settings and stream
// readers.
struct TValueRange {
    double Least = 0;
    double Most = 0;
    bool Holds(double value) const { return value >= Least && value <= Most; }
    bool operator==(const TValueRange&) const = default;
};

// The words that refuse a number outside its range, naming the value name. The report
// library puts its own text in place at start-up; readers below it (the component stream)
// refuse in those words.
using TRangeRefusalText = QString (*)(const QString& name, const TValueRange& range);
void SetRangeRefusalText(TRangeRefusalText words);
QString RangeRefusalText(const QString& name, const TValueRange& range);

struct TPropInfo {
    QString Name;
    const TTypeInfo* PropType = nullptr;
    TClass DeclaringClass = nullptr;
    std::function<TPropValue(const TObject*)> Getter;
    std::function<void(TObject*, const TPropValue&)> Setter; // empty: read-only
    // Ordinal kinds: the declared default; a property without one is always written.
    bool HasDefault = false;
    std::int64_t Default = 0;
    std::function<bool(const TObject*)> StoredFn; // empty: StoredConst decides
    bool StoredConst = true;
    int Index = 0; // position in the class's full property list
    // Numbers: the values the setter takes, which may hang on the object (its units); empty
    // when the type's own range (MinValue < MaxValue) is the only bound.
    std::function<TValueRange(const TObject*)> RangeFn;
    // Reads without the untyped value (the component stream reads every property of every
    // page): made by the class builder for ordinal, floating, string and object getters;
    // null where only Getter serves. They go through Member, the getter's member pointer.
    std::int64_t (*ReadOrd)(const TPropInfo&, const TObject*) = nullptr;
    double (*ReadFloat)(const TPropInfo&, const TObject*) = nullptr;
    QString (*ReadStr)(const TPropInfo&, const TObject*) = nullptr;
    TObject* (*ReadObject)(const TPropInfo&, const TObject*) = nullptr;
    alignas(std::max_align_t) unsigned char Member[16] = {};

    bool IsReadOnly() const { return !Setter; }
    bool IsStored(const TObject* obj) const { return StoredFn ? StoredFn(obj) : StoredConst; }
    TTypeKind Kind() const { return PropType->Kind; }
    // The range the property declares for obj, or its type's; false when it has none.
    bool Range(const TObject* obj, TValueRange& range) const;
};

struct TMethodInfo {
    QString Name;
    std::type_index Signature{typeid(void)};
    std::function<TMethod(TObject*)> Bind; // the handler of this method on a given object
};

class TClassInfo {
public:
    using Factory = TObject* (*)(TObject* owner);

    TClassInfo(const char* name, TClass parent, Factory factory);
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const QString& ClassName() const { return name_; }
    TClass ClassParent() const { return parent_; }
    bool InheritsFrom(TClass other) const;
    bool IsAbstract() const { return factory_ == nullptr; }
    // The virtual constructor; raises EInvalidOperation for abstract classes.
    TObject* Create(TObject* owner) const;
    // The type information of a pointer to this class.
    const TTypeInfo* ClassTypeInfo() const { return &typeInfo_; }

    // Published properties, base class first; a property published again by a
    // descendant keeps its place and takes the descendant's description.
    const std::vector<const TPropInfo*>& Properties() const;
    const TPropInfo* FindProperty(const QString& name) const; // without regard to case
    const std::vector<const TMethodInfo*>& Methods() const;
    const TMethodInfo* FindMethod(const QString& name) const; // without regard to case
    // The name of the published method a handler on an object of this class stands for,
    // or "" when it is none of them.
    QString MethodName(const TMethod& handler) const;
    // A handler for the published method of that name on obj; unassigned when none.
    TMethod MethodAddress(TObject* obj, const QString& name) const;

    // Used while the class is described.
    TPropInfo& AddProperty(TPropInfo info);
    void AddMethod(TMethodInfo info);
    void MarkAbstract() { factory_ = nullptr; }

private:
    void Complete() const;

    QString name_;
    TClass parent_;
    Factory factory_;
    TTypeInfo typeInfo_;
    std::vector<std::unique_ptr<TPropInfo>> ownProps_;
    std::vector<std::unique_ptr<TMethodInfo>> ownMethods_;
    mutable std::once_flag completed_;
    mutable std::vector<const TPropInfo*> allProps_;
    // The same, ordered by name without case, for finding one by name.
    mutable std::vector<const TPropInfo*> propsByName_;
    mutable std::vector<const TMethodInfo*> allMethods_;
};

namespace rl_detail {
TComponent* AsComponent(TObject* obj);
TCollection* AsCollection(TObject* obj);
// Asked of the new-expression rather than std::is_constructible: that also wants a public
// destructor, and a class that keeps its destructor protected (owned, freed by its owner)
// must still be made from its class.
template <class T> TClassInfo::Factory FactoryFor() {
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else if constexpr (requires(TComponent * owner) { new T(owner); })
        return [](TObject* owner) -> TObject* { return new T(AsComponent(owner)); };
    else if constexpr (requires(TCollection * owner) { new T(owner); })
        return [](TObject* owner) -> TObject* { return new T(AsCollection(owner)); };
    else if constexpr (requires { new T(); })
        return [](TObject*) -> TObject* { return new T(); };
    else
        return nullptr;
}
} // namespace rl_detail

// Declares the class metadata members; put first in the class body.
#define RL_CLASS(Name, Base)                                                                       \
public:                                                                                            \
    using inherited = Base;                                                                        \
    static TClass StaticClass();                                                                   \
    TClass ClassType() const override {                                                            \
        return StaticClass();                                                                      \
    }                                                                                              \
                                                                                                   \
private:

template <class T> class TClassBuilder;

// Defines the class metadata; the block that follows describes the class through `b`.
#define RL_DEFINE_CLASS(Name)                                                                      \
    static void rl_describe_##Name(TClassBuilder<Name>& b);                                        \
    TClass Name::StaticClass() {                                                                   \
        static const TClassInfo* info = TClassBuilder<Name>::Build(#Name, &rl_describe_##Name);    \
        return info;                                                                               \
    }                                                                                              \
    static void rl_describe_##Name([[maybe_unused]] TClassBuilder<Name>& b)

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    QString ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

    // Runs once the most derived constructor is done (virtual calls reach overrides).
    virtual void AfterConstruction() {}
    // First phase of destruction: the whole object is still alive.
    virtual void BeforeDestruction() {}
    // Destroys the object: BeforeDestruction, then delete.
    void Free();

    // The non-refcounted interface query: interfaces are abstract classes.
    template <class I> I* GetInterface() { return dynamic_cast<I*>(this); }

protected:
    virtual ~TObject();
    // After the first phase: whether the memory stays until the last holder lets go.
    virtual bool KeepAfterFree() { return false; }
    // Freed already, its memory kept for a holder: a second Free does nothing.
    virtual bool FreeDeferred() const { return false; }
    friend struct TObjectDeleter;
};

// Makes an object and runs AfterConstruction, as the platform's constructors do; an object
// that fails there is freed again.
template <class T, class... Args> T* NewObject(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    try {
        obj->AfterConstruction();
    } catch (...) {
        obj->Free();
        throw;
    }
    return obj;
}

template <class T> void FreeAndNil(T*& obj) {
    T* tmp = obj;
    obj = nullptr;
    if (tmp) tmp->Free();
}

struct TObjectDeleter {
    void operator()(TObject* obj) const {
        if (obj) obj->Free();
    }
};
template <class T> using TOwned = std::unique_ptr<T, TObjectDeleter>;

template <class I> I* Supports(TObject* obj) {
    return obj ? dynamic_cast<I*>(obj) : nullptr;
}

// Conversion between C++ property types and their untyped value.
namespace rl_detail {
template <class V> TPropValue ToPropValue(const V& v) {
    if constexpr (std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_enum_v<V>)
        return static_cast<std::int64_t>(v);
    else if constexpr (std::is_same_v<V, QChar>)
        return static_cast<std::int64_t>(v.unicode());
    else if constexpr (IsTSet<V>::value)
        return static_cast<std::int64_t>(v.Bits());
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<double>(v);
    else if constexpr (std::is_same_v<V, Currency> || std::is_same_v<V, QString> ||
                       std::is_same_v<V, Variant>)
        return v;
    else if constexpr (std::is_pointer_v<V>)
        return static_cast<TObject*>(v);
    else if constexpr (IsTEvent<V>::value)
        return v.Method();
    else
        static_assert(sizeof(V) == 0, "unsupported property type");
}

std::int64_t PropValueToInt(const TPropValue& v);
double PropValueToFloat(const TPropValue& v);
Currency PropValueToCurrency(const TPropValue& v);
QString PropValueToString(const TPropValue& v);
TObject* PropValueToObject(const TPropValue& v);
TMethod PropValueToMethod(const TPropValue& v);
Variant PropValueToVariant(const TPropValue& v);

template <class V> V FromPropValue(const TPropValue& v) {
    if constexpr (std::is_same_v<V, bool>)
        return PropValueToInt(v) != 0;
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return static_cast<V>(PropValueToInt(v));
    else if constexpr (std::is_same_v<V, QChar>)
        return QChar(static_cast<char16_t>(PropValueToInt(v)));
    else if constexpr (IsTSet<V>::value)
        return V::FromBits(static_cast<std::uint32_t>(PropValueToInt(v)));
    else if constexpr (std::is_floating_point_v<V>)
        return static_cast<V>(PropValueToFloat(v));
    else if constexpr (std::is_same_v<V, Currency>)
        return PropValueToCurrency(v);
    else if constexpr (std::is_same_v<V, QString>)
        return PropValueToString(v);
    else if constexpr (std::is_same_v<V, Variant>)
        return PropValueToVariant(v);
    else if constexpr (std::is_pointer_v<V>)
        return dynamic_cast<V>(PropValueToObject(v));
    else if constexpr (IsTEvent<V>::value)
        return V::FromMethod(PropValueToMethod(v));
    else
        static_assert(sizeof(V) == 0, "unsupported property type");
}

template <class G> struct GetterTraits;
template <class C, class V> struct GetterTraits<V (C::*)() const> {
    using Value = std::remove_cvref_t<V>;
};
template <class S> struct SetterTraits;
template <class C, class V> struct SetterTraits<void (C::*)(V)> {
    using Value = std::remove_cvref_t<V>;
};

// The value of the member kept in prop.Member (a const member function or a field of T).
template <class T, class M> decltype(auto) ReadMember(const TPropInfo& prop, const TObject* obj) {
    M member;
    std::memcpy(&member, prop.Member, sizeof(M));
    const T* self = static_cast<const T*>(obj);
    if constexpr (std::is_member_function_pointer_v<M>)
        return (self->*member)();
    else
        return (self->*member);
}

// Gives prop the typed read its value type allows, with the same result as Getter and
// the PropValueTo... conversions.
template <class T, class V, class M> void SetTypedRead(TPropInfo& prop, M member) {
    static_assert(sizeof(M) <= sizeof(prop.Member) && std::is_trivially_copyable_v<M>);
    std::memcpy(prop.Member, &member, sizeof(M));
    if constexpr (std::is_same_v<V, bool> || std::is_integral_v<V> || std::is_enum_v<V>)
        prop.ReadOrd = [](const TPropInfo& p, const TObject* o) {
            return static_cast<std::int64_t>(ReadMember<T, M>(p, o));
        };
    else if constexpr (std::is_same_v<V, QChar>)
        prop.ReadOrd = [](const TPropInfo& p, const TObject* o) {
            return static_cast<std::int64_t>(ReadMember<T, M>(p, o).unicode());
        };
    else if constexpr (IsTSet<V>::value)
        prop.ReadOrd = [](const TPropInfo& p, const TObject* o) {
            return static_cast<std::int64_t>(ReadMember<T, M>(p, o).Bits());
        };
    else if constexpr (std::is_floating_point_v<V>)
        prop.ReadFloat = [](const TPropInfo& p, const TObject* o) {
            return static_cast<double>(ReadMember<T, M>(p, o));
        };
    else if constexpr (std::is_same_v<V, QString>)
        prop.ReadStr = [](const TPropInfo& p, const TObject* o) {
            return QString(ReadMember<T, M>(p, o));
        };
    else if constexpr (std::is_pointer_v<V> && std::is_convertible_v<V, const TObject*>)
        prop.ReadObject = [](const TPropInfo& p, const TObject* o) {
            return static_cast<TObject*>(ReadMember<T, M>(p, o));
        };
}
} // namespace rl_detail

// Chained settings of one published property.
class TPropertyBuilder {
public:
    explicit TPropertyBuilder(TPropInfo& info) : info_(info) {}
    template <class V> TPropertyBuilder& Default(V value) {
        info_.HasDefault = true;
        info_.Default = rl_detail::PropValueToInt(rl_detail::ToPropValue(value));
        return *this;
    }
    TPropertyBuilder& NoDefault() {
        info_.HasDefault = false;
        return *this;
    }
    TPropertyBuilder& Stored(bool stored) {
        info_.StoredFn = nullptr;
        info_.StoredConst = stored;
        return *this;
    }
    template <class C> TPropertyBuilder& Stored(bool (C::*pred)() const) {
        info_.StoredFn = [pred](const TObject* obj) {
            return (static_cast<const C*>(obj)->*pred)();
        };
        return *this;
    }
    // The values the setter takes (see TPropInfo::RangeFn).
    TPropertyBuilder& Range(double least, double most) {
        info_.RangeFn = [range = TValueRange{least, most}](const TObject*) { return range; };
        return *this;
    }
    template <class C> TPropertyBuilder& Range(TValueRange (C::*fn)() const) {
        info_.RangeFn = [fn](const TObject* obj) { return (static_cast<const C*>(obj)->*fn)(); };
        return *this;
    }
    TPropInfo& Info() { return info_; }

private:
    TPropInfo& info_;
};

template <class T> class TClassBuilder {
public:
    static const TClassInfo* Build(const char* name, void (*describe)(TClassBuilder&)) {
        TClass parent = nullptr;
        if constexpr (!std::is_same_v<T, TObject>) parent = T::inherited::StaticClass();
        auto* info = new TClassInfo(name, parent, rl_detail::FactoryFor<T>());
        TClassBuilder b(*info);
        describe(b);
        return info;
    }

    // A property read and written through member functions (setter may be nullptr).
    // The type comes from the getter's C++ type unless given.
    template <class G, class S = std::nullptr_t>
    TPropertyBuilder Property(const char* name, G getter, S setter = nullptr,
                              const TTypeInfo* type = nullptr) {
        using V = typename rl_detail::GetterTraits<G>::Value;
        TPropInfo p;
        p.Name = QString::fromLatin1(name);
        p.PropType = type ? type : TypeInfoOf<V>();
        p.Getter = [getter](const TObject* obj) {
            return rl_detail::ToPropValue<V>((static_cast<const T*>(obj)->*getter)());
        };
        rl_detail::SetTypedRead<T, V>(p, getter);
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using W = typename rl_detail::SetterTraits<S>::Value;
            p.Setter = [setter](TObject* obj, const TPropValue& v) {
                (static_cast<T*>(obj)->*setter)(rl_detail::FromPropValue<W>(v));
            };
        }
        return TPropertyBuilder(info_.AddProperty(std::move(p)));
    }

    // A property read and written straight from a field.
    template <class V, class C>
    TPropertyBuilder Field(const char* name, V C::*field, const TTypeInfo* type = nullptr) {
        TPropInfo p;
        p.Name = QString::fromLatin1(name);
        p.PropType = type ? type : TypeInfoOf<V>();
        p.Getter = [field](const TObject* obj) {
            return rl_detail::ToPropValue<V>(static_cast<const T*>(obj)->*field);
        };
        rl_detail::SetTypedRead<T, V>(p, field);
        p.Setter = [field](TObject* obj, const TPropValue& v) {
            static_cast<T*>(obj)->*field = rl_detail::FromPropValue<V>(v);
        };
        return TPropertyBuilder(info_.AddProperty(std::move(p)));
    }

    // A published method, so an event handler can be bound from its stored name.
    template <class C, class R, class... A> void Method(const char* name, R (C::*member)(A...)) {
        TMethodInfo m;
        m.Name = QString::fromLatin1(name);
        m.Signature = typeid(R(A...));
        m.Bind = [member, n = m.Name](TObject* obj) {
            TMethod h = TEvent<R(A...)>(static_cast<C*>(obj), member).Method();
            h.Name = n;
            return h;
        };
        info_.AddMethod(std::move(m));
    }

    void Abstract() { info_.MarkAbstract(); }

private:
    explicit TClassBuilder(TClassInfo& info) : info_(info) {}
    TClassInfo& info_;
};

// Access to published properties by name and kind.
const TPropInfo* GetPropInfo(const TObject* obj, const QString& name);
const TPropInfo* GetPropInfo(TClass cls, const QString& name);
TPropValue GetPropValue(const TObject* obj, const TPropInfo* prop);
void SetPropValue(TObject* obj, const TPropInfo* prop, const TPropValue& value);
std::int64_t GetOrdProp(const TObject* obj, const TPropInfo* prop);
void SetOrdProp(TObject* obj, const TPropInfo* prop, std::int64_t value);
double GetFloatProp(const TObject* obj, const TPropInfo* prop);
void SetFloatProp(TObject* obj, const TPropInfo* prop, double value);
QString GetStrProp(const TObject* obj, const TPropInfo* prop);
void SetStrProp(TObject* obj, const TPropInfo* prop, const QString& value);
TObject* GetObjectProp(const TObject* obj, const TPropInfo* prop);
void SetObjectProp(TObject* obj, const TPropInfo* prop, TObject* value);
TMethod GetMethodProp(const TObject* obj, const TPropInfo* prop);
void SetMethodProp(TObject* obj, const TPropInfo* prop, const TMethod& value);
Variant GetVariantProp(const TObject* obj, const TPropInfo* prop);
void SetVariantProp(TObject* obj, const TPropInfo* prop, const Variant& value);
// Enumeration values and sets by name ("[fsBold,fsItalic]").
QString GetEnumProp(const TObject* obj, const TPropInfo* prop);
void SetEnumProp(TObject* obj, const TPropInfo* prop, const QString& value);
QString SetToString(const TTypeInfo* setType, std::uint32_t bits, bool brackets = true);
std::uint32_t StringToSet(const TTypeInfo* setType, const QString& text);
// Whether the property's current value differs from its default (the writer's rule).
bool IsDefaultPropValue(const TObject* obj, const TPropInfo* prop);
