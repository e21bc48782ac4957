// The engine's data: starting a run, the master, detail and lookup pipelines, moving from
// record to record with group breaks, the engine's page record, and the no-data behaviour.
#include "report/engine/engine.h"

#include "platform/core/streams.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/units.h"
#include "report/model/bands/customband.h"
#include "report/model/bands/custombandengine.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/groups/groupgeneration.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <algorithm>

namespace {

// Tells whether the pipeline can still be moved forward; none at all, one without records and one
// at its end cannot.
bool Usable(TppDataPipeline* pipeline) {
    return pipeline && !pipeline->HasRecordState(rsNoRecords) && !pipeline->GetEOF();
}

// Offsets in the engine's page record.
constexpr int kMasterPosition = 36;
// WriteCacheFields uses offsets up to 35, so the master state follows at 36 and has 16 bytes
// before the detail state. A new field must not reach into either of them.
constexpr int kDetailPosition = 52;

} // namespace

// --- a run --------------------------------------------------------------------------------------

void TppEngine::CheckPageWidth() const {
    // As with the height: margins that leave the bands no width end the run.
    const TppPageDef* pageDef = GetPage()->GetPageDef();
    // The subtraction is done in 64 bits so that extreme margins cannot overflow. A width of
    // 210000 with margins of 6000 each leaves 198000.
    const std::int64_t room =
        std::int64_t{pageDef->mmWidth()} - pageDef->mmMarginLeft() - pageDef->mmMarginRight();
    if (room > 0) return;
    // "The page leaves no width between its margins: <length> wide, margins <length> and
    // <length>, <length> left."
    Fail(ppFormatLanguageText(
        1203, {QString::number(pageDef->mmWidth()), QString::number(pageDef->mmMarginLeft()),
               QString::number(pageDef->mmMarginRight()), QString::number(room)}));
}

void TppEngine::InitReport() {
    // A run in progress is not set up again; only the no-data behaviour is repeated.
    if (InState(ppesInitialized)) {
        if (!DataPresent()) NoDataAtStart();
        return;
    }
    TppCustomReport* report = GetReport();
    // Only a report that is not a sub-report sends the start events, and only once until
    // mainReportStarted_ is cleared.
    const bool starting = !InSubReportRole() && !mainReportStarted_;
    if (!InSubReportRole()) CheckPageWidth();
    if (starting) {
        report->SendEvent70();
        SendEventToSubscribers(this, ppevBeforeOpenDataPipelines, nullptr);
        report->StartPrinting();
    }
    OpenDataPipelines();
    // A stop during opening marks the master as having no records.
    if (StopRequested() && master_.Pipeline())
        master_.Pipeline()->IncludeRecordState({rsNoRecords});
    if (starting) {
        report->InitGeneration();
        mainReportStarted_ = true;
        SendEventToSubscribers(this, ppevAfterOpenDataPipelines, nullptr);
    }
    report->EndGeneration();

    // The masks clear every bit, including the no-data state that OpenDataPipelines has just set.
    // That is why the data is tested again further down.
    ExcludePendingBands(0xFFFF);
    ExcludeState(0xFFFF);
    DoResetCache();
    firstPassStarted_ = false;
    firstPassEndSignalled_ = false;
    secondPassStarted_ = false;
    secondPassEndSignalled_ = false;
    SetFirstPassCompleted(false);
    SetSpaceUsed(0);
    SetAllDataTraversed(false);
    SetAdvanceRecord(false);
    SetRecalculate(false);
    allColumnsStarted_ = false;
    masterDetail_ = master_.Pipeline() && detail_.Pipeline();
    FreeAndNil(noDataText_);
    // The remembered record may stay: with the restore counter at 0, the first restore gives 1
    // whether or not it matches.
    keepTogetherPage_ = 0;
    keepTogetherRestores_ = 0;
    if (!DataPresent()) {
        IncludeState(ppesNoData);
        NoDataAtStart();
    }

    // The pipelines already stand on their first record. This flag makes the first SyncRecord fire
    // the traversal for it without moving on.
    SetRecalculate(true);
    masterTraversed_ = master_.Pipeline() != nullptr;
    detailTraversed_ = detail_.Pipeline() != nullptr;
    inherited::SetPageStarted(false);
    ChooseControlGroups();
    // Sorting has to come before GetDetailBand below and before the first positions are saved,
    // since the saved band index refers to these lists.
    SortBands();
    for (int i = 0; i < report->BandCount(); ++i)
        report->Bands(i)->Init();
    IncludePendingBands(ppbk::GroupHeader);

    TppCustomReport* main = report->GetMainReport();
    // A sub-report takes the time of the main report, so both print the same one.
    SetPrintDateTime(InSubReportRole() && main && main != report ? main->PrintDateTime() : Now());
    IncludeState(ppesInitialized | ppesFirstPass);
    SetReportBandCount(0);
    SetPageBandCount(0);
    SetAbsolutePageNo(0);
    SetAbsolutePageCount(0);
    TppCustomBand* detailBand = GetDetailBand();
    auto* detail = dynamic_cast<IppDetailBand*>(detailBand);
    const bool leftToRight = detail && detail->TraversesLeftToRight();
    // A detail band that traverses left to right handles the columns itself, so the engine fills
    // columns top to bottom only when there are two or more and the detail band does not do that.
    columnar_ = report->Columns() >= 2 && !leftToRight;
    columnComplete_ = false;
    IncludePendingBands(ppbk::Title);
    listIndex_ = blTitle;
    bandIndex_ = 0;
    // Nothing can traverse the data without a detail band.
    if (!detailBand && !AllDataTraversed()) DataTraversed();
    // Saved only after the lists, flags and starting place are set, because this record is what
    // the first page is generated from again.
    SavePageStartPositions();
    SetPassBits();
    // The per-column flags are needed only for left-to-right traversal; otherwise both vectors are
    // empty.
    const size_t columns = leftToRight ? static_cast<size_t>(std::max(report->Columns(), 0)) : 0;
    columnsStarted_.assign(columns, false);
    columnsFinished_.assign(columns, false);
}

