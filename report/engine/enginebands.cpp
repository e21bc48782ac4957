// The engine's band walk: the ten band lists, generating them in order, group footers
// left over at the end of a page, and columns filled top to bottom.
#include "report/engine/engine.h"

#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/model/bands/customband.h"
#include "report/model/data/datapipeline.h"
#include "report/model/groups/group.h"
#include "report/model/groups/groupgeneration.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"

#include <algorithm>

namespace {

// The bits are tested in a fixed order and the first match wins, so a band with both the Title and
// the Summary bit goes to the title list. A kind with none of the bits gives -1, and SortBands
// then leaves the band out of every list.
int ListFor(TppCustomBand* band, std::uint16_t kind) {
    if (kind & ppbk::Title) return TppEngine::blTitle;
    if (kind & ppbk::GroupHeader) return TppEngine::blGroupHeader;
    if (kind & ppbk::Header)
        return band->GetBandType() == ppbtPageStyle ? TppEngine::blPageStyle : TppEngine::blHeader;
    if (kind & ppbk::ColumnHeader) return TppEngine::blColumnHeader;
    if (kind & ppbk::Detail) return TppEngine::blDetail;
    if (kind & ppbk::GroupFooter) return TppEngine::blGroupFooter;
    if (kind & ppbk::ColumnFooter) return TppEngine::blColumnFooter;
    if (kind & ppbk::Footer) return TppEngine::blFooter;
    if (kind & ppbk::Summary) return TppEngine::blSummary;
    return -1;
}

} // namespace

// The band's place is blanked, not erased, so bandIndex_ and the indexes read back from the page
// cache still point at the same neighbours. Code that walks the lists must therefore expect null
// entries.
void TppEngine::BandRemoved(TppBand* band) {
    for (auto& list : bandLists_)
        std::replace(list.begin(), list.end(), static_cast<TppCustomBand*>(band),
                     static_cast<TppCustomBand*>(nullptr));
    // With lastBand_ gone no band can report the end through GenerateBandList, so GenerateBands
    // sets the last-band flag itself once the summary list is through.
    if (lastBand_ == band) lastBand_ = nullptr;
    if (currentBand_ == band) currentBand_ = nullptr;
    // The name is copied now because the band cannot be asked later. A text that is not empty
    // makes the next GenerateBandList call fail the run.
    if (Printing() && band && band->GetBandType() == ppbtDetail)
        detailRemoved_ = band->GetUserName().isEmpty() ? band->Name() : band->GetUserName();
}

// InitReport opens the pipelines before it sorts the bands, so on a first run the lists are still
// empty here and the answer comes from the report itself.
TppCustomBand* TppEngine::GetDetailBand() const {
    for (TppCustomBand* detail : bandLists_[blDetail])
        if (detail) return detail;
    TppCustomReport* report = GetReport();
    return report ? dynamic_cast<TppCustomBand*>(report->GetBand(ppbtDetail, 0)) : nullptr;
}

void TppEngine::SortBands() {
    TppCustomReport* report = GetReport();
    if (report->BandCount() == 0) report->EnsureBands();
    for (auto& list : bandLists_)
        list.clear();
    // The rank is read once per band and kept beside it for sorting. The stable sort leaves bands
    // of equal rank in the report's own order.
    std::vector<std::pair<QString, TppCustomBand*>> sorted;
    for (int i = 0; i < report->BandCount(); ++i)
        if (auto* band = dynamic_cast<TppCustomBand*>(report->Bands(i)))
            sorted.emplace_back(band->GetRank(), band);
    // Rank keys compare by byte order, as their "%8d" numbers sort.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Handing the bands out in sorted order leaves each list sorted too, with no second sort.
    for (const auto& [rank, band] : sorted) {
        const int list = ListFor(band, band->GetBandKind());
        if (list >= 0) bandLists_[static_cast<size_t>(list)].push_back(band);
    }
    // The last band is the final one of the first list that has bands, looking at summary, then
    // group footer, then detail. With no summary and two group footers it is the second footer. It
    // stays null when all three lists are empty.
    lastBand_ = nullptr;
    for (int list : {blSummary, blGroupFooter, blDetail})
        if (!bandLists_[static_cast<size_t>(list)].empty()) {
            lastBand_ = bandLists_[static_cast<size_t>(list)].back();
            break;
        }
}

