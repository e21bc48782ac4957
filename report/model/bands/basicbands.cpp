/*
 * Registers the published properties of the report-level bands and decides on which pages, and at
 * what height, each of them prints. The classes plug into the loop of TppCustomBand::Generate:
 * CheckPrintCondition runs before the first pass and can end the generation at once,
 * CalcPageBottom places each pass, and CheckNewPage runs last. Setting GenerationComplete means
 * there is nothing to print now, while OutOfSpace ends the loop for want of room on this page. The
 * title and summary each keep a flag for their forced page break, which outlives a call of
 * Generate and goes into the cache record.
 */
#include "report/model/bands/basicbands.h"

#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/model/bands/detailband.h"
#include "report/model/cache/cacheable.h"
#include "report/model/customengine.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/report/childreport.h"

RL_DEFINE_CLASS(TppBasicBand) {
    b.Abstract();
}

RL_DEFINE_CLASS(TppPageBand) {
    b.Abstract();
    b.Property("PrintOnFirstPage", &TppPageBand::PrintOnFirstPage,
               &TppPageBand::SetPrintOnFirstPage)
        .Default(true);
    b.Property("PrintOnLastPage", &TppPageBand::PrintOnLastPage, &TppPageBand::SetPrintOnLastPage)
        .Default(true);
}

RL_DEFINE_CLASS(TppHeaderBand) {
    using B = TppHeaderBand;
    // Not stored under this name, as TppBand::DefineProperties already streams the length as
    // mmBottomOffset.
    b.Property("BottomOffset", &B::GetBottomOffset, &B::SetBottomOffset)
        .Stored(false)
        .Range(&B::BottomOffsetRange);
    b.Property("PrintHeight", &B::PrintHeight, &B::SetPrintHeight).Default(phStatic);
    b.Property("PrintPosition", &B::GetPrintPosition, &B::SetPrintPosition)
        .Stored(false)
        .Range(&TppCustomBand::PrintPositionRange);
}

RL_DEFINE_CLASS(TppFooterBand) {
    // The setter named here is the footer's own empty override, so assigning the property changes
    // nothing.
    b.Property("PrintHeight", &TppFooterBand::PrintHeight, &TppFooterBand::SetPrintHeight)
        .Default(phStatic);
}

RL_DEFINE_CLASS(TppReportBand) {
    using B = TppReportBand;
    b.Abstract();
    b.Property("BottomOffset", &B::GetBottomOffset, &B::SetBottomOffset)
        .Stored(false)
        .Range(&B::BottomOffsetRange);
    b.Property("NewPage", &B::NewPage, &B::SetNewPage).Default(false);
    b.Property("PrintHeight", &B::PrintHeight, &B::SetPrintHeight).Default(phStatic);
    b.Property("PrintPosition", &B::GetPrintPosition, &B::SetPrintPosition)
        .Stored(false)
        .Range(&TppCustomBand::PrintPositionRange);
}

RL_DEFINE_CLASS(TppTitleBand) {}
RL_DEFINE_CLASS(TppSummaryBand) {}

RL_DEFINE_CLASS(TppColumnHeaderBand) {
    using B = TppColumnHeaderBand;
    b.Property("BottomOffset", &B::GetBottomOffset, &B::SetBottomOffset)
        .Stored(false)
        .Range(&B::BottomOffsetRange);
    b.Property("PrintHeight", &B::PrintHeight, &B::SetPrintHeight).Default(phStatic);
    b.Property("PrintPosition", &B::GetPrintPosition, &B::SetPrintPosition)
        .Stored(false)
        .Range(&TppCustomBand::PrintPositionRange);
}

RL_DEFINE_CLASS(TppColumnFooterBand) {
    b.Property("PrintHeight", &TppColumnFooterBand::PrintHeight,
               &TppColumnFooterBand::SetPrintHeight)
        .Default(phStatic);
}

// The engine must already have a page with a definition, as neither is tested. A page 297000 high
// with a bottom margin of 6350 gives 290650.
int ppPageBottomOf(TppCustomEngine* engine) {
    const TppPageDef* pageDef = engine->GetPage()->GetPageDef();
    return pageDef->mmHeight() - pageDef->mmMarginBottom();
}

// --- basic band ---------------------------------------------------------------------------------

TppBasicBand::TppBasicBand(TComponent* owner) : TppCustomBand(owner) {}

