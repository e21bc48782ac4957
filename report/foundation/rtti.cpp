#include "report/foundation/rtti.h"

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "report/foundation/errors.h"
#include "report/foundation/relative.h"
#include "report/foundation/valuerange.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

RL_DEFINE_CLASS(TraRTTI) {}
RL_DEFINE_CLASS(TraTObjectRTTI) {}
RL_DEFINE_CLASS(TraTPersistentRTTI) {}
RL_DEFINE_CLASS(TraTComponentRTTI) {}
RL_DEFINE_CLASS(TraTppCommunicatorRTTI) {}
RL_DEFINE_CLASS(TraTppRelativeRTTI) {}

namespace {
template <class T> const T* Slot(const TraValue& v) {
    return std::get_if<T>(&v);
}

[[noreturn]] void ParamError(const QString& who, const QString& what) {
    throw EInvalidOperation(who + QStringLiteral(": ") + what);
}

void RequireParams(const TraParamList* params, int count, const QString& who) {
    if (!params || params->Count() < count)
        ParamError(who, QStringLiteral("needs %1 parameters.").arg(count));
}

bool IsEnumeration(const TPropInfo* prop) {
    return prop && prop->PropType && prop->PropType->Kind == tkEnumeration;
}

// The names an enumerated value goes by, as the stream writes them: those of the object's
// published enumeration of that name, also where a by-name class describes it itself, or
// else of a published one of the described type (an old name kept for a property).
const TTypeInfo* EnumTypeOf(TObject* obj, const QString& name, const QString& typeName) {
    if (const TPropInfo* prop = GetPropInfo(obj, name))
        return IsEnumeration(prop) ? prop->PropType : nullptr;
    if (typeName.isEmpty()) return nullptr;
    for (const TPropInfo* prop : obj->ClassType()->Properties())
        if (IsEnumeration(prop) && prop->PropType->Name == typeName) return prop->PropType;
    return nullptr;
}
} // namespace

// --- values ------------------------------------------------------------------------------

void raCheckRange(TObject* obj, const QString& name, const TraValue& value) {
    const TPropInfo* prop = obj ? GetPropInfo(obj, name) : nullptr;
    if (!prop || !prop->RangeFn) return;
    double number;
    if (const auto* i = Slot<std::int32_t>(value))
        number = *i;
    else if (const auto* f = Slot<float>(value))
        number = *f;
    else if (const auto* d = Slot<double>(value))
        number = *d;
    else if (const auto* c = Slot<Currency>(value))
        number = c->ToDouble();
    else
        return;
    QString refusal;
    if (!ppPropertyTakes(obj, *prop, number, &refusal)) throw EInvalidPropertyError(refusal);
}

TraValue TraEmptyValue(TraDataType code) {
    switch (code) {
    case daInteger:
        return std::int32_t{0};
    case daSingle:
        return 0.0f;
    case daDouble:
    case daExtended:
    case daDateTime:
    case daDate:
    case daTime:
        return 0.0;
    case daCurrency:
        return Currency{};
    case daChar:
        return QChar();
    case daString:
        return QString();
    case daBoolean:
        return false;
    case daVariant:
        return Variant();
    case daClass:
        return static_cast<TObject*>(nullptr);
    case daEnumerated:
        return std::uint8_t{0};
    default:
        return std::monostate{};
    }
}

bool TraValueFits(const TraValue& value, TraDataType code) {
    return value.index() == TraEmptyValue(code).index() &&
           !std::holds_alternative<std::monostate>(value);
}

// --- parameter lists -------------------------------------------------------------------

int TraParamList::AppendParam(const QString& name, TraDataType dataType, bool isVar, bool isConst,
                              const QString& typeName, TClass paramClass) {
    TraParamRec rec;
    rec.Name = name;
    rec.DataType = dataType;
    rec.IsVar = isVar;
    rec.IsConst = isConst;
    rec.TypeName = typeName;
    rec.ParamClass = paramClass;
    params_.push_back(std::move(rec));
    return Count() - 1;
}

