#pragma once
// TppGroup: a break in the report's data. The report prints the group's header band each
// time the break value changes and its footer band before that; a group can start each
// instance on a new page or column, keep an instance together on one page, reprint its
// header on following pages and columns, and number pages within each instance. A report
// holds its groups outermost first; each group owns one header and one footer band, which
// are also in the report's band list. The generator asks the groups whether they break
// and drives their bands.

#include "report/foundation/outlineintf.h"
#include "report/foundation/types.h"
#include "report/model/cache/cacheable.h"
#include "report/model/groups/groupgeneration.h"

#include <QStringList>

class TList;
class TppBand;
class TppCacheManager;
class TppComponent;
class TppCustomReport;
class TppDataPipeline;
class TppDataPipelineList;
class TppGroup;
class TppOutlineSettings;
class TppPage;

// A text component a group breaks on: it keeps the groups, so that a new name follows.
class IppBreakText {
public:
    virtual void AddBreakGroup(TppGroup* group) = 0;
    virtual void RemoveBreakGroup(TppGroup* group) = 0;

protected:
    ~IppBreakText() = default;
};

class TppGroup : public TppCacheable, public IppOutlineParticipant, public IppGroupGeneration {
    RL_CLASS(TppGroup, TppCacheable)
public:
    explicit TppGroup(TComponent* owner);

    TppCustomReport* Report() const { return report_; }
    // Takes the group with its two bands out of the old report and into the new one.
    virtual void SetReport(TppCustomReport* report);
    // The index in the report's group list; -1 without a report.
    int GetGroupNo() const;
    int GetIndex() const { return GetGroupNo(); }

    TppBand* HeaderBand() const { return headerBand_; }
    TppBand* FooterBand() const { return footerBand_; }
    // Called by the group bands: the old band leaves the report, the new one joins it.
    void SetHeaderBand(TppBand* band);
    void SetFooterBand(TppBand* band);

    // --- published settings -------------------------------------------------------------------
    TppUnitType Units() const { return units_; }
    void SetUnits(TppUnitType value) { units_ = value; }
    TppBreakType BreakType() const { return breakType_; }
    // Ignored without a report, while it prints, or when unchanged.
    void SetBreakType(TppBreakType value);
    const QString& BreakName() const { return breakName_; }
    // A custom-field break on a component that is no text component clears the name.
    void SetBreakName(const QString& value);
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    // Follows the pipeline's events and its freeing; resets the report.
    void SetDataPipeline(TppDataPipeline* pipeline);
    // The pipeline's component name as stored, before the link is resolved.
    const QString& DataPipelineName() const { return dataPipelineName_; }
    void SetDataPipelineName(const QString& value) { dataPipelineName_ = value; }
    bool HeaderForOrphanedFooter() const override { return headerForOrphanedFooter_; }
    void SetHeaderForOrphanedFooter(bool value);
    // Keeping together and a new page or column exclude each other.
    bool KeepTogether() const override { return keepTogether_; }
    void SetKeepTogether(bool value);
    bool NewColumn() const override { return newColumn_; }
    void SetNewColumn(bool value);
    bool NewPage() const override { return newPage_; }
    void SetNewPage(bool value);
    // In Units; the space that must be left below the header's start.
    float NewColumnThreshold() const;
    void SetNewColumnThreshold(float value);
    float NewPageThreshold() const;
    void SetNewPageThreshold(float value);
    int mmNewColumnThreshold() const override { return mmNewColumnThreshold_; }
    int mmNewPageThreshold() const override { return mmNewPageThreshold_; }
    // As stored, without the rounding of a value in Units (the designer's undo).
    void SetmmNewColumnThreshold(int value);
    void SetmmNewPageThreshold(int value);
    TppOutlineSettings* OutlineSettings() const { return outlineSettings_; }
    void SetOutlineSettings(TppOutlineSettings* value);
    bool ReprintOnSubsequentColumn() const { return reprintOnSubsequentColumn_; }
    void SetReprintOnSubsequentColumn(bool value);
    bool ReprintOnSubsequentPage() const override { return reprintOnSubsequentPage_; }
    void SetReprintOnSubsequentPage(bool value);
    bool ResetPageNo() const override { return resetPageNo_; }
    void SetResetPageNo(bool value) { resetPageNo_ = value; }

    TNotifyEvent AfterGroupBreak;
    TNotifyEvent BeforeGroupBreak;
    TppGetBreakValueEvent OnGetBreakValue;

    // --- breaking ------------------------------------------------------------------------------
    // The break value of the current record: the field's or the component's text, then the
    // handler and event 31, which may change it.
    QString GetBreakValue();
    // The text component of a custom-field break; none for a field break.
    TppComponent* GetBreakComponent();
    // Called by the generator for every group on every record, innermost first.
    void CheckBreak() override;
    void Break() override;
    void InitBreakValue() override;
    // The start of a run.
    void Reset() override;
    bool Breaking() const override { return breaking_; }
    void SetBreaking(bool value) { breaking_ = value; }
    const QString& BreakValue() const { return breakValue_; }
    const QString& PriorValue() const { return priorValue_; }
    // Instances finished so far in the run.
    int BreakNo() const override { return breakNo_; }
    void SetBreakNo(int value) { breakNo_ = value; }
    // The header fires BeforeGroupBreak and event 28; the footer AfterGroupBreak and 27.
    void DoBeforeGroupBreak();
    void DoAfterGroupBreak();