// Groups are walked from index 0 upwards. The page number goes to the first group that both starts
// a page and resets the number, while keep-together goes to the last group that qualifies. With
// group 0 kept, group 1 starting a page and group 2 kept, group 0 is chosen, dropped at 1, and
// group 2 ends up as the choice.
void TppEngine::ChooseControlGroups() {
    TppCustomReport* report = GetReport();
    TppGroup* control = nullptr;
    TppGroup* keepTogether = nullptr;
    for (int i = 0; i < report->GroupCount(); ++i) {
        TppGroup* group = report->Groups(i);
        auto* generation = dynamic_cast<IppGroupGeneration*>(group);
        if (!generation) continue;
        generation->Reset();
        if (!control && generation->NewPage() && generation->ResetPageNo()) control = group;
        if (generation->KeepTogether() && !generation->NewPage()) keepTogether = group;
        // A new page inside the kept group breaks it anyway.
        if (generation->NewPage() && keepTogether && keepTogether != group) keepTogether = nullptr;
    }
    // Both are set even when null, which clears the choice of an earlier run.
    SetPageNoResetGroup(control);
    SetKeepTogetherGroup(keepTogether);
}

// Groups without the generation interface are skipped, so a place in this vector need not equal
// the group's index in the report. Code that needs the index walks the report's groups instead.
std::vector<IppGroupGeneration*> TppEngine::Groups() const {
    std::vector<IppGroupGeneration*> groups;
    TppCustomReport* report = GetReport();
    if (!report) return groups;
    groups.reserve(static_cast<size_t>(report->GroupCount()));
    for (int i = 0; i < report->GroupCount(); ++i)
        if (auto* generation = dynamic_cast<IppGroupGeneration*>(report->Groups(i)))
            groups.push_back(generation);
    return groups;
}

IppGroupGeneration* TppEngine::ControlGroup() const {
    return dynamic_cast<IppGroupGeneration*>(PageNoResetGroup());
}

IppGroupGeneration* TppEngine::KeepTogetherControl() const {
    return dynamic_cast<IppGroupGeneration*>(KeepTogetherGroup());
}

// --- generating the lists -----------------------------------------------------------------------

void TppEngine::GenerateBands(int listIndex, int bandIndex) {
    // The walk can start in the middle: the two indexes are where the previous page stopped, and
    // everything below moves them on.
    listIndex_ = listIndex;
    bandIndex_ = bandIndex;
    bool sectionStarting = false;
    // With data left, the walk circles through lists 4, 5 and 6 (group header, detail, group
    // footer). Once all data is traversed the index goes from 6 to 7, which ends the loop and
    // leaves the summary to the code after it. A page resumed in the summary list skips the loop
    // altogether.
    while (listIndex_ <= blGroupFooter && !pageComplete_ && !StopRequested() && !sectionStarting) {
        // Column 0 means that no column of this page is open yet; columnComplete_ means that the
        // last one has just been ended by EndColumn.
        if (columnar_ && (columnComplete_ || CurrentColumn() == 0)) {
            columnComplete_ = false;
            StartColumn();
            if (listIndex_ == blGroupFooter) {
                ContinueGroupFooters();
            } else if (listIndex_ == blGroupHeader || listIndex_ == blDetail) {
                // A new column repeats the group headers from the first one. The call does not
                // update bandIndex_, and the walk then goes on with the detail list, so the
                // headers are not generated a second time.
                GenerateBandList(blGroupHeader, 0, false);
                listIndex_ = blDetail;
                bandIndex_ = 0;
            }
        }
        // The repeated headers or footers may already have filled the new column. The list is then
        // left alone and the next turn opens another column.
        if (!(columnar_ && columnComplete_) && !pageComplete_) {
            GenerateBandList(listIndex_, bandIndex_, true);
            // The walk moves on only when the list did not end the column or page. Otherwise
            // listIndex_ and bandIndex_ stay on the band that ran out of space, which is where the
            // next column or page resumes.
            if (columnar_ ? !columnComplete_ : !pageComplete_) {
                if (listIndex_ == blGroupFooter && !AllDataTraversed())
                    listIndex_ = blGroupHeader;
                else
                    ++listIndex_;
                bandIndex_ = 0;
            }
        }
        ProcessMessages();
        sectionStarting = InState(ppesSectionStarting);
    }
    if (!pageComplete_ && !StopRequested() && AllDataTraversed()) {
        // A summary carried over from the previous page resumes at its own band; coming from
        // another list, it starts at the first.
        if (listIndex_ != blSummary) bandIndex_ = 0;
        listIndex_ = blSummary;
        GenerateBandList(blSummary, bandIndex_, true);
        // Without a detail, group footer or summary band the report ends when its data does
        // and every band above has finished.
        if (!lastBand_ && !pageComplete_ && !StopRequested()) SetLastBandGenerated(true);
    }
    // The body ran to its end, or a section is starting, without filling the page, so the column
    // or page is closed here.
    if (!pageComplete_ && !StopRequested()) {
        if (columnar_)
            EndColumn();
        else
            EndPage();
    }
}

