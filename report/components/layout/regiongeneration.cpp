// A region's generation: its children in their lists, continuing on later pages, kept
// together on one page, and its page record.
#include "report/components/layout/customregion.h"

#include "report/model/cache/cacheable.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/customengine.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"

#include <algorithm>

namespace {
// The engine states in which a sub-report generates its sections.
constexpr std::uint16_t kSectionStates = 64 | 128 | 256;
} // namespace

void TppCustomRegion::Init() {
    inherited::Init();
    for (TppComponent* child : children_)
        child->Init();
    SetPartialAdjustment(mmHeight());
    listIndex_ = 0;
    objectIndex_ = 0;
    snapshotReady_ = false;
    // Children are numbered in the region's order; the band numbers them again in its own.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetZOrder(static_cast<int>(i));
    lists_ = TppBandLayout::Sort(children_);
}

void TppCustomRegion::EnableDraw() {
    inherited::EnableDraw();
    for (TppComponent* child : children_)
        child->SetDrawComponent(true);
}

void TppCustomRegion::GenerateContent() {
    const bool keep = MustKeepTogether() && TakeSnapshot();
    GenerateChildren();
    if (keep && OverFlow())
        RollBack();
    else if (KeptTogether() && !OverFlow())
        SetKeptTogether(false);
}

bool TppCustomRegion::InSectionState() const {
    TppCustomReport* report = GetReport();
    TppCustomEngine* engine = report ? report->Engine() : nullptr;
    return engine && (engine->GenerationState() & kSectionStates) != 0;
}

void TppCustomRegion::GenerateChildren() {
    maxStretchable_ = nullptr;
    maxStretchBottom_ = 0;
    listIndexFound_ = false;
    firstIncompleteFound_ = false;
    firstIncompleteStretches_ = false;
    anyChildUsedSpace_ = false;
    pendingChildren_ = 0;
    incompleteChildren_ = 0;
    incompleteUsedSpace_ = false;
    resumeOffset_ = mmHeight();
    const int count = static_cast<int>(lists_.size());
    // The fixed children print again on the page an overflow continues on.
    if (OverFlow() && !PartialGeneration() && count > 0 &&
        lists_.front().first == TppBandLayout::bkStatic && listIndex_ != 0)
        GenerateList(0, 0);
    for (int i = std::max(listIndex_, 0); i < count; ++i) {
        GenerateList(i, i == listIndex_ ? objectIndex_ : 0);
        if (firstIncompleteFound_ && !listIndexFound_) {
            listIndexFound_ = true;
            listIndex_ = i;
        }
        if (InSectionState()) break;
        if (lists_[static_cast<size_t>(i)].first == TppBandLayout::bkStretch && SpaceUsed() == 0)
            break;
        ProcessMessages();
    }
    SetOverFlow(firstIncompleteStretches_);
    SetPartialGeneration(firstIncompleteFound_ && !OverFlow());
    // The children left over start at the region's top on the next page.
    if (!PartialGeneration())
        SetPartialAdjustment(mmHeight());
    else
        SetPartialAdjustment(anyChildUsedSpace_ ? resumeOffset_ : 0);
    if (!firstIncompleteFound_) {
        listIndex_ = 0;
        objectIndex_ = 0;
    }
    if (PartialGeneration()) SetOverFlow(true);
}

