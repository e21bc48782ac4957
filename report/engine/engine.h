#pragma once
// TppEngine: the page generator of a report. It walks the report's bands in ten band lists,
// record by record over the report's master and detail data pipelines, fills its one page
// with the draw commands of the bands and components, and hands each page to the report,
// which publishes it. It decides which pages are drawn (the requested ones) and which are
// only calculated, runs the first pass of two-pass reports, arranges columns, group
// breaks, keep-together groups and the no-data behaviour, and saves its own state per page
// in the page-state cache so that any page can be generated again without starting over.
// Detail bands are laid out by band engines, which call back into it.

#include "report/model/customengine.h"
#include "report/model/data/pipelinestate.h"

#include <array>
#include <vector>

class IppGroupGeneration;
class TppBand;
class TppCustomReport;
class TppDataPipeline;
class TppDrawText;
class TppGroup;

// Band kind bits.
namespace ppbk {
constexpr std::uint16_t Title = 1;
constexpr std::uint16_t Summary = 2;
constexpr std::uint16_t Header = 4;
constexpr std::uint16_t Footer = 8;
constexpr std::uint16_t ColumnHeader = 16;
constexpr std::uint16_t ColumnFooter = 32;
constexpr std::uint16_t GroupHeader = 64;
constexpr std::uint16_t GroupFooter = 128;
constexpr std::uint16_t Detail = 256;
} // namespace ppbk

class TppEngine : public TppCustomEngine {
    RL_CLASS(TppEngine, TppCustomEngine)
public:
    // The band lists, in generation order.
    enum BandList {
        blPageStyle,
        blHeader,
        blTitle,
        blColumnHeader,
        blGroupHeader,
        blDetail,
        blGroupFooter,
        blSummary,
        blColumnFooter,
        blFooter,
        blCount
    };

    explicit TppEngine(TComponent* report);

    bool IsNextPage() override;
    bool GetColumnFinished(int aColumn) override;
    bool GetColumnStarted(int aColumn) override;
    TppCustomBand* GetCurrentBand() override { return currentBand_; }
    int GetBandListIndex() override { return listIndex_; }
    int GetPageBottom() override;
    int GetPageCount() override;
    int GetPageNo() override;
    bool GetPageStarted() override;
    void SetColumnFinished(int aColumn, bool value) override;
    void SetColumnStarted(int aColumn, bool value) override;
    bool PageNotCached() override;
    void CloseDataPipelines() override;
    void DataTraversed() override;
    void EndReport() override;
    void InitReport() override;
    void Generate(TppPageRequest* aPageRequest) override;
    void Reset() override;
    void ResetPageCount(int aPageCount) override;
    void RestorePipelineStates() override;
    void SetPageStarted(bool value) override;
    void SyncRecord() override;
    void RecordPrinted() override;
    void BandRemoved(TppBand* band) override;

    void CacheReset(int aCachePageNo) override;
    void RestoreFromCache(int aCachePageNo) override;
    void SaveToCache(int aCachePageNo) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

    TppCustomReport* GetReport() const;
    int BandIndex() const { return bandIndex_; }
    // The bands of a list as the last run sorted them; a band freed since keeps its place
    // empty (none), so that places saved per page stay valid.
    const std::vector<TppCustomBand*>& Bands(BandList list) const {
        return bandLists_[static_cast<size_t>(list)];
    }
    TppCustomBand* LastBand() const { return lastBand_; }
    TppDataPipeline* MasterPipeline() const { return master_.Pipeline(); }
    TppDataPipeline* DetailPipeline() const { return detail_.Pipeline(); }
    // Columns filled top to bottom, one column after the other.
    bool Columnar() const { return columnar_; }
    // The detail band of the report; none without one.
    TppCustomBand* GetDetailBand() const;
    // The column's left edge for the horizontal band engine (0-based column), in page
    // coordinates; a missing or unreadable column position fails generation.
    int ColumnLeft(int aColumn);
    // Hands the failure to the main report, which stops generation and raises EPrintError.
    [[noreturn]] void Fail(const QString& message) const;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    // --- pages (engine.cpp) -----------------------------------------------------------------
    void GeneratePages();
    void SetPassBits();
    void SignalEndOfPass();
    void SetFirstPageNo();
    void SetNextPageNo();
    // The next page of a page list; false when there is none.
    bool NextListedPage();
    bool ListedPageAccepted(int entry);
    void CheckGenerationComplete();
    // Pages are generated in order, never beyond the first page not in the cache.
    int LimitToCache(int pageNo, bool backToLast);
    void GeneratePage();
    void StartNewPage();
    void StartPage();
    void UpdateGroupFirstPages();
    void DecideDrawPage();
    void SendPage();
    void EndPage();
    void RemoveBandsNotOnLastPage();
    bool TitleOnPageOfItsOwn() const;