// Works through one list until it ends, a band runs out of space or a stop is requested. The band
// that ran out is not stepped over, so it is the one to resume. toIndex is inclusive: with three
// bands, 0 generates only the first, and a negative value means the whole list.
bool TppEngine::GenerateBandList(int listIndex, int fromIndex, bool update, int toIndex) {
    if (!detailRemoved_.isEmpty())
        Fail(QStringLiteral("TppEngine.Generate: The detail band %1 was freed while the report "
                            "ran.")
                 .arg(detailRemoved_));
    const auto& list = bandLists_[static_cast<size_t>(listIndex)];
    const int size = static_cast<int>(list.size());
    const int end = toIndex >= 0 ? std::min(toIndex + 1, size) : size;
    int i = std::max(fromIndex, 0);
    bool outOfSpace = false;
    while (i < end && !outOfSpace && !StopRequested()) {
        TppCustomBand* band = list[static_cast<size_t>(i)];
        if (!band) {
            ++i;
            continue;
        }
        currentBand_ = band;
        // A later column starts at the top again: the page's space used stays the lowest.
        const bool laterColumn = columnar_ && listIndex == blDetail && CurrentColumn() >= 2;
        const int rememberedBottom = LayoutArea().Bottom;
        const int rememberedSpace = SpaceUsed();
        if (laterColumn) SetSpaceUsed(0);
        {
            // A handler may free the band (or the report with this engine).
            TComponentHold hold(band);
            band->Generate();
            if (hold.Freed()) band = nullptr;
        }
        // A stop is answered with false, not as lack of space, so callers do not end a page
        // because of it. bandIndex_ is left as it was.
        if (StopRequested() || IsDestroying()) {
            currentBand_ = nullptr;
            return false;
        }
        // A band freed during its own Generate counts as done; nothing may be asked of it from
        // here on.
        if (!band) {
            ++i;
            continue;
        }
        PageStartedBy(band, listIndex);
        if (laterColumn) {
            const int bottom = LayoutArea().Bottom;
            SetSpaceUsed(bottom > rememberedBottom ? rememberedSpace + bottom - rememberedBottom
                                                   : rememberedSpace);
        } else {
            SetSpaceUsed(std::max(SpaceUsed(), LayoutArea().Bottom));
        }
        // The restore comes before EndColumn or EndPage further down, because EndColumn saves the
        // data positions for the next page and must find the kept group's records put back by
        // then.
        outOfSpace = band->GetOutOfSpace();
        if (outOfSpace) RestoreKeepTogetherFor(band, listIndex);
        // The same band may have been generated for many earlier records, so it ends the report
        // only when no data is left and it has printed completely.
        if (AllDataTraversed() && band == lastBand_ && !outOfSpace) SetLastBandGenerated(true);
        ProcessMessages();
        if (!outOfSpace) ++i;
    }
    // Once the group headers have fitted, the title and header kinds are finished for this page
    // and must not stay pending.
    if (listIndex == blGroupHeader && !outOfSpace)
        ExcludePendingBands(ppbk::Title | ppbk::Header | ppbk::ColumnHeader);
    // The index is held inside the list. After three bands i is 3 and 2 is stored; an empty list
    // gives 0. Callers that move on to another list reset it to 0 themselves.
    if (update) bandIndex_ = std::max(0, std::min(i, size - 1));
    // While footer bands are pending the page is not ended from here; the caller only learns that
    // space ran out.
    if (outOfSpace && !BandKindsPending(ppbk::Footer) && !StopRequested()) {
        if (columnar_)
            EndColumn();
        else
            EndPage();
    }
    currentBand_ = nullptr;
    return outOfSpace;
}