int TraParamList::IndexOf(const QString& name) const {
    for (int i = 0; i < Count(); ++i)
        if (params_[static_cast<size_t>(i)].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const TraParamRec& TraParamList::Rec(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return params_[static_cast<size_t>(index)];
}

TraParamRec TraParamList::GetParamRec(int index) const {
    return Rec(index);
}

void TraParamList::SetParamValueAddress(int index, TraValueRef address) {
    Rec(index);
    params_[static_cast<size_t>(index)].ValueAddress = address;
}

namespace {
// The variable type that belongs to a code, as the index of TraValueRef's alternative.
size_t RefIndexFor(TraDataType code) {
    // TraValue and TraValueRef list their types in the same order.
    return TraEmptyValue(code).index();
}

[[noreturn]] void CastError(const TraParamRec& rec) {
    throw EInvalidCast(
        QStringLiteral("TraParamList: parameter %1 does not hold a value of type code %2")
            .arg(rec.Name)
            .arg(static_cast<int>(rec.DataType)));
}
} // namespace

void TraParamList::ReadParamValue(int index, TraValue& dest) const {
    const TraParamRec& rec = Rec(index);
    if (std::holds_alternative<std::monostate>(rec.ValueAddress) ||
        rec.DataType == daObjectInPlace || rec.DataType == daMethod ||
        rec.DataType == daNotSupported) {
        dest = TraEmptyValue(rec.DataType);
        return;
    }
    if (rec.ValueAddress.index() != RefIndexFor(rec.DataType)) CastError(rec);
    std::visit(
        [&dest](auto ptr) {
            using P = decltype(ptr);
            if constexpr (std::is_pointer_v<P>) dest = *ptr;
        },
        rec.ValueAddress);
}

void TraParamList::WriteParamValue(int index, const TraValue& source) {
    const TraParamRec& rec = Rec(index);
    if (std::holds_alternative<std::monostate>(rec.ValueAddress) ||
        rec.DataType == daObjectInPlace || rec.DataType == daMethod ||
        rec.DataType == daNotSupported)
        return;
    if (rec.ValueAddress.index() != RefIndexFor(rec.DataType) ||
        !TraValueFits(source, rec.DataType))
        CastError(rec);
    std::visit(
        [&source](auto ptr) {
            using P = decltype(ptr);
            if constexpr (std::is_pointer_v<P>) *ptr = std::get<std::remove_pointer_t<P>>(source);
        },
        rec.ValueAddress);
}

TObject* TraParamList::ObjectInPlace(int index) const {
    const TraParamRec& rec = Rec(index);
    if (auto* p = std::get_if<TraObjectInPlace>(&rec.ValueAddress)) return p->Object;
    return nullptr;
}

void TraPropList::RemovePropName(const QString& name) {
    int i = IndexOf(name);
    if (i >= 0) Delete(i);
}

// --- registry ------------------------------------------------------------------------------

namespace {
struct RTTIRegistry {
    std::mutex lock;
    std::vector<std::pair<QString, const TraRTTI*>> entries;
    // The answer for each class asked about since the entries last changed: every
    // property read by name asks, and the search compares names.
    std::unordered_map<TClass, const TraRTTI*> found;
};
RTTIRegistry& RTTIClasses() {
    static RTTIRegistry* r = new RTTIRegistry;
    return *r;
}
} // namespace

void ppRegisterRTTI(const TraRTTI* rttiClass) {
    if (!rttiClass) return;
    RTTIRegistry& r = RTTIClasses();
    std::lock_guard guard(r.lock);
    QString key = rttiClass->DescribedClass()->ClassName();
    for (const auto& e : r.entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) return;
    RegisterClass(rttiClass->ClassType());
    r.entries.emplace_back(key, rttiClass);
    r.found.clear();
}

void ppUnRegisterRTTI(const TraRTTI* rttiClass) {
    if (!rttiClass) return;
    RTTIRegistry& r = RTTIClasses();
    std::lock_guard guard(r.lock);
    QString key = rttiClass->DescribedClass()->ClassName();
    auto it = std::find_if(r.entries.begin(), r.entries.end(), [&](const auto& e) {
        return e.first.compare(key, Qt::CaseInsensitive) == 0 && e.second == rttiClass;
    });
    if (it == r.entries.end()) return;
    r.entries.erase(it);
    r.found.clear();
    UnRegisterClass(rttiClass->ClassType());
}

const TraRTTI* TraRTTIClassRegistry::GetRTTIClass(TClass cls) {
    if (!cls) return nullptr;
    RTTIRegistry& r = RTTIClasses();
    std::lock_guard guard(r.lock);
    if (const auto it = r.found.find(cls); it != r.found.end()) return it->second;
    const auto search = [&]() -> const TraRTTI* {
        for (const auto& e : r.entries)
            if (e.first.compare(cls->ClassName(), Qt::CaseInsensitive) == 0) return e.second;
        const TraRTTI* kept = nullptr;
        for (const auto& e : r.entries) {
            if (!cls->InheritsFrom(e.second->DescribedClass())) continue;
            if (!kept || e.second->InheritsFromRTTI(kept)) kept = e.second;
        }
        return kept;
    };
    const TraRTTI* rtti = search();
    r.found.emplace(cls, rtti);
    return rtti;
}

int TraRTTIClassRegistry::Count() {
    RTTIRegistry& r = RTTIClasses();
    std::lock_guard guard(r.lock);
    return static_cast<int>(r.entries.size());
}

bool ppGetPropDescriptionForObject(const TraRTTI* rttiClass, TObject* obj, const QString& name,
                                   TraPropDescription& desc) {
    if (!rttiClass || !obj) return false;
    return rttiClass->GetPropDescription(obj->ClassType(), name, desc);
}

// --- TraRTTI ---------------------------------------------------------------------------------

const TraRTTI* TraRTTI::Class() {
    static const TraRTTI instance{};
    return &instance;
}

bool TraRTTI::InheritsFromRTTI(const TraRTTI* cls) const {
    return cls && ClassType()->InheritsFrom(cls->ClassType());
}

TClass TraRTTI::DescribedClass() const {
    return TObject::StaticClass();
}

TraDataType ppPropDataType(const TPropInfo* prop) {
    if (!prop || !prop->PropType) return daNotSupported;
    const TTypeInfo* t = prop->PropType;
    switch (t->Kind) {
    case tkInteger:
        return daInteger;
    case tkChar:
        return daChar;
    case tkEnumeration:
        return t->Name.compare(QLatin1String("Boolean"), Qt::CaseInsensitive) == 0 ? daBoolean
                                                                                   : daEnumerated;
    case tkFloat:
        switch (t->FloatType) {
        case ftSingle:
            return daSingle;
        case ftDouble:
            return daDouble;
        case ftExtended:
        case ftComp:
            return daExtended;
        case ftCurr:
            return daCurrency;
        }
        return daNotSupported;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        return daString;
    case tkClass:
        return daClass;
    case tkVariant:
        return daVariant;
    default:
        return daNotSupported;
    }
}

void TraRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    if (!obj || !list) return;
    QStringList names;
    for (const TPropInfo* p : obj->ClassType()->Properties()) {
        switch (p->Kind()) {
        case tkUnknown:
        case tkSet:
        case tkMethod:
        case tkArray:
        case tkRecord:
        case tkInterface:
            continue;
        default:
            names << p->Name;
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& n : names)
        list->AddPropName(n);
}

void TraRTTI::GetEventList(TObject* obj, TraPropList* list) const {
    if (!obj || !list) return;
    QStringList names;
    for (const TPropInfo* p : obj->ClassType()->Properties())
        if (p->Kind() == tkMethod) names << p->Name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (const QString& n : names)
        list->AddPropName(n);
}

bool TraRTTI::GetPropDescription(TClass cls, const QString& name, TraPropDescription& desc) const {
    if (!cls) return false;
    const TPropInfo* prop = cls->FindProperty(name);
    if (!prop) return false;
    TraDataType code = ppPropDataType(prop);
    InitPropRec(desc, prop->Name, code, prop->IsReadOnly());
    if (code == daClass) desc.PropClass = prop->PropType->ClassType();
    if (code == daEnumerated || code == daBoolean) desc.EnumTypeName = prop->PropType->Name;
    desc.Published = true;
    return true;
}

bool TraRTTI::CallMethod(TObject*, const QString&, TraParamList*) const {
    return false;
}

std::unique_ptr<TraParamList> TraRTTI::GetParams(const QString&) const {
    return nullptr;
}

bool TraRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (!obj) return false;
    const TPropInfo* prop = GetPropInfo(obj, name);
    if (!prop) return false;
    switch (ppPropDataType(prop)) {
    case daInteger:
        value = static_cast<std::int32_t>(GetOrdProp(obj, prop));
        return true;
    case daChar:
        value = QChar(static_cast<char16_t>(GetOrdProp(obj, prop)));
        return true;
    case daBoolean:
        value = GetOrdProp(obj, prop) != 0;
        return true;
    case daEnumerated:
        value = static_cast<std::uint8_t>(GetOrdProp(obj, prop));
        return true;
    case daClass:
        value = GetObjectProp(obj, prop);
        return true;
    case daSingle:
        value = static_cast<float>(GetFloatProp(obj, prop));
        return true;
    case daDouble:
    case daExtended:
    case daDateTime:
    case daDate:
    case daTime:
        value = GetFloatProp(obj, prop);
        return true;
    case daCurrency:
        value = rl_detail::PropValueToCurrency(::GetPropValue(obj, prop));
        return true;
    case daString:
        value = GetStrProp(obj, prop);
        return true;
    case daVariant:
        value = GetVariantProp(obj, prop);
        return true;
    default:
        return false;
    }
}

bool TraRTTI::SetPropValue(TObject* obj, const QString& name, const TraValue& value) const {
    if (!obj) return false;
    const TPropInfo* prop = GetPropInfo(obj, name);
    if (!prop || prop->IsReadOnly()) return false;
    TraDataType code = ppPropDataType(prop);
    if (!TraValueFits(value, code)) return false;
    raCheckRange(obj, name, value);
    switch (code) {
    case daInteger:
        SetOrdProp(obj, prop, *Slot<std::int32_t>(value));
        return true;
    case daChar:
        SetOrdProp(obj, prop, Slot<QChar>(value)->unicode());
        return true;
    case daBoolean:
        SetOrdProp(obj, prop, *Slot<bool>(value) ? 1 : 0);
        return true;
    case daEnumerated: {
        std::uint8_t ord = *Slot<std::uint8_t>(value);
        if (ord > prop->PropType->MaxValue) return false;
        SetOrdProp(obj, prop, ord);
        return true;
    }
    case daClass: {
        TObject* o = *Slot<TObject*>(value);
        TClass want = prop->PropType->ClassType();
        // An object of another class would be stored as nil.
        if (o && want && !o->InheritsFrom(want)) return false;
        SetObjectProp(obj, prop, o);
        return true;
    }
    case daSingle:
        SetFloatProp(obj, prop, *Slot<float>(value));
        return true;
    case daDouble:
    case daExtended:
    case daDateTime:
    case daDate:
    case daTime:
        SetFloatProp(obj, prop, *Slot<double>(value));
        return true;
    case daCurrency:
        ::SetPropValue(obj, prop, TPropValue(*Slot<Currency>(value)));
        return true;
    case daString:
        SetStrProp(obj, prop, *Slot<QString>(value));
        return true;
    case daVariant:
        SetVariantProp(obj, prop, *Slot<Variant>(value));
        return true;
    default:
        return false;
    }
}

QString TraRTTI::GetPropValueAsString(TObject* obj, const QString& name) const {
    if (!obj) return {};
    TraPropDescription desc;
    if (!GetPropDescription(obj->ClassType(), name, desc)) return {};
    TraValue v;
    if (!GetPropValue(obj, name, v) || !TraValueFits(v, desc.DataType)) return {};
    switch (desc.DataType) {
    case daInteger:
        return QString::number(std::get<std::int32_t>(v));
    case daChar:
        return QString::number(std::get<QChar>(v).unicode());
    case daSingle:
        return FloatToStrF(std::get<float>(v), ffGeneral, 8, 0);
    case daDouble:
        return FloatToStrF(std::get<double>(v), ffGeneral, 15, 0);
    case daExtended:
        return FloatToStrF(std::get<double>(v), ffGeneral, 18, 0);
    case daCurrency:
        return CurrToStrF(std::get<Currency>(v), ffCurrency, 2);
    case daString:
        return std::get<QString>(v);
    case daDateTime:
        return DateTimeToStr(std::get<double>(v));
    case daDate:
        return DateToStr(std::get<double>(v));
    case daTime:
        return TimeToStr(std::get<double>(v));
    case daBoolean:
        return std::get<bool>(v) ? QStringLiteral("True") : QStringLiteral("False");
    case daVariant:
        return VarToStr(std::get<Variant>(v));
    case daEnumerated: {
        const TTypeInfo* type = EnumTypeOf(obj, name, desc.EnumTypeName);
        return type ? type->EnumName(std::get<std::uint8_t>(v)) : QString();
    }
    default:
        return {};
    }
}

bool TraRTTI::SetPropValueFromString(TObject* obj, const QString& name, const QString& text) const {
    if (!obj) return false;
    TraPropDescription desc;
    if (!GetPropDescription(obj->ClassType(), name, desc)) return false;
    try {
        TraValue v;
        switch (desc.DataType) {
        case daInteger:
            v = static_cast<std::int32_t>(StrToInt(text));
            break;
        case daChar: {
            int n = StrToInt(text);
            if (n < 0 || n > 0xFFFF) return false;
            v = QChar(static_cast<char16_t>(n));
            break;
        }
        case daSingle: {
            double d = StrToFloat(text);
            if (std::isfinite(d) && std::fabs(d) > 3.4028234663852886e38) return false;
            v = static_cast<float>(d);
            break;
        }
        case daDouble:
        case daExtended:
            v = StrToFloat(text);
            break;
        case daCurrency:
            v = StrToCurr(text);
            break;
        case daString:
            v = text;
            break;
        case daDateTime:
            v = StrToDateTime(text);
            break;
        case daDate:
            v = StrToDate(text);
            break;
        case daTime:
            v = StrToTime(text);
            break;
        case daBoolean:
            if (text == QLatin1String("True"))
                v = true;
            else if (text == QLatin1String("False"))
                v = false;
            else
                return false;
            break;
        case daVariant:
            v = Variant(text);
            break;
        case daEnumerated: {
            const TTypeInfo* type = EnumTypeOf(obj, name, desc.EnumTypeName);
            std::int64_t ord = type ? type->EnumValue(text) : -1;
            if (ord < 0 || ord > 255) return false;
            v = static_cast<std::uint8_t>(ord);
            break;
        }
        default:
            return false;
        }
        return SetPropValue(obj, name, v);
    } catch (const EInvalidPropertyError&) {
        // A number outside the range its value declares is refused with the reason.
        throw;
    } catch (const Exception&) {
        return false;
    }
}

void TraRTTI::InitPropRec(TraPropDescription& desc, const QString& name, TraDataType code,
                          bool readOnly) {
    desc.Name = name;
    desc.DataType = code;
    desc.ReadOnly = readOnly;
    desc.EnumTypeName.clear();
    desc.PropClass = nullptr;
    desc.Published = false;
    desc.IsConstructor = false;
    desc.IsArrayProperty = false;
    desc.EventID = -1;
    desc.Params.reset();
}

void TraRTTI::InitClassPropRec(TraPropDescription& desc, const QString& name, TClass cls,
                               bool readOnly) {
    InitPropRec(desc, name, daClass, readOnly);
    desc.PropClass = cls;
}

void TraRTTI::InitEnumPropRec(TraPropDescription& desc, const QString& name,
                              const QString& typeName, bool readOnly) {
    InitPropRec(desc, name, daEnumerated, readOnly);
    desc.EnumTypeName = typeName;
}

void TraRTTI::InitMethodParams(TraPropDescription& desc, const QString& name,
                               bool withParams) const {
    InitPropRec(desc, name, daMethod, true);
    if (!withParams) return;
    desc.Params = GetParams(name);
    if (desc.Params && desc.Params->Count() > 0) {
        TraParamRec last = desc.Params->GetParamRec(desc.Params->Count() - 1);
        if (last.Name.compare(QLatin1String("Result"), Qt::CaseInsensitive) == 0 &&
            last.DataType == daClass)
            desc.PropClass = last.ParamClass;
    }
}

void TraRTTI::InitMethodRec(TraPropDescription& desc, const QString& name) const {
    InitMethodParams(desc, name, true);
    desc.IsArrayProperty = true;
}

void TraRTTI::InitConstructorRec(TraPropDescription& desc, const QString& name, TClass cls) const {
    InitMethodParams(desc, name, true);
    if (!desc.Params) desc.Params = std::make_unique<TraParamList>();
    desc.PropClass = cls;
    desc.Params->AppendParam(QStringLiteral("Class"), daClass, false, false, {}, cls);
    desc.Params->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, cls);
    desc.IsConstructor = true;
}