QString TppBasicBand::GetDefaultCaption() {
    return ppGetLanguageText(CaptionIndex());
}

// --- page header and footer ---------------------------------------------------------------------

TppPageBand::TppPageBand(TComponent* owner) : TppBasicBand(owner) {}

// The flag is stored before the reset and the notification, so code run by either already reads
// the new value.
void TppPageBand::SetPrintOnFirstPage(bool value) {
    if (!Report() || value == printOnFirstPage_) return;
    printOnFirstPage_ = value;
    ResetReport();
    PropertyChanged();
}

void TppPageBand::SetPrintOnLastPage(bool value) {
    if (!Report() || value == printOnLastPage_) return;
    printOnLastPage_ = value;
    ResetReport();
    PropertyChanged();
}

// The last page is recognised differently in each pass. The first pass goes by signs that the
// report is ending: the last band is generated or the summary is under way. The second compares
// page numbers: with PrintOnLastPage off and 5 pages counted, page 5 is skipped and page 4 is not.
void TppPageBand::CheckPrintCondition() {
    TppCustomEngine* engine = Report() ? Report()->Engine() : nullptr;
    bool skip = !engine;
    if (engine) {
        const bool firstPage = engine->AbsolutePageNo() == 1;
        const bool reportEnding = engine->LastBandGenerated() || engine->InState(ppesSummary);
        skip = (!printOnFirstPage_ && firstPage) ||
               (!printOnLastPage_ && engine->InState(ppesFirstPass) && reportEnding) ||
               (!printOnLastPage_ && engine->InState(ppesSecondPass) &&
                engine->AbsolutePageNo() == engine->AbsolutePageCount());
    }
    // Generate clears this flag just before the hook, so setting it here makes the loop end before
    // its first pass: no print events run and no band is counted.
    if (skip) SetGenerationComplete(true);
}

TppHeaderBand::TppHeaderBand(TComponent* owner) : TppPageBand(owner) {
    SetCaptionIndex(193);
}

TppFooterBand::TppFooterBand(TComponent* owner) : TppPageBand(owner) {
    SetCaptionIndex(190);
}

// Works upwards from the page bottom: with a bottom of 290650 and a height of 10000 the footer
// starts at 280650. The inherited method is not called, so neither the bottom offset nor the test
// for lack of space applies; the layout area supplies only the left and right edges.
void TppFooterBand::CalcPageBottom() {
    TppCustomEngine* engine = GetEngine();
    const int pageBottom = ppPageBottomOf(engine);
    const int start = pageBottom - mmHeight();
    SetPageBottom(pageBottom);
    SetStartingPosition(start);
    const TRect& area = engine->LayoutArea();
    StartPrintArea(TRect{area.Left, start, area.Right, start + mmHeight()});
}

// --- title and summary --------------------------------------------------------------------------

TppReportBand::TppReportBand(TComponent* owner) : TppBasicBand(owner) {
    // Replaces the size set by the TppCustomBand constructor, because this record also holds the
    // flag at offset 18.
    SetCacheRecordSize(ppCacheRecordSize::ReportBand);
}

void TppReportBand::SetNewPage(bool value) {
    if (!Report() || value == newPage_) return;
    newPage_ = value;
    ResetReport();
    PropertyChanged();
}

void TppReportBand::Init() {
    inherited::Init();
    pageBreakDone_ = false;
}

void TppReportBand::WriteCacheFields(TppCacheRecord& record) const {
    inherited::WriteCacheFields(record);
    // Offset 18 follows the last field of TppCustomBand, at 17. ReadCacheFields must use the same
    // offset.
    record.SetBoolean(18, pageBreakDone_);
}

void TppReportBand::ReadCacheFields(const TppCacheRecord& record) {
    inherited::ReadCacheFields(record);
    pageBreakDone_ = record.GetBoolean(18);
}

TppTitleBand::TppTitleBand(TComponent* owner) : TppReportBand(owner) {
    SetCaptionIndex(195);
}

// With NewPage on, the title goes through Generate twice. The first call enters the title state
// and prints, after which CheckNewPage records the break; the second finds the break done, leaves
// the state and completes without printing.
void TppTitleBand::CheckPrintCondition() {
    if (!NewPage()) return;
    TppCustomEngine* engine = GetEngine();
    if (PageBreakDone()) {
        SetGenerationComplete(true);
        engine->ExcludeState(ppesTitle);
    } else {
        engine->IncludeState(ppesTitle);
    }
}

