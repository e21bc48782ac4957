// The designer window's File menu: new report through the wizards, open, save and save as
// of the main report and of a child report through its template, the same to and from a
// file, the recent reports, and the page setup and print-to-file setup dialogs.
// Loading and saving change the template's storage settings only for the length of the
// command; a failing load puts them back and passes the error on.

#include "designer/core/commands/dochistory.h"
#include "designer/core/designerwindow.h"
#include "designer/core/modifiedmarks.h"
#include "designer/core/undo/undomanager.h"
#include "platform/core/lists.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/tabs.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/wizards.h"
#include "report/model/bands/band.h"
#include "report/model/data/datapipeline.h"
#include "report/model/data/field.h"
#include "report/model/data/pipelinelist.h"
#include "report/model/report/customreport.h"
#include "report/templates/template.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

constexpr int kFileIsReadOnly = 51;
constexpr int kNoNewInFrame = 686;
constexpr int kNewReport = 572;
// A wizard's finish action that asks for the report's preview.
constexpr int kFinishPreview = 2;

TppTemplate* StoreOf(TppCustomReport* report) {
    return report ? dynamic_cast<TppTemplate*>(report->Template()) : nullptr;
}

// The template the command needs; a report whose template the store does not handle
// cannot be loaded or saved by the designer.
TppTemplate* RequireStore(TppCustomReport* report) {
    TppTemplate* store = StoreOf(report);
    if (!store) throw ETemplateSaveError(QStringLiteral("The report's template cannot be stored."));
    return store;
}

bool DatabaseUsable(TppTemplate* store) {
    try {
        return store->DatabaseSettingsValid();
    } catch (const std::exception&) {
        return false;
    }
}

void ShowItem(TMenuItem* item, bool visible, bool enabled) {
    if (!item) return;
    item->SetVisible(visible);
    item->SetEnabled(visible && enabled);
}

} // namespace

// --- guards --------------------------------------------------------------------------------------

bool TppDesignerWindow::CheckNotAncestor() {
    if (!currentReport_) return true;
    if (!currentReport_->ComponentState().Contains(csAncestor)) return true;
    MessageDlg(ppGetLanguageText(ppTextAncestorComponent), mtWarning, TMsgDlgButtons{mbOK});
    return false;
}

bool TppDesignerWindow::CheckNotFrameInstance() {
    if (!mainReport_ || !mainReport_->Owner()) return false;
    if (!mainReport_->Owner()->ComponentState().Contains(csInline)) return true;
    MessageDlg(ppGetLanguageText(kNoNewInFrame), mtWarning, TMsgDlgButtons{mbOK});
    return false;
}

bool TppDesignerWindow::IsUntitled(const QString& description) const {
    if (description.isEmpty() || untitledName_.isEmpty()) return false;
    const QRegularExpression untitled(
        QStringLiteral("^%1\\d*$").arg(QRegularExpression::escape(untitledName_)),
        QRegularExpression::CaseInsensitiveOption);
    if (untitled.match(description).hasMatch()) return true;
    QString base = description.mid(description.lastIndexOf(QRegularExpression("[/\\\\]")) + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) base.truncate(dot);
    return untitled.match(base).hasMatch();
}

// --- menu ----------------------------------------------------------------------------------------

void TppDesignerWindow::mniFileClick(TObject*) {
    // The Preview page set the items when it was entered.
    if (InState(dsPreviewing)) return;
    UpdateFileItems();
}

