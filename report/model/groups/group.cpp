#include "report/model/groups/group.h"

#include "report/model/bands/band.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/datareferences.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppGroup) {}

TppGroup::TppGroup(TComponent* owner) : TppCacheable(owner) {
    SetCacheRecordSize(ppCacheRecordSize::Group);
}

void TppGroup::SetReport(TppCustomReport* report) {
    if (report_) {
        if (headerBand_) headerBand_->SetReport(nullptr);
        if (footerBand_) footerBand_->SetReport(nullptr);
        report_->RemoveGroup(this);
    }
    report_ = report;
    if (!report_) return;
    report_->AddGroup(this);
    if (headerBand_) headerBand_->SetReport(report_);
    if (footerBand_) footerBand_->SetReport(report_);
    units_ = report_->Units();
    RefreshBands();
}

int TppGroup::GetGroupNo() const {
    return report_ ? report_->IndexOfGroup(const_cast<TppGroup*>(this)) : -1;
}

void TppGroup::ResetReport() {
    if (report_) report_->Reset();
}

void TppGroup::SetBreakType(TppBreakType value) {
    if (!report_ || report_->Printing() || value == breakType_) return;
    breakType_ = value;
}

void TppGroup::SetBreakName(const QString& value) {
    if (value == breakName_) return;
    breakName_ = value;
    ResetReport();
    RefreshBands();
}

void TppGroup::SetDataPipeline(TppDataPipeline* pipeline) {
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    dataPipeline_ = pipeline;
    // A stored name that found no pipeline is kept for resolving and for naming it.
    if (pipeline)
        dataPipelineName_ = pipeline->Name();
    else if (!ComponentState().Contains(csReading) && !IsLoading())
        dataPipelineName_.clear();
    if (dataPipeline_) dataPipeline_->AddEventSubscriber(this);
    ResetReport();
}

void TppGroup::DataFieldNameChanged(const QString& oldName, const QString& newName) {
    if (breakName_.compare(oldName, Qt::CaseInsensitive) == 0) breakName_ = newName;
}

void TppGroup::PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName) {
    if (dataPipeline_ && dataPipeline_->GetUserName() == oldName) SetDataPipeline(pipeline);
}

void TppGroup::ResolvePipelineReferences(TppDataPipelineList* list) {
    if (breakType_ != btDataField || dataPipeline_ || dataPipelineName_.isEmpty() || !list) return;
    if (TppDataPipeline* found = list->FindByName(dataPipelineName_)) SetDataPipeline(found);
}

void TppGroup::GetMissingDataReferences(QStringList& missing) {
    ppCheckDataReference(missing, Name(), dataPipeline_, dataPipelineName_,
                         breakType_ == btDataField ? breakName_ : QString());
}

// --- overrides ----------------------------------------------------------------------------------

IppDesigner* TppGroup::GetDesigner() const {
    return report_ ? report_->GetDesigner() : inherited::GetDesigner();
}

TComponent* TppGroup::GetParentComponent() const {
    return report_;
}

void TppGroup::SetParentComponent(TComponent* value) {
    if (auto* report = dynamic_cast<TppCustomReport*>(value)) SetReport(report);
}

void TppGroup::GetChildren(const TGetChildProc& proc, TComponent* root) {
    if (headerBand_) proc(headerBand_);
    if (footerBand_) proc(footerBand_);
    inherited::GetChildren(proc, root);
}

void TppGroup::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation == ppopRemove && communicator && communicator == dataPipeline_) {
        dataPipeline_ = nullptr;
        dataPipelineName_.clear();
        ResetReport();
    }
}

void TppGroup::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove || !component || !component->IsDestroying()) return;
    if (component == headerBand_) headerBand_ = nullptr;
    if (component == footerBand_) footerBand_ = nullptr;
}

void TppGroup::BeforeDestruction() {
    Destroying();
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    dataPipeline_ = nullptr;
    if (report_) SetReport(nullptr);
    FreeAndNil(headerBand_);
    FreeAndNil(footerBand_);
    inherited::BeforeDestruction();
}
