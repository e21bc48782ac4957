#pragma once
// TppCustomReport: the report as a structure and as the engine sees it. It owns its bands
// (always sorted by rank, so in print order) and its groups (outermost first), the engine
// that generates its pages, the template that stores it, its column layout and unit, and
// the link to its data pipeline. It converts layouts of older versions as they are read,
// takes over the content of another report for the template store, and gives the engine
// the hooks and events it fires while generating. TppReport and TppChildReport complete it.

#include "platform/core/datetime.h"
#include "report/foundation/types.h"
#include "report/model/cache/cachemanager.h"
#include "report/model/producer/producer.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TStrings;
class TStringList;
class TppBand;
class TppCacheable;
class TppCustomEngine;
class TppCustomTemplate;
class TppDataPipeline;
class TppGroup;

// Band type bits of a default band set: bit n stands for band type n.
using TppBandTypeSet = std::uint16_t;

// The engine class that reports make (a TppCustomEngine descendant constructed with the
// report as owner); the engine's layer installs it at start-up. Without one a report has
// no engine and generates nothing.
void ppSetEngineClass(TClass engineClass);
TClass ppEngineClass();

class TppCustomReport : public TppProducer, public IppCacheReport {
    RL_CLASS(TppCustomReport, TppProducer)
public:
    explicit TppCustomReport(TComponent* owner);

    // --- published settings ----------------------------------------------------------------
    bool AutoStop() const { return autoStop_; }
    void SetAutoStop(bool value) { autoStop_ = value; }
    int Columns() const { return columns_; }
    // Below 1 stores 1; outside streaming adds or removes the column bands.
    void SetColumns(int value);
    // Thousandths of a millimetre while writing, reading or loading; in Units otherwise.
    TStrings* ColumnPositions() const;
    void SetColumnPositions(TStrings* value);
    // In Units.
    float GetColumnWidth() const;
    void SetColumnWidth(float value);
    int mmColumnWidth() const { return mmColumnWidth_; }
    // The same in thousandths of a millimetre, exact whatever the Units.
    void SetmmColumnWidth(int value);
    int spColumnWidth() const;
    // The columns that fit on the printable width, each at least ppMinPrintableLength wide;
    // a column width from 0 (one column) to the printable width, in thousandths and in Units;
    // a column position (each line of ColumnPositions, in Units) on the paper.
    TValueRange ColumnsRange() const;
    TValueRange mmColumnWidthRange() const;
    TValueRange ColumnWidthRange() const;
    TValueRange ColumnPositionRange() const;
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    void SetDataPipeline(TppDataPipeline* pipeline);
    // The pipeline's component name as stored; kept while no pipeline of that name exists.
    const QString& DataPipelineName() const { return pipelineName_; }
    TppNoDataBehaviors NoDataBehaviors() const { return noDataBehaviors_; }
    // Exactly one of ndBlankPage and ndBlankReport stays, the one newly given winning.
    void SetNoDataBehaviors(TppNoDataBehaviors value);
    int PageLimit() const { return pageLimit_; }
    void SetPageLimit(int value);
    TppPassSettingType PassSetting() const { return passSetting_; }
    void SetPassSetting(TppPassSettingType value);
    bool SaveAsTemplate() const { return saveAsTemplate_; }
    void SetSaveAsTemplate(bool value) { saveAsTemplate_ = value; }
    TppCustomTemplate* Template() const { return template_; }
    // Copies the given template's settings.
    void SetTemplate(TppCustomTemplate* value);
    TppUnitType Units() const { return units_; }
    virtual void SetUnits(TppUnitType value);

    // Report events; the handler first, then the numbered event.
    TNotifyEvent OnEndColumn;
    TNotifyEvent OnEndFirstPass;
    TNotifyEvent OnEndPage;
    TNotifyEvent OnEndSecondPass;
    TNotifyEvent OnStartColumn;
    TNotifyEvent OnStartFirstPass;
    TNotifyEvent OnStartPage;
    TNotifyEvent OnStartSecondPass;
    TppNoDataEvent OnNoData;

