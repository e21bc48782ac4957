// The designer window's Report menu (bands, groups, the outline and text search settings,
// orientation, cache and pass settings, units) and its Help menu.

#include "designer/core/designerwindow.h"

#include "designer/core/reportmenuitems.h"
#include "designer/core/undo/undoable.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/undo/undoregistry.h"
#include "platform/ui/menus.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/outlineintf.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/utils.h"
#include "report/model/components/component.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"
#include "report/model/report/report.h"

#include <QScopeGuard>
#include <utility>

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
        // With what the band takes along: a group that broke on one of its texts.
        RecordAsOneTask([this, bandType] {
            if (currentReport_->GetBand(bandType, 0))
                DestroyBandOfKind(bandType);
            else
                CreateBandOfKind(currentReport_->GetBandClass(bandType));
            return true;
        });
    });
}

void TppDesignerWindow::mniReportGroupsClick(TObject*) {
    if (!currentReport_) return;
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomGroupDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        TppCustomReport* report = currentReport_;
        dialog->SetReport(report);
        dialog->SetLanguageIndex(report->Language());
        const bool ok = RecordAsOneTask([&] {
            // Every group as it is, should the dialog delete it: a group goes without a word.
            std::vector<std::pair<TppUndoable*, TppGroup*>> kept;
            auto freeKept = qScopeGuard([&kept] {
                for (auto& [step, group] : kept)
                    if (step) step->Free();
            });
            for (int i = 0; i < report->GroupCount(); ++i)
                kept.emplace_back(TppUndoableClassFactory::CreateUndoable(
                                      QStringLiteral("DestroyGroup"), report->Groups(i)),
                                  report->Groups(i));
            const bool shown = dialog->ShowModal() == mrOk;
            for (auto& [step, group] : kept) {
                bool stays = false;
                for (int i = 0; i < report->GroupCount() && !stays; ++i)
                    stays = report->Groups(i) == group;
                if (!stays) undoManager_->AddUndoable(std::exchange(step, nullptr));
            }
            return shown;
        });
        if (!ok) return;
        LayoutBands();
        ShowSelection(true);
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
        RecordAsOneTask([dialog] { return dialog->ShowModal() == mrOk; });
    });
}

void TppDesignerWindow::SetLandscape(bool landscape) {
    TppCustomReport* report = currentReport_;
    TppPrinterSetup* setup = report ? report->PrinterSetup() : nullptr;
    const TPrinterOrientation orientation = landscape ? poLandscape : poPortrait;
    if (!setup || setup->Orientation() == orientation) return;
    RunCommand([this, setup, orientation] {
        RecordAsOneTask([setup, orientation] {
            setup->SetOrientation(orientation);
            // The user may keep the components a narrower page would lose.
            return setup->Orientation() == orientation;
        });
    });
}

void TppDesignerWindow::SetPassSetting(TppPassSettingType value) {
    TppCustomReport* report = mainReport_;
    if (!report || report->PassSetting() == value) return;
    RunCommand([this, report, value] {
        RecordAsOneTask([report, value] {
            report->SetPassSetting(value);
            return true;
        });
    });
}

void TppDesignerWindow::mniReportCachePagesClick(TObject*) {
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    if (!report) return;
    RunCommand([this, report] {
        RecordAsOneTask([report] {
            report->SetCachePages(!report->CachePages());
            return true;
        });
    });
}

void TppDesignerWindow::mniReportUnitsClick(TObject*) {
    for (const TppUnitsMenuItem& units : kUnitsMenuItems)
        FindMenuItem(QLatin1String(units.Item))
            ->SetChecked(currentReport_ && currentReport_->Units() == units.Units);
}

void TppDesignerWindow::SetUnits(TppUnitType units) {
    TppCustomReport* report = currentReport_;
    if (!report || report->Units() == units) return;
    RunCommand([this, report, units] {
        RecordAsOneTask([report, units] {
            report->SetUnits(units);
            return true;
        });
    });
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
