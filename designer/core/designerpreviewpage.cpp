// The Preview page of the designer window: the previewer made through the preview
// plug-in, entering and leaving the page (menus, status bar, starting and cancelling the
// preview), the snapshot of a report with a code module, and printing from the designer.

#include "designer/core/commands/dochistory.h"
#include "designer/core/designerpage.h"
#include "designer/core/designerwindow.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/settings.h"
#include "report/model/report/report.h"
#include "report/preview/custompreview.h"
#include "report/preview/previewplugin.h"
#include "report/preview/viewer.h"
#include "report/templates/template.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>

namespace {

// Disabled while the Preview page shows; Save, Close and Print stay usable.
const char* const kPreviewDisabledItems[] = {
    "mniEdit",
    "mniView",
    "mniReport",
    "mniFileNew",
    "mniFileNewReport",
    "mniFileOpen",
    "mniFileSaveAs",
    "mniFilePageSetup",
    "mniFileLoadFromFile",
    "mniFileSaveToFile",
    "mniFilePrintToFileSetup",
    "mniFileLoadSubreport",
    "mniFileSaveSubreport",
    "mniFileLoadSubreportFromFile",
    "mniFileSaveSubReportToFile",
};

} // namespace

void TppDesignerWindow::CreatePreviewPage() {
    preview_ = TppPreviewPlugIn::CreatePreview(tshPreview_);
    if (!preview_) return;
    // Printing from the preview's own button is printing from the designer too.
    preview_->BeforePrintEvent = TppPreviewPrintEvent::FromFunction(
        [this](TObject*, int) {
            if (mainReport_) mainReport_->IncludeDesignState(pppcPrinting);
        },
        this);
    preview_->AfterPrintEvent = TNotifyEvent::FromFunction(
        [this](TObject*) {
            if (mainReport_) mainReport_->ExcludeDesignState(pppcPrinting);
        },
        this);
    // The status bar is shared with the Design page: the preview writes to it only while it is
    // shown (a load or a new sub-report resets the viewer, whose status write narrowed the
    // Design page's first panel).
    preview_->Viewer()->SetDesignerMode(true);
    // The previewer captioned its button before it knew it serves the designer, where the
    // button only cancels a running generation.
    preview_->LanguageChanged();
}

void TppDesignerWindow::DropPreview() {
    if (!InState(dsPreviewing)) return;
    if (preview_) {
        preview_->Viewer()->Cancel();
        preview_->AfterPreview();
    }
    ExcludeState(dsPreviewing);
    if (mainReport_) mainReport_->ExcludeDesignState(pppcPreviewing);
}

void TppDesignerWindow::SetPreviewMenusEnabled(bool enabled) {
    // By name: a merged menu moves the top-level positions.
    for (const char* name : kPreviewDisabledItems)
        if (TMenuItem* item = FindMenuItem(QLatin1String(name))) item->SetEnabled(enabled);
    // A recent report would replace the report being previewed.
    for (int i = 0; docHistory_ && i < docHistory_->Count(); ++i)
        if (TMenuItem* item = docHistory_->GetMenuItem(i)) item->SetEnabled(enabled);
    if (enabled) UpdateFileItems();
}

void TppDesignerWindow::EnterLeavePreview(bool entering, bool& allow) {
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    if (!entering) {
        TComponentHold self(this);
        if (preview_ && preview_->Viewer()->Busy()) {
            preview_->Viewer()->Cancel();
            Application()->ProcessMessages();
            if (self.Freed()) return;
        }
        ExcludeState(dsPreviewing);
        if (mainReport_) mainReport_->ExcludeDesignState(pppcPreviewing);
        if (stbStatusBar_->SimplePanel() || stbStatusBar_->Panels().Count() == 1)
            ResetStatusPanels();
        if (preview_) {
            preview_->AfterPreview();
            preview_->SetStatusBar(nullptr);
        }
        NotifyPlugInPages(ppnPreviewLeft);
        if (self.Freed()) return;
        SetPreviewMenusEnabled(true);
        RestoreCodeModuleSnapshot();
        return;
    }
    if (!preview_ || !report) {
        allow = false;
        return;
    }
    try {
        SaveCodeModuleSnapshot();
    } catch (const Exception& e) {
        // Without the snapshot the preview's code could change the report for good.
        PreviewFailed(e.Message(), allow);
        return;
    }
    SetMenu(mnuMain_);
    mainReport_->IncludeDesignState(pppcPreviewing);
    IncludeState(dsPreviewing);
    SetPreviewMenusEnabled(false);
    TComponentHold self(this);
    try {
        NotifyPlugInPages(ppnPreviewEntering);
        stbStatusBar_->SetSimplePanel(false);
        preview_->SetStatusBar(stbStatusBar_);
        TppViewer* viewer = preview_->Viewer();
        viewer->SetReport(report);
        preview_->BeforePreview();
        viewer->ScreenDevice()->SetActive(true);
        viewer->Reset();
        if (report->DoOnInitializeParameters())
            report->PrintJob();
        else
            allow = false;
    } catch (const EPrintError& e) {
        if (self.Freed()) return;
        PreviewFailed(e.Message(), allow);
    } catch (const EDataError& e) {
        if (self.Freed()) return;
        PreviewFailed(e.Message(), allow);
    } catch (const ECodeError& e) {
        if (self.Freed()) return;
        PreviewFailed(e.Message(), allow);
    }
    // Refused: the Design page stays, with the status bar.
    if (!allow) preview_->SetStatusBar(nullptr);
}