// --- pipelines ----------------------------------------------------------------------------------

void TppEngine::OpenPipeline(TppDataPipeline* pipeline) {
    const QString failure = ppGetLanguageText(40) + QStringLiteral(": ") + pipeline->GetUserName();
    // Only a data error is turned into the report's message; other exceptions pass through
    // unchanged.
    try {
        pipeline->Open();
    } catch (const EDataError&) {
        Fail(failure);
    }
    // Open may also return without an exception and still leave the pipeline inactive, which fails
    // in the same way.
    if (!pipeline->GetActive()) Fail(failure);
}

void TppEngine::OpenDataPipelines() {
    TppCustomReport* report = GetReport();
    TppDataPipeline* master = report->DataPipeline();
    // The report may have been given another pipeline since the last run. The old one is
    // unsubscribed and its bookmark freed while the engine still knows it.
    if (master_.Pipeline() != master) ForgetPipeline(master_.Pipeline());
    TppDataPipeline* detail = nullptr;
    if (master) {
        master_.SetPipeline(master);
        master->AddEventSubscriber(this);
        OpenPipeline(master);
        if (!InSubReportRole()) {
            // A range that begins or ends at the current record begins or ends here.
            if (rangeBookmark_ != 0) master->FreeBookmark(rangeBookmark_);
            // The bookmark must be taken before First moves the data, as it marks the record on
            // which the user's data stood. With no records there is nothing to mark and it stays
            // 0.
            rangeBookmark_ = master->HasRecordState(rsNoRecords) ? 0 : master->GetBookmark();
            master->SetRangeBookmark(rangeBookmark_);
        }
        master->First();
        masterTraversed_ = true;
        TppCustomBand* detailBand = GetDetailBand();
        // A detail band on the master's own pipeline counts as having no detail pipeline;
        // otherwise MoveToNextRecord would move the same data in two roles. Without a master no
        // detail pipeline is used either.
        detail = detailBand ? detailBand->DataPipeline() : nullptr;
        if (detail == master) detail = nullptr;
    }
    if (detail_.Pipeline() != detail) ForgetPipeline(detail_.Pipeline());
    if (detail) {
        detail_.SetPipeline(detail);
        detail->AddEventSubscriber(this);
        OpenPipeline(detail);
        detail->First();
        detailTraversed_ = true;
    }
    // This needs the master at its first record, since emptiness is recognised there by beginning
    // and end being true together.
    if (DataPresent())
        ExcludeState(ppesNoData);
    else
        IncludeState(ppesNoData);
    OpenLookupPipelines();
}

