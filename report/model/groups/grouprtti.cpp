/*
 * Reads, writes and describes a group's properties for a caller that holds just their names. One
 * table pairs each name with a getter and, where writing is offered, a setter; the describing,
 * reading and writing methods share it, so a new row serves all three. Event names sit in a second
 * list, which descriptions alone consult. A name that is not found here goes on to the base class.
 * Nothing about a particular group is stored here: the object passed in carries the state.
 */
#include "report/model/groups/grouprtti.h"

#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/components/rttitable_p.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TraTppGroupRTTI) {}

namespace {

using G = TppGroup;

TraValue Bool(bool value) {
    return TraValue(value);
}

// Adapts a plain void setter to the form the table stores, which takes a TraValue and returns
// whether the write was done. The lambdas passed in thus deal with a real bool and never unpack a
// value themselves.
template <class F> std::function<bool(G*, const TraValue&)> SetBool(F f) {
    return raSetter<G, bool>(f);
}

// Built on the first call and then reused, so the table does not depend on the order in which
// static objects are initialised. Rows for object properties hold the address of StaticClass
// instead of its result, so building the table does not ask for those classes.
const TraTable<G>& GroupTable() {
    static const TraTable<G> table = {
        {"BreakComponent", daClass, false, [](G* g) { return raObj(g->GetBreakComponent()); },
         nullptr, &TppComponent::StaticClass},
        {"Breaking", daBoolean, true, [](G* g) { return Bool(g->Breaking()); }},
        {"BreakName", daString, false, [](G* g) { return TraValue(g->BreakName()); },
         raSetter<G, QString>([](G* g, const QString& v) { g->SetBreakName(v); })},
        {"BreakNo", daInteger, true, [](G* g) { return raInt(g->BreakNo()); }},
        {"BreakType", daEnumerated, false, [](G* g) { return raEnum(g->BreakType()); },
         raSetter<G, std::uint8_t>([](G* g, std::uint8_t v) { g->SetBreakType(TppBreakType(v)); }),
         nullptr, "TppBreakType"},
        {"BreakValue", daString, true, [](G* g) { return TraValue(g->BreakValue()); }},
        {"CurrentValue", daString, true, [](G* g) { return TraValue(g->GetBreakValue()); }},
        {"DataPipeline", daClass, false, [](G* g) { return raObj(g->DataPipeline()); },
         [](G* g, const TraValue& v) {
             // An object of another class turns into null in the cast and is handed on as null,
             // just as if the caller had asked to clear the link. The write still reports success.
             g->SetDataPipeline(dynamic_cast<TppDataPipeline*>(raObject(v)));
             return true;
         },
         &TppDataPipeline::StaticClass},
        {"Description", daString, true, [](G* g) { return TraValue(g->GetDescription()); }},
        {"FirstColumn", daInteger, true, [](G* g) { return raInt(g->FirstColumn()); }},
        {"FirstPage", daBoolean, true, [](G* g) { return Bool(g->IsFirstPage()); }},
        {"FirstPageNo", daInteger, true, [](G* g) { return raInt(g->FirstPageNo()); }},
        {"FooterBand", daClass, true, [](G* g) { return raObj(g->FooterBand()); }, nullptr,
         &TppBand::StaticClass},
        {"GroupNo", daInteger, true, [](G* g) { return raInt(g->GetGroupNo()); }},
        {"HeaderBand", daClass, true, [](G* g) { return raObj(g->HeaderBand()); }, nullptr,
         &TppBand::StaticClass},
        {"HeaderForOrphanedFooter", daBoolean, false,
         [](G* g) { return Bool(g->HeaderForOrphanedFooter()); },
         SetBool([](G* g, bool v) { g->SetHeaderForOrphanedFooter(v); })},
        {"Index", daInteger, true, [](G* g) { return raInt(g->GetIndex()); }},
        {"KeepTogether", daBoolean, false, [](G* g) { return Bool(g->KeepTogether()); },
         SetBool([](G* g, bool v) { g->SetKeepTogether(v); })},
        {"KeptTogether", daBoolean, true, [](G* g) { return Bool(g->KeptTogether()); }},
        {"LastPageNo", daInteger, true, [](G* g) { return raInt(g->LastPageNo()); }},
        {"mmNewColumnThreshold", daInteger, true,
         [](G* g) { return raInt(g->mmNewColumnThreshold()); }},
        {"mmNewPageThreshold", daInteger, true,
         [](G* g) { return raInt(g->mmNewPageThreshold()); }},
        {"NewColumn", daBoolean, true, [](G* g) { return Bool(g->NewColumn()); },
         SetBool([](G* g, bool v) { g->SetNewColumn(v); })},
        {"NewColumnThreshold", daSingle, false,
         [](G* g) { return TraValue(g->NewColumnThreshold()); },
         raSetter<G, float>([](G* g, float v) { g->SetNewColumnThreshold(v); })},
        {"NewPage", daBoolean, false, [](G* g) { return Bool(g->NewPage()); },
         SetBool([](G* g, bool v) { g->SetNewPage(v); })},
        {"NewPageThreshold", daSingle, false, [](G* g) { return TraValue(g->NewPageThreshold()); },
         raSetter<G, float>([](G* g, float v) { g->SetNewPageThreshold(v); })},
        {"Position", daInteger, true, [](G*) { return raInt(0); }},
        {"PageNo", daInteger, true, [](G* g) { return raInt(g->GetPageNo()); }},
        {"PageCount", daInteger, true, [](G* g) { return raInt(g->GetPageCount()); }},
        {"PriorValue", daString, true, [](G* g) { return TraValue(g->PriorValue()); }},
        {"Report", daClass, false, [](G* g) { return raObj(g->Report()); },
         [](G* g, const TraValue& v) {
             // The same rule as for DataPipeline: an object that is no report arrives at SetReport
             // as null, and the write counts as done.
             g->SetReport(dynamic_cast<TppCustomReport*>(raObject(v)));
             return true;
         },
         &TppCustomReport::StaticClass},
        {"ReprintOnSubsequentColumn", daBoolean, false,
         [](G* g) { return Bool(g->ReprintOnSubsequentColumn()); },
         SetBool([](G* g, bool v) { g->SetReprintOnSubsequentColumn(v); })},
        {"ReprintOnSubsequentPage", daBoolean, false,
         [](G* g) { return Bool(g->ReprintOnSubsequentPage()); },
         SetBool([](G* g, bool v) { g->SetReprintOnSubsequentPage(v); })},
        {"ResetPageNo", daBoolean, false, [](G* g) { return Bool(g->ResetPageNo()); },
         SetBool([](G* g, bool v) { g->SetResetPageNo(v); })},
        {"Units", daEnumerated, false, [](G* g) { return raEnum(g->Units()); }, nullptr, nullptr,
         "TppUnitType"},
    };
    return table;
}

// Each name is paired with the event id that goes into its description. These names are kept apart
// from the property table because an event has no getter or setter here.
const TraEventName kGroupEvents[] = {
    {"AfterGroupBreak", ppevAfterGroupBreak}, {"BeforeGroupBreak", ppevBeforeGroupBreak},
    {"BeforeHeader", ppevBeforeHeader},       {"BeforeFooter", ppevBeforeFooter},
    {"OnGetBreakValue", ppevGetBreakValue},
};

} // namespace