void TppDesignerWindow::UpdateFileItems() {
    if (!mnuMain_ || !tbsReport_) return;
    auto item = [this](const char* name) { return FindMenuItem(QLatin1String(name)); };
    TppCustomReport* report = currentReport_;
    const bool designing = report && !InState(dsPreviewing);
    TppTemplate* store = StoreOf(report);
    const bool storable =
        report && (OnCustomOpenDoc || OnCustomSaveDoc ||
                   (store && (store->SaveTo() == stFile || DatabaseUsable(store))));
    const bool stored = designing && storable;
    item("mniFileOpen")->SetEnabled(stored);
    item("mniFileSaveAs")->SetEnabled(stored);
    // Save stays usable on the Preview page.
    item("mniFileSave")->SetEnabled(storable);
    const bool fileItems = allowSaveToFile_ && store && store->SaveTo() == stDatabase && designing;
    ShowItem(item("mniFileLine3"), fileItems, true);
    ShowItem(item("mniFileLoadFromFile"), fileItems, true);
    ShowItem(item("mniFileSaveToFile"), fileItems, true);
    const bool childTab = tbsReport_->Visible() && tbsReport_->TabIndex() > 0;
    ShowItem(item("mniFileLine1"), childTab, true);
    ShowItem(item("mniFileLoadSubreport"), childTab, stored);
    ShowItem(item("mniFileSaveSubreport"), childTab, stored);
    ShowItem(item("mniFileLine4"), childTab && fileItems, true);
    ShowItem(item("mniFileLoadSubreportFromFile"), childTab && fileItems, true);
    ShowItem(item("mniFileSaveSubReportToFile"), childTab && fileItems, true);

    ShowItem(item("mniFileNew"), ppFindDialogForm(TppCustomNewDialog::StaticClass()) != nullptr,
             designing && store);
    const TClass blank = ppGetBlankReportWizardClass();
    TMenuItem* newReport = item("mniFileNewReport");
    newReport->SetEnabled(designing && store && blank);
    newReport->SetCaption(
        ppGetLanguageText(kNewReport) +
        (blank && TppCustomWizard::CanExecute(blank) ? QStringLiteral("...") : QString()));
    ShowItem(item("mniFilePageSetup"),
             ppFindDialogForm(TppCustomPageSetupDialog::StaticClass()) != nullptr, designing);
    ShowItem(item("mniFilePrintToFileSetup"),
             ppFindDialogForm(TppCustomPrintToFileSetupDialog::StaticClass()) != nullptr,
             designing);
    item("mniFilePrint")->SetEnabled(mainReport_ && Preview());
}

// --- new -----------------------------------------------------------------------------------------

void TppDesignerWindow::FileNewClick(TObject*) {
    if (!currentReport_) return;
    RunCommand([this] {
        // The wizard empties the report: ask first, as New Report does.
        if (!CheckNotAncestor() || !CheckNotFrameInstance()) return;
        if (!QuerySaveChanges(currentReport_)) return;
        auto* dialog = ppCreateDialog<TppCustomNewDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->SetReport(currentReport_);
        dialog->SetLanguageIndex(currentReport_->Language());
        TppClassEntries wizards;
        ppGetReportWizardList(wizards);
        dialog->SetWizards(wizards);
        if (dialog->ShowModal() != mrOk) return;
        RunNewReportWizard(dialog->GetSelectedItem());
    });
}

void TppDesignerWindow::FileNewReportClick(TObject*) {
    RunCommand([this] { NewReport(); });
}

void TppDesignerWindow::NewReport() {
    if (!CheckNotAncestor() || !CheckNotFrameInstance() || !currentReport_) return;
    if (!QuerySaveChanges(currentReport_)) return;
    RunNewReportWizard(ppGetBlankReportWizardClass());
    if (currentReport_ && !currentReport_->SaveAsTemplate()) Modified();
}

void TppDesignerWindow::LayoutReplaced(TppCustomReport* report) {
    // A report not saved as a template lives in the application's window, which asks
    // about unsaved changes by this mark: a layout the designer put there is one.
    if (!report || report->SaveAsTemplate() || report->IsDestroying()) return;
    report->SetModified(true);
    if (report == currentReport_) Modified();
}

