/*
 * Lets code that knows a report's members only by name list, describe, read, write and call them.
 * One class covers the bands of a banded report, the other adds the report's events, auto-search
 * methods and table-driven values. Overrides that look up a name answer the ones they know and
 * pass the rest to the inherited method. For a method call, GetParams lays out the parameter list
 * and CallMethod reads the inputs and writes any result by position, so the two must agree on the
 * order.
 */
#include "report/model/report/reportrtti.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/eventids.h"
#include "report/foundation/parameters.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/components/rttitable_p.h"
#include "report/model/report/report.h"

RL_DEFINE_CLASS(TraTppBandedReportRTTI) {}
RL_DEFINE_CLASS(TraTppReportRTTI) {}

namespace {

using BandedReport = TppBandedReport;
using Report = TppReport;

// Each band kind under its short and its full name.
struct TBandName {
    const char* Short;
    const char* Full;
    // Held as a function, so the class is asked for when a band is looked up and not while this
    // table is being initialized.
    TClass (*Class)();
    TppBand* (*Get)(BandedReport*);
};

// A new band needs one row here to be described and read under both names; GetPropList keeps its
// own list of the short names and must be extended separately.
const TBandName kBands[] = {
    {"ColumnHeader", "ColumnHeaderBand", &TppColumnHeaderBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->ColumnHeaderBand(); }},
    {"ColumnFooter", "ColumnFooterBand", &TppColumnFooterBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->ColumnFooterBand(); }},
    {"Title", "TitleBand", &TppTitleBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->TitleBand(); }},
    {"Header", "HeaderBand", &TppHeaderBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->HeaderBand(); }},
    {"Detail", "DetailBand", &TppDetailBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->DetailBand(); }},
    {"Footer", "FooterBand", &TppFooterBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->FooterBand(); }},
    {"Summary", "SummaryBand", &TppSummaryBand::StaticClass,
     [](BandedReport* r) -> TppBand* { return r->SummaryBand(); }},
};

// The result points into the static table, so it stays valid and the caller must not free it. Null
// means the name is no single band; the indexed group bands are not found here.
const TBandName* FindBand(const QString& name) {
    for (const TBandName& b : kBands)
        if (raSameName(name, b.Short) || raSameName(name, b.Full)) return &b;
    return nullptr;
}

// The indexed group bands: whether the name is one, and which.
bool IsGroupBandName(const QString& name, bool& header) {
    // Written on every call, so header means something only when the result is true: "GroupFooter"
    // gives false with a true result, an unknown name gives false with a false one.
    header = raSameName(name, "GroupHeader") || raSameName(name, "GroupHeaderBand");
    return header || raSameName(name, "GroupFooter") || raSameName(name, "GroupFooterBand");
}

// Accepts a plain integer or an ordinal, the form an enumerated value may arrive in. Anything else
// gives -1, which AutoSearchFields answers with null because its countdown never meets 0.
int IntParam(TraParamList* params, int index) {
    TraValue v;
    params->ReadParamValue(index, v);
    if (const auto* n = raInteger(v)) return *n;
    if (const auto* e = raOrdinal(v)) return *e;
    return -1;
}

// A value that is no string reads as an empty one, without an error.
QString StringParam(TraParamList* params, int index) {
    TraValue v;
    params->ReadParamValue(index, v);
    const QString* s = raString(v);
    return s ? *s : QString();
}

// Only a stored true counts; a value of another type reads as false.
bool BoolParam(TraParamList* params, int index) {
    TraValue v;
    params->ReadParamValue(index, v);
    const bool* b = raBool(v);
    return b && *b;
}

// Checks the number of parameters only, not their types, and lets a longer list pass. It has to
// run before any slot is read or written: a method with two inputs and a result asks for 3, so a
// null list or one of 2 throws.
void NeedParams(TraParamList* params, const QString& name, int count) {
    if (!params || params->Count() < count)
        throw EInvalidOperation(QStringLiteral("TraTppReportRTTI.CallMethod: %1 needs %2 "
                                               "parameters.")
                                    .arg(name)
                                    .arg(count));
}

// Result parameters need a class even when no criterion class has been installed; criteria are
// handled as TppRelative throughout, so that is the fallback.
TClass CriterionClass() {
    TClass cls = ppAutoSearchFieldClass();
    return cls ? cls : TppRelative::StaticClass();
}

