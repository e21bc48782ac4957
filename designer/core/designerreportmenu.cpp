// The designer window's Report menu (bands, groups, the outline and text search settings,
// orientation, cache and pass settings, units) and its Help menu.

#include "designer/core/designerwindow.h"

#include "designer/core/modifiedmarks.h"
#include "designer/core/reportmenuitems.h"
#include "designer/core/undo/componentundoables.h"
#include "designer/core/undo/propertyundoables.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/undo/undoregistry.h"
#include "designer/core/undo/valuesteps.h"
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

// The outline settings dialog's values: the report's, then whether each participant below
// it makes a node. Visible comes first so that its undo, run last, finds the outline
// enabled again: it takes True only then.
void AddOutlineSettings(TObject* participant, TppSettingSteps& steps, int depth) {
    auto* outline = dynamic_cast<IppOutlineParticipant*>(participant);
    if (!outline || depth > 32) return;
    if (depth == 0)
        for (const char* name : {"Visible", "Enabled", "CreatePageNodes"})
            steps.emplace_back(participant,
                               QStringLiteral("OutlineSettings.") + QLatin1String(name));
    steps.emplace_back(participant, QStringLiteral("OutlineSettings.CreateNode"));
    std::vector<TObject*> children;
    if (TList* list = outline->GetOutlineChildren())
        for (int i = 0; i < list->Count(); ++i)
            children.push_back(static_cast<TObject*>(list->Items(i)));
    for (TObject* child : children)
        AddOutlineSettings(child, steps, depth + 1);
}

// Every value of an object the report holds in a property, one step each.
void AddHeldValues(TObject* report, const QString& property, TppSettingSteps& steps) {
    TObject* held = ppGetObjectPropValue(report, property);
    if (!held) return;
    for (const TPropInfo* prop : held->ClassType()->Properties())
        if (!prop->IsReadOnly() && prop->Kind() != tkClass && prop->Kind() != tkMethod)
            steps.emplace_back(report, property + QLatin1Char('.') + prop->Name);
}

TppSettingSteps SettingsOfDialog(TClass abstractClass, TppCustomReport* report) {
    TppSettingSteps steps;
    if (abstractClass == TppCustomOutlineSettingsDialog::StaticClass())
        AddOutlineSettings(report, steps, 0);
    else if (abstractClass == TppCustomTextSearchSettingsDialog::StaticClass())
        AddHeldValues(report, QStringLiteral("TextSearchSettings"), steps);
    return steps;
}

} // namespace

bool TppDesignerWindow::ChangeSettings(const TppSettingSteps& names,
                                       const std::function<bool()>& change,
                                       const std::function<TppSettingSteps()>& made) {
    if (!undoManager_ || !undoManager_->Active() || undoManager_->Busy()) return change();
    std::vector<std::pair<TppUndoable*, TObject*>> steps;
    auto freeSteps = qScopeGuard([&] {
        for (auto& [step, object] : steps)
            step->Free();
    });
    for (const auto& [object, name] : names)
        if (TppUndoable* step = TppUndoableClassFactory::CreateUndoable(name, object))
            steps.emplace_back(step, object);
    return ChangeSettings(std::exchange(steps, {}), change, made);
}

bool TppDesignerWindow::ChangeSettings(std::vector<std::pair<TppUndoable*, TObject*>> steps,
                                       const std::function<bool()>& change,
                                       const std::function<TppSettingSteps()>& made) {
    // Each step with the object it was made for, to see afterwards what the change did.
    std::vector<TppUndoable*> freed;
    auto freeSteps = qScopeGuard([&] {
        for (auto& [step, object] : steps)
            if (step) step->Free();
        for (TppUndoable* step : freed)
            if (step) step->Free();
    });
    if (!undoManager_ || !undoManager_->Active() || undoManager_->Busy()) return change();
    TComponent* owner = currentReport_ ? currentReport_->Owner() : nullptr;
    // Also when the change fails part way: what it did is undone.
    bool changed = true;
    bool recorded = false;
    undoManager_->SetActive(false);
    ChangeThenRecord(
        freed, [&] { changed = change(); },
        [&] {
            undoManager_->SetActive(true);
            if (!changed) return;
            // Values the change left as they were, and objects it did not free, need nothing;
            // the values of an object it freed come back with the object.
            std::erase_if(steps, [owner](const std::pair<TppUndoable*, TObject*>& kept) {
                if (ppStepStillNeeded(owner, kept.first, kept.second)) return false;
                kept.first->Free();
                return true;
            });
            if (made)
                for (const auto& [object, name] : made())
                    if (TppUndoable* step = TppUndoableClassFactory::CreateUndoable(name, object))
                        steps.emplace_back(step, object);
            if (steps.empty() && freed.empty()) return;
            undoManager_->BeginTask();
            // Undone last, once the values made room for them again (a wider page).
            for (TppUndoable*& step : freed)
                undoManager_->AddUndoable(std::exchange(step, nullptr));
            freed.clear();
            for (auto& [step, object] : steps)
                undoManager_->AddUndoable(std::exchange(step, nullptr));
            steps.clear();
            undoManager_->EndTask();
            recorded = true;
        });
    return recorded;
}

