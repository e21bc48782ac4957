/*
 * Runs a complete report on top of TppBandedReport: it settles parameters and search values,
 * drives the engine page by page, and looks after the page-state cache, the parameter list and the
 * outline. Print asks for parameters and search values before the inherited printing starts, while
 * PageRequest makes the engine generate what a device asks for. The engine calls back through
 * handlers set in the constructor to save and restore page state. The parameter list and the
 * outline are linked for notification, so Notify can clear their pointers when they go away.
 */
#include "report/model/report/report.h"

#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/parameters.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/components/component.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/devices/publisher.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/producer/producerpublish.h"
#include "report/model/report/reportrtti.h"

#include <QScopeGuard>
#include <atomic>

namespace {
// Null until a class is set, and GetOutline then returns null. Being atomic, it can be set and
// read from different threads without a lock.
std::atomic<TClass> outlineClass{nullptr};
} // namespace

// Affects outlines made from now on; a report that already has one keeps it until it is freed.
void ppSetOutlineClass(TClass cls) {
    outlineClass.store(cls);
}

TClass ppOutlineClass() {
    return outlineClass.load();
}

RL_DEFINE_CLASS(TppCustomOutline) {
    b.Abstract();
}

RL_DEFINE_CLASS(TppReport) {
    using R = TppReport;
    ppPublishProducer(b);
    b.Property("CachePages", &R::CachePages, &R::SetCachePages).Default(false);
    b.Property("OutlineSettings", &R::OutlineSettings, &R::SetOutlineSettings);
    b.Property("ParametersEditor", &R::ParametersEditor, &R::SetParametersEditor).Stored(false);
    b.Field("BeforeOpenDataPipelines", &R::BeforeOpenDataPipelines);
    b.Field("AfterOpenDataPipelines", &R::AfterOpenDataPipelines);
    b.Field("BeforeAutoSearchDialogCreate", &R::BeforeAutoSearchDialogCreate);
    b.Field("AfterAutoSearchDialogCreate", &R::AfterAutoSearchDialogCreate);
    b.Field("OnAutoSearchDialogClose", &R::OnAutoSearchDialogClose);
    b.Field("OnGetAutoSearchValues", &R::OnGetAutoSearchValues);
    b.Field("OnInitializeParameters", &R::OnInitializeParameters);
    b.Field("OnOutlineNodeCreate", &R::OnOutlineNodeCreate);
}

TppReport::TppReport(TComponent* owner)
    : TppBandedReport(owner), cacheManager_(NewObject<TppCacheManager>(this)),
      outlineSettings_(new TppOutlineReportSettings(this)) {
    // The engine reaches the cache only through these handlers, and the subscription is what
    // brings its pipeline events to EventNotify.
    if (TppCustomEngine* engine = Engine()) {
        engine->ResetCacheHandler = TNotifyEvent(this, &TppReport::ResetCache);
        engine->RestoreCacheHandler = TNotifyEvent(this, &TppReport::RestoreCache);
        engine->SaveCacheHandler = TNotifyEvent(this, &TppReport::SaveCache);
        engine->GetCachedPageCountHandler =
            TppCachedPageCountEvent(this, &TppReport::CachedPageCount);
        engine->AddEventSubscriber(this);
    }
    // The two events that EventNotify passes on from the engine.
    EventMask().set(ppevBeforeOpenDataPipelines);
    EventMask().set(ppevAfterOpenDataPipelines);
}

// Takes the report apart while it is still whole enough to answer: the event goes out first, then
// the children go, then the parts, and the inherited step comes last.
void TppReport::BeforeDestruction() {
    Destroying();
    SendEvent71();
    FreeAutoSearchDialog();
    // The criteria are the report's tree children: the last first.
    FreeChildren();
    // Must outlive the children: removing a criterion calls Reset, and the engine's cache handlers
    // use the manager without a null check.
    FreeAndNil(cacheManager_);
    FreeAndNil(outline_);
    FreeAndNil(outlineSettings_);
    // The list only borrows its sub-reports and groups, so deleting it frees none of them.
    delete outlineChildren_;
    outlineChildren_ = nullptr;
    // Freed by hand because the list may belong to the report's owner, which would otherwise keep
    // it after the report is gone.
    FreeAndNil(parameterList_);
    inherited::BeforeDestruction();
}

// The report's own handler runs before the subscribers.
void TppReport::Fire(const TNotifyEvent& handler, int eventID) {
    if (handler) handler(this);
    SendEventToSubscribers(this, eventID, nullptr);
}

