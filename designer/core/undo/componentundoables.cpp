/*
 * Keeps one aspect of a report object so that an undo step can trade it with the object's current
 * one. CaptureState reads the aspect, Holds compares it with the object as it is now, and Swap
 * reads the current value before applying the stored one and then keeps what it read, so one step
 * works in both directions. Bands, regions and pipelines are kept by name, since a linked object
 * may have been freed and read back at another address. Creation and deletion steps turn the whole
 * object into a component stream and back, then fit it into its band, region or report.
 */
#include "designer/core/undo/componentundoables.h"

#include "platform/core/classcast.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/components/regionintf.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

RL_DEFINE_CLASS(TppSetBoundsUnDoable) {}
RL_DEFINE_CLASS(TppMoveUnDoable) {}
RL_DEFINE_CLASS(TppResizeUnDoable) {}
RL_DEFINE_CLASS(TppZOrderUnDoable) {}
RL_DEFINE_CLASS(TppSetLinkUndoable) {}
RL_DEFINE_CLASS(TppSetBandUndoable) {}
RL_DEFINE_CLASS(TppSetRegionUndoable) {}
RL_DEFINE_CLASS(TppSetDataPipelineUndoable) {}
RL_DEFINE_CLASS(TppComponentInstanceUndoable) {}
RL_DEFINE_CLASS(TppComponentDestroyUndoable) {}

// --- component access --------------------------------------------------------------------------

namespace {

TppComponent* AsComponent(TObject* object) {
    return ClassCast<TppComponent>(object);
}

TppBand* BandOf(TObject* component) {
    TppComponent* c = AsComponent(component);
    return c ? c->Band() : nullptr;
}

TppComponent* RegionOf(TObject* component) {
    TppComponent* c = AsComponent(component);
    return c ? c->Region() : nullptr;
}

// The band a component read from a stream belongs in, by the band type and group number
// it stored.
TppBand* StoredBandOf(TppComponent* component, TppCustomReport* report) {
    return report ? report->GetBand(component->BandType(), component->GroupNo()) : nullptr;
}

} // namespace

// --- bounds ----------------------------------------------------------------------------------

TppSetBoundsUnDoable::TppSetBoundsUnDoable() = default;
TppMoveUnDoable::TppMoveUnDoable() = default;
TppResizeUnDoable::TppResizeUnDoable() = default;

void TppSetBoundsUnDoable::CaptureState(TObject* object) {
    if (auto* p = ClassCast<TppPrintable>(object))
        bounds_ = {p->mmLeft(), p->mmTop(), p->mmWidth(), p->mmHeight()};
}

void TppSetBoundsUnDoable::Swap(TObject* object) {
    auto* p = ClassCast<TppPrintable>(object);
    if (!p) return;
    // Read before SetBounds overwrites it. With left 0 stored and the object at left 10, the
    // object goes to 0 and the step then holds 10 for the next swap.
    const std::array<int, 4> current{p->mmLeft(), p->mmTop(), p->mmWidth(), p->mmHeight()};
    p->SetBounds(bounds_[0], bounds_[1], bounds_[2], bounds_[3]);
    bounds_ = current;
}

bool TppSetBoundsUnDoable::Holds(TObject* object) const {
    auto* p = ClassCast<TppPrintable>(object);
    return p && std::array<int, 4>{p->mmLeft(), p->mmTop(), p->mmWidth(), p->mmHeight()} == bounds_;
}

// --- z-order ---------------------------------------------------------------------------------

TppZOrderUnDoable::TppZOrderUnDoable() = default;

namespace {

// A null band gives an empty order. The pointers are not owned and only identify the objects, so
// two orders are equal when the same instances stand in the same places.
TppZOrderUnDoable::Order DrawingOrder(TppBand* band) {
    TppZOrderUnDoable::Order order;
    for (int i = 0; band && i < band->GetObjectCount(); ++i) {
        TppComponent* object = band->GetObjects(i);
        order.Band.push_back(object);
        if (auto* region = dynamic_cast<IppRegion*>(object)) {
            std::vector<TppComponent*> children;
            for (int j = 0; j < region->GetObjectCount(); ++j)
                children.push_back(region->GetObject(j));
            order.Regions.emplace_back(object, std::move(children));
        }
    }
    return order;
}

void RestoreOrder(TppBand* band, const TppZOrderUnDoable::Order& order) {
    // The children first: bringing one to its region's front moves it in the band as well,
    // which the band's own order then puts right.
    for (const auto& [object, children] : order.Regions) {
        auto* region = dynamic_cast<IppRegion*>(object);
        if (!region || band->IndexOfObject(object) < 0) continue;
        // Each child goes to the front in stored order, so the last ends frontmost: for stored A,
        // B, C, a present C, A, B becomes C, B, A, then C, A, B, then A, B, C.
        for (TppComponent* child : children)
            if (region->IndexOfObject(child) >= 0) region->BringObjectToFront(child);
    }
    // Advances only past objects still in the band, so one that has left leaves no gap. For stored
    // A, B, C and a band holding C, A, B, A moves from 1 to 0, B from 2 to 1, and C is then at 2
    // already.
    int place = 0;
    for (TppComponent* object : order.Band) {
        const int current = band->IndexOfObject(object);
        if (current < 0) continue;
        if (current != place) band->MoveObject(current, place);
        ++place;
    }
}

} // namespace