void TraRTTI::InitEventRec(TraPropDescription& desc, const QString& name, int eventID,
                           bool withParams) const {
    InitMethodParams(desc, name, withParams);
    desc.EventID = eventID;
}

// --- TraTObjectRTTI --------------------------------------------------------------------------

void TraTObjectRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    list->AddMethodName(QStringLiteral("ClassName"));
    list->AddMethodName(QStringLiteral("Create"));
    list->AddMethodName(QStringLiteral("Free"));
}

bool TraTObjectRTTI::GetPropDescription(TClass cls, const QString& name,
                                        TraPropDescription& desc) const {
    if (raSameName(name, "ClassName")) {
        InitMethodParams(desc, QStringLiteral("ClassName"), true);
        return true;
    }
    if (raSameName(name, "Free")) {
        InitMethodParams(desc, QStringLiteral("Free"), false);
        return true;
    }
    if (raSameName(name, "Create")) {
        InitConstructorRec(desc, QStringLiteral("Create"), cls);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTObjectRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    if (raSameName(name, "ClassName")) {
        RequireParams(params, 1, QStringLiteral("TraTObjectRTTI.CallMethod ClassName"));
        params->WriteParamValue(0, obj ? obj->ClassName() : QString());
        return true;
    }
    if (raSameName(name, "Free")) {
        if (obj) obj->Free();
        return true;
    }
    if (raSameName(name, "Create")) {
        RequireParams(params, 2, QStringLiteral("TraTObjectRTTI.CallMethod Create"));
        TClass cls = params->GetParamRec(0).ParamClass;
        if (!cls) ParamError(QStringLiteral("TraTObjectRTTI.CallMethod"), "Create has no class.");
        params->WriteParamValue(1, cls->Create(nullptr));
        return true;
    }
    return inherited::CallMethod(obj, name, params);
}

std::unique_ptr<TraParamList> TraTObjectRTTI::GetParams(const QString& name) const {
    if (raSameName(name, "Create")) return std::make_unique<TraParamList>();
    if (raSameName(name, "ClassName")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("Result"), daString);
        return list;
    }
    return inherited::GetParams(name);
}

