/*
 * Drives a group and its header and footer bands through flags that the engine's calls set and
 * clear. CheckBreak compares the pipeline's break field with the stored value and, on a change,
 * raises the generation flag of both bands. Each band's CheckPrintCondition reads its flag, and
 * EndGeneration lowers it once the band has finished. The header also takes the keep-together
 * snapshot and records the first page, while the footer's end closes the instance.
 * PrepareKeepTogether has to run before a snapshot can be taken or restored.
 */
#include "group_fixtures.h"

#include "platform/core/classes.h"
#include "report/engine/engine.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/data/datapipeline.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TtgGroup) {}
RL_DEFINE_CLASS(TtgGroupHeaderBand) {}
RL_DEFINE_CLASS(TtgGroupFooterBand) {}

void RegisterGroupTestClasses() {
    RegisterClasses({TtgGroup::StaticClass(), TtgGroupHeaderBand::StaticClass(),
                     TtgGroupFooterBand::StaticClass()});
}

void UnregisterGroupTestClasses() {
    for (TClass cls : {TtgGroup::StaticClass(), TtgGroupHeaderBand::StaticClass(),
                       TtgGroupFooterBand::StaticClass()})
        UnRegisterClass(cls);
}

// --- group --------------------------------------------------------------------------------------

TtgGroup::TtgGroup(TComponent* owner) : TtsGroup(owner) {}

// Group and bands belong to the report's owner, not to the report. The band names derive from the
// group's: "G" gives "GHeader" and "GFooter".
TtgGroup* TtgGroup::Make(TppCustomReport* report, const QString& name, const QString& field) {
    auto* group = NewObject<TtgGroup>(report->Owner());
    group->SetName(name);
    auto* header = NewObject<TtgGroupHeaderBand>(report->Owner());
    header->SetName(name + QStringLiteral("Header"));
    header->SetGroup(group);
    auto* footer = NewObject<TtgGroupFooterBand>(report->Owner());
    footer->SetName(name + QStringLiteral("Footer"));
    footer->SetGroup(group);
    group->SetReport(report);
    group->SetDataPipeline(report->DataPipeline());
    group->SetBreakName(field);
    return group;
}

TppCustomEngine* TtgGroup::Engine() const {
    return Report() ? Report()->Engine() : nullptr;
}

// Without a pipeline the stored value comes back unchanged, so CheckBreak then sees no break.
QString TtgGroup::GetBreakValue() {
    return DataPipeline() ? DataPipeline()->GetFieldAsString(BreakName()) : breakValue;
}

void TtgGroup::Reset() {
    breakNo = 0;
    firstPageNo = 1;
    lastPageNo = 1;
    breakValue = GetBreakValue();
    breaking = false;
}

// The new value is stored before the comparison, so a second call on the same record does not
// break again. Values 0, 0, 1 break once, at the third.
void TtgGroup::CheckBreak() {
    const QString prior = breakValue;
    breakValue = GetBreakValue();
    if (breakValue != prior) Break();
}

// The casts skip a band that is absent or of another class, which leaves only the group's own flag
// set.
void TtgGroup::Break() {
    breaking = true;
    if (auto* header = dynamic_cast<TtgGroupHeaderBand*>(HeaderBand())) header->generation = true;
    if (auto* footer = dynamic_cast<TtgGroupFooterBand*>(FooterBand())) footer->generation = true;
}

void TtgGroup::InitBreakValue() {
    breakValue = GetBreakValue();
}

// Cache and snapshot page are created on first use and reused by later calls, so TakeSnapshot may
// rely on the page whenever the cache exists.
void TtgGroup::PrepareKeepTogether() {
    if (!keepTogether) return;
    if (!keepTogetherCache_) keepTogetherCache_ = NewObject<TppCacheManager>(Report());
    if (!snapshot_) snapshot_ = NewObject<TppPage>(this);
    keepTogetherCache_->Reset();
    keptTogether = false;
}

void TtgGroup::TakeSnapshot() {
    TppCustomEngine* engine = Engine();
    if (!engine || engine->KeepTogetherGroup() != this) return;
    // An instance that begins a page needs no keeping.
    if (!engine->GetPageStarted() && !keepsTryingForever) keptTogether = true;
    // With keptTogether set no snapshot is taken, and RestoreKeepTogether stops at the same test,
    // so it cannot go back to an older instance's snapshot.
    if (!keepTogether || keptTogether || !keepTogetherCache_) return;
    keepTogetherCache_->Reset();
    keepTogetherCache_->SavePage(0);
    keepTogetherCache_->SetNotifyCacheReset(true);
    snapshot_->Assign(engine->GetPage());
}

void TtgGroup::RestoreKeepTogether() {
    TppCustomEngine* engine = Engine();
    if (!engine || engine->KeepTogetherGroup() != this) return;
    if (!keepTogether || keptTogether || !keepTogetherCache_) return;
    keepTogetherCache_->RestorePage(0);
    keepTogetherCache_->SetNotifyCacheReset(false);
    engine->RestorePipelineStates();
    // One rollback is enough for an instance: the flag blocks another until InstanceFinished
    // clears it. With keepsTryingForever it stays false and each request rolls back again.
    keptTogether = !keepsTryingForever;
    engine->GetPage()->Assign(snapshot_);
}

void TtgGroup::InstanceFinished() {
    ++breakNo;
    TppCustomEngine* engine = Engine();
    if (engine && engine->KeepTogetherGroup() == this) keptTogether = false;
}