void TppZOrderUnDoable::CaptureState(TObject* object) {
    order_ = DrawingOrder(BandOf(object));
}

bool TppZOrderUnDoable::Holds(TObject* object) const {
    return BandOf(object) && DrawingOrder(BandOf(object)) == order_;
}

void TppZOrderUnDoable::Swap(TObject* object) {
    TppBand* band = BandOf(object);
    if (!band) return;
    Order current = DrawingOrder(band);
    RestoreOrder(band, order_);
    order_ = std::move(current);
}

// --- band, region and data pipeline ----------------------------------------------------------

TppSetLinkUndoable::TppSetLinkUndoable() = default;
TppSetBandUndoable::TppSetBandUndoable() = default;
TppSetRegionUndoable::TppSetRegionUndoable() = default;
TppSetDataPipelineUndoable::TppSetDataPipelineUndoable() = default;

void TppSetLinkUndoable::CaptureState(TObject* object) {
    if (auto* component = dynamic_cast<TComponent*>(object)) name_ = ReadLink(component);
}

void TppSetLinkUndoable::Swap(TObject* object) {
    auto* component = dynamic_cast<TComponent*>(object);
    if (!component) return;
    // WriteLink replaces the link, so the present name has to be read first.
    const QString current = ReadLink(component);
    WriteLink(component, name_);
    name_ = current;
}

bool TppSetLinkUndoable::Holds(TObject* object) const {
    auto* component = dynamic_cast<TComponent*>(object);
    return component && ReadLink(component) == name_;
}

namespace {

QString NameOf(const TComponent* component) {
    return component ? component->Name() : QString();
}

// A component of that name beside the given one (where all report objects live).
TComponent* Sibling(TComponent* component, const QString& name) {
    // The link writers pass this null on as no band or no region.
    if (name.isEmpty() || !component->Owner()) return nullptr;
    return component->Owner()->FindComponent(name);
}

} // namespace

void TppSetBandUndoable::CaptureState(TObject* object) {
    inherited::CaptureState(object);
    TppBand* band = BandOf(object);
    index_ = band ? band->IndexOfObject(AsComponent(object)) : -1;
}

void TppSetBandUndoable::Swap(TObject* object) {
    TppComponent* c = AsComponent(object);
    TppBand* band = BandOf(object);
    // Read before the base swap, because SetBand can take the component out of this band.
    const int current = band ? band->IndexOfObject(c) : -1;
    inherited::Swap(object);
    // Back at its place in the band's drawing order, not after the band's last object.
    if (TppBand* now = BandOf(object); now && index_ >= 0 && index_ < now->GetObjectCount()) {
        // An object that stood at 2 and comes back as the last of six moves from 5 to 2. index_
        // then takes the place it had before this swap.
        const int at = now->IndexOfObject(c);
        if (at >= 0 && at != index_) now->MoveObject(at, index_);
    }
    index_ = current;
}

bool TppSetBandUndoable::Holds(TObject* object) const {
    TppBand* band = BandOf(object);
    // The same band at another index does not count as held.
    return inherited::Holds(object) &&
           (band ? band->IndexOfObject(AsComponent(object)) : -1) == index_;
}

QString TppSetBandUndoable::ReadLink(TComponent* component) const {
    return NameOf(BandOf(component));
}

// A name that is empty or finds no band still calls SetBand, with null, so a component that had no
// band loses the one it has now.
void TppSetBandUndoable::WriteLink(TComponent* component, const QString& name) const {
    if (TppComponent* c = AsComponent(component))
        c->SetBand(dynamic_cast<TppBand*>(Sibling(component, name)));
}