// A page counts as started once a band other than the repeating ones has taken space. Headers,
// titles and column headers do not count, nor does a group header whose group reprints it on
// subsequent pages. A group header without a group does count.
void TppEngine::PageStartedBy(TppCustomBand* band, int listIndex) {
    bool started = GetPageStarted();
    if (!started && band->GetSpaceUsed() > 0) {
        if (listIndex == blGroupHeader) {
            auto* group = dynamic_cast<IppGroupGeneration*>(band->GetGroup());
            started = !(group && group->ReprintOnSubsequentPage());
        } else {
            started = listIndex != blHeader && listIndex != blTitle && listIndex != blColumnHeader;
        }
    }
    if (started) SetPageStarted(true);
}

void TppEngine::RestoreKeepTogetherFor(TppCustomBand* band, int listIndex) {
    IppGroupGeneration* keepTogether = KeepTogetherControl();
    if (!keepTogether) return;
    // Detail bands always belong to the kept instance. Group headers and footers do so only from
    // the kept group inwards: with group 1 kept, the footer of group 2 restores it and that of
    // group 0 does not.
    bool restore = listIndex == blDetail;
    if (!restore && (listIndex == blGroupHeader || listIndex == blGroupFooter) &&
        band->GetGroup()) {
        auto* group = dynamic_cast<TppGroup*>(KeepTogetherGroup());
        restore = group && band->GetGroup()->GetGroupNo() >= group->GetGroupNo();
    }
    if (!restore) return;
    // The check must follow the restore, since it compares the record counts that the restore
    // leaves behind.
    keepTogether->RestoreKeepTogether();
    CheckKeepTogetherProgress();
}

void TppEngine::CheckKeepTogetherProgress() {
    TppDataPipeline* master = master_.Pipeline();
    TppDataPipeline* detail = detail_.Pipeline();
    // Both traversal counts are packed into one number for comparing: master 2 and detail 5 give
    // 131077.
    const int record =
        (master ? master->TraversalCount() : 0) * 65536 + (detail ? detail->TraversalCount() : 0);
    const int page = AbsolutePageNo();
    // Further restores on the same page count once. A restore on page 3 sets the counter to 1, one
    // on page 4 at the same record makes it 2, and one at another record, or after a page without
    // a restore, starts again at 1.
    if (page == keepTogetherPage_) return;
    const bool again = page == keepTogetherPage_ + 1 && record == keepTogetherRecord_;
    keepTogetherRestores_ = again ? keepTogetherRestores_ + 1 : 1;
    keepTogetherPage_ = page;
    keepTogetherRecord_ = record;
    if (keepTogetherRestores_ > ppMaxPagesWithoutProgress)
        // "The group <name> is kept together on page after page and never fits."
        Fail(ppFormatLanguageText(1202,
                                  {KeepTogetherGroup() ? KeepTogetherGroup()->Name() : QString()}));
}