// Hands out the dialog's form component, or null while the report holds no dialog, which is the
// normal state outside the auto-search step and a running display.
TObject* DialogObject(Report* r) {
    TppCustomAutoSearchDialog* dialog = r->AutoSearchDialog();
    return dialog ? dialog->FormComponent() : nullptr;
}

// Built on first use and shared from then on. The flag after the type is true exactly in the rows
// that have no setter, so a row that gains a setter must change it too. GetPropDescription,
// GetPropValue and SetPropValue all work from these rows, so one new row serves the three.
const TraTable<Report>& ReportTable() {
    static const TraTable<Report> table = {
        {"ActiveReport", daClass, true, [](Report* r) { return raObj(r->ActiveReport()); }, nullptr,
         &TppCustomReport::StaticClass},
        {"AutoSearchDialog", daClass, true, [](Report* r) { return raObj(DialogObject(r)); },
         nullptr, &TppCustomAutoSearchDialog::StaticClass},
        {"AutoSearchDescription", daString, true,
         [](Report* r) { return TraValue(r->AutoSearchDescription()); }},
        {"GetAutoSearchDescriptionAsString", daString, true,
         [](Report* r) { return TraValue(r->AutoSearchDescription()); }},
        {"AutoSearchFieldCount", daInteger, true,
         [](Report* r) { return raInt(r->AutoSearchFieldCount()); }},
        {"CacheManager", daClass, true, [](Report* r) { return raObj(r->CacheManager()); }, nullptr,
         &TppCacheManager::StaticClass},
        {"CachePages", daBoolean, false, [](Report* r) { return TraValue(r->CachePages()); },
         raSetter<Report, bool>([](Report* r, bool v) { r->SetCachePages(v); })},
        {"OutlineExists", daBoolean, true, [](Report* r) { return TraValue(r->OutlineExists()); }},
        {"Parameters", daClass, false, [](Report* r) { return raObj(r->Parameters()); },
         [](Report* r, const TraValue& v) {
             // An object that is no parameter list turns into null here and is still passed to
             // SetParameters. The setter reports true in either case.
             r->SetParameters(dynamic_cast<TppParameterList*>(raObject(v)));
             return true;
         },
         &TppParameterList::StaticClass},
    };
    return table;
}

// Ties each published event name to the ID the event is described with. An event that carries
// parameters also needs the check in GetPropDescription and a branch in GetParams.
const TraEventName kReportEvents[] = {
    {"AfterOpenDataPipelines", ppevAfterOpenDataPipelines},
    {"BeforeOpenDataPipelines", ppevBeforeOpenDataPipelines},
    {"BeforeAutoSearchDialogCreate", ppevBeforeAutoSearchDialogCreate},
    {"AfterAutoSearchDialogCreate", ppevAfterAutoSearchDialogCreate},
    {"OnAutoSearchDialogClose", ppevAutoSearchDialogClose},
    {"OnGetAutoSearchValues", ppevGetAutoSearchValues},
    {"OnInitializeParameters", ppevInitializeParameters},
    {"OnOutlineNodeCreate", ppevOutlineNodeCreate},
};

// Decides which names GetPropDescription presents as methods. A method added here also needs its
// branches in GetParams and CallMethod, with the same positions in both.
const char* const kMethods[] = {"AutoSearchCriteriaByName", "AutoSearchFields",
                                "CreateAutoSearchCriteria", "DisplayAutoSearchDialog",
                                "GetAutoSearchDescriptionLines"};

} // namespace

// --- banded report ------------------------------------------------------------------------------

TClass TraTppBandedReportRTTI::DescribedClass() const {
    return TppBandedReport::StaticClass();
}

void TraTppBandedReportRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // The inherited call comes first, so its names lead the list, and it is made even when the
    // list is null.
    if (!list) return;
    // Short names only, so a band is listed once although the full names resolve as well.
    for (const char* n : {"ColumnHeader", "ColumnFooter", "Title", "Header", "Detail", "Footer",
                          "Summary", "GroupHeader", "GroupFooter"})
        list->AddPropName(QLatin1String(n));
}