QString TppSetRegionUndoable::ReadLink(TComponent* component) const {
    return NameOf(RegionOf(component));
}

void TppSetRegionUndoable::WriteLink(TComponent* component, const QString& name) const {
    if (TppComponent* c = AsComponent(component))
        c->SetRegion(dynamic_cast<TppComponent*>(Sibling(component, name)));
}

// Uses the user name, not the component name, to match the FindByUserName lookup in WriteLink.
QString TppSetDataPipelineUndoable::ReadLink(TComponent* component) const {
    auto* p = dynamic_cast<TppPrintable*>(component);
    TppDataPipeline* pipeline = p ? p->GetDataPipeline() : nullptr;
    return pipeline ? pipeline->GetUserName() : QString();
}

void TppSetDataPipelineUndoable::WriteLink(TComponent* component, const QString& name) const {
    auto* p = dynamic_cast<TppPrintable*>(component);
    if (!p) return;
    TppDataPipeline* pipeline = nullptr;
    if (!name.isEmpty()) {
        TppComponent* c = AsComponent(component);
        TppCustomReport* report = c ? c->GetReport() : nullptr;
        TppDataPipelineList list(report ? static_cast<TComponent*>(report) : component);
        pipeline = list.FindByUserName(name);
    }
    p->SetDataPipeline(pipeline);
}

// --- creation and deletion -------------------------------------------------------------------

TppComponentInstanceUndoable::TppComponentInstanceUndoable() = default;

// Defined here because unique_ptr needs the complete TMemoryStream to delete it, and the header
// only declares that type.
TppComponentInstanceUndoable::~TppComponentInstanceUndoable() = default;

// Notes the object's place while it still exists. For B among A, B, C this stores index 1, prior
// name A and next name C; the first object has no prior name and the last no next name. For a
// group, index_ holds the group number instead.
void TppComponentInstanceUndoable::CaptureState(TObject* object) {
    regionName_ = NameOf(RegionOf(object));
    if (TppBand* band = BandOf(object)) {
        index_ = band->IndexOfObject(AsComponent(object));
        if (index_ > 0) priorName_ = band->GetObjects(index_ - 1)->Name();
        if (index_ >= 0 && index_ + 1 < band->GetObjectCount())
            nextName_ = band->GetObjects(index_ + 1)->Name();
    }
    if (auto* band = dynamic_cast<TppBand*>(object)) {
        reportName_ = NameOf(band->Report());
    } else if (auto* group = dynamic_cast<TppGroup*>(object)) {
        reportName_ = NameOf(group->Report());
        index_ = group->GetGroupNo();
    }
}

// Writes into a new stream that replaces stream_ only at the end, so a write that throws leaves an
// earlier stream in place.
void TppComponentInstanceUndoable::SaveComponent(TComponent* object) {
    auto stream = std::make_unique<TMemoryStream>();
    auto* communicator = dynamic_cast<TppCommunicator*>(object);
    if (communicator) communicator->IncludeDesignState(pppcWriting);
    auto written = qScopeGuard([communicator] {
        if (communicator) communicator->ExcludeDesignState(pppcWriting);
    });
    TWriter writer(*stream, 1024);
    writer.SetRoot(object->Owner());
    writer.WriteSignature();
    writer.WriteComponent(object);
    writer.WriteListEnd();
    writer.FlushBuffer();
    stream_ = std::move(stream);
}

void TppComponentInstanceUndoable::Swap(TObject* object) {
    auto* component = dynamic_cast<TComponent*>(object);
    if (!component) return;
    // Saving comes first because Free destroys the object, and the caller's pointer must not be
    // used afterwards. The index and neighbour names stay as CaptureState noted them.
    SaveComponent(component);
    component->Free();
}

// Whether the object exists decides the direction: a creation is undone by freeing and redone by
// reading back, a deletion the other way round.
void TppComponentInstanceUndoable::Run(TppCustomReport* report) {
    if (TComponent* object = FindObject(report))
        Swap(object);
    else
        RecreateComponent(report);
}

