// The engine's page loop: passes, which pages are generated and drawn, the start and end
// of each page, and the page numbers the components show.
#include "report/engine/engine.h"

#include "platform/core/classcast.h"
#include "platform/core/format.h"
#include "platform/core/lists.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/utils.h"
#include "report/model/bands/customband.h"
#include "report/model/components/component.h"
#include "report/model/data/datapipeline.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawcommand.h"
#include "report/model/draw/drawtext.h"
#include "report/model/groups/group.h"
#include "report/model/groups/groupgeneration.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

#include <QScopeGuard>
#include <algorithm>

// Turns a page request into pages. Generate copies the request, saves the data positions and runs
// one or two rounds of GeneratePages, whose loop sets the pass bits, makes a page, signals a
// finished pass and picks the next page number. Within a page, StartPage lays out an empty page
// and settles whether it is drawn; EndPage adds the footers, sends the page and checks whether the
// request is met. The page number and count, the pass and section bits, and listIndex_ with
// bandIndex_ are shared by all these steps, so their order matters.
RL_DEFINE_CLASS(TppEngine) {}

// The engine owns this request object. Generate copies the caller's request into it, so the
// requested page number can be changed during a run without touching the caller's.
TppEngine::TppEngine(TComponent* report)
    : TppCustomEngine(report), pageRequest_(new TppPageRequest) {
    SetCacheRecordSize(ppCacheRecordSize::Engine);
    EventMask().set(ppevEngine47);
}

void TppEngine::BeforeDestruction() {
    FreeAndNil(noDataText_);
    ForgetPageEndPositions();
    // The loop walks a copy of the list, so that lookups_ itself may shrink while pipelines are
    // being forgotten.
    for (TppDataPipeline* lookup : std::vector<TppDataPipeline*>(lookups_))
        ForgetPipeline(lookup);
    ForgetPipeline(detail_.Pipeline());
    ForgetPipeline(master_.Pipeline());
    delete pageRequest_;
    pageRequest_ = nullptr;
    inherited::BeforeDestruction();
}

TppCustomReport* TppEngine::GetReport() const {
    return ClassCast<TppCustomReport>(Report());
}

bool TppEngine::IsChildReport() const {
    TppCustomReport* report = GetReport();
    return report && ppClassDescendsFrom(report->ClassType(), QStringLiteral("TppChildReport"));
}

// A child report, or a report printed as a sub-report: both generate for a parent.
bool TppEngine::InSubReportRole() const {
    TppCustomReport* report = GetReport();
    return IsChildReport() || (report && report->PrintingAsSubReport());
}

void TppEngine::ProcessMessages() const {
    if (TppCustomReport* report = GetReport()) report->ProcessMessages();
}

// Does not return. The main report hears of the failure first, or this report when there is no
// main one; then the same message is thrown to unwind the run.
void TppEngine::Fail(const QString& message) const {
    TppCustomReport* report = GetReport();
    TppCustomReport* main = report ? report->GetMainReport() : nullptr;
    if (!main) main = report;
    if (main) main->GenerationFailed(EPrintError(message));
    throw EPrintError(message);
}

// --- the engine interface -----------------------------------------------------------------------

bool TppEngine::IsNextPage() {
    // LastCachedPage is read only after the cached count has been fetched. With pages 1 to 4
    // cached, this holds for page 5 alone.
    DoGetCachedPageCount();
    return LastCachedPage() + 1 == AbsolutePageNo();
}

// Page 0 stands before the first page, so it counts as not cached whatever the cache holds.
bool TppEngine::PageNotCached() {
    DoGetCachedPageCount();
    return AbsolutePageNo() == 0 || AbsolutePageNo() > LastCachedPage();
}

// A column index out of range answers false here and is ignored by the setters, so callers need
// not check it against the number of columns.
bool TppEngine::GetColumnFinished(int aColumn) {
    return aColumn >= 0 && aColumn < static_cast<int>(columnsFinished_.size()) &&
           columnsFinished_[static_cast<size_t>(aColumn)];
}

bool TppEngine::GetColumnStarted(int aColumn) {
    return aColumn >= 0 && aColumn < static_cast<int>(columnsStarted_.size()) &&
           columnsStarted_[static_cast<size_t>(aColumn)];
}

void TppEngine::SetColumnFinished(int aColumn, bool value) {
    if (aColumn >= 0 && aColumn < static_cast<int>(columnsFinished_.size()))
        columnsFinished_[static_cast<size_t>(aColumn)] = value;
}

