#pragma once
// TppChildReport: the report inside a sub-report. It stores no settings of its own and
// takes its main report, device status, cancellation, modification and engine state from
// the reports above it; it never resets by itself.

#include "report/model/report/bandedreport.h"

class IppSubReport;

class TppChildReport : public TppBandedReport {
    RL_CLASS(TppChildReport, TppBandedReport)
public:
    explicit TppChildReport(TComponent* owner);

    // The sub-report that holds it, or none.
    IppSubReport* SubReport() const;
    // When the sub-report follows the parent's printer setup but the setups differ in
    // their page values, the sub-report stops following it.
    void CheckParentPrinterSetup();

    QString GetDescription() override;
    // The main report of the report whose band holds the sub-report; none outside one.
    TppCustomReport* GetMainReport() override;
    void GetReportKey(QString& key) override;
    QString GetUniqueUserName(TComponent* component) const override;
    QString GetDeviceStatus() override;
    void SetDeviceStatus(const QString& status) override;
    void IncludeEngineState(std::uint16_t state) override;
    void ExcludeEngineState(std::uint16_t state) override;
    void PrinterSetupChanged() override;
    // Only the main report resets.
    void Reset() override;
    void Cancel() override;
    // The parent report is marked too, unless the child saves itself as a template.
    void SetModified(bool value) override;
    void SetParent(TppRelative* parent) override;
    void AssignRelatives(TppRelative* other) override;
};
