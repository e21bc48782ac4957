/*
 * Runs a text search over generated pages and keeps the results. SearchPage hands one page to the
 * scanner and stores the result page in the page list; SearchCachedPages does this for a
 * publisher's cached pages in order. The cursor methods then move through the page list, and Moved
 * keeps the occurrence reached. The page list owns the occurrences, so currentOccurrence_ is only
 * borrowed and is cleared when the list is emptied or freed. Call Reset before searching for
 * another text, because pages already in the list are not scanned again. The registry at the end
 * maps descriptions to factories.
 */
#include "report/engine/textsearch/searchengine.h"

#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"

#include <algorithm>

RL_DEFINE_CLASS(TppTextSearchEngine) {}
RL_DEFINE_CLASS(TppTextSearchRichTextEngine) {}

TppTextSearchEngine::TppTextSearchEngine(TComponent* owner)
    : TppCommunicator(owner), scanner_(std::make_unique<TppTextSearchPageScanner>()),
      pageList_(new TppTextSearchPageList()) {
    // The scanner searches rich text by default, so the standard engine turns it off here and the
    // derived constructor turns it on again afterwards.
    scanner_->SearchRichText = false;
    scanner_->StatusChanged = [this] {
        SendEventToSubscribers(this, ppevSearchPageFound, nullptr);
    };
}

TppTextSearchRichTextEngine::TppTextSearchRichTextEngine(TComponent* owner)
    : TppTextSearchEngine(owner) {
    Scanner().SearchRichText = true;
}

TppTextSearchEngine::~TppTextSearchEngine() = default;

void TppTextSearchEngine::BeforeDestruction() {
    currentOccurrence_ = nullptr;
    if (pageList_) {
        pageList_->Free();
        pageList_ = nullptr;
    }
    inherited::BeforeDestruction();
}

bool TppTextSearchEngine::SearchPage(TppPage* page, const QString& text) {
    searchText_ = text;
    if (!page)
        throw ESearchEngineError(QStringLiteral(
            "TppSearchEngine.Search: Must pass a non-nil page object from page cache."));
    highestPageSearched_ = std::max(highestPageSearched_, page->AbsolutePageNo());
    // Only pages with matches are in the list, so a page without any is scanned again on each
    // call. The lookup ignores the text.
    if (pageList_->FindPage(page->AbsolutePageNo()) != -1) return true;
    allPagesSearched_ = page->LastPage();
    scanner_->SearchText = text;
    TppTextSearchPage* result = scanner_->BuildPageResults(page);
    if (!result) return false;
    pageList_->AddPage(result);
    SendEventToSubscribers(this, ppevSearchPageFound, nullptr);
    return true;
}

// With five cached pages and matches on 2 and 4, an incomplete cache is searched up to page 2 and
// a complete one up to page 5; both answer 2.
int TppTextSearchEngine::SearchCachedPages(TppPublisher* publisher, const QString& text) {
    if (!publisher)
        throw ESearchEngineError(QStringLiteral("TppTextSearchEngine.Search: The publisher is nil "
                                                "because the off screen device has been "
                                                "deactivated."));
    const int cached = publisher->GetCachedPageCount();
    TppPage* lastCached = publisher->GetCachedPage(cached - 1);
    const bool complete = lastCached && lastCached->LastPage();
    int firstMatch = -1;
    bool previousWasLast = false;
    // Page numbers start at 1 and cache indexes at 0; a starting page below 1 counts as 1.
    for (int pageNo = std::max(StartingPageNo, 1);
         !previousWasLast && pageNo <= cached && !Cancelled() && (complete || firstMatch == -1);
         ++pageNo) {
        TppPage* page = publisher->GetCachedPage(pageNo - 1);
        if (SearchPage(page, text) && firstMatch == -1) firstMatch = page->AbsolutePageNo();
        previousWasLast = page->LastPage();
        // Pending messages are handled here, so a cancel made by a handler is seen by the loop
        // condition before the next page.
        scanner_->Step();
    }
    if (complete) allPagesSearched_ = true;
    return firstMatch;
}

void TppTextSearchEngine::Reset() {
    pageList_->Reset();
    // A cancel stays in force until this call; without it the next SearchCachedPages would end
    // before its first page.
    scanner_->ResetCancel();
    allPagesSearched_ = false;
    highestPageSearched_ = 0;
    searchText_.clear();
    currentOccurrenceIndex_ = 0;
    currentOccurrence_ = nullptr;
}

bool TppTextSearchEngine::Moved(TppTextSearchOccurrence* occurrence) {
    currentOccurrence_ = occurrence;
    return occurrence != nullptr;
}

bool TppTextSearchEngine::FirstOccurrence() {
    return Moved(pageList_->FirstOccurrence());
}

bool TppTextSearchEngine::LastOccurrence() {
    // An empty result has no last occurrence; the cursor stays off.
    return Moved(pageList_->GetPageCount() ? pageList_->LastOccurrence() : nullptr);
}

bool TppTextSearchEngine::NextOccurrence() {
    return Moved(pageList_->NextOccurrence());
}

bool TppTextSearchEngine::PriorOccurrence() {
    return Moved(pageList_->PriorOccurrence());
}

TppTextSearchOccurrence* TppTextSearchEngine::GotoOccurrencePage(int pageNo) {
    pageList_->GotoPage(pageNo);
    // GetCurrentOccurrence would jump to the first occurrence when there is no current page, so
    // that case is tested first.
    Moved(pageList_->GetCurrentPage() ? pageList_->GetCurrentOccurrence() : nullptr);
    return currentOccurrence_;
}

int TppTextSearchEngine::SetCurrentOccurrenceNo(int occurrenceNo) {
    // Throws for a number out of range, before the cursor or the stored index has changed.
    Moved(pageList_->ResetSearchIndex(occurrenceNo));
    currentOccurrenceIndex_ = pageList_->GetCurrentOccurrenceIndex();
    return currentOccurrenceIndex_;
}

int TppTextSearchEngine::GetCurrentPageNo() const {
    return pageList_->GetCurrentPageNo();
}

int TppTextSearchEngine::GetOccurrenceCount() const {
    return pageList_->GetOccurrenceCount();
}

int TppTextSearchEngine::GetCurrentOccurrenceNo() const {
    return pageList_->GetCurrentOccurrenceNo();
}

// --- registry --------------------------------------------------------------------------------

namespace {

// Created on first use, so an engine may register while other static objects are still being
// initialised.
std::vector<TppTextSearchEngineRegistry::Entry>& Engines() {
    static std::vector<TppTextSearchEngineRegistry::Entry> engines;
    return engines;
}

} // namespace

void TppTextSearchEngineRegistry::Register(const QString& description, Factory create) {
    if (FindEngineClass(description)) return;
    Engines().push_back(Entry{description, std::move(create)});
}

void TppTextSearchEngineRegistry::UnRegister(const QString& description) {
    auto& engines = Engines();
    engines.erase(std::remove_if(engines.begin(), engines.end(),
                                 [&](const Entry& e) { return e.description == description; }),
                  engines.end());
}

// The pointer leads into the vector, so a later Register or UnRegister can invalidate it.
const TppTextSearchEngineRegistry::Entry*
TppTextSearchEngineRegistry::FindEngineClass(const QString& description) {
    const Entry* found = nullptr;
    for (const Entry& e : Engines())
        if (e.description == description) found = &e;
    return found;
}
