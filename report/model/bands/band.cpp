#include "report/model/bands/band.h"

#include "report/foundation/communicator.h"
#include "report/model/bands/bandobject.h"
#include "report/model/report/customreport.h"

#include <algorithm>

QString ppBandClassName(int bandType) {
    static const char* const names[ppBandTypeCount] = {
        "TppHeaderBand", "TppTitleBand",       "TppColumnHeaderBand", "TppGroupHeaderBand",
        "TppDetailBand", "TppGroupFooterBand", "TppColumnFooterBand", "TppSummaryBand",
        "TppFooterBand", "TppPageStyle"};
    if (bandType < 0 || bandType >= ppBandTypeCount) return {};
    return QString::fromLatin1(names[bandType]);
}

RL_DEFINE_CLASS(TppBand) {}

TppBand::TppBand(TComponent* owner) : TppCacheable(owner) {}

bool TppBand::IsGroupBand() const {
    int type = GetBandType();
    return type == ppbtGroupHeader || type == ppbtGroupFooter;
}

void TppBand::SetReport(TppCustomReport* report) {
    if (report_) report_->RemoveBand(this);
    report_ = report;
    if (!report_) return;
    report_->AddBand(this);
    SetUnits(report_->Units());
    if (report_->InDesignState(pppcShowData))
        IncludeDesignState(pppcShowData);
    else
        ExcludeDesignState(pppcShowData);
}

// --- objects ------------------------------------------------------------------------------------

TppCacheable* TppBand::GetObjects(int index) const {
    if (index < 0 || index >= GetObjectCount()) return nullptr;
    return objects_[static_cast<size_t>(index)];
}

int TppBand::IndexOfObject(TppCacheable* object) const {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    return it == objects_.end() ? -1 : static_cast<int>(it - objects_.begin());
}

bool TppBand::FindObjectByName(const QString& name, int& index) const {
    for (int i = 0; i < GetObjectCount(); ++i) {
        if (objects_[static_cast<size_t>(i)]->Name() == name) {
            index = i;
            return true;
        }
    }
    return false;
}

void TppBand::AddObject(TppCacheable* object) {
    if (!object || IndexOfObject(object) >= 0) return;
    objects_.push_back(object);
    if (Owner() && object->Owner() != Owner()) object->ChangeOwner(Owner());
}

void TppBand::RemoveObject(TppCacheable* object) {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    if (it != objects_.end()) objects_.erase(it);
}

void TppBand::ResolvePipelineReferences(TppDataPipelineList* list) {
    for (TppCacheable* object : std::vector<TppCacheable*>(objects_))
        if (auto* o = dynamic_cast<IppBandObject*>(object)) o->ResolvePipelineReferences(list);
}

void TppBand::GetMissingDataReferences(QStringList& missing) {
    for (TppCacheable* object : objects_)
        if (auto* o = dynamic_cast<IppBandObject*>(object)) o->GetMissingDataReferences(missing);
}

// --- overrides ----------------------------------------------------------------------------------

IppDesigner* TppBand::GetDesigner() const {
    return report_ ? report_->GetDesigner() : inherited::GetDesigner();
}

void TppBand::ChangeOwner(TComponent* newOwner) {
    if (newOwner == Owner()) return;
    inherited::ChangeOwner(newOwner);
    for (TppCacheable* object : std::vector<TppCacheable*>(objects_))
        object->ChangeOwner(newOwner);
}

void TppBand::IncludeDesignState(TppDesignState flags) {
    inherited::IncludeDesignState(flags);
    for (TppCacheable* object : objects_)
        object->IncludeDesignState(flags);
}

void TppBand::ExcludeDesignState(TppDesignState flags) {
    for (TppCacheable* object : objects_)
        object->ExcludeDesignState(flags);
    inherited::ExcludeDesignState(flags);
}

TComponent* TppBand::GetParentComponent() const {
    return report_;
}

void TppBand::SetParentComponent(TComponent* value) {
    if (auto* report = dynamic_cast<TppCustomReport*>(value)) SetReport(report);
}

void TppBand::GetChildren(const TGetChildProc& proc, TComponent* root) {
    // Objects inside a region are the region's children in the stream.
    for (TppCacheable* object : std::vector<TppCacheable*>(objects_))
        if (object->GetParentComponent() == this) proc(object);
    inherited::GetChildren(proc, root);
}

void TppBand::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Only a freed object leaves the list: one that changes owner stays on the band.
    if (operation != opRemove || !component || !component->IsDestroying()) return;
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [component](TppCacheable* o) { return o == component; });
    if (it != objects_.end()) objects_.erase(it);
}

void TppBand::BeforeDestruction() {
    Destroying();
    // The last object first; an object that does not leave the list itself is taken out.
    while (!objects_.empty()) {
        TppCacheable* object = objects_.back();
        object->Free();
        if (!objects_.empty() && objects_.back() == object) objects_.pop_back();
    }
    if (report_) SetReport(nullptr);
    inherited::BeforeDestruction();
}
