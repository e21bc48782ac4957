/*
 * Answers requests by name for a region's properties and for its method Objects. The properties
 * sit in one table that pairs a name with its type, a read-only flag, a reader and, for some, a
 * writer; describing, reading and writing consult it first. What the table does not settle passes
 * to the inherited class, so the properties of the base classes stay reachable on a region.
 */
#include "report/components/layout/regionrtti.h"

#include "platform/core/exceptions.h"
#include "platform/graphics/graphics.h"
#include "report/components/layout/customregion.h"
#include "report/model/components/rttitable_p.h"

RL_DEFINE_CLASS(TraTppCustomRegionRTTI) {}

namespace {

using Region = TppCustomRegion;

const TraTable<Region>& RegionTable() {
    // Built once, on the first call, and shared by all later lookups. The functions in it capture
    // nothing and get the region as an argument.
    static const TraTable<Region> table = {
        {"Brush", daClass, false, [](Region* r) { return raObj(r->Brush()); },
         [](Region* r, const TraValue& v) {
             // A null object or one of another class fails the cast; the writer then returns false
             // and the region keeps its brush.
             auto* brush = dynamic_cast<TBrush*>(raObject(v));
             if (!brush) return false;
             r->SetBrush(brush);
             return true;
         },
         &TBrush::StaticClass},
        {"ObjectCount", daInteger, true, [](Region* r) { return raInt(r->GetObjectCount()); }},
        {"MaxStretchable", daClass, true, [](Region* r) { return raObj(r->GetMaxStretchable()); },
         nullptr, &TppStretchable::StaticClass},
        // Written through the inherited handling.
        {"ParentWidth", daBoolean, false, [](Region* r) { return TraValue(r->ParentWidth()); }},
        {"Pen", daClass, false, [](Region* r) { return raObj(r->Pen()); },
         [](Region* r, const TraValue& v) {
             auto* pen = dynamic_cast<TPen*>(raObject(v));
             if (!pen) return false;
             r->SetPen(pen);
             return true;
         },
         &TPen::StaticClass},
    };
    return table;
}

} // namespace

TClass TraTppCustomRegionRTTI::DescribedClass() const {
    return TppCustomRegion::StaticClass();
}

bool TraTppCustomRegionRTTI::GetPropDescription(TClass cls, const QString& name,
                                                TraPropDescription& desc) const {
    // Objects takes an index, so it is described as a method and is answered before the property
    // table is searched.
    if (raSameName(name, "Objects")) {
        InitMethodRec(desc, QStringLiteral("Objects"));
        return true;
    }
    if (raDescribe(*this, RegionTable(), name, desc)) return true;
    return inherited::GetPropDescription(cls, name, desc);
}

std::unique_ptr<TraParamList> TraTppCustomRegionRTTI::GetParams(const QString& name) const {
    if (!raSameName(name, "Objects")) return inherited::GetParams(name);
    auto list = std::make_unique<TraParamList>();
    // The order matters: CallMethod reads the index from position 0 and writes the child to
    // position 1.
    list->AppendParam(QStringLiteral("Index"), daInteger);
    list->AppendParam(QStringLiteral("Result"), daClass, false, false, {},
                      TppComponent::StaticClass());
    return list;
}

bool TraTppCustomRegionRTTI::CallMethod(TObject* obj, const QString& name,
                                        TraParamList* params) const {
    auto* region = dynamic_cast<Region*>(obj);
    if (!region || !raSameName(name, "Objects")) return inherited::CallMethod(obj, name, params);
    if (!params || params->Count() < 2)
        throw EInvalidOperation(
            QStringLiteral("TraTppCustomRegionRTTI.CallMethod: Objects needs 2 parameters."));
    TraValue v;
    params->ReadParamValue(0, v);
    // A value that is not an integer gives null here and goes on as index -1.
    const std::int32_t* index = raInteger(v);
    params->WriteParamValue(1, region->GetObject(index ? *index : -1));
    return true;
}

bool TraTppCustomRegionRTTI::GetPropValue(TObject* obj, const QString& name,
                                          TraValue& value) const {
    if (raRead(RegionTable(), dynamic_cast<Region*>(obj), name, value)) return true;
    return inherited::GetPropValue(obj, name, value);
}

bool TraTppCustomRegionRTTI::SetPropValue(TObject* obj, const QString& name,
                                          const TraValue& value) const {
    // Kept apart from the result: a write that was handled but failed returns false at once, and
    // only an unhandled one goes on to the inherited class.
    bool handled = false;
    const bool done = raWriteThrough(RegionTable(), obj, name, value, handled);
    return handled ? done : inherited::SetPropValue(obj, name, value);
}
