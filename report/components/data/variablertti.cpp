/*
 * Gives callers access by name to the values, events and cache method of variables, and to the
 * types of system variables. Two static tables pair each name with its data type, reader and
 * writer, while events and SaveToCache are matched by hand beside them. Each lookup tries its own
 * names first and passes what it doesn't know to the inherited class, so a name added here hides
 * an inherited one.
 */
#include "report/components/data/variablertti.h"

#include "report/components/data/systemvariable.h"
#include "report/components/data/variable.h"
#include "report/foundation/eventids.h"
#include "report/model/components/rttitable_p.h"

RL_DEFINE_CLASS(TraTppVariableRTTI) {}
RL_DEFINE_CLASS(TraTppSystemVariableRTTI) {}

namespace {

using V = TppVariable;
using SystemVariable = TppSystemVariable;

// Makes a table writer from a setter whose parameter type is exactly T. SetAsString and SetValue
// take const references and so don't fit; their rows carry a lambda of their own.
template <class T, void (V::*Set)(T)> auto Writer() {
    return raSetter<V, T>([](V* v, T value) { (v->*Set)(value); });
}

// The typed readers return their field as it stands, without converting and whatever DataType
// says; only Value goes through GetValue and follows DataType. AsDateTime, AsDate and AsTime share
// the DateTime field and one setter, so a write through one is seen through the other two.
const TraTable<V>& VariableTable() {
    // Built on the first call and shared afterwards, so it doesn't depend on the order in which
    // static objects are initialised.
    static const TraTable<V> table = {
        {"AsBoolean", daBoolean, false, [](V* v) { return TraValue(v->Values().Boolean); },
         Writer<bool, &V::SetAsBoolean>()},
        {"AsChar", daChar, false, [](V* v) { return TraValue(v->Values().Char); },
         Writer<QChar, &V::SetAsChar>()},
        {"AsCurrency", daCurrency, false, [](V* v) { return TraValue(v->Values().CurrencyValue); },
         Writer<Currency, &V::SetAsCurrency>()},
        {"AsDateTime", daDateTime, false, [](V* v) { return TraValue(v->Values().DateTime); },
         Writer<double, &V::SetAsDateTime>()},
        {"AsDate", daDate, false, [](V* v) { return TraValue(v->Values().DateTime); },
         Writer<double, &V::SetAsDateTime>()},
        {"AsTime", daTime, false, [](V* v) { return TraValue(v->Values().DateTime); },
         Writer<double, &V::SetAsDateTime>()},
        {"AsDouble", daDouble, false, [](V* v) { return TraValue(v->Values().Double); },
         Writer<double, &V::SetAsDouble>()},
        {"AsExtended", daExtended, false, [](V* v) { return TraValue(v->Values().Extended); },
         Writer<double, &V::SetAsExtended>()},
        {"AsInteger", daInteger, false, [](V* v) { return raInt(v->Values().Integer); },
         raSetter<V, std::int32_t>([](V* v, std::int32_t value) { v->SetAsInteger(value); })},
        {"AsSingle", daSingle, false, [](V* v) { return TraValue(v->Values().Single); },
         Writer<float, &V::SetAsSingle>()},
        {"AsString", daString, false, [](V* v) { return TraValue(v->Values().String); },
         raSetter<V, QString>([](V* v, const QString& value) { v->SetAsString(value); })},
        {"Value", daVariant, false, [](V* v) { return TraValue(v->GetValue()); },
         raSetter<V, Variant>([](V* v, const Variant& value) { v->SetValue(value); })},
    };
    return table;
}

// OldOnCalc has no event id; its -1 makes the last argument of InitEventRec false in
// GetPropDescription.
const TraEventName kVariableEvents[] = {
    {"OnCalc", ppevCalc},
    {"OnReset", ppevReset},
    {"OldOnCalc", -1},
};

// DataType has a null writer and can't be set through this table; VarType can.
const TraTable<SystemVariable>& SystemVariableTable() {
    static const TraTable<SystemVariable> table = {
        {"DataType", daEnumerated, false,
         [](SystemVariable* s) { return raEnum(s->GetDataType()); }, nullptr, nullptr,
         "TppDataType"},
        {"VarType", daEnumerated, true, [](SystemVariable* s) { return raEnum(s->VarType()); },
         raSetter<SystemVariable, std::uint8_t>([](SystemVariable* s, std::uint8_t value) {
             // The value is unsigned, so the upper bound is the only check needed before the cast.
             // A number above vtTime leaves the variable as it was.
             if (value <= vtTime) s->SetVarType(static_cast<TppVarType>(value));
         }),
         nullptr, "TppVarType"},
    };
    return table;
}

} // namespace

