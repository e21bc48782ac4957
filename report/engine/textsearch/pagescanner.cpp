/*
 * Searches the draw commands of one page and gathers the matches into a page result, or returns
 * null when there are none. BuildPageResults sends each searchable command to the plain or the
 * rich text search, which append to a list, and then moves the list's entries into the result.
 * Step runs between the pieces of work to let the caller process messages; the loops test the
 * cancel flag, and a cancelled scan drops what it found.
 */
#include "report/engine/textsearch/pagescanner.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/richtext/richedit.h"
#include "report/components/richtext/drawrichtext.h"
#include "report/components/richtext/richeditclass.h"
#include "report/engine/textsearch/searchresults.h"
#include "report/engine/textsearch/textsearchtoolbox.h"
#include "report/foundation/errors.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"

#include <QScopeGuard>

namespace {

// Entries already handed to a page result are null in the list and are skipped.
void FreeAll(TppTextSearchPageScanner::OccurrenceList& list) {
    for (TppTextSearchOccurrence* o : list)
        if (o) o->Free();
    list.clear();
}

} // namespace

TppTextSearchPageScanner::TppTextSearchPageScanner() {
    sincePump_.start();
}

TppTextSearchPageScanner::~TppTextSearchPageScanner() {
    if (richEdit_) richEdit_->Free();
}

// With an interval of 100, the callback runs once at least 100 ms have passed since it last
// returned, as the timer restarts after it. The flag is read last, so a cancel made during the
// callback counts at once.
bool TppTextSearchPageScanner::Step() {
    if (ProcessMessages && ProcessMessagesIntervalMs <= 0) {
        // The caller keeps its own time.
        ProcessMessages();
    } else if (ProcessMessages && sincePump_.elapsed() >= ProcessMessagesIntervalMs) {
        ProcessMessages();
        sincePump_.restart();
    }
    return cancelled_;
}

void TppTextSearchPageScanner::Changed() {
    if (StatusChanged) StatusChanged();
}

// A null command fails both casts and so is not searchable.
bool TppTextSearchPageScanner::IsSearchable(TppDrawCommand* drawCommand) const {
    if (dynamic_cast<TppDrawText*>(drawCommand)) return true;
    return SearchRichText && dynamic_cast<TppDrawRichText*>(drawCommand);
}

TppTextSearchPage* TppTextSearchPageScanner::BuildPageResults(TppPage* page) {
    TppTextSearchPage* result = nullptr;
    OccurrenceList found;
    try {
        for (int i = 0; i < page->GetDrawCommandCount() && !cancelled_; ++i) {
            TppDrawCommand* command = page->GetDrawCommand(i);
            if (!IsSearchable(command)) continue;
            BuildSearchOccurrenceList(command, i, found);
            if (!found.empty() && !cancelled_) {
                if (!result) {
                    result = new TppTextSearchPage();
                    Changed();
                }
                for (size_t k = 0; k < found.size(); ++k) {
                    result->AddOccurrence(found[k]);
                    // The result holds the occurrence now; clearing the slot keeps FreeAll from
                    // freeing it a second time, also when an error ends the loop.
                    found[k] = nullptr;
                    Changed();
                    Step();
                }
            }
            // Frees what a cancel kept from being added, and empties the list for the next
            // command.
            FreeAll(found);
            Step();
        }
    } catch (const ESearchEngineError&) {
        // A page that cannot be searched counts as one without matches.
        FreeAll(found);
        if (result) result->Free();
        return nullptr;
    }
    FreeAll(found);
    if (!result) return nullptr;
    if (cancelled_) {
        result->Free();
        return nullptr;
    }
    result->PageNo = page->AbsolutePageNo();
    result->SortOccurrences();
    return result;
}

void TppTextSearchPageScanner::BuildSearchOccurrenceList(TppDrawCommand* drawCommand, int index,
                                                         OccurrenceList& list) {
    if (auto* rich = dynamic_cast<TppDrawRichText*>(drawCommand)) {
        if (SearchRichText) BuildRichTextSearchOccurrenceList(rich, index, list);
        return;
    }
    auto* text = dynamic_cast<TppDrawText*>(drawCommand);
    if (!text)
        throw ESearchEngineError(
            QStringLiteral("TppDrawTextSearchEngine.BuildSearchOccurrenceList: The draw command "
                           "is a ") +
            (drawCommand ? drawCommand->ClassName() : QStringLiteral("nil")) +
            QStringLiteral(" not a TppDrawText."));
    // Measured on the first match only: most texts hold none, and measuring sets a font.
    lineHeightFor_ = text;
    TStrings* lines = text->WrappedText();
    if (text->IsMemo()) {
        // Sums the lengths of the wrapped lines before this one, with nothing added for line ends:
        // after lines of 20 and 15 characters the third starts at 35.
        int offset = 0;
        for (int k = 0; k < lines->Count() && !cancelled_; ++k) {
            const QString line = lines->Get(k);
            FindOccurrencesInLine(text, index, line, k + 1, offset, list);
            offset += static_cast<int>(line.size());
        }
    } else {
        FindOccurrencesInLine(text, index, text->Text(), 1, 0, list);
    }
}

