/*
 * Lets callers that know only a name read, set, describe and call members of data pipelines and
 * fields. GetPropDescription says what a name is, GetParams gives the parameter layout of a
 * method, and GetPropValue, SetPropValue and CallMethod cast the object to its concrete type and
 * act on it. The two classes keep no state here; they share constant name tables, so a member is
 * usually spread over several functions that must agree on its name, type and slot order. A name
 * or object type that is not handled here goes on to the inherited class.
 */
#include "report/model/data/datartti.h"
#include "report/model/data/dataview.h"

#include "platform/core/exceptions.h"
#include "platform/graphics/graphic.h"
#include "report/foundation/eventids.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"

RL_DEFINE_CLASS(TraTppDataPipelineRTTI) {}
RL_DEFINE_CLASS(TraTppFieldRTTI) {}

namespace {

// Ties each event name to its numbered id. GetPropDescription searches this table after the
// properties and methods and copies the id into the description, so a wrong pairing would describe
// one event under another's number.
const TraEventName kPipelineEvents[] = {
    {"AfterClose", ppevAfterClose},
    {"AfterOpen", ppevAfterOpen},
    {"BeforeClose", ppevBeforeClose},
    {"BeforeOpen", ppevBeforeOpen},
    {"OnRecordPositionChange", ppevRecordPositionChange},
    {"OnMasterRecordPositionChange", ppevMasterRecordPositionChange},
    {"OnTraversal", ppevPipelineTraversal},
    {"OnGotoBookmark", ppevGotoBookmark},
    {"OnDataChange", ppevDataChange},
    {"OnFirst", ppevFirst},
    {"OnNext", ppevNext},
    {"OnPrior", ppevPrior},
    {"OnLast", ppevLast},
};

// One simple property. GetPropDescription builds its description from the row, and SetPropValue
// uses readOnly to refuse writes. Reading does not use the table: a new row also needs a branch in
// GetPropValue, and in SetPropValue too if it is writable.
struct PropEntry {
    const char* name;
    TraDataType code;
    bool readOnly;
};
// Only SkipWhenNoRecords and Visible can be written, and SetPropValue has a branch for exactly
// these two.
const PropEntry kPipelineProps[] = {
    {"Active", daBoolean, true},
    {"BOF", daBoolean, true},
    {"EOF", daBoolean, true},
    {"DataTraversed", daBoolean, true},
    {"SkipWhenNoRecords", daBoolean, false},
    {"TraversalCount", daInteger, true},
    {"Visible", daBoolean, false},
    {"FieldCount", daInteger, true},
    {"LinkCount", daInteger, true},
    {"FirstRecord", daBoolean, true},
    {"LastRecord", daBoolean, true},
    {"NoRecords", daBoolean, true},
};

// Functions called by name with parameters; the indexed ones read like array properties.
const char* const kIndexedMethods[] = {"FieldValues", "FieldObjects", "Fields", "Links"};
// These three end their parameter list with a Result. FreeLinks has none, which is why
// GetPropDescription describes it apart, with false in place of true.
const char* const kPlainMethods[] = {"GetFieldValue", "AddLink", "IsLinked"};

// The count includes the Result slot: AddLink takes three arguments but reports that it needs 4
// parameters.
[[noreturn]] void TooFewParams(const QString& name, int count) {
    throw EInvalidOperation(QStringLiteral("TraTppDataPipelineRTTI.CallMethod: %1 needs %2 "
                                           "parameters.")
                                .arg(name)
                                .arg(count));
}

// Gives an empty string when the slot holds something other than text; nothing is converted, so a
// number in the slot does not become its digits.
QString TextParam(TraParamList* params, int index) {
    TraValue v;
    params->ReadParamValue(index, v);
    const QString* s = std::get_if<QString>(&v);
    return s ? *s : QString();
}

// Gives -1 when the slot does not hold a 32-bit integer. The callers' range check rejects -1, so a
// wrongly typed index ends as a null object and not as element 0.
int Int32Param(TraParamList* params, int index) {
    TraValue v;
    params->ReadParamValue(index, v);
    const std::int32_t* n = std::get_if<std::int32_t>(&v);
    return n ? *n : -1;
}

} // namespace