// --- settings -----------------------------------------------------------------------------------

void TppReport::SetCachePages(bool value) {
    // Ignored while printing, since a change resets the report. The publisher learns the new value
    // when the next run starts, in PrintJob or PageRequest.
    if (Printing() || value == cachePages_) return;
    cachePages_ = value;
    SetModified(true);
    Reset();
}

// Copies the values into the report's own settings object; the caller keeps the one it passed, and
// null changes nothing.
void TppReport::SetOutlineSettings(TppOutlineReportSettings* value) {
    if (value) outlineSettings_->Assign(value);
}

void TppReport::SetLanguage(TppLanguageType value) {
    const TppLanguageType old = Language();
    inherited::SetLanguage(value);
    // Compares the language now in force with the old one, not with the value asked for, so
    // nothing is announced if the inherited setter left it as it was.
    if (!Streaming() && Language() != old) LanguageChanged();
}

// --- page-state cache ---------------------------------------------------------------------------

void TppReport::ResetCache(TObject*) {
    cacheManager_->Reset();
}

void TppReport::RestoreCache(TObject*) {
    // Restores what SaveCache stored one page earlier: with page 5 current, it asks for the state
    // saved under 4.
    cacheManager_->RestorePage(AbsolutePageNo() - 1);
}

void TppReport::SaveCache(TObject*) {
    cacheManager_->SavePage(AbsolutePageNo());
}

void TppReport::CachedPageCount(TObject*, int& count) {
    count = cacheManager_->CachePageCount();
}

// Cuts the cache and the engine's page count to the same number, as the engine also asks for the
// cached count through CachedPageCount.
void TppReport::TruncateCache(int pageCount) {
    cacheManager_->TruncatePages(pageCount);
    if (Engine()) Engine()->ResetPageCount(pageCount);
}

// --- printing -----------------------------------------------------------------------------------

bool TppReport::DoOnInitializeParameters() {
    bool cancel = false;
    if (OnInitializeParameters) OnInitializeParameters(this, cancel);
    std::unique_ptr<TraParamList> params =
        TraTppReportRTTI::Class()->GetParams(QStringLiteral("OnInitializeParameters"));
    params->SetParamValueAddress(0, &cancel);
    SendEventToSubscribers(this, ppevInitializeParameters, params.get());
    return !cancel;
}

// Parameters come before the search step, and a refusal from either ends the call with nothing
// printed.
void TppReport::Print() {
    if (!DoOnInitializeParameters()) return;
    if (!RunAutoSearchStep()) return;
    inherited::Print();
}

// Goes straight to the inherited printing, skipping both the parameter event and the search step.
void TppReport::PrintWithoutParameters() {
    inherited::Print();
}

void TppReport::PrintJob() {
    // The object argument is only a flag here, 1 for start and null for end; it points to nothing
    // and must not be dereferenced.
    NotifyDesigner(ppdmPrintJob, ppDesignerMessageCode,
                   reinterpret_cast<TObject*>(std::intptr_t{1}));
    // A scope guard, so the designer hears of the end even when printing throws.
    auto done =
        qScopeGuard([this] { NotifyDesigner(ppdmPrintJob, ppDesignerMessageCode, nullptr); });
    TppCustomEngine* engine = Engine();
    // Only at the start of a run: child engines may still hold the state of an earlier one and are
    // reset before the first page. Once the engine is initialized, this would throw away work in
    // progress.
    if (engine && !engine->InState(ppesInitialized) && !engine->StopRequested()) {
        Publisher()->SetCachePages(cachePages_);
        TStringList children;
        GetChildReports(&children);
        for (int i = 0; i < children.Count(); ++i)
            if (auto* child = dynamic_cast<TppCustomReport*>(children.Objects(i)))
                if (child->Engine()) child->Engine()->Reset();
    }
    inherited::PrintJob();
}

