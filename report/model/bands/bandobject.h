#pragma once
// What the report and its bands ask of a sub-report on a band, beyond what every component
// offers: the report it holds and how it prints.

#include "report/foundation/types.h"

#include <QString>

class TppCustomReport;

class IppSubReport {
public:
    // The report it holds; none while it has none.
    virtual TppCustomReport* GetChildReport() const = 0;
    // A child report placed in the sub-report, or none when it leaves.
    virtual void SetChildReport(TppCustomReport* report) = 0;
    // The child report takes its parent report's printer setup.
    virtual bool GetParentPrinterSetup() const = 0;
    virtual void SetParentPrinterSetup(bool value) = 0;
    // How often it has printed its child report; part of the keys of cached output.
    virtual int GetCount() const = 0;
    // Its user name, ": ", and its pipeline's user name or "No Data Pipeline Assigned".
    virtual QString GetCaption() const = 0;
    // A section sub-report prints on pages of its own, one after another on the band.
    virtual TppPrintBehaviorType GetPrintBehavior() const = 0;

protected:
    ~IppSubReport() = default;
};
