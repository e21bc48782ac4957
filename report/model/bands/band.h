#pragma once
// TppBand: the base of every band, a horizontal section of the page. It owns its components
// in z-order (the objects list, freed with the band, last first), keeps the text
// components that take part in text-file saving (the save list) and the variables in
// calculation order (the variable list), its height and position settings in thousandths
// of a millimetre, its visibility, caption and print events, and the link to its report.
// It defines the kind vocabulary: the rank key the report sorts its bands by, the kind bits
// the engine compares with the due kinds, and the band type numbers. Every band kind
// derives from TppCustomBand, which generates.

#include "platform/core/object.h"
#include "platform/graphics/types.h"
#include "report/foundation/types.h"
#include "report/foundation/units.h"
#include "report/model/bands/stallcounter.h"
#include "report/model/cache/cacheable.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class TppBandLayout;
class TppComponent;
class TppCustomReport;
class TppDataPipeline;
class TppDataPipelineList;
class TppGroup;
class TppPrinter;

// Band type numbers: what components record as their band type and TppCustomReport::GetBand
// takes.
constexpr int ppbtHeader = 0;
constexpr int ppbtTitle = 1;
constexpr int ppbtColumnHeader = 2;
constexpr int ppbtGroupHeader = 3;
constexpr int ppbtDetail = 4;
constexpr int ppbtGroupFooter = 5;
constexpr int ppbtColumnFooter = 6;
constexpr int ppbtSummary = 7;
constexpr int ppbtFooter = 8;
constexpr int ppbtPageStyle = 9;
constexpr int ppBandTypeCount = 10;

// Band kind bits: what GetBandKind answers and the engine's pending band kinds hold.
constexpr std::uint16_t ppbkTitle = 1;
constexpr std::uint16_t ppbkSummary = 2;
constexpr std::uint16_t ppbkHeader = 4;
constexpr std::uint16_t ppbkFooter = 8;
constexpr std::uint16_t ppbkColumnHeader = 16;
constexpr std::uint16_t ppbkColumnFooter = 32;
constexpr std::uint16_t ppbkGroupHeader = 64;
constexpr std::uint16_t ppbkGroupFooter = 128;
constexpr std::uint16_t ppbkDetail = 256;

// The rank key of a band kind: "%8d" of the number.
QString ppRankKey(int number);
// The keys of both numbers, one after the other.
QString ppRankKey(int first, int second);

// How often a band generates on one occasion.
constexpr int ppPrintConditionOnce = 1;
constexpr int ppPrintConditionWhileDue = 2;
constexpr int ppPrintConditionCounted = 3;

// The class name of the band kind of that type ("TppHeaderBand" for 0); empty for any other.
QString ppBandClassName(int bandType);

// A text component that takes part in text-file saving: its place in its band's save list.
class IppSaveText {
public:
    virtual bool GetSave() const = 0;
    // The position as stored; the band orders its list by it after reading.
    virtual int GetStoredSaveOrder() const = 0;
    virtual void MoveSaveOrder(int newOrder) = 0;

protected:
    ~IppSaveText() = default;
};

// A variable: its place in its band's calculation order.
class IppCalcOrdered {
public:
    virtual int GetCalcOrder() const = 0;
    virtual void MoveCalcOrder(int newOrder) = 0;

protected:
    ~IppCalcOrdered() = default;
};

class TppBand : public TppCacheable {
    RL_CLASS(TppBand, TppCacheable)
public:
    explicit TppBand(TComponent* owner);
    void AfterConstruction() override;

    // --- kind ----------------------------------------------------------------------------------
    // The sort key of the band in its report's band list (print order).
    virtual QString GetRank() = 0;
    // The band kind bits the engine's pending kinds are compared with.
    virtual std::uint16_t GetBandKind() = 0;
    virtual int GetBandType() const = 0;
    virtual QString GetDefaultCaption() = 0;
    virtual int GetDefaultPrintCondition() const { return ppPrintConditionOnce; }
    // As wide as one column when the report has more than one.
    virtual bool IsColumnAware() const { return true; }
    // The detail band and the page style traverse a pipeline of their own.
    virtual bool TraversesData() const { return false; }
    bool IsGroupBand() const;
    // The group of a group band; none for the other kinds.
    virtual TppGroup* GetGroup() const { return nullptr; }