// --- variable -----------------------------------------------------------------------------------

TClass TraTppVariableRTTI::DescribedClass() const {
    return TppVariable::StaticClass();
}

void TraTppVariableRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // The inherited call runs even without a list; only the additions here need one.
    if (!list) return;
    for (const auto& e : VariableTable())
        list->AddPropName(QLatin1String(e.Name));
    list->AddMethodName(QStringLiteral("SaveToCache"));
}

void TraTppVariableRTTI::GetEventList(TObject* obj, TraPropList* list) const {
    inherited::GetEventList(obj, list);
    if (list) list->AddPropName(QStringLiteral("OldOnCalc"));
}

// Tries events, then the method, then the value table; the first match fills desc and ends the
// search.
bool TraTppVariableRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kVariableEvents, name)) {
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, e->EventID >= 0);
        return true;
    }
    if (raSameName(name, "SaveToCache")) {
        InitMethodRec(desc, QStringLiteral("SaveToCache"));
        return true;
    }
    if (raDescribe(*this, VariableTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// OnCalc and OnReset share one signature, a Variant named Value. The caller owns the returned
// list; names not matched here, OldOnCalc among them, are left to the inherited class.
std::unique_ptr<TraParamList> TraTppVariableRTTI::GetParams(const QString& name) const {
    auto list = std::make_unique<TraParamList>();
    if (raSameName(name, "OnCalc") || raSameName(name, "OnReset"))
        list->AppendParam(QStringLiteral("Value"), daVariant, true);
    else if (raSameName(name, "SaveToCache"))
        list->AppendParam(QStringLiteral("aCachePageNo"), daInteger);
    else
        return inherited::GetParams(name);
    return list;
}

// Runs SaveToCache on a variable. Another object or another method name goes to the inherited
// class, whereas a bad argument ends here with false.
bool TraTppVariableRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* variable = dynamic_cast<TppVariable*>(obj);
    if (!variable || !raSameName(name, "SaveToCache"))
        return inherited::CallMethod(obj, name, params);
    if (!params || params->Count() < 1) return false;
    TraValue page;
    params->ReadParamValue(0, page);
    // Null when the argument holds no integer; the call is then refused rather than made with a
    // made-up page number.
    const std::int32_t* no = raInteger(page);
    if (!no) return false;
    variable->SaveToCache(*no);
    return true;
}

bool TraTppVariableRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(VariableTable(), dynamic_cast<V*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppVariableRTTI::SetPropValue(TObject* obj, const QString& name,
                                      const TraValue& value) const {
    // Tells a name the table knows from a write that succeeded. For a known name the result of the
    // write is final, even when false; only an unknown name goes on to the inherited class.
    bool handled = false;
    const bool done = raWriteThrough(VariableTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- system variable ----------------------------------------------------------------------------

TClass TraTppSystemVariableRTTI::DescribedClass() const {
    return TppSystemVariable::StaticClass();
}

void TraTppSystemVariableRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (list) list->AddPropName(QStringLiteral("DataType"));
}

bool TraTppSystemVariableRTTI::GetPropDescription(TClass cls, const QString& name,
                                                  TraPropDescription& desc) const {
    // No event or method is matched by hand for system variables, so the table comes straight
    // before the inherited lookup.
    if (raDescribe(*this, SystemVariableTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppSystemVariableRTTI::GetPropValue(TObject* obj, const QString& name,
                                            TraValue& value) const {
    if (raRead(SystemVariableTable(), dynamic_cast<SystemVariable*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppSystemVariableRTTI::SetPropValue(TObject* obj, const QString& name,
                                            const TraValue& value) const {
    bool handled = false;
    // Same rule as for variables: once the table has handled the name, a failed write isn't tried
    // again in the inherited class.
    const bool done = raWriteThrough(SystemVariableTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
