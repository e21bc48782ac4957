// The generation-facing half of the report: the settings that steer generation, the hooks
// and events the engine fires through the report, the engine's state as the model reads
// it, and the walks that carry job events down the tree of child reports.

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/component.h"
#include "report/model/customengine.h"
#include "report/model/devices/publisher.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"
#include "report/model/report/customreportrtti.h"

// --- settings -----------------------------------------------------------------------------------

void TppCustomReport::SetPassSetting(TppPassSettingType value) {
    passSetting_ = value;
    SetModified(true);
    Reset();
}

void TppCustomReport::SetPageLimit(int value) {
    // Zero or less means no limit, as EndPageHandler checks only positive values.
    pageLimit_ = value;
    Reset();
}

void TppCustomReport::SetNoDataBehaviors(TppNoDataBehaviors value) {
    // A blank page and a blank report exclude each other, and the one newly added wins. With a
    // blank page set, a value holding both loses the blank page and leaves the blank report. The
    // old setting is read here, so the field must not be assigned before both tests.
    if (noDataBehaviors_.Contains(ndBlankPage) && value.Contains(ndBlankReport))
        value.Exclude(ndBlankPage);
    if (noDataBehaviors_.Contains(ndBlankReport) && value.Contains(ndBlankPage))
        value.Exclude(ndBlankReport);
    // One of the two has to be set, so a value with neither falls back to the blank page.
    if (!value.Contains(ndBlankPage) && !value.Contains(ndBlankReport)) value.Include(ndBlankPage);
    // A message on the page belongs to a blank report only.
    if (value.Contains(ndBlankPage)) value.Exclude(ndMessageOnPage);
    noDataBehaviors_ = value;
    Reset();
}

// --- reset and failure --------------------------------------------------------------------------

void TppCustomReport::Reset() {
    inherited::Reset();
    // The engine keeps its state while the report is loading or producing pages, since a property
    // set in an event handler may lead here in the middle of a run.
    if (engine_ && !Streaming() && !Producing()) engine_->Reset();
}

// Does not return normally. The engine is told to stop before the throw, and the caller gets an
// EPrintError with the original message after the general text.
void TppCustomReport::GenerationFailed(const Exception& error) {
    inherited::GenerationFailed(error);
    if (engine_ && engine_->Printing()) engine_->SetStopPrinting(true);
    throw EPrintError(ppGetLanguageText(1023) + QStringLiteral("\r\n\r\n") + error.Message());
}

bool TppCustomReport::IsPrinterOutput() {
    // Child reports answer by the main report's publisher. Without a publisher the answer is
    // false.
    TppCustomReport* main = GetMainReport();
    TppPublisher* publisher = (main ? main : this)->Publisher();
    return publisher && !publisher->OnlyScreenDevices();
}

// --- hooks the engine calls ---------------------------------------------------------------------

void TppCustomReport::InitGeneration() {
    // The check comes first because it throws when data is missing, and then no band or group has
    // been prepared yet.
    CheckDataReferences();
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->PrepareLookAhead();
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->PrepareKeepTogether();
}

void TppCustomReport::FirstPassCompleted() {
    // Closes the look-ahead that InitGeneration prepared on the same bands.
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->EndLookAhead();
}

void TppCustomReport::NotifyBandsPageEnded() {
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->PageEnded();
}

void TppCustomReport::EndGeneration() {
    for (TppBand* band : std::vector<TppBand*>(bands_))
        band->EndReportGeneration();
    for (TppGroup* group : std::vector<TppGroup*>(groups_))
        group->EndReportGeneration();
}

void TppCustomReport::EndPageHandler(TObject*) {
    // The handler and subscribers run before the limit is tested, so they also see the last page.
    // With a limit of 3 the engine is told to end when page 3 ends, and the comparison still holds
    // if the page number has gone past it.
    Fire(OnEndPage, ppevEndPage);
    // Generation ends after the page that reached the limit.
    if (engine_ && pageLimit_ > 0 && engine_->AbsolutePageNo() >= pageLimit_) engine_->EndReport();
}

void TppCustomReport::Fire(const TNotifyEvent& handler, int eventID) {
    // The report's own handler runs before the subscribers, so they see whatever it changed.
    if (handler) handler(this);
    SendEventToSubscribers(this, eventID, nullptr);
}

void TppCustomReport::SendGenerateStartNotify() {
    SendEventToSubscribers(this, ppevGenerationStart, nullptr);
}

void TppCustomReport::DoOnStartFirstPass() {
    Fire(OnStartFirstPass, ppevStartFirstPass);
}

void TppCustomReport::DoOnEndFirstPass() {
    Fire(OnEndFirstPass, ppevEndFirstPass);
}

void TppCustomReport::DoOnStartSecondPass() {
    Fire(OnStartSecondPass, ppevStartSecondPass);
}

void TppCustomReport::DoOnEndSecondPass() {
    Fire(OnEndSecondPass, ppevEndSecondPass);
}

void TppCustomReport::DoOnStartPage() {
    Fire(OnStartPage, ppevStartPage);
}