void TppEngine::SetColumnStarted(int aColumn, bool value) {
    if (aColumn >= 0 && aColumn < static_cast<int>(columnsStarted_.size()))
        columnsStarted_[static_cast<size_t>(aColumn)] = value;
}

// The lowest position body bands may reach: page height less the bottom margin and every visible
// footer and column footer. A height of 297000 with a margin of 10000 and one footer of 15000
// gives 272000.
int TppEngine::GetPageBottom() {
    TppCustomReport* report = GetReport();
    if (!report)
        throw EPrintError(
            QStringLiteral("TppEngine.GetPageBottom: No Report assigned to this engine."));
    const TppPageDef* pageDef = GetPage()->GetPageDef();
    int bottom = pageDef->mmHeight() - pageDef->mmMarginBottom();
    // Every band asks as it starts: during a run the sorted lists give the footers at once,
    // where a walk over all bands would cost each band the report's number of bands (three
    // to each group).
    if (InState(ppesInitialized)) {
        for (BandList list : {blColumnFooter, blFooter})
            for (TppCustomBand* band : bandLists_[list])
                if (band && band->Visible()) bottom -= band->mmHeight();
        return bottom;
    }
    // Outside a run the sorted lists cannot be relied on, so the report's own bands are walked and
    // picked by type.
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        if (!band->Visible()) continue;
        const int type = band->GetBandType();
        if (type == ppbtColumnFooter || type == ppbtFooter) bottom -= band->mmHeight();
    }
    return bottom;
}

// A nested report gives its parent engine's answer, and that one its own parent's, so the
// outermost engine decides for all of them.
bool TppEngine::GetPageStarted() {
    TppCustomReport* report = GetReport();
    TppCustomReport* parent = report ? report->ParentReport() : nullptr;
    if (parent && parent->Engine()) return parent->Engine()->GetPageStarted();
    return inherited::GetPageStarted();
}

// Only true travels up to the parent, and only when the parent is past its page-top bands. A
// sub-report inside a header, title, column header or reprinting group header leaves the parent's
// flag as it was.
void TppEngine::SetPageStarted(bool value) {
    inherited::SetPageStarted(value);
    TppCustomReport* report = GetReport();
    TppCustomReport* parent = report ? report->ParentReport() : nullptr;
    if (!value || !parent || !parent->Engine()) return;
    TppCustomEngine* parentEngine = parent->Engine();
    const int list = parentEngine->GetBandListIndex();
    if (list == blHeader || list == blTitle || list == blColumnHeader) return;
    if (list == blGroupHeader) {
        TppCustomBand* band = parentEngine->GetCurrentBand();
        auto* group = band ? dynamic_cast<IppGroupGeneration*>(band->GetGroup()) : nullptr;
        if (group && group->ReprintOnSubsequentPage()) return;
    }
    parentEngine->SetPageStarted(true);
}

// Holds on page 1 alone, and only if a title band has its NewPage property set. The page number
// and page count then leave the control group aside.
bool TppEngine::TitleOnPageOfItsOwn() const {
    if (AbsolutePageNo() != 1) return false;
    for (TppCustomBand* title : bandLists_[blTitle])
        if (title && ppGetOrdPropValue(title, QStringLiteral("NewPage")) != 0) return true;
    return false;
}

int TppEngine::GetPageNo() {
    IppGroupGeneration* control = ControlGroup();
    if (TitleOnPageOfItsOwn() || !Printing() || !control) return AbsolutePageNo();
    return control->GetPageNo();
}

// Pairs with GetPageNo. With a control group, a title on its own page shows 1 of 1, and the pages
// after it take both number and count from the group. Outside a run, or without such a group, the
// absolute count is given.
int TppEngine::GetPageCount() {
    IppGroupGeneration* control = ControlGroup();
    if (TitleOnPageOfItsOwn()) return control ? 1 : AbsolutePageCount();
    if (Printing() && control) return control->GetPageCount();
    return AbsolutePageCount();
}

// The end of the data is not the end of the output: the summary and the group footers are made
// pending here so that they can still print.
void TppEngine::DataTraversed() {
    SetAllDataTraversed(true);
    IncludePendingBands(ppbk::Summary | ppbk::GroupFooter);
}

// Also marks the last band as generated, which is what SetNextPageNo and CheckGenerationComplete
// look at to end the loop.
void TppEngine::EndReport() {
    DataTraversed();
    SetLastBandGenerated(true);
}

