/*
 * Stores search results as a tree: the page list owns result pages, and each page owns its
 * occurrences, whose memory comes from a shared pool. The list's cursor consists of currentPage_,
 * pageIndex_ and occurrenceIndex_; the moving methods change these and then read the result
 * through OccurrenceAtCursor, which gives nullptr when the cursor is off the results. Notify links
 * tell an owner when a part is freed elsewhere, which is an error. The freeing_ flags mark the
 * owner's own clean-up, so that it doesn't raise that error.
 */
#include "report/engine/textsearch/searchresults.h"

#include "report/foundation/errors.h"

#include <algorithm>
#include <memory>
#include <mutex>

RL_DEFINE_CLASS(TppTextSearchOccurrence) {}
RL_DEFINE_CLASS(TppTextSearchPage) {}
RL_DEFINE_CLASS(TppTextSearchPageList) {}

namespace {

// Occurrences come from large blocks, not one allocation each from a heap that the report's
// pages have left fragmented (a search may make tens of thousands). Freed ones are kept for
// the next search; blocks are never given back, so the pool holds at most as many as the
// largest search made.
class TOccurrencePool {
public:
    // Takes the most recently freed slot first, then the next unused slot of the newest block. An
    // object of another size, such as a larger derived class, goes to the global heap; Give makes
    // the same size test, so both must stay alike.
    void* Take(std::size_t size) {
        if (size != sizeof(TppTextSearchOccurrence)) return ::operator new(size);
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_) {
            Slot* slot = free_;
            free_ = slot->next;
            return slot;
        }
        // The 1025th occurrence, with none freed, finds used_ at 1024, adds a second block and
        // gets its slot 0. The count is reset only after the block is stored, so a failed
        // allocation leaves the pool as it was.
        if (used_ == kSlotsPerBlock) {
            // Not initialised: each page is touched first by the occurrence made there.
            blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[kSlotsPerBlock]));
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }
    void Give(void* p, std::size_t size) {
        if (size != sizeof(TppTextSearchOccurrence)) {
            ::operator delete(p, size);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        // The object is already destroyed here, so its bytes can hold the link to the next free
        // slot.
        auto* slot = static_cast<Slot*>(p);
        slot->next = free_;
        free_ = slot;
    }

private:
    // The link shares the object's storage, so the free list needs no memory of its own.
    union Slot {
        Slot* next;
        alignas(TppTextSearchOccurrence) unsigned char bytes[sizeof(TppTextSearchOccurrence)];
    };
    static constexpr std::size_t kSlotsPerBlock = 1024;

    // Guards the free list, the blocks and the count, since all occurrences in the program share
    // one pool.
    std::mutex mutex_;
    Slot* free_ = nullptr;
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    // Starts as full, so the first Take makes a block before blocks_.back() is read.
    std::size_t used_ = kSlotsPerBlock;
};

TOccurrencePool& Pool() {
    // Never destroyed: an occurrence may be freed while the program shuts down.
    static auto* pool = new TOccurrencePool();
    return *pool;
}

} // namespace

// Under AddressSanitizer each occurrence is an allocation of its own, so that a freed one
// used again is still reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

void* TppTextSearchOccurrence::operator new(std::size_t size) {
    return kPooled ? Pool().Take(size) : ::operator new(size);
}

// Must choose between pool and heap just as operator new does, or memory would go back to the
// wrong place.
void TppTextSearchOccurrence::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (kPooled)
        Pool().Give(p, size);
    else
        ::operator delete(p, size);
}

void TppTextSearchOccurrence::SaveBackgroundColor(TColor color) {
    savedBackgroundColor_ = color == clWindow ? TColor(0xFFFFFF) : color;
}

// --- result page ---------------------------------------------------------------------------

void TppTextSearchPage::AddOccurrence(TppTextSearchOccurrence* occurrence) {
    if (!occurrence) return;
    occurrences_.push_back(occurrence);
    // The link lets Notify hear when the occurrence is freed by someone else.
    AddNotifyLink(occurrence);
}

TppTextSearchOccurrence* TppTextSearchPage::GetDrawCommandForIndex(int index) const {
    if (index < 0 || index >= GetOccurrenceCount())
        throw ESearchError(QStringLiteral("TppTextSearchPage.GetDrawCommandForIndex: Must "
                                          "reference an index in range of DrawCommmandCount"));
    return occurrences_[static_cast<size_t>(index)];
}

// Each number is padded to eight digits, keeping the last eight of a longer one: top 1234 and left
// 56 give 0000123400000056.
QString TppTextSearchPage::PositionToText(int top, int left) {
    auto part = [](int v) { return (QStringLiteral("0000000000") + QString::number(v)).right(8); };
    return part(top) + part(left);
}

