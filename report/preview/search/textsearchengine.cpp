/*
 * Searches report pages for a text, keeps the hits in a page list with a cursor, and highlights
 * them on the page on view. SearchPage scans one page and adds its result to the list; the cursor
 * methods move through that list and leave the hit they reach in shared pointers, which the
 * highlighting methods read. A page therefore has to be searched before it can be highlighted. The
 * rich text engine also scans rich text and, since such commands are coloured in place, restores
 * them when highlights are cleared. Scanning and highlighting let messages through, so an engine
 * may be cancelled or freed halfway; the search scopes detect the latter.
 */
#include "report/preview/search/textsearchengine.h"

#include "platform/graphics/graphic.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/engine/devices/screendevice.h"
#include "report/engine/textsearch/highlighters.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/pages/page.h"
#include "report/preview/viewer.h"

#include <QScopeGuard>

RL_DEFINE_CLASS(TppTextSearchEngine) {}
RL_DEFINE_CLASS(TppTextSearchRichTextEngine) {}

TppTextSearchEngine::TppTextSearchEngine(TComponent* owner)
    : TppTextSearchCustomEngine(owner), scanner_(std::make_unique<TppTextSearchPageScanner>()),
      pageList_(new TppTextSearchPageList()) {
    // The rich text engine's constructor runs after this one and turns the flag on, so only the
    // plain engine keeps it off.
    scanner_->SearchRichText = false;
    scanner_->StatusChanged = [this] {
        SendEventToSubscribers(this, ppevSearchPageFound, nullptr);
    };
    // The scanner's steps are the engine's: a cancel from a message handler reaches it.
    scanner_->ProcessMessagesIntervalMs = 0;
    // The scanner keeps a cancel state apart from the engine's, which is why Search and Reset
    // clear it with ResetCancel().
    scanner_->ProcessMessages = [this] {
        if (Step()) scanner_->Cancel();
    };
}

TppTextSearchRichTextEngine::TppTextSearchRichTextEngine(TComponent* owner)
    : TppTextSearchEngine(owner) {
    Scanner().SearchRichText = true;
}

TppTextSearchEngine::~TppTextSearchEngine() = default;

void TppTextSearchEngine::BeforeDestruction() {
    // The inherited part runs while the list still exists, because overridden methods such as
    // Reset use the list without a null test.
    inherited::BeforeDestruction();
    currentOccurrence_ = nullptr;
    highlightOccurrence_ = nullptr;
    if (pageList_) {
        pageList_->Free();
        pageList_ = nullptr;
    }
}

bool TppTextSearchEngine::Search(const QString& text) {
    TSearchScope scope(this);
    bool found = false;
    SetViewerActive(false);
    {
        // Also runs when PrepareSearch or the search throws, so the viewer gets its device back on
        // every way out, except when the engine itself is gone.
        const auto active = qScopeGuard([&] {
            if (!scope.Freed()) SetViewerActive(true);
        });
        PrepareSearch();
        SetSearchText(text);
        // Must come before the search: SearchPage answers true for any page already listed, so
        // results of an earlier text would count as hits for the new one.
        pageList_->Reset();
        scanner_->ResetCancel();
        found = FindFirstPage();
        if (scope.Freed()) return false;
    }
    TppViewer* viewer = Viewer();
    // The guard's block has ended, so the viewer is active again before it is asked to show a
    // page. If it is on page 3 and the target is page 3, nothing moves and the result is still
    // true.
    if (found && viewer && viewer->AbsolutePageNo() != TargetPageNo())
        viewer->GotoPage(TargetPageNo());
    return found;
}