// Swaps an empty or null value for the zero of its type, so that an expression can calculate or
// join text with it. A null dtInteger becomes 0, a null dtMemo an empty string and a null
// dtBoolean false; a real value passes through unchanged.
Variant ppNeutralFieldValue(TppDataType dataType, const Variant& value) {
    if (!value.IsEmpty() && !value.IsNull()) return value;
    switch (dataType) {
    case dtBoolean:
        return Variant(false);
    case dtDate:
    case dtTime:
    case dtDateTime:
    case dtInteger:
    case dtSingle:
    case dtDouble:
    case dtExtended:
    case dtCurrency:
    case dtLongint:
        return Variant(0);
    case dtChar:
    case dtString:
    case dtMemo:
        return Variant(QString());
    // Types without a natural zero keep their empty or null value.
    default:
        return value;
    }
}

// --- TraTppDataPipelineRTTI ---------------------------------------------------------------------

TClass TraTppDataPipelineRTTI::DescribedClass() const {
    return TppDataPipeline::StaticClass();
}

// The inherited call comes first and is made even without a list; the null check protects only the
// additions below. The names added are fewer than those GetPropDescription answers: Active and
// Links, for instance, are described there but not added here.
void TraTppDataPipelineRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : {"FieldObjects", "FieldValues", "GetFieldValue"})
        list->AddMethodName(QLatin1String(n));
    for (const char* n : {"FirstRecord", "LastRecord", "NoRecords"})
        list->AddPropName(QLatin1String(n));
    for (const char* n : {"IsLinked", "AddLink", "FreeLinks"})
        list->AddMethodName(QLatin1String(n));
}

// The order of the slots is a contract with CallMethod, which reads and writes them by number.
// Result is the last slot in each list built here, and an empty name means FieldValues, as it does
// in CallMethod and GetPropDescription.
std::unique_ptr<TraParamList> TraTppDataPipelineRTTI::GetParams(const QString& name) const {
    auto list = std::make_unique<TraParamList>();
    if (name.isEmpty() || raSameName(name, "FieldValues") || raSameName(name, "GetFieldValue")) {
        list->AppendParam("FieldName", daString);
        list->AppendParam("Result", daVariant);
    } else if (raSameName(name, "FieldObjects")) {
        list->AppendParam("FieldName", daString);
        list->AppendParam("Result", daClass, false, false, {}, TppField::StaticClass());
    } else if (raSameName(name, "Fields")) {
        list->AppendParam("Index", daInteger);
        list->AppendParam("Result", daClass, false, false, {}, TppField::StaticClass());
    } else if (raSameName(name, "Links")) {
        list->AppendParam("Index", daInteger);
        list->AppendParam("Result", daClass, false, false, {}, TppMasterFieldLink::StaticClass());
    } else if (raSameName(name, "AddLink")) {
        // CallMethod reads the master from slot 0 and the two aliases from slots 1 and 2, then
        // writes the new link to slot 3.
        list->AppendParam("MasterPipeline", daClass, false, false, {},
                          TppDataPipeline::StaticClass());
        list->AppendParam("MasterFieldAlias", daString);
        list->AppendParam("DetailFieldAlias", daString);
        list->AppendParam("Result", daClass, false, false, {}, TppMasterFieldLink::StaticClass());
    } else if (raSameName(name, "IsLinked")) {
        // With no arguments, Result is slot 0 here.
        list->AppendParam("Result", daBoolean);
    } else {
        return inherited::GetParams(name);
    }
    return list;
}

