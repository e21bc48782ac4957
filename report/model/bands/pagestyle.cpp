/*
 * Decides for each page whether the page style prints, and places it from the top margin down. The
 * setters refuse changes while the main report prints and otherwise pass them on through Changed.
 * During generation StartGeneration turns the answer of IsPageSelected into the band's visibility,
 * CalcPageBottom saves the engine's layout area and opens the print area, and EndGeneration works
 * from that saved area, so it needs CalcPageBottom to have run first.
 */
#include "report/model/bands/pagestyle.h"

#include "platform/core/lists.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/utils.h"
#include "report/model/customengine.h"
#include "report/model/pages/page.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppPageStyle) {
    using B = TppPageStyle;
    b.Property("EndPage", &B::EndPage, &B::SetEndPage).Default(0);
    b.Property("PageList", &B::PageList, &B::SetPageList);
    b.Property("PageSetting", &B::PageSetting, &B::SetPageSetting).Default(psAll);
    b.Property("SinglePage", &B::SinglePage, &B::SetSinglePage).Default(0);
    b.Property("StartPage", &B::StartPage, &B::SetStartPage).Default(0);
    // After PageSetting: a stored page list selects psPageList whatever was stored before.
    b.Property("ValidPages", &B::ValidPages, &B::SetValidPages);
}

TppPageStyle::TppPageStyle(TComponent* owner) : TppBasicBand(owner) {
    SetCaptionIndex(691);
}

void TppPageStyle::BeforeDestruction() {
    delete pageList_;
    // Cleared because PageList makes a new list when it finds null; a stale pointer would be
    // handed out instead.
    pageList_ = nullptr;
    inherited::BeforeDestruction();
}

QString TppPageStyle::GetRank() {
    return ppRankKey(IsMainReportPrinting() ? 0 : 10);
}

// --- settings -----------------------------------------------------------------------------------

void TppPageStyle::Changed() {
    PropertyChanged();
    ResetReport();
}

void TppPageStyle::SetPageSetting(TppPageSettingType value) {
    if (Ignored() || value == pageSetting_) return;
    pageSetting_ = value;
    Changed();
}

void TppPageStyle::SetSinglePage(int value) {
    if (Ignored() || value == singlePage_) return;
    singlePage_ = value;
    Changed();
}

void TppPageStyle::SetStartPage(int value) {
    if (Ignored() || value == startPage_) return;
    startPage_ = value;
    Changed();
}

void TppPageStyle::SetEndPage(int value) {
    if (Ignored() || value == endPage_) return;
    endPage_ = value;
    Changed();
}

TStrings* TppPageStyle::PageList() const {
    if (!pageList_) pageList_ = new TStringList;
    return pageList_;
}

void TppPageStyle::SetPageList(TStrings* value) {
    if (Ignored()) return;
    // A null list empties the entries but keeps the list object, so pointers handed out by
    // PageList stay good.
    if (value)
        PageList()->Assign(value);
    else
        PageList()->Clear();
    Changed();
}

void TppPageStyle::SetValidPages(const QString& value) {
    if (Ignored() || value == validPages_) return;
    // A text that is no page list raises before anything changed.
    TStringList pages;
    ppParsePageList(value, &pages, false);
    validPages_ = value;
    PageList()->Assign(&pages);
    // An empty list selects nothing: a state read back whole holds one.
    if (!value.isEmpty()) SetPageSetting(psPageList);
    Changed();
}

bool TppPageStyle::IsPageSelected() const {
    TppCustomReport* report = Report();
    TppCustomReport* main = report ? report->GetMainReport() : nullptr;
    // The page number is the main report's, so a style inside a subreport counts the same pages;
    // without a report the page is 0.
    if (!main) main = report;
    const int page = main ? main->AbsolutePageNo() : 0;
    switch (pageSetting_) {
    case psAll:
        // StartGeneration writes the result back to Visible, so this setting keeps the value as it
        // stands while the others overwrite it.
        return Visible();
    case psPageList:
        // Entries are compared as text: a list given to SetPageList must hold its numbers in the
        // form ppRankKey makes.
        return PageList()->IndexOf(ppRankKey(page)) >= 0;
    case psSinglePage:
        return page == singlePage_;
    case psFirstPage:
        return page == 1;
    case psLastPage: {
        TppCustomEngine* engine = main ? main->Engine() : nullptr;
        // The page count is trusted only after the first pass, so no page counts as the last one
        // before that.
        return engine && engine->FirstPassCompleted() && page == main->AbsolutePageCount();
    }
    case psPageRange:
        // Both ends belong to the range: 3 and 5 select pages 3, 4 and 5. With the defaults of 0
        // and 0, no page from 1 up is selected.
        return page >= startPage_ && page <= endPage_;
    }
    return false;
}

// --- generation ---------------------------------------------------------------------------------

void TppPageStyle::StartGeneration() {
    // Set before the inherited step, so that the base starts with this page's visibility and not
    // the previous page's.
    SetVisible(IsPageSelected());
    inherited::StartGeneration();
}

void TppPageStyle::CalcPageBottom() {
    TppCustomEngine* engine = GetEngine();
    savedLayoutArea_ = engine->LayoutArea();
    const TppPageDef* pageDef = engine->GetPage()->GetPageDef();
    const int top = pageDef->mmMarginTop();
    SetPageBottom(pageDef->mmHeight() - pageDef->mmMarginBottom());
    SetStartingPosition(top);
    // The width comes from the layout area, the height from the band: a top margin of 6350 and a
    // band height of 10000 give a print area from 6350 to 16350.
    StartPrintArea(TRect{savedLayoutArea_.Left, top, savedLayoutArea_.Right, top + mmHeight()});
}

void TppPageStyle::EndGeneration() {
    inherited::EndGeneration();
    // A band that overflows is left incomplete.
    if (!GetOverFlow()) SetGenerationComplete(true);
    TppCustomEngine* engine = GetEngine();
    engine->SetSpaceUsed(GetPrintArea().Bottom);
    engine->SetLayoutArea(savedLayoutArea_.Left, savedLayoutArea_.Top, savedLayoutArea_.Right,
                          savedLayoutArea_.Top);
}