bool TppTextSearchEngine::SearchPage(TppPage* page, const QString& text) {
    SetSearchText(text);
    if (Viewer()) AssignCanvasScale();
    if (!page)
        throw ESearchEngineError(QStringLiteral(
            "TppSearchEngine.Search: Must pass a non-nil page object from page cache."));
    NoteSearched(page->AbsolutePageNo());
    // A listed page is not scanned again, whatever the text, so the list has to be reset before
    // searching for another one. Pages whose scan gave no result are not listed and are scanned
    // anew each time.
    if (pageList_->FindPage(page->AbsolutePageNo()) != -1) return true;
    SetAllPagesSearched(page->LastPage());
    if (Cancelled()) return false;
    scanner_->SearchText = text;
    scanner_->CaseSensitive = CaseSensitive();
    scanner_->WholeWord = WholeWord();
    if (Canvas()) {
        scanner_->Canvas = Canvas();
        scanner_->VerticalScale = VerticalScale();
    } else if (!scanner_->Canvas) {
        // Without a viewer the pages are measured as the off-screen device draws them.
        scanner_->Canvas = OffScreenDevice()->PageBitmap()->Canvas();
        scanner_->VerticalScale = 1.0;
    }
    // The scan calls Step() through the scanner's callback, and a message handler may free the
    // engine there. The result then has no list to go to and is freed here, without touching a
    // member.
    TSearchScope scope(this);
    TppTextSearchPage* result = scanner_->BuildPageResults(page);
    if (scope.Freed()) {
        if (result) result->Free();
        return false;
    }
    if (!result) return false;
    pageList_->AddPage(result);
    SendEventToSubscribers(this, ppevSearchPageFound, nullptr);
    return true;
}

void TppTextSearchEngine::Reset() {
    inherited::Reset();
    pageList_->Reset();
    scanner_->ResetCancel();
    SetAllPagesSearched(false);
    SetSearchText(QString());
    currentOccurrenceIndex_ = 0;
    // These pointers refer to occurrences of the list that was just reset, so they must not
    // outlive its contents.
    currentOccurrence_ = nullptr;
    highlightOccurrence_ = nullptr;
    singleHighlight_ = nullptr;
    SetTargetPageNo(-1);
}

// --- cursor ------------------------------------------------------------------------------------

bool TppTextSearchEngine::Moved(TppTextSearchOccurrence* occurrence) {
    // Common end of the cursor moves: both pointers follow the list's cursor, and a null
    // occurrence clears them and reports failure.
    currentOccurrence_ = occurrence;
    highlightOccurrence_ = occurrence;
    return occurrence != nullptr;
}

bool TppTextSearchEngine::FirstOccurrence() {
    // The hook runs before the list moves, while currentOccurrence_ still names the old hit; the
    // other moves keep the same order.
    BeforeMoveBackward();
    return Moved(pageList_->FirstOccurrence());
}

bool TppTextSearchEngine::LastOccurrence() {
    BeforeMoveForward();
    // An empty result has no last occurrence; the cursor stays off.
    return Moved(pageList_->GetPageCount() ? pageList_->LastOccurrence() : nullptr);
}

bool TppTextSearchEngine::NextOccurrence() {
    BeforeMoveForward();
    return Moved(pageList_->NextOccurrence());
}

bool TppTextSearchEngine::PriorOccurrence() {
    BeforeMoveBackward();
    return Moved(pageList_->PriorOccurrence());
}

TppTextSearchOccurrence* TppTextSearchEngine::GotoOccurrencePage(int pageNo) {
    // With the cursor on page 3, going to page 5 counts as forward; going to page 2, or to page 3
    // itself, counts as backward.
    if (pageList_->GetCurrentPageNo() < pageNo)
        BeforeMoveForward();
    else
        BeforeMoveBackward();
    pageList_->GotoPage(pageNo);
    Moved(pageList_->GetCurrentPage() ? pageList_->GetCurrentOccurrence() : nullptr);
    return currentOccurrence_;
}