// Opens the other pipelines that data-aware components refer to, each once. It runs after the
// master and detail are settled so that it can leave them out.
void TppEngine::OpenLookupPipelines() {
    TppCustomReport* report = GetReport();
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        for (int j = 0; j < band->GetObjectCount(); ++j) {
            TppComponent* component = band->GetObjects(j);
            if (!component->IsDataAware()) continue;
            TppDataPipeline* pipeline = component->GetDataPipeline();
            if (!pipeline || pipeline == master_.Pipeline() || pipeline == detail_.Pipeline() ||
                std::find(lookups_.begin(), lookups_.end(), pipeline) != lookups_.end())
                continue;
            // The link and the list entry come before the opening, so CloseDataPipelines also
            // finds a pipeline that failed to open.
            AddNotifyLink(pipeline);
            lookups_.push_back(pipeline);
            OpenPipeline(pipeline);
        }
    }
}

void TppEngine::CloseDataPipelines() {
    // Lookups are closed in the reverse order of opening, followed by the detail and then the
    // master.
    for (auto it = lookups_.rbegin(); it != lookups_.rend(); ++it) {
        RemoveNotifyLink(*it);
        (*it)->Close();
    }
    lookups_.clear();
    for (TppPipelineStateRecords* records : {&detail_, &master_}) {
        TppDataPipeline* pipeline = records->Pipeline();
        if (!pipeline) continue;
        // Forgetting comes first, so that the bookmark and the kept positions are released while
        // the pipeline is still open.
        ForgetPipeline(pipeline);
        pipeline->Close();
    }
    // The run's pages refer to records of closed data: the next request starts a new run.
    if (!Printing()) ExcludeState(ppesInitialized);
}

// Ends the engine's use of a pipeline without closing it. A pipeline the engine does not know, or
// none, changes nothing.
void TppEngine::ForgetPipeline(TppDataPipeline* pipeline) {
    if (!pipeline) return;
    // Page-end positions are released for both pipelines at once and need both pointers, so this
    // has to come before either is cleared.
    if (pipeline == master_.Pipeline() || pipeline == detail_.Pipeline()) ForgetPageEndPositions();
    if (pipeline == master_.Pipeline()) {
        pipeline->RemoveEventSubscriber(this);
        if (rangeBookmark_ != 0) pipeline->FreeBookmark(rangeBookmark_);
        rangeBookmark_ = 0;
        master_.SetPipeline(nullptr);
    } else if (pipeline == detail_.Pipeline()) {
        pipeline->RemoveEventSubscriber(this);
        detail_.SetPipeline(nullptr);
    } else {
        auto it = std::find(lookups_.begin(), lookups_.end(), pipeline);
        if (it == lookups_.end()) return;
        RemoveNotifyLink(pipeline);
        lookups_.erase(it);
    }
}

void TppEngine::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || !communicator) return;
    // The pipeline is going: its bookmarks go with it.
    if (communicator == master_.Pipeline()) {
        // Unlike ForgetPipeline, this frees nothing through the pipeline; the engine only drops
        // what it holds about it.
        rangeBookmark_ = 0;
        master_.Forget();
    } else if (communicator == detail_.Pipeline()) {
        detail_.Forget();
    } else {
        lookups_.erase(std::remove(lookups_.begin(), lookups_.end(), communicator), lookups_.end());
    }
}