void TppEngine::Reset() {
    // A running job depends on everything cleared below, so a reset during printing does nothing.
    if (Printing()) return;
    GetPage()->FreeDrawCommands();
    SetAbsolutePageNo(0);
    SetAbsolutePageCount(0);
    ExcludeState(0xFFFF);
    ExcludePendingBands(0xFFFF);
    mainReportStarted_ = false;
    SetFirstPassCompleted(false);
    firstPassEndSignalled_ = false;
    secondPassStarted_ = false;
    secondPassEndSignalled_ = false;
    // Positions read from the cache belong to the run before: a report printed as a
    // sub-report starts its next instance where its master record's range begins.
    positionsRead_ = false;
    // The first reset runs inside the report's constructor, before anyone can listen.
    TppCustomReport* report = GetReport();
    if (constructed_ && report && !InSubReportRole()) report->SendEvent71();
}

void TppEngine::AfterConstruction() {
    inherited::AfterConstruction();
    // Until this is set, Reset sends no event.
    constructed_ = true;
}

// A count other than zero replaces only the page count and keeps the current page number and
// state; zero starts both over. Either way the first pass must be completed again. Unlike Reset,
// this also works during a run and sends no event.
void TppEngine::ResetPageCount(int aPageCount) {
    if (aPageCount != 0) {
        SetAbsolutePageCount(aPageCount);
    } else {
        SetAbsolutePageNo(0);
        SetAbsolutePageCount(0);
        ExcludeState(0xFFFF);
        ExcludePendingBands(0xFFFF);
    }
    GetPage()->FreeDrawCommands();
    SetFirstPassCompleted(false);
    firstPassEndSignalled_ = false;
    secondPassStarted_ = false;
    secondPassEndSignalled_ = false;
}

// --- Generate -----------------------------------------------------------------------------------

void TppEngine::Generate(TppPageRequest* aPageRequest) {
    TppCustomReport* report = GetReport();
    // The printing flag also keeps a handler from starting a second run inside the first.
    if (Printing() || !report || !aPageRequest) return;
    // A device may free the report with this engine while a page goes out: the memory stays
    // until the run has unwound.
    TComponentHold self(this);
    SetPrinting(true);
    detailRemoved_.clear();
    // A failure leaves through the report's GenerationFailed; the flag must not stay set.
    auto running = qScopeGuard([this] { SetPrinting(false); });
    pageRequest_->Assign(aPageRequest);
    // A report printed as a sub-report lays out on the page its sub-report prepared.
    if (!InSubReportRole()) GetPage()->SetPrinterSetup(report->PrinterSetup());

    TppDataPipeline* masterPipeline = report->DataPipeline();
    TppCustomBand* detailBand = GetDetailBand();
    TppDataPipeline* detailPipeline = detailBand ? detailBand->DataPipeline() : nullptr;
    // A handler may free a pipeline; the positions saved here are released also when the
    // run fails.
    TComponentHold masterHold(masterPipeline);
    TComponentHold detailHold(detailPipeline);
    TppPipelineState masterStart;
    TppPipelineState detailStart;
    auto release = qScopeGuard([&] {
        if (masterPipeline && !masterHold.Freed()) masterPipeline->ReleaseState(masterStart);
        if (detailPipeline && !detailHold.Freed()) detailPipeline->ReleaseState(detailStart);
    });
    if (masterPipeline) masterStart = masterPipeline->SaveState();
    if (detailPipeline) detailStart = detailPipeline->SaveState();
    // A report printed as a sub-report goes on where its previous run stopped. Clearing the flag
    // makes each kept pair of positions serve one run only.
    if (report->PrintingAsSubReport() && positionsKept_) {
        ReturnToPositions(masterKept_, detailKept_);
        positionsKept_ = false;
    }

    // Two rounds are run only for a two-pass report that is not a child report and whose first
    // pass is not already complete.
    const bool twoPass = report->PassSetting() == psTwoPass && !IsChildReport() &&
                         !(InState(ppesInitialized) && FirstPassCompleted());
    if (twoPass) {
        const TppPageSettingType setting = pageRequest_->PageSetting();
        // The first round covers all pages whatever was asked, because the page count is known
        // only at the end. For page 3 of 10, it lays out pages 1 to 10; the second round, with the
        // request's own setting back and those pages cached, starts at page 3.
        pageRequest_->SetPageSetting(psAll);
        GeneratePages();
        pageRequest_->SetPageSetting(setting);
        if (!StopRequested()) GeneratePages();
    } else {
        GeneratePages();
    }

    // The positions reached must be kept before the pipelines go back to their starting records
    // below, or the next run could not continue from them.
    if (report->PrintingAsSubReport() && !positionsKept_) {
        KeepPositions(masterKept_, detailKept_);
        positionsKept_ = true;
    }
    // A freed pipeline is no longer the engine's (Notify forgot it).
    if (masterPipeline && masterPipeline == master_.Pipeline())
        masterPipeline->RestoreState(masterStart);
    if (detailPipeline && detailPipeline == detail_.Pipeline())
        detailPipeline->RestoreState(detailStart);
}

