/*
 * Gives access by name to the properties of the band kinds: a caller passes a property name and
 * gets its description, its value, or a write to it. Each class names the band class it stands
 * for. A class with properties of its own looks them up first and passes any name it does not
 * answer to its inherited class, so a lookup climbs from the special band kind to the general one.
 * The table rows hold small functions that call the band's own getters and setters. Nothing about
 * a band is kept here, so a read shows the band as it is at that moment.
 */
#include "report/model/bands/bandkindsrtti.h"

#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/components/rttitable_p.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"

RL_DEFINE_CLASS(TraTppPageBandRTTI) {}
RL_DEFINE_CLASS(TraTppFooterBandRTTI) {}
RL_DEFINE_CLASS(TraTppColumnFooterBandRTTI) {}
RL_DEFINE_CLASS(TraTppReportBandRTTI) {}
RL_DEFINE_CLASS(TraTppDetailBandRTTI) {}
RL_DEFINE_CLASS(TraTppGroupBandRTTI) {}
RL_DEFINE_CLASS(TraTppGroupHeaderBandRTTI) {}

namespace {

// Read and written as every band's, but shown as fixed.
bool DescribeFixedPrintHeight(const TraRTTI& rtti, const QString& name, TraPropDescription& desc) {
    // False leaves the description untouched, which lets the callers go on to the inherited one.
    if (!raSameName(name, "PrintHeight")) return false;
    rtti.InitEnumPropRec(desc, QStringLiteral("PrintHeight"), QStringLiteral("TppPrintHeightType"),
                         true);
    return true;
}

using RB = TppReportBand;
// The table is built on the first call and shared from then on, so it does not depend on the order
// in which source files initialise their statics. The reference stays valid for later callers.
const TraTable<RB>& ReportBandTable() {
    // A row holds the name, the value type, the read-only flag, the getter and, where needed, the
    // setter and the class of an object value. Flag and setter go together in these tables: a row
    // marked true has no setter, a row marked false has one. Keep both in step when adding a
    // property.
    static const TraTable<RB> table = {
        {"NewPage", daBoolean, false, [](RB* b) { return TraValue(b->NewPage()); },
         raSetter<RB, bool>([](RB* b, bool v) { b->SetNewPage(v); })},
    };
    return table;
}

using DB = TppDetailBand;
const TraTable<DB>& DetailBandTable() {
    // PrintCount stands here although the base band has accessors of that name. TppBand's are not
    // virtual, so the DB pointer decides which ones run, and this row answers before any inherited
    // one.
    static const TraTable<DB> table = {
        {"BandsPerRecord", daInteger, false, [](DB* b) { return raInt(b->BandsPerRecord()); },
         raSetter<DB, std::int32_t>([](DB* b, std::int32_t v) { b->SetBandsPerRecord(v); })},
        {"BandsPerRecordCount", daInteger, true,
         [](DB* b) { return raInt(b->BandsPerRecordCount()); }},
        {"DataPipeline", daClass, false, [](DB* b) { return raObj(b->DataPipeline()); },
         [](DB* b, const TraValue& v) {
             // The cast turns an object that is not a pipeline into null, so the band is handed
             // either a pipeline or null. The write answers true in both cases.
             b->SetDataPipeline(dynamic_cast<TppDataPipeline*>(raObject(v)));
             return true;
         },
         &TppDataPipeline::StaticClass},
        {"PrintCount", daInteger, false, [](DB* b) { return raInt(b->PrintCount()); },
         raSetter<DB, std::int32_t>([](DB* b, std::int32_t v) { b->SetPrintCount(v); })},
    };
    return table;
}

using GB = TppGroupBand;
const TraTable<GB>& GroupBandTable() {
    // Description has no storage of its own: it reads the virtual GetDefaultCaption, so each group
    // band kind supplies its own text. The Group row passes StaticClass as a function, not its
    // result, so building the table does not call it.
    static const TraTable<GB> table = {
        {"Description", daString, true, [](GB* b) { return TraValue(b->GetDefaultCaption()); }},
        {"Generation", daBoolean, true, [](GB* b) { return TraValue(b->Generation()); }},
        {"Group", daClass, false, [](GB* b) { return raObj(b->Group()); },
         [](GB* b, const TraValue& v) {
             b->SetGroup(dynamic_cast<TppGroup*>(raObject(v)));
             return true;
         },
         &TppGroup::StaticClass},
        {"SaveGeneration", daBoolean, true, [](GB* b) { return TraValue(b->SaveGeneration()); }},
    };
    return table;
}

using GH = TppGroupHeaderBand;
const TraTable<GH>& GroupHeaderTable() {
    static const TraTable<GH> table = {
        {"AlreadyPageBreak", daBoolean, true,
         [](GH* b) { return TraValue(b->AlreadyPageBreak()); }},
    };
    return table;
}

} // namespace

// --- page bands ---------------------------------------------------------------------------------