void TppEngine::EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) {
    inherited::EventNotify(sender, eventID, params);
    if (eventID != ppevEngine47) return;
    // Only the states kept for the sending pipeline are cleared; the other pipeline keeps its own.
    if (sender == master_.Pipeline()) master_.Clear();
    if (sender == detail_.Pipeline()) detail_.Clear();
}

// A report without a master counts as having data, since it prints its detail band once. With a
// master, standing at the beginning and the end together means that it is empty. A requested stop
// is treated like missing data.
bool TppEngine::DataPresent() const {
    if (StopRequested()) return false;
    TppDataPipeline* master = master_.Pipeline();
    return !master ||
           (!master->HasRecordState(rsNoRecords) && !(master->GetBOF() && master->GetEOF()));
}

// --- records ------------------------------------------------------------------------------------

void TppEngine::RecordPrinted() {
    // The move below is the one that looks for group breaks; SyncRecord switches the check off
    // again before it moves.
    SetCheckForGroupBreaks(true);
    ExcludePendingBands(ppbk::Header | ppbk::ColumnHeader | ppbk::GroupHeader);
    IncludePendingBands(ppbk::Detail);
    if (AllDataTraversed()) return;
    TppDataPipeline* master = master_.Pipeline();
    if (!master) {
        // A report without data prints its detail band as for one record.
        DataTraversed();
        return;
    }
    // The engine moves on right after printing, because only the next record shows whether a group
    // has ended and its footers are due.
    MoveToNextRecord();
    // At the end the pipeline goes back to its last record, so that bands still to be printed find
    // its values.
    if (master->GetEOF()) {
        DataTraversed();
        master->Last();
    } else if (BandKindsPending(ppbk::GroupFooter)) {
        // The footers show the values of the group's last record.
        StepBackRecord();
    } else {
        // No group ended, so the data may stay on the new record. SyncRecord then fires its
        // traversal without another move.
        SetRecalculate(true);
    }
}

// Brings the data to the record about to be printed. With the advance flag it first moves on from
// a record that was stepped back to; with only the recalculate flag the data already stands there.
// In both cases the traversal fires once, and with neither flag nothing happens.
void TppEngine::SyncRecord() {
    if (!AdvanceRecord() && !Recalculate()) return;
    // The move below repeats one whose breaks were already found, so checking again would break
    // the same groups twice.
    SetCheckForGroupBreaks(false);
    if (AdvanceRecord()) {
        SetAdvanceRecord(false);
        SetRecalculate(false);
        MoveToNextRecord();
        FireTraversal();
        if (!BandKindsPending(ppbk::Summary)) ExcludePendingBands(ppbk::GroupFooter);
        IncludePendingBands(ppbk::Detail | ppbk::GroupHeader);
    } else {
        SetRecalculate(false);
        FireTraversal();
    }
    // The groups take their comparison values from the new record, so that the next check compares
    // against it.
    for (IppGroupGeneration* group : Groups())
        group->InitBreakValue();
}

void TppEngine::FireTraversal() {
    // Only a pipeline that really moved is told. A detail step within one master record leaves the
    // master's traversal unfired.
    if (masterTraversed_ && master_.Pipeline()) master_.Pipeline()->DoOnTraversal();
    if (detailTraversed_ && detail_.Pipeline()) detail_.Pipeline()->DoOnTraversal();
    SendEventToSubscribers(this, ppevTraversal, nullptr);
}

