/*
 * Saves a pipeline's place as flags, a bookmark, a traversal count and a record number, restores
 * it, and writes it to bytes. A bookmark belongs to the pipeline that made it and has to be given
 * back to it. TppPipelineStateRecords therefore remembers the bookmark saved for each page,
 * grouped by cache stream, and frees it when the page is saved again, the cache is cut back, the
 * pipeline changes or the object is destroyed.
 */
#include "report/model/data/pipelinestate.h"

#include "report/model/cache/cacheable.h"
#include "report/model/data/datapipeline.h"

#include <QtEndian>
#include <algorithm>

// The buffer needs 16 bytes: four little-endian 32-bit values at offsets 0, 4, 8 and 12. ReadFrom
// must use the same layout.
void TppPipelineState::WriteTo(unsigned char* buffer) const {
    qToLittleEndian<std::int32_t>(Flags, buffer);
    qToLittleEndian<std::int32_t>(Bookmark, buffer + 4);
    qToLittleEndian<std::int32_t>(TraversalCount, buffer + 8);
    qToLittleEndian<std::int32_t>(RecordNo, buffer + 12);
}

TppPipelineState TppPipelineState::ReadFrom(const unsigned char* buffer) {
    TppPipelineState state;
    state.Flags = qFromLittleEndian<std::int32_t>(buffer);
    state.Bookmark = qFromLittleEndian<std::int32_t>(buffer + 4);
    state.TraversalCount = qFromLittleEndian<std::int32_t>(buffer + 8);
    state.RecordNo = qFromLittleEndian<std::int32_t>(buffer + 12);
    return state;
}

TppPipelineState TppDataPipeline::SaveState() {
    TppPipelineState state;
    if (HasRecordState(rsNoRecords)) state.Flags |= TppPipelineState::NoRecords;
    if (HasRecordState(rsLastRecord)) state.Flags |= TppPipelineState::LastRecord;
    if (HasRecordState(rsFirstRecord)) state.Flags |= TppPipelineState::FirstRecord;
    // A bookmark is taken only from an active pipeline with records, and 0 counts as none. Whoever
    // receives a state with the Bookmarked flag has to see that the bookmark is freed.
    if (GetActive() && !HasRecordState(rsNoRecords)) {
        state.Bookmark = GetBookmark();
        if (state.Bookmark != 0) state.Flags |= TppPipelineState::Bookmarked;
    }
    state.TraversalCount = traversalCount_;
    state.RecordNo = recordPosition_;
    return state;
}

void TppDataPipeline::RestoreState(const TppPipelineState& state) {
    // The move comes first, so that any count, position or record flags it changes are then
    // overwritten with the saved ones.
    if (state.Has(TppPipelineState::Bookmarked)) GotoBookmark(state.Bookmark);
    traversalCount_ = state.TraversalCount;
    // Past the first record of the range once it has been stepped over.
    dataTraversed_ = state.TraversalCount > 0;
    // Only these three flags are cleared and set again from the state; other record flags stay as
    // they are.
    ExcludeRecordState({rsFirstRecord, rsLastRecord, rsNoRecords});
    SetRecordPosition(state.RecordNo);
    TppRecordState bits;
    if (state.Has(TppPipelineState::NoRecords)) bits.Include(rsNoRecords);
    if (state.Has(TppPipelineState::LastRecord)) bits.Include(rsLastRecord);
    if (state.Has(TppPipelineState::FirstRecord)) bits.Include(rsFirstRecord);
    IncludeRecordState(bits);
}

void TppDataPipeline::ReleaseState(TppPipelineState& state) {
    if (state.Has(TppPipelineState::Bookmarked)) FreeBookmark(state.Bookmark);
    // Dropping the flag and the value makes a second call on the same state harmless.
    state.Flags &= ~TppPipelineState::Bookmarked;
    state.Bookmark = 0;
}

// --- TppPipelineStateRecords ----------------------------------------------------------------

TppPipelineStateRecords::~TppPipelineStateRecords() {
    Clear();
}

void TppPipelineStateRecords::SetPipeline(TppDataPipeline* pipeline) {
    if (pipeline == pipeline_) return;
    // Must run while pipeline_ is still the old one, because Release returns bookmarks through it.
    Clear();
    pipeline_ = pipeline;
}

void TppPipelineStateRecords::Release(TppBookmark bookmark) {
    if (pipeline_ && bookmark != 0) pipeline_->FreeBookmark(bookmark);
}

void TppPipelineStateRecords::Save(const TppCacheable* cacheable, TppCacheRecord& record,
                                   int offset, int aPageNo) {
    TppPipelineState state = pipeline_ ? pipeline_->SaveState() : TppPipelineState{};
    const void* stream = cacheable ? cacheable->CacheStream() : nullptr;
    const bool keep = state.Has(TppPipelineState::Bookmarked) && state.Bookmark != 0;
    // The second condition covers a state without a bookmark: if the stream already has pages,
    // this page's old bookmark must still be freed. Without either condition no empty entry is
    // created in the map.
    if (aPageNo >= 0 && (keep || held_.count(stream))) {
        std::vector<TppBookmark>& pages = held_[stream];
        const auto page = static_cast<size_t>(aPageNo);
        // Saving page 3 when only page 0 is held grows the list to four slots, with 0 in the
        // skipped ones.
        if (page >= pages.size()) pages.resize(page + 1, 0);
        Release(pages[page]);
        pages[page] = keep ? state.Bookmark : 0;
    } else if (keep && aPageNo < 0) {
        // No record is written for it, so nothing would ever give the bookmark back.
        Release(state.Bookmark);
    }
    record.SetPipelineState(offset, state);
}

void TppPipelineStateRecords::Restore(const TppCacheRecord& record, int offset) const {
    if (pipeline_) pipeline_->RestoreState(record.GetPipelineState(offset));
}

void TppPipelineStateRecords::CacheReset(const TppCacheable* cacheable, int aPageCount) {
    auto it = held_.find(cacheable ? cacheable->CacheStream() : nullptr);
    if (it == held_.end()) return;
    std::vector<TppBookmark>& pages = it->second;
    // Pages from this index on are dropped. With five pages held and a count of 2, the bookmarks
    // of pages 2, 3 and 4 are freed and pages 0 and 1 stay; a negative count drops them all.
    const auto keep = static_cast<size_t>(std::max(aPageCount, 0));
    for (size_t page = keep; page < pages.size(); ++page)
        Release(pages[page]);
    if (keep < pages.size()) pages.resize(keep);
    if (pages.empty()) held_.erase(it);
}

void TppPipelineStateRecords::Clear() {
    for (const auto& [stream, pages] : held_)
        for (TppBookmark bookmark : pages)
            Release(bookmark);
    held_.clear();
}

// Counts bookmarks, not pages: slots holding 0 are left out.
int TppPipelineStateRecords::HeldCount() const {
    int count = 0;
    for (const auto& [stream, pages] : held_)
        for (TppBookmark bookmark : pages)
            count += bookmark != 0 ? 1 : 0;
    return count;
}

// Unlike Clear, this gives no bookmark back to the pipeline; with the map empty and the pointer
// null, the destructor then has nothing to free.
void TppPipelineStateRecords::Forget() {
    held_.clear();
    pipeline_ = nullptr;
}