int TppTextSearchEngine::SetCurrentOccurrenceNo(int occurrenceNo) {
    Moved(pageList_->ResetSearchIndex(occurrenceNo));
    // Read only after ResetSearchIndex has moved the list's cursor, since the index is that of the
    // new current occurrence.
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

// --- highlighting ------------------------------------------------------------------------------

void TppTextSearchEngine::HighlightCurrentDrawCommand(TppPage* page) {
    TSearchScope scope(this);
    AssignCanvasScale();
    if (!page)
        throw ESearchHighlightError(QStringLiteral("TppSearchPreview.HighlightCurrentDrawCommand: "
                                                   "Must have a non nil page object to search "
                                                   "within"));
    const int index = pageList_->FindPage(page->AbsolutePageNo());
    // A page without listed results is left as it is, with no highlight added or cleared.
    if (index == -1) return;
    if (ShowAll()) {
        if (pageList_->GetCurrentPage() != pageList_->GetPage(index))
            pageList_->GotoPage(page->AbsolutePageNo());
        currentOccurrence_ = pageList_->GetCurrentOccurrence();
        if (!Cancelled()) CreateEntirePageHighlights(page);
        // Tested before Cancelled(), which would read a member of a freed engine.
        if (scope.Freed()) return;
        if (!Cancelled())
            Moved(pageList_->GotoPage(page->AbsolutePageNo()) ? pageList_->GetCurrentOccurrence()
                                                              : nullptr);
    } else {
        CreateSingleHighlight(page);
    }
    // After a cancel the highlights made so far are dropped rather than showing only part of the
    // hits.
    if (!Cancelled())
        AttachHighlights(page);
    else
        ClearHighlights();
}

void TppTextSearchEngine::CreateEntirePageHighlights(TppPage* page) {
    TppTextSearchPage* resultPage = pageList_->GetCurrentPage();
    if (!resultPage) return;
    TSearchScope scope(this);
    TppTextSearchOccurrence* occurrence = pageList_->GetCurrentOccurrence();
    const int count = resultPage->GetOccurrenceCount();
    for (int i = 0; i < count && occurrence && !Cancelled(); ++i) {
        // Indexes were recorded when the page was scanned. If the page now has 12 commands, 0 to
        // 11 are valid and 12 means that the results no longer fit it.
        if (occurrence->DrawCommandIndex < 0 ||
            occurrence->DrawCommandIndex >= page->GetDrawCommandCount())
            throw ESearchEngineError(QStringLiteral(
                "TppTextSearchEngine.CreateEntirePageHighlights: The draw command info list is "
                "out of sync with the current viewer's page."));
        CreateHighlightDrawCommand(page->GetDrawCommand(occurrence->DrawCommandIndex), occurrence);
        // The cursor stays on this page: its last occurrence when there is no next one.
        occurrence = i + 1 < count ? resultPage->GetDrawCommandForIndex(i + 1) : occurrence;
        // A cancel during this step ends the loop at its next condition; a freed engine must
        // return before that condition reads it.
        Step();
        if (scope.Freed()) return;
    }
}

void TppTextSearchEngine::CreateSingleHighlight(TppPage* page) {
    if (!page)
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchEngine.CreateSingleHighlight: aPage parameter is nil."));
    if (!highlightOccurrence_)
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchEngine.CreateSingleHighlight: ") +
            QStringLiteral("Current draw command info is nil.  The search engine is trying to "
                           "highlight a draw command which should not in the highlight draw "
                           "command list.") +
            QStringLiteral("The list needs to be reset for this page and the page needs to be "
                           "researched and highlighted"));
    const int index = highlightOccurrence_->DrawCommandIndex;
    // Tested apart from the range check below, so that an index never assigned gets its own
    // message.
    if (index == -1)
        throw ESearchEngineError(QStringLiteral("TppTextSearchEngine.CreateSingleHighlight: "
                                                "SearchOccurrence.DrawCommandIndex is not "
                                                "assigned."));
    if (index < 0 || index >= page->GetDrawCommandCount())
        throw ESearchEngineError(QStringLiteral(
            "TppTextSearchEngine.CreateSingleHighlight: The draw command info list is "
            "out of sync with the current viewer's page."));
    BeforeSingleHighlight();
    // A command changed in place adds no highlight, so the count tells the cases apart: from 0 to
    // 1 takes GetHighlight(0), while an unchanged count leaves singleHighlight_ null. It is taken
    // after the hook, so highlights removed there do not disturb the comparison.
    const int before = HighlightCount();
    CreateHighlightDrawCommand(page->GetDrawCommand(index), highlightOccurrence_);
    singleHighlight_ = HighlightCount() > before ? GetHighlight(HighlightCount() - 1) : nullptr;
}