void TppEngine::MoveToNextRecord() {
    TppCustomReport* report = GetReport();
    TppDataPipeline* master = master_.Pipeline();
    TppDataPipeline* detail = detail_.Pipeline();
    // The group count stands for no break, as every real index is smaller.
    lowestBreakingGroup_ = report->GroupCount();
    if (masterDetail_) {
        bool moveMaster = Usable(master);
        // The detail runs first and the master follows at its end. With master A holding details 1
        // and 2, the moves go from A/1 to A/2; the next step reaches the detail's end, moves the
        // master to B and puts the detail on its first record.
        if (Usable(detail)) {
            detail->Next();
            detailTraversed_ = true;
            masterTraversed_ = false;
            // Checked while the detail may stand at its end, so that groups on the detail pipeline
            // break there before First moves it back.
            CheckGroupBreaks(detail);
            moveMaster = detail->GetEOF();
        }
        if (moveMaster && master) {
            master->Next();
            masterTraversed_ = true;
            detailTraversed_ = detail != nullptr;
            if (detail) detail->First();
            CheckGroupBreaks(master);
        }
    } else if (master) {
        master->Next();
        CheckGroupBreaks(master);
    }
    // The lowest index covers both the detail and the master check, so a move of both pipelines
    // breaks the groups only once.
    if (lowestBreakingGroup_ < report->GroupCount()) {
        BreakGroups();
        IncludePendingBands(ppbk::GroupHeader | ppbk::GroupFooter);
    }
}

// Undoes one MoveToNextRecord. From B/1 the detail stands at its beginning, so the master goes
// back to A and the detail to its last record, A/2. From A/2 only the detail goes back, to A/1. At
// the very first record nothing moves.
void TppEngine::StepBackRecord() {
    TppDataPipeline* master = master_.Pipeline();
    TppDataPipeline* detail = detail_.Pipeline();
    auto stepBack = [](TppDataPipeline* pipeline) {
        // Past the end the last record is the previous one, so Last is used where Prior might skip
        // it.
        if (pipeline->GetEOF())
            pipeline->Last();
        else
            pipeline->Prior();
    };
    if (masterDetail_) {
        const bool detailBack = detail && !detail->HasRecordState(rsNoRecords) && !detail->GetBOF();
        const bool masterBack = master && !master->HasRecordState(rsNoRecords) && !master->GetBOF();
        if (detailBack) {
            stepBack(detail);
        } else if (masterBack) {
            stepBack(master);
            if (detail) detail->Last();
        }
    } else if (master && !master->HasRecordState(rsNoRecords)) {
        stepBack(master);
    }
}

void TppEngine::CheckGroupBreaks(TppDataPipeline* moved) {
    if (!CheckForGroupBreaks()) return;
    TppCustomReport* report = GetReport();
    for (int i = report->GroupCount() - 1; i >= 0; --i) {
        TppGroup* group = report->Groups(i);
        auto* generation = dynamic_cast<IppGroupGeneration*>(group);
        if (!generation) continue;
        bool breaking = false;
        // At the end of its own pipeline a group has no further value to compare, so it breaks
        // without asking.
        if (group->DataPipeline() == moved && moved && moved->GetEOF()) {
            breaking = true;
        } else {
            generation->CheckBreak();
            breaking = generation->Breaking();
        }
        // If groups 1 and 2 break out of four, the result is 1, and BreakGroups then breaks 1, 2
        // and 3.
        if (breaking) lowestBreakingGroup_ = std::min(lowestBreakingGroup_, i);
    }
}

void TppEngine::BreakGroups() {
    TppCustomReport* report = GetReport();
    bool newPage = false;
    // When an outer group ends, the groups inside it end as well, even if their own values did not
    // change.
    for (int i = lowestBreakingGroup_; i < report->GroupCount(); ++i) {
        TppGroup* group = report->Groups(i);
        auto* generation = dynamic_cast<IppGroupGeneration*>(group);
        if (!generation) continue;
        generation->Break();
        // Inside a group that starts a new page, the inner headers need no break of their own.
        if (newPage) {
            if (auto* header = dynamic_cast<IppGroupHeaderGeneration*>(group->HeaderBand()))
                header->SetAlreadyPageBreak(true);
        } else if (generation->NewPage()) {
            newPage = true;
        }
    }
}

// --- positions and the page record --------------------------------------------------------------