TClass TraTppGroupRTTI::DescribedClass() const {
    return TppGroup::StaticClass();
}

// Adds five names to those of the base class. This is not the full set the table answers to:
// PageNo, for one, is not added here, yet GetPropValue reads it.
void TraTppGroupRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : {"BreakNo", "FirstPage", "FooterBand", "HeaderBand", "Report"})
        list->AddPropName(QLatin1String(n));
}

// Looks among the events first, then in the table, then in the base class; the first match fills
// the description and ends the search.
bool TraTppGroupRTTI::GetPropDescription(TClass cls, const QString& name,
                                         TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kGroupEvents, name)) {
        // The last argument is true for OnGetBreakValue alone, the one event for which GetParams
        // below builds a parameter list. An event that gains parameters has to be changed in both
        // places.
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, e->EventID == ppevGetBreakValue);
        return true;
    }
    if (raDescribe(*this, GroupTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// The caller owns the returned list. OnGetBreakValue gets a single string parameter, BreakValue;
// other names are left to the base class.
std::unique_ptr<TraParamList> TraTppGroupRTTI::GetParams(const QString& name) const {
    if (!raSameName(name, "OnGetBreakValue")) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    list->AppendParam(QStringLiteral("BreakValue"), daString, true);
    return list;
}

bool TraTppGroupRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // The table is asked before the base class, so a getter listed here wins over an inherited one
    // of the same name.
    if (raRead(GroupTable(), dynamic_cast<G*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

// Two results are kept apart: handled says whether the table dealt with the name, done whether the
// write succeeded. With handled true and done false the answer is false, and the base class is not
// tried; it gets its turn only when handled stays false.
bool TraTppGroupRTTI::SetPropValue(TObject* obj, const QString& name, const TraValue& value) const {
    bool handled = false;
    const bool done = raWriteThrough(GroupTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
