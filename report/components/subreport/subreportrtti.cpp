/*
 * Serves the properties and methods of a sub-report by name, so that a caller can list, describe,
 * read, write or call them from a string. Properties come from one static table that pairs each
 * name with its getter and, where it can be written, its setter; the two methods are matched by
 * IsMethod and handled by hand. A name that neither covers goes on to the inherited class. For a
 * call, GetParams gives the parameter list, the caller fills it, and CallMethod reads and writes
 * it by position.
 */
#include "report/components/subreport/subreportrtti.h"

#include "platform/core/exceptions.h"
#include "report/components/subreport/subreport.h"
#include "report/model/components/rttitable_p.h"
#include "report/model/report/report.h"

RL_DEFINE_CLASS(TraTppSubReportRTTI) {}

namespace {

using SubReport = TppSubReport;

// Fixes the object and value types, so that a table row needs to give only its lambda.
template <class F> auto BoolSetter(F f) {
    return raSetter<SubReport, bool>(f);
}

// Built on the first call and shared by every later one. The flag after the type is true in
// exactly those rows that have no setter, so a row that gains a setter must change its flag too.
const TraTable<SubReport>& SubReportTable() {
    static const TraTable<SubReport> table = {
        {"Count", daInteger, true, [](SubReport* s) { return raInt(s->GetCount()); }},
        {"CurrentExpansionKey", daString, true,
         [](SubReport* s) { return TraValue(s->CurrentExpansionKey()); }},
        {"CurrentReportKey", daString, true,
         [](SubReport* s) { return TraValue(s->CurrentReportKey()); }},
        {"DrillDownExpanded", daBoolean, true,
         [](SubReport* s) { return TraValue(s->IsExpanded()); }},
        {"DrillDownComponent", daClass, false,
         [](SubReport* s) { return raObj(s->GetDrillDownComponent()); },
         [](SubReport* s, const TraValue& v) {
             // An object of another class comes out of the cast as null, and the row still reports
             // the write as done.
             s->SetDrillDownComponent(dynamic_cast<TppComponent*>(raObject(v)));
             return true;
         },
         &TppComponent::StaticClass},
        {"ExpandAll", daBoolean, false, [](SubReport* s) { return TraValue(s->ExpandAll()); },
         BoolSetter([](SubReport* s, bool v) { s->SetExpandAll(v); })},
        {"ExpansionCount", daInteger, true,
         [](SubReport* s) { return raInt(s->ExpansionCount()); }},
        {"NewPrintJob", daBoolean, false, [](SubReport* s) { return TraValue(s->NewPrintJob()); },
         BoolSetter([](SubReport* s, bool v) { s->SetNewPrintJob(v); })},
        {"ParentPrinterSetup", daBoolean, false,
         [](SubReport* s) { return TraValue(s->GetParentPrinterSetup()); },
         BoolSetter([](SubReport* s, bool v) { s->SetParentPrinterSetup(v); })},
        {"PrintBehavior", daEnumerated, false,
         [](SubReport* s) { return raEnum(s->GetPrintBehavior()); },
         raSetter<SubReport, std::uint8_t>(
             [](SubReport* s, std::uint8_t v) { s->SetPrintBehavior(TppPrintBehaviorType(v)); }),
         nullptr, "TppPrintBehaviorType"},
        {"Report", daClass, true, [](SubReport* s) { return raObj(s->GetChildReport()); }, nullptr,
         &TppCustomReport::StaticClass},
        {"ResetPageNo", daBoolean, false, [](SubReport* s) { return TraValue(s->ResetPageNo()); },
         BoolSetter([](SubReport* s, bool v) { s->SetResetPageNo(v); })},
        {"TraverseAllData", daBoolean, false,
         [](SubReport* s) { return TraValue(s->TraverseAllData()); },
         BoolSetter([](SubReport* s, bool v) { s->SetTraverseAllData(v); })},
    };
    return table;
}

// GetPropDescription, GetParams and CallMethod share this test and then treat whatever is not
// CreateReport as Expansions, so a third method would need its own branch in each of them.
bool IsMethod(const QString& name) {
    return raSameName(name, "CreateReport") || raSameName(name, "Expansions");
}

} // namespace

TClass TraTppSubReportRTTI::DescribedClass() const {
    return TppSubReport::StaticClass();
}

void TraTppSubReportRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    // Just these three names are added; the other table rows can still be described, read and
    // written by a caller that knows their names.
    for (const char* name : {"Report", "CreateReport", "DrillDownExpanded"})
        list->AddPropName(QLatin1String(name));
}

bool TraTppSubReportRTTI::GetPropDescription(TClass cls, const QString& name,
                                             TraPropDescription& desc) const {
    if (IsMethod(name)) {
        // The description takes the spelling given here, not the one the caller typed.
        InitMethodRec(desc, raSameName(name, "CreateReport") ? QStringLiteral("CreateReport")
                                                             : QStringLiteral("Expansions"));
        return true;
    }
    if (raDescribe(*this, SubReportTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// The order of the parameters is a contract with CallMethod, which finds them by index:
// MasterReport at 0, or Index at 0 and Result at 1.
std::unique_ptr<TraParamList> TraTppSubReportRTTI::GetParams(const QString& name) const {
    if (!IsMethod(name)) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    if (raSameName(name, "CreateReport")) {
        list->AppendParam(QStringLiteral("MasterReport"), daClass, false, false, {},
                          TppReport::StaticClass());
    } else {
        list->AppendParam(QStringLiteral("Index"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daString);
    }
    return list;
}

bool TraTppSubReportRTTI::CallMethod(TObject* obj, const QString& name,
                                     TraParamList* params) const {
    auto* sub = dynamic_cast<SubReport*>(obj);
    if (!sub || !IsMethod(name)) return inherited::CallMethod(obj, name, params);
    // The count also picks the method below: 1 means CreateReport, 2 means Expansions.
    const int needed = raSameName(name, "CreateReport") ? 1 : 2;
    // Checked before anything is read or called, so a missing or short list throws with the
    // sub-report untouched.
    if (!params || params->Count() < needed)
        throw EInvalidOperation(
            QStringLiteral("TraTppSubReportRTTI.CallMethod: %1 needs %2 parameters.")
                .arg(name)
                .arg(needed));
    TraValue v;
    params->ReadParamValue(0, v);
    if (needed == 1) {
        sub->CreateReport(dynamic_cast<TppCustomReport*>(raObject(v)));
    } else {
        // A first parameter that yields no integer is passed on as index -1; the answer goes back
        // to the caller through slot 1.
        const std::int32_t* index = raInteger(v);
        params->WriteParamValue(1, sub->Expansions(index ? *index : -1));
    }
    return true;
}

bool TraTppSubReportRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(SubReportTable(), dynamic_cast<SubReport*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppSubReportRTTI::SetPropValue(TObject* obj, const QString& name,
                                       const TraValue& value) const {
    bool handled = false;
    // handled says that the table has dealt with the name, done whether the write worked. A
    // handled write that fails returns false and is not tried again by the inherited class.
    const bool done = raWriteThrough(SubReportTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