// The flags are cleared before SetFirstPageNo, which may itself set Done when a page list holds no
// usable page; the loop is then not entered at all.
void TppEngine::GeneratePages() {
    SetDone(false);
    SetStopPrinting(false);
    SetLastBandGenerated(false);
    InitReport();
    GetReport()->SendGenerateStartNotify();
    SetFirstPageNo();
    while (!Done() && !StopRequested()) {
        SetSpaceUsed(0);
        // The bits must stand before the page is generated, since DecideDrawPage and SendPage read
        // them.
        SetPassBits();
        GeneratePage();
        // Comes before SetNextPageNo, because the test compares the page just made with the page
        // count.
        SignalEndOfPass();
        SetNextPageNo();
        ProcessMessages();
    }
}

void TppEngine::SetPassBits() {
    TppCustomReport* report = GetReport();
    ExcludeState(ppesFirstPass | ppesSecondPass);
    // A one-pass report stays in its first pass even when that pass is complete and a page is made
    // again. Only a two-pass report moves on to the second.
    if (report->PassSetting() == psOnePass || !FirstPassCompleted()) {
        IncludeState(ppesFirstPass);
        if (!firstPassStarted_) {
            firstPassStarted_ = true;
            report->DoOnStartFirstPass();
        }
    } else {
        IncludeState(ppesSecondPass);
        if (!secondPassStarted_) {
            secondPassStarted_ = true;
            report->DoOnStartSecondPass();
        }
    }
}

void TppEngine::SignalEndOfPass() {
    // The end of a pass is its last page, so nothing is signalled until the page count is final
    // and the current page equals it. The flags below keep each event to one per pass, even if the
    // last page is repeated.
    if (!FirstPassCompleted() || AbsolutePageNo() != AbsolutePageCount()) return;
    TppCustomReport* report = GetReport();
    if (InState(ppesFirstPass) && !firstPassEndSignalled_) {
        firstPassEndSignalled_ = true;
        report->DoOnEndFirstPass();
        ExcludeState(ppesFirstPass);
    } else if (InState(ppesSecondPass) && !secondPassEndSignalled_) {
        secondPassEndSignalled_ = true;
        report->DoOnEndSecondPass();
        ExcludeState(ppesSecondPass);
    }
}

// Pages are made in order without gaps, so a request may reach at most one page past the cache.
// With 4 pages cached, page 9 becomes page 5, or page 4 when backToLast is set.
int TppEngine::LimitToCache(int pageNo, bool backToLast) {
    DoGetCachedPageCount();
    if (pageNo > LastCachedPage() + 1) return backToLast ? LastCachedPage() : LastCachedPage() + 1;
    return pageNo;
}

void TppEngine::SetFirstPageNo() {
    int page = AbsolutePageNo();
    switch (pageRequest_->PageSetting()) {
    case psAll:
    case psFirstPage:
    case psPageRange:
        page = 1;
        break;
    case psPageList:
        pageListIndex_ = 0;
        // A list with no acceptable entry ends the run before its first page.
        if (!NextListedPage()) {
            SetDone(true);
            return;
        }
        page = pageRequest_->PageRequested();
        break;
    case psSinglePage:
        // The request is brought into range: page 12 of a finished 10-page report becomes 10, and
        // zero or less becomes 1.
        if (FirstPassCompleted() && AbsolutePageCount() < pageRequest_->PageRequested())
            pageRequest_->SetPageRequested(AbsolutePageCount());
        else if (pageRequest_->PageRequested() <= 0)
            pageRequest_->SetPageRequested(1);
        page = pageRequest_->PageRequested();
        break;
    case psLastPage:
        DoGetCachedPageCount();
        // While the page count is unknown, the search for the last page begins at the first page
        // not yet cached.
        page = FirstPassCompleted() ? AbsolutePageCount() : LastCachedPage() + 1;
        break;
    }
    SetAbsolutePageNo(std::max(LimitToCache(page, false), 1));
}

