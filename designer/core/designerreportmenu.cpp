// The designer window's Report menu (bands, groups, the outline and text search settings,
// orientation, cache and pass settings, units) and its Help menu.

#include "designer/core/designerwindow.h"

#include "designer/core/reportmenuitems.h"
#include "platform/ui/menus.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/utils.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

#include <QScopeGuard>

namespace {

const QString kHelpFile = QStringLiteral("Quorvex.hlp");

} // namespace

void TppDesignerWindow::mniReportClick(TObject*) {
    UpdateDialogItems();
    const bool current = currentReport_ != nullptr;
    for (const TppBandMenuItem& band : kBandMenuItems) {
        TMenuItem* item = FindMenuItem(QLatin1String(band.Item));
        item->SetEnabled(current);
        item->SetChecked(current && currentReport_->GetBand(band.BandType, 0));
    }
    const bool main = current && currentReport_ == mainReport_;
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    TMenuItem* cache = FindMenuItem(QStringLiteral("mniReportCachePages"));
    cache->SetEnabled(main && report);
    cache->SetChecked(report && report->CachePages());
    FindMenuItem(QStringLiteral("mniReportPassSetting"))->SetEnabled(main);
    FindMenuItem(QStringLiteral("mniPassSettingOnePass"))
        ->SetChecked(mainReport_ && mainReport_->PassSetting() == psOnePass);
    FindMenuItem(QStringLiteral("mniPassSettingTwoPass"))
        ->SetChecked(mainReport_ && mainReport_->PassSetting() == psTwoPass);
    TppPrinterSetup* setup = current ? currentReport_->PrinterSetup() : nullptr;
    for (const auto& [name, orientation] : {std::pair{"mniReportPortrait", poPortrait},
                                            std::pair{"mniReportLandscape", poLandscape}}) {
        TMenuItem* item = FindMenuItem(QLatin1String(name));
        item->SetEnabled(setup != nullptr);
        item->SetChecked(setup && setup->Orientation() == orientation);
    }
    FindMenuItem(QStringLiteral("mniReportUnits"))->SetEnabled(current);
}

void TppDesignerWindow::ToggleBand(int bandType) {
    if (!currentReport_) return;
    // From the report, not from the item's check: a menu opened before an undo shows the
    // band as it was.
    RunCommand([this, bandType] {
        if (currentReport_->GetBand(bandType, 0))
            DestroyBandOfKind(bandType);
        else
            CreateBandOfKind(currentReport_->GetBandClass(bandType));
    });
}

void TppDesignerWindow::mniReportGroupsClick(TObject*) {
    if (!currentReport_) return;
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomGroupDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->SetReport(currentReport_);
        dialog->SetLanguageIndex(currentReport_->Language());
        if (dialog->ShowModal() != mrOk) return;
        LayoutBands();
        ShowSelection(true);
        Modified();
    });
}

void TppDesignerWindow::GroupsRequested() {
    mniReportGroupsClick(this);
}

void TppDesignerWindow::ShowReportDialog(TClass abstractClass) {
    if (!mainReport_) return;
    RunCommand([this, abstractClass] {
        TppCustomForm* dialog = ppCreateDialogForm(abstractClass, this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->SetReport(mainReport_);
        TppCustomReport* languageOf = currentReport_ ? currentReport_ : mainReport_;
        dialog->SetLanguageIndex(languageOf->Language());
        dialog->ShowModal();
    });
}

void TppDesignerWindow::SetLandscape(bool landscape) {
    TppPrinterSetup* setup = currentReport_ ? currentReport_->PrinterSetup() : nullptr;
    const TPrinterOrientation orientation = landscape ? poLandscape : poPortrait;
    if (!setup || setup->Orientation() == orientation) return;
    RunCommand([setup, orientation] { setup->SetOrientation(orientation); });
}

void TppDesignerWindow::SetPassSetting(TppPassSettingType value) {
    if (!mainReport_) return;
    RunCommand([this, value] { mainReport_->SetPassSetting(value); });
}

void TppDesignerWindow::mniReportCachePagesClick(TObject*) {
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    if (!report) return;
    RunCommand([report] { report->SetCachePages(!report->CachePages()); });
}

void TppDesignerWindow::mniReportUnitsClick(TObject*) {
    for (const TppUnitsMenuItem& units : kUnitsMenuItems)
        FindMenuItem(QLatin1String(units.Item))
            ->SetChecked(currentReport_ && currentReport_->Units() == units.Units);
}

void TppDesignerWindow::SetUnits(TppUnitType units) {
    if (!currentReport_) return;
    RunCommand([this, units] { currentReport_->SetUnits(units); });
}

// --- help ----------------------------------------------------------------------------------------

void TppDesignerWindow::ShowHelp(const QString& keyphrase) {
    QString file = ppHelpFilePath(kHelpFile);
    QString key = keyphrase;
    bool callHelp = true;
    HelpRequest(this, file, key, callHelp);
    if (callHelp && !file.isEmpty()) ppShowHelpKeyword(file, key);
}

void TppDesignerWindow::mniHelpTopicsClick(TObject*) {
    RunCommand([this] { ShowHelp({}); });
}

void TppDesignerWindow::ShowContextHelp() {
    TObject* object = selection_.empty() ? static_cast<TObject*>(currentBand_)
                                         : static_cast<TObject*>(selection_.front());
    const QString keyphrase = object ? object->ClassName() + QStringLiteral("_Object;") : QString();
    RunCommand([this, keyphrase] { ShowHelp(keyphrase); });
}