// --- TraTPersistentRTTI ----------------------------------------------------------------------

TClass TraTPersistentRTTI::DescribedClass() const {
    return TPersistent::StaticClass();
}

void TraTPersistentRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (list) list->AddMethodName(QStringLiteral("Assign"));
}

bool TraTPersistentRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    if (raSameName(name, "Assign")) {
        InitMethodParams(desc, QStringLiteral("Assign"), true);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTPersistentRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    if (raSameName(name, "Assign")) {
        RequireParams(params, 1, QStringLiteral("TraTPersistentRTTI.CallMethod Assign"));
        TObject* from = nullptr;
        if (params->GetParamRec(0).DataType == daObjectInPlace) {
            from = params->ObjectInPlace(0);
        } else {
            TraValue source;
            params->ReadParamValue(0, source);
            if (auto* o = std::get_if<TObject*>(&source)) from = *o;
        }
        auto* dest = dynamic_cast<TPersistent*>(obj);
        if (dest) dest->Assign(dynamic_cast<TPersistent*>(from));
        return true;
    }
    return inherited::CallMethod(obj, name, params);
}

std::unique_ptr<TraParamList> TraTPersistentRTTI::GetParams(const QString& name) const {
    if (raSameName(name, "Assign")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("Source"), daClass, false, false, {},
                          TPersistent::StaticClass());
        return list;
    }
    return inherited::GetParams(name);
}