void TtgGroup::UpdateCachedPageNos() {
    if (Engine()) lastPageNo = Engine()->AbsolutePageNo();
}

// Counts from 1 within the instance: first page 3 and absolute page 5 give 3. Without an engine
// the result is 0.
int TtgGroup::GetPageNo() {
    return Engine() ? Engine()->AbsolutePageNo() - firstPageNo + 1 : 0;
}

int TtgGroup::GetPageCount() {
    return lastPageNo - firstPageNo + 1;
}

// ReadCacheFields must use the same offsets and types. breakValue is not stored here;
// InitBreakValue reads it again from the pipeline.
void TtgGroup::WriteCacheFields(TppCacheRecord& record) const {
    record.SetInteger(0, firstPageNo);
    record.SetInteger(4, lastPageNo);
    record.SetBoolean(8, breaking);
    record.SetInteger(12, breakNo);
    record.SetBoolean(21, keptTogether);
}

void TtgGroup::ReadCacheFields(const TppCacheRecord& record) {
    firstPageNo = record.GetInteger(0);
    lastPageNo = record.GetInteger(4);
    breaking = record.GetBoolean(8);
    breakNo = record.GetInteger(12);
    keptTogether = record.GetBoolean(21);
}

// --- header -------------------------------------------------------------------------------------

TtgGroupHeaderBand::TtgGroupHeaderBand(TComponent* owner) : TtsGroupHeaderBand(owner) {
    SetCacheRecordSize(ppCacheRecordSize::GroupHeaderBand);
}

std::uint16_t TtgGroupHeaderBand::GetBandKind() {
    return ppbk::GroupHeader | (Owner() && Owner()->reprint ? ppbk::Header : 0);
}

void TtgGroupHeaderBand::Init() {
    inherited::Init();
    // A page that has not been started counts as already broken to, so newPage does not ask for
    // another one before the first instance.
    alreadyPageBreak = !GetEngine()->GetPageStarted();
    // The first instance has no preceding break to raise the flag, so it is raised here.
    generation = true;
    saveGeneration = true;
}

void TtgGroupHeaderBand::CheckPrintCondition() {
    TppCustomEngine* engine = GetEngine();
    TtgGroup* group = Owner();
    if (generation) group->TakeSnapshot();
    bool prints = generation || GetOverFlow();
    // Reprints the header for a running instance, from its first page onwards. Otherwise the title
    // and summary states suppress it, even for a new instance.
    if (!generation && engine->BandKindsPending(ppbk::Header) && group->reprint &&
        engine->AbsolutePageNo() >= group->firstPageNo)
        prints = true;
    else if (engine->InState(ppesTitle) || engine->InState(ppesSummary))
        prints = false;
    if (!prints) {
        SetGenerationComplete(true);
        return;
    }
    // The first pass reports lack of space to force the page change. The flag, still set on the
    // next pass, lets the header print instead of asking again.
    if (!alreadyPageBreak && generation && group->newPage) {
        alreadyPageBreak = true;
        SetOutOfSpace(true);
        return;
    }
    // Reprints and overflow continuations normally stop here, so firstPageNo keeps the page on
    // which the instance began.
    if ((!generation && !engine->BandKindsPending(ppbk::Title)) || GetOverFlow()) return;
    group->firstPageNo = engine->AbsolutePageNo();
    engine->SyncRecord();
}

void TtgGroupHeaderBand::EndGeneration() {
    inherited::EndGeneration();
    // A header that overflowed or ran out of space keeps its flag, so it still counts as starting
    // the instance on the next pass.
    if (generation && !GetOverFlow() && !GetOutOfSpace()) {
        generation = false;
        Owner()->breaking = false;
        alreadyPageBreak = false;
    }
}

void TtgGroupHeaderBand::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetBoolean(18, generation);
    record.SetBoolean(20, alreadyPageBreak);
}

void TtgGroupHeaderBand::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    generation = record.GetBoolean(18);
    alreadyPageBreak = record.GetBoolean(20);
}

// --- footer -------------------------------------------------------------------------------------

void TtgGroupFooterBand::Init() {
    inherited::Init();
    // Unlike the header, the footer starts with its flag down, since no instance has ended yet.
    generation = false;
}

void TtgGroupFooterBand::CheckPrintCondition() {
    TppCustomEngine* engine = GetEngine();
    // Every footer prints at the end of the report.
    if (!generation && engine->BandKindsPending(ppbk::Summary)) return;
    if (!generation && !GetOverFlow()) SetGenerationComplete(true);
}

void TtgGroupFooterBand::EndGeneration() {
    inherited::EndGeneration();
    if (generation && !GetOverFlow() && !GetOutOfSpace()) {
        generation = false;
        // The flag is lowered first and guards this call, so one break counts one finished
        // instance however many passes its footer takes.
        Owner()->InstanceFinished();
    }
}

// Only the outermost group's footer requests the record advance, so nested footers ending together
// do not each request it. The request is made before the inherited page check.
TppBand* TtgGroupFooterBand::CheckNewPage() {
    TppCustomEngine* engine = GetEngine();
    if (Owner()->GetGroupNo() == 0 && !GetOutOfSpace() && !engine->AllDataTraversed() &&
        engine->BandKindsPending(ppbk::GroupFooter))
        engine->SetAdvanceRecord(true);
    return inherited::CheckNewPage();
}

void TtgGroupFooterBand::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetBoolean(18, generation);
}

void TtgGroupFooterBand::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    generation = record.GetBoolean(18);
}