void TppEngine::SavePageStartPositions() {
    TppCustomReport* report = GetReport();
    TppCustomReport* main = report->GetMainReport();
    // The main report's engine decides whether a page still needs saving, since sub-reports are
    // saved with its pages. Without one this engine decides for itself.
    TppCustomEngine* mainEngine = main && main->Engine() ? main->Engine() : this;
    // Once the first pass is over every page of the main report is in the cache.
    if (!InSubReportRole() && (FirstPassCompleted() || mainEngine->FirstPassCompleted())) return;
    // Kept at each page end of a sub-report, even when the main page is already cached, because
    // SaveToCache may ask for it later.
    if (InSubReportRole()) KeepPageEndPositions();
    if (mainEngine->PageNotCached()) DoSaveCache();
}

void TppEngine::KeepPageEndPositions() {
    // The earlier pair has to be released before it is overwritten, or its states would stay held
    // by the pipelines.
    ForgetPageEndPositions();
    KeepPositions(masterPageEnd_, detailPageEnd_);
    pageEndKept_ = true;
}

void TppEngine::ForgetPageEndPositions() {
    // The flag makes sure that each saved state is released only once.
    if (!pageEndKept_) return;
    pageEndKept_ = false;
    if (master_.Pipeline()) master_.Pipeline()->ReleaseState(masterPageEnd_);
    if (detail_.Pipeline()) detail_.Pipeline()->ReleaseState(detailPageEnd_);
}

void TppEngine::KeepPositions(TppPipelineState& master, TppPipelineState& detail) {
    if (master_.Pipeline()) master = master_.Pipeline()->SaveState();
    if (detail_.Pipeline()) detail = detail_.Pipeline()->SaveState();
}

// The states are used up here: each is released after it is restored, so a pair from KeepPositions
// serves for one return only.
void TppEngine::ReturnToPositions(TppPipelineState& master, TppPipelineState& detail) {
    if (TppDataPipeline* pipeline = master_.Pipeline()) {
        pipeline->RestoreState(master);
        pipeline->ReleaseState(master);
    }
    if (TppDataPipeline* pipeline = detail_.Pipeline()) {
        pipeline->RestoreState(detail);
        pipeline->ReleaseState(detail);
    }
}

void TppEngine::RestorePipelineStates() {
    if (!positionsRead_) return;
    // The flag is cleared first, so positions read from the cache are applied once and a later
    // call does not move running data back.
    positionsRead_ = false;
    auto restore = [](TppDataPipeline* pipeline, const TppPipelineState& state) {
        if (!pipeline) return;
        pipeline->RestoreState(state);
        // At its end the pipeline stands on its last record, past which it cannot move.
        if (state.Has(TppPipelineState::LastRecord) && !state.Has(TppPipelineState::NoRecords))
            pipeline->Last();
    };
    // The master is placed before the detail, whose records may depend on it.
    restore(master_.Pipeline(), masterRead_);
    restore(detail_.Pipeline(), detailRead_);
}

// The offsets are a fixed layout shared with ReadCacheFields, and both must change together.
// Integers take four bytes, at 4, 8 and 12; the flags take single places, and the two pipeline
// states are added by SaveToCache.
void TppEngine::WriteCacheFields(TppCacheRecord& record) const {
    record.SetBoolean(0, AdvanceRecord());
    record.SetBoolean(1, allColumnsStarted_);
    record.SetBoolean(2, AllDataTraversed());
    record.SetInteger(4, bandIndex_);
    record.SetInteger(8, listIndex_);
    record.SetInteger(12, ReportBandCount());
    record.SetBoolean(16, InState(ppesInitialized));
    record.SetBoolean(18, InState(ppesNoData));
    record.SetBoolean(19, InState(ppesSummary));
    record.SetBoolean(20, InState(ppesTitle));
    record.SetBoolean(21, InState(ppesSectionStarting));
    record.SetBoolean(22, InState(ppesSectionGenerating));
    // The order gives each kind its offset, Title at 24 up to Summary at 32. The array in
    // ReadCacheFields must list them in the same order.
    const std::uint16_t pending[] = {ppbk::Title,        ppbk::Header, ppbk::ColumnHeader,
                                     ppbk::GroupHeader,  ppbk::Detail, ppbk::GroupFooter,
                                     ppbk::ColumnFooter, ppbk::Footer, ppbk::Summary};
    for (int i = 0; i < 9; ++i)
        record.SetBoolean(24 + i, BandKindsPending(pending[i]));
    record.SetBoolean(33, masterTraversed_);
    record.SetBoolean(34, detailTraversed_);
    record.SetBoolean(35, Recalculate());
}

