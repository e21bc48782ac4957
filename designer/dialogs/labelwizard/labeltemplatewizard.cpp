/*
 * Runs the label dialog and turns a report supplied by the designer into a sheet of labels.
 * Execute makes the dialog, waits for OK, obtains the report through DoCreateReport and hands it,
 * with the dialog's definition and tray, to ApplyLabels. SetReport and Notification keep report_
 * under a free notification, so it falls back to null when the report is freed elsewhere.
 */
#include "designer/dialogs/labelwizard/labeltemplatewizard.h"

#include "designer/dialogs/labelwizard/labelwizarddialog.h"
#include "designer/wizards/labels/labelset.h"
#include "platform/ui/application.h"
#include "report/foundation/language.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/bandedreport.h"
#include "report/model/template/customtemplate.h"

#include <QScopeGuard>

RL_DEFINE_CLASS(TppLabelTemplateWizard) {}

namespace {
constexpr int kLabelTemplates = 1119;
} // namespace

TppLabelTemplateWizard::TppLabelTemplateWizard(TComponent* owner) : TppCustomReportWizard(owner) {}

TppLabelTemplateWizard::~TppLabelTemplateWizard() = default;

void TppLabelTemplateWizard::BeforeDestruction() {
    // Withdraws the free notification while this object is still whole, before the base class
    // begins its teardown.
    SetReport(nullptr);
    inherited::BeforeDestruction();
}

void TppLabelTemplateWizard::SetReport(TComponent* report) {
    if (report == report_) return;
    if (report_) report_->RemoveFreeNotification(this);
    report_ = report;
    if (report_) report_->FreeNotification(this);
}

bool TppLabelTemplateWizard::Execute() {
    if (!dialog_) {
        dialog_ = NewObject<TppLabelTemplateWizardDialog>(Application());
        dialog_->SetWizard(this);
        dialog_->SetLanguage();
    }
    // Frees the dialog on each return path, but not before Execute ends: the definition and the
    // tray are still read from it after ShowModal has returned.
    const auto freeDialog = qScopeGuard([this] {
        if (dialog_) dialog_->Free();
        dialog_ = nullptr;
    });
    dialog_->ShowFirstPage();
    // OK is offered only once a label is shown; the check keeps a zero definition (paper
    // 0 x 0) out of the report whatever closed the dialog.
    if (dialog_->ShowModal() != mrOk || !dialog_->LabelShown()) return false;
    TComponent* report = nullptr;
    DoCreateReport(QString(), report);
    auto* banded = dynamic_cast<TppBandedReport*>(report);
    // Without a report there is nothing to open: success would send the designer to none.
    if (!banded) return false;
    SetReport(banded);
    ApplyLabels(banded, dialog_->Definition(), dialog_->GetPaperTray());
    FinishAction = 1;
    return true;
}

void TppLabelTemplateWizard::ApplyLabels(TppBandedReport* report,
                                         const TppLabelDefinition& definition,
                                         const QString& paperTray) {
    if (!report) return;
    if (report->BandCount() == 0) report->EnsureDefaultBands();
    // Goes from the last band down so that a band dropping out of the list does not shift the ones
    // still to be visited.
    for (int i = report->BandCount() - 1; i >= 0; --i) {
        TppBand* band = report->Bands(i);
        if (!dynamic_cast<TppDetailBand*>(band)) band->Free();
    }
    TppLabelSet::ApplyDefinition(definition, report);
    report->PrinterSetup()->SetBinName(paperTray);
}

QString TppLabelTemplateWizard::GetReportName() {
    // A report without a template gives an empty name too.
    auto* report = dynamic_cast<TppCustomReport*>(report_);
    if (!report || !report->Template()) return {};
    return report->Template()->GetDescription();
}

void TppLabelTemplateWizard::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == report_) report_ = nullptr;
}

void TppLabelTemplateWizard::RegisterTraits() {
    TppClassTraits traits;
    // A function rather than a fixed text: the language text is looked up when the description is
    // asked for, not at registration.
    traits.Description = [] { return ppGetLanguageText(kLabelTemplates); };
    traits.BitmapName = QStringLiteral("TPPREPORTWIZARD");
    ppRegisterClassTraits(StaticClass(), std::move(traits));
}

void TppLabelTemplateWizard::UnRegisterTraits() {
    ppUnRegisterClassTraits(StaticClass());
}
