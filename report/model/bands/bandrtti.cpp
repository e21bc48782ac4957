/*
 * Answers by-name queries for the band and the generating band from two static tables that tie a
 * name to its type, getter and, where it has one, setter. Description, reading and writing search
 * the same table, so they agree on the names, and what a class does not know goes on to its
 * inherited version. Events and the three indexed lists stand outside the tables: events are
 * described by their ids, and the lists are described as methods, with GetParams giving the
 * parameters that CallMethod then reads and fills.
 */
#include "report/model/bands/bandrtti.h"

#include "platform/core/exceptions.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/customband.h"
#include "report/model/components/rttitable_p.h"
#include "report/model/components/stretchable.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TraTppBandRTTI) {}
RL_DEFINE_CLASS(TraTppCustomBandRTTI) {}

namespace {

using B = TppBand;
using CB = TppCustomBand;

TraValue BandBool(bool value) {
    return TraValue(value);
}

// Built on the first call and shared afterwards. A new row can at once be described and read, and
// written if it has a setter, but GetPropList names its additions by hand and does not pick it up.
const TraTable<B>& BandTable() {
    static const TraTable<B> table = {
        {"Caption", daString, false, [](B* b) { return TraValue(b->Caption()); },
         raSetter<B, QString>([](B* b, const QString& v) { b->SetCaption(v); })},
        {"CaptionIndex", daInteger, true, [](B* b) { return raInt(b->CaptionIndex()); },
         raSetter<B, std::int32_t>([](B* b, std::int32_t v) { b->SetCaptionIndex(v); })},
        {"DrawPage", daBoolean, true, [](B* b) { return BandBool(b->DrawPage()); },
         raSetter<B, bool>([](B* b, bool v) { b->SetDrawPage(v); })},
        {"Height", daSingle, false, [](B* b) { return TraValue(b->GetHeight()); },
         raSetter<B, float>([](B* b, float v) { b->SetHeight(v); })},
        {"Index", daInteger, true, [](B* b) { return raInt(b->GetIndex()); }},
        {"LastBand", daBoolean, true, [](B* b) { return BandBool(b->LastBand()); }},
        {"mmBottomOffset", daInteger, false, [](B* b) { return raInt(b->mmBottomOffset()); }},
        {"mmHeight", daInteger, false, [](B* b) { return raInt(b->mmHeight()); }},
        {"mmPrintPosition", daInteger, false, [](B* b) { return raInt(b->mmPrintPosition()); }},
        {"mmTop", daInteger, false, [](B* b) { return raInt(b->mmTop()); }},
        {"mmWidth", daInteger, false, [](B* b) { return raInt(b->GetmmWidth()); }},
        {"ObjectCount", daInteger, true, [](B* b) { return raInt(b->GetObjectCount()); }},
        {"PrintHeight", daEnumerated, false, [](B* b) { return raEnum(b->PrintHeight()); },
         raSetter<B, std::uint8_t>(
             [](B* b, std::uint8_t v) { b->SetPrintHeight(TppPrintHeightType(v)); }),
         nullptr, "TppPrintHeightType"},
        {"Report", daClass, false, [](B* b) { return raObj(b->Report()); },
         [](B* b, const TraValue& v) {
             // The cast gives null for an object that is not a custom report, so SetReport
             // receives null in that case and the write still reports success.
             b->SetReport(dynamic_cast<TppCustomReport*>(raObject(v)));
             return true;
         },
         &TppCustomReport::StaticClass},
        {"Save", daBoolean, false, [](B* b) { return BandBool(b->Save()); },
         raSetter<B, bool>([](B* b, bool v) { b->SetSave(v); })},
        {"SaveCount", daInteger, true, [](B* b) { return raInt(b->GetSaveCount()); }},
        {"spHeight", daInteger, false, [](B* b) { return raInt(b->spHeight()); },
         raSetter<B, std::int32_t>([](B* b, std::int32_t v) { b->SetspHeight(v); })},
        {"spTop", daInteger, false, [](B* b) { return raInt(b->spTop()); },
         raSetter<B, std::int32_t>([](B* b, std::int32_t v) { b->SetspTop(v); })},
        {"spWidth", daInteger, false, [](B* b) { return raInt(b->spWidth()); }},
        {"Rank", daString, true, [](B* b) { return TraValue(b->GetRank()); }},
        {"Units", daEnumerated, false, [](B* b) { return raEnum(b->Units()); }, nullptr, nullptr,
         "TppUnitType"},
        {"VariableCount", daInteger, true, [](B* b) { return raInt(b->GetVariableCount()); }},
        {"Visible", daBoolean, false, [](B* b) { return BandBool(b->Visible()); },
         raSetter<B, bool>([](B* b, bool v) { b->SetVisible(v); })},
    };
    return table;
}

// Searched before the inherited description, so the band's own ids for AfterPrint and BeforePrint
// win over an entry of the same name further up.
const TraEventName kBandEvents[] = {
    {"AfterPrint", ppevBandAfterPrint},
    {"BeforePrint", ppevBandBeforePrint},
    {"AfterGenerate", ppevAfterGenerate},
    {"BeforeGenerate", ppevBeforeGenerate},
};

// The description and GetParams loop over this array, but CallMethod compares the names one by
// one, so another indexed list needs a branch there as well.
const char* const kIndexed[] = {"Objects", "Saves", "Variables"};

// The generation state can be looked at but not set: no row has a setter, and the class has no
// SetPropValue of its own, so a write goes to the band's version, whose table lacks these names.
const TraTable<CB>& CustomBandTable() {
    static const TraTable<CB> table = {
        {"AllObjectsPrinted", daBoolean, true,
         [](CB* b) { return BandBool(b->GetAllObjectsPrinted()); }},
        {"Count", daInteger, true, [](CB* b) { return raInt(b->GetCount()); }},
        {"CurrentObject", daClass, true, [](CB* b) { return raObj(b->GetCurrentObject()); },
         nullptr, &TppComponent::StaticClass},
        {"CurrentPosition", daInteger, true, [](CB* b) { return raInt(b->GetCurrentPosition()); }},
        {"CumulativeCurrentPosition", daInteger, true,
         [](CB* b) { return raInt(b->GetCumulativeCurrentPosition()); }},
        {"Generating", daBoolean, true, [](CB* b) { return BandBool(b->GetGenerating()); }},
        {"GenerationComplete", daBoolean, true,
         [](CB* b) { return BandBool(b->GetGenerationComplete()); }},
        {"MaxStretchable", daClass, true, [](CB* b) { return raObj(b->GetMaxStretchable()); },
         nullptr, &TppStretchable::StaticClass},
        {"OutOfSpace", daBoolean, true, [](CB* b) { return BandBool(b->GetOutOfSpace()); }},
        {"OverFlow", daBoolean, true, [](CB* b) { return BandBool(b->GetOverFlow()); }},
        {"PageBottom", daInteger, true, [](CB* b) { return raInt(b->GetPageBottom()); }},
        {"PartialGeneration", daBoolean, true,
         [](CB* b) { return BandBool(b->GetPartialGeneration()); }},
        {"PartialAdjustment", daInteger, true,
         [](CB* b) { return raInt(b->GetPartialAdjustment()); }},
        {"PrintingSection", daBoolean, true,
         [](CB* b) { return BandBool(b->GetPrintingSection()); }},
        {"PrintPositionBreak", daBoolean, true,
         [](CB* b) { return BandBool(b->GetPrintPositionBreak()); }},
        {"SpaceUsed", daInteger, true, [](CB* b) { return raInt(b->GetSpaceUsed()); }},
        {"StartingPosition", daInteger, true,
         [](CB* b) { return raInt(b->GetStartingPosition()); }},
    };
    return table;
}

} // namespace