void TppDesignerWindow::RunNewReportWizard(TClass wizardClass) {
    if (!wizardClass || !currentReport_) return;
    // The report of the selected tab: the update the wizard runs in takes it off the
    // workspace, and the current report with it.
    TppCustomReport* target = currentReport_;
    SelectReportClick(nullptr);
    undoManager_->Clear();
    undoManager_->SetActive(false);
    auto undoOn = qScopeGuard([this] {
        if (undoManager_) undoManager_->SetActive(true);
    });
    TOwned<TppDataPipelineList> pipelines(NewObject<TppDataPipelineList>(target));
    TObject* made = wizardClass->Create(this);
    auto* wizard = dynamic_cast<TppCustomReportWizard*>(made);
    if (!wizard) {
        if (made) made->Free();
        return;
    }
    TOwned<TppCustomReportWizard> owned(wizard);
    wizard->EditTitle = false;
    if (TppDataPipeline* pipeline = target->DataPipeline())
        wizard->SetReportName(pipeline->GetUserName());
    TppDataPipelineList* list = pipelines.get();
    wizard->OnGetDataNames =
        TppGetDataNamesEvent::FromFunction([this, list](TObject* sender, TStrings* names) {
            if (OnGetDataNames) {
                OnGetDataNames(sender, names);
                return;
            }
            for (int i = 0; i < list->Count(); ++i)
                names->Add(list->Get(i));
        });
    wizard->OnGetFields = TppGetFieldsEvent::FromFunction(
        [this, list](TObject* sender, const QString& dataName, TStrings* fields) {
            if (OnGetFields) {
                OnGetFields(sender, dataName, fields);
                return;
            }
            fields->Clear();
            TppDataPipeline* pipeline = list->FindByUserName(dataName);
            if (!pipeline) return;
            for (int i = 0; i < pipeline->GetFieldCount(); ++i)
                if (TppField* field = pipeline->Fields(i); field && field->Selectable())
                    fields->AddObject(field->FieldAlias(), field);
        });
    bool emptied = false;
    wizard->OnCreateReport = TppCreateReportEvent::FromFunction(
        [this, list, target, &emptied](TObject* sender, const QString& dataName, TObject*& report) {
            if (OnCreateReport) {
                OnCreateReport(sender, dataName, report);
                return;
            }
            emptied = true;
            if (TppTemplate* store = StoreOf(target)) store->New();
            if (!dataName.isEmpty())
                if (TppDataPipeline* pipeline = list->FindByUserName(dataName))
                    target->SetDataPipeline(pipeline);
            report = target;
        });
    wizard->SetActive(target->Language());
    target->BeginUpdate();
    bool done = false;
    {
        // The marks set while the report updates are lost: the change is marked after.
        auto endUpdate = qScopeGuard([this, target, &done, &emptied] {
            target->EndUpdate();
            if (done || emptied) LayoutReplaced(target);
        });
        done = wizard->Execute();
    }
    if (done && wizard->FinishAction == kFinishPreview) ShowNextPage();
}

// --- open and load -------------------------------------------------------------------------------

void TppDesignerWindow::FileOpenClick(TObject*) {
    RunCommand([this] { OpenReport(mainReport_); });
}

void TppDesignerWindow::FileLoadSubreportClick(TObject*) {
    RunCommand([this] { OpenReport(currentReport_); });
}

void TppDesignerWindow::OpenReport(TppCustomReport* report) {
    if (!CheckNotAncestor() || !CheckNotFrameInstance() || !report) return;
    if (!QuerySaveChanges(report)) return;
    TppTemplate* store = RequireStore(report);
    const QString description = store->GetDescription();
    // A load that fails sets the name back: nothing changed to ask about.
    TppKeepModifiedMarks marks(report);
    if (!store->ShowOpenDialog()) return;
    auto restore = qScopeGuard([store, description] { store->SetDescription(description); });
    LoadReport(report);
    marks.Dismiss();
    restore.dismiss();
}

void TppDesignerWindow::LoadReport(TppCustomReport* report) {
    if (!CheckNotAncestor() || !CheckNotFrameInstance() || !report) return;
    bool loaded = false;
    auto after = qScopeGuard([this, report, &loaded] {
        // A load that failed (a recent file gone) changed nothing to ask about.
        if (loaded && report->IsDesigning() && !report->SaveAsTemplate()) Modified();
        // A failed load left the layout as it was.
        if (loaded) LayoutReplaced(report);
        undoManager_->Clear();
        UpdateCaption();
    });
    if (OnCustomOpenDoc)
        OnCustomOpenDoc(report);
    else
        RequireStore(report)->Load();
    loaded = true;
    if (report == mainReport_) AddToRecentList(report->Template());
}