void TppEngine::ReadCacheFields(const TppCacheRecord& record) {
    SetAdvanceRecord(record.GetBoolean(0));
    allColumnsStarted_ = record.GetBoolean(1);
    SetAllDataTraversed(record.GetBoolean(2));
    bandIndex_ = record.GetInteger(4);
    listIndex_ = record.GetInteger(8);
    SetReportBandCount(record.GetInteger(12));
    // Only these six state bits are replaced. Others, such as ppesFirstPass, keep their present
    // value when a page is read back.
    const std::pair<int, std::uint16_t> states[] = {
        {16, ppesInitialized}, {18, ppesNoData},          {19, ppesSummary},
        {20, ppesTitle},       {21, ppesSectionStarting}, {22, ppesSectionGenerating}};
    for (const auto& [offset, bit] : states) {
        if (record.GetBoolean(offset))
            IncludeState(bit);
        else
            ExcludeState(bit);
    }
    const std::uint16_t pending[] = {ppbk::Title,        ppbk::Header, ppbk::ColumnHeader,
                                     ppbk::GroupHeader,  ppbk::Detail, ppbk::GroupFooter,
                                     ppbk::ColumnFooter, ppbk::Footer, ppbk::Summary};
    // All kinds are cleared first, so that one pending now but not when the page was saved does
    // not survive.
    ExcludePendingBands(0xFFFF);
    for (int i = 0; i < 9; ++i)
        if (record.GetBoolean(24 + i)) IncludePendingBands(pending[i]);
    masterTraversed_ = record.GetBoolean(33);
    detailTraversed_ = record.GetBoolean(34);
    SetRecalculate(record.GetBoolean(35));
}

void TppEngine::SaveToCache(int aCachePageNo) {
    // A report printed as a sub-report is saved with the pages of the report above it,
    // after its own page ended: its pipelines go in where they stood as that page ended.
    TppPipelineState masterNow;
    TppPipelineState detailNow;
    const bool atPageEnd = pageEndKept_;
    if (atPageEnd) {
        // The present positions are set aside, and the pipelines are moved to the page end only
        // for as long as the two saves below take.
        KeepPositions(masterNow, detailNow);
        if (master_.Pipeline()) master_.Pipeline()->RestoreState(masterPageEnd_);
        if (detail_.Pipeline()) detail_.Pipeline()->RestoreState(detailPageEnd_);
    }
    TppCacheRecord record(CacheRecordSize());
    WriteCacheFields(record);
    master_.Save(this, record, kMasterPosition, aCachePageNo);
    detail_.Save(this, record, kDetailPosition, aCachePageNo);
    // The running report goes on from where it stood. The page-end pair itself stays kept until
    // the next page end or until its pipeline is forgotten.
    if (atPageEnd) ReturnToPositions(masterNow, detailNow);
    record.Save(this, aCachePageNo);
}

void TppEngine::RestoreFromCache(int aCachePageNo) {
    // The records of all cache users lie page by page in one stream. With a record size of 100,
    // three users, position 1 and page 2, the record ends at 100 * (2 * 3 + 1 + 1) = 800. The
    // 64-bit arithmetic keeps long reports from overflowing.
    const qint64 end =
        qint64(CacheRecordSize()) * (qint64(aCachePageNo) * CacheCount() + CachePosition() + 1);
    // A page never saved changes nothing.
    if (!CacheStream() || CacheRecordSize() <= 0 || CacheStream()->Size() < end) return;
    TppCacheRecord record(CacheRecordSize());
    record.Restore(this, aCachePageNo);
    ReadCacheFields(record);
    // The positions are only read here; the pipelines do not move until RestorePipelineStates is
    // called.
    masterRead_ = record.GetPipelineState(kMasterPosition);
    detailRead_ = record.GetPipelineState(kDetailPosition);
    positionsRead_ = true;
}

