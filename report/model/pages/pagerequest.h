#pragma once
// TppPageRequest: which pages a device wants. The publisher merges the requests of all
// its devices into one.

#include "platform/core/persistent.h"
#include "report/foundation/types.h"

class TStrings;
class TStringList;
class TppPage;

class TppPageRequest : public TPersistent {
    RL_CLASS(TppPageRequest, TPersistent)
public:
    TppPageRequest();
    ~TppPageRequest() override;

    // From another request only; any other source is ignored without error.
    void Assign(TPersistent* source) override;
    // Back to all pages: psAll, page 1, an empty list, prAll.
    void Clear();

    TppPageSettingType PageSetting() const { return pageSetting_; }
    void SetPageSetting(TppPageSettingType value) { pageSetting_ = value; }
    // The page of a single-page request, also the first page of a request merged into a
    // list.
    int PageRequested() const { return pageRequested_; }
    void SetPageRequested(int value) { pageRequested_ = value; }
    // Absolute page numbers as decimal texts, for psPageList. The setter copies.
    TStrings* PageList() const;
    void SetPageList(TStrings* value);
    TppPageRangeType PageRange() const { return pageRange_; }
    void SetPageRange(TppPageRangeType value) { pageRange_ = value; }

    // A single-page request beyond the report's end is moved to its last page (or below 1
    // to page 1) as the page is tested.
    bool IsRequestedPage(const TppPage* page);
    bool IsLastRequestedPage(const TppPage* page) const;
    // Widens this request so that it also asks for the other's pages.
    void Merge(const TppPageRequest* other);

private:
    bool InPageList(int pageNo) const;
    void AddToList(int pageNo);

    TppPageSettingType pageSetting_ = psAll;
    int pageRequested_ = 1;
    TStringList* pageList_;
    TppPageRangeType pageRange_ = prAll;
};
