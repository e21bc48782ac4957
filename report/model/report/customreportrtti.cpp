/*
 * Answers questions about a TppCustomReport by name: which properties, events and methods there
 * are, what types they have, and how to read, write or call them. One table, Entries, serves
 * GetPropDescription, GetPropValue and SetPropValue, so a property added there is described and
 * readable at once. Methods work in two steps: GetParams lays out the parameter list, and
 * CallMethod reads the arguments and writes the result by position in that same list. A name that
 * is not handled here goes on to the inherited class.
 */
#include "report/model/report/customreportrtti.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <functional>
#include <vector>

RL_DEFINE_CLASS(TraTppCustomReportRTTI) {}

namespace {

using CustomReport = TppCustomReport;

// One property of the table. Code must agree with the type of value that Get puts into the
// TraValue, because GetPropDescription reports Code without running the getter. ReadOnly goes only
// into the description: SetPropValue picks the writable property by name, so another writable
// entry needs its own branch there.
struct TEntry {
    const char* Name;
    TraDataType Code;
    bool ReadOnly;
    std::function<TraValue(CustomReport*)> Get;
    // Required for a daClass entry, since GetPropDescription calls it unchecked. Being a function,
    // it is asked at each description and not when the table is built, so FormClass looks TForm up
    // anew each time.
    TClass (*Class)() = nullptr; // code 14
};

// The cast fixes the stored type as std::int32_t, the type ParamAsInt looks for first.
TraValue Int(int value) {
    return TraValue(static_cast<std::int32_t>(value));
}

// The parameter type turns engine, report and form pointers into TObject* before the value is
// made, so all of them are stored as the same pointer type.
TraValue Obj(TObject* value) {
    return TraValue(value);
}

// With no class found under TForm, the designer property is described as a plain TComponent, so
// its description still has a class.
TClass FormClass() {
    TClass cls = GetClass(QStringLiteral("TForm"));
    return cls ? cls : TComponent::StaticClass();
}

// Built on the first call and kept until the program ends, so pointers to its entries stay valid.
// AbsolutePage and AbsolutePageNo read the same number, as do Page and PageNo. The getters use the
// report unchecked, so callers must pass one that is not null.
const std::vector<TEntry>& Entries() {
    static const std::vector<TEntry> entries = {
        {"AbsolutePage", daInteger, true, [](CustomReport* r) { return Int(r->AbsolutePageNo()); }},
        {"AbsolutePageNo", daInteger, true,
         [](CustomReport* r) { return Int(r->AbsolutePageNo()); }},
        {"AbsolutePageCount", daInteger, true,
         [](CustomReport* r) { return Int(r->AbsolutePageCount()); }},
        {"BandCount", daInteger, true, [](CustomReport* r) { return Int(r->BandCount()); }},
        {"CurrentColumn", daInteger, true, [](CustomReport* r) { return Int(r->CurrentColumn()); }},
        {"DonePrinting", daBoolean, true,
         [](CustomReport* r) { return TraValue(r->DonePrinting()); }},
        {"Engine", daClass, true, [](CustomReport* r) { return Obj(r->Engine()); },
         &TppCustomEngine::StaticClass},
        {"FirstPass", daBoolean, true, [](CustomReport* r) { return TraValue(r->FirstPass()); }},
        {"GroupCount", daInteger, true, [](CustomReport* r) { return Int(r->GroupCount()); }},
        {"MainReport", daClass, true, [](CustomReport* r) { return Obj(r->GetMainReport()); },
         &TppCustomReport::StaticClass},
        {"mmColumnWidth", daInteger, true, [](CustomReport* r) { return Int(r->mmColumnWidth()); }},
        {"Modified", daBoolean, false, [](CustomReport* r) { return TraValue(r->Modified()); }},
        {"Page", daInteger, true, [](CustomReport* r) { return Int(r->PageNo()); }},
        {"PageNo", daInteger, true, [](CustomReport* r) { return Int(r->PageNo()); }},
        {"PageBandCount", daInteger, true, [](CustomReport* r) { return Int(r->PageBandCount()); }},
        {"PageCount", daInteger, true, [](CustomReport* r) { return Int(r->PageCount()); }},
        {"ParentReport", daClass, true, [](CustomReport* r) { return Obj(r->ParentReport()); },
         &TppCustomReport::StaticClass},
        {"ReportDesigner", daClass, true, [](CustomReport* r) { return Obj(r->ReportDesigner()); },
         &FormClass},
        {"PrintDateTime", daDateTime, true,
         [](CustomReport* r) { return TraValue(static_cast<double>(r->PrintDateTime())); }},
        {"PrintingAsSubReport", daBoolean, true,
         [](CustomReport* r) { return TraValue(r->PrintingAsSubReport()); }},
        {"ReportBandCount", daInteger, true,
         [](CustomReport* r) { return Int(r->ReportBandCount()); }},
        {"SecondPass", daBoolean, true, [](CustomReport* r) { return TraValue(r->SecondPass()); }},
        {"spColumnWidth", daInteger, true, [](CustomReport* r) { return Int(r->spColumnWidth()); }},
    };
    return entries;
}

// Gives null for a name outside the table, which the callers take as the sign to ask the inherited
// class.
const TEntry* FindEntry(const QString& name) {
    return raFindByName(Entries(), name);
}

// Used for descriptions only. An event with parameters also needs a branch in GetParams, as
// OnNoData has.
const TraEventName kEvents[] = {
    {"OnEndColumn", ppevEndColumn},
    {"OnEndFirstPass", ppevEndFirstPass},
    {"OnEndPage", ppevEndPage},
    {"OnEndSecondPass", ppevEndSecondPass},
    {"OnNoData", ppevNoData},
    {"OnStartColumn", ppevStartColumn},
    {"OnStartFirstPass", ppevStartFirstPass},
    {"OnStartPage", ppevStartPage},
    {"OnStartSecondPass", ppevStartSecondPass},
};

// These three lists divide the callable names by how GetPropDescription describes them. Every name
// in them needs a branch in CallMethod as well, and those that take arguments need one in
// GetParams.
const char* const kIndexedReportProperties[] = {"Bands", "Groups"};
const char* const kCustomReportMethods[] = {"GetBand"};
const char* const kCommands[] = {"Stop", "PageLimitReached"};

// Takes a 32-bit integer or a byte and gives -1 for all else, so a byte 3 yields 3 but a double
// 3.0 yields -1. For Bands and Groups, -1 fails the range test and ends as a null result.
int ParamAsInt(TraParamList* params, int index) {
    TraValue v;
    params->ReadParamValue(index, v);
    if (const auto* n = std::get_if<std::int32_t>(&v)) return *n;
    if (const auto* e = std::get_if<std::uint8_t>(&v)) return *e;
    return -1;
}

// The count includes the slot for the result: Bands needs 2, an index and a result, and GetBand
// needs 3. A longer list is accepted. It runs before the first parameter is read, so a null or
// short list throws without the report being touched.
void NeedCustomReportParams(TraParamList* params, const QString& name, int count) {
    if (!params || params->Count() < count)
        throw EInvalidOperation(
            QStringLiteral("TraTppCustomReportRTTI.CallMethod: %1 needs %2 parameters.")
                .arg(name)
                .arg(count));
}

} // namespace

