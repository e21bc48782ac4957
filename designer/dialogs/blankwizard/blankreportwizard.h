#pragma once
// TppBlankReportWizard: the wizard behind File > New Report. It opens no dialog: it asks
// its owner for a new report and hands it back.

#include "report/foundation/wizards.h"

class TppBlankReportWizard : public TppCustomReportWizard {
    RL_CLASS(TppBlankReportWizard, TppCustomReportWizard)
public:
    explicit TppBlankReportWizard(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppBlankReportWizard() override;

    // Asks for a report with no data name; true when one came back.
    bool Execute() override;
    TComponent* GetReport() override { return report_; }
    // The description of the report's template; empty without a report.
    QString GetReportName() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Its description, picture and CanExecute (false) as class traits.
    static void RegisterTraits();
    static void UnRegisterTraits();

private:
    TComponent* report_ = nullptr;
};