void TppEngine::ContinueGroupFooters() {
    const auto& headers = bandLists_[blGroupHeader];
    const auto& footers = bandLists_[blGroupFooter];
    // Each header's generation flag is saved and switched off while headers are repeated above
    // footers carried over from the last column. It is put back below, before the first early
    // return, so that no path leaves it off.
    for (TppCustomBand* header : headers)
        if (auto* state = dynamic_cast<IppGroupHeaderGeneration*>(header)) {
            state->SetSaveGeneration(state->GetGeneration());
            state->SetGeneration(false);
        }
    TppCustomBand* resumed = bandIndex_ >= 0 && bandIndex_ < static_cast<int>(footers.size())
                                 ? footers[static_cast<size_t>(bandIndex_)]
                                 : nullptr;
    if (resumed) {
        if (TppGroup* group = resumed->GetGroup()) {
            auto* generation = dynamic_cast<IppGroupGeneration*>(group);
            int last = group->GetGroupNo();
            // The group's number serves as the last index in the header list. For a footer of
            // group 2 the headers 0 and 1 are repeated, and 2 as well when the group wants its
            // header above an orphaned footer.
            if (!generation || !generation->HeaderForOrphanedFooter()) --last;
            // For group 0 without its own header the index is -1, which GenerateBandList would
            // take as the whole list.
            if (last >= 0) GenerateBandList(blGroupHeader, 0, false, last);
        }
    }
    ExcludePendingBands(ppbk::Title | ppbk::Header | ppbk::ColumnHeader);
    for (TppCustomBand* header : headers)
        if (auto* state = dynamic_cast<IppGroupHeaderGeneration*>(header))
            state->SetGeneration(state->GetSaveGeneration());
    if (pageComplete_) return;
    GenerateBandList(blGroupFooter, bandIndex_, true);
    int stop = -1;
    // After a complete run bandIndex_ stands on the last footer and only that one is looked at;
    // after a stop it stands on the footer that ran out of space.
    for (int i = bandIndex_; i < static_cast<int>(footers.size()); ++i)
        if (footers[static_cast<size_t>(i)] && footers[static_cast<size_t>(i)]->GetOutOfSpace()) {
            stop = i;
            break;
        }
    if (stop < 0) {
        listIndex_ = AllDataTraversed() ? blSummary : blGroupHeader;
        bandIndex_ = 0;
    }
    for (IppGroupGeneration* group : Groups())
        group->InitBreakValue();
    // The footer that stopped, or else the last one, decides about the record. If its group starts
    // a new page, the record is not synchronised here.
    TppCustomBand* at = stop >= 0         ? footers[static_cast<size_t>(stop)]
                        : footers.empty() ? nullptr
                                          : footers.back();
    auto* group = at ? dynamic_cast<IppGroupGeneration*>(at->GetGroup()) : nullptr;
    if (!group || !group->NewPage()) SyncRecord();
}

// --- columns filled top to bottom ---------------------------------------------------------------

void TppEngine::StartColumn() {
    if (InState(ppesTitle) || InState(ppesSummary)) return;
    TppCustomReport* report = GetReport();
    // Generating the column header overwrites both indexes, so the caller's place is kept and put
    // back at the end.
    const int listIndex = listIndex_;
    const int bandIndex = bandIndex_;
    // The top is noted at the first column only; PlaceColumn starts the others at the same height.
    if (CurrentColumn() == 0) columnStartPosition_ = LayoutArea().Top;
    if (CurrentColumn() < report->Columns()) {
        SetCurrentColumn(CurrentColumn() + 1);
        if (PlaceColumn() && !allColumnsStarted_) {
            report->DoOnStartColumn();
            IncludePendingBands(ppbk::ColumnHeader);
            listIndex_ = blColumnHeader;
            inherited::SetPageStarted(false);
            GenerateBandList(blColumnHeader, 0, true);
        }
        if (CurrentColumn() == report->Columns()) allColumnsStarted_ = true;
    }
    listIndex_ = listIndex;
    bandIndex_ = bandIndex;
}

// index is 0-based and columnNo is used only in the messages. Fail does not return, so value is
// converted only after it has been read successfully.
int TppEngine::ColumnPosition(int index, int columnNo) {
    TppCustomReport* report = GetReport();
    TStrings* positions = report->ColumnPositions();
    if (!positions || index >= positions->Count())
        Fail(ppFormatLanguageText(43, {QString::number(columnNo)}) + QStringLiteral("."));
    double value = 0;
    if (!TryStrToFloat(positions->Strings(index).trimmed(), value))
        Fail(ppFormatLanguageText(42, {QString::number(columnNo)}) + QStringLiteral("."));
    return ppUnitsToMMThousandths(report->Units(), 0, report->GetPrinter(),
                                  static_cast<float>(value));
}