void TppEngine::SetNextPageNo() {
    if (Done()) return;
    int page = AbsolutePageNo();
    switch (pageRequest_->PageSetting()) {
    case psAll:
    case psPageRange:
        if (LastBandGenerated())
            SetDone(true);
        else
            ++page;
        break;
    case psPageList:
        if (NextListedPage())
            page = pageRequest_->PageRequested();
        else
            SetDone(true);
        break;
    // The requested page stays the goal while LimitToCache lets the loop advance one page at a
    // time. With 3 pages cached and page 7 asked for, the loop makes 4, 5, 6 and then 7, as each
    // one enters the cache. It ends only when the goal has been drawn.
    case psSinglePage:
        if (AbsolutePageNo() >= pageRequest_->PageRequested()) SetDone(DrawPage());
        if (!Done()) {
            if (FirstPassCompleted() && AbsolutePageCount() < pageRequest_->PageRequested())
                pageRequest_->SetPageRequested(AbsolutePageCount());
            page = pageRequest_->PageRequested();
        }
        break;
    case psFirstPage:
        SetDone(AbsolutePageNo() > 0);
        break;
    // The last page may first turn up undrawn, as it is known to be last only at its end. The page
    // number then stays the same and the page is generated again, this time with the first pass
    // complete and drawing allowed.
    case psLastPage:
        if (LastBandGenerated())
            SetDone(DrawPage());
        else
            ++page;
        break;
    }
    if (Done()) return;
    // Once the first pass is complete there is nothing beyond the cached pages, so the limit falls
    // back to the last of them instead of opening a new one.
    SetAbsolutePageNo(std::max(LimitToCache(page, FirstPassCompleted()), 1));
}

// Makes the entry the requested page even when it is refused; DecideDrawPage and the callers read
// it from there. Zero, negative numbers and, once the count is final, pages beyond it are refused.
bool TppEngine::ListedPageAccepted(int entry) {
    pageRequest_->SetPageRequested(StrToInt(pageRequest_->PageList()->Strings(entry)));
    const int page = pageRequest_->PageRequested();
    return page > 0 && (!FirstPassCompleted() || page <= AbsolutePageCount());
}

// For the list 2, 5 on a fresh report, entry 2 is accepted at once but stays current while page 1
// is made. After page 1 it is passed and page 2 follows. Entry 5 stays current through pages 3 and
// 4, and after page 5 the list is used up.
bool TppEngine::NextListedPage() {
    TStrings* list = pageRequest_->PageList();
    if (!list) return false;
    bool accepted = false;
    while (pageListIndex_ < list->Count() && !accepted) {
        accepted = ListedPageAccepted(pageListIndex_);
        // A page further ahead stays current until the pages before it exist.
        if (!accepted || pageRequest_->PageRequested() <= AbsolutePageCount() + 1) ++pageListIndex_;
    }
    return accepted;
}

void TppEngine::CheckGenerationComplete() {
    const int page = AbsolutePageNo();
    switch (pageRequest_->PageSetting()) {
    case psPageList: {
        TStrings* list = pageRequest_->PageList();
        // Looking at the next entry also makes it the requested page, so this check must come
        // after DecideDrawPage has used the current one.
        SetDone(!list || pageListIndex_ >= list->Count() || !ListedPageAccepted(pageListIndex_));
        break;
    }
    case psSinglePage:
        SetDone(page >= pageRequest_->PageRequested() && DrawPage());
        break;
    case psFirstPage:
        SetDone(page > 0 && DrawPage());
        break;
    case psAll:
    case psLastPage:
    case psPageRange:
        // Reaching the last band is not enough: a last page that was only calculated does not
        // complete the request.
        SetDone(LastBandGenerated() && DrawPage() && page == AbsolutePageCount());
        break;
    }
}

// --- one page -----------------------------------------------------------------------------------

void TppEngine::GeneratePage() {
    // The restored state comes first, because the section bits, listIndex_ and bandIndex_ read
    // below tell where this page resumes.
    DoRestoreCache();
    RestorePipelineStates();
    // A section that runs over several pages continues at the band it stopped in, without title,
    // page style or header bands.
    if (InState(ppesSectionStarting) || InState(ppesSectionGenerating)) {
        StartPage();
        inherited::SetPageStarted(false);
        GenerateBands(listIndex_, bandIndex_);
        return;
    }
    StartNewPage();
    // A page that resumes in group footers still belongs to the group that ended, so the record
    // and the break values are left alone there.
    if (listIndex_ != blGroupFooter) {
        SyncRecord();
        for (IppGroupGeneration* group : Groups())
            group->InitBreakValue();
    }
    switch (listIndex_) {
    case blHeader:
    case blTitle:
    case blColumnHeader:
    case blDetail:
        // A page broken among the details goes back to the first group header, so that group
        // headers get their turn again above the remaining details.
        listIndex_ = blGroupHeader;
        bandIndex_ = 0;
        break;
    case blGroupHeader:
        bandIndex_ = 0;
        break;
    case blGroupFooter:
        if (!columnar_) ContinueGroupFooters();
        break;
    default:
        break;
    }
    GenerateBands(listIndex_, bandIndex_);
}

