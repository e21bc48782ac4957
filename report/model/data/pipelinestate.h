#pragma once
// The part of a page-state record that holds one data pipeline's traversal state: the engine
// keeps one for its master and one for its detail pipeline in each page's record and puts
// them back before it generates the next page again. The bookmark is the pipeline's own
// 32-bit number (never an address), so a record read back from the cache names the same
// record on any platform.

#include "report/model/data/bookmarks.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

struct TppPipelineState {
    // Bytes of the state in a cache record.
    static constexpr int RecordSize = 16;

    enum Flag : std::int32_t {
        NoRecords = 1,
        LastRecord = 2,
        FirstRecord = 4,
        Bookmarked = 8,
    };

    std::int32_t Flags = 0;
    TppBookmark Bookmark = 0;
    std::int32_t TraversalCount = 0;
    std::int32_t RecordNo = 0;

    bool Has(Flag flag) const { return (Flags & flag) != 0; }
    // Four little-endian 32-bit integers: flags, bookmark, traversal count, record number.
    void WriteTo(unsigned char* buffer) const;
    static TppPipelineState ReadFrom(const unsigned char* buffer);
    bool operator==(const TppPipelineState&) const = default;
};

class TppCacheable;
class TppCacheRecord;
class TppDataPipeline;

// One data pipeline's traversal state as a cacheable (the engine) keeps it in its page
// records. Saving a page takes a bookmark of the current record; the pipeline keeps it
// until that page's record is written again or cut away, so bookmarks do not pile up over a
// long report. Records are told apart per cache stream, since a keep-together snapshot
// saves into the same cacheable with page numbers of its own. The keeper calls Forget when
// the pipeline goes.
class TppPipelineStateRecords {
public:
    explicit TppPipelineStateRecords(TppDataPipeline* pipeline = nullptr) : pipeline_(pipeline) {}
    ~TppPipelineStateRecords();
    TppPipelineStateRecords(const TppPipelineStateRecords&) = delete;
    TppPipelineStateRecords& operator=(const TppPipelineStateRecords&) = delete;

    TppDataPipeline* Pipeline() const { return pipeline_; }
    // Frees what the old pipeline holds, then follows the new one.
    void SetPipeline(TppDataPipeline* pipeline);
    // The pipeline's state into the record at offset, for cacheable's page aPageNo.
    void Save(const TppCacheable* cacheable, TppCacheRecord& record, int offset, int aPageNo);
    // The pipeline back to the state the record holds at offset.
    void Restore(const TppCacheRecord& record, int offset) const;
    // cacheable's cache was cut back to aPageCount pages.
    void CacheReset(const TppCacheable* cacheable, int aPageCount);
    // Frees every bookmark held.
    void Clear();
    // The pipeline is gone: its bookmarks are dropped without asking it.
    void Forget();
    int HeldCount() const;

private:
    void Release(TppBookmark bookmark);

    TppDataPipeline* pipeline_;
    // Per cache stream, the bookmark each page holds by page number (0: none); a few bytes a
    // page, as pages are numbered from 0 up.
    std::map<const void*, std::vector<TppBookmark>> held_;
};