void TppDesignerWindow::ChangeThenRecord(std::vector<TppUndoable*>& freed,
                                         const std::function<void()>& change,
                                         const std::function<void()>& record) {
    std::vector<TppUndoable*>* outerFreed = settingSteps_;
    settingSteps_ = &freed;
    try {
        change();
    } catch (...) {
        settingSteps_ = outerFreed;
        record();
        throw;
    }
    settingSteps_ = outerFreed;
    record();
}

void TppDesignerWindow::KeepFreedForSetting(TComponent* component) {
    auto* c = dynamic_cast<TppComponent*>(component);
    if (!settingSteps_ || !c) return;
    // A region's components go with the region's own copy.
    if (TppComponent* region = c->Region();
        region && region->ComponentState().Contains(csDestroying))
        return;
    if (TppUndoable* step =
            TppUndoableClassFactory::CreateUndoable(QStringLiteral("DestroyComponent"), c))
        settingSteps_->push_back(step);
}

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
        TppCustomReport* report = currentReport_;
        dialog->SetReport(report);
        dialog->SetLanguageIndex(report->Language());
        // Every group as it is, should the dialog delete it, and every group's options,
        // which set each other.
        std::vector<std::pair<TppUndoable*, TObject*>> steps;
        std::vector<TppGroup*> before;
        TOwned<TppSetValuesUndoable> options(NewObject<TppSetValuesUndoable>());
        options->Init(report, QStringLiteral("Values"));
        for (int i = 0; i < report->GroupCount(); ++i) {
            TppGroup* group = report->Groups(i);
            before.push_back(group);
            options->Keep(group);
            if (TppUndoable* step =
                    TppUndoableClassFactory::CreateUndoable(QStringLiteral("DestroyGroup"), group))
                steps.emplace_back(step, group);
        }
        steps.emplace_back(options.release(), report);
        bool ok = false;
        // OK on the groups as they were is no change to ask about.
        TppKeepModifiedMarks marks(report);
        const bool recorded = ChangeSettings(
            std::move(steps),
            [dialog, &ok] {
                ok = dialog->ShowModal() == mrOk;
                return ok;
            },
            [report, &before] {
                TppSettingSteps made;
                for (int i = 0; i < report->GroupCount(); ++i)
                    if (std::find(before.begin(), before.end(), report->Groups(i)) == before.end())
                        made.emplace_back(report->Groups(i), QStringLiteral("CreateGroup"));
                return made;
            });
        if (!ok) return;
        LayoutBands();
        ShowSelection(true);
        if (!recorded) return;
        marks.Dismiss();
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
        // Applying the settings marks the report (its outline settings changed), and so does
        // the preview's run: OK on settings left as they were is no change to ask about.
        TppKeepModifiedMarks marks(mainReport_);
        if (ChangeSettings(SettingsOfDialog(abstractClass, mainReport_),
                           [dialog] { return dialog->ShowModal() == mrOk; })) {
            marks.Dismiss();
            Modified();
        }
    });
}

void TppDesignerWindow::SetLandscape(bool landscape) {
    TppCustomReport* report = currentReport_;
    TppPrinterSetup* setup = report ? report->PrinterSetup() : nullptr;
    const TPrinterOrientation orientation = landscape ? poLandscape : poPortrait;
    if (!setup || setup->Orientation() == orientation) return;
    RunCommand([this, report, setup, orientation] {
        // The whole setup: the page turns with the orientation.
        ChangeSettings({{report, QStringLiteral("PrinterSetup")}}, [setup, orientation] {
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
        ChangeSettings({{report, QStringLiteral("PassSetting")}}, [report, value] {
            report->SetPassSetting(value);
            return true;
        });
    });
}

void TppDesignerWindow::mniReportCachePagesClick(TObject*) {
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    if (!report) return;
    RunCommand([this, report] {
        ChangeSettings({{report, QStringLiteral("CachePages")}}, [report] {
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
        // The page's size is worked out again in the new units: the setup as it was comes
        // back with the units.
        ChangeSettings(
            {{report, QStringLiteral("PrinterSetup")}, {report, QStringLiteral("Units")}},
            [report, units] {
                report->SetUnits(units);
                return true;
            });
        Modified();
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
