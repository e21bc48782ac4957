#include "designer/core/undo/componentundoables.h"

#include "designer/core/undo/propertyundoables.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <algorithm>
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
// Everything these steps ask of a component on a band goes through the functions of this
// section. The component classes are not in the model yet, so they read and write the
// component's stored properties by name ("mmLeft", "Band", "Region", "BandType",
// "GroupNumber"); once TppComponent and TppPrintable exist, their bodies become calls of
// SetBounds, SetBand, SetRegion and the band's MoveObject, and nothing else here changes.

namespace {

const char* const kBoundsNames[4] = {"mmLeft", "mmTop", "mmWidth", "mmHeight"};

bool HasBounds(TObject* component) {
    return ppHasProperty(component, QLatin1String(kBoundsNames[0]));
}

void GetBounds(TObject* component, int (&bounds)[4]) {
    for (int i = 0; i < 4; ++i)
        bounds[i] = static_cast<int>(ppGetOrdPropValue(component, QLatin1String(kBoundsNames[i])));
}

void SetBounds(TObject* component, const int (&bounds)[4]) {
    for (int i = 0; i < 4; ++i)
        ppSetOrdPropValue(component, QLatin1String(kBoundsNames[i]), bounds[i]);
}

TppBand* BandOf(TObject* component) {
    return dynamic_cast<TppBand*>(ppGetObjectPropValue(component, QStringLiteral("Band")));
}

void SetBandOf(TObject* component, TppBand* band) {
    ppSetObjectPropValue(component, QStringLiteral("Band"), band);
}

TComponent* RegionOf(TObject* component) {
    return dynamic_cast<TComponent*>(ppGetObjectPropValue(component, QStringLiteral("Region")));
}

void SetRegionOf(TObject* component, TComponent* region) {
    ppSetObjectPropValue(component, QStringLiteral("Region"), region);
}

TppCustomReport* ReportOf(TObject* component) {
    TppBand* band = BandOf(component);
    return band ? band->Report() : nullptr;
}

// The band a component read from a stream belongs in, by the band type and group number
// it stored.
TppBand* StoredBandOf(TObject* component, TppCustomReport* report) {
    const int bandType = static_cast<int>(ppGetOrdPropValue(component, QStringLiteral("BandType")));
    const int group = static_cast<int>(ppGetOrdPropValue(component, QStringLiteral("GroupNumber")));
    return report ? report->GetBand(bandType, group) : nullptr;
}

void MoveInBand(TppBand* band, int from, int to) {
    std::vector<TppCacheable*> objects;
    for (int i = 0; i < band->GetObjectCount(); ++i)
        objects.push_back(band->GetObjects(i));
    TppCacheable* moved = objects[static_cast<size_t>(from)];
    objects.erase(objects.begin() + from);
    objects.insert(objects.begin() + to, moved);
    // Appending in the new order from the first changed place on gives the new list.
    const int first = std::min(from, to);
    for (size_t i = static_cast<size_t>(first); i < objects.size(); ++i)
        band->RemoveObject(objects[i]);
    for (size_t i = static_cast<size_t>(first); i < objects.size(); ++i)
        band->AddObject(objects[i]);
}

} // namespace

// --- bounds ----------------------------------------------------------------------------------

TppSetBoundsUnDoable::TppSetBoundsUnDoable() = default;
TppMoveUnDoable::TppMoveUnDoable() = default;
TppResizeUnDoable::TppResizeUnDoable() = default;

void TppSetBoundsUnDoable::CaptureState(TObject* object) {
    if (HasBounds(object)) GetBounds(object, bounds_);
}

void TppSetBoundsUnDoable::Swap(TObject* object) {
    if (!HasBounds(object)) return;
    int current[4];
    GetBounds(object, current);
    SetBounds(object, bounds_);
    std::copy(std::begin(current), std::end(current), bounds_);
}

// --- z-order ---------------------------------------------------------------------------------

TppZOrderUnDoable::TppZOrderUnDoable() = default;

namespace {

int IndexInBand(TObject* object) {
    TppBand* band = BandOf(object);
    auto* cacheable = dynamic_cast<TppCacheable*>(object);
    return band && cacheable ? band->IndexOfObject(cacheable) : -1;
}

} // namespace

