// The designer messages that report objects send the window: on each, the window refreshes
// or rebuilds what shows the report.

#include "designer/core/designerpage.h"
#include "designer/core/designertools.h"
#include "designer/core/designerwindow.h"

#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "platform/core/lists.h"
#include "platform/ui/tabs.h"
#include "report/foundation/eventids.h"
#include "report/model/bands/band.h"
#include "report/model/report/customreport.h"

#include <algorithm>

// Receives each report message and turns it into work on the window: refreshing captions, rulers
// and toolbars, laying out bands again, switching the report on design, or passing the object to
// the tools. What aObject is depends on the message: a report, band, component, string list, or
// even a plain number. Most object and report messages are dropped while the window is being
// destroyed, and dsReportUpdate holds back template and new-report switching between begin and end
// of an update. Property changes can be gathered in a batch, which EndChangeBatch releases as one
// refresh.
void TppDesignerWindow::HandleDesignerMessage(int aMessage, int aCode, TObject* aObject) {
    const bool destroying = InState(dsDestroying);
    switch (aMessage) {
    case ppdmNameChange:
        UpdateCaption();
        UpdateStatusBar();
        if (aObject && DesignActive())
            ForEachTool([aObject](IppDesignerTool* tool) { tool->ObjectChanged(aObject); });
        Modified();
        break;
    case ppdmBandControl:
        if (currentReport_) LayoutBands();
        break;
    case ppdmReportFree:
        ReportFreed(aObject);
        break;
    case ppdmBandsChange:
        if (currentReport_) {
            LayoutWorkspace();
            Modified();
        }
        break;
    case ppdmComponentFree:
        if (!destroying) ComponentFreed(aObject);
        break;
    case ppdmUnitsChange:
        // aObject is a number in pointer form here, so it must not be dereferenced or cast as an
        // object on the way to UnitsChanged.
        UnitsChanged(aObject);
        break;
    case ppdmBandPopupMenu:
        if (!destroying && currentReport_) GroupsRequested();
        break;
    case ppdmPropertyChange:
        PropertyChangedMessage();
        break;
    case ppdmDataPipelineChange:
        if (currentReport_ && currentReport_->IsDesigning() && Visible()) UpdateToolbarState();
        break;
    case ppdmLanguageChange:
        if (!destroying) ApplyLanguage();
        break;
    case ppdmComponentPopupMenu:
        // popupObject_ is cleared when that component is freed, so a late request finds nothing to
        // ask about. The handler gets null if aObject is no string list.
        if (currentReport_ && popupObject_ && OnGetDisplayFormats)
            OnGetDisplayFormats(popupObject_, dynamic_cast<TStrings*>(aObject));
        break;
    case ppdmDesignControl1136:
        if (aCode == ppDesignerMessageCode) HookDesignControl(aObject);
        break;
    case ppdmDesignControl1137:
        if (aCode == ppDesignerMessageCode) HookBandControl(aObject);
        break;
    case ppdmComponentRecreate:
        if (currentReport_) {
            // The band the user chose stays chosen (in the outline and the inspector too)
            // while others come and go; only one that left this report is forgotten.
            if (currentBand_ && currentBand_->Report() != currentReport_) currentBand_ = nullptr;
            LayoutBands();
            if (Visible()) ShowSelection(true);
            // Building the controls of a report shown is no change of it, and the tools
            // were given that report whole.
            if (!rebuildingControls_) ObjectCame(aObject);
        }
        break;
    case ppdmDesignControl1139:
        if (currentReport_ && !InState(dsPreviewing) && !destroying) {
            // currentBand_ is dropped before LayoutBands, so the layout cannot work with a band
            // that has just gone or that belongs to another report.
            if (aObject == currentBand_ ||
                (currentBand_ && currentBand_->Report() != currentReport_))
                currentBand_ = nullptr;
            ClearSelection(true);
            LayoutBands();
            if (!rebuildingControls_) ObjectWent(aObject);
        }
        break;
    case ppdmBandFree:
        // A band the action frees comes back with its undo.
        if (undoManager_) undoManager_->RecordFreed(dynamic_cast<TComponent*>(aObject));
        if (auto* band = dynamic_cast<TppBand*>(aObject);
            band && band->Report() == currentReport_) {
            if (band == currentBand_) currentBand_ = nullptr;
            ClearSelection(true);
        }
        break;
    case ppdmPrintJob:
        // One message marks both ends of printing: an object starts it, null ends it.
        if (aObject)
            IncludeState(dsPrinting);
        else
            ExcludeState(dsPrinting);
        break;
    case ppdmDesignerAttach:
        if (!destroying) ReportAttached(aObject);
        break;
    case ppdmDesignerDetach:
        if (!destroying) ReportDetached(aObject);
        break;
    case ppdmDesignControl1144:
        UpdateSelectionBounds();
        break;
    case ppdmReportTreeChange:
        ForEachTool([aObject](IppDesignerTool* tool) { tool->ObjectChanged(aObject); });
        RenameReportTab(aObject);
        break;
    case ppdmTemplateLoadBegin:
        // Inside an update both the switch and the plug-in notice are skipped. In the sequence
        // begin update, load begin, load end, end update, the report is therefore let go once and
        // taken up once.
        if (!InState(dsReportUpdate)) {
            SwitchToReport(nullptr);
            NotifyPlugInPages(ppnTemplateLoadBegin);
        }
        break;
    case ppdmTemplateLoadEnd:
    case ppdmNewReportEnd:
        if (!InState(dsReportUpdate)) {
            auto* report = dynamic_cast<TppCustomReport*>(aObject);
            SwitchToReport(report);
            SelectReportTabOf(report);
            // Plug-ins hear of the end only after the loaded report is on design, and not at all
            // for a new report.
            if (aMessage == ppdmTemplateLoadEnd) NotifyPlugInPages(ppnTemplateLoadEnd);
        }
        break;
    case ppdmBeginUpdate:
        // The report is let go before the flag is set; from then on the load and new-report
        // messages leave the window alone until ppdmEndUpdate.
        SwitchToReport(nullptr);
        IncludeState(dsReportUpdate);
        break;
    case ppdmEndUpdate:
        if (!destroying) {
            ExcludeState(dsReportUpdate);
            auto* report = dynamic_cast<TppCustomReport*>(aObject);
            // An object that is not a report casts to null, which leaves the window with no report
            // on design.
            SwitchToReport(report);
            SelectReportTabOf(report);
        }
        break;
    case ppdmComponentAdd:
        if (!destroying) ObjectCame(aObject);
        break;
    case ppdmComponentRemove:
        if (!destroying) ObjectWent(aObject);
        break;
    case ppdmComponentOrderChange:
        if (!destroying && DesignActive()) {
            ForEachTool([aObject](IppDesignerTool* tool) { tool->ObjectChanged(aObject); });
            Modified();
        }
        break;
    case ppdmNewReportBegin:
        if (!InState(dsReportUpdate)) SwitchToReport(nullptr);
        break;
    case ppdmTemplateSaveBegin:
        NotifyPlugInPages(ppnTemplateSaveBegin);
        break;
    default:
        break;
    }
}

