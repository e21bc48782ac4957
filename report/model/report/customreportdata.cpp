// The report's link to its data pipeline, the pipelines it reaches, and the data references
// of a stored layout that no longer resolve.

#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/datareferences.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <algorithm>

namespace {

// Ties the report to the pipeline that feeds it and keeps that link, its stored name and the event
// subscription in step. A change made through SetDataPipeline spreads to the enclosing subreport,
// the bands and the groups. After loading, ResolveDataPipelines turns stored names back into
// pipelines, and CheckDataReferences stops generation if some are still missing. Lists of
// pipelines are gathered without nulls, and this helper also keeps out duplicates.
void AddOnce(std::vector<TppDataPipeline*>& list, TppDataPipeline* pipeline) {
    if (pipeline && std::find(list.begin(), list.end(), pipeline) == list.end())
        list.push_back(pipeline);
}

// An empty field name counts as found, so a reference that names no field does not fail. The
// pipeline must not be null.
bool HasField(TppDataPipeline* pipeline, const QString& fieldName) {
    return fieldName.isEmpty() || pipeline->IndexOfFieldName(fieldName) >= 0;
}

} // namespace

// Unsubscribes from the old pipeline before the pointer is overwritten. When the link is cleared
// during streaming the name is kept, so that ResolveDataPipelines can still look it up.
void TppCustomReport::LinkPipeline(TppDataPipeline* pipeline) {
    if (dataPipeline_) dataPipeline_->RemoveEventSubscriber(this);
    dataPipeline_ = pipeline;
    if (dataPipeline_) {
        pipelineName_ = dataPipeline_->Name();
        dataPipeline_->AddEventSubscriber(this);
    } else if (!Streaming()) {
        pipelineName_.clear();
    }
}

void TppCustomReport::SetDataPipeline(TppDataPipeline* pipeline) {
    if (pipeline == dataPipeline_) {
        // Choosing no pipeline also forgets one that a stored layout named but was not there.
        if (!pipeline && !Streaming()) pipelineName_.clear();
        return;
    }
    TppDataPipeline* old = dataPipeline_;
    LinkPipeline(pipeline);
    // A child report passes its pipeline on to the subreport component that holds it. If that
    // component sets it here again, the equality test above ends the round.
    if (dynamic_cast<IppSubReport*>(Parent()))
        if (auto* sub = dynamic_cast<TppComponent*>(Parent())) sub->SetDataPipeline(pipeline);
    Notify(pipeline, ppopDataChange);
    if (reportDesigner_) ppNotifyAllLinks(this, pipeline, ppopDataChange);
    // During loading the bands and groups bring their own references, so they are not retargeted
    // and nothing is reset.
    if (Streaming() || InDesignState(pppcTemplateLoading)) return;
    RetargetPipeline(pipeline, old);
    // A report without a pipeline has no data whose end could stop it, so autoStop_ follows the
    // absence of one.
    autoStop_ = pipeline == nullptr;
    Reset();
    NotifyDesigner(ppdmReportTreeChange, ppDesignerMessageCode, this);
}

// Moves the parts that depended on the report's old pipeline to the new one. Copies of the lists
// are walked because the calls may change the originals.
void TppCustomReport::RetargetPipeline(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline) {
    for (TppBand* band : std::vector<TppBand*>(bands_)) {
        // A detail band with a pipeline of its own keeps its components on it.
        if (band->GetBandType() == ppbtDetail && band->DataPipeline()) continue;
        band->RetargetPipeline(newPipeline, oldPipeline);
    }
    for (TppGroup* group : std::vector<TppGroup*>(groups_)) {
        // Only groups that break on a data field depend on a pipeline. Such a group moves if it
        // was on the old one, or if the new one has its break field. With a null new pipeline only
        // the first case applies.
        if (group->BreakType() != btDataField) continue;
        if (group->DataPipeline() == oldPipeline ||
            (newPipeline && HasField(newPipeline, group->BreakName())))
            group->SetDataPipeline(newPipeline);
    }
}

void TppCustomReport::ResolveDataPipelines() {
    // The list is built once and shared by all the lookups below. Master links are resolved first,
    // then the report's own pipeline, then the bands and groups.
    TppDataPipelineList list(this);
    for (int i = 0; i < list.Count(); ++i)
        list.GetPipeline(i)->ResolveMasterPipeline(&list);
    // The stored name is used only while no pipeline is linked, so an existing link is not
    // replaced.
    if (!dataPipeline_ && !pipelineName_.isEmpty())
        if (TppDataPipeline* found = list.FindByName(pipelineName_)) SetDataPipeline(found);
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->ResolvePipelineReferences(&list);
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->ResolvePipelineReferences(&list);
}

void TppCustomReport::DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                                           const QString& newName) {
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->DataFieldNameChanged(pipeline, oldName, newName);
    // Bands are told of a change in any pipeline and get it as an argument. The group call carries
    // no pipeline, so it is made only for the report's own.
    if (pipeline != dataPipeline_) return;
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->DataFieldNameChanged(oldName, newName);
}

void TppCustomReport::PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName) {
    // The report's link is matched by the user name it has now, so the old name must still be on
    // the linked pipeline for the report to switch.
    if (dataPipeline_ && dataPipeline_->GetUserName() == oldName) SetDataPipeline(pipeline);
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->PipelineNameChanged(pipeline, oldName);
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->PipelineNameChanged(pipeline, oldName);
}

void TppCustomReport::GetDataPipelines(std::vector<TppDataPipeline*>& list) {
    // The report's own pipeline comes first, then that of the first detail band, then whatever the
    // components add.
    AddOnce(list, dataPipeline_);
    if (TppBand* detail = GetBand(ppbtDetail, 0)) AddOnce(list, detail->DataPipeline());
    for (TppBand* band : bands_)
        for (int i = 0; i < band->GetObjectCount(); ++i)
            band->GetObjects(i)->GetDataPipelines(list);
}

void TppCustomReport::GetMissingDataReferences(QStringList& missing) {
    // Collects everything missing rather than stopping at the first, so that one message can name
    // it all. Besides the report's own link it looks at the masters of each pipeline reached, and
    // then asks the bands and groups.
    ppCheckDataReference(missing, Name(), dataPipeline_, pipelineName_, QString());
    std::vector<TppDataPipeline*> pipelines;
    GetDataPipelines(pipelines);
    for (TppDataPipeline* pipeline : pipelines) {
        QString master = pipeline->MissingMasterName();
        if (!master.isEmpty()) missing << ppMissingPipelineText(master, pipeline->Name());
    }
    for (TppBand* band : bands_)
        band->GetMissingDataReferences(missing);
    for (TppGroup* group : groups_)
        group->GetMissingDataReferences(missing);
}

void TppCustomReport::CheckDataReferences() {
    QStringList missing;
    GetMissingDataReferences(missing);
    // Throws a single EDataError for the whole list. InitGeneration calls this before it prepares
    // any band.
    if (!missing.isEmpty()) throw EDataError(ppMissingDataMessage(missing));
}