// Tries the simple properties first, then the class-typed ones, the methods and the events, and
// asks the inherited class last. True means desc has been filled in.
bool TraTppDataPipelineRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    for (const PropEntry& e : kPipelineProps) {
        if (raSameName(name, e.name)) {
            // The description carries the table's spelling of the name, not the caller's.
            InitPropRec(desc, QLatin1String(e.name), e.code, e.readOnly);
            return true;
        }
    }
    if (raSameName(name, "DataView")) {
        InitClassPropRec(desc, QStringLiteral("DataView"), TComponent::StaticClass(), true);
    } else if (raSameName(name, "CurrentField")) {
        InitClassPropRec(desc, QStringLiteral("CurrentField"), TppField::StaticClass(), true);
    } else if (raSameName(name, "MasterDataPipeline")) {
        // A concrete pipeline that publishes the master describes it as published.
        if (inherited::GetPropDescription(cls, name, desc)) return true;
        // Reached only if the inherited lookup does not know the name. The property is described
        // as writable, and SetPropValue leaves the writing to the inherited class.
        InitClassPropRec(desc, QStringLiteral("MasterDataPipeline"), TppDataPipeline::StaticClass(),
                         false);
    } else if (name.isEmpty()) {
        // An empty name stands for FieldValues, so a pipeline indexed directly by a field name
        // reads that field's value.
        InitMethodRec(desc, QStringLiteral("FieldValues"));
    } else if (raSameName(name, "FreeLinks")) {
        InitMethodParams(desc, QStringLiteral("FreeLinks"), false);
    } else {
        for (const char* n : kIndexedMethods) {
            if (raSameName(name, n)) {
                InitMethodRec(desc, QLatin1String(n));
                return true;
            }
        }
        for (const char* n : kPlainMethods) {
            if (raSameName(name, n)) {
                InitMethodParams(desc, QLatin1String(n), true);
                return true;
            }
        }
        // The whole row is needed, not just a match, because the event id goes into the
        // description with the name.
        if (const TraEventName* e = raFindByName(kPipelineEvents, name)) {
            InitEventRec(desc, QLatin1String(e->Name), e->EventID, false);
            return true;
        }
        return inherited::GetPropDescription(cls, name, desc);
    }
    return true;
}

// Arguments are read from the leading slots and the result is written into the last slot that
// GetParams lays out. True means the call was handled here; an object that is not a pipeline, or
// an unknown method, is left to the inherited class.
bool TraTppDataPipelineRTTI::CallMethod(TObject* obj, const QString& name,
                                        TraParamList* params) const {
    auto* pipeline = dynamic_cast<TppDataPipeline*>(obj);
    if (!pipeline) return inherited::CallMethod(obj, name, params);
    // Must run before any slot is touched, since it also catches a null params. Extra parameters
    // are accepted; too few raise EInvalidOperation.
    auto need = [&](int n) {
        if (!params || params->Count() < n) TooFewParams(name, n);
    };
    if (name.isEmpty() || raSameName(name, "FieldValues")) {
        need(2);
        // The text goes through GetFieldName once, and the result serves both lookups below, so
        // the type that picks the neutral value belongs to the field that was read.
        QString field = pipeline->GetFieldName(TextParam(params, 0));
        params->WriteParamValue(1, ppNeutralFieldValue(pipeline->GetFieldDataType(field),
                                                       pipeline->GetFieldValue(field)));
    } else if (raSameName(name, "GetFieldValue")) {
        need(2);
        // Hands back the value as it is: a null integer field stays null here, where FieldValues
        // gives 0. Scripts that must tell null from zero depend on this difference.
        params->WriteParamValue(1, pipeline->GetFieldValue(TextParam(params, 0)));
    } else if (raSameName(name, "FieldObjects")) {
        need(2);
        params->WriteParamValue(
            1, static_cast<TObject*>(pipeline->GetFieldObject(TextParam(params, 0))));
    } else if (raSameName(name, "Fields")) {
        need(2);
        int index = Int32Param(params, 0);
        // With three fields, indexes 0 to 2 reach Fields; 3 or -1 writes a null object and raises
        // nothing.
        bool inRange = index >= 0 && index < pipeline->GetFieldCount();
        params->WriteParamValue(1,
                                static_cast<TObject*>(inRange ? pipeline->Fields(index) : nullptr));
    } else if (raSameName(name, "Links")) {
        need(2);
        int index = Int32Param(params, 0);
        // Same rule as for Fields, measured against the number of links.
        bool inRange = index >= 0 && index < pipeline->GetLinkCount();
        params->WriteParamValue(1,
                                static_cast<TObject*>(inRange ? pipeline->Links(index) : nullptr));
    } else if (raSameName(name, "AddLink")) {
        need(4);
        TraValue master;
        params->ReadParamValue(0, master);
        TObject* const* masterObj = std::get_if<TObject*>(&master);
        // Null when the slot holds no object or holds one that is not a pipeline. The cast matters
        // because the parameter can carry an object of another class.
        auto* masterPipeline = masterObj ? dynamic_cast<TppDataPipeline*>(*masterObj) : nullptr;
        params->WriteParamValue(
            3, static_cast<TObject*>(
                   pipeline->AddLink(masterPipeline, TextParam(params, 1), TextParam(params, 2))));
    } else if (raSameName(name, "IsLinked")) {
        need(1);
        params->WriteParamValue(0, pipeline->IsLinked());
    } else if (raSameName(name, "FreeLinks")) {
        // Neither reads nor writes a slot, so it makes no parameter check and works with a null
        // params.
        pipeline->FreeLinks();
    } else {
        return inherited::CallMethod(obj, name, params);
    }
    return true;
}