void TppEngine::StartNewPage() {
    inherited::SetPageStarted(false);
    // Generating the title and header bands moves the list position, so the place to resume is
    // saved here and put back once the headers are done.
    const int listIndex = listIndex_;
    const int bandIndex = bandIndex_;
    StartPage();
    if (!pageComplete_) {
        IncludePendingBands(ppbk::Header);
        GenerateBandList(blPageStyle, 0, false);
        ExcludePendingBands(ppbk::Header);
    }
    if (BandKindsPending(ppbk::Title)) {
        listIndex_ = blTitle;
        GenerateBandList(blTitle, 0, false);
        // If the title filled the page, its pending bit stays set and the title is taken up again
        // on the next page; the page headers are skipped on this one.
        if (!pageComplete_) ExcludePendingBands(ppbk::Title);
    }
    if (!pageComplete_) {
        IncludePendingBands(ppbk::Header);
        listIndex_ = blHeader;
        GenerateBandList(blHeader, 0, false);
        listIndex_ = listIndex;
        bandIndex_ = bandIndex;
    }
    std::fill(columnsStarted_.begin(), columnsStarted_.end(), false);
    std::fill(columnsFinished_.begin(), columnsFinished_.end(), false);
}

void TppEngine::StartPage() {
    TppCustomReport* report = GetReport();
    // The detail band's count is kept per page.
    if (TppCustomBand* detail = GetDetailBand()) detail->SetCount(0);
    if (AbsolutePageNo() == 1) SendEventToSubscribers(this, ppevReportStart, nullptr);
    report->DoOnStartPage();
    if (AbsolutePageNo() == 1) IncludePendingBands(ppbk::Detail);

    const TppPageDef* pageDef = GetPage()->GetPageDef();
    const int top = pageDef->mmMarginTop();
    // The area spans the width between the margins but starts with no height: top and bottom are
    // both the top margin. A width of 210000 with side margins of 6000 gives 6000 to 204000.
    SetLayoutArea(pageDef->mmMarginLeft(), top, pageDef->mmWidth() - pageDef->mmMarginRight(), top);

    SetFirstDetailBandPrinted(false);
    allColumnsStarted_ = false;
    columnStartPosition_ = 0;
    pageComplete_ = false;
    SetCurrentColumn(0);
    SetPageBandCount(1);

    // Only a page not seen before raises the count. A repeated page or one of the second pass
    // leaves it, and the groups' page numbers, unchanged.
    if (!FirstPassCompleted() && AbsolutePageCount() < AbsolutePageNo()) {
        SetAbsolutePageCount(AbsolutePageNo());
        if (ControlGroup()) UpdateGroupFirstPages();
    }

    GetPage()->RecycleDrawCommands();
    SetDrawPage(false);
    // Devices learn that a page is being calculated.
    SendPage();
    // Must follow the sending above, which needs the flag off, and come before the loop, which
    // hands the result to every band.
    DecideDrawPage();
    for (int i = 0; i < report->BandCount(); ++i) {
        TppBand* band = report->Bands(i);
        band->SetDrawPage(DrawPage());
        band->StartPage();
    }
}