// Has the engine generate for one request. The engine keeps its state between requests, so a run
// can continue where it stopped, and is reset only after a changed setup, an exception, a stop or
// an empty result.
void TppReport::PageRequest(TObject* sender, TppPageRequest* pageRequest) {
    inherited::PageRequest(sender, pageRequest);
    TppCustomEngine* engine = Engine();
    if (!engine) return;
    if (!engine->InState(ppesInitialized)) {
        // Called for its effect: it creates the outline or initializes the existing one before the
        // first page.
        GetOutline();
        // A device's own request (a viewer's) starts the run without PrintJob.
        Publisher()->SetCachePages(cachePages_);
    }
    SetPrinting(true);
    TppPage* page = engine->GetPage();
    // The page takes the report's setup first: only a setup that cannot be taken over
    // whole makes the pages so far of no use. A change of the setup resets the report
    // through its own callbacks where it matters.
    page->SetPrinterSetup(PrinterSetup());
    page->SetProducer(this);
    if (!page->PrinterSetup()->IsEqual(PrinterSetup())) {
        // Pages made under the old setup are dropped and the engine starts over, so old and new
        // pages do not mix.
        Publisher()->ResetPageCache();
        engine->Reset();
    }
    // A device may free this report while a page goes out.
    TComponentHold self(this);
    try {
        engine->Generate(pageRequest);
    } catch (...) {
        // The run of a freed report ends quietly.
        if (self.Freed()) return;
        // The throw skips the normal ending, so the printing flags are cleared here too. Left set,
        // the report would go on ignoring SetCachePages and CloseDataPipelines.
        engine->SetPrinting(false);
        engine->Reset();
        SetPrinting(false);
        throw;
    }
    // After this point the report's members are used again, which is valid only if it still
    // exists.
    if (self.Freed()) return;
    SetPrinting(false);
    if (engine->StopRequested()) engine->Reset();
    // An empty report that asks for a blank page cancels its devices.
    if (DonePrinting() && AbsolutePageCount() == 0 && NoDataBehaviors().Contains(ndBlankPage)) {
        Cancel();
        Reset();
    }
}

void TppReport::SendPageHandler(TObject*) {
    if (Engine()) Publisher()->ReceivePage(Engine()->GetPage());
}

// Passes the cancel on to the active report when that is another one; the comparison with this
// keeps the call from recursing without end.
void TppReport::Cancel() {
    inherited::Cancel();
    if (activeReport_ && activeReport_ != this) activeReport_->Cancel();
    if (Engine()) Engine()->SetStopPrinting(true);
}

void TppReport::Reset() {
    inherited::Reset();
    // The outline is kept during printing, as the run is still filling it. Otherwise it is
    // dropped, and the next GetOutline makes a new one.
    if (!Printing()) FreeAndNil(outline_);
}

// Does nothing while printing, when the pipelines are being read. Child reports have engines of
// their own, which are told one by one.
void TppReport::CloseDataPipelines() {
    if (Printing()) return;
    if (Engine()) Engine()->CloseDataPipelines();
    TStringList children;
    GetChildReports(&children);
    for (int i = 0; i < children.Count(); ++i)
        if (auto* child = dynamic_cast<TppCustomReport*>(children.Objects(i)))
            if (child->Engine()) child->Engine()->CloseDataPipelines();
}

// All pipelines are reset before the inherited step, and only then does the report's own pipeline
// go to its first record. A pipeline that is not active is not moved.
void TppReport::InitGeneration() {
    TppDataPipelines pipelines;
    GetDataPipelines(pipelines);
    for (TppDataPipeline* pipeline : pipelines)
        pipeline->ResetState(pipelines);
    inherited::InitGeneration();
    if (TppDataPipeline* pipeline = DataPipeline(); pipeline && pipeline->GetActive()) {
        // Hands back the flags now set as the ones to exclude, so marks left from an earlier
        // position are cleared before the move.
        pipeline->ExcludeRecordState(pipeline->RecordState());
        pipeline->First();
    }
}

void TppReport::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    // Only events from the report's own engine are passed on, as events of the report itself.
    if (!sender || sender != Engine()) return;
    if (eventID == ppevBeforeOpenDataPipelines)
        Fire(BeforeOpenDataPipelines, ppevBeforeOpenDataPipelines);
    else if (eventID == ppevAfterOpenDataPipelines)
        Fire(AfterOpenDataPipelines, ppevAfterOpenDataPipelines);
}

// --- the report ---------------------------------------------------------------------------------

QString TppReport::GetDescription() {
    const QString data = DataPipeline() ? DataPipeline()->GetUserName()
                                        : QStringLiteral("No Data Pipeline Assigned");
    return ppGetLanguageText(374) + QStringLiteral(": ") + data;
}

// Climbs parent by parent; a report without a parent is its own main report.
TppCustomReport* TppReport::GetMainReport() {
    return ParentReport() ? ParentReport()->GetMainReport() : this;
}

void TppReport::GetReportKey(QString& key) {
    ppAppendReportKey(this, key);
}

QString TppReport::GetDeviceStatus() {
    return Publisher() ? Publisher()->GetStatus() : QString();
}

void TppReport::SetDeviceStatus(const QString& status) {
    if (Publisher()) Publisher()->SetStatus(status);
}