    // --- bands (enginebands.cpp) ------------------------------------------------------------
    void SortBands();
    void ChooseControlGroups();
    void GenerateBands(int listIndex, int bandIndex);
    // Generates the bands of a list from an index (up to toIndex when given); with update
    // the engine's band index follows. Answers whether a band ran out of space.
    bool GenerateBandList(int listIndex, int fromIndex, bool update, int toIndex = -1);
    void PageStartedBy(TppCustomBand* band, int listIndex);
    void RestoreKeepTogetherFor(TppCustomBand* band, int listIndex);
    void ContinueGroupFooters();
    void StartColumn();
    // Places the print position at the current (1-based) column; false when it does not fit.
    bool PlaceColumn();
    void EndColumn();
    bool ForcesPageBreak() const;
    int ColumnPosition(int index, int columnNo);

    // --- data (enginedata.cpp) --------------------------------------------------------------
    // Fails the run when the page leaves no width between its left and right margins.
    void CheckPageWidth() const;
    void OpenDataPipelines();
    void OpenPipeline(TppDataPipeline* pipeline);
    void OpenLookupPipelines();
    bool DataPresent() const;
    void MoveToNextRecord();
    void StepBackRecord();
    void CheckGroupBreaks(TppDataPipeline* moved);
    void BreakGroups();
    void FireTraversal();
    void SavePageStartPositions();
    // Pipeline positions around a call of a report printed as a sub-report.
    void KeepPositions(TppPipelineState& master, TppPipelineState& detail);
    void ReturnToPositions(TppPipelineState& master, TppPipelineState& detail);
    // Where a report printed as a sub-report stood as its last page ended, for the cache of
    // the report above it.
    void KeepPageEndPositions();
    void ForgetPageEndPositions();
    void ForgetPipeline(TppDataPipeline* pipeline);
    void NoDataAtStart();
    void NoDataAtPageEnd();
    void MakeNoDataText();
    bool ShowNoDataDialog(bool& showDialog, bool& addText);
    std::vector<IppGroupGeneration*> Groups() const;
    IppGroupGeneration* ControlGroup() const;
    IppGroupGeneration* KeepTogetherControl() const;
    // A guard for keep-together: an instance restored to the same record page after page
    // can never fit, so generation fails instead of running on.
    void CheckKeepTogetherProgress();

    bool IsChildReport() const;
    bool InSubReportRole() const;
    void ProcessMessages() const;

    std::array<std::vector<TppCustomBand*>, blCount> bandLists_;
    int listIndex_ = 0;
    int bandIndex_ = 0;
    TppCustomBand* currentBand_ = nullptr;
    TppCustomBand* lastBand_ = nullptr;
    TppPageRequest* pageRequest_;
    int pageListIndex_ = 0;

    TppPipelineStateRecords master_;
    TppPipelineStateRecords detail_;
    std::vector<TppDataPipeline*> lookups_;
    // Read from the cache, put back by RestorePipelineStates.
    TppPipelineState masterRead_;
    TppPipelineState detailRead_;
    bool positionsRead_ = false;
    // Kept between the calls of a report printed as a sub-report.
    TppPipelineState masterKept_;
    TppPipelineState detailKept_;
    bool positionsKept_ = false;
    TppPipelineState masterPageEnd_;
    TppPipelineState detailPageEnd_;
    bool pageEndKept_ = false;
    TppBookmark rangeBookmark_ = 0;

    bool mainReportStarted_ = false;
    bool firstPassStarted_ = false;
    bool firstPassEndSignalled_ = false;
    bool secondPassStarted_ = false;
    bool secondPassEndSignalled_ = false;
    bool masterDetail_ = false;
    bool masterTraversed_ = false;
    bool detailTraversed_ = false;
    bool columnar_ = false;
    bool columnComplete_ = false;
    bool allColumnsStarted_ = false;
    int columnStartPosition_ = 0;
    int lowestBreakingGroup_ = 0;
    bool pageComplete_ = false;
    std::vector<bool> columnsStarted_;
    std::vector<bool> columnsFinished_;
    TppDrawText* noDataText_ = nullptr;
    // The name of a detail band that left the report while it ran: no record can advance
    // without it, so the run ends.
    QString detailRemoved_;

    bool constructed_ = false;
    int keepTogetherPage_ = 0;
    int keepTogetherRestores_ = 0;
    int keepTogetherRecord_ = -1;
};