// --- TraTComponentRTTI -----------------------------------------------------------------------

TClass TraTComponentRTTI::DescribedClass() const {
    return TComponent::StaticClass();
}

void TraTComponentRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (list) list->AddPropName(QStringLiteral("Owner"));
}

bool TraTComponentRTTI::GetPropDescription(TClass cls, const QString& name,
                                           TraPropDescription& desc) const {
    if (raSameName(name, "Owner")) {
        InitClassPropRec(desc, QStringLiteral("Owner"), TComponent::StaticClass(), false);
        return true;
    }
    if (raSameName(name, "Create")) {
        InitConstructorRec(desc, QStringLiteral("Create"), cls);
        return true;
    }
    if (raSameName(name, "Tag")) {
        InitPropRec(desc, QStringLiteral("Tag"), daInteger, false);
        desc.Published = true;
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTComponentRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    if (raSameName(name, "Create")) {
        RequireParams(params, 3, QStringLiteral("TraTComponentRTTI.CallMethod Create"));
        TraValue owner;
        params->ReadParamValue(0, owner);
        TClass cls = params->GetParamRec(1).ParamClass;
        if (!cls || !cls->InheritsFrom(TComponent::StaticClass()))
            ParamError(QStringLiteral("TraTComponentRTTI.CallMethod"),
                       QStringLiteral("Create needs a component class."));
        TObject* ownerObj = std::get<TObject*>(owner);
        params->WriteParamValue(2, cls->Create(ownerObj));
        return true;
    }
    return inherited::CallMethod(obj, name, params);
}

std::unique_ptr<TraParamList> TraTComponentRTTI::GetParams(const QString& name) const {
    if (raSameName(name, "Create")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("Owner"), daClass, false, false, {},
                          TComponent::StaticClass());
        return list;
    }
    return inherited::GetParams(name);
}

