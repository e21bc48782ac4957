#pragma once
// TppCustomEngine: the page generator as the report model sees it. It holds where
// generation stands (page numbers, passes, due band kinds, the layout area) and the
// callbacks back to the report; the generation itself is the concrete engine's, which
// supplies every abstract operation. The engine is a cacheable: its own state is saved
// per page with the rest of the report.

#include "platform/core/datetime.h"
#include "platform/graphics/types.h"
#include "report/model/cache/cacheable.h"

#include <cstdint>

class TppPage;
class TppPageRequest;
class TppBand;
class TppCustomBand;

// Generation state bits the model reads.
constexpr std::uint16_t ppesInitialized = 1;
constexpr std::uint16_t ppesFirstPass = 2;
constexpr std::uint16_t ppesSecondPass = 4;
constexpr std::uint16_t ppesNoData = 8;
// The title band prints on a page of its own; the summary band is generating.
constexpr std::uint16_t ppesTitle = 16;
constexpr std::uint16_t ppesSummary = 32;
// A section sub-report forces its page break, prints its pages, has printed its last page.
constexpr std::uint16_t ppesSectionStarting = 64;
constexpr std::uint16_t ppesSectionGenerating = 128;
constexpr std::uint16_t ppesSectionEnding = 256;

using TppCachedPageCountEvent = TEvent<void(TObject* Sender, int& aLastCachedPage)>;

class TppCustomEngine : public TppCacheable {
    RL_CLASS(TppCustomEngine, TppCacheable)
public:
    explicit TppCustomEngine(TComponent* report);

    // The report that owns the engine.
    TComponent* Report() const { return report_; }
    // The page being generated; the engine owns it.
    TppPage* GetPage() const { return page_; }

    int AbsolutePageNo() const { return absolutePageNo_; }
    void SetAbsolutePageNo(int value) { absolutePageNo_ = value; }
    int AbsolutePageCount() const { return absolutePageCount_; }
    void SetAbsolutePageCount(int value) { absolutePageCount_ = value; }
    int CurrentColumn() const { return currentColumn_; }
    void SetCurrentColumn(int value) { currentColumn_ = value; }
    int PageBandCount() const { return pageBandCount_; }
    void SetPageBandCount(int value) { pageBandCount_ = value; }
    int ReportBandCount() const { return reportBandCount_; }
    void SetReportBandCount(int value) { reportBandCount_ = value; }
    TDateTime PrintDateTime() const { return printDateTime_; }
    void SetPrintDateTime(TDateTime value) { printDateTime_ = value; }

    std::uint16_t GenerationState() const { return generationState_; }
    // Whether every bit given is set.
    bool InState(std::uint16_t bits) const { return (generationState_ & bits) == bits; }
    void IncludeState(std::uint16_t bits) { generationState_ |= bits; }
    void ExcludeState(std::uint16_t bits) { generationState_ &= static_cast<std::uint16_t>(~bits); }
    // Band kind bits (1 title, 2 summary, 4 header, 8 footer, 16 column header, 32 column
    // footer, 64 group header, 128 group footer, 256 detail).
    std::uint16_t PendingBandKinds() const { return pendingBandKinds_; }
    bool BandKindsPending(std::uint16_t bits) const { return (pendingBandKinds_ & bits) != 0; }
    void IncludePendingBands(std::uint16_t bits) { pendingBandKinds_ |= bits; }
    void ExcludePendingBands(std::uint16_t bits) {
        pendingBandKinds_ &= static_cast<std::uint16_t>(~bits);
    }

    // Thousandths of a millimetre on the page.
    const TRect& LayoutArea() const { return layoutArea_; }
    void SetLayoutArea(int left, int top, int right, int bottom);
    // Left edge := the left margin of the page's page definition.
    void MoveToLeftMargin();

