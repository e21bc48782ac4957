#pragma once
// TppGroup: a break in the report's data, as far as the report base needs it: the link to
// the report (which keeps its groups outermost first), the header and footer bands the
// group owns (they are also in the report's band list), the break field and its pipeline,
// the unit, and the hooks the report calls on all its groups. The group's generation comes
// with the group bands.

#include "report/foundation/types.h"
#include "report/model/cache/cacheable.h"

#include <QStringList>

class TppBand;
class TppCustomReport;
class TppDataPipeline;
class TppDataPipelineList;

class TppGroup : public TppCacheable {
    RL_CLASS(TppGroup, TppCacheable)
public:
    explicit TppGroup(TComponent* owner);

    TppCustomReport* Report() const { return report_; }
    // Takes the group with its two bands out of the old report and into the new one.
    virtual void SetReport(TppCustomReport* report);
    // The index in the report's group list; -1 without a report.
    int GetGroupNo() const;

    TppBand* HeaderBand() const { return headerBand_; }
    TppBand* FooterBand() const { return footerBand_; }
    // Called by the group bands as they join the group (none: they leave it).
    void SetHeaderBand(TppBand* band) { headerBand_ = band; }
    void SetFooterBand(TppBand* band) { footerBand_ = band; }

    TppUnitType Units() const { return units_; }
    void SetUnits(TppUnitType value) { units_ = value; }
    TppBreakType BreakType() const { return breakType_; }
    // Ignored without a report, while it prints, or when unchanged.
    void SetBreakType(TppBreakType value);
    const QString& BreakName() const { return breakName_; }
    void SetBreakName(const QString& value);
    TppDataPipeline* DataPipeline() const { return dataPipeline_; }
    // Follows the pipeline's events and its freeing; resets the report.
    void SetDataPipeline(TppDataPipeline* pipeline);
    // The pipeline's component name as stored, before the link is resolved.
    const QString& DataPipelineName() const { return dataPipelineName_; }
    void SetDataPipelineName(const QString& value) { dataPipelineName_ = value; }

    // The header and footer bands refresh their captions.
    virtual void RefreshBands() {}
    // Report generation starts: the keep-together state is made ready.
    virtual void PrepareKeepTogether() {}
    virtual void EndReportGeneration() {}
    virtual void ConvertFromVersion(int) {}
    // A data field was renamed: a break on the old name follows.
    virtual void DataFieldNameChanged(const QString& oldName, const QString& newName);
    // A pipeline's user name changed: a group whose pipeline had that name takes it.
    virtual void PipelineNameChanged(TppDataPipeline* pipeline, const QString& oldName);
    // A field break with a stored pipeline name and no pipeline links to the listed one.
    virtual void ResolvePipelineReferences(TppDataPipelineList* list);
    // A missing break pipeline, or a break field its pipeline does not have.
    virtual void GetMissingDataReferences(QStringList& missing);

    IppDesigner* GetDesigner() const override;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    // The header band, then the footer band.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

private:
    void ResetReport();

    TppCustomReport* report_ = nullptr;
    TppBand* headerBand_ = nullptr;
    TppBand* footerBand_ = nullptr;
    TppUnitType units_ = utInches;
    TppBreakType breakType_ = btDataField;
    QString breakName_;
    TppDataPipeline* dataPipeline_ = nullptr;
    QString dataPipelineName_;
};
