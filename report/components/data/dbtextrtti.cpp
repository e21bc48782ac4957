/*
 * Gives access by name to the properties and methods of data-aware texts and calculations. Two
 * tables pair each property name with a getter and, where writing is possible, a setter. Each
 * lookup tries the table of its own class first and then the inherited class, so a calculation
 * also answers to the names of a plain data text. Methods are not in the tables: they are listed
 * in kMethods and dispatched in CallMethod.
 */
#include "report/components/data/dbtextrtti.h"

#include "platform/core/exceptions.h"
#include "platform/core/variant.h"
#include "report/components/data/dbcalc.h"
#include "report/foundation/eventids.h"
#include "report/model/components/rttitable_p.h"

RL_DEFINE_CLASS(TraTppDBTextRTTI) {}
RL_DEFINE_CLASS(TraTppDBCalcRTTI) {}

namespace {

using DBText = TppDBText;
using C = TppDBCalc;

const TraTable<DBText>& DBTextTable() {
    // Built on the first call and then shared. The third entry of a row marks it read-only; in
    // this table those rows have no setter.
    static const TraTable<DBText> table = {
        {"FieldValue", daVariant, true, [](DBText* d) { return TraValue(d->GetFieldValue()); }},
        {"AlreadyPrinted", daBoolean, true,
         [](DBText* d) { return TraValue(d->AlreadyPrinted()); }},
        {"BlankWhenZero", daBoolean, false, [](DBText* d) { return TraValue(d->BlankWhenZero()); },
         raSetter<DBText, bool>([](DBText* d, bool v) { d->SetBlankWhenZero(v); })},
        {"FirstPage", daInteger, true, [](DBText* d) { return raInt(d->FirstPage()); }},
        {"PriorValue", daString, true, [](DBText* d) { return TraValue(d->PriorValue()); }},
        {"PriorValueSame", daBoolean, true,
         [](DBText* d) { return TraValue(d->PriorValueSame()); }},
        {"ReprintOnSubsequent", daBoolean, false,
         [](DBText* d) { return TraValue(d->ReprintOnSubsequent()); },
         raSetter<DBText, bool>([](DBText* d, bool v) { d->SetReprintOnSubsequent(v); })},
        {"SuppressRepeatedValues", daBoolean, false,
         [](DBText* d) { return TraValue(d->SuppressRepeatedValues()); },
         raSetter<DBText, bool>([](DBText* d, bool v) { d->SetSuppressRepeatedValues(v); })},
    };
    return table;
}

// Described read-only, yet a write is carried out: any variant that converts to a number.
bool WriteValue(C* c, const TraValue& v) {
    // A value held as a plain double or string instead of a Variant is refused with false, and the
    // calculation stays unchanged.
    const Variant* value = std::get_if<Variant>(&v);
    if (!value) return false;
    c->SetValue(value->AsDouble());
    return true;
}

const TraTable<C>& DBCalcTable() {
    static const TraTable<C> table = {
        {"Value", daVariant, true, [](C* c) { return TraValue(Variant(c->Value())); }, &WriteValue},
        {"Divisor", daDouble, false, [](C* c) { return TraValue(c->Divisor()); },
         raSetter<C, double>([](C* c, double v) { c->SetDivisor(v); })},
        {"DBCalcType", daEnumerated, false, [](C* c) { return raEnum(c->DBCalcType()); },
         [](C* c, const TraValue& v) {
             const std::uint8_t* n = raOrdinal(v);
             // The ordinal is unsigned, so only the upper bound needs a test. It relies on
             // dcAverage being the last enumerator; a type added after it would be refused here.
             if (!n || *n > dcAverage) return false;
             c->SetDBCalcType(static_cast<TppDBCalcType>(*n));
             return true;
         },
         nullptr, "TppDBCalcType"},
    };
    return table;
}

// Feeds both the property list and the descriptions. A name added here also needs a branch in
// CallMethod, and one in GetParams if it takes parameters or returns a result.
const char* const kMethods[] = {"Clear", "GetLookAheadKey", "GetLookAheadValue"};

} // namespace

// --- data-aware text ----------------------------------------------------------------------------

TClass TraTppDBTextRTTI::DescribedClass() const {
    return TppDBText::StaticClass();
}

void TraTppDBTextRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // Only this name is added to the list; the other rows of DBTextTable are still found when
    // asked for by name.
    if (list) list->AddPropName(QStringLiteral("FieldValue"));
}

bool TraTppDBTextRTTI::GetPropDescription(TClass cls, const QString& name,
                                          TraPropDescription& desc) const {
    // The table comes first, so its row wins over an inherited description of the same name.
    if (raDescribe(*this, DBTextTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

bool TraTppDBTextRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(DBTextTable(), dynamic_cast<DBText*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppDBTextRTTI::SetPropValue(TObject* obj, const QString& name,
                                    const TraValue& value) const {
    // Tells a name this table lacks from a write it refused. Once handled is set, even a false
    // result is final and the inherited class is not tried.
    bool handled = false;
    const bool done = raWriteThrough(DBTextTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- data calculation ---------------------------------------------------------------------------

TClass TraTppDBCalcRTTI::DescribedClass() const {
    return TppDBCalc::StaticClass();
}

void TraTppDBCalcRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // The inherited call comes before this test, so it receives a null list as well.
    if (!list) return;
    list->AddPropName(QStringLiteral("Value"));
    for (const char* n : kMethods)
        list->AddMethodName(QLatin1String(n));
}

bool TraTppDBCalcRTTI::GetPropDescription(TClass cls, const QString& name,
                                          TraPropDescription& desc) const {
    if (raSameName(name, "OnCalc")) {
        InitEventRec(desc, QStringLiteral("OnCalc"), ppevCalc, false);
        return true;
    }
    for (const char* n : kMethods) {
        if (raSameName(name, n)) {
            // Clear alone passes false: the other two return a string, which GetParams lists as
            // their Result.
            InitMethodParams(desc, QLatin1String(n), !raSameName(name, "Clear"));
            return true;
        }
    }
    if (raDescribe(*this, DBCalcTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// The order of the parameters is the order CallMethod indexes them by, with Result last:
// GetLookAheadValue has its key at 0 and its result at 1.
std::unique_ptr<TraParamList> TraTppDBCalcRTTI::GetParams(const QString& name) const {
    if (raSameName(name, "GetLookAheadKey")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("Result"), daString);
        return list;
    }
    if (raSameName(name, "GetLookAheadValue")) {
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("aLookAheadKey"), daString, false, true);
        list->AppendParam(QStringLiteral("Result"), daString);
        return list;
    }
    return inherited::GetParams(name);
}

bool TraTppDBCalcRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* calc = dynamic_cast<TppDBCalc*>(obj);
    if (!calc) return inherited::CallMethod(obj, name, params);
    // Throws when the list is missing or too short, before any parameter is touched; a longer list
    // is accepted. The count includes the place for the result.
    auto need = [&](int count) {
        if (!params || params->Count() < count)
            throw EInvalidOperation(
                QStringLiteral("TraTppDBCalcRTTI.CallMethod: %1 needs %2 parameters.")
                    .arg(name)
                    .arg(count));
    };
    if (raSameName(name, "Clear")) {
        // Clear is the script name for Reset, so it does all that a reset by the group does.
        calc->Reset();
    } else if (raSameName(name, "GetLookAheadKey")) {
        need(1);
        params->WriteParamValue(0, calc->GetLookAheadKey());
    } else if (raSameName(name, "GetLookAheadValue")) {
        need(2);
        TraValue key;
        params->ReadParamValue(0, key);
        const QString* text = raString(key);
        // A key that is not a string is looked up as an empty key instead of raising an error.
        params->WriteParamValue(1, calc->GetLookAheadValue(text ? *text : QString()));
    } else {
        return inherited::CallMethod(obj, name, params);
    }
    return true;
}

bool TraTppDBCalcRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // For example, BlankWhenZero asked of a calculation is not in DBCalcTable, so the inherited
    // call finds it in DBTextTable.
    if (raRead(DBCalcTable(), dynamic_cast<C*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppDBCalcRTTI::SetPropValue(TObject* obj, const QString& name,
                                    const TraValue& value) const {
    bool handled = false;
    const bool done = raWriteThrough(DBCalcTable(), obj, name, value, handled);
    // As for plain texts, a refused write ends here: a DBCalcType beyond the last enumerator
    // returns false and is not offered to the inherited class.
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