    int LastCachedPage() const { return lastCachedPage_; }
    void SetLastCachedPage(int value) { lastCachedPage_ = value; }
    bool Printing() const { return printing_; }
    void SetPrinting(bool value) { printing_ = value; }
    bool StopRequested() const { return stopPrinting_; }
    void SetStopPrinting(bool value) { stopPrinting_ = value; }
    bool Done() const { return done_; }
    void SetDone(bool value) { done_ = value; }
    bool FirstPassCompleted() const { return firstPassCompleted_; }
    void SetFirstPassCompleted(bool value) { firstPassCompleted_ = value; }
    bool LastBandGenerated() const { return lastBandGenerated_; }
    void SetLastBandGenerated(bool value) { lastBandGenerated_ = value; }
    bool AllDataTraversed() const { return allDataTraversed_; }
    void SetAllDataTraversed(bool value) { allDataTraversed_ = value; }
    bool AdvanceRecord() const { return advanceRecord_; }
    void SetAdvanceRecord(bool value) { advanceRecord_ = value; }
    bool CheckForGroupBreaks() const { return checkForGroupBreaks_; }
    void SetCheckForGroupBreaks(bool value) { checkForGroupBreaks_ = value; }
    bool FirstDetailBandPrinted() const { return firstDetailBandPrinted_; }
    void SetFirstDetailBandPrinted(bool value) { firstDetailBandPrinted_ = value; }
    bool Recalculate() const { return recalculate_; }
    void SetRecalculate(bool value) { recalculate_ = value; }
    // Thousandths of a millimetre used on the current page.
    int SpaceUsed() const { return spaceUsed_; }
    void SetSpaceUsed(int value) { spaceUsed_ = value; }
    // The page is one a device asked for and will be drawn, not only counted.
    bool DrawPage() const { return drawPage_; }
    void SetDrawPage(bool value) { drawPage_ = value; }
    // Groups (TppGroup); cleared when the group is freed.
    TppCacheable* KeepTogetherGroup() const { return keepTogetherGroup_; }
    void SetKeepTogetherGroup(TppCacheable* group);
    TppCacheable* PageNoResetGroup() const { return pageNoResetGroup_; }
    void SetPageNoResetGroup(TppCacheable* group);

    // The report's callbacks; each takes the engine as sender.
    TppCachedPageCountEvent GetCachedPageCountHandler;
    TNotifyEvent EndPageHandler;
    TNotifyEvent SendPageHandler;
    TNotifyEvent RestoreCacheHandler;
    TNotifyEvent ResetCacheHandler;
    TNotifyEvent SaveCacheHandler;

    // ppevAfterSendPage to the subscribers, after a page was sent on.
    void DoAfterSendPage();
    void DoEndPage();
    void DoSendPage();
    void DoRestoreCache();
    void DoResetCache();
    void DoSaveCache();
    // Fills LastCachedPage through its callback; leaves it as it was without one.
    void DoGetCachedPageCount();

    // The requested page is the one after the last cached page.
    virtual bool IsNextPage() = 0;
    virtual bool GetColumnFinished(int aColumn) = 0;
    virtual bool GetColumnStarted(int aColumn) = 0;
    virtual TppCustomBand* GetCurrentBand() = 0;
    virtual int GetBandListIndex() = 0;
    // Thousandths of a millimetre.
    virtual int GetPageBottom() = 0;
    virtual int GetPageCount();
    virtual int GetPageNo();
    virtual bool GetPageStarted();
    virtual void SetColumnFinished(int aColumn, bool value) = 0;
    virtual void SetColumnStarted(int aColumn, bool value) = 0;
    virtual bool PageNotCached() = 0;
    virtual void CloseDataPipelines() = 0;
    virtual void DataTraversed();
    virtual void EndReport();
    virtual void InitReport() = 0;
    virtual void Generate(TppPageRequest* aPageRequest) = 0;
    virtual void Reset() = 0;
    virtual void ResetPageCount(int aPageCount) = 0;
    virtual void RestorePipelineStates() = 0;
    virtual void SetPageStarted(bool value);
    virtual void SyncRecord() = 0;
    virtual void RecordPrinted() = 0;
    // The band left the report (freed or moved): the engine keeps no pointer to it.
    virtual void BandRemoved(TppBand*) {}

    // Reset runs once the concrete engine is complete.
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void LinkGroup(TppCacheable*& field, TppCacheable* group);

    TComponent* report_;
    TppPage* page_ = nullptr;
    int absolutePageNo_ = 0;
    int absolutePageCount_ = 0;
    int currentColumn_ = 0;
    int pageBandCount_ = 0;
    int reportBandCount_ = 0;
    TDateTime printDateTime_ = 0;
    std::uint16_t generationState_ = 0;
    std::uint16_t pendingBandKinds_ = 0;
    TRect layoutArea_;
    bool pageStarted_ = false;
    int lastCachedPage_ = 0;
    bool printing_ = false;
    bool stopPrinting_ = false;
    bool done_ = false;
    bool firstPassCompleted_ = false;
    bool lastBandGenerated_ = false;
    bool allDataTraversed_ = false;
    bool advanceRecord_ = false;
    bool checkForGroupBreaks_ = false;
    bool firstDetailBandPrinted_ = false;
    bool recalculate_ = false;
    int spaceUsed_ = 0;
    bool drawPage_ = false;
    TppCacheable* keepTogetherGroup_ = nullptr;
    TppCacheable* pageNoResetGroup_ = nullptr;
};