bool TraTComponentRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* c = dynamic_cast<TComponent*>(obj);
    if (c && raSameName(name, "Owner")) {
        value = static_cast<TObject*>(c->Owner());
        return true;
    }
    if (c && raSameName(name, "Tag")) {
        value = static_cast<std::int32_t>(c->Tag());
        return true;
    }
    return inherited::GetPropValue(obj, name, value);
}

bool TraTComponentRTTI::SetPropValue(TObject* obj, const QString& name,
                                     const TraValue& value) const {
    auto* c = dynamic_cast<TComponent*>(obj);
    if (c && raSameName(name, "Owner")) return false;
    if (c && raSameName(name, "Tag")) {
        const auto* tag = Slot<std::int32_t>(value);
        if (!tag) return false;
        c->SetTag(*tag);
        return true;
    }
    return inherited::SetPropValue(obj, name, value);
}

// --- TraTppCommunicatorRTTI --------------------------------------------------------------------

TClass TraTppCommunicatorRTTI::DescribedClass() const {
    return TppCommunicator::StaticClass();
}

bool TraTppCommunicatorRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    if (raSameName(name, "UserName")) {
        InitPropRec(desc, QStringLiteral("UserName"), daString, false);
        // Classes that publish it describe it as published.
        desc.Published = cls && cls->FindProperty(name) != nullptr;
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppCommunicatorRTTI::GetPropValue(TObject* obj, const QString& name,
                                          TraValue& value) const {
    auto* c = dynamic_cast<TppCommunicator*>(obj);
    if (c && raSameName(name, "UserName")) {
        value = c->GetUserName();
        return true;
    }
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCommunicatorRTTI::SetPropValue(TObject* obj, const QString& name,
                                          const TraValue& value) const {
    auto* c = dynamic_cast<TppCommunicator*>(obj);
    if (c && raSameName(name, "UserName")) {
        const auto* s = Slot<QString>(value);
        if (!s) return false;
        c->SetUserName(*s);
        return true;
    }
    return inherited::SetPropValue(obj, name, value);
}

// --- TraTppRelativeRTTI ------------------------------------------------------------------------

TClass TraTppRelativeRTTI::DescribedClass() const {
    return TppRelative::StaticClass();
}

bool TraTppRelativeRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    struct Entry {
        const char* name;
        TraDataType code;
        bool readOnly;
    };
    static const Entry entries[] = {
        {"AllChildCount", daInteger, true}, {"ChildCount", daInteger, true},
        {"ChildType", daInteger, false},    {"FreeingChildren", daBoolean, true},
        {"Index", daInteger, true},         {"OrderedChildren", daBoolean, true},
        {"Position", daInteger, false},
    };
    if (raSameName(name, "Parent")) {
        InitClassPropRec(desc, QStringLiteral("Parent"), TppRelative::StaticClass(), false);
        return true;
    }
    for (const Entry& e : entries) {
        if (raSameName(name, e.name)) {
            InitPropRec(desc, QString::fromLatin1(e.name), e.code, e.readOnly);
            return true;
        }
    }
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppRelativeRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* r = dynamic_cast<TppRelative*>(obj);
    if (!r) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "AllChildCount"))
        value = static_cast<std::int32_t>(r->GetAllChildCount());
    else if (raSameName(name, "ChildCount"))
        value = static_cast<std::int32_t>(r->GetChildCount());
    else if (raSameName(name, "ChildType"))
        value = static_cast<std::int32_t>(r->ChildType());
    else if (raSameName(name, "FreeingChildren"))
        value = r->FreeingChildren();
    else if (raSameName(name, "Index") || raSameName(name, "Position"))
        value = static_cast<std::int32_t>(r->GetPosition());
    else if (raSameName(name, "OrderedChildren"))
        value = r->OrderedChildren();
    else if (raSameName(name, "Parent"))
        value = static_cast<TObject*>(r->Parent());
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

bool TraTppRelativeRTTI::SetPropValue(TObject* obj, const QString& name,
                                      const TraValue& value) const {
    auto* r = dynamic_cast<TppRelative*>(obj);
    if (!r) return inherited::SetPropValue(obj, name, value);
    if (raSameName(name, "ChildType") || raSameName(name, "Position")) {
        const auto* n = Slot<std::int32_t>(value);
        if (!n) return false;
        if (raSameName(name, "ChildType"))
            r->SetChildType(*n);
        else
            r->SetPosition(*n);
        return true;
    }
    if (raSameName(name, "Parent")) {
        const auto* o = Slot<TObject*>(value);
        if (!o) return false;
        auto* parent = dynamic_cast<TppRelative*>(*o);
        if (*o && !parent) return false;
        r->SetParent(parent);
        return true;
    }
    for (const char* ro :
         {"AllChildCount", "ChildCount", "FreeingChildren", "Index", "OrderedChildren"})
        if (raSameName(name, ro)) return false;
    return inherited::SetPropValue(obj, name, value);
}
