/*
 * Creates a report without showing any dialog and keeps a pointer to it. Execute hands
 * DoCreateReport an empty data name and the report held so far, and GetReportName later reads the
 * template description from the result. Free notification guards the pointer between those calls:
 * Notification clears it when the report is destroyed.
 */
#include "designer/dialogs/blankwizard/blankreportwizard.h"

#include "report/foundation/language.h"
#include "report/model/report/customreport.h"
#include "report/model/template/customtemplate.h"

RL_DEFINE_CLASS(TppBlankReportWizard) {}

namespace {
constexpr int kReport = 579;
} // namespace

TppBlankReportWizard::TppBlankReportWizard(TComponent* owner) : TppCustomReportWizard(owner) {}

TppBlankReportWizard::~TppBlankReportWizard() = default;

bool TppBlankReportWizard::Execute() {
    TComponent* report = report_;
    DoCreateReport(QString(), report);
    // The notification moves only when a different component came back; Execute also returns true
    // when the report already held is simply kept.
    if (report != report_) {
        if (report_) report_->RemoveFreeNotification(this);
        report_ = report;
        if (report_) report_->FreeNotification(this);
    }
    return report_ != nullptr;
}

QString TppBlankReportWizard::GetReportName() {
    auto* report = dynamic_cast<TppCustomReport*>(report_);
    if (!report || !report->Template()) return {};
    return report->Template()->GetDescription();
}

void TppBlankReportWizard::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == report_) report_ = nullptr;
}

void TppBlankReportWizard::RegisterTraits() {
    TppClassTraits traits;
    traits.Description = [] { return ppGetLanguageText(kReport); };
    traits.BitmapName = QStringLiteral("PPBLANKREPORTWIZARD");
    traits.CanExecute = [] { return false; };
    ppRegisterClassTraits(StaticClass(), std::move(traits));
}

void TppBlankReportWizard::UnRegisterTraits() {
    ppUnRegisterClassTraits(StaticClass());
}
