#pragma once
// TppBand: the base of every band, as far as the report base needs it: the link to the
// report (which keeps its bands sorted by GetRank), the kind vocabulary, the unit, the
// objects list (the band's components in z-order, which the band frees with itself) and
// the hooks the report calls on all its bands. The band kinds fill in the rest.

#include "report/foundation/types.h"
#include "report/model/cache/cacheable.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class TppCustomReport;
class TppDataPipeline;
class TppDataPipelineList;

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

// The class name of the band kind of that type ("TppHeaderBand" for 0); empty for any other.
QString ppBandClassName(int bandType);

class TppBand : public TppCacheable {
    RL_CLASS(TppBand, TppCacheable)
public:
    explicit TppBand(TComponent* owner);

    // The sort key of the band in its report's band list (print order).
    virtual QString GetRank() = 0;
    // The band kind bits the engine's pending kinds are compared with.
    virtual std::uint16_t GetBandKind() = 0;
    virtual int GetBandType() const = 0;
    // As wide as one column when the report has more than one.
    virtual bool IsColumnAware() const { return true; }
    bool IsGroupBand() const;

    TppCustomReport* Report() const { return report_; }
    // Leaves the old report's band list and joins the new one's; takes its unit and its
    // show-data design state.
    virtual void SetReport(TppCustomReport* report);
    TppUnitType Units() const { return units_; }
    virtual void SetUnits(TppUnitType value) { units_ = value; }

    // The objects list: index 0 is drawn first.
    int GetObjectCount() const { return static_cast<int>(objects_.size()); }
    TppCacheable* GetObjects(int index) const;
    int IndexOfObject(TppCacheable* object) const;
    // The first object of that component name (case-sensitive).
    bool FindObjectByName(const QString& name, int& index) const;
    void AddObject(TppCacheable* object);
    void RemoveObject(TppCacheable* object);

    // The pipeline the band traverses itself (the detail band's and the page style's own);
    // none for the other kinds.
    virtual TppDataPipeline* DataPipeline() const { return nullptr; }

    // Hooks the report calls on every band; the band kinds forward them to their objects.
    virtual void Reset() {}
    virtual void LanguageChanged() {}
    virtual void PrepareLookAhead() {}
    virtual void EndLookAhead() {}
    virtual void PageEnded() {}
    virtual void EndReportGeneration() {}
    virtual void ConvertFromVersion(int) {}
    virtual void DataFieldNameChanged(TppDataPipeline*, const QString&, const QString&) {}
    virtual void PipelineNameChanged(TppDataPipeline*, const QString&) {}
    // Forwarded to every object that reads data.
    virtual void ResolvePipelineReferences(TppDataPipelineList* list);
    virtual void GetMissingDataReferences(QStringList& missing);

    IppDesigner* GetDesigner() const override;
    void ChangeOwner(TComponent* newOwner) override;
    void IncludeDesignState(TppDesignState flags) override;
    void ExcludeDesignState(TppDesignState flags) override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

private:
    TppCustomReport* report_ = nullptr;
    TppUnitType units_ = utInches;
    std::vector<TppCacheable*> objects_;
};