    // --- pages of an instance ------------------------------------------------------------------
    int FirstPageNo() const { return firstPageNo_; }
    void SetFirstPageNo(int value) override { firstPageNo_ = value; }
    int LastPageNo() const { return lastPageNo_; }
    int FirstColumn() const { return firstColumn_; }
    void SetFirstColumn(int value) { firstColumn_ = value; }
    int GetPageNo() override;
    int GetPageCount() override;
    bool IsFirstPage() const;
    // The first pass starts a page not generated before: the cached records of this
    // instance learn its page range so far.
    void UpdateCachedPageNos() override;

    // --- keep-together -------------------------------------------------------------------------
    bool KeptTogether() const { return keptTogether_; }
    void SetKeptTogether(bool value) { keptTogether_ = value; }
    TppCacheManager* KeepTogetherCache() const { return keepTogetherCache_; }
    // The engine's keep-together group: this one.
    bool IsKeepTogetherGroup() const;
    // Generation starts: the snapshot cache is made (once) and reset.
    virtual void PrepareKeepTogether();
    // The header is due: the state where the instance starts is kept.
    void TakeKeepTogetherSnapshot();
    // The instance does not fit: the state where it started comes back, once.
    void RestoreKeepTogether() override;

    // --- hooks ---------------------------------------------------------------------------------
    virtual void ResetPageNumbers();
    // The header and footer bands refresh their captions.
    virtual void RefreshBands();
    virtual void EndReportGeneration() {}
    virtual void ConvertFromVersion(int version);
    QString GetDescription();
    // A data field was renamed: a break on the old name follows.
    virtual void DataFieldNameChanged(const QString& oldName, const QString& newName);
    // The break component was renamed.
    void BreakComponentNameChanged(const QString& oldName, const QString& newName);
    // A pipeline's user name changed: a group whose pipeline had that name takes it.
    virtual void PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName);
    // A field break with a stored pipeline name and no pipeline links to the listed one.
    virtual void ResolvePipelineReferences(TppDataPipelineList* list);
    // A missing break pipeline, or a break field its pipeline does not have.
    virtual void GetMissingDataReferences(QStringList& missing);
    // The report's printer, or the shared one.
    TObject* GetPrinter() const;

    // --- outline participant -------------------------------------------------------------------
    TList* GetOutlineChildren() override;
    TObject* GetOutlineParent() override;
    TClass GetNodeCreatorClass() override;
    TppOutlineSettings* GetOutlineSettings() override { return outlineSettings_; }
    void OutlineSettingsChanged() override;

    // --- overrides -----------------------------------------------------------------------------
    void CacheReset(int aCachePageNo) override;
    IppDesigner* GetDesigner() const override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    // In its report, that report's; in none, no report's objects hold user names against it
    // and its bands' components.
    TppCommunicator* FindUserName(const QString& name) const override;
    // The header band, then the footer band.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void ReadState(TReader& reader) override;
    void DefineProperties(TFiler* filer) override;
    void Loaded() override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    void ResetReport();
    void ResetKeepTogetherCache();
    void SetBand(TppBand*& field, TppBand* band);
    IppBreakText* BreakText();
    bool IsReadingOrLoading() const;

    TppCustomReport* report_ = nullptr;
    // Kept by the report: where the group last stood in its list, checked before use.
    int placeInReport_ = -1;
    friend class TppCustomReport;
    TppBand* headerBand_ = nullptr;
    TppBand* footerBand_ = nullptr;
    TppUnitType units_ = utInches;
    TppBreakType breakType_ = btDataField;
    QString breakName_;
    TppDataPipeline* dataPipeline_ = nullptr;
    QString dataPipelineName_;
    bool breaking_ = false;
    int breakNo_ = 0;
    QString breakValue_;
    QString priorValue_;
    int firstColumn_ = 0;
    int firstPageNo_ = 0;
    int lastPageNo_ = 0;
    bool headerForOrphanedFooter_ = true;
    bool keepTogether_ = false;
    bool keptTogether_ = false;
    TppCacheManager* keepTogetherCache_ = nullptr;
    bool resettingKeepTogether_ = false;
    TppPage* pageSnapshot_ = nullptr;
    bool newColumn_ = false;
    bool newPage_ = false;
    int mmNewColumnThreshold_ = 0;
    int mmNewPageThreshold_ = 0;
    TList* outlineChildren_ = nullptr;
    TppOutlineSettings* outlineSettings_;
    bool reprintOnSubsequentColumn_ = true;
    bool reprintOnSubsequentPage_ = true;
    bool resetPageNo_ = false;
    QString legacyFieldName_;
    float legacyThreshold_ = 0;
    bool legacyReprintOnSubsequent_ = false;
};
