// The Preview page of the designer window: the previewer made through the preview
// plug-in, entering and leaving the page (menus, status bar, starting and cancelling the
// preview) and printing from the designer.

#include "designer/core/designerwindow.h"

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

#include <QScopeGuard>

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
    preview_->Viewer()->SetDesignerMode(true);
    preview_->SetStatusBar(stbStatusBar_);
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
    if (enabled) UpdateFileItems();
}

void TppDesignerWindow::EnterLeavePreview(bool entering, bool& allow) {
    auto* report = dynamic_cast<TppReport*>(mainReport_);
    if (!entering) {
        if (preview_ && preview_->Viewer()->Busy()) {
            TComponentHold self(this);
            preview_->Viewer()->Cancel();
            Application()->ProcessMessages();
            if (self.Freed()) return;
        }
        ExcludeState(dsPreviewing);
        if (mainReport_) mainReport_->ExcludeDesignState(pppcPreviewing);
        if (stbStatusBar_->SimplePanel() || stbStatusBar_->Panels().Count() == 1)
            ResetStatusPanels();
        if (preview_) preview_->AfterPreview();
        NotifyPlugInPages(1);
        SetPreviewMenusEnabled(true);
        return;
    }
    if (!preview_ || !report) {
        allow = false;
        return;
    }
    SetMenu(mnuMain_);
    mainReport_->IncludeDesignState(pppcPreviewing);
    IncludeState(dsPreviewing);
    SetPreviewMenusEnabled(false);
    TComponentHold self(this);
    try {
        NotifyPlugInPages(0);
        stbStatusBar_->SetSimplePanel(false);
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
}

void TppDesignerWindow::PreviewFailed(const QString& message, bool& allow) {
    MessageDlg(message, mtError, TMsgDlgButtons{mbOK});
    allow = false;
    // The caller sees the refusal and goes back to the page before.
}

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