    // --- report --------------------------------------------------------------------------------
    TppCustomReport* Report() const { return report_; }
    // Leaves the old report's band list and joins the new one's; takes its caption, unit
    // and show-data design state.
    virtual void SetReport(TppCustomReport* report);
    int GetIndex() const;
    int GetLanguageIndex() const;
    bool IsMainReportPrinting() const;
    // The report discards its generated pages (not while it prints).
    void ResetReport();
    bool IsNextPage() const;
    // The report's printer, or the shared one without a report.
    TObject* GetPrinter() const;
    // Hands the error to the main report, which stops generation and raises EPrintError.
    [[noreturn]] void FailGeneration(const QString& message) const;

    // --- settings ------------------------------------------------------------------------------
    const QString& Caption() const { return caption_; }
    virtual void SetCaption(const QString& value);
    int CaptionIndex() const { return captionIndex_; }
    void SetCaptionIndex(int value) { captionIndex_ = value; }
    int mmHeight() const { return mmHeight_; }
    // Stores, or 0 below 0, without announcement and without moving anchored components:
    // the prior bounds follow.
    void SetmmHeight(int value);
    // In Units.
    float GetHeight() const;
    void SetHeight(float value);
    // Every height write outside streaming: listeners may refuse (event 119).
    void ChangeHeight(int newHeight);
    int mmBottomOffset() const { return mmBottomOffset_; }
    void SetmmBottomOffset(int value) { mmBottomOffset_ = value; }
    // The room below the band (a detail band's row spacing), negative to overlap the next:
    // no longer than a layout holds a length.
    static TValueRange mmBottomOffsetRange() { return {-ppMaxMMLength, ppMaxMMLength}; }
    int mmPrintPosition() const { return mmPrintPosition_; }
    void SetmmPrintPosition(int value) { mmPrintPosition_ = value; }
    // The print positions a band takes: 0 (none) down to the longest page.
    static TValueRange mmPrintPositionRange();
    TppPrintHeightType PrintHeight() const { return printHeight_; }
    virtual void SetPrintHeight(TppPrintHeightType value);
    int PrintCount() const { return printCount_; }
    // A negative count is 0; a count above 0 makes the band generate that often.
    void SetPrintCount(int value);
    int PrintCondition() const { return printCondition_; }
    bool Save() const { return save_; }
    void SetSave(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool DrawPage() const { return drawPage_; }
    void SetDrawPage(bool value) { drawPage_ = value; }
    bool LastBand() const { return false; }
    TppUnitType Units() const { return units_; }
    virtual void SetUnits(TppUnitType value);
    // The band's width: the column width with columns, else the printable width.
    int GetmmWidth() const;
    // (0, 0, width, height) as of the last layout; components apply their anchors from it.
    const TRect& PriorBounds() const { return priorBounds_; }
    TRect GetPriorBounds() const { return priorBounds_; }
    // Designer geometry in screen pixels.
    int spHeight() const;
    void SetspHeight(int value);
    int spWidth() const;
    int spTop();
    void SetspTop(int value);
    int mmTop();

    TNotifyEvent AfterGenerate;
    TNotifyEvent AfterPrint;
    TNotifyEvent BeforeGenerate;
    TNotifyEvent BeforePrint;

    // --- objects list: index 0 is drawn first --------------------------------------------------
    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    TppComponent* GetObjects(int index) const;
    int IndexOfObject(TppComponent* object) const;
    // The first object of that component name (case-sensitive).
    bool FindObjectByName(const QString& name, int& index) const;
    void AddObject(TppComponent* object);
    void RemoveObject(TppComponent* object);
    // Layouts over the objects (the band's own, its band engine's) hear of each object that
    // leaves the band, also while the band generates.
    void AddLayout(TppBandLayout* layout);
    void RemoveLayout(TppBandLayout* layout);
    void MoveObject(int currentIndex, int newIndex);
    void BringToFront(TppComponent* component);
    void SendToBack(TppComponent* component);
    // Appends every object that is a sub-report, in z-order.
    void GetSubReports(std::vector<TppComponent*>& list) const;

    // --- save list and variable list ------------------------------------------------------------
    int GetSaveCount() const { return static_cast<int>(saves_.size()); }
    TppComponent* GetSaves(int index) const;
    int IndexOfSave(TppComponent* text) const;
    // The save list in the order its texts' stored orders give (those read from a stream),
    // the others where they stand.
    void OrderSaveList();
    void AddSave(TppComponent* text);
    void InsertSave(int index, TppComponent* text);
    void RemoveSave(TppComponent* text);
    int GetVariableCount() const { return static_cast<int>(variables_.size()); }
    TppComponent* GetVariables(int index) const;
    int IndexOfVariable(TppComponent* variable) const;
    void AddVariable(TppComponent* variable);
    void InsertVariable(int index, TppComponent* variable);
    void RemoveVariable(TppComponent* variable);

    // --- data ----------------------------------------------------------------------------------
    // The pipeline the band traverses itself (the detail band's and the page style's own);
    // none for the other kinds.
    virtual TppDataPipeline* DataPipeline() const { return nullptr; }
    // Its own pipeline first, else the report's.
    virtual TppDataPipeline* GetReportDataPipeline() const;
    virtual void ResolvePipelineReferences(TppDataPipelineList* list);
    virtual void GetMissingDataReferences(QStringList& missing);
    void DataFieldNameChanged(TppDataPipeline* pipeline, const QString& oldName,
                              const QString& newName);
    virtual void PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName);
    // Data-aware objects that follow their parent's pipeline move from the old pipeline to
    // the new one; one without a pipeline takes the new one when it has the object's field.
    void RetargetPipeline(TppDataPipeline* newPipeline, TppDataPipeline* oldPipeline);