void TppEngine::CacheReset(int aCachePageNo) {
    master_.CacheReset(this, aCachePageNo);
    detail_.CacheReset(this, aCachePageNo);
}

// --- no data ------------------------------------------------------------------------------------

bool TppEngine::ShowNoDataDialog(bool& showDialog, bool& addText) {
    TppCustomReport* report = GetReport();
    TppCustomNoDataDialog* dialog = nullptr;
    if (report->NoDataBehaviors().Contains(ndMessageDialog)) dialog = report->CreateNoDataDialog();
    // The guard frees the dialog on every way out, including an exception from the report's
    // handler or from the dialog itself.
    auto release = qScopeGuard([dialog] {
        if (dialog) dialog->FreeForm();
    });
    // The dialog is offered by default only before the second pass, so that a two-pass report does
    // not ask twice.
    showDialog = !secondPassStarted_;
    report->DoOnNoData(dialog ? dialog->FormComponent() : nullptr, showDialog, noDataText_,
                       addText);
    if (dialog && showDialog) dialog->ShowModal();
    return dialog != nullptr;
}

void TppEngine::NoDataAtStart() {
    TppCustomReport* report = GetReport();
    if (!report->NoDataBehaviors().Contains(ndBlankPage)) return;
    // The run is finished before a page is begun. Clearing mainReportStarted_ lets the next
    // initialisation send the start events again.
    SetDone(true);
    SetLastBandGenerated(true);
    mainReportStarted_ = false;
    bool showDialog = false;
    bool addText = false;
    ShowNoDataDialog(showDialog, addText);
    // Set after the dialog, so that this call can still show it and a repeated one does not.
    if (report->PassSetting() == psTwoPass) secondPassStarted_ = true;
}

void TppEngine::NoDataAtPageEnd() {
    TppCustomReport* report = GetReport();
    if (!report->NoDataBehaviors().Contains(ndBlankReport)) return;
    // The text is made before the handler runs, so that the handler receives it; addText starts
    // out true only when there is a text.
    if (report->NoDataBehaviors().Contains(ndMessageOnPage)) MakeNoDataText();
    bool showDialog = false;
    bool addText = noDataText_ != nullptr;
    ShowNoDataDialog(showDialog, addText);
    if (!noDataText_) return;
    if (addText) {
        // The page takes over the text. The pointer is dropped without freeing, or the next
        // InitReport would free an object that the page still uses.
        noDataText_->SetPage(GetPage());
        noDataText_ = nullptr;
    } else {
        FreeAndNil(noDataText_);
    }
}

void TppEngine::MakeNoDataText() {
    if (noDataText_) return;
    noDataText_ = NewObject<TppDrawText>(nullptr);
    noDataText_->SetAutoSize(true);
    TOwned<TFont> font(NewObject<TFont>());
    font->SetName(QStringLiteral("Arial"));
    font->SetSize(12);
    font->SetColor(clBlack);
    noDataText_->SetFont(font.get());
    noDataText_->SetIsMemo(false);
    noDataText_->SetText(ppGetLanguageText(1034));
    noDataText_->SetTransparent(true);
    noDataText_->SetWordWrap(false);
    // The text box is a fixed 110 by 18 screen pixels, converted to the units of the page.
    const int height = ppUnitsToMMThousandths(utScreenPixels, 1, nullptr, 18);
    const int width = ppUnitsToMMThousandths(utScreenPixels, 0, nullptr, 110);
    const TppPageDef* pageDef = GetPage()->GetPageDef();
    // With a page width of 210000, margins of 6000 and a text width of 30000, the printable width
    // is 198000 and the text starts at 6000 + 168000 / 2 = 90000.
    const int printable = pageDef->mmWidth() - pageDef->mmMarginLeft() - pageDef->mmMarginRight();
    // Centred in the printable width and in the space used.
    noDataText_->SetBounds(pageDef->mmMarginLeft() + (printable - width) / 2,
                           (SpaceUsed() - height) / 2, width, height);
}