// Each value is asked from the live pipeline at the time of the call. Objects are cast to TObject*
// and counts to a 32-bit integer, the forms in which CallMethod's helpers look for them in a
// TraValue. FirstRecord, LastRecord and NoRecords are flags of the record state, not members of
// their own.
bool TraTppDataPipelineRTTI::GetPropValue(TObject* obj, const QString& name,
                                          TraValue& value) const {
    auto* p = dynamic_cast<TppDataPipeline*>(obj);
    if (!p) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "Active"))
        value = p->GetActive();
    else if (raSameName(name, "BOF"))
        value = p->GetBOF();
    else if (raSameName(name, "EOF"))
        value = p->GetEOF();
    else if (raSameName(name, "DataTraversed"))
        value = p->DataTraversed();
    else if (raSameName(name, "DataView"))
        value = static_cast<TObject*>(p->GetDataView());
    else if (raSameName(name, "SkipWhenNoRecords"))
        value = p->SkipWhenNoRecords();
    else if (raSameName(name, "TraversalCount"))
        value = static_cast<std::int32_t>(p->TraversalCount());
    else if (raSameName(name, "Visible"))
        value = p->Visible();
    else if (raSameName(name, "CurrentField"))
        value = static_cast<TObject*>(p->GetCurrentField());
    else if (raSameName(name, "FieldCount"))
        value = static_cast<std::int32_t>(p->GetFieldCount());
    else if (raSameName(name, "MasterDataPipeline"))
        value = static_cast<TObject*>(p->MasterDataPipeline());
    else if (raSameName(name, "LinkCount"))
        value = static_cast<std::int32_t>(p->GetLinkCount());
    else if (raSameName(name, "FirstRecord"))
        value = p->HasRecordState(rsFirstRecord);
    else if (raSameName(name, "LastRecord"))
        value = p->HasRecordState(rsLastRecord);
    else if (raSameName(name, "NoRecords"))
        value = p->HasRecordState(rsNoRecords);
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

