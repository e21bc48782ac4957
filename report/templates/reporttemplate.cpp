/*
 * Carries a report through loading, saving and clearing its layout, and keeps its design state,
 * modified mark and designer messages in step. A load goes from BeforeLoad through ComponentRead
 * to AfterLoad, which share the layout swap and the mark remembered at the start. A save is
 * bracketed by BeforeSave and AfterSave in the same way. The stream services at the end reach a
 * producer's template by property name and run the same cycle with forwarded events off.
 */
#include "report/templates/reporttemplate.h"

#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/bands/band.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"
#include "report/templates/layoutswap_p.h"

#include <QScopeGuard>
#include <exception>
#include <utility>

RL_DEFINE_CLASS(TppReportTemplate) {}

TppReportTemplate::TppReportTemplate(TComponent* owner) : TppTemplate(owner) {
    SetFileExtension(QStringLiteral("rtm"));
    SetFileFilter(QStringLiteral("Report file (*.rtm)|*.rtm"));
}

TppReportTemplate::~TppReportTemplate() = default;

TppCustomReport* TppReportTemplate::Report() const {
    return dynamic_cast<TppCustomReport*>(Owner());
}

// --- loading ------------------------------------------------------------------------------------

bool TppReportTemplate::BeforeLoad() {
    inherited::BeforeLoad();
    TppCustomReport* report = Report();
    if (!report || report->Printing()) return false;
    if (!Root()) SetRoot(report->Owner() ? report->Owner() : report);
    // Taken before Begin, since moving the contents out already marks the report as modified.
    modifiedBefore_ = report->Modified();
    auto swap = std::make_unique<TppLayoutSwap>();
    swap->Begin(report);
    swap_ = std::move(swap);
    // Begin has put this state on the back-up only; the live report gets it here and loses it in
    // AfterLoad.
    report->IncludeDesignState(pppcTemplateLoading);
    report->NotifyDesigner(ppdmTemplateLoadBegin, ppDesignerMessageCode, report);
    return true;
}

void TppReportTemplate::ComponentRead(TComponent* component) {
    // Any report class is accepted, not just the live report's own.
    if (swap_) swap_->Read(component, TppCustomReport::StaticClass());
}

bool TppReportTemplate::LoadReadLayout() const {
    return swap_ && swap_->HasRead();
}

void TppReportTemplate::AfterLoad(bool success) {
    TppCustomReport* report = Report();
    std::unique_ptr<TppLayoutSwap> swap = std::move(swap_);
    // Without a swap BeforeLoad got nowhere, for instance because the report was printing. There
    // is no state to undo then, and only the base class is told.
    if (!report || !swap) {
        inherited::AfterLoad(success);
        return;
    }
    // Finish returns a failed take-over instead of throwing it, so the clean-up below still runs;
    // the exception is raised at the very end.
    std::exception_ptr failure = swap->Finish(report, success);
    swap.reset();
    success = success && !failure;
    // Only for a report that is not its own main report, such as a child report loaded alone.
    if (success && report->GetMainReport() != report) report->ResolveDataPipelines();

    // The state is lifted before the designer hears of the end, so its handler sees a report no
    // longer loading.
    report->ExcludeDesignState(pppcTemplateLoading);
    report->NotifyDesigner(ppdmTemplateLoadEnd, ppDesignerMessageCode, report);
    inherited::AfterLoad(success);
    report->Reset();
    // A failed load changes nothing, the mark included: the contents going back and forth
    // through the back-up mark the report as they go.
    report->SetModified(success ? false : modifiedBefore_);
    if (failure) std::rethrow_exception(failure);
}

// --- saving -------------------------------------------------------------------------------------

bool TppReportTemplate::BeforeSave() {
    TppCustomReport* report = Report();
    if (!report) return false;
    report->IncludeDesignState(pppcTemplateSaving);
    report->NotifyDesigner(ppdmTemplateSaveBegin, ppDesignerMessageCode, report);
    return true;
}

void TppReportTemplate::AfterSave(bool success) {
    TppCustomReport* report = Report();
    if (!report) return;
    // A failed save leaves the mark alone, as the changes are still unsaved.
    if (success) report->SetModified(false);
    report->ExcludeDesignState(pppcTemplateSaving);
}

void TppReportTemplate::NameChanged() {
    if (TppCustomReport* report = Report())
        report->NotifyDesigner(ppdmNameChange, ppDesignerMessageCode, nullptr);
}

// --- a new layout -------------------------------------------------------------------------------

void TppReportTemplate::New() {
    TppCustomReport* report = Report();
    if (!report) {
        inherited::New();
        return;
    }
    report->NotifyDesigner(ppdmNewReportBegin, ppDesignerMessageCode, report);
    report->NotifyClear();
    TppBand* detail = report->GetBand(ppbtDetail, 0);
    // Fetched before the bands are freed, because the detail band that holds it goes with them.
    TppDataPipeline* pipeline = detail ? detail->DataPipeline() : nullptr;
    report->FreeBandsAndGroups();
    report->EnsureDefaultBands();
    // The detail band kinds publish their pipeline.
    detail = report->GetBand(ppbtDetail, 0);
    // Set by property name, so a detail band that does not publish the property is simply left
    // without a pipeline.
    if (pipeline && detail)
        if (const TPropInfo* prop = GetPropInfo(detail, QStringLiteral("DataPipeline")))
            SetObjectProp(detail, prop, pipeline);
    SetDescription(QString());
    DoOnLayoutCleared();
    report->NotifyDesigner(ppdmNewReportEnd, ppDesignerMessageCode, report);
}

// --- background printing ------------------------------------------------------------------------

namespace {

// Answers null for a missing producer, a class without property information, no "Template"
// property, or a value that is not a template object.
TppTemplate* TemplateOf(TComponent* producer) {
    if (!producer) return nullptr;
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(producer->ClassType());
    TraValue value;
    if (!rtti || !rtti->GetPropValue(producer, QStringLiteral("Template"), value)) return nullptr;
    auto* object = std::get_if<TObject*>(&value);
    return object ? dynamic_cast<TppTemplate*>(*object) : nullptr;
}

} // namespace

void TppReportTemplateRTTI::LoadFromStream(TComponent* producer, TStream& stream) {
    TppTemplate* storage = TemplateOf(producer);
    if (!storage) return;
    storage->SetForwardEvents(false);
    // The guard turns the events on again even when the load throws.
    auto forwardAgain = qScopeGuard([storage] { storage->SetForwardEvents(true); });
    storage->LoadFromStream(stream);
}

void TppReportTemplateRTTI::SaveToStream(TComponent* producer, TStream& stream) {
    TppTemplate* storage = TemplateOf(producer);
    if (!storage) return;
    auto* report = dynamic_cast<TppCustomReport*>(producer);
    // A successful save clears the mark in AfterSave. A report modified before the call, for
    // example, is unmarked there and marked again by the guard below, whether the save succeeds or
    // throws.
    const bool modified = report && report->Modified();
    storage->SetForwardEvents(false);
    auto restore = qScopeGuard([storage, report, modified] {
        storage->SetForwardEvents(true);
        if (report) report->SetModified(modified);
    });
    storage->SaveToStream(stream);
}