void TppReport::IncludeEngineState(std::uint16_t state) {
    if (Engine()) Engine()->IncludeState(state);
}

void TppReport::ExcludeEngineState(std::uint16_t state) {
    if (Engine()) Engine()->ExcludeState(state);
}

void TppReport::ChangeOwner(TComponent* newOwner) {
    if (newOwner == Owner()) return;
    inherited::ChangeOwner(newOwner);
    // Parameters creates the list under the report's owner, so it has to move along with the
    // report.
    if (parameterList_) parameterList_->ChangeOwner(newOwner);
}

// Adds one part for each level: the sub-report's count, right-aligned in 8 places, and a bar. A
// count of 12 gives six blanks, 12 and the bar. The fixed width keeps parts equally long for
// counts of up to eight digits. A report that does not sit in a sub-report leaves the key
// unchanged.
void ppAppendReportKey(TppCustomReport* report, QString& key) {
    // Each sub-report above adds its part, innermost first.
    while (report) {
        auto* sub = dynamic_cast<IppSubReport*>(report->Parent());
        auto* component = dynamic_cast<TppComponent*>(report->Parent());
        if (!sub || !component) return;
        key += QString::asprintf("%8d", sub->GetCount()) + QStringLiteral("|");
        report = component->GetReport();
    }
}

// --- parameters ---------------------------------------------------------------------------------

TppParameterList* TppReport::Parameters() {
    if (!parameterList_) {
        auto* list = NewObject<TppParameterList>(Owner() ? Owner() : this);
        list->SetName(GetDefaultName(list));
        list->SetParent(this);
    }
    return parameterList_;
}

void TppReport::SetParameters(TppParameterList* value) {
    if (value) Parameters()->Assign(value);
}

// Makes the list the report's own and frees the one before it. The early return matters, since
// taking the same list twice would free it while in use.
void TppReport::TakeParameterList(TppParameterList* list) {
    if (list == parameterList_) return;
    TppParameterList* old = parameterList_;
    // Set before the old list is freed, so that when the old one detaches it no longer matches the
    // field and cannot clear the new pointer.
    parameterList_ = list;
    AddNotifyLink(list);
    if (old) {
        RemoveNotifyLink(old);
        old->Free();
    }
}

// --- tree ---------------------------------------------------------------------------------------

void TppReport::AddChild(TppRelative* child) {
    if (auto* list = dynamic_cast<TppParameterList*>(child)) {
        TakeParameterList(list);
        return;
    }
    inherited::AddChild(child);
    if (dynamic_cast<IppAutoSearchCriterion*>(child)) {
        AddNotifyLink(child);
        Reset();
    }
}

void TppReport::InsertChild(int index, TppRelative* child) {
    if (auto* list = dynamic_cast<TppParameterList*>(child)) {
        TakeParameterList(list);
        return;
    }
    inherited::InsertChild(index, child);
    if (dynamic_cast<IppAutoSearchCriterion*>(child)) {
        AddNotifyLink(child);
        Reset();
    }
}

int TppReport::IndexOfChild(TppRelative* child) const {
    // Says only that the list belongs to the report; an ordinary child can have index 0 as well.
    if (child && child == parameterList_) return 0;
    return inherited::IndexOfChild(child);
}

// The parameter list is detached here, not freed.
void TppReport::RemoveChild(TppRelative* child) {
    if (child && child == parameterList_) {
        RemoveNotifyLink(parameterList_);
        parameterList_ = nullptr;
        return;
    }
    // A child that is not in the tree is ignored, so it causes no needless reset.
    if (inherited::IndexOfChild(child) < 0) return;
    inherited::RemoveChild(child);
    if (dynamic_cast<IppAutoSearchCriterion*>(child)) {
        RemoveNotifyLink(child);
        Reset();
    }
}

// Clears the pointer to a part that is being removed, so that BeforeDestruction does not free it a
// second time.
void TppReport::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    if (communicator == parameterList_) parameterList_ = nullptr;
    if (communicator == outline_) outline_ = nullptr;
}

void TppReport::GetChildren(const TGetChildProc& proc, TComponent* root) {
    inherited::GetChildren(proc, root);
    // The inherited walk does not know the list, so it is handed over separately, after the other
    // children.
    if (parameterList_) proc(parameterList_);
}

// --- outline ------------------------------------------------------------------------------------

