#pragma once
// Bookmarks: 32-bit numbers by which a data pipeline names its records. Page-state records
// and bookmark lists keep only these numbers; a pipeline turns a number back into its own
// position through a table, so nothing stored ever holds an address.

#include <cstdint>
#include <limits>
#include <unordered_map>

// 0 stands for no bookmark.
using TppBookmark = std::int32_t;

// Bookmark number -> the pipeline's own record position. A number is not handed out again
// until 2^31 more have been, so one that was freed, or that dates from before a Clear, is
// simply not found instead of naming some other record.
template <class Position> class TppBookmarkTable {
public:
    TppBookmark Add(const Position& position) {
        TppBookmark number = NextFree();
        entries_.emplace(number, position);
        return number;
    }
    // Nullptr when the number is unknown.
    const Position* Find(TppBookmark bookmark) const {
        auto it = entries_.find(bookmark);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool Free(TppBookmark bookmark) { return entries_.erase(bookmark) > 0; }
    int Count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }

private:
    TppBookmark NextFree() {
        // After 2^31 numbers the count starts again at 1, skipping numbers still held.
        do {
            last_ = last_ == std::numeric_limits<TppBookmark>::max() ? 1 : last_ + 1;
        } while (entries_.count(last_) != 0);
        return last_;
    }

    std::unordered_map<TppBookmark, Position> entries_;
    TppBookmark last_ = 0;
};