    // --- bands and groups ------------------------------------------------------------------
    int BandCount() const { return static_cast<int>(bands_.size()); }
    // Raises EListError for an index outside the list.
    TppBand* Bands(int index) const;
    int IndexOfBand(TppBand* band) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    TppGroup* Groups(int index) const;
    int IndexOfGroup(TppGroup* group) const;
    // Types 3 and 5: the band of the group at groupIndex. Others: the first band of that
    // type, groupIndex ignored. None when there is none.
    TppBand* GetBand(int bandType, int groupIndex) const;
    // The band class of a band type, found among the registered classes.
    virtual TClass GetBandClass(int bandType) const;
    // Called by the band's and group's SetReport.
    void AddBand(TppBand* band);
    void RemoveBand(TppBand* band);
    void SortBands();
    void AddGroup(TppGroup* group);
    void RemoveGroup(TppGroup* group);
    void MoveGroup(TppGroup* group, int newIndex);
    void FreeBandsAndGroups();
    // The report's module objects (a data or code module) are its other children; none
    // exists in this system.
    TppRelative* FindModule(TClass cls) const;
    void FreeModules() { FreeChildren(); }
    // On a report without bands, the bands of the default band set.
    void EnsureDefaultBands();
    // The bands of the default set that the report lacks, made without an update of the
    // report (whose designer would show it anew).
    void MakeDefaultBands();
    TppBandTypeSet DefaultBandSet() const { return defaultBandSet_; }
    void SetDefaultBandSet(TppBandTypeSet value) { defaultBandSet_ = value; }
    // The component of that exact component name on the bands; both indexes 0 when none.
    bool FindComponentByName(const QString& name, int& bandIndex, int& componentIndex) const;

    TppCustomEngine* Engine() const { return engine_; }

    // --- designer link and editing state -----------------------------------------------------
    TComponent* ReportDesigner() const { return reportDesigner_; }
    // Also for the child reports of every sub-report.
    void SetReportDesigner(TComponent* designer);
    TppCustomReport* ParentReport() const { return parentReport_; }
    void SetParentReport(TppCustomReport* report);
    bool PrintingAsSubReport() const { return printingAsSubReport_; }
    void SetPrintingAsSubReport(bool value) { printingAsSubReport_ = value; }
    bool Modified() const { return modified_; }
    // Ignored while reading, loading or updating.
    virtual void SetModified(bool value);
    void BeginUpdate();
    void EndUpdate();
    int UpdateLevel() const { return updateLevel_; }
    // Tells every linked object that the layout is about to be cleared.
    void NotifyClear();

    // --- page-state cache ------------------------------------------------------------------
    void AddCacheManager(TppCacheManager* manager) override;
    void RemoveCacheManager(TppCacheManager* manager) override;
    void GetCacheables(std::vector<TppCacheable*>& list) override;
    TppCustomEngine* GetCacheEngine() const override { return engine_; }
    int CacheManagerCount() const;
    // The parent report's caches, then every own manager's: cut back to nothing.
    void DumpCaches();
    // Each object with page state, in the order the cache registers them: the engine, the
    // groups, each band followed by its components, then the same for each child report.
    void ForEachCacheable(const std::function<void(TppCacheable*)>& callback);

