/*
 * Keeps a data view tied to a report and to one further linked object, both held as plain pointers
 * that the view does not delete. The setters subscribe the view to the new object's events, Notify
 * drops a pointer when its object reports ppopRemove, and ListensTo answers from the same
 * pointers. Setting a report may also hand it the view's first pipeline.
 */
#include "report/model/data/dataview.h"

#include "platform/streaming/filer.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TdaDataView) {
    b.Property("UserName", &TdaDataView::GetUserName, &TdaDataView::SetUserName,
               TypeInfoTComponentName());
}

TdaDataView::TdaDataView(TComponent* owner) : TppRelative(owner) {}

void TdaDataView::AssignFirstPipelineToReport() {
    if (report_ && GetDataPipelineCount() > 0) report_->SetDataPipeline(GetDataPipeline(0));
}

QString TdaDataView::GetCaption() const {
    // With one pipeline that turns out to be null, control falls through to the class caption.
    if (GetDataPipelineCount() == 1)
        if (TppDataPipeline* pipeline = GetDataPipeline(0)) return pipeline->GetUserName();
    return ClassCaption();
}

void TdaDataView::SetValueA(std::int16_t value) {
    valueA_ = value;
    // The value is already stored here, so reading or loading sets it without firing OnChange.
    if (ComponentState().Contains(csReading) || IsLoading()) return;
    if (OnChange) OnChange(this, value);
}

void TdaDataView::SetReport(TppCustomReport* report) {
    if (TppCustomReport* old = report_) {
        // The pointer is cleared before StopListeningTo, so ListensTo no longer answers true on
        // account of it.
        report_ = nullptr;
        StopListeningTo(old);
    }
    report_ = report;
    if (report_) report_->AddEventSubscriber(this);
    if (ComponentState().Contains(csReading) || IsLoading() || !report_) return;
    if (!report_->IsLoading() && !report_->InDesignState(pppcTemplateLoading) &&
        !report_->DataPipeline())
        AssignFirstPipelineToReport();
}

void TdaDataView::SetLinkedObject(TppCommunicator* object) {
    if (TppCommunicator* old = linkedObject_) {
        linkedObject_ = nullptr;
        StopListeningTo(old);
    }
    linkedObject_ = object;
    if (linkedObject_) linkedObject_->AddEventSubscriber(this);
}

void TdaDataView::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    if (communicator == report_) SetReport(nullptr);
    // Tested apart from the report, since one object may fill both roles.
    if (communicator == linkedObject_) linkedObject_ = nullptr;
}

bool TdaDataView::ListensTo(const TppCommunicator* sender) const {
    return (sender && (sender == report_ || sender == linkedObject_)) ||
           inherited::ListensTo(sender);
}

void TdaDataView::DefineProperties(TFiler* filer) {
    inherited::DefineProperties(filer);
    if (!filer) return;
    filer->DefineProperty(
        QStringLiteral("Report"), [](TReader& reader) { reader.ReadIdent(); }, nullptr, false);
}