    // --- generation hooks ----------------------------------------------------------------------
    virtual void DoAfterGenerate();
    virtual void DoAfterPrint();
    virtual void DoBeforeGenerate();
    virtual void DoBeforePrint();
    // Generates the band on the current page; answers the band that needs a new page.
    virtual TppBand* Generate() = 0;
    // Before every run.
    virtual void Init();
    virtual void StartPage();
    virtual void PageEnded() {}
    virtual void PrepareLookAhead();
    virtual void EndLookAhead();
    virtual void EndReportGeneration();
    // Every object recomputes its bounds from its anchors; PriorBounds follows.
    virtual void Reset();
    virtual void LanguageChanged();
    virtual void ConvertFromVersion(int version);

    // --- overrides -----------------------------------------------------------------------------
    IppDesigner* GetDesigner() const override;
    void ChangeOwner(TComponent* newOwner) override;
    void IncludeDesignState(TppDesignState flags) override;
    void ExcludeDesignState(TppDesignState flags) override;
    bool IsUserNameFree(const QString&) const override { return true; }
    // Holds its components' user names in its report; in none, no report's objects do.
    TppCommunicator* FindUserName(const QString& name) const override;
    void PropertyChanged() override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void DefineProperties(TFiler* filer) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    // An object left the band (freed or moved away): nothing may keep it.
    virtual void ObjectLeft(TppComponent* object);
    void SetPrintCondition(int value) { printCondition_ = value; }
    // Vertical lengths between thousandths of a millimetre and Units.
    float ToUnits(int mm) const;
    int FromUnits(float value) const;
    // A stored range as Units shows it (ppRangeInUnits).
    TValueRange RangeInUnits(const TValueRange& mmRange) const;
    bool IsReadingOrLoading() const;

private:
    void OrderVariableList();
    void Fire(const TNotifyEvent& handler, int eventID);
    // The bounds anchored components measure the next layout change against.
    void SyncPriorBounds();

    TppCustomReport* report_ = nullptr;
    TppUnitType units_ = utInches;
    std::vector<TppComponent*> objects_;
    // Where IndexOfObject last found an object.
    mutable int lastFound_ = -1;
    std::vector<TppBandLayout*> layouts_;
    std::vector<TppComponent*> saves_;
    std::vector<TppComponent*> variables_;
    int mmBottomOffset_ = 0;
    QString caption_;
    int captionIndex_ = 0;
    bool drawPage_ = false;
    int mmHeight_ = 13229;
    TRect priorBounds_;
    int printCount_ = 0;
    TppPrintHeightType printHeight_ = phStatic;
    int mmPrintPosition_ = 0;
    int printCondition_ = ppPrintConditionOnce;
    bool save_ = false;
    bool visible_ = true;
    QString legacyOnPrintName_;
};

// Installed by the components layer: replaces the obsolete calculation components of a
// band read from a layout older than 3999 once loading has finished.
using TppReplaceObsoleteCalcsProc = void (*)(TppBand* band);
void ppSetReplaceObsoleteCalcsProc(TppReplaceObsoleteCalcsProc proc);
