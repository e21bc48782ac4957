#pragma once
// TppSubReport: a component that holds a whole report of its own, a TppChildReport with its
// own bands, groups, pipeline and engine, and prints it as part of the report holding its
// band: inside its rectangle growing down the page (pbChild), once in a rectangle of its
// designed size or through all its data in such a rectangle on page after page (pbFixed),
// or as a section of whole pages of its own (pbSection). A component of the same band can
// be its drill-down component: the content then stays hidden until the user clicks it.

#include "report/foundation/outlineintf.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/stretchable.h"

class TList;
class TppChildReport;
class TppCustomEngine;
class TppDevice;
class TppOutlineSettings;
class TppPageRequest;
class TppPrinterSetup;
class TStringList;

class TppSubReport : public TppStretchable, public IppSubReport, public IppOutlineParticipant {
    RL_CLASS(TppSubReport, TppStretchable)
public:
    explicit TppSubReport(TComponent* owner);

    // --- the child report ------------------------------------------------------------------
    TppChildReport* ChildReport() const { return child_; }
    // Makes the child report in report unless one exists.
    void CreateReport(TppCustomReport* report);
    TppCustomReport* GetChildReport() const override;
    void SetChildReport(TppCustomReport* report) override;

    // --- settings --------------------------------------------------------------------------
    TppPrintBehaviorType GetPrintBehavior() const override { return printBehavior_; }
    void SetPrintBehavior(TppPrintBehaviorType value);
    bool GetParentPrinterSetup() const override { return parentPrinterSetup_; }
    void SetParentPrinterSetup(bool value) override;
    bool ResetPageNo() const { return resetPageNo_; }
    void SetResetPageNo(bool value);
    bool NewPrintJob() const { return newPrintJob_; }
    void SetNewPrintJob(bool value);
    bool TraverseAllData() const { return traverseAllData_; }
    void SetTraverseAllData(bool value);
    bool ExpandAll() const { return expandAll_; }
    void SetExpandAll(bool value);
    // Drops a component no longer on the band (not while writing).
    TppComponent* GetDrillDownComponent();
    TppComponent* DrillDownComponent() const { return drillDownComponent_; }
    void SetDrillDownComponent(TppComponent* component);
    TppOutlineSettings* OutlineSettings() const { return outlineSettings_; }
    // Copies.
    void SetOutlineSettings(TppOutlineSettings* value);

    // --- drill-down ------------------------------------------------------------------------
    int GetCount() const override { return count_; }
    bool IsDrillDown() const;
    bool IsExpanded() const;
    // Empty on the main report's bands; the containing report's key otherwise.
    QString CurrentReportKey() const;
    // The current report key and Count as "%8d".
    QString CurrentExpansionKey() const;
    int ExpansionCount() const;
    QString Expansions(int index) const;
    int IndexOfExpansion(const QString& key) const;
    void AddExpansion(const QString& key);
    void RemoveExpansion(const QString& key);
    void ClearExpansions();

    QString GetCaption() override;
    QString GetCaption() const override;

    // --- IppOutlineParticipant ---------------------------------------------------------------
    TList* GetOutlineChildren() override;
    TObject* GetOutlineParent() override;
    TClass GetNodeCreatorClass() override;
    TppOutlineSettings* GetOutlineSettings() override { return outlineSettings_; }
    void OutlineSettingsChanged() override;

    // --- overrides ---------------------------------------------------------------------------
    void SetUserName(const QString& name) override;
    void ChangeOwner(TComponent* newOwner) override;
    void SetDataPipeline(TppDataPipeline* value) override;
    void SetParentWidth(bool value) override;
    void MainReportChanged() override;
    void LanguageChanged() override;
    void SetBand(TppBand* band) override;
    void SetRegion(TppComponent* region) override;
    void SetShiftRelativeTo(TppStretchable* target) override;
    void DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                              const QString& newName) override;
    void PipelineNameChanged(TppDataPipeline* pipeline, const QString& userName) override;
    void GetDataPipelines(std::vector<TppDataPipeline*>& list) override;
    bool HasColor() const override { return false; }
    bool HasFont() const override { return false; }
    bool CanBeDrillDownComponent() const override { return false; }
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    void DefineProperties(TFiler* filer) override;
    void BeforeDestruction() override;

    // --- generation (subreportgen.cpp) ---------------------------------------------------------
    void PrepareLookAhead() override;
    void Init() override;
    void StartGeneration() override;
    void EndGeneration() override;
    void EndReportGeneration() override;
    int CalcPosition() override;
    void GenerateContent() override;

protected:
    void CreateDrawCommand(TppPage* page) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    void ReportTreeChanged();
    void UseDefaultBandSet();
    // The child report holds no group and one empty band, as high as a new one, of each band
    // type of the set, and no other.
    bool ChildHoldsOnly(std::uint16_t bandSet) const;
    void SetDrillDownHandlers(bool set);
    void DrillDownCommandCreate(TObject* sender, TObject* drawCommand);
    void DrillDownCommandClick(TObject* sender, TObject* drawCommand);
    void ReadCaption(TReader& reader);

    // Generation steps.
    TppCustomEngine* ChildEngine() const;
    void GenerateChildPage();
    void CachedPageCount(TObject* sender, int& lastCachedPage);
    void ChildGeneration();
    void FixedGeneration();
    void SectionGeneration();
    void ChangeSectionState(std::uint16_t remove, std::uint16_t add);
    void UpdateCachedPageCounts();
    void StartPrintJob();
    void AfterSectionPage();
    void ResetSectionState();
    void TakePrinterSetup(TppPrinterSetup* setup, int height, int width);

    TppChildReport* child_ = nullptr;
    TppPrintBehaviorType printBehavior_ = pbChild;
    bool parentPrinterSetup_ = true;
    bool resetPageNo_ = true;
    bool newPrintJob_ = false;
    bool traverseAllData_ = false;
    bool expandAll_ = false;
    TppComponent* drillDownComponent_ = nullptr;
    TppOutlineSettings* outlineSettings_;
    TStringList* expansions_;
    TList* outlineChildren_ = nullptr;
    TppDevice* printJobDevice_ = nullptr;

    int count_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool firstPass_ = false;
    int reportPageNo_ = 0;
    int reportPageCount_ = 0;
    int lastGeneratedPage_ = 0;
    bool generated_ = false;
    bool sectionBreak_ = false;
    bool pageGenerated_ = false;
    bool mainSection_ = false;
    bool sectionsOnly_ = false;
    int savedStopPosition_ = 0;
};