void TppTextSearchPageScanner::FindOccurrencesInLine(TppDrawText* drawCommand, int index,
                                                     const QString& line, int lineNo, int offset,
                                                     OccurrenceList& list) {
    const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
    int consumed = 0;
    int count = 0;
    QString rest = line;
    for (int at = toolbox.FindText(rest, SearchText, WholeWord, CaseSensitive);
         at > 0 && !cancelled_; at = toolbox.FindText(rest, SearchText, WholeWord, CaseSensitive)) {
        ++count;
        if (lineHeightFor_ == drawCommand) {
            lineHeight_ = TppTextSearchToolboxRegistry::GetToolbox().CalculateLineHeight(
                drawCommand, Canvas, VerticalScale);
            // Cleared so that later matches in the same command, on other lines too, reuse the
            // height just measured.
            lineHeightFor_ = nullptr;
        }
        auto* o = new TppTextSearchOccurrence();
        o->DrawCommandIndex = index;
        // Counts from 1 within the line. The text highlighter walks the same number of matches to
        // find this one again, so both must step in the same way.
        o->OccurrenceIndex = count;
        o->LineNumber = lineNo;
        // Counts from 1. For "cat" in "a cat, a cat" at offset 20, the matches get 20 + 0 + 3 = 23
        // and 20 + 5 + 5 = 30.
        o->StartPosition = offset + consumed + at;
        o->Top = drawCommand->Top() + (lineNo - 1) * lineHeight_;
        // Not the measured place: adding the count only gives matches in a line different, rising
        // positions.
        o->Left = drawCommand->Left() + count;
        list.push_back(o);
        // The rest starts behind the match; the empty pattern never gets here.
        const int used = at - 1 + static_cast<int>(SearchText.size());
        consumed += used;
        rest = rest.mid(used);
        Step();
    }
}

void TppTextSearchPageScanner::BuildRichTextSearchOccurrenceList(TppDrawRichText* drawCommand,
                                                                 int index, OccurrenceList& list) {
    const int start = drawCommand->StartCharPos();
    const int end = drawCommand->EndCharPos();
    // An empty pattern would never move the search forward, and the loop below would not end.
    if (end - start <= 1 || SearchText.isEmpty()) return;
    if (!richEdit_) richEdit_ = ppCreateHiddenRichEdit(nullptr);
    richEdit_->Clear();
    TMemoryStream* stream = drawCommand->RichTextStream();
    try {
        stream->SetPosition(0);
        richEdit_->Lines()->LoadFromStream(*stream);
    } catch (const Exception& e) {
        throw ESearchEngineError(
            QStringLiteral("TppTextSearchRichTextEngine.BuildRichTextSearchOccurrenceList \r\n") +
            e.Message());
    }
    const TppTextSearchToolbox& toolbox = TppTextSearchToolboxRegistry::GetToolbox();
    const size_t first = list.size();
    for (int at = toolbox.FindRichText(richEdit_, SearchText, WholeWord, CaseSensitive, end - start,
                                       start);
         at != -1 && !cancelled_;) {
        auto* o = new TppTextSearchOccurrence();
        o->LineNumber = 0;
        // Taken before the entry is added, so it starts at 0 here, unlike the count for plain
        // text.
        o->OccurrenceIndex = static_cast<int>(list.size() - first);
        o->StartPosition = at;
        o->DrawCommandIndex = index;
        o->Top = drawCommand->Top();
        o->Left = drawCommand->Left() + o->OccurrenceIndex + 1;
        list.push_back(o);
        const int next = at + static_cast<int>(SearchText.size());
        // The length shrinks as the start moves, so the search stays within the command's own
        // range. With an end of 100, a match of 5 at 95 gives 100 and stops.
        at = next >= end ? -1
                         : toolbox.FindRichText(richEdit_, SearchText, WholeWord, CaseSensitive,
                                                end - next, next);
        Changed();
        Step();
    }
    Changed();
    // Copies only the pointers, so the new tops reach the occurrences in the caller's list.
    OccurrenceList mine(list.begin() + static_cast<std::ptrdiff_t>(first), list.end());
    SpreadOccurrenceTops(mine, drawCommand->Top(), drawCommand->Height());
}

// Spreads the matches evenly down the command in the order found: three in a height of 9000 get
// steps of 3000, so the tops are 0, 3000 and 6000 below its own. A single match keeps the
// command's top.
void TppTextSearchPageScanner::SpreadOccurrenceTops(OccurrenceList& list, int top,
                                                    int height) const {
    if (list.size() < 2 || cancelled_) return;
    const int step = height / static_cast<int>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->Top = top + static_cast<int>(i) * step;
}