void TppComponentInstanceUndoable::RecreateComponent(TppCustomReport* report) {
    if (!stream_ || !report || !report->Owner()) return;
    // Writing or an earlier reading leaves the position further on. The stream is kept, so it can
    // be read again.
    stream_->Seek(0, soBeginning);
    TppDataPipelineList pipelines(report);
    std::vector<TComponent*> read;
    {
        TReader reader(*stream_, 1024);
        // Names stay as stored: the object takes back the place it had.
        reader.OnSetName = [](TReader&, TComponent* component, QString&) {
            if (auto* c = dynamic_cast<TppCommunicator*>(component))
                c->IncludeDesignState(pppcPasting);
        };
        // Handlers the owner no longer has are dropped without an error.
        reader.OnFindMethod = [](TReader&, const QString&, TMethod&, bool& error) {
            error = false;
        };
        reader.ReadComponents(report->Owner(), nullptr,
                              [&read](TComponent* component) { read.push_back(component); });
    }
    // The pasting state is lifted only after the fix-up, so it also covers the calls that link the
    // component to its band, region or report.
    for (TComponent* component : read) {
        FixUpComponent(component, report, &pipelines);
        if (auto* c = dynamic_cast<TppCommunicator*>(component)) c->ExcludeDesignState(pppcPasting);
    }
}

void TppComponentInstanceUndoable::FixUpComponent(TComponent* object, TppCustomReport* report,
                                                  TppDataPipelineList* pipelines) {
    TppCustomReport* target = report;
    if (!reportName_.isEmpty())
        if (auto* named = dynamic_cast<TppCustomReport*>(Sibling(report, reportName_)))
            target = named;
    if (auto* band = dynamic_cast<TppBand*>(object)) {
        band->SetReport(target);
        target->NotifyDesigner(ppdmComponentRecreate, ppDesignerMessageCode, band);
        return;
    }
    if (auto* group = dynamic_cast<TppGroup*>(object)) {
        // The group has to join before it can be moved and counted. With three groups after
        // joining, a stored index of 5 is cut to 2.
        group->SetReport(target);
        // Outer or inner as it was: it joined as the innermost.
        if (index_ >= 0) target->MoveGroup(group, std::min(index_, target->GroupCount() - 1));
        // Its break text hears of it again, to clear the break when it goes.
        if (auto* text = dynamic_cast<IppBreakText*>(group->GetBreakComponent()))
            text->AddBreakGroup(group);
        target->NotifyDesigner(ppdmComponentRecreate, ppDesignerMessageCode, group->HeaderBand());
        return;
    }
    TppComponent* component = AsComponent(object);
    if (!component) return;
    if (TppBand* band = StoredBandOf(component, report)) {
        // PutBack looks the component up in this band and does nothing when it is not there, so
        // the band is set first.
        component->SetBand(band);
        PutBack(component, band);
    }
    if (component->IsDataAware()) component->ResolvePipelineReferences(pipelines);
    if (auto* region = dynamic_cast<TppComponent*>(Sibling(object, regionName_)))
        component->SetRegion(region);
}

void TppComponentInstanceUndoable::PutBack(TppComponent* component, TppBand* band) const {
    // Its neighbours are known by name: the objects deleted with it come back one by one,
    // in any order, and each takes its place beside one that is back already.
    auto indexOf = [component, band](const QString& name) {
        // A neighbour counts only while it is in this same band; one not read back yet gives -1.
        auto* other = dynamic_cast<TppComponent*>(Sibling(component, name));
        return other && other->Band() == band ? band->IndexOfObject(other) : -1;
    };
    const int at = band->IndexOfObject(component);
    if (at < 0) return;
    // The prior neighbour is tried first, then the next one, then the bare index. The target is
    // counted with the component taken out: from 4 with the prior at 1 it goes to 2, but from 0
    // with the prior at 3 it goes to 3, because the prior slips to 2. With the next neighbour,
    // from 4 and next at 1 it goes to 1, from 0 and next at 3 to 2.
    int to = index_;
    if (const int prior = indexOf(priorName_); prior >= 0)
        to = prior < at ? prior + 1 : prior;
    else if (const int next = indexOf(nextName_); next >= 0)
        to = next < at ? next : next - 1;
    // index_ can lie beyond the end while other objects are still absent. Since at is not negative
    // the band holds at least one object, so the upper limit is never below 0, as clamp requires.
    to = std::clamp(to, 0, band->GetObjectCount() - 1);
    if (to != at) band->MoveObject(at, to);
}

TppComponentDestroyUndoable::TppComponentDestroyUndoable() = default;

// The stream is written now because the object will be gone when the step is run; Run then finds
// no object and reads it back.
void TppComponentDestroyUndoable::CaptureState(TObject* object) {
    inherited::CaptureState(object);
    if (auto* component = dynamic_cast<TComponent*>(object)) SaveComponent(component);
}