void TppEngine::UpdateGroupFirstPages() {
    TppCustomReport* report = GetReport();
    // No new group can begin while group footers or the summary print, so first pages are left
    // alone then.
    if (listIndex_ != blGroupFooter && listIndex_ != blSummary) {
        for (int i = 0; i < report->GroupCount(); ++i) {
            TppGroup* group = report->Groups(i);
            auto* generation = dynamic_cast<IppGroupGeneration*>(group);
            if (!generation || !generation->ResetPageNo()) continue;
            auto* header = dynamic_cast<IppGroupHeaderGeneration*>(group->HeaderBand());
            auto* headerBand = dynamic_cast<TppCustomBand*>(group->HeaderBand());
            // A header that is about to print starts its group on this page. One in overflow is
            // only being continued, and its group keeps the first page it has.
            const bool breakPending =
                header && header->GetGeneration() && headerBand && !headerBand->GetOverFlow();
            if (BandKindsPending(ppbk::Title) || breakPending)
                generation->SetFirstPageNo(AbsolutePageNo());
        }
    }
    if (InState(ppesSectionStarting) || InState(ppesSectionGenerating)) {
        // While a section prints, only a section sub-report that keeps page numbers counts.
        const auto& list = bandLists_[static_cast<size_t>(std::clamp(listIndex_, 0, blCount - 1))];
        TppCustomBand* band = bandIndex_ >= 0 && bandIndex_ < static_cast<int>(list.size())
                                  ? list[static_cast<size_t>(bandIndex_)]
                                  : nullptr;
        TComponent* current = band ? band->GetCurrentObject() : nullptr;
        // For anything but a sub-report whose ResetPageNo is off, the section's pages do not count
        // towards the groups' page numbers.
        if (!current ||
            !ppClassDescendsFrom(current->ClassType(), QStringLiteral("TppSubReport")) ||
            ppGetOrdPropValue(current, QStringLiteral("ResetPageNo")) != 0)
            return;
    }
    for (IppGroupGeneration* group : Groups())
        if (group->ResetPageNo()) group->UpdateCachedPageNos();
}

void TppEngine::DecideDrawPage() {
    TppCustomReport* report = GetReport();
    TppCustomReport* main = report->GetMainReport();
    // The main report's pass setting rules, so a nested report draws in the same pass as the
    // report around it.
    const TppPassSettingType passSetting = (main ? main : report)->PassSetting();
    bool drawn = false;
    if (InState(ppesFirstPass) && passSetting == psOnePass)
        drawn = true;
    else if (InState(ppesSecondPass) && passSetting == psTwoPass)
        drawn = true;
    else if (InState(ppesFirstPass) && passSetting == psTwoPass)
        drawn = AbsolutePageNo() == pageRequest_->PageRequested();
    // Pages the publisher keeps are drawn whatever was asked.
    const bool kept = drawn && report->Publisher() && report->Publisher()->CachePages();
    // Otherwise the request narrows the choice. When page 5 alone is asked for, pages 1 to 4 are
    // generated but not drawn.
    if (!kept) {
        switch (pageRequest_->PageSetting()) {
        case psPageList:
        case psSinglePage:
            drawn = pageRequest_->PageRequested() == AbsolutePageNo();
            break;
        case psFirstPage:
            drawn = AbsolutePageNo() == 1;
            break;
        case psLastPage:
            drawn = FirstPassCompleted() && AbsolutePageNo() == AbsolutePageCount();
            break;
        // No narrowing takes place for a page range here: its pages are drawn just as for the
        // whole report.
        case psAll:
        case psPageRange:
            break;
        }
    }
    SetDrawPage(drawn);
}

// Runs twice for each page: from StartPage with drawing off, and from EndPage with the finished
// page. The fields are filled anew each time, since the page count and the last-page mark may have
// changed in between.
void TppEngine::SendPage() {
    TppCustomReport* report = GetReport();
    TppPage* page = GetPage();
    page->SetAbsolutePageNo(AbsolutePageNo());
    page->SetAbsolutePageCount(AbsolutePageCount());
    auto* control = ControlGroup();
    if (control) page->SetControlGroupBreakNo(control->BreakNo());
    page->SetDocumentName(report->PrinterSetup()->DocumentName());
    page->SetFirstPage(AbsolutePageNo() == 1);
    page->SetLanguageIndex(report->LanguageIndex());
    page->SetLastPage(LastBandGenerated() && AbsolutePageNo() == AbsolutePageCount());
    page->SetPassSetting(report->PassSetting());
    // While a section prints, the page keeps the number and count it already carries.
    if (!InState(ppesSectionStarting) && !InState(ppesSectionGenerating) &&
        !InState(ppesSectionEnding)) {
        page->SetPageNo(GetPageNo());
        page->SetPageCount(GetPageCount());
    }
    page->SetPrintDateTime(PrintDateTime());
    const bool onePass = report->PassSetting() == psOnePass;
    // A one-pass report has no later version of a page, so its pages are final in the first pass.
    // With two passes only a drawn page of the second is.
    page->SetFinal((onePass && InState(ppesFirstPass)) ||
                   (!onePass && InState(ppesSecondPass) && DrawPage()));
    page->SetCalculation(!DrawPage());
    page->SetProducer(report);
    DoSendPage();
    // A device freed the report: the run ends quietly.
    if (IsDestroying()) Abort();
}