// --- rich text ---------------------------------------------------------------------------------

void TppTextSearchRichTextEngine::ClearHighlights() {
    // This deals with separate highlight commands; colours changed inside rich text commands are
    // undone below.
    inherited::ClearHighlights();
    TppViewer* viewer = Viewer();
    TppTextSearchPageList* list = PageList();
    // Occurrence indexes are only valid for the page they were found on, so nothing is restored
    // while the list's cursor is on another page than the viewer.
    if (!viewer || !list || !list->GetCurrentPage() ||
        list->GetCurrentPageNo() != viewer->AbsolutePageNo())
        return;
    if (!ShowAll()) {
        RestoreCurrentRichText();
        return;
    }
    TppPage* page = viewer->CurrentPage();
    TppTextSearchPage* resultPage = list->GetCurrentPage();
    for (int i = 0; page && i < resultPage->GetOccurrenceCount(); ++i) {
        TppTextSearchOccurrence* occurrence = resultPage->GetDrawCommandForIndex(i);
        const int index = occurrence->DrawCommandIndex;
        // Clearing skips an index that does not fit the page, where making highlights throws.
        if (index < 0 || index >= page->GetDrawCommandCount()) continue;
        auto* rich = dynamic_cast<TppDrawRichText*>(page->GetDrawCommand(index));
        // A saved colour of -1 means there is no colour to put back for this occurrence.
        if (!rich || occurrence->SavedBackgroundColor() == -1) continue;
        try {
            RemoveRichTextHighlight(rich, occurrence);
        } catch (const ESearchEngineError&) {
            // The page is requested again as a whole, so the remaining occurrences need no
            // restoring one by one.
            RefreshViewerPage();
            return;
        }
    }
}

void TppTextSearchRichTextEngine::RestoreCurrentRichText() {
    TppTextSearchOccurrence* occurrence = CurrentOccurrence();
    TppViewer* viewer = Viewer();
    // With all hits shown, moving the cursor must not uncolour the one it leaves, so this does
    // nothing then.
    if (ShowAll() || !occurrence || !viewer || !viewer->CurrentPage()) return;
    TppPage* page = viewer->CurrentPage();
    const int index = occurrence->DrawCommandIndex;
    if (index < 0 || index >= page->GetDrawCommandCount()) return;
    auto* rich = dynamic_cast<TppDrawRichText*>(page->GetDrawCommand(index));
    if (!rich || occurrence->SavedBackgroundColor() == -1) return;
    try {
        RemoveRichTextHighlight(rich, occurrence);
    } catch (const ESearchEngineError&) {
        RefreshViewerPage();
    }
}

void TppTextSearchRichTextEngine::RemoveRichTextHighlight(TppDrawCommand* drawCommand,
                                                          TppTextSearchOccurrence* occurrence) {
    TppTextSearchDrawCommandHighlighter* highlighter =
        TppTextSearchDrawCommandHighlightRegistry::GetHighlighter(drawCommand);
    // The highlighter comes from a registry, so its options and scales are set before each use to
    // match this engine's search.
    highlighter->CaseSensitive = CaseSensitive();
    highlighter->WholeWord = WholeWord();
    highlighter->HorizontalScale = HorizontalScale();
    highlighter->VerticalScale = VerticalScale();
    try {
        highlighter->RemoveHighlight(drawCommand, occurrence, Canvas(), SearchText());
    } catch (const ERichTextHighlightError& e) {
        // Turned into the error type that both callers catch, so a failed restore leads to a page
        // refresh. The redraw below is then skipped.
        throw ESearchEngineError(QStringLiteral("TppCustomSearchEngine.CreateHighlightDrawCommand: "
                                                "Could not erase highlight draw command for ") +
                                 drawCommand->ClassName() + QStringLiteral(".") +
                                 QStringLiteral("\r\n") + e.Message());
    }
    // The restored colours show at once.
    if (TppScreenDevice* device = DrawingDevice()) device->RedrawDrawCommand(drawCommand);
}
