#pragma once
// Counts the pages in a row on which a band or component left work for the next page
// without placing anything; the columns of one page count as one page.

// More consecutive pages than this without progress can never finish: generation fails
// instead of running on.
constexpr int ppMaxPagesWithoutProgress = 3;

class TppStallCounter {
public:
    // Records this page; true once the stall has lasted more than ppMaxPagesWithoutProgress
    // pages in a row.
    bool Count(bool stalled, int pageNo) {
        if (!stalled || pageNo <= 0) {
            if (!stalled) pages_ = 0;
            return false;
        }
        if (pageNo == lastPage_) return false;
        pages_ = pageNo == lastPage_ + 1 ? pages_ + 1 : 1;
        lastPage_ = pageNo;
        return pages_ > ppMaxPagesWithoutProgress;
    }
    void Reset() { *this = {}; }

private:
    int pages_ = 0;
    int lastPage_ = 0;
};
