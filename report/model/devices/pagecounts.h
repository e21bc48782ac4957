#pragma once
// TppPageCountLog: the counts that pages cached later hand on to the pages cached before
// them. Each page that joins the publisher's cache gives every cached page with a lower
// AbsolutePageCount its count, and its PageCount to those of its control group break with a
// lower one. Doing so at once touches every cached page for each new one, quadratic in the
// pages kept; the log keeps what each page gave, and a cached page takes what it missed when
// it is next read, with the same result.

#include <cstdint>
#include <map>
#include <vector>

class TppPageCountLog {
public:
    struct Counts {
        int AbsolutePageCount = 0;
        int ControlGroupBreakNo = 0;
        int PageCount = 0;
    };

    // Whether a page of these counts can join the log; false when its count is lower than
    // one before it: the cached pages must then be brought up to date and the log cleared.
    bool Accepts(const Counts& counts) const;
    // A page joined the cache; the answer is where its counts stand in the log.
    std::uint64_t Add(const Counts& counts);
    // The last position, where a page up to date stands.
    std::uint64_t Last() const { return next_ - 1; }
    // Brings a page's counts from position `at` up to date; whether its AbsolutePageCount
    // changed.
    bool Settle(std::uint64_t& at, Counts& counts) const;
    // Forgets the entries; positions go on from where they were.
    void Clear();

private:
    struct Raise {
        std::uint64_t At;
        int PageCount;
    };

    // The entries from position first_ on, their AbsolutePageCounts never falling.
    std::vector<Counts> entries_;
    std::uint64_t first_ = 1;
    std::uint64_t next_ = 1;
    // By control group break: the entries that raised the AbsolutePageCount, reduced to
    // those whose PageCount no later one reaches (positions rising, PageCounts falling).
    std::map<int, std::vector<Raise>> raises_;
};