void TppCustomReport::DoOnStartColumn() {
    Fire(OnStartColumn, ppevStartColumn);
}

void TppCustomReport::DoOnEndColumn() {
    Fire(OnEndColumn, ppevEndColumn);
}

void TppCustomReport::DoOnNoData(TObject* dialog, bool& showDialog, TObject* drawCommand,
                                 bool& addDrawCommand) {
    // The handler runs first, and subscribers then see the two flags as it left them.
    if (OnNoData) OnNoData(this, dialog, showDialog, drawCommand, addDrawCommand);
    std::unique_ptr<TraParamList> params =
        TraTppCustomReportRTTI::Class()->GetParams(QStringLiteral("OnNoData"));
    // The parameter list holds addresses, so the two pointers need variables that live until the
    // event has been sent. A subscriber that replaces one changes only this local copy, while the
    // flags refer to the caller's variables and changes to them get back.
    TObject* dialogArg = dialog;
    TObject* commandArg = drawCommand;
    params->SetParamValueAddress(0, &dialogArg);
    params->SetParamValueAddress(1, &showDialog);
    params->SetParamValueAddress(2, &commandArg);
    params->SetParamValueAddress(3, &addDrawCommand);
    SendEventToSubscribers(this, ppevNoData, params.get());
}

// --- the engine's state -------------------------------------------------------------------------

int TppCustomReport::AbsolutePageNo() const {
    // The readers in this group can be called at any time. Without an engine the numbers are 0,
    // the date is TDateTime(0) and the states are false.
    return engine_ ? engine_->AbsolutePageNo() : 0;
}

int TppCustomReport::AbsolutePageCount() const {
    return engine_ ? engine_->AbsolutePageCount() : 0;
}

int TppCustomReport::PageNo() const {
    return engine_ ? engine_->GetPageNo() : 0;
}

int TppCustomReport::PageCount() const {
    return engine_ ? engine_->GetPageCount() : 0;
}

int TppCustomReport::CurrentColumn() const {
    return engine_ ? engine_->CurrentColumn() : 0;
}

int TppCustomReport::PageBandCount() const {
    return engine_ ? engine_->PageBandCount() : 0;
}

int TppCustomReport::ReportBandCount() const {
    return engine_ ? engine_->ReportBandCount() : 0;
}

TDateTime TppCustomReport::PrintDateTime() const {
    return engine_ ? engine_->PrintDateTime() : TDateTime(0);
}

bool TppCustomReport::FirstPass() const {
    return engine_ && engine_->InState(ppesFirstPass);
}

bool TppCustomReport::SecondPass() const {
    return engine_ && engine_->InState(ppesSecondPass);
}

bool TppCustomReport::DonePrinting() const {
    return engine_ && engine_->Done();
}

void TppCustomReport::Stop() {
    // Reports the data as traversed, unlike PageLimitReached, which asks the engine to end the
    // report.
    if (engine_) engine_->DataTraversed();
}

void TppCustomReport::PageLimitReached() {
    if (engine_) engine_->EndReport();
}

bool TppCustomReport::MainReportIsNextPage() {
    // A child report has to ask the main report's engine, not its own.
    TppCustomReport* main = GetMainReport();
    return main && main->engine_ && main->engine_->IsNextPage();
}

// --- the tree of child reports ------------------------------------------------------------------

void TppCustomReport::GetSubReportReports(TStrings* list) {
    if (!list) return;
    // Lists direct children only, under their subreport's caption. The cast below is not tested,
    // so ForEachSubReport must pass only components that implement IppSubReport.
    ForEachSubReport([list](TComponent* component) {
        auto* sub = dynamic_cast<IppSubReport*>(component);
        if (TppCustomReport* child = sub->GetChildReport())
            list->AddObject(sub->GetCaption(), child);
    });
}

void TppCustomReport::GetChildReports(TStrings* list) {
    if (!list) return;
    ForEachSubReport([list](TComponent* component) {
        auto* sub = dynamic_cast<IppSubReport*>(component);
        if (TppCustomReport* child = sub->GetChildReport()) {
            // A child is added before its own children. If A holds B and is followed by C, the
            // list reads A, B, C.
            list->AddObject(sub->GetCaption(), child);
            child->GetChildReports(list);
        }
    });
}

void TppCustomReport::StartPrinting() {
    // The report starts before its children, and each child then starts its own.
    inherited::StartPrinting();
    for (TppCustomReport* child : DirectChildReports())
        child->StartPrinting();
}

void TppCustomReport::SendEvent70() {
    inherited::SendEvent70();
    for (TppCustomReport* child : DirectChildReports())
        child->SendEvent70();
}

void TppCustomReport::SendEvent71() {
    // Runs from the bottom up, so children end before the report that holds them. A child gets
    // EndPrinting from this loop and again from its own SendEvent71, so EndPrinting has to bear a
    // second call.
    for (TppCustomReport* child : DirectChildReports()) {
        child->EndPrinting();
        child->SendEvent71();
    }
    EndPrinting();
    inherited::SendEvent71();
}