bool TraTppBandedReportRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    if (const TBandName* b = FindBand(name)) {
        // The description carries the name as it was asked for, short or full, with the class
        // taken from the table.
        InitClassPropRec(desc, name, b->Class(), true);
        return true;
    }
    bool header = false;
    if (IsGroupBandName(name, header)) {
        // A group band needs an index to be found, so it is presented as a method and not as a
        // property; GetParams supplies its two parameters.
        InitMethodRec(desc, name);
        return true;
    }
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppBandedReportRTTI::GetParams(const QString& name) const {
    bool header = false;
    if (!IsGroupBandName(name, header)) return inherited::GetParams(name);
    // Slot 0 is the index and slot 1 the result, the positions CallMethod uses. Header and footer
    // differ only in the class of the result.
    auto list = std::make_unique<TraParamList>();
    list->AppendParam(QStringLiteral("Index"), daInteger);
    list->AppendParam(QStringLiteral("Result"), daClass, false, false, {},
                      header ? TppGroupHeaderBand::StaticClass()
                             : TppGroupFooterBand::StaticClass());
    return list;
}

bool TraTppBandedReportRTTI::CallMethod(TObject* obj, const QString& name,
                                        TraParamList* params) const {
    auto* report = dynamic_cast<BandedReport*>(obj);
    bool header = false;
    // Another kind of object or any other name goes on to the inherited class before the
    // parameters are looked at, so their count is not judged here.
    if (!report || !IsGroupBandName(name, header)) return inherited::CallMethod(obj, name, params);
    NeedParams(params, name, 2);
    const int index = IntParam(params, 0);
    // The two getters return different band classes, and the casts give both arms of the
    // conditional a common type.
    TppBand* band = header ? static_cast<TppBand*>(report->GroupHeaderBand(index))
                           : static_cast<TppBand*>(report->GroupFooterBand(index));
    // Cast to TObject* so that the value is written as an object, whichever band class it is.
    params->WriteParamValue(1, static_cast<TObject*>(band));
    return true;
}

bool TraTppBandedReportRTTI::GetPropValue(TObject* obj, const QString& name,
                                          TraValue& value) const {
    auto* report = dynamic_cast<BandedReport*>(obj);
    // An object that is no banded report is treated like an unknown band name, so both cases end
    // in the inherited lookup.
    const TBandName* b = report ? FindBand(name) : nullptr;
    if (!b) return inherited::GetPropValue(obj, name, value);
    value = raObj(b->Get(report));
    return true;
}

// --- report -------------------------------------------------------------------------------------

TClass TraTppReportRTTI::DescribedClass() const {
    return TppReport::StaticClass();
}

void TraTppReportRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n :
         {"PreviewForm", "Parameters", "AutoSearchCriteriaByName", "CreateAutoSearchCriteria",
          "GetAutoSearchDescriptionLines", "DisplayAutoSearchDialog"})
        list->AddPropName(QLatin1String(n));
}