void TppEngine::EndPage() {
    TppCustomReport* report = GetReport();
    pageComplete_ = true;
    // Saved before the step back and the footers below can change the current position.
    if (!columnar_) SavePageStartPositions();
    // The page's last record shows in its footer; the next page starts after it.
    if (Recalculate() && !columnar_) StepBackRecord();
    report->NotifyBandsPageEnded();
    // The pending bit, cleared at the very end of this method, keeps the footers from being
    // started again while they print. A section page gets none.
    if (!BandKindsPending(ppbk::Footer) && !InState(ppesSectionGenerating) &&
        !InState(ppesSectionEnding)) {
        IncludePendingBands(ppbk::Footer);
        GenerateBandList(blFooter, 0, false);
    }
    DoEndPage();
    // The page end let the outline grow; the page carries it as it stands now.
    if (!InSubReportRole())
        if (auto* main = dynamic_cast<TppReport*>(report)) main->RefreshOutline();
    // The first pass is complete only when the data is used up and the last band is out. This is
    // settled before the page is sent and checked, as both depend on it.
    if (InState(ppesFirstPass) && AllDataTraversed() && LastBandGenerated()) {
        SetFirstPassCompleted(true);
        SendEventToSubscribers(this, ppevReportEnd, nullptr);
        if (!InSubReportRole() && mainReportStarted_) report->FirstPassCompleted();
    }
    // Only now is it certain that this is the last page. Its bands must go before SendPage, so
    // that the devices receive the page without them.
    if (FirstPassCompleted() && AbsolutePageNo() == AbsolutePageCount() && LastBandGenerated() &&
        DrawPage())
        RemoveBandsNotOnLastPage();
    if (InState(ppesNoData) && SpaceUsed() > 0) NoDataAtPageEnd();
    SendPage();
    CheckGenerationComplete();
    DoAfterSendPage();
    ExcludePendingBands(ppbk::Footer);
}

namespace {
// Page bands without the setting print on every page.
bool PrintsOnLastPage(TppBand* band) {
    const QString name = QStringLiteral("PrintOnLastPage");
    return !ppHasProperty(band, name) || ppGetOrdPropValue(band, name) != 0;
}
} // namespace

void TppEngine::RemoveBandsNotOnLastPage() {
    TppPage* page = GetPage();
    // Commands are gathered first and freed after both loops, because taking one off the page
    // during a loop would shift the indexes being walked.
    std::vector<TppDrawCommand*> removed;
    auto bandOf = [](TppDrawCommand* command) { return command->Band(); };
    auto isType = [&](TppDrawCommand* command, std::initializer_list<int> types) {
        auto* band = dynamic_cast<TppBand*>(bandOf(command));
        if (!band) return false;
        return std::find(types.begin(), types.end(), band->GetBandType()) != types.end();
    };
    auto gather = [&](TppCustomBand* band) {
        for (int i = 0; i < page->GetDrawCommandCount(); ++i)
            if (page->GetDrawCommand(i)->Band() == band) removed.push_back(page->GetDrawCommand(i));
    };
    int height = 0;
    for (TppCustomBand* header : bandLists_[blHeader]) {
        if (!header) continue;
        height = std::max(height, header->GetSpaceUsed());
        if (PrintsOnLastPage(header)) continue;
        gather(header);
        // The rest of the page closes the gap left by the header. With a header 20000 high
        // removed, a detail text at 50000 moves up to 30000; titles, footers and column footers
        // stay where they are.
        for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
            TppDrawCommand* command = page->GetDrawCommand(i);
            if (command->Band() == header ||
                isType(command, {ppbtTitle, ppbtFooter, ppbtColumnFooter}))
                continue;
            command->SetTop(command->Top() - height);
        }
    }
    int below = 0;
    for (TppCustomBand* footer : bandLists_[blFooter]) {
        if (!footer) continue;
        below = footer->GetSpaceUsed() > below ? footer->GetSpaceUsed() : footer->mmHeight();
        if (PrintsOnLastPage(footer)) continue;
        gather(footer);
        // With the footer gone, the column footers above it move down towards the page's end.
        for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
            TppDrawCommand* command = page->GetDrawCommand(i);
            if (isType(command, {ppbtColumnFooter})) command->SetTop(command->Top() + below);
        }
    }
    for (TppDrawCommand* command : removed) {
        // The command is taken off the page before it is freed, so the page holds no pointer to a
        // deleted command.
        command->SetPage(nullptr);
        command->Free();
    }
}
