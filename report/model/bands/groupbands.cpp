/*
 * Decides when a group's header and footer print, and moves the header on when the group's page,
 * column or space rules ask for it. Both bands follow a Generation flag that says a break made
 * them due; it is cleared in EndGeneration once the band has printed completely. In between,
 * CheckPrintCondition marks the band complete, reports it out of space or lets it print. The
 * header stores the page and column where an instance starts on the group, and later passes
 * compare against them to decide on reprints, while two flags stop a forced break from repeating.
 */
#include "report/model/bands/groupbands.h"

#include "report/foundation/eventids.h"
#include "report/foundation/language.h"
#include "report/model/cache/cacheable.h"
#include "report/model/customengine.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppGroupBand) {
    using B = TppGroupBand;
    b.Abstract();
    b.Property("BottomOffset", &B::GetBottomOffset, &B::SetBottomOffset)
        .Stored(false)
        .Range(&B::BottomOffsetRange);
    b.Property("PrintHeight", &B::PrintHeight, &B::SetPrintHeight).Default(phStatic);
    b.Property("PrintPosition", &B::GetPrintPosition, &B::SetPrintPosition)
        .Stored(false)
        .Range(&TppCustomBand::PrintPositionRange);
}

RL_DEFINE_CLASS(TppGroupHeaderBand) {}
RL_DEFINE_CLASS(TppGroupFooterBand) {}

// --- group band ---------------------------------------------------------------------------------

TppGroupBand::TppGroupBand(TComponent* owner) : TppCustomBand(owner) {
    SetCacheRecordSize(ppCacheRecordSize::GroupBand);
    SetmmHeight(0);
}

QString TppGroupBand::GetUserName() const {
    QString stored = inherited::GetUserName();
    return stored.isEmpty() ? GetDefaultUserName() : stored;
}

void TppGroupBand::ChangeName(const QString& newName) {
    inherited::ChangeName(newName);
    AliasChanged();
}

void TppGroupBand::BeforeDestruction() {
    Destroying();
    // SetGroup is virtual, so this has to run before the destructors: here the header or footer
    // version still applies and makes the group drop its pointer to the band.
    SetGroup(nullptr);
    inherited::BeforeDestruction();
}

void TppGroupBand::StoreGroup(TppGroup* group) {
    group_ = group;
    // The plain library text serves until RefreshGroup, which the SetGroup versions call last,
    // builds the caption with number and break.
    if (group_) SetCaption(ppGetLanguageText(CaptionIndex()));
}

void TppGroupBand::SetGroup(TppGroup* group) {
    StoreGroup(group);
    RefreshGroup();
}

void TppGroupBand::RefreshGroup() {
    if (group_) SetCaption(GetDefaultCaption());
}

QString TppGroupBand::GetDefaultCaption() {
    if (!group_ || !group_->Report()) return Caption();
    QString breakText = group_->BreakName();
    if (breakText.isEmpty())
        breakText = ppGetLanguageText(group_->BreakType() == btCustomField ? 300 : 301);
    else if (group_->DataPipeline())
        breakText = group_->DataPipeline()->GetFieldAlias(breakText);
    // With a library text of "Group Header", group number 0 and a field alias of "Customer" this
    // gives "Group Header[0]: Customer".
    return ppGetLanguageText(CaptionIndex()) + QStringLiteral("[") +
           QString::number(group_->GetGroupNo()) + QStringLiteral("]: ") + breakText;
}

QString TppGroupBand::GroupRank(int kind, int groupNumber) const {
    if (!group_) return {};
    return ppRankKey(kind, groupNumber);
}

void TppGroupBand::Init() {
    inherited::Init();
    // The header's Init sets both flags again after calling this one, so its inherited call must
    // stay first.
    generation_ = false;
    saveGeneration_ = false;
}

bool TppGroupBand::StartsAfresh() const {
    return generation_ && !GetOverFlow() && !GetPartialGeneration();
}

void TppGroupBand::PropertyChanged() {
    if (group_) inherited::PropertyChanged();
}

TComponent* TppGroupBand::GetParentComponent() const {
    return group_;
}

void TppGroupBand::SetParentComponent(TComponent* value) {
    // A parent that is not a group, null included, is ignored and leaves the present group in
    // place.
    if (auto* group = dynamic_cast<TppGroup*>(value)) SetGroup(group);
}

void TppGroupBand::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    // The header continues with 19 and 20, so another field added here must not take those
    // indices.
    record.SetBoolean(18, generation_);
}

void TppGroupBand::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    generation_ = record.GetBoolean(18);
}

// --- header -------------------------------------------------------------------------------------

TppGroupHeaderBand::TppGroupHeaderBand(TComponent* owner) : TppGroupBand(owner) {
    SetCaptionIndex(192);
    SetCacheRecordSize(ppCacheRecordSize::GroupHeaderBand);
}