// False means the write was refused and the pipeline is unchanged. Names that are read-only here
// are stopped before the inherited setter can see them.
bool TraTppDataPipelineRTTI::SetPropValue(TObject* obj, const QString& name,
                                          const TraValue& value) const {
    auto* p = dynamic_cast<TppDataPipeline*>(obj);
    if (!p) return inherited::SetPropValue(obj, name, value);
    if (raSameName(name, "SkipWhenNoRecords") || raSameName(name, "Visible")) {
        // Only a real boolean is accepted; an integer 1 is refused, not converted.
        const bool* b = std::get_if<bool>(&value);
        if (!b) return false;
        if (raSameName(name, "Visible"))
            p->SetVisible(*b);
        else
            p->SetSkipWhenNoRecords(*b);
        return true;
    }
    // The writable rows have already returned above, so this loop only has to find the read-only
    // ones.
    for (const PropEntry& e : kPipelineProps)
        if (e.readOnly && raSameName(name, e.name)) return false;
    // These two are read-only as well, but hold objects and so have no row in the table.
    if (raSameName(name, "DataView") || raSameName(name, "CurrentField")) return false;
    return inherited::SetPropValue(obj, name, value);
}

// --- TraTppFieldRTTI ----------------------------------------------------------------------------

namespace {
// Serves both to list the names and to refuse writes to them. A name added here also needs a
// branch in GetPropDescription and in GetPropValue.
const char* const kFieldValueNames[] = {"AsDouble", "AsPicture",    "AsString",
                                        "IsNull",   "DataPipeline", "Value"};
}

TClass TraTppFieldRTTI::DescribedClass() const {
    return TppField::StaticClass();
}

void TraTppFieldRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : kFieldValueNames)
        list->AddPropName(QLatin1String(n));
}

// All six names are described as read-only, in step with SetPropValue below.
bool TraTppFieldRTTI::GetPropDescription(TClass cls, const QString& name,
                                         TraPropDescription& desc) const {
    if (raSameName(name, "AsDouble"))
        InitPropRec(desc, QStringLiteral("AsDouble"), daDouble, true);
    else if (raSameName(name, "AsPicture"))
        InitClassPropRec(desc, QStringLiteral("AsPicture"), TPicture::StaticClass(), true);
    else if (raSameName(name, "AsString"))
        InitPropRec(desc, QStringLiteral("AsString"), daString, true);
    else if (raSameName(name, "IsNull"))
        InitPropRec(desc, QStringLiteral("IsNull"), daBoolean, true);
    else if (raSameName(name, "DataPipeline"))
        InitClassPropRec(desc, QStringLiteral("DataPipeline"), TppDataPipeline::StaticClass(),
                         true);
    else if (raSameName(name, "Value"))
        InitPropRec(desc, QStringLiteral("Value"), daVariant, true);
    else
        return inherited::GetPropDescription(cls, name, desc);
    return true;
}

// The result takes the type promised by GetPropDescription: AsPicture and DataPipeline give
// objects, while Value passes on the field's own variant, which can be null when AsString still
// gives text.
bool TraTppFieldRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    auto* f = dynamic_cast<TppField*>(obj);
    if (!f) return inherited::GetPropValue(obj, name, value);
    if (raSameName(name, "AsDouble"))
        value = f->AsDouble();
    else if (raSameName(name, "AsPicture"))
        value = static_cast<TObject*>(f->AsPicture());
    else if (raSameName(name, "AsString"))
        value = f->AsString();
    else if (raSameName(name, "IsNull"))
        value = f->IsNull();
    else if (raSameName(name, "DataPipeline"))
        value = static_cast<TObject*>(f->GetDataPipeline());
    else if (raSameName(name, "Value"))
        value = f->Value();
    else
        return inherited::GetPropValue(obj, name, value);
    return true;
}

// For a field, the six value names are refused outright, so a script cannot change data through
// them. Other names, and objects that are not fields, go to the inherited setter.
bool TraTppFieldRTTI::SetPropValue(TObject* obj, const QString& name, const TraValue& value) const {
    if (dynamic_cast<TppField*>(obj))
        for (const char* n : kFieldValueNames)
            if (raSameName(name, n)) return false;
    return inherited::SetPropValue(obj, name, value);
}