// OnReportFreed runs while mainReport_ is still set, and only then is the report let go. A child
// must still be a TppCustomReport when the message comes: once its destruction has reached a base
// class, the cast gives null and its tab is not removed.
void TppDesignerWindow::ReportFreed(TObject* report) {
    if (report && report == mainReport_) {
        if (OnReportFreed) OnReportFreed();
        SetDesignReport(nullptr);
    } else if (auto* child = dynamic_cast<TppCustomReport*>(report)) {
        ChildReportWent(child);
    }
}

void TppDesignerWindow::ReportAttached(TObject* report) {
    auto* attached = dynamic_cast<TppCustomReport*>(report);
    if (!attached) return;
    if (IsMainReport(report)) {
        SetDesignReport(attached);
    } else if (mainReport_) {
        // A child report matters only once there is a main report. The tabs are rebuilt first, so
        // the tools hear of a report that the window already knows.
        RebuildReportTabs();
        ForEachTool([attached](IppDesignerTool* tool) { tool->ReportAdded(attached); });
    }
}

void TppDesignerWindow::ReportDetached(TObject* report) {
    auto* detached = dynamic_cast<TppCustomReport*>(report);
    if (!detached) return;
    if (IsMainReport(report)) {
        // A main report other than the one on design is ignored here, and is not treated as a
        // child either.
        if (report == mainReport_) SetDesignReport(nullptr);
    } else {
        ChildReportWent(detached);
    }
}

void TppDesignerWindow::ChildReportWent(TppCustomReport* report) {
    RemoveReportTab(report);
    ForEachTool([report](IppDesignerTool* tool) { tool->ReportRemoved(report); });
}

void TppDesignerWindow::ObjectCame(TObject* object) {
    ForEachTool([object](IppDesignerTool* tool) { tool->ObjectAdded(object); });
    SyncTreeSelection();
    Modified();
}

void TppDesignerWindow::ObjectWent(TObject* object) {
    ForEachTool([object](IppDesignerTool* tool) { tool->ObjectRemoved(object); });
    SyncTreeSelection();
    Modified();
}

bool TppDesignerWindow::DesignActive() const {
    return pgcDesigner_ && pgcDesigner_->ActivePage() == tshDesign_;
}

// The undo record is taken first, while the component is still selected and untouched by this
// method. The window then drops its own pointers, and OnDestroyComponent comes last, when neither
// selection_ nor popupObject_ refers to the component.
void TppDesignerWindow::ComponentFreed(TObject* component) {
    auto* c = dynamic_cast<TComponent*>(component);
    if (!c) return;
    // A component the action frees comes back with its undo.
    if (undoManager_) undoManager_->RecordFreed(c);
    if (selection_.contains(c)) RemoveFromSelection(c);
    if (c == popupObject_) popupObject_ = nullptr;
    if (OnDestroyComponent) OnDestroyComponent(this, c);
}

void TppDesignerWindow::UnitsChanged(TObject* units) {
    // The object carries the unit's value.
    ShowUnitsOnRulers(static_cast<TppUnitType>(reinterpret_cast<std::intptr_t>(units)));
    UpdateStatusBar();
}

void TppDesignerWindow::PropertyChangedMessage() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    if (!Visible() || InState(dsPreviewing)) return;
    // Inside a batch the change is only noted. Moving five components with one key may send many
    // messages, yet the four updates below run once, from EndChangeBatch. The checks above come
    // first, so a change during loading or preview is not even noted.
    if (changeBatch_ > 0) {
        batchChanged_ = true;
        return;
    }
    Modified();
    UpdateSelectionBounds();
    UpdateToolbarState();
    UpdateStatusBar();
}

// Batches nest: with a depth of 2, the first call lowers it to 1 and returns, and the second goes
// on to the refresh. A call without an open batch does nothing. The depth must be 0 before
// PropertyChangedMessage runs, or that method would just set batchChanged_ again.
void TppDesignerWindow::EndChangeBatch() {
    if (changeBatch_ == 0 || --changeBatch_ > 0) return;
    if (batchChanged_) {
        batchChanged_ = false;
        PropertyChangedMessage();
    }
    // A lighter debt than batchChanged_: toolbar and status bar are brought up to date without
    // marking the report as modified.
    if (viewsDue_) {
        viewsDue_ = false;
        UpdateToolbarState();
        UpdateStatusBar();
    }
}
