#pragma once
// The part of a page-state record that holds one data pipeline's traversal state: the engine
// keeps one for its master and one for its detail pipeline in each page's record and puts
// them back before it generates the next page again. The bookmark is the pipeline's own
// 32-bit number (never an address), so a record read back from the cache names the same
// record on any platform.

#include "report/model/data/bookmarks.h"

#include <cstdint>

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