// Sorts by top, then left, in the order of the PositionToText keys. Without negative values an
// integer key gives the same order with no strings to build.
void TppTextSearchPage::SortOccurrences() {
    // Ordinal keys and a stable sort: equal positions keep the order they were found in.
    const bool negative = std::any_of(occurrences_.begin(), occurrences_.end(),
                                      [](const auto* o) { return o->Top < 0 || o->Left < 0; });
    if (!negative) {
        // Zero-padded decimal keys of non-negative numbers order as the numbers do.
        auto key = [](const TppTextSearchOccurrence* o) {
            constexpr std::int64_t kEight = 100000000;
            // The remainder matches the eight digits kept in the text key. Top 1234 and left 56
            // give 123400000056; the largest key is below 10^16 and fits 64 bits.
            return (o->Top % kEight) * kEight + o->Left % kEight;
        };
        std::stable_sort(occurrences_.begin(), occurrences_.end(),
                         [&](const auto* a, const auto* b) { return key(a) < key(b); });
        return;
    }
    // A minus sign lands among the padding, -5 becoming 000000-5, which the integer key can't
    // reproduce. Each text key is built once here, not at every comparison.
    std::vector<std::pair<QString, TppTextSearchOccurrence*>> keyed;
    keyed.reserve(occurrences_.size());
    for (TppTextSearchOccurrence* o : occurrences_)
        keyed.emplace_back(PositionToText(o->Top, o->Left), o);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        occurrences_[i] = keyed[i].second;
}

// Each occurrence leaves the vector before it is freed, so the vector holds no dangling pointer
// while Free runs.
void TppTextSearchPage::FreeOccurrences() {
    freeing_ = true;
    while (!occurrences_.empty()) {
        TppTextSearchOccurrence* last = occurrences_.back();
        occurrences_.pop_back();
        last->Free();
    }
    freeing_ = false;
}

void TppTextSearchPage::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || freeing_) return;
    auto it = std::find(occurrences_.begin(), occurrences_.end(), communicator);
    // Other linked communicators may report their removal too; they are no concern of the page.
    if (it == occurrences_.end()) return;
    // Forgotten first, so that the list never keeps a freed occurrence.
    occurrences_.erase(it);
    throw ESearchError(
        QStringLiteral("TppTextSearchPage.Notify: Cannot free draw command info from page."));
}

void TppTextSearchPage::BeforeDestruction() {
    FreeOccurrences();
    inherited::BeforeDestruction();
}

// --- result page list ------------------------------------------------------------------------

void TppTextSearchPageList::AddPage(TppTextSearchPage* page) {
    if (!page) return;
    pages_.push_back(page);
    AddNotifyLink(page);
}

TppTextSearchPage* TppTextSearchPageList::GetPage(int index) const {
    // GotoPage relies on nullptr for index -1, the state after Reset.
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return pages_[static_cast<size_t>(index)];
}

int TppTextSearchPageList::FindPage(int pageNo) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (pages_[static_cast<size_t>(i)]->PageNo == pageNo) {
            pageIndex_ = i;
            return i;
        }
    return -1;
}

// Leaves pageIndex_ and occurrenceIndex_ as they were; Reset puts them back as well.
void TppTextSearchPageList::FreePages() {
    freeing_ = true;
    currentPage_ = nullptr;
    while (!pages_.empty()) {
        TppTextSearchPage* last = pages_.back();
        pages_.pop_back();
        last->Free();
    }
    freeing_ = false;
}

void TppTextSearchPageList::Reset() {
    FreePages();
    // Both indexes stand before the first element, so the first NextOccurrence raises them to 0
    // and lands on the first occurrence.
    pageIndex_ = -1;
    currentPage_ = nullptr;
    occurrenceIndex_ = -1;
}

TppTextSearchPage* TppTextSearchPageList::NextTextSearchPage() {
    ++pageIndex_;
    // At the end the index stays on the last page: with three pages, 2 becomes 3 and returns to 2.
    // In an empty list it returns to -1.
    if (pageIndex_ > GetPageCount() - 1) {
        pageIndex_ = GetPageCount() - 1;
        return nullptr;
    }
    return GetPage(pageIndex_);
}

TppTextSearchPage* TppTextSearchPageList::PriorTextSearchPage() {
    --pageIndex_;
    if (pageIndex_ < 0) {
        pageIndex_ = GetPageCount() - 1;
        return nullptr;
    }
    return GetPage(pageIndex_);
}

TppTextSearchPage* TppTextSearchPageList::FirstTextSearchPage() {
    pageIndex_ = 0;
    return GetPage(0);
}

TppTextSearchPage* TppTextSearchPageList::LastTextSearchPage() {
    // Throws on an empty list, whereas FirstTextSearchPage gives nullptr; the engine therefore
    // checks the page count before asking for the last occurrence.
    if (pages_.empty())
        throw ESearchError(QStringLiteral("TppTextSearchPageList.LastTextSearchPage: Current page "
                                          "search object list is empty."));
    pageIndex_ = GetPageCount() - 1;
    return GetPage(pageIndex_);
}

TppTextSearchOccurrence* TppTextSearchPageList::OccurrenceAtCursor() const {
    // Tested here because GetDrawCommandForIndex would throw for an index off the page.
    if (!currentPage_ || occurrenceIndex_ < 0 ||
        occurrenceIndex_ >= currentPage_->GetOccurrenceCount())
        return nullptr;
    return currentPage_->GetDrawCommandForIndex(occurrenceIndex_);
}

