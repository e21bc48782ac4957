/*
 * Maps a master position to a range of detail positions through two parallel vectors, one of
 * entries and one of master positions. Add keeps them in step and holds one entry per master; the
 * lookups scan linearly, so masters may arrive in any order.
 */
#include "report/model/data/linkrangeindex.h"

#include <algorithm>

void TppLinkRangeIndex::Clear() {
    entries_.clear();
    masters_.clear();
}

void TppLinkRangeIndex::Add(int masterPosition, int firstPosition, int lastPosition) {
    if (TppLinkRange* entry = FindEntry(masterPosition)) {
        entry->FirstPosition = firstPosition;
        entry->LastPosition = lastPosition;
        return;
    }
    entries_.push_back({masterPosition, firstPosition, lastPosition});
    masters_.push_back(masterPosition);
}

int TppLinkRangeIndex::IndexOfMaster(int masterPosition) const {
    auto it = std::find(masters_.begin(), masters_.end(), masterPosition);
    return it == masters_.end() ? -1 : static_cast<int>(it - masters_.begin());
}

// The pointer leads into the vector, so a later Add or Clear may invalidate it.
TppLinkRange* TppLinkRangeIndex::FindEntry(int masterPosition) {
    int index = IndexOfMaster(masterPosition);
    return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
}

bool TppLinkRangeIndex::GetRangeBegin(int masterPosition, int& position) const {
    int index = IndexOfMaster(masterPosition);
    // For an entry of master 3 with first 5 and last -1, this gives 5, while GetRangeEnd returns
    // false and leaves position untouched.
    if (index < 0 || entries_[static_cast<size_t>(index)].FirstPosition < 0) return false;
    position = entries_[static_cast<size_t>(index)].FirstPosition;
    return true;
}

bool TppLinkRangeIndex::GetRangeEnd(int masterPosition, int& position) const {
    int index = IndexOfMaster(masterPosition);
    if (index < 0 || entries_[static_cast<size_t>(index)].LastPosition < 0) return false;
    position = entries_[static_cast<size_t>(index)].LastPosition;
    return true;
}