TppBand* TppTitleBand::CheckNewPage() {
    if (NewPage() && !PageBreakDone()) {
        SetPageBreakDone(true);
        // Only a visible title claims to be out of space; a hidden one has its break marked as
        // done but forces no new page.
        if (Visible()) SetOutOfSpace(true);
    } else {
        GetEngine()->ExcludeState(ppesTitle);
    }
    return inherited::CheckNewPage();
}

TppSummaryBand::TppSummaryBand(TComponent* owner) : TppReportBand(owner) {
    SetCaptionIndex(194);
}

void TppSummaryBand::CheckPrintCondition() {
    TppCustomEngine* engine = GetEngine();
    // Set even when the method returns early below, since TppPageBand::CheckPrintCondition reads
    // this state to recognise the last page in the first pass.
    engine->IncludeState(ppesSummary);
    // After the forced break this hook runs again for the same summary. Returning here keeps the
    // group's break number from being lowered twice: 4 becomes 3 and stays 3.
    if (NewPage() && PageBreakDone()) return;
    // The summary's pages count as pages of the last instance of the page-number group.
    auto* group = dynamic_cast<TppGroup*>(engine->PageNoResetGroup());
    if (group && !GetOverFlow() && !GetPartialGeneration()) group->SetBreakNo(group->BreakNo() - 1);
}

// On the first call with NewPage on, a visible summary gives up before it has a print area, so
// Generate lays out nothing and the band is tried again with the break done. With several columns,
// it prints only from the left margin.
void TppSummaryBand::CalcPageBottom() {
    if (NewPage() && !PageBreakDone()) {
        SetPageBreakDone(true);
        if (Visible()) SetOutOfSpace(true);
        return;
    }
    TppCustomReport* report = Report();
    if (!report || report->Columns() < 2) {
        inherited::CalcPageBottom();
        return;
    }
    TppCustomEngine* engine = GetEngine();
    auto* detail = dynamic_cast<TppDetailBand*>(report->GetBand(ppbtDetail, 0));
    if (detail && detail->ColumnTraversal() == ctLeftToRight) {
        // Must come before the inherited call, which takes the print area from the engine's layout
        // area.
        engine->MoveToLeftMargin();
        inherited::CalcPageBottom();
    } else if (engine->LayoutArea().Left == engine->GetPage()->GetPageDef()->mmMarginLeft()) {
        inherited::CalcPageBottom();
    } else {
        // Waits for a page whose first column is free.
        SetOutOfSpace(true);
    }
}

void TppSummaryBand::PageEnded() {
    inherited::PageEnded();
    // The state lasts until the page ends, so a page band generated after the summary on the same
    // page still sees it. CheckPrintCondition sets it again if the summary goes on.
    if (TppCustomEngine* engine = Report() ? Report()->Engine() : nullptr)
        engine->ExcludeState(ppesSummary);
}

// --- column header and footer -------------------------------------------------------------------

TppColumnHeaderBand::TppColumnHeaderBand(TComponent* owner) : TppBasicBand(owner) {
    SetCaptionIndex(188);
    SetmmHeight(0);
}

TppColumnFooterBand::TppColumnFooterBand(TComponent* owner) : TppBasicBand(owner) {
    SetCaptionIndex(187);
    SetmmHeight(0);
}

// The footer begins where the engine's column space ends: with that bottom at 270000 and a height
// of 5000 it covers 270000 to 275000. Its own page bottom is the printable one, and it does not
// test whether it fits.
void TppColumnFooterBand::CalcPageBottom() {
    TppCustomEngine* engine = GetEngine();
    const int start = engine->GetPageBottom();
    SetPageBottom(ppPageBottomOf(engine));
    SetStartingPosition(start);
    const TRect& area = engine->LayoutArea();
    StartPrintArea(TRect{area.Left, start, area.Right, start + mmHeight()});
}

// Runs before CalcSpaceUsed, so a print area replaced here is already in the state when the used
// space is worked out.
void TppColumnFooterBand::FinishGenerate() {
    TppCustomReport* report = Report();
    if (GetSpaceUsed() == 0 && report &&
        (dynamic_cast<TppChildReport*>(report) || report->PrintingAsSubReport()))
        SetPrintArea(GetEngine()->LayoutArea());
    inherited::FinishGenerate();
}