TClass TraTppCustomReportRTTI::DescribedClass() const {
    return TppCustomReport::StaticClass();
}

// The names added here are fewer than those that can be read: Engine, Modified, GetBand and the
// short forms Page and AbsolutePage work by name but are not added. The two commands are listed
// among the properties.
void TraTppCustomReportRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n :
         {"AbsolutePageNo", "AbsolutePageCount", "Bands", "BandCount", "CurrentColumn", "FirstPass",
          "Groups", "GroupCount", "MainReport", "PageNo", "PageBandCount", "PageCount",
          "PrintDateTime", "ReportBandCount", "SecondPass", "Stop", "PageLimitReached"})
        list->AddPropName(QLatin1String(n));
}

// The removal has to follow the inherited call, which is what may put the name in.
void TraTppCustomReportRTTI::GetEventList(TObject* obj, TraPropList* list) const {
    inherited::GetEventList(obj, list);
    if (list) list->RemovePropName(QStringLiteral("OnPrintingComplete"));
}

// The event, method and command lists are searched before the property table, and the inherited
// class is asked last. Each description carries the spelling of the list or table, not the
// caller's.
bool TraTppCustomReportRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kEvents, name)) {
        // The last argument is true for OnNoData alone, the one event here whose parameters
        // GetParams lists.
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, e->EventID == ppevNoData);
        return true;
    }
    for (const char* n : kIndexedReportProperties) {
        if (raSameName(name, n)) {
            InitMethodRec(desc, QLatin1String(n));
            return true;
        }
    }
    for (const char* n : kCustomReportMethods) {
        if (raSameName(name, n)) {
            InitMethodParams(desc, QLatin1String(n), true);
            return true;
        }
    }
    for (const char* n : kCommands) {
        if (raSameName(name, n)) {
            InitMethodParams(desc, QLatin1String(n), false);
            return true;
        }
    }
    if (const TEntry* e = FindEntry(name)) {
        QString exact = QLatin1String(e->Name);
        // A class property also needs its class in the description, so it takes the other
        // initializer.
        if (e->Code == daClass)
            InitClassPropRec(desc, exact, e->Class(), e->ReadOnly);
        else
            InitPropRec(desc, exact, e->Code, e->ReadOnly);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

// The order of the parameters is a contract with CallMethod. For GetBand, BandType is 0,
// GroupIndex is 1 and Result is 2, and CallMethod writes the band to slot 2; moving a parameter
// here means changing the index there.
std::unique_ptr<TraParamList> TraTppCustomReportRTTI::GetParams(const QString& name) const {
    auto list = std::make_unique<TraParamList>();
    if (raSameName(name, "Bands")) {
        list->AppendParam(QStringLiteral("Index"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {},
                          TppBand::StaticClass());
    } else if (raSameName(name, "Groups")) {
        list->AppendParam(QStringLiteral("Index"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {},
                          TppGroup::StaticClass());
    } else if (raSameName(name, "GetBand")) {
        list->AppendParam(QStringLiteral("BandType"), daEnumerated, false, false,
                          QStringLiteral("TppBandType"));
        list->AppendParam(QStringLiteral("GroupIndex"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {},
                          TppBand::StaticClass());
    } else if (raSameName(name, "OnNoData")) {
        list->AppendParam(QStringLiteral("aDialog"), daClass, false, false, {},
                          TObject::StaticClass());
        list->AppendParam(QStringLiteral("aShowDialog"), daBoolean, true);
        list->AppendParam(QStringLiteral("aDrawCommand"), daClass, false, false, {},
                          TObject::StaticClass());
        list->AppendParam(QStringLiteral("aAddDrawCommand"), daBoolean, true);
    } else {
        return inherited::GetParams(name);
    }
    return list;
}

// Returns true once a name has been handled here. An object that is null or not a TppCustomReport
// goes straight to the inherited class.
bool TraTppCustomReportRTTI::CallMethod(TObject* obj, const QString& name,
                                        TraParamList* params) const {
    auto* report = dynamic_cast<TppCustomReport*>(obj);
    if (!report) return inherited::CallMethod(obj, name, params);
    if (raSameName(name, "Bands") || raSameName(name, "Groups")) {
        NeedCustomReportParams(params, name, 2);
        int index = ParamAsInt(params, 0);
        // Stays null for an index out of range and is written all the same, so the caller never
        // finds an old value in the result slot. With 4 bands, index 3 gives the last band and
        // index 4 gives null.
        TObject* result = nullptr;
        if (raSameName(name, "Bands") && index >= 0 && index < report->BandCount())
            result = report->Bands(index);
        else if (raSameName(name, "Groups") && index >= 0 && index < report->GroupCount())
            result = report->Groups(index);
        params->WriteParamValue(1, result);
    } else if (raSameName(name, "GetBand")) {
        NeedCustomReportParams(params, name, 3);
        params->WriteParamValue(2, static_cast<TObject*>(report->GetBand(ParamAsInt(params, 0),
                                                                         ParamAsInt(params, 1))));
    } else if (raSameName(name, "Stop")) {
        report->Stop();
    } else if (raSameName(name, "PageLimitReached")) {
        report->PageLimitReached();
    } else {
        return inherited::CallMethod(obj, name, params);
    }
    return true;
}

bool TraTppCustomReportRTTI::GetPropValue(TObject* obj, const QString& name,
                                          TraValue& value) const {
    auto* report = dynamic_cast<TppCustomReport*>(obj);
    // An object of another kind skips the table, so the getter below always has a report to work
    // on.
    const TEntry* e = report ? FindEntry(name) : nullptr;
    if (!e) return inherited::GetPropValue(obj, name, value);
    value = e->Get(report);
    return true;
}

bool TraTppCustomReportRTTI::SetPropValue(TObject* obj, const QString& name,
                                          const TraValue& value) const {
    auto* report = dynamic_cast<TppCustomReport*>(obj);
    const TEntry* e = report ? FindEntry(name) : nullptr;
    if (!e) return inherited::SetPropValue(obj, name, value);
    // Of these names only Modified is written.
    const bool* flag = std::get_if<bool>(&value);
    // A name in the table never reaches the inherited setter: a read-only one gives false here. So
    // does a Modified value that is not a bool, which means the integer 1 is not taken for true.
    if (!raSameName(name, "Modified") || !flag) return false;
    report->SetModified(*flag);
    return true;
}