    // --- data ------------------------------------------------------------------------------
    // After loading: pipelines, then this report's pipeline by its stored name, then the
    // bands' and groups' references.
    void ResolveDataPipelines();
    void RetargetPipeline(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline);
    void DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                              const QString& newName);
    void PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName);
    // A text for each pipeline or field the layout names and that does not exist.
    void GetMissingDataReferences(QStringList& missing);
    // Raises EDataError naming every missing pipeline and field.
    void CheckDataReferences();

    // --- introduced virtual operations ---------------------------------------------------------
    virtual void CallTemplateHook() {}
    // Every band resets, the designer redraws them, generation resets.
    virtual void BandsChanged();
    // The engine's end-of-page callback: OnEndPage, event 17, then the page limit.
    virtual void EndPageHandler(TObject* sender);
    // The engine's send-page callback; a full report hands the page to its publisher.
    virtual void SendPageHandler(TObject*) {}
    virtual QString GetDescription() = 0;
    virtual TppCustomReport* GetMainReport() = 0;
    virtual QString GetClassCaption() const { return ClassName(); }
    virtual QString GetBitmapName() const { return QStringLiteral("PPNOREPORTBITMAP"); }
    virtual int GetReportKind() const { return 0; }
    virtual void FirstPassCompleted();
    virtual void ExcludeEngineState(std::uint16_t state) = 0;
    virtual void IncludeEngineState(std::uint16_t state) = 0;
    virtual void GetReportKey(QString& key) = 0;
    virtual QString GetDeviceStatus() = 0;
    virtual void SetDeviceStatus(const QString& status) = 0;
    // Generation starts: the layout's data references are checked, bands prepare their
    // look-ahead and groups their keep-together state.
    virtual void InitGeneration();
    virtual void EndGeneration();
    virtual void EnsureBands() = 0;

    // --- generation ------------------------------------------------------------------------
    void NotifyBandsPageEnded();
    void SendGenerateStartNotify();
    void DoOnStartFirstPass();
    void DoOnEndFirstPass();
    void DoOnStartSecondPass();
    void DoOnEndSecondPass();
    void DoOnStartPage();
    void DoOnStartColumn();
    void DoOnEndColumn();
    // The handler, then event 87; both may change the two flags.
    void DoOnNoData(TObject* dialog, bool& showDialog, TObject* drawCommand, bool& addDrawCommand);

    // Read from the engine (0 or false without one).
    int AbsolutePageNo() const;
    int AbsolutePageCount() const;
    int PageNo() const;
    int PageCount() const;
    int CurrentColumn() const;
    int PageBandCount() const;
    int ReportBandCount() const;
    TDateTime PrintDateTime() const;
    bool FirstPass() const;
    bool SecondPass() const;
    bool DonePrinting() const;

    // Generation goes on as though every record had been traversed.
    void Stop();
    void PageLimitReached();
    bool MainReportIsNextPage();

    // Each sub-report's caption with its child report as the object; GetChildReports also
    // lists the reports below each, depth first.
    void GetSubReportReports(TStrings* list);
    void GetChildReports(TStrings* list);
    // The report's pipeline, the detail band's and those of every component, each once.
    void GetDataPipelines(std::vector<TppDataPipeline*>& list);

    // --- overrides -------------------------------------------------------------------------
    QString GetUserName() const override { return QStringLiteral("Report"); }
    void SetName(const QString& name) override;
    TppCommunicator* FindUserName(const QString& name) const override;
    // What FindUserName finds when object is left out: another holder of that user name.
    TppCommunicator* FindUserNameBesides(const QString& name, const TppCommunicator* object) const;
    // An object that joins the report with a user name another of its objects holds takes
    // its default one (or a unique one), as a new object would.
    void SettleUserName(TppCommunicator* object);
    QString GetUniqueUserName(TComponent* component) const override;
    void NotifyDesigner(int message, int code, TObject* object) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void IncludeDesignState(TppDesignState flags) override;
    void ExcludeDesignState(TppDesignState flags) override;
    void ChangeOwner(TComponent* newOwner) override;
    void AssignRelatives(TppRelative* other) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void SetPrinterSetup(TppPrinterSetup* value) override;
    void PrinterSetupChanged() override;
    void PageSizeChanged() override;
    void ValidatePageDef(TppPageDef* newPageDef, bool& allowed) override;
    void LanguageChanged() override;
    bool IsPrinterOutput() override;
    void ConvertFromVersion(int version) override;
    void GenerationFailed(const Exception& error) override;
    void Reset() override;
    void StartPrinting() override;
    void SendEvent70() override;
    void SendEvent71() override;
    void DefineProperties(TFiler* filer) override;
    void ReadState(TReader& reader) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    // Asks the designer's user whether the components beyond width (or, on column-aware
    // bands of a report with columns, beyond the column width) may go; true when nothing
    // lies beyond or they were freed.
    bool ConfirmDeleteBeyondWidth(int width, const QString& message);

private:
    void Fire(const TNotifyEvent& handler, int eventID);
    // Every band, every group, then the engine.
    void ForEachPart(const std::function<void(TppCommunicator*)>& callback);
    // The groups' bands follow a new group order.
    void GroupsReordered();
    // Tells the groups from index from on their place in the list.
    void NumberGroups(int from);
    void RemoveColumnBands(int oldColumns, bool& confirmed);
    void ColumnPositionsChanged(TObject* sender);
    void ConvertLegacyColumns();
    // Each sub-report on the bands, in band and z-order.
    void ForEachSubReport(const std::function<void(TComponent* subReport)>& callback) const;
    std::vector<TppCustomReport*> DirectChildReports() const;
    void LinkPipeline(TppDataPipeline* pipeline);

    std::vector<TppBand*> bands_;
    std::vector<TppGroup*> groups_;
    TppCustomEngine* engine_ = nullptr;
    TppCustomTemplate* template_ = nullptr;
    std::unique_ptr<std::vector<TppCacheManager*>> cacheManagers_;
    int mmColumnWidth_ = 0;
    TStringList* storedColumnPositions_ = nullptr;
    TStringList* workingColumnPositions_ = nullptr;
    float legacyColumnWidth_ = 0;
    QString pipelineName_;
    TppBandTypeSet defaultBandSet_ = 273;
    bool modified_ = false;
    int updateLevel_ = 0;
    TComponent* reportDesigner_ = nullptr;
    TppCustomReport* parentReport_ = nullptr;
    bool printingAsSubReport_ = false;

    bool autoStop_ = true;
    int columns_ = 1;
    TppDataPipeline* dataPipeline_ = nullptr;
    TppNoDataBehaviors noDataBehaviors_{ndBlankPage};
    int pageLimit_ = 0;
    TppPassSettingType passSetting_ = psOnePass;
    bool saveAsTemplate_ = false;
    TppUnitType units_ = utInches;
};

// Bands, groups and components: their user names are unique within their own report only.
bool ppIsReportObject(const TppCommunicator* communicator);
// Who holds the user name against a band, group or component. One in no report yet (being
// pasted, or read back by Undo) meets no report's objects: the main window's second copy of
// the receipt has the same user names. The report it joins settles a clash within itself.
TppCommunicator* ppFindReportObjectUserName(const TppCommunicator* object, const QString& name);