TppCustomOutline* TppReport::GetOutline() {
    if (!outline_) {
        TClass cls = ppOutlineClass();
        if (!cls) return nullptr;
        // Held by a guard until the cast has shown that it is an outline; an object of another
        // class is destroyed on return.
        TOwned<TObject> made(cls->Create(this));
        outline_ = dynamic_cast<TppCustomOutline*>(made.get());
        if (!outline_) return nullptr;
        made.release();
        AddNotifyLink(outline_);
        outline_->SetReport(this);
        outline_->OnNodeCreate = TppOutlineNodeCreateEvent(this, &TppReport::DoOnOutlineNodeCreate);
    }
    // Runs at every call, also for an outline that already exists, so this is no plain getter.
    outline_->Initialize();
    return outline_;
}

void TppReport::RefreshOutline() {
    if (!outlineSettings_->Enabled()) return;
    // GetOutline is called only when there is no outline yet, because it would initialize an
    // existing one again.
    if (!outline_ && !GetOutline()) return;
    outline_->AddOutlineToPage();
}

// Subscribers come first and the report's handler last, so the handler has the final say on
// accept. A subscriber that replaces the node changes what the handler receives but not the
// caller's pointer, which came by value.
void TppReport::DoOnOutlineNodeCreate(TObject*, TObject* node, bool& accept) {
    std::unique_ptr<TraParamList> params =
        TraTppReportRTTI::Class()->GetParams(QStringLiteral("OnOutlineNodeCreate"));
    params->SetParamValueAddress(0, &node);
    params->SetParamValueAddress(1, &accept);
    SendEventToSubscribers(this, ppevOutlineNodeCreate, params.get());
    if (OnOutlineNodeCreate) OnOutlineNodeCreate(this, node, accept);
}

// The report keeps this list and refills it at every call, so a caller must not delete it and must
// copy what it needs for longer.
TList* TppReport::GetOutlineChildren() {
    if (!outlineChildren_) outlineChildren_ = new TList;
    ppGetReportOutlineChildren(this, outlineChildren_);
    return outlineChildren_;
}

// Lists the outline's children in band order, with the first group standing in for the detail
// band. With detail at index 2 of 4 bands, it takes bands 0 and 1, then the first group or,
// without groups, the detail's sub-reports, then band 3.
void ppGetReportOutlineChildren(TppCustomReport* report, TList* list) {
    list->Clear();
    TppBand* detail = report->GetBand(ppbtDetail, 0);
    // Without a detail band the index is the band count, so the first loop covers every band and
    // the last one none.
    const int detailIndex = detail ? report->IndexOfBand(detail) : report->BandCount();
    auto addSubReports = [list](TppBand* band) {
        std::vector<TppComponent*> subs;
        band->GetSubReports(subs);
        // Cast to TObject* before going into the untyped list, because ppFindOutlineParent reads
        // the items back as exactly that type.
        for (TppComponent* sub : subs)
            list->Add(static_cast<TObject*>(sub));
    };
    for (int i = 0; i < detailIndex && i < report->BandCount(); ++i)
        addSubReports(report->Bands(i));
    if (report->GroupCount() > 0)
        list->Add(static_cast<TObject*>(report->Groups(0)));
    else if (detail)
        addSubReports(detail);
    for (int i = detailIndex + 1; i < report->BandCount(); ++i)
        addSubReports(report->Bands(i));
}

TClass TppReport::GetNodeCreatorClass() {
    return GetClass(QStringLiteral("TppOutlineReportNodeCreator"));
}

TppOutlineSettings* TppReport::GetOutlineSettings() {
    return outlineSettings_;
}

void TppReport::OutlineSettingsChanged() {
    SetModified(true);
    Reset();
}

// Finds the participant that lists the object among its children, searching depth first, and gives
// null when there is none. The root itself is never matched, only what lies below it.
TObject* ppFindOutlineParent(IppOutlineParticipant* root, TObject* object) {
    if (!root) return nullptr;
    TList* children = root->GetOutlineChildren();
    // A copy: each participant rebuilds its list on every call.
    std::vector<TObject*> list;
    for (int i = 0; children && i < children->Count(); ++i)
        list.push_back(static_cast<TObject*>(children->Items(i)));
    // Direct children are compared before the search goes deeper, so the nearest parent is found
    // without rebuilding the lists below.
    for (TObject* child : list)
        if (child == object) return dynamic_cast<TObject*>(root);
    // A child that is no participant casts to null, and the test at the top ends that branch.
    for (TObject* child : list)
        if (TObject* found =
                ppFindOutlineParent(dynamic_cast<IppOutlineParticipant*>(child), object))
            return found;
    return nullptr;
}