void TppZOrderUnDoable::CaptureState(TObject* object) {
    index_ = IndexInBand(object);
}

void TppZOrderUnDoable::Swap(TObject* object) {
    const int current = IndexInBand(object);
    TppBand* band = BandOf(object);
    if (current < 0 || index_ < 0 || index_ >= band->GetObjectCount()) return;
    if (current != index_) MoveInBand(band, current, index_);
    index_ = current;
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
    const QString current = ReadLink(component);
    WriteLink(component, name_);
    name_ = current;
}

namespace {

QString NameOf(const TComponent* component) {
    return component ? component->Name() : QString();
}

// A component of that name beside the given one (where all report objects live).
TComponent* Sibling(TComponent* component, const QString& name) {
    if (name.isEmpty() || !component->Owner()) return nullptr;
    return component->Owner()->FindComponent(name);
}

} // namespace

QString TppSetBandUndoable::ReadLink(TComponent* component) const {
    return NameOf(BandOf(component));
}

void TppSetBandUndoable::WriteLink(TComponent* component, const QString& name) const {
    SetBandOf(component, dynamic_cast<TppBand*>(Sibling(component, name)));
}

QString TppSetRegionUndoable::ReadLink(TComponent* component) const {
    return NameOf(RegionOf(component));
}

void TppSetRegionUndoable::WriteLink(TComponent* component, const QString& name) const {
    SetRegionOf(component, Sibling(component, name));
}

QString TppSetDataPipelineUndoable::ReadLink(TComponent* component) const {
    auto* pipeline = dynamic_cast<TppDataPipeline*>(
        ppGetObjectPropValue(component, QStringLiteral("DataPipeline")));
    return pipeline ? pipeline->GetUserName() : QString();
}

void TppSetDataPipelineUndoable::WriteLink(TComponent* component, const QString& name) const {
    TppDataPipeline* pipeline = nullptr;
    if (!name.isEmpty()) {
        TppCustomReport* report = ReportOf(component);
        TppDataPipelineList list(report ? static_cast<TComponent*>(report) : component);
        pipeline = list.FindByUserName(name);
    }
    ppSetObjectPropValue(component, QStringLiteral("DataPipeline"), pipeline);
}

// --- creation and deletion -------------------------------------------------------------------

TppComponentInstanceUndoable::TppComponentInstanceUndoable() = default;

TppComponentInstanceUndoable::~TppComponentInstanceUndoable() = default;

void TppComponentInstanceUndoable::CaptureState(TObject* object) {
    regionName_ = NameOf(RegionOf(object));
    if (auto* band = dynamic_cast<TppBand*>(object))
        reportName_ = NameOf(band->Report());
    else if (auto* group = dynamic_cast<TppGroup*>(object))
        reportName_ = NameOf(group->Report());
}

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
    SaveComponent(component);
    component->Free();
}

void TppComponentInstanceUndoable::Run(TppCustomReport* report) {
    if (TComponent* object = FindObject(report))
        Swap(object);
    else
        RecreateComponent(report);
}

void TppComponentInstanceUndoable::RecreateComponent(TppCustomReport* report) {
    if (!stream_ || !report || !report->Owner()) return;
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
        group->SetReport(target);
        target->NotifyDesigner(ppdmComponentRecreate, ppDesignerMessageCode, group->HeaderBand());
        return;
    }
    if (TppBand* band = StoredBandOf(object, report)) SetBandOf(object, band);
    if (auto* bandObject = dynamic_cast<IppBandObject*>(object))
        if (bandObject->IsDataAware()) bandObject->ResolvePipelineReferences(pipelines);
    if (TComponent* region = Sibling(object, regionName_)) SetRegionOf(object, region);
}

TppComponentDestroyUndoable::TppComponentDestroyUndoable() = default;

void TppComponentDestroyUndoable::CaptureState(TObject* object) {
    inherited::CaptureState(object);
    if (auto* component = dynamic_cast<TComponent*>(object)) SaveComponent(component);
}