void TppDesignerWindow::PreviewFailed(const QString& message, bool& allow) {
    MessageDlg(message, mtError, TMsgDlgButtons{mbOK});
    allow = false;
    // The caller sees the refusal and goes back to the page before.
}

// --- code-module snapshot ------------------------------------------------------------------------

bool TppDesignerWindow::HasCodeModule() const {
    const TClass moduleClass = GetClass(QStringLiteral("TraCodeModule"));
    return moduleClass && mainReport_ && mainReport_->FindModule(moduleClass);
}

void TppDesignerWindow::DropSnapshot() {
    delete snapshot_;
    snapshot_ = nullptr;
}

void TppDesignerWindow::SaveCodeModuleSnapshot() {
    if (snapshot_ || !HasCodeModule()) return;
    auto* store = dynamic_cast<TppTemplate*>(mainReport_->Template());
    if (!store) return;
    IncludeState(dsSavingSnapshot);
    const TppSaveToType saveTo = store->SaveTo();
    store->SetSaveTo(stFile);
    const auto restore = qScopeGuard([this, store, saveTo] {
        store->SetSaveTo(saveTo);
        ExcludeState(dsSavingSnapshot);
    });
    const bool modified = mainReport_->Modified();
    auto stream = std::make_unique<TMemoryStream>();
    store->SaveToStream(*stream);
    snapshot_ = stream.release();
    snapshotModified_ = modified;
    mainReport_->SetModified(false);
}

void TppDesignerWindow::RestoreCodeModuleSnapshot() {
    if (InState(dsRestoringSnapshot) || !mainReport_ || !snapshot_) return;
    TppCustomReport* report = mainReport_;
    if (report->Printing()) {
        // Preview left from inside the generation's own message loop: the generation it
        // cancelled still runs on the report's bands. Read back once it has unwound.
        if (QCoreApplication::instance())
            QTimer::singleShot(std::chrono::milliseconds(15), Widget(),
                               [this] { RestoreCodeModuleSnapshot(); });
        return;
    }
    auto* store = dynamic_cast<TppTemplate*>(report->Template());
    std::unique_ptr<TMemoryStream> stream(snapshot_);
    snapshot_ = nullptr;
    if (!store || !HasCodeModule()) {
        report->SetModified(snapshotModified_);
        return;
    }
    BeginRefreshLock();
    IncludeState(dsRestoringSnapshot);
    const TppSaveToType saveTo = store->SaveTo();
    store->SetSaveTo(stFile);
    TComponentHold self(this);
    // Also when the reload fails: the stream goes, the settings and the flag come back.
    const auto done = qScopeGuard([&] {
        store->SetSaveTo(saveTo);
        report->SetModified(snapshotModified_);
        if (self.Freed()) return;
        ExcludeState(dsRestoringSnapshot);
        EndRefreshLock();
    });
    stream->SetPosition(0);
    store->LoadFromStream(*stream);
}

// --- printing ------------------------------------------------------------------------------------

void TppDesignerWindow::FilePrintClick(TObject*) {
    if (!mainReport_ || !preview_) return;
    // The viewer's print callbacks do not run on every path (a cancelled print dialog):
    // the flag goes whatever happens.
    mainReport_->IncludeDesignState(pppcPrinting);
    TComponentHold self(this);
    const auto done = qScopeGuard([this, &self] {
        if (!self.Freed() && mainReport_) mainReport_->ExcludeDesignState(pppcPrinting);
    });
    // The viewer prints to the printer and puts the report's device back afterwards.
    TppViewer* viewer = preview_->Viewer();
    if (viewer->Report() != mainReport_) viewer->SetReport(mainReport_);
    viewer->Print();
}