TClass TraTppPageBandRTTI::DescribedClass() const {
    return TppPageBand::StaticClass();
}

bool TraTppPageBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                            TraPropDescription& desc) const {
    // The fixed description must be tried first: the first true ends the expression, so for
    // PrintHeight the inherited description never runs and cannot overwrite it.
    return DescribeFixedPrintHeight(*this, name, desc) ||
           inherited::GetPropDescription(cls, name, desc);
}

TClass TraTppFooterBandRTTI::DescribedClass() const {
    return TppFooterBand::StaticClass();
}

TClass TraTppColumnFooterBandRTTI::DescribedClass() const {
    return TppColumnFooterBand::StaticClass();
}

bool TraTppColumnFooterBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                                    TraPropDescription& desc) const {
    return DescribeFixedPrintHeight(*this, name, desc) ||
           inherited::GetPropDescription(cls, name, desc);
}

// --- title and summary --------------------------------------------------------------------------

TClass TraTppReportBandRTTI::DescribedClass() const {
    return TppReportBand::StaticClass();
}

bool TraTppReportBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                              TraPropDescription& desc) const {
    return raDescribe(*this, ReportBandTable(), name, desc) ||
           inherited::GetPropDescription(cls, name, desc);
}

bool TraTppReportBandRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    // The cast gives null for an object that is not a report band, and the table read is handed
    // that null. The inherited read gets the original object.
    return raRead(ReportBandTable(), dynamic_cast<RB*>(obj), name, value) ||
           inherited::GetPropValue(obj, name, value);
}

bool TraTppReportBandRTTI::SetPropValue(TObject* obj, const QString& name,
                                        const TraValue& value) const {
    // Two answers are needed here, since a failed write and an unknown name would both look like
    // false. With handled true and done false the result is false and the inherited class is not
    // tried; with handled false the inherited class decides.
    bool handled = false;
    const bool done = raWriteThrough(ReportBandTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- detail band --------------------------------------------------------------------------------

TClass TraTppDetailBandRTTI::DescribedClass() const {
    return TppDetailBand::StaticClass();
}

void TraTppDetailBandRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // Added after the inherited names, so it comes behind them. A null list is passed on to the
    // inherited method but skipped here.
    if (list) list->AddPropName(QStringLiteral("BandsPerRecordCount"));
}

bool TraTppDetailBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                              TraPropDescription& desc) const {
    return raDescribe(*this, DetailBandTable(), name, desc) ||
           inherited::GetPropDescription(cls, name, desc);
}

bool TraTppDetailBandRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    return raRead(DetailBandTable(), dynamic_cast<DB*>(obj), name, value) ||
           inherited::GetPropValue(obj, name, value);
}

bool TraTppDetailBandRTTI::SetPropValue(TObject* obj, const QString& name,
                                        const TraValue& value) const {
    bool handled = false;
    const bool done = raWriteThrough(DetailBandTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

// --- group bands --------------------------------------------------------------------------------

TClass TraTppGroupBandRTTI::DescribedClass() const {
    return TppGroupBand::StaticClass();
}

void TraTppGroupBandRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    // Of the group rows only Group is added to the list here; Description, Generation and
    // SaveGeneration can still be described and read by name.
    if (list) list->AddPropName(QStringLiteral("Group"));
}

bool TraTppGroupBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                             TraPropDescription& desc) const {
    return raDescribe(*this, GroupBandTable(), name, desc) ||
           inherited::GetPropDescription(cls, name, desc);
}

bool TraTppGroupBandRTTI::GetPropValue(TObject* obj, const QString& name, TraValue& value) const {
    return raRead(GroupBandTable(), dynamic_cast<GB*>(obj), name, value) ||
           inherited::GetPropValue(obj, name, value);
}

bool TraTppGroupBandRTTI::SetPropValue(TObject* obj, const QString& name,
                                       const TraValue& value) const {
    bool handled = false;
    const bool done = raWriteThrough(GroupBandTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}

TClass TraTppGroupHeaderBandRTTI::DescribedClass() const {
    return TppGroupHeaderBand::StaticClass();
}

void TraTppGroupHeaderBandRTTI::GetPropList(TObject* obj, TraPropList* list) const {
    inherited::GetPropList(obj, list);
    if (list) list->AddPropName(QStringLiteral("AlreadyPageBreak"));
}

bool TraTppGroupHeaderBandRTTI::GetPropDescription(TClass cls, const QString& name,
                                                   TraPropDescription& desc) const {
    // AlreadyPageBreak is looked up first, and any other name, such as Group, goes on to the
    // inherited description.
    return raDescribe(*this, GroupHeaderTable(), name, desc) ||
           inherited::GetPropDescription(cls, name, desc);
}

bool TraTppGroupHeaderBandRTTI::GetPropValue(TObject* obj, const QString& name,
                                             TraValue& value) const {
    return raRead(GroupHeaderTable(), dynamic_cast<GH*>(obj), name, value) ||
           inherited::GetPropValue(obj, name, value);
}
