#pragma once
// TppLabelTemplateWizard: the wizard behind "Label Templates" in the New dialog. Its dialog
// lets the user pick a label product; on OK it asks the designer for a report and turns it
// into one detail band of the label's size, in the product's columns on its paper.

#include "report/foundation/wizards.h"

class TppBandedReport;
class TppLabelTemplateWizardDialog;
struct TppLabelDefinition;

class TppLabelTemplateWizard : public TppCustomReportWizard {
    RL_CLASS(TppLabelTemplateWizard, TppCustomReportWizard)
public:
    explicit TppLabelTemplateWizard(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppLabelTemplateWizard() override;

    // True only when the user confirmed a shown label and the designer supplied a report,
    // which then holds the labels (FinishAction 1).
    bool Execute() override;
    TComponent* GetReport() override { return report_; }
    // The description of the report's template; empty without a report.
    QString GetReportName() override;
    // The dialog while Execute runs.
    TppLabelTemplateWizardDialog* Dialog() const { return dialog_; }

    // Leaves the detail band alone (made from the default bands when the report has none),
    // applies the definition and takes the tray as the printer setup's bin.
    static void ApplyLabels(TppBandedReport* report, const TppLabelDefinition& definition,
                            const QString& paperTray);

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

    // Its description and picture as class traits.
    static void RegisterTraits();
    static void UnRegisterTraits();

private:
    void SetReport(TComponent* report);

    TComponent* report_ = nullptr;
    TppLabelTemplateWizardDialog* dialog_ = nullptr;
};
