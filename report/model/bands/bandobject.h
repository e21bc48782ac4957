#pragma once
// What the report and its bands ask of the components on a band. The printable base of the
// components implements IppBandObject, the sub-report IppSubReport as well; the band holds
// its objects as cacheables and reaches these through GetInterface.

#include <QStringList>
#include <vector>

class TppCustomReport;
class TppDataPipeline;
class TppDataPipelineList;

class IppBandObject {
public:
    // Left edge relative to the band, thousandths of a millimetre.
    virtual int GetmmLeft() const = 0;
    // Reads a field of a data pipeline.
    virtual bool IsDataAware() const = 0;
    // Follows the report's data pipeline.
    virtual bool GetParentDataPipeline() const = 0;
    virtual TppDataPipeline* GetDataPipeline() const = 0;
    virtual void SetDataPipeline(TppDataPipeline* pipeline) = 0;
    virtual QString GetDataField() const = 0;
    // Appends the pipelines it reads that the list does not hold yet.
    virtual void GetDataPipelines(std::vector<TppDataPipeline*>& list) = 0;
    // Links the pipelines it stored by name against the list (after loading).
    virtual void ResolvePipelineReferences(TppDataPipelineList* list) = 0;
    // Appends a text (ppMissingDataText) for each pipeline or field it names that does not
    // exist.
    virtual void GetMissingDataReferences(QStringList& missing) = 0;

protected:
    ~IppBandObject() = default;
};

class IppSubReport {
public:
    // The report it holds; none while it has none.
    virtual TppCustomReport* GetChildReport() const = 0;
    // The child report takes its parent report's printer setup.
    virtual bool GetParentPrinterSetup() const = 0;
    // Its user name, ": ", and its pipeline's user name or "No Data Pipeline Assigned".
    virtual QString GetCaption() const = 0;

protected:
    ~IppSubReport() = default;
};