void TppCustomRegion::GenerateList(int listIndex, int startIndex) {
    // A copy: a child's handler may change the region.
    const std::vector<TppComponent*> list = lists_[static_cast<size_t>(listIndex)].second;
    const int last = static_cast<int>(list.size()) - 1;
    const bool dynamic = IsParentDynamic() && Stretch();
    int maxBottom = CurrentPosition();
    for (int k = std::max(startIndex, 0); k <= last; ++k) {
        TppComponent* child = list[static_cast<size_t>(k)];
        if (child->DrawComponent() && child->Visible()) ++pendingChildren_;
        child->Generate();
        if (child->SpaceUsed() > 0) {
            AddToPrintList(child);
            anyChildUsedSpace_ = true;
        }
        auto* stretchable = dynamic_cast<TppStretchable*>(child);
        if (!child->GenerationComplete()) {
            ++incompleteChildren_;
            if (child->SpaceUsed() > 0) incompleteUsedSpace_ = true;
            if (!firstIncompleteFound_) {
                firstIncompleteFound_ = true;
                objectIndex_ = k;
                firstIncompleteStretches_ = stretchable && stretchable->Stretch();
            }
            resumeOffset_ = std::min(resumeOffset_, child->mmTop() - mmTop());
        }
        if (stretchable && !maxStretchable_) maxStretchable_ = stretchable;
        if (dynamic && child->SpaceUsed() > 0) {
            const int bottom = child->PrintRect().Top + child->SpaceUsed();
            maxBottom = std::max(maxBottom, bottom);
            if (stretchable && bottom > maxStretchBottom_) {
                maxStretchBottom_ = bottom;
                maxStretchable_ = stretchable;
            }
        }
        ProcessMessages();
        // A section goes on on pages of its own: the band waits for it.
        if (!child->GenerationComplete() && k < last && InSectionState()) {
            SetGenerationComplete(true);
            break;
        }
    }
    if (maxBottom > CurrentPosition()) {
        SetCurrentPosition(maxBottom);
        SetSpaceUsed(maxBottom - PrintRect().Top);
    }
}

bool TppCustomRegion::MadeNoProgress(bool drawn) const {
    // Children left for later that get no further (none finished, none placed a part): a
    // child that can never fit below the region's top would carry the region on for ever,
    // also while the children printed again on every page fill it.
    const bool childrenAdvanced = incompleteChildren_ < pendingChildren_ || incompleteUsedSpace_;
    return inherited::MadeNoProgress(drawn) ||
           (drawn && (OverFlow() || PartialGeneration()) && !childrenAdvanced);
}

// --- keeping together ---------------------------------------------------------------------------

bool TppCustomRegion::TakeSnapshot() {
    TppCustomReport* report = GetReport();
    TppCustomEngine* engine = report ? report->Engine() : nullptr;
    if (!engine) return false;
    if (!snapshotPage_) snapshotPage_ = NewObject<TppPage>(nullptr);
    snapshotPage_->Assign(engine->GetPage());
    if (snapshotCache_ && snapshotCache_->Report() != report) {
        RemoveNotifyLink(snapshotCache_);
        FreeAndNil(snapshotCache_);
    }
    if (!snapshotCache_) {
        snapshotCache_ = NewObject<TppCacheManager>(report);
        AddNotifyLink(snapshotCache_);
        snapshotReady_ = false;
    }
    if (!snapshotReady_) {
        snapshotCache_->Initialize(std::vector<TppCacheable*>(children_.begin(), children_.end()));
        snapshotReady_ = true;
    }
    snapshotCache_->SavePage(0);
    return true;
}

void TppCustomRegion::RollBack() {
    TppCustomEngine* engine = GetReport()->Engine();
    snapshotCache_->RestorePage(0);
    engine->RestorePipelineStates();
    engine->GetPage()->Assign(snapshotPage_);
    SetSpaceUsed(0);
    SetKeptTogether(true);
    for (TppComponent* child : children_) {
        child->SetDrawComponent(true);
        child->SetGenerationComplete(false);
    }
    listIndex_ = 0;
    objectIndex_ = 0;
    SetPartialGeneration(false);
    SetPartialAdjustment(mmHeight());
    // OverFlow stays on: the whole region starts on the next page, not kept together again.
}

// --- page record --------------------------------------------------------------------------------

void TppCustomRegion::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    record.SetBoolean(2, KeptTogether());
    // The children resume at this index until the region's own content is done; its
    // shifters resume at theirs afterwards.
    if (!record.GetBoolean(1)) record.SetInteger(4, objectIndex_);
    record.SetInteger(12, listIndex_);
    record.SetInteger(16, PartialAdjustment());
}

void TppCustomRegion::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    SetKeptTogether(record.GetBoolean(2));
    objectIndex_ = 0;
    if (!record.GetBoolean(1)) {
        objectIndex_ = record.GetInteger(4);
        SetShifterIndex(0);
    }
    listIndex_ = record.GetInteger(12);
    SetPartialAdjustment(record.GetInteger(16));
}

void TppCustomRegion::CacheReset(int aCachePageNo) {
    inherited::CacheReset(aCachePageNo);
    SetKeptTogether(false);
}