bool TppEngine::PlaceColumn() {
    TppCustomReport* report = GetReport();
    const TppPageDef* pageDef = GetPage()->GetPageDef();
    const int width = report->mmColumnWidth();
    const int column = CurrentColumn();
    TStrings* positions = report->ColumnPositions();
    const bool withPositions = positions && positions->Count() > 0;
    // Every column needs its position.
    if (withPositions && report->Columns() > positions->Count())
        Fail(ppFormatLanguageText(43, {QString::number(positions->Count() + 1)}) +
             QStringLiteral("."));
    // With a left margin of 6000 and a column width of 60000, column 3 starts at 6000 + 2 * 60000
    // = 126000.
    const int left = withPositions ? ColumnPosition(column - 1, column)
                                   : pageDef->mmMarginLeft() + (column - 1) * width;
    const int rightEdge = pageDef->mmWidth() - pageDef->mmMarginRight();
    // Columns with positions only need their left edge on the page; evenly spaced ones must fit
    // whole. With the right edge at 204000 and a width of 60000, a column at 126000 fits (186000)
    // and the next one does not (246000).
    const bool fits = withPositions ? left <= rightEdge : left + width <= rightEdge;
    // The area starts with no height, as its bottom is also the print position. A column that does
    // not fit leaves the area untouched.
    if (fits) SetLayoutArea(left, columnStartPosition_, rightEdge, columnStartPosition_);
    return fits;
}

int TppEngine::ColumnLeft(int aColumn) {
    TppCustomReport* report = GetReport();
    TStrings* positions = report->ColumnPositions();
    if (!positions || positions->Count() == 0)
        return GetPage()->GetPageDef()->mmMarginLeft() + report->mmColumnWidth() * aColumn;
    return ColumnPosition(aColumn, aColumn + 1);
}

bool TppEngine::ForcesPageBreak() const {
    TppCustomBand* detail = GetDetailBand();
    if ((InState(ppesTitle) || InState(ppesSummary)) && (!detail || detail->GetCount() == 0))
        return true;
    // currentBand_ is set only while GenerateBandList runs, so a call from the end of
    // GenerateBands finds none and answers false.
    if (!currentBand_ || currentBand_->GetBandType() != ppbtGroupHeader) return false;
    auto* group = dynamic_cast<IppGroupGeneration*>(currentBand_->GetGroup());
    if (!group) return false;
    if (group->NewPage() && !group->NewColumn()) return true;
    return currentBand_->GetOutOfSpace() && group->mmNewPageThreshold() != 0 &&
           group->mmNewColumnThreshold() == 0;
}

void TppEngine::EndColumn() {
    TppCustomReport* report = GetReport();
    columnComplete_ = true;
    // This has to be asked before the column footers are generated, because they replace
    // currentBand_.
    const bool pageBreak = ForcesPageBreak();
    TStrings* positions = report->ColumnPositions();
    bool nextFits = false;
    if (!(positions && positions->Count() > 0 && CurrentColumn() == positions->Count())) {
        const int column = CurrentColumn();
        // PlaceColumn is used as a trial for the next column. It writes the layout area, so the
        // column number and the area are put back afterwards.
        const TRect area = LayoutArea();
        SetCurrentColumn(column + 1);
        nextFits = CurrentColumn() <= report->Columns() && PlaceColumn();
        SetCurrentColumn(column);
        SetLayoutArea(area.Left, area.Top, area.Right, area.Bottom);
    }
    const bool pageEnds = CurrentColumn() >= report->Columns() ||
                          (AllDataTraversed() && listIndex_ > blGroupFooter) || !nextFits ||
                          pageBreak || InState(ppesSectionStarting);
    // The positions are saved before the step back below, so the next page starts from the record
    // that is still to be printed.
    if (pageEnds) SavePageStartPositions();
    // The data already stands on a record that has not been printed. Stepping back lets the column
    // footer show the last printed one, and the advance flag makes SyncRecord move forward again
    // in the next column.
    if (Recalculate()) {
        StepBackRecord();
        SetAdvanceRecord(nextFits);
    }
    TppCustomBand* detail = GetDetailBand();
    if (!((InState(ppesTitle) || InState(ppesSummary)) && (!detail || detail->GetCount() == 0))) {
        IncludePendingBands(ppbk::ColumnFooter);
        GenerateBandList(blColumnFooter, 0, false);
        report->DoOnEndColumn();
        ExcludePendingBands(ppbk::ColumnFooter);
    }
    if (!pageEnds) return;
    const TppPageDef* pageDef = GetPage()->GetPageDef();
    // Bands that follow the columns use the full width between the margins; the vertical position
    // is kept.
    SetLayoutArea(pageDef->mmMarginLeft(), LayoutArea().Top,
                  pageDef->mmWidth() - pageDef->mmMarginRight(), LayoutArea().Bottom);
    EndPage();
}
