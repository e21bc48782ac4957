#pragma once
// A by-name class as a table: each name with its type, whether it is described read-only,
// how to read it and, when it has a write path, how to write it. The band and component
// by-name classes describe, read and write through it.

#include "report/foundation/rtti.h"

#include <functional>
#include <vector>

template <class C> struct TraTableEntry {
    const char* Name;
    TraDataType Code;
    bool ReadOnly;
    std::function<TraValue(C*)> Get;
    // Empty: no write path of its own (the inherited write answers).
    std::function<bool(C*, const TraValue&)> Set = nullptr;
    TClass (*Class)() = nullptr;    // daClass
    const char* EnumType = nullptr; // daEnumerated
};

template <class C> using TraTable = std::vector<TraTableEntry<C>>;

inline TraValue raInt(int value) {
    return TraValue(static_cast<std::int32_t>(value));
}

inline TraValue raObj(TObject* value) {
    return TraValue(value);
}

inline TraValue raEnum(int value) {
    return TraValue(static_cast<std::uint8_t>(value));
}

// Typed views of a written value; none when the slot holds another type.
inline const bool* raBool(const TraValue& v) {
    return std::get_if<bool>(&v);
}
inline const std::int32_t* raInteger(const TraValue& v) {
    return std::get_if<std::int32_t>(&v);
}
inline const float* raSingle(const TraValue& v) {
    return std::get_if<float>(&v);
}
inline const QString* raString(const TraValue& v) {
    return std::get_if<QString>(&v);
}
inline const std::uint8_t* raOrdinal(const TraValue& v) {
    return std::get_if<std::uint8_t>(&v);
}
inline TObject* raObject(const TraValue& v) {
    const auto* o = std::get_if<TObject*>(&v);
    return o ? *o : nullptr;
}

// Wraps a setter taking T so that a value of another type is refused.
template <class C, class T, class F> std::function<bool(C*, const TraValue&)> raSetter(F f) {
    return [f](C* c, const TraValue& v) {
        const T* typed = std::get_if<T>(&v);
        if (!typed) return false;
        f(c, *typed);
        return true;
    };
}

template <class C>
bool raDescribe(const TraRTTI& rtti, const TraTable<C>& table, const QString& name,
                TraPropDescription& desc) {
    const TraTableEntry<C>* e = raFindByName(table, name);
    if (!e) return false;
    const QString exact = QLatin1String(e->Name);
    if (e->Code == daClass)
        rtti.InitClassPropRec(desc, exact, e->Class(), e->ReadOnly);
    else if (e->Code == daEnumerated)
        rtti.InitEnumPropRec(desc, exact, QLatin1String(e->EnumType), e->ReadOnly);
    else
        rtti.InitPropRec(desc, exact, e->Code, e->ReadOnly);
    return true;
}

// Whether the table holds the name; value is read when it does.
template <class C>
bool raRead(const TraTable<C>& table, C* obj, const QString& name, TraValue& value) {
    const TraTableEntry<C>* e = obj ? raFindByName(table, name) : nullptr;
    if (!e || !e->Get) return false;
    value = e->Get(obj);
    return true;
}

// The entry with a write path for the name, or none.
template <class C>
const TraTableEntry<C>* raWritable(const TraTable<C>& table, C* obj, const QString& name) {
    const TraTableEntry<C>* e = obj ? raFindByName(table, name) : nullptr;
    return e && e->Set ? e : nullptr;
}

// Writes through the table when it has a write path for the name on an object of class C;
// handled tells whether it had, so that other names go to the inherited class.
template <class C>
bool raWriteThrough(const TraTable<C>& table, TObject* obj, const QString& name,
                    const TraValue& value, bool& handled) {
    auto* typed = dynamic_cast<C*>(obj);
    const TraTableEntry<C>* e = raWritable(table, typed, name);
    handled = e != nullptr;
    if (e) raCheckRange(obj, name, value);
    return e && e->Set(typed, value);
}