QString TppGroupHeaderBand::GetRank() {
    return GroupRank(4, Group() ? Group()->GetGroupNo() : -1);
}

std::uint16_t TppGroupHeaderBand::GetBandKind() {
    std::uint16_t kind = ppbkGroupHeader;
    TppGroup* group = Group();
    if (!group) return kind;
    // A reprinting header also counts as a page or column header, the kinds PrintsNow looks for
    // among the engine's pending ones.
    if (group->ReprintOnSubsequentPage()) kind |= ppbkHeader;
    if (group->ReprintOnSubsequentColumn() && Report() && Report()->Columns() > 1)
        kind |= ppbkColumnHeader;
    return kind;
}

void TppGroupHeaderBand::SetGroup(TppGroup* group) {
    // The old group lets go while Group() still names it, and the new one receives a band that
    // already points to it. The caption comes last because it needs the group's report and number.
    if (TppGroup* old = Group(); old && old != group) old->SetHeaderBand(nullptr);
    StoreGroup(group);
    if (group) group->SetHeaderBand(this);
    RefreshGroup();
}

void TppGroupHeaderBand::Init() {
    inherited::Init();
    TppCustomEngine* engine = Report() ? Report()->Engine() : nullptr;
    // With no page started yet the first header needs no page break, so the flag starts set. On a
    // page already under way it starts clear, and in a single-column report the page rules can
    // then move the first header.
    alreadyPageBreak_ = !(engine && engine->GetPageStarted());
    columnBreakDone_ = true;
    // The first instance's header is due at the start.
    SetGeneration(true);
    SetSaveGeneration(true);
}

bool TppGroupHeaderBand::PrintsNow(TppCustomEngine* engine) const {
    TppGroup* group = Group();
    if (!Generation()) {
        if (engine->BandKindsPending(ppbkHeader) && group->ReprintOnSubsequentPage() &&
            engine->AbsolutePageNo() >= group->FirstPageNo())
            return true;
        // For an instance that began on page 3 in column 2, column 3 of page 3 is later and column
        // 1 is not; on page 4 every column is.
        const bool laterColumn = engine->AbsolutePageNo() > group->FirstPageNo() ||
                                 (engine->AbsolutePageNo() == group->FirstPageNo() &&
                                  engine->CurrentColumn() > group->FirstColumn());
        if (engine->BandKindsPending(ppbkColumnHeader) && group->ReprintOnSubsequentColumn() &&
            laterColumn)
            return true;
    }
    // Reprints have been settled above; a header due by a break or continuing an overflow does not
    // print in these two states.
    if (engine->InState(ppesTitle) || engine->InState(ppesSummary)) return false;
    return Generation() || GetOverFlow();
}

int TppGroupHeaderBand::SpaceLeft(TppCustomEngine* engine, bool& fits) const {
    int start = engine->LayoutArea().Top;
    const int pageBottom = engine->GetPageBottom() - mmBottomOffset();
    const int position = mmPrintPosition();
    // A print position counts if it lies at or below the layout top and a static band still fits
    // there. With top 20000, usable bottom 275000 and height 10000, position 100000 is taken and
    // leaves 175000; position 270000 would end at 280000, so the top is used and 255000 is left.
    if (position != 0 && position >= start &&
        (PrintHeight() == phDynamic || position + mmHeight() <= pageBottom))
        start = position;
    fits = !Visible() || start + (PrintHeight() == phStatic ? mmHeight() : 0) <= pageBottom;
    return pageBottom - start;
}

bool TppGroupHeaderBand::BreaksBefore(int spaceLeft) {
    TppGroup* group = Group();
    const bool columns = Report() && Report()->Columns() > 1;
    // In a report with columns a finished column break alone also rules out the page break, so an
    // instance moves at most once before its header has printed.
    if (alreadyPageBreak_ || (columns && columnBreakDone_)) return false;
    // The explicit rules come before the thresholds, and column before page. Each branch sets its
    // flag, without which the next pass would move the header again. A threshold of 40000 moves a
    // header with 39999 left but not one with exactly 40000.
    if (columns && Generation() && group->NewColumn()) {
        columnBreakDone_ = true;
    } else if (Generation() && group->NewPage()) {
        alreadyPageBreak_ = true;
    } else if (columns && spaceLeft < group->mmNewColumnThreshold()) {
        columnBreakDone_ = true;
    } else if (spaceLeft < group->mmNewPageThreshold()) {
        alreadyPageBreak_ = true;
    } else {
        return false;
    }
    return true;
}

