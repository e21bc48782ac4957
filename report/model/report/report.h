#pragma once
// TppReport: the report component a form holds. It publishes the producer's settings, owns
// the page-state cache manager, the auto-search criteria, the parameter list and the
// outline, runs the parameter and auto-search steps before printing, and answers the
// publisher's page requests by letting its engine generate.

#include "report/foundation/outlineintf.h"
#include "report/model/report/autosearch.h"
#include "report/model/report/bandedreport.h"
#include "report/model/report/reportoutline.h"

class TList;
class TppCustomAutoSearchDialog;
class TppOutlineReportSettings;
class TppParameterList;

class TppReport : public TppBandedReport,
                  public IppAutoSearchProvider,
                  public IppOutlineParticipant {
    RL_CLASS(TppReport, TppBandedReport)
public:
    explicit TppReport(TComponent* owner);

    // --- published settings -------------------------------------------------------------------
    bool CachePages() const { return cachePages_; }
    // Ignored while printing or when unchanged.
    void SetCachePages(bool value);
    TppOutlineReportSettings* OutlineSettings() const { return outlineSettings_; }
    void SetOutlineSettings(TppOutlineReportSettings* value);
    const QString& ParametersEditor() const { return parametersEditor_; }
    void SetParametersEditor(const QString& value) { parametersEditor_ = value; }

    TNotifyEvent BeforeOpenDataPipelines;
    TNotifyEvent AfterOpenDataPipelines;
    TNotifyEvent BeforeAutoSearchDialogCreate;
    TNotifyEvent AfterAutoSearchDialogCreate;
    TNotifyEvent OnAutoSearchDialogClose;
    TNotifyEvent OnGetAutoSearchValues;
    TppReportInitializeEvent OnInitializeParameters;
    TppOutlineNodeCreateEvent OnOutlineNodeCreate;

    TppCacheManager* CacheManager() const { return cacheManager_; }
    // The layout's row spacing before version 3000 (the detail band's bottom offset).
    float LegacyRowSpacing() const { return legacyRowSpacing_; }
    // The child report generating now, set by a sub-report while it prints it.
    TppCustomReport* ActiveReport() const { return activeReport_; }
    void SetActiveReport(TppCustomReport* report) { activeReport_ = report; }

    // --- printing ------------------------------------------------------------------------------
    // The parameter step, the auto-search step, then the producer's print.
    void Print() override;
    virtual void PrintWithoutParameters();
    // The handler and event 136; true when printing goes on.
    bool DoOnInitializeParameters();
    bool DisplayAutoSearchDialog() override;
    void PrintJob() override;
    void PageRequest(TObject* sender, TppPageRequest* pageRequest) override;
    void SendPageHandler(TObject* sender) override;
    void Cancel() override;
    void Reset() override;
    // Unless printing, the engines of this report and its child reports close the pipelines
    // they opened.
    void CloseDataPipelines();
    void InitGeneration() override;
    // A sub-report prints its child report: the cache and the page count go back to that.
    void TruncateCache(int pageCount);

    // --- parameters ----------------------------------------------------------------------------
    // Made on first use, owned by the report's owner, a child of the report.
    TppParameterList* Parameters();
    // Copies the given list.
    void SetParameters(TppParameterList* value);
    TppParameterList* ParameterList() const { return parameterList_; }

    // --- auto-search ---------------------------------------------------------------------------
    int AutoSearchFieldCount() const override;
    TppRelative* AutoSearchFields(int index) const override;
    TppRelative* CreateAutoSearchCriteria(const QString& dataPipelineName, const QString& fieldName,
                                          TppSearchOperatorType searchOperator,
                                          const QString& expression, bool mandatory) override;
    TppRelative* CreateAutoSearchField(const QString& tableName, const QString& fieldName,
                                       const QString& fieldAlias, TppDataType dataType,
                                       TppSearchOperatorType searchOperator,
                                       const QString& expression, bool mandatory) override;
    // Both names compare without regard to case.
    TppRelative* AutoSearchCriteriaByName(const QString& dataPipelineName,
                                          const QString& fieldName) const;
    QString AutoSearchDescription() const;
    void GetAutoSearchDescriptionLines(TStrings* lines) const;
    TppCustomAutoSearchDialog* AutoSearchDialog() const { return autoSearchDialog_; }

    // --- outline -------------------------------------------------------------------------------
    // Made on first use and prepared for a new generation; none without an outline class.
    TppCustomOutline* GetOutline();
    bool OutlineExists() const { return outline_ != nullptr; }
    // Unless the outline is off, the outline built so far goes on the page.
    void RefreshOutline();
    void DoOnOutlineNodeCreate(TObject* sender, TObject* node, bool& accept);
    TList* GetOutlineChildren() override;
    TObject* GetOutlineParent() override { return nullptr; }
    TClass GetNodeCreatorClass() override;
    TppOutlineSettings* GetOutlineSettings() override;
    void OutlineSettingsChanged() override;

    // --- report --------------------------------------------------------------------------------
    QString GetDescription() override;
    TppCustomReport* GetMainReport() override;
    void GetReportKey(QString& key) override;
    QString GetDeviceStatus() override;
    void SetDeviceStatus(const QString& status) override;
    void IncludeEngineState(std::uint16_t state) override;
    void ExcludeEngineState(std::uint16_t state) override;
    void SetLanguage(TppLanguageType value) override;
    void ConvertFromVersion(int version) override;
    void ChangeOwner(TComponent* newOwner) override;
    void AssignRelatives(TppRelative* other) override;

    // --- tree and stream -----------------------------------------------------------------------
    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    int IndexOfChild(TppRelative* child) const override;
    void RemoveChild(TppRelative* child) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void DefineProperties(TFiler* filer) override;
    void Loaded() override;
    void BeforeDestruction() override;

private:
    void Fire(const TNotifyEvent& handler, int eventID);
    bool RunAutoSearchStep();
    void FreeAutoSearchDialog();
    void AutoSearchDialogClosed(TObject* sender);
    void DoOnGetAutoSearchValues();
    TppRelative* NewCriterion();
    void TakeParameterList(TppParameterList* list);
    // The engine's cache callbacks.
    void ResetCache(TObject*);
    void RestoreCache(TObject*);
    void SaveCache(TObject*);
    void CachedPageCount(TObject*, int& count);

    TppCacheManager* cacheManager_;
    TppOutlineReportSettings* outlineSettings_;
    TppCustomAutoSearchDialog* autoSearchDialog_ = nullptr;
    bool inAutoSearchStep_ = false;
    TppParameterList* parameterList_ = nullptr;
    TppCustomOutline* outline_ = nullptr;
    TList* outlineChildren_ = nullptr;
    TppCustomReport* activeReport_ = nullptr;
    bool legacyLandscape_ = false;
    float legacyRowSpacing_ = 0;
    bool cachePages_ = false;
    QString parametersEditor_;
};

// The key of a report for drill-down and cached sub-report output: each sub-report above
// it adds its count as "%8d" and "|", innermost first.
void ppAppendReportKey(TppCustomReport* report, QString& key);
// The outline children of a report: the sub-reports of the bands before the detail band,
// the first group or the detail band's sub-reports, then those of the bands after it.
void ppGetReportOutlineChildren(TppCustomReport* report, TList* list);
// The outline parent of object below root, depth first; none when it is not found.
TObject* ppFindOutlineParent(IppOutlineParticipant* root, TObject* object);
