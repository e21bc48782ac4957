#pragma once
// Where the detail records of each master record lie, as a linked detail pipeline finds
// them: master record position -> first and last detail record position (-1 when absent).

#include <cstddef>
#include <vector>

struct TppLinkRange {
    int MasterPosition = -1;
    int FirstPosition = -1;
    int LastPosition = -1;
};

class TppLinkRangeIndex {
public:
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    const TppLinkRange& Entry(int index) const {
        return entries_.at(static_cast<std::size_t>(index));
    }
    // Adds an entry, or replaces the one of the same master position.
    void Add(int masterPosition, int firstPosition, int lastPosition);
    // The index of the master position's entry, or -1.
    int IndexOfMaster(int masterPosition) const;
    // The master position's entry, or none; a pipeline may complete it later.
    TppLinkRange* FindEntry(int masterPosition);
    // True with the first (last) detail position when the entry holds one of 0 or more.
    bool GetRangeBegin(int masterPosition, int& position) const;
    bool GetRangeEnd(int masterPosition, int& position) const;

private:
    std::vector<TppLinkRange> entries_;
    std::vector<int> masters_; // parallel to entries_, for lookup
};