void TppGroupHeaderBand::CheckPrintCondition() {
    TppGroup* group = Group();
    TppCustomEngine* engine = GetEngine();
    if (!group) {
        SetGenerationComplete(true);
        return;
    }
    // Taken ahead of the returns below; a header that moves is still due and takes it again on its
    // next pass.
    if (Generation()) group->TakeKeepTogetherSnapshot();
    if (!PrintsNow(engine)) {
        SetGenerationComplete(true);
        return;
    }
    bool fits = true;
    const int spaceLeft = SpaceLeft(engine, fits);
    // Asked even when the header does not fit, so that a forced break and the lack of space are
    // spent on one move instead of two.
    const bool moves = BreaksBefore(spaceLeft);
    if (moves || !fits) {
        SetOutOfSpace(true);
        return;
    }
    // A reprint, unless title bands are pending, and the rest of an overflowing header leave the
    // instance's start as it is; otherwise PrintsNow would compare later pages and columns with
    // the wrong place.
    if (!Generation() && !engine->BandKindsPending(ppbkTitle)) return;
    if (GetOverFlow()) return;
    // The instance starts here.
    group->SetFirstPageNo(engine->AbsolutePageNo());
    group->SetFirstColumn(engine->CurrentColumn());
    engine->SyncRecord();
}

void TppGroupHeaderBand::StartGeneration() {
    if (StartsAfresh() && Group()) Group()->DoBeforeGroupBreak();
    // A handler that freed the group freed this band with it.
    if (IsDestroying()) return;
    inherited::StartGeneration();
}

void TppGroupHeaderBand::BeginGenerate() {
    // Unlike the break event in StartGeneration this does not ask for Generation, so reprinted
    // headers send it too.
    if (!GetOverFlow() && !GetPartialGeneration() && Group())
        Group()->SendEventToSubscribers(Group(), ppevBeforeHeader, nullptr);
    inherited::BeginGenerate();
}

void TppGroupHeaderBand::EndGeneration() {
    inherited::EndGeneration();
    // After a reprint there is nothing to clear, and a header that overflowed or ran out of space
    // must stay due.
    if (!Generation() || GetOverFlow() || GetOutOfSpace()) return;
    SetGeneration(false);
    if (Group()) Group()->SetBreaking(false);
    // Released only after a complete header, so that the next instance can force a break of its
    // own.
    alreadyPageBreak_ = false;
    columnBreakDone_ = false;
}

void TppGroupHeaderBand::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetBoolean(19, columnBreakDone_);
    record.SetBoolean(20, alreadyPageBreak_);
}

void TppGroupHeaderBand::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    columnBreakDone_ = record.GetBoolean(19);
    alreadyPageBreak_ = record.GetBoolean(20);
}

// --- footer -------------------------------------------------------------------------------------

TppGroupFooterBand::TppGroupFooterBand(TComponent* owner) : TppGroupBand(owner) {
    SetCaptionIndex(191);
}

QString TppGroupFooterBand::GetRank() {
    // Counting down reverses the order of the headers: group 0 gets 99999998 and group 1 gets
    // 99999997, so the inner footer sorts before the outer one.
    return GroupRank(6, 99999998 - (Group() ? Group()->GetGroupNo() : -1));
}

void TppGroupFooterBand::SetGroup(TppGroup* group) {
    if (TppGroup* old = Group(); old && old != group) old->SetFooterBand(nullptr);
    StoreGroup(group);
    if (group) group->SetFooterBand(this);
    RefreshGroup();
}

void TppGroupFooterBand::CheckPrintCondition() {
    // At the end of the report every footer prints.
    if (Generation() || GetOverFlow()) return;
    if (!GetEngine()->BandKindsPending(ppbkSummary)) SetGenerationComplete(true);
}

void TppGroupFooterBand::BeginGenerate() {
    if (!GetOverFlow() && !GetPartialGeneration() && Group())
        Group()->SendEventToSubscribers(Group(), ppevBeforeFooter, nullptr);
    inherited::BeginGenerate();
}

void TppGroupFooterBand::EndGeneration() {
    inherited::EndGeneration();
    if (!Generation() || GetOverFlow() || GetOutOfSpace()) return;
    SetGeneration(false);
    TppGroup* group = Group();
    if (!group) return;
    // A handler of the break event may free the group, and this band with it, so both are checked
    // before either is touched again.
    TComponentHold hold(group);
    group->DoAfterGroupBreak();
    if (hold.Freed() || IsDestroying()) return;
    if (group->IsKeepTogetherGroup()) group->SetKeptTogether(false);
    // Raised after the event, so its handlers still see the number of the instance that just
    // ended.
    group->SetBreakNo(group->BreakNo() + 1);
}

TppBand* TppGroupFooterBand::CheckNewPage() {
    TppGroup* group = Group();
    if (group && group->GetGroupNo() == 0 && !GetOutOfSpace()) {
        TppCustomEngine* engine = GetEngine();
        // Group 0 has the outermost footer, the last in rank, so the next record is asked for
        // here, ahead of the inherited check. A footer that ran out of space does not ask, since
        // it has yet to finish.
        if (!engine->AllDataTraversed() && engine->BandKindsPending(ppbkGroupFooter))
            engine->SetAdvanceRecord(true);
    }
    return inherited::CheckNewPage();
}