// On a page with two occurrences, index 1 becomes 2, which is past the end, so the cursor goes to
// index 0 of the next page.
TppTextSearchOccurrence* TppTextSearchPageList::NextOccurrence() {
    ++occurrenceIndex_;
    if (!currentPage_) currentPage_ = NextTextSearchPage();
    if (currentPage_ && occurrenceIndex_ > currentPage_->GetOccurrenceCount() - 1) {
        currentPage_ = NextTextSearchPage();
        occurrenceIndex_ = 0;
    }
    return OccurrenceAtCursor();
}

TppTextSearchOccurrence* TppTextSearchPageList::PriorOccurrence() {
    --occurrenceIndex_;
    if (occurrenceIndex_ < 0) {
        currentPage_ = PriorTextSearchPage();
        // Going back enters the earlier page at its end: with three occurrences there, the index
        // becomes 2.
        occurrenceIndex_ = currentPage_ ? currentPage_->GetOccurrenceCount() - 1 : 0;
    }
    return OccurrenceAtCursor();
}

TppTextSearchOccurrence* TppTextSearchPageList::FirstOccurrence() {
    currentPage_ = FirstTextSearchPage();
    occurrenceIndex_ = 0;
    return OccurrenceAtCursor();
}

TppTextSearchOccurrence* TppTextSearchPageList::LastOccurrence() {
    currentPage_ = LastTextSearchPage();
    occurrenceIndex_ = currentPage_->GetOccurrenceCount() - 1;
    return OccurrenceAtCursor();
}

// An unknown page number leaves pageIndex_ alone, so the result is the page that index already
// names, or nullptr if it names none. Callers can't take the returned page to be the one asked
// for.
TppTextSearchPage* TppTextSearchPageList::GotoPage(int pageNo) {
    for (int i = 0; i < GetPageCount(); ++i)
        if (pages_[static_cast<size_t>(i)]->PageNo == pageNo) {
            pageIndex_ = i;
            break;
        }
    currentPage_ = GetPage(pageIndex_);
    occurrenceIndex_ = 0;
    return currentPage_;
}

// Turns a number counted from 0 over all pages into a page and an index. With pages of 3, 2 and 4
// occurrences, number 4 passes the first page (3) and stops at the second (3 + 2 > 4) with index 4
// - 3 = 1. The cursor is untouched when it throws.
TppTextSearchOccurrence* TppTextSearchPageList::ResetSearchIndex(int occurrenceNo) {
    int before = 0;
    if (occurrenceNo >= 0)
        for (int i = 0; i < GetPageCount(); ++i) {
            TppTextSearchPage* page = pages_[static_cast<size_t>(i)];
            if (before + page->GetOccurrenceCount() > occurrenceNo) {
                currentPage_ = page;
                pageIndex_ = i;
                occurrenceIndex_ = occurrenceNo - before;
                return OccurrenceAtCursor();
            }
            before += page->GetOccurrenceCount();
        }
    throw ESearchError(QStringLiteral("TppTextSearchPageList.ResetSearchIndex: Cannot find the "
                                      "search index in the page range: ") +
                       QString::number(occurrenceNo));
}

int TppTextSearchPageList::GetOccurrenceCount() const {
    int count = 0;
    for (TppTextSearchPage* page : pages_)
        count += page->GetOccurrenceCount();
    return count;
}

// Not const, because without a current page it moves the cursor to the first occurrence.
TppTextSearchOccurrence* TppTextSearchPageList::GetCurrentOccurrence() {
    if (!currentPage_) return FirstOccurrence();
    return OccurrenceAtCursor();
}

int TppTextSearchPageList::GetCurrentPageNo() const {
    return currentPage_ ? currentPage_->PageNo : -1;
}

int TppTextSearchPageList::GetCurrentDrawCommandIndex() {
    if (!currentPage_) return -1;
    TppTextSearchOccurrence* o = OccurrenceAtCursor();
    return o ? o->DrawCommandIndex : -1;
}

// The reverse of ResetSearchIndex: page index 1 and occurrence index 1 after a page of 3 give 4.
int TppTextSearchPageList::GetCurrentOccurrenceNo() const {
    if (pageIndex_ < 0) return -1;
    int no = 0;
    for (int i = 0; i < pageIndex_ && i < GetPageCount(); ++i)
        no += pages_[static_cast<size_t>(i)]->GetOccurrenceCount();
    return no + occurrenceIndex_;
}

void TppTextSearchPageList::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation != ppopRemove || freeing_) return;
    auto it = std::find(pages_.begin(), pages_.end(), communicator);
    if (it == pages_.end()) return;
    pages_.erase(it);
    // The page is about to go, so the cursor must let go of it before the exception leaves this
    // method.
    if (currentPage_ == communicator) currentPage_ = nullptr;
    throw ESearchError(QStringLiteral(
        "TppTextSearchPageList.Notify: Cannot free a TextSearchPage embedded object"));
}

void TppTextSearchPageList::BeforeDestruction() {
    FreePages();
    inherited::BeforeDestruction();
}
