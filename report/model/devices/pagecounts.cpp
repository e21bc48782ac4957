#include "report/model/devices/pagecounts.h"

#include <algorithm>

bool TppPageCountLog::Accepts(const Counts& counts) const {
    return entries_.empty() || counts.AbsolutePageCount >= entries_.back().AbsolutePageCount;
}

std::uint64_t TppPageCountLog::Add(const Counts& counts) {
    const std::uint64_t at = next_++;
    // Only an entry that raised the count passes anything on to a page it did not raise
    // first: the pages cached before it have at least the count of the entry before.
    const bool raised =
        !entries_.empty() && counts.AbsolutePageCount > entries_.back().AbsolutePageCount;
    entries_.push_back(counts);
    if (raised) {
        std::vector<Raise>& raises = raises_[counts.ControlGroupBreakNo];
        while (!raises.empty() && raises.back().PageCount <= counts.PageCount)
            raises.pop_back();
        raises.push_back({at, counts.PageCount});
    }
    return at;
}

bool TppPageCountLog::Settle(std::uint64_t& at, Counts& counts) const {
    const std::uint64_t last = Last();
    if (at >= last || entries_.empty()) {
        at = last;
        return false;
    }
    // The entries after the page's position whose count exceeds the page's own form the
    // end of the log, as counts never fall in it.
    const auto from =
        entries_.begin() + static_cast<std::ptrdiff_t>(std::max(at + 1, first_) - first_);
    const auto above = std::upper_bound(
        from, entries_.end(), counts.AbsolutePageCount,
        [](int count, const Counts& entry) { return count < entry.AbsolutePageCount; });
    at = last;
    if (above == entries_.end()) return false;
    // The first entry above raises the page; each later one that raises it again raised
    // the log's count.
    const std::uint64_t next = first_ + static_cast<std::uint64_t>(above - entries_.begin()) + 1;
    const int group = counts.ControlGroupBreakNo;
    if (above->ControlGroupBreakNo == group)
        counts.PageCount = std::max(counts.PageCount, above->PageCount);
    counts.AbsolutePageCount = entries_.back().AbsolutePageCount;
    auto raises = raises_.find(group);
    if (raises == raises_.end()) return true;
    auto it = std::lower_bound(raises->second.begin(), raises->second.end(), next,
                               [](const Raise& r, std::uint64_t pos) { return r.At < pos; });
    if (it != raises->second.end()) counts.PageCount = std::max(counts.PageCount, it->PageCount);
    return true;
}

void TppPageCountLog::Clear() {
    entries_.clear();
    raises_.clear();
    first_ = next_;
}