bool TraTppReportRTTI::GetPropDescription(TClass cls, const QString& name,
                                          TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kReportEvents, name)) {
        // These two events have parameters of their own, described in GetParams under the same
        // names; the others are described without any.
        const bool withParams =
            e->EventID == ppevInitializeParameters || e->EventID == ppevOutlineNodeCreate;
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, withParams);
        return true;
    }
    for (const char* n : kMethods) {
        if (!raSameName(name, n)) continue;
        // AutoSearchFields is reached by index, and like the indexed group bands it is described
        // with InitMethodRec.
        if (raSameName(name, "AutoSearchFields"))
            InitMethodRec(desc, QLatin1String(n));
        else
            InitMethodParams(desc, QLatin1String(n), true);
        return true;
    }
    // The table is asked after the events and methods, so a name found among those never gets this
    // far.
    if (raDescribe(*this, ReportTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppReportRTTI::GetParams(const QString& name) const {
    // Made up front for all branches; when no name matches, it is simply dropped and the inherited
    // list is returned.
    auto list = std::make_unique<TraParamList>();
    if (raSameName(name, "OnInitializeParameters")) {
        list->AppendParam(QStringLiteral("aCancel"), daBoolean, true);
    } else if (raSameName(name, "OnOutlineNodeCreate")) {
        // The node class is looked up by name at run time, which spares this code a dependency on
        // the layer that defines it. Where it is not registered, the parameter is described as a
        // plain TObject.
        TClass node = GetClass(QStringLiteral("TppOutlineNode"));
        list->AppendParam(QStringLiteral("Node"), daClass, false, false, {},
                          node ? node : TObject::StaticClass());
        // Given the extra true that the plain inputs go without, in line with the bool& through
        // which a handler accepts or refuses the node.
        list->AppendParam(QStringLiteral("Accept"), daBoolean, true);
    } else if (raSameName(name, "AutoSearchCriteriaByName")) {
        list->AppendParam(QStringLiteral("aDataPipelineName"), daString);
        list->AppendParam(QStringLiteral("aFieldName"), daString);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, CriterionClass());
    } else if (raSameName(name, "AutoSearchFields")) {
        list->AppendParam(QStringLiteral("Index"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, CriterionClass());
    } else if (raSameName(name, "CreateAutoSearchCriteria")) {
        list->AppendParam(QStringLiteral("aDataPipelineName"), daString);
        list->AppendParam(QStringLiteral("aFieldName"), daString);
        // The operator travels as an enumerated value; CallMethod gets it back through IntParam,
        // which also takes ordinals, and casts it to TppSearchOperatorType.
        list->AppendParam(QStringLiteral("aOperator"), daEnumerated, false, false,
                          QStringLiteral("TppSearchOperatorType"));
        list->AppendParam(QStringLiteral("aExpression"), daString);
        list->AppendParam(QStringLiteral("aMandatory"), daBoolean);
        // The five inputs fill slots 0 to 4, so the result is slot 5 and CallMethod asks for 6
        // parameters. An input added before it shifts both numbers.
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {}, CriterionClass());
    } else if (raSameName(name, "DisplayAutoSearchDialog")) {
        list->AppendParam(QStringLiteral("Result"), daBoolean);
    } else if (raSameName(name, "GetAutoSearchDescriptionLines")) {
        // There is no result parameter: the caller passes in its own string list and finds the
        // lines in it afterwards.
        list->AppendParam(QStringLiteral("aLines"), daClass, false, false, {},
                          TStrings::StaticClass());
    } else {
        return inherited::GetParams(name);
    }
    return list;
}

bool TraTppReportRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* r = dynamic_cast<Report*>(obj);
    // A null object or one of another class is left to the inherited method, so r can be used
    // freely below.
    if (!r) return inherited::CallMethod(obj, name, params);
    if (raSameName(name, "AutoSearchCriteriaByName")) {
        NeedParams(params, name, 3);
        params->WriteParamValue(2, static_cast<TObject*>(r->AutoSearchCriteriaByName(
                                       StringParam(params, 0), StringParam(params, 1))));
    } else if (raSameName(name, "AutoSearchFields")) {
        NeedParams(params, name, 2);
        // An index out of range, or a parameter that is no number, writes null as the result
        // instead of raising an error.
        params->WriteParamValue(1, static_cast<TObject*>(r->AutoSearchFields(IntParam(params, 0))));
    } else if (raSameName(name, "CreateAutoSearchCriteria")) {
        NeedParams(params, name, 6);
        TppRelative* field =
            r->CreateAutoSearchCriteria(StringParam(params, 0), StringParam(params, 1),
                                        static_cast<TppSearchOperatorType>(IntParam(params, 2)),
                                        StringParam(params, 3), BoolParam(params, 4));
        // The field already has its owner and its parent, the report, so the caller receives a
        // reference and not an object to free.
        params->WriteParamValue(5, static_cast<TObject*>(field));
    } else if (raSameName(name, "DisplayAutoSearchDialog")) {
        NeedParams(params, name, 1);
        // The call returns only after a shown dialog has closed. The result is also true when the
        // dialog is switched off or there are no criteria, so true does not prove that a user
        // confirmed anything.
        params->WriteParamValue(0, r->DisplayAutoSearchDialog());
    } else if (raSameName(name, "GetAutoSearchDescriptionLines")) {
        NeedParams(params, name, 1);
        TraValue v;
        params->ReadParamValue(0, v);
        // A value that is no string list arrives as null, and the method then returns without
        // doing anything.
        r->GetAutoSearchDescriptionLines(dynamic_cast<TStrings*>(raObject(v)));
    } else {
        return inherited::CallMethod(obj, name, params);
    }
    return true;
}

bool TraTppReportRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // The table goes first, so a name in it takes precedence over the same name in the inherited
    // class.
    if (raRead(ReportTable(), dynamic_cast<Report*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppReportRTTI::SetPropValue(TObject* obj, const QString& name,
                                    const TraValue& value) const {
    // Keeps two kinds of false apart: when handled is set, done is the final answer, even if it is
    // false; only otherwise does the inherited class get to try the name.
    bool handled = false;
    const bool done = raWriteThrough(ReportTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