void TppDesignerWindow::AddToRecentList(TppCustomTemplate* aTemplate) {
    if (!aTemplate || !docHistory_) return;
    const QString name = aTemplate->GetDescription();
    if (name.isEmpty()) return;
    docHistory_->AddDocument(name, {name, QString::number(static_cast<int>(aTemplate->SaveTo())),
                                    QString::number(aTemplate->Offset())});
    // Saved while previewing: the new item is no more usable than the others.
    if (InState(dsPreviewing)) SetPreviewMenusEnabled(false);
}

void TppDesignerWindow::RecentReportClick(TObject* sender) {
    if (!mainReport_ || !docHistory_) return;
    auto* item = dynamic_cast<TMenuItem*>(sender);
    const QString name = docHistory_->GetNameForMenuItem(item);
    const QStringList data = docHistory_->GetDataForMenuItem(item);
    RunCommand([this, name, data] {
        TppTemplate* store = RequireStore(mainReport_);
        if (name.isEmpty() || name == store->GetDescription()) return;
        if (!QuerySaveChanges(mainReport_)) return;
        // The template's name set for the load and set back marks the report (its name
        // changed); a load that fails (the file is gone) leaves nothing to ask about.
        TppKeepModifiedMarks marks(mainReport_);
        const QString description = store->GetDescription();
        const TppSaveToType saveTo = store->SaveTo();
        const int offset = store->Offset();
        auto restore = qScopeGuard([store, description, saveTo, offset] {
            if (store->SaveTo() != saveTo) {
                store->SetSaveTo(saveTo);
                store->SetDescription(description);
            }
            store->SetOffset(offset);
        });
        auto restoreName =
            qScopeGuard([store, description] { store->SetDescription(description); });
        // The settings file is outside input: only values the template can hold are taken.
        bool ok = false;
        const int kind = data.value(1).toInt(&ok);
        if (ok && (kind == stDatabase || kind == stFile)) store->SetSaveTo(TppSaveToType(kind));
        const int at = data.value(2).toInt(&ok);
        if (ok && at >= 0) store->SetOffset(at);
        store->SetDescription(name);
        LoadReport(mainReport_);
        marks.Dismiss();
        restoreName.dismiss();
    });
}

void TppDesignerWindow::LoadReportFromFile(TppCustomReport* report) {
    if (!CheckNotAncestor() || !CheckNotFrameInstance() || !report) return;
    if (!QuerySaveChanges(report)) return;
    TppTemplate* store = RequireStore(report);
    const QString description = store->GetDescription();
    const TppSaveToType saveTo = store->SaveTo();
    const int offset = store->Offset();
    // The template's name set back marks the report: a file not chosen or not loaded
    // leaves nothing to ask about.
    TppKeepModifiedMarks marks(report);
    auto restore = qScopeGuard([this, store, description, saveTo, offset] {
        store->SetSaveTo(saveTo);
        store->SetOffset(offset);
        store->SetDescription(description);
        UpdateCaption();
    });
    store->SetSaveTo(stFile);
    if (!store->ShowOpenDialog()) return;
    LoadReport(report);
    marks.Dismiss();
}

void TppDesignerWindow::mniFileLoadFromFileClick(TObject*) {
    RunCommand([this] { LoadReportFromFile(mainReport_); });
}

void TppDesignerWindow::mniFileLoadSubreportFromFileClick(TObject*) {
    RunCommand([this] { LoadReportFromFile(currentReport_); });
}

// --- save ----------------------------------------------------------------------------------------

void TppDesignerWindow::FileSaveClick(TObject*) {
    RunCommand([this] { SaveReport(mainReport_); });
}

void TppDesignerWindow::FileSaveAsClick(TObject*) {
    RunCommand([this] { SaveReportAs(mainReport_); });
}