// --- band ---------------------------------------------------------------------------------------

TClass TraTppBandRTTI::DescribedClass() const {
    return TppBand::StaticClass();
}

// The inherited names come first and these are appended. A null list is still passed to the
// inherited call, and then nothing is added.
void TraTppBandRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    for (const char* n : {"Objects", "ObjectCount", "Report", "Variables", "VariableCount"})
        list->AddPropName(QLatin1String(n));
}

// The first match wins, in the order events, indexed lists, table, inherited. The class argument
// plays no part in the band's own lookups and is just handed on.
bool TraTppBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                        TraPropDescription& desc) const {
    if (const TraEventName* e = raFindByName(kBandEvents, name)) {
        InitEventRec(desc, QLatin1String(e->Name), e->EventID, false);
        return true;
    }
    for (const char* n : kIndexed) {
        // Described as a method because a value can be had only with an index, which a plain
        // property read has no way to pass.
        if (raSameName(name, n)) {
            InitMethodRec(desc, QLatin1String(n));
            return true;
        }
    }
    if (raDescribe(*this, BandTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// The order is a contract with CallMethod, which reads the index from parameter 0 and writes the
// object to parameter 1. The caller owns the returned list; names other than the three go to the
// inherited version.
std::unique_ptr<TraParamList> TraTppBandRTTI::GetParams(const QString& name) const {
    for (const char* n : kIndexed) {
        if (!raSameName(name, n)) continue;
        auto list = std::make_unique<TraParamList>();
        list->AppendParam(QStringLiteral("Index"), daInteger);
        list->AppendParam(QStringLiteral("Result"), daClass, false, false, {},
                          TppComponent::StaticClass());
        return list;
    }
    return inherited::GetParams(name);
}

bool TraTppBandRTTI::CallMethod(TObject* obj, const QString& name, TraParamList* params) const {
    auto* band = dynamic_cast<TppBand*>(obj);
    const bool objects = raSameName(name, "Objects");
    const bool saves = raSameName(name, "Saves");
    const bool variables = raSameName(name, "Variables");
    // An object that is not a band takes the inherited path too, even when the name is one of the
    // three.
    if (!band || !(objects || saves || variables)) return inherited::CallMethod(obj, name, params);
    // Checked before any access, since both the index and the result slot are needed; a list with
    // one parameter throws instead of losing the result.
    if (!params || params->Count() < 2)
        throw EInvalidOperation(
            QStringLiteral("TraTppBandRTTI.CallMethod: %1 needs 2 parameters.").arg(name));
    TraValue v;
    params->ReadParamValue(0, v);
    const std::int32_t* index = raInteger(v);
    // A value that holds no integer becomes -1, which is no place in a list, and the getter is
    // still called with it.
    const int i = index ? *index : -1;
    // For "Saves" with index 2, objects is false and saves is true, so GetSaves(2) runs and its
    // object goes into parameter 1.
    TObject* result = objects ? band->GetObjects(i)
                      : saves ? band->GetSaves(i)
                              : band->GetVariables(i);
    params->WriteParamValue(1, result);
    return true;
}

// The cast hands raRead a null for an object that is not a band. Whatever raRead does not answer
// is tried on the inherited version.
bool TraTppBandRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(BandTable(), dynamic_cast<B*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

// Two results are kept apart: handled says the table took charge of the name, done says how the
// write went. A name that was handled but not written returns false here and is not offered to the
// inherited version, which would otherwise get a second try at it.
bool TraTppBandRTTI::SetPropValue(TObject* obj, const QString& name, const TraValue& value) const {
    bool handled = false;
    const bool done = raWriteThrough(BandTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- generating band ----------------------------------------------------------------------------

TClass TraTppCustomBandRTTI::DescribedClass() const {
    return TppCustomBand::StaticClass();
}

// Just these two names are listed on top of the band's; the other rows of the table can still be
// described and read by anyone who knows the name.
void TraTppCustomBandRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (!list) return;
    list->AddPropName(QStringLiteral("Count"));
    list->AddPropName(QStringLiteral("OverFlow"));
}

// The generating band's table goes first, so a row in it would hide a band row of the same name.
// Caption, for example, is not in it and is found one step up in BandTable.
bool TraTppCustomBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                              TraPropDescription& desc) const {
    if (raDescribe(*this, CustomBandTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

// Searches in the same order as the description, so a name is read from the table that described
// it. A band that is not a generating band gives a null cast here, while the inherited step casts
// again to the plain band.
bool TraTppCustomBandRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    if (raRead(CustomBandTable(), dynamic_cast<CB*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}
