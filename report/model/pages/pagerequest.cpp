/*
 * Decides page by page whether a device gets a page and whether that page ends its request. Both
 * tests compare the stored setting with the page's absolute number and its first and last flags.
 * IsRequestedPage can also correct pageRequested_, which IsLastRequestedPage then compares with,
 * so a page goes through the tests in that order. Merge folds another request into this one,
 * growing single pages into a list and, where a list cannot serve, into all pages.
 */
#include "report/model/pages/pagerequest.h"

#include "platform/core/lists.h"
#include "report/model/pages/page.h"

RL_DEFINE_CLASS(TppPageRequest) {
    b.Property("PageSetting", &TppPageRequest::PageSetting, &TppPageRequest::SetPageSetting)
        .Default(psAll);
    b.Property("PageRequested", &TppPageRequest::PageRequested, &TppPageRequest::SetPageRequested)
        .Default(1);
    b.Property("PageList", &TppPageRequest::PageList, &TppPageRequest::SetPageList);
    b.Property("PageRange", &TppPageRequest::PageRange, &TppPageRequest::SetPageRange)
        .Default(prAll);
}

TppPageRequest::TppPageRequest() : pageList_(new TStringList) {}

TppPageRequest::~TppPageRequest() {
    FreeAndNil(pageList_);
}

TStrings* TppPageRequest::PageList() const {
    return pageList_;
}

void TppPageRequest::SetPageList(TStrings* value) {
    if (value)
        pageList_->Assign(*value);
    else
        pageList_->Clear();
}

void TppPageRequest::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppPageRequest*>(source);
    if (!other || other == this) return;
    pageSetting_ = other->pageSetting_;
    pageRequested_ = other->pageRequested_;
    pageList_->Assign(*other->pageList_);
    pageRange_ = other->pageRange_;
}

void TppPageRequest::Clear() {
    pageSetting_ = psAll;
    pageRequested_ = 1;
    pageList_->Clear();
    pageRange_ = prAll;
}

bool TppPageRequest::InPageList(int pageNo) const {
    return pageList_->IndexOf(QString::number(pageNo)) >= 0;
}

void TppPageRequest::AddToList(int pageNo) {
    pageList_->Add(QString::number(pageNo));
}

bool TppPageRequest::IsRequestedPage(const TppPage* page) {
    if (!page) return false;
    int no = page->AbsolutePageNo();
    bool result = false;
    switch (pageSetting_) {
    case psAll:
        result = true;
        break;
    case psPageList:
        result = InPageList(no);
        break;
    case psSinglePage:
        // With page 12 wanted of a 10-page report, pages 1 to 9 fail; at page 10 the count 10 is
        // below 12 and LastPage holds, so the request becomes 10 and that page matches.
        if (page->AbsolutePageCount() < pageRequested_ && page->LastPage())
            pageRequested_ = page->AbsolutePageCount();
        else if (pageRequested_ < 1 && no == 1)
            pageRequested_ = 1;
        result = no == pageRequested_;
        break;
    case psFirstPage:
        result = page->FirstPage();
        break;
    case psLastPage:
        result = page->LastPage();
        break;
    case psPageRange:
        break;
    }
    // Odd or even only narrows the setting's answer: a first-page request with prEvenPages gives
    // false for page 1.
    if (pageRange_ == prOddPages) return result && no % 2 != 0;
    if (pageRange_ == prEvenPages) return result && no % 2 == 0;
    return result;
}

bool TppPageRequest::IsLastRequestedPage(const TppPage* page) const {
    if (!page) return false;
    int no = page->AbsolutePageNo();
    switch (pageSetting_) {
    case psAll:
    case psLastPage:
        return page->LastPage();
    case psPageList: {
        int index = pageList_->IndexOf(QString::number(no));
        // Judged by place in the list, not by size: of the entries 2 and 5, page 5 has index 1,
        // and 1 + 1 equals the count.
        return index >= 0 && index + 1 == pageList_->Count();
    }
    case psSinglePage:
        return no == pageRequested_;
    case psFirstPage:
        return page->FirstPage();
    case psPageRange:
        return false;
    }
    return false;
}

void TppPageRequest::Merge(const TppPageRequest* other) {
    if (!other || other == this) return;
    TppPageSettingType theirs = other->pageSetting_;
    if (theirs != psSinglePage && theirs != psFirstPage) {
        pageSetting_ = psAll;
        return;
    }
    // Single page 3 merged with single page 7 becomes the list 3, 7. A first-page request enters
    // the list through its pageRequested_, which has to be 1 there.
    if ((pageSetting_ == psSinglePage && pageRequested_ != other->pageRequested_) ||
        (pageSetting_ == psFirstPage && other->pageRequested_ != 1)) {
        pageSetting_ = psPageList;
        AddToList(pageRequested_);
        AddToList(other->pageRequested_);
    } else if (pageSetting_ == psPageList) {
        // A number added twice would upset IsLastRequestedPage: in the list 5, 5 the first match
        // has index 0, never the last place.
        if (!InPageList(other->pageRequested_)) AddToList(other->pageRequested_);
    } else if (pageSetting_ == psLastPage) {
        // The last page's number is not known yet, so no page list can hold both: all
        // pages cover the last page and the other's page.
        pageSetting_ = psAll;
    }
}