void TppDesignerWindow::FileSaveSubreportClick(TObject*) {
    RunCommand([this] { SaveReportAs(currentReport_); });
}

bool TppDesignerWindow::SaveReport(TppCustomReport* report) {
    if (!report) return true;
    TppCustomTemplate* tmpl = report->Template();
    const QString description = tmpl ? tmpl->GetDescription() : QString();
    if (description.isEmpty() || IsUntitled(description)) return SaveReportAs(report);
    TppTemplate* store = StoreOf(report);
    if (store && store->SaveTo() == stFile && store->GetReadOnly()) {
        MessageDlg(ppGetLanguageText(kFileIsReadOnly), mtWarning, TMsgDlgButtons{mbOK});
        return SaveReportAs(report);
    }
    // A name stored on another machine (a drive letter, a folder not here): the user
    // chooses where the template writes the file.
    if (!OnCustomSaveDoc && store && store->SaveTo() == stFile && !store->MissingFolder().isEmpty())
        return SaveReportAs(report);
    WriteReport(report);
    return true;
}

bool TppDesignerWindow::SaveReportAs(TppCustomReport* report) {
    if (!report) return false;
    TppTemplate* store = StoreOf(report);
    if (!store) return false;
    {
        // The dialog cancelled sets the name back, which marks the report: nothing changed.
        TppKeepModifiedMarks marks(report);
        if (!store->ShowSaveDialog()) return false;
        marks.Dismiss();
    }
    WriteReport(report);
    if (report == mainReport_) AddToRecentList(store);
    UpdateCaption();
    return true;
}

void TppDesignerWindow::WriteReport(TppCustomReport* report) {
    if (OnCustomSaveDoc)
        OnCustomSaveDoc(report);
    else
        RequireStore(report)->Save();
}

void TppDesignerWindow::SaveReportToFile(TppCustomReport* report) {
    if (!report) return;
    TppTemplate* store = RequireStore(report);
    const TppSaveToType saveTo = store->SaveTo();
    const QString description = store->GetDescription();
    auto restore = qScopeGuard([this, store, saveTo, description] {
        store->SetSaveTo(saveTo);
        store->SetDescription(description);
        UpdateCaption();
    });
    store->SetSaveTo(stFile);
    if (store->ShowSaveDialog()) WriteReport(report);
}

void TppDesignerWindow::mniFileSaveToFileClick(TObject*) {
    RunCommand([this] {
        TppTemplate* store = RequireStore(mainReport_);
        const TppFormatType format = store->Format();
        auto restore = qScopeGuard([store, format] { store->SetFormat(format); });
        store->SetFormat(ftASCII);
        SaveReportToFile(mainReport_);
    });
}

void TppDesignerWindow::mniFileSaveSubReportToFileClick(TObject*) {
    RunCommand([this] { SaveReportToFile(currentReport_); });
}

// --- setup dialogs -------------------------------------------------------------------------------

void TppDesignerWindow::FilePageSetupClick(TObject*) {
    if (!currentReport_) return;
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomPageSetupDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        TppCustomReport* report = currentReport_;
        dialog->SetReport(report);
        dialog->SetLanguageIndex(report->Language());
        // The dialog edits the report live: its Cancel gives back all it did, also the
        // components a narrower page deleted.
        RecordAsOneTask([dialog] { return dialog->ShowModal() == mrOk; });
    });
}

void TppDesignerWindow::FilePrintToFileSetupClick(TObject*) {
    if (!currentReport_) return;
    RunCommand([this] {
        auto* dialog = ppCreateDialog<TppCustomPrintToFileSetupDialog>(this);
        if (!dialog) return;
        auto free = qScopeGuard([dialog] { dialog->FreeForm(); });
        dialog->SetReport(mainReport_);
        dialog->SetReportAndRefresh(currentReport_);
        dialog->SetLanguageIndex(currentReport_->Language());
        // What it writes back on OK (the file, its type, the texts each band writes) is one
        // undo task; an OK that changed nothing marks nothing.
        RecordAsOneTask([dialog] { return dialog->ShowModal() == mrOk; });
    });
}
