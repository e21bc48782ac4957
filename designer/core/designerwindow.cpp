/*
 * Builds the designer window and keeps it bound to one main report while showing that report or
 * one of its child reports. SetDesignReport binds the main report and gives it the first tab;
 * choosing a tab leads to SwitchToReport, which takes the old design controls down, tells the
 * tools and builds the new controls. Toolbar and selection refreshes wait behind a lock count, and
 * state flags hold them back while the window is destroyed. The current report, current band and
 * selection are shared state, so they are cleared together when a report goes.
 */
#include "designer/core/designerwindow.h"

#include "designer/core/designerpage.h"
#include "designer/core/designertoolbars.h"
#include "designer/core/designertools.h"
#include "designer/core/modifiedmarks.h"

#include "designer/core/commands/dochistory.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/eventids.h"
#include "report/foundation/fonts.h"
#include "report/foundation/language.h"
#include "report/foundation/printer.h"
#include "report/foundation/utils.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"
#include "report/model/template/customtemplate.h"
#include "report/templates/template.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QWidget>
#include <utility>
#include <vector>

RL_DEFINE_CLASS(TppDesignerWindow) {}

namespace {

constexpr int kUntitledText = 571;
constexpr int kReadOnlyText = 685;
constexpr int kSelectReportText = 392;

} // namespace

// --- construction ------------------------------------------------------------------------------

TppDesignerWindow::TppDesignerWindow(TComponent* owner)
    : TppComponentDesigner(owner), publishedSelection_(new TppDesignerSelectionList),
      defaultFont_(NewObject<TppFont>()), plugInPages_(new TStringList) {
    // The application's own short cuts are those of its window, which Qt keeps to that
    // window: nothing to hold back while this one is active.
    SetCaption(QStringLiteral("Tessaly"));
    SetClientWidth(768);
    SetClientHeight(558);
    captionText_ = QStringLiteral("Tessaly");
    untitledName_ = ppGetLanguageText(kUntitledText);
    CreateMenus();
    CreateControls();
    defaultFont_->SetName(QStringLiteral("Arial"));
    defaultFont_->SetSize(10);
    defaultFont_->SetColor(clBlack);

    // Room for the values, measured as the panels' texts with eight wide letters.
    TppFont statusFont;
    statusFont.SetName(QStringLiteral("MS Sans Serif"));
    statusFont.SetHeight(-11);
    // Panel 0 holds the general message and keeps the width CreateControls gave it. The loop also
    // stops at the last panel there is.
    for (int i = 1; i < stbStatusBar_->Panels().Count() && i <= 4; ++i)
        stbStatusBar_->Panels().SetWidth(
            i, ppGetTextWidth(&statusFont,
                              stbStatusBar_->Panels().Items(i).Text + QStringLiteral("XXXXXXXX")));

    // The pages, the undo manager and the default font must exist before LoadSettings, which sets
    // the undo capacity and the font and then notifies the pages. The page control and workspace
    // come earlier still, from CreateControls.
    CreatePlugInPages();
    undoManager_ = NewObject<TppUndoManager>();
    undoManager_->OnChange = [this] { UpdateUndoItems(); };
    LoadSettings();
    ResetStatusPanels();
    scriptInterface_ = {riDialog, riNotebookTab};
    scriptOptions_ = {roViewVariables, roEditVariables, roViewEvents,
                      roEditEvents,    roViewGlobals,   roEditGlobals};
    pgcDesigner_->SetActivePage(tshDesign_);
    previousPage_ = tshDesign_;
    InsertReportMenuItems();
    try {
        // The file menu item is looked up by name, so CreateMenus has to run before this.
        docHistory_ = NewObject<TppDocHistory>(this, FindMenuItem(QStringLiteral("mniFile")));
        docHistory_->SetOnMenuItemClick(TNotifyEvent(this, &TppDesignerWindow::RecentReportClick));
    } catch (const std::exception&) {
        // A settings storage that cannot be read leaves the window without recent reports
        // and the stored list untouched.
    }
    SetMenu(mnuMain_);
}

TppDesignerWindow::~TppDesignerWindow() = default;

// Every control is owned by the window and is created after the one it is placed in: page control,
// design page, design panel, then rulers and scroll box. The workspace is made as soon as its
// scroll box exists.
void TppDesignerWindow::CreateControls() {
    panel3_ = NewObject<TPanel>(this);
    panel3_->SetName(QStringLiteral("Panel3"));
    panel3_->SetBounds(0, 0, ClientWidth(), 2);
    panel3_->SetBevelOuter(bvNone);
    panel3_->SetBevelInner(bvLowered);
    panel3_->SetParentForm(this);
    panel3_->SetAlign(alTop);
    panel4_ = NewObject<TPanel>(this);
    panel4_->SetName(QStringLiteral("Panel4"));
    panel4_->SetBounds(0, 2, ClientWidth(), 3);
    panel4_->SetBevelOuter(bvNone);
    panel4_->SetParentForm(this);
    panel4_->SetAlign(alTop);

    stbStatusBar_ = NewObject<TStatusBar>(this);
    stbStatusBar_->SetName(QStringLiteral("stbStatusBar"));
    for (const char* text : {"Ready", "Left:", "Top:", "Width:", "Height:"}) {
        TStatusPanel& panel = stbStatusBar_->Panels().Add();
        panel.Text = QLatin1String(text);
        // The count is taken after Add, so it is 1 for the first panel only: "Ready" gets 350 and
        // the four position panels start at 90. The constructor then fits those four to their
        // text.
        panel.Width = stbStatusBar_->Panels().Count() == 1 ? 350 : 90;
    }
    stbStatusBar_->SetParentForm(this);
    stbStatusBar_->OnResize = TNotifyEvent(this, &TppDesignerWindow::stbStatusBarResize);

    pgcDesigner_ = NewObject<TPageControl>(this);
    pgcDesigner_->SetName(QStringLiteral("pgcDesigner"));
    pgcDesigner_->SetParentForm(this);
    pgcDesigner_->SetAlign(alClient);
    pgcDesigner_->OnChanging = TTabChangingEvent(this, &TppDesignerWindow::pgcDesignerChanging);
    pgcDesigner_->OnChange = TNotifyEvent(this, &TppDesignerWindow::pgcDesignerChange);
    tshDesign_ = NewObject<TTabSheet>(this);
    tshDesign_->SetName(QStringLiteral("tshDesign"));
    tshDesign_->SetCaption(QStringLiteral("Design"));
    tshDesign_->SetPageControl(pgcDesigner_);
    // The previewer is built into this page; the page's tab shows only with one.
    tshPreview_ = NewObject<TTabSheet>(this);
    tshPreview_->SetName(QStringLiteral("tshPreview"));
    tshPreview_->SetCaption(QStringLiteral("Preview"));
    tshPreview_->SetPageControl(pgcDesigner_);
    // This has to run before the next line, which shows the tab only if a previewer was made.
    CreatePreviewPage();
    tshPreview_->SetTabVisible(preview_ != nullptr);

    tbsReport_ = NewObject<TTabSet>(this);
    tbsReport_->SetName(QStringLiteral("tbsReport"));
    tbsReport_->SetHeight(18);
    tbsReport_->SetStartMargin(13);
    tbsReport_->SetParent(tshDesign_);
    tbsReport_->SetAlign(alBottom);
    tbsReport_->SetVisible(false);
    tbsReport_->OnChange = TTabChangeEvent(this, &TppDesignerWindow::tbsReportChange);

    pnlDesign_ = NewObject<TPanel>(this);
    pnlDesign_->SetName(QStringLiteral("pnlDesign"));
    pnlDesign_->SetBevelOuter(bvLowered);
    pnlDesign_->SetParent(tshDesign_);
    pnlDesign_->SetAlign(alClient);
    pnlHorizontalRuler_ = NewObject<TPanel>(this);
    pnlHorizontalRuler_->SetName(QStringLiteral("pnlHorizontalRuler"));
    pnlHorizontalRuler_->SetBevelOuter(bvNone);
    pnlHorizontalRuler_->SetHeight(23);
    pnlHorizontalRuler_->SetParentBackground(false);
    pnlHorizontalRuler_->SetParent(pnlDesign_);
    pnlHorizontalRuler_->SetAlign(alTop);
    pnlVerticalRuler_ = NewObject<TPanel>(this);
    pnlVerticalRuler_->SetName(QStringLiteral("pnlVerticalRuler"));
    pnlVerticalRuler_->SetBevelOuter(bvNone);
    pnlVerticalRuler_->SetWidth(23);
    pnlVerticalRuler_->SetParentBackground(false);
    pnlVerticalRuler_->SetParent(pnlDesign_);
    pnlVerticalRuler_->SetAlign(alLeft);
    sbxWorkspace_ = NewObject<TScrollBox>(this);
    sbxWorkspace_->SetName(QStringLiteral("sbxWorkspace"));
    sbxWorkspace_->SetBordered(false);
    sbxWorkspace_->SetColor(clBtnShadow);
    sbxWorkspace_->SetParent(pnlDesign_);
    sbxWorkspace_->SetAlign(alClient);
    CreateWorkspace();

    horizontalRuler_ = NewObject<TppRuler>(this);
    horizontalRuler_->SetOrientation(roHorizontal);
    horizontalRuler_->SetParent(pnlHorizontalRuler_);
    // The ruler starts where the vertical ruler's panel ends, at 23, which leaves the corner free
    // for the 23 by 23 select-report button.
    horizontalRuler_->SetBounds(pnlVerticalRuler_->Width(), 0, ClientWidth(),
                                pnlHorizontalRuler_->Height());
    // Units set on the horizontal ruler are passed to the other rulers and to the window.
    // SwitchToReport sets this ruler's units as well, which is why it does so while the modified
    // marks are being kept.
    horizontalRuler_->OnSetUnits = TNotifyEvent::FromFunction([this](TObject* sender) {
        auto* ruler = dynamic_cast<TppRuler*>(sender);
        if (!ruler) return;
        ShowUnitsOnRulers(ruler->Units());
        SetUnits(ruler->Units());
    });
    horizontalRuler_->OnHide = TNotifyEvent(this, &TppDesignerWindow::RulerHide);
    horizontalRuler_->OnGetPrinter = TppGetPrinterEvent(this, &TppDesignerWindow::RulerGetPrinter);

    selectReportButton_ = NewObject<TSpeedButton>(this);
    selectReportButton_->SetFlat(true);
    selectReportButton_->SetBounds(0, 0, 23, 23);
    selectReportButton_->SetGlyph(ppLoadBitmap(QStringLiteral("PPSELECTREPORT")));
    selectReportButton_->SetHint(ppGetLanguageText(kSelectReportText));
    selectReportButton_->SetParent(pnlHorizontalRuler_);
    selectReportButton_->OnClick = TNotifyEvent(this, &TppDesignerWindow::SelectReportClick);
}

// The order of this teardown matters: listeners go first, then the report is unbound while the
// workspace and pages still exist, and the undo manager goes near the end because unbinding still
// uses it. Pointers are cleared as they are freed, so later steps can test them.
void TppDesignerWindow::BeforeDestruction() {
    // The tools go with the window: none hears it from here on.
    while (!tools_.empty())
        RemoveTool(tools_.back().Tool);
    // The listener is called while the window is still whole, then cleared so that it cannot be
    // called a second time.
    if (OnWindowDestroyed) OnWindowDestroyed();
    OnWindowDestroyed = nullptr;
    OnReportFreed = nullptr;
    DropPreview();
    // From here on the state flag makes AddTool, Modified, PublishSelection and UpdateToolbarState
    // return at once, and SetDesignReport leaves the tabs and the undo list alone.
    IncludeState(dsDestroying);
    delete toolbars_;
    toolbars_ = nullptr;
    FreeAndNil(docHistory_);
    SetMenu(nullptr);
    FreeAndNil(horizontalRuler_);
    // SetDesignReport(nullptr) ends the report's link to this window and has SwitchToReport take
    // the controls down through the control manager, so it comes before FreeWorkspace. It also
    // sets the plug-in pages' report to none, so it comes before FreePlugInPages.
    if (mainReport_) SetDesignReport(nullptr);
    FreeWorkspace();
    FreePlugInPages();
    delete plugInPages_;
    plugInPages_ = nullptr;
    DropSnapshot();
    FreeAndNil(defaultFont_);
    delete publishedSelection_;
    publishedSelection_ = nullptr;
    selection_.clear();
    // The handler calls UpdateUndoItems on this window, so it is cut before the manager is freed.
    if (undoManager_) undoManager_->OnChange = nullptr;
    FreeAndNil(undoManager_);
    inherited::BeforeDestruction();
}

void TppDesignerWindow::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // The entries are erased directly, without RemoveTool, because their holder is itself being
    // freed and needs no notification withdrawn.
    std::erase_if(tools_, [component](const TToolEntry& e) { return e.Holder == component; });
    // A report freed without saying so (while it printed) is forgotten all the same.
    if (component == mainReport_) {
        // The report is on its way out, so the snapshot is dropped and not restored into it. Only
        // the window's own references are cleared here; nothing is called on the report.
        DropSnapshot();
        mainReport_ = nullptr;
        if (undoManager_) undoManager_->SetReport(nullptr);
        currentReport_ = nullptr;
        currentBand_ = nullptr;
        selection_.clear();
        if (tbsReport_) tbsReport_->Tabs()->Clear();
    } else if (component == currentReport_) {
        // Only the child report on show went. The main report stays bound, and the window has no
        // current report until another one is switched to.
        currentReport_ = nullptr;
        currentBand_ = nullptr;
        selection_.clear();
    }
}

// --- IppDesigner ---------------------------------------------------------------------------------

void TppDesignerWindow::PropertyChanging(const QString& aPropName, TObject* aObject) {
    if (!undoManager_) return;
    // The task opened here stays open until ObjectModified closes it, so a setter has to call the
    // two as a pair. Pairs may nest, each adding one to the task depth.
    undoManager_->BeginTask();
    undoManager_->RecordOperation(aPropName, aObject);
}

void TppDesignerWindow::ObjectModified() {
    // A setter that reports a change it did not announce closes no task an edit holds open,
    // nor one a command holds open while it switches recording off (its announcements
    // opened none).
    if (undoManager_ && undoManager_->Active() && undoManager_->TaskDepth() > editTaskFloor_)
        undoManager_->EndTask();
}

// --- the designer base ---------------------------------------------------------------------------

bool TppDesignerWindow::IsMainReport(TObject* report) const {
    // The main report is its own main report; a child report answers its parent's.
    auto* r = dynamic_cast<TppCustomReport*>(report);
    // The cast also answers false for null and for objects that are not reports.
    return r && r->GetMainReport() == r;
}

void TppDesignerWindow::SetReport(TComponent* report) {
    inherited::SetReport(report);
    // A child report does not rebind the window; only a main report does, or null, which unbinds
    // it. The static cast holds because IsMainReport has already checked the type.
    if (!report || IsMainReport(report)) SetDesignReport(static_cast<TppCustomReport*>(report));
}

TComponent* TppDesignerWindow::GetReport() const {
    // This is the report on the workspace, which may be a child report and not the main one.
    return currentReport_;
}

void TppDesignerWindow::SelectReportTab(TComponent* report) {
    const int tab = ReportTabOf(report);
    // Choosing the tab is what shows the report, through tbsReportChange. A report without a tab
    // leaves everything as it is.
    if (tab >= 0) tbsReport_->SetTabIndex(tab);
}

QWidget* TppDesignerWindow::GetStatusBar() const {
    return stbStatusBar_ ? stbStatusBar_->Widget() : nullptr;
}

void TppDesignerWindow::Modified() {
    if (!currentReport_ || currentReport_->IsDestroying() || InState(dsDestroying)) return;
    // The mark goes on the report being shown, so an edit in a child report marks the child. The
    // tools get null, which tells them that something changed without naming the object.
    currentReport_->SetModified(true);
    ForEachTool([](IppDesignerTool* tool) { tool->ObjectChanged(nullptr); });
}

// --- binding reports -----------------------------------------------------------------------------

void TppDesignerWindow::SetDesignReport(TppCustomReport* report) {
    if (report == mainReport_) return;
    // The snapshot is the old report's: it goes back there, never into the new one.
    if (snapshot_ && !InState(dsDestroying)) RestoreCodeModuleSnapshot();
    DropSnapshot();
    if (!InState(dsDestroying)) {
        tbsReport_->Tabs()->Clear();
        tbsReport_->SetVisible(false);
        undoManager_->Clear();
        undoManager_->SetActive(true);
    }
    TppCustomReport* old = mainReport_;
    if (old) old->RemoveFreeNotification(this);
    // The pointer changes before the old report is let go, so SwitchToReport(nullptr) below
    // already sees the new main report, or none.
    mainReport_ = report;
    if (mainReport_) mainReport_->FreeNotification(this);
    if (undoManager_) undoManager_->SetReport(mainReport_);
    if (old) {
        old->SetReportDesigner(nullptr);
        SwitchToReport(nullptr);
    }
    // The pages are told of null as well, so that they let go of the old report.
    for (int i = 0; i < PlugInPageCount(); ++i)
        PlugInPage(i)->SetReport(report);
    if (report) {
        tbsReport_->Tabs()->AddObject(report->GetDescription(), report);
        report->SetReportDesigner(this);
        // No direct switch is needed: the tab change runs tbsReportChange, which reads the report
        // from the tab and shows it. The tab must therefore be added first, with mainReport_
        // already set.
        tbsReport_->SetTabIndex(0);
        UpdateCaption();
        ApplyLanguage();
    }
}

void TppDesignerWindow::SwitchToReport(TppCustomReport* report) {
    if (report == currentReport_) return;
    // While the main report prints, the workspace keeps the report it shows, and the caller is not
    // told of the refusal.
    if (mainReport_ && mainReport_->Printing()) return;
    if (sizingHandles_) sizingHandles_->HideAll();
    currentBand_ = nullptr;
    ClearSelection(false);
    {
        // The flag tells the rest of the window that controls are going because of a rebuild. The
        // rollback restores its earlier value even if the control manager throws.
        const QScopedValueRollback rebuilding(rebuildingControls_, true);
        controlManager_->SetReport(nullptr);
    }
    // The main report's free notification belongs to SetDesignReport, so only a child report's is
    // withdrawn here and requested further down.
    if (currentReport_ && currentReport_ != mainReport_)
        currentReport_->RemoveFreeNotification(this);
    // The tools are told before currentReport_ moves, so a tool that asks GetReport during this
    // call still gets the previous report. It has to use the argument.
    ForEachTool([report](IppDesignerTool* tool) { tool->ReportShown(report); });
    if (!report) {
        // With no report the window stops here: the controls are down, and neither layout nor
        // selection is published.
        currentReport_ = nullptr;
        UpdateDialogItems();
        return;
    }
    currentReport_ = report;
    UpdateDialogItems();
    if (currentReport_ != mainReport_) currentReport_->FreeNotification(this);
    {
        // Showing a report is no change of it: neither the bands made for one that has none
        // (a sub-report's child until its tab is first opened), nor its template taking the
        // main one's settings, nor the ruler following its units.
        const TppKeepModifiedMarks keep(report);
        report->EnsureDefaultBands();
        if (report != mainReport_ && mainReport_)
            if (auto* own = dynamic_cast<TppTemplate*>(report->Template()))
                if (auto* main = dynamic_cast<TppTemplate*>(mainReport_->Template()))
                    own->AssignKeepLocation(main);
        {
            const QScopedValueRollback rebuilding(rebuildingControls_, true);
            controlManager_->SetReport(report);
        }
        // SetShowData may have been called while no report was shown, so the setting is applied to
        // each report as it comes up.
        if (showData_)
            report->IncludeDesignState(pppcShowData);
        else
            report->ExcludeDesignState(pppcShowData);
        LayoutBands();
        if (pgcDesigner_->ActivePage() != tshDesign_ && !InState(dsRestoringSnapshot)) {
            bool allow = true;
            // The page handlers are called by hand around the change, so the page being left can
            // refuse through allow. If it does, the report is still switched, but the page stays.
            pgcDesignerChanging(pgcDesigner_, allow);
            if (allow) {
                pgcDesigner_->SetActivePage(tshDesign_);
                pgcDesignerChange(pgcDesigner_);
            }
        }
        horizontalRuler_->SetUnits(report->Units());
    }
    workspace_->SetColumnAreaVisible(report->Columns() > 1);
    LayoutWorkspace();
    WorkspaceResize(workspace_);
    // The selection was cleared above and no band is current, so this normally publishes the
    // report itself, and listeners follow the switch.
    PublishSelection();
    UpdateToolbarState();
    if (OnReportSelected) OnReportSelected(this);
}

void TppDesignerWindow::UpdateCaption() {
    if (InState(dsSavingSnapshot) || InState(dsRestoringSnapshot)) return;
    const int tab = tbsReport_->TabIndex();
    // The caption speaks for the main report and is left alone while a child's tab, or no tab, is
    // chosen. Without a main report it falls back to the plain caption text.
    if (mainReport_ && (tab < 0 || tbsReport_->Tabs()->GetObject(tab) != mainReport_)) return;
    QString caption = captionText_;
    if (mainReport_) {
        // A report named Report1 with a template described as Orders gives the caption text
        // followed by " - Report1: Orders". The name appears only while designing, the description
        // only for a report saved as a template.
        if (mainReport_->IsDesigning()) caption += QStringLiteral(" - ") + mainReport_->Name();
        TppCustomTemplate* tmpl = mainReport_->Template();
        if (mainReport_->SaveAsTemplate() && tmpl) {
            caption += QStringLiteral(": ") + tmpl->GetDescription();
            if (tmpl->SaveTo() == stFile) {
                // Qt treats a backslash as an ordinary character on systems other than Windows, so
                // the path gets forward slashes before it is looked up.
                const QFileInfo file(
                    QString(tmpl->FileName()).replace(QLatin1Char('\\'), QLatin1Char('/')));
                // A file that does not exist yet is not called read-only, though it would not
                // count as writable either.
                if (file.exists() && !file.isWritable())
                    caption += QLatin1Char(' ') + ppGetLanguageText(kReadOnlyText);
            }
        }
    }
    if (Caption() != caption) SetCaption(caption);
}

void TppDesignerWindow::SetCaptionText(const QString& value) {
    captionText_ = value;
    UpdateCaption();
}

void TppDesignerWindow::SetTabsVisible(bool value) {
    tabsVisible_ = value;
    // Hiding tabs can move the active page, so it is remembered and set again after the loop.
    TTabSheet* active = pgcDesigner_->ActivePage();
    for (int i = 0; i < pgcDesigner_->PageCount(); ++i) {
        TTabSheet* sheet = pgcDesigner_->Pages(i);
        // Without a previewer the Preview tab stays hidden whatever value asks for.
        sheet->SetTabVisible(value && (sheet != tshPreview_ || preview_));
    }
    pgcDesigner_->SetActivePage(active);
    // The preview's viewer is bound to the report while the page tabs show.
}

void TppDesignerWindow::SetShowData(bool value) {
    showData_ = value;
    // Without a report the value is only stored, and SwitchToReport applies it to the next one
    // shown.
    if (!currentReport_) return;
    if (value)
        currentReport_->IncludeDesignState(pppcShowData);
    else
        currentReport_->ExcludeDesignState(pppcShowData);
}

void TppDesignerWindow::SetScriptInterface(TppScriptInterfaceOptions value) {
    scriptInterface_ = value;
}

void TppDesignerWindow::SetScriptOptions(TppScriptOptions value) {
    scriptOptions_ = value;
}

void TppDesignerWindow::SetShownComponents(const QStringList& classNames) {
    shownComponents_ = classNames;
    EnsureToolbars();
    if (toolbars_) toolbars_->UpdateComponentButtons(classNames);
}

// --- report tabs ---------------------------------------------------------------------------------

int TppDesignerWindow::ReportTabOf(TObject* report) const {
    // Null and reports without a tab both give -1, which callers test before using the index.
    return report ? tbsReport_->Tabs()->IndexOfObject(report) : -1;
}

void TppDesignerWindow::SelectReportTabOf(TppCustomReport* report) {
    const int tab = ReportTabOf(report);
    if (tab >= 0 && tab != tbsReport_->TabIndex()) tbsReport_->SetTabIndex(tab);
}

void TppDesignerWindow::tbsReportChange(TObject*, int newTab, bool& allowChange) {
    if (!mainReport_ || newTab < 0) return;
    auto* report = dynamic_cast<TppCustomReport*>(tbsReport_->Tabs()->GetObject(newTab));
    if (!report || report == currentReport_) return;
    TppCustomReport* previous = currentReport_;
    try {
        SwitchToReport(report);
        // The undo list holds steps on the report just left, so it is emptied, but only once the
        // switch has gone through.
        undoManager_->Clear();
    } catch (...) {
        // The tab strip stays on its old tab, the previous report is put back, and the exception
        // goes on to the caller.
        allowChange = false;
        SwitchToReport(previous);
        throw;
    }
}

void TppDesignerWindow::RebuildReportTabs() {
    if (!mainReport_) return;
    TStringList children;
    mainReport_->GetChildReports(&children);
    TStrings* tabs = tbsReport_->Tabs();
    // Clearing the tabs leaves currentReport_ as it was, so choosing its tab again at the end
    // switches nothing: tbsReportChange returns when the report is already shown. The main report
    // is always tab 0, with its children after it in the order GetChildReports gives.
    tabs->Clear();
    tabs->AddObject(mainReport_->GetDescription(), mainReport_);
    for (int i = 0; i < children.Count(); ++i)
        tabs->AddObject(children.Get(i), children.GetObject(i));
    tbsReport_->SetVisible(tabs->Count() > 1);
    SelectReportTabOf(currentReport_);
}

void TppDesignerWindow::RemoveReportTab(TObject* report) {
    const int tab = ReportTabOf(report);
    if (tab < 0) return;
    // The report leaves the workspace while its tab still exists; only then is the tab deleted.
    if (report == currentReport_) SwitchToReport(nullptr);
    tbsReport_->Tabs()->Delete(tab);
    tbsReport_->SetVisible(tbsReport_->Tabs()->Count() > 1);
    // The report shown went: the main report takes its place, so the workspace is never
    // left empty under a chosen tab.
    if (!currentReport_ && mainReport_ && !InState(dsDestroying)) {
        SwitchToReport(mainReport_);
        SelectReportTabOf(mainReport_);
    }
}

void TppDesignerWindow::RenameReportTab(TObject* object) {
    // A sub-report speaks for the child report its tab shows.
    TObject* report = object;
    if (auto* sub = dynamic_cast<IppSubReport*>(object)) report = sub->GetChildReport();
    auto* r = dynamic_cast<TppCustomReport*>(report);
    const int tab = ReportTabOf(report);
    if (r && tab >= 0) tbsReport_->Tabs()->Put(tab, r->GetDescription());
}

// --- refreshes -----------------------------------------------------------------------------------

void TppDesignerWindow::EndRefreshLock() {
    // An extra call without a lock does nothing. With two locks held, the first call takes the
    // count to 1 and the second to 0, and only that one refreshes.
    if (refreshLock_ == 0) return;
    if (--refreshLock_ == 0) RefreshViews();
}

void TppDesignerWindow::RefreshViews() {
    // Inside a change batch the toolbars and status bar are only marked as due, while the
    // selection is still published at once.
    if (changeBatch_ > 0) {
        viewsDue_ = true;
    } else {
        UpdateToolbarState();
        UpdateStatusBar();
    }
    PublishSelection();
    SyncTreeSelection();
}

void TppDesignerWindow::UpdateToolbarState() {
    if (InState(dsDestroying) || !currentReport_ || !mainReport_ || refreshLock_ > 0) return;
    if (toolbars_) toolbars_->ShowState(ppToolbarSelectionOf(selection_));
}

void TppDesignerWindow::PublishSelection() {
    // A selection that came in through SetSelection is not published back, which would send it
    // round in a circle.
    if (refreshLock_ > 0 || InState(dsDestroying) || InState(dsSelectionFromOutside)) return;
    if (!currentReport_ || !mainReport_) return;
    publishedSelection_->Clear();
    // Listeners get something even when no component is selected: the current band if there is
    // one, otherwise the report.
    if (!selection_.empty()) {
        for (TComponent* component : selection_)
            publishedSelection_->Add(component);
    } else if (currentBand_) {
        publishedSelection_->Add(currentBand_);
    } else {
        publishedSelection_->Add(currentReport_);
    }
    SelectionChanged(publishedSelection_);
}

void TppDesignerWindow::SetSelection(TppDesignerSelectionList* selection) {
    if (InState(dsDestroying) || !currentReport_ || !Visible() || refreshLock_ > 0 ||
        InState(dsDeleting) || !selection)
        return;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    // Order counts: A, B against B, A is a different selection and is taken over. An identical one
    // returns early and causes no redraw.
    bool same = selection->Count() == static_cast<int>(selection_.size());
    for (int i = 0; same && i < selection->Count(); ++i)
        same = selection->GetItem(i) == selection_[static_cast<size_t>(i)];
    if (same) return;
    // The flag is set before the old selection is cleared, so neither the clearing nor the
    // additions are published. The guard removes it on every way out.
    IncludeState(dsSelectionFromOutside);
    auto done = qScopeGuard([this] { ExcludeState(dsSelectionFromOutside); });
    if (!selection_.empty()) ClearSelection(true);
    for (int i = 0; i < selection->Count(); ++i) {
        // Components on the bands of the current report, those inside a region too.
        auto* component = dynamic_cast<TppComponent*>(selection->GetItem(i));
        if (component && component->Band() && component->Band()->Report() == currentReport_)
            AddSelection(component);
    }
}

void TppDesignerWindow::SetGrid(bool display, int x, int y) {
    displayGrid_ = display;
    // A spacing the grid dialog would refuse keeps the current one.
    auto held = [](int value) {
        return value >= TppCustomGridDialog::MinGridSize &&
               value <= TppCustomGridDialog::MaxGridSize;
    };
    // Each spacing is judged alone: a valid x with an invalid y changes x and keeps the current y.
    // LoadSettings relies on the same limits.
    if (held(x)) gridX_ = x;
    if (held(y)) gridY_ = y;
    if (!workspace_) return;
    workspace_->SetDisplayGrid(display);
    workspace_->SetGridSizeX(gridX_);
    workspace_->SetGridSizeY(gridY_);
}

void TppDesignerWindow::SelectReportClick(TObject*) {
    // The guides belong to the band's strip, so they are hidden before the band is forgotten and
    // can no longer be found.
    if (currentBand_)
        if (TppBandControl* strip = StripOf(currentBand_))
            if (strip->Ruler()) strip->Ruler()->HideGuides();
    currentBand_ = nullptr;
    ClearSelection(true);
}

// --- window events -------------------------------------------------------------------------------

void TppDesignerWindow::DoActivate() {
    UpdateUndoItems();
    UpdatePasteItem();
    if (workspace_) workspace_->SetVisible(mainReport_ != nullptr);
    FocusHiddenEdit();
    // The previewing state is held only while this window is active on the Preview page.
    // DoDeactivate takes it away again, except from a report that is printing.
    if (pgcDesigner_->ActivePage() == tshPreview_ && currentReport_)
        currentReport_->IncludeDesignState(pppcPreviewing);
    inherited::DoActivate();
}

void TppDesignerWindow::DoDeactivate() {
    if (mainReport_) {
        HideAllGuides();
        if (!mainReport_->Printing()) mainReport_->ExcludeDesignState(pppcPreviewing);
    }
    inherited::DoDeactivate();
}

void TppDesignerWindow::DoShow() {
    inherited::DoShow();
    EnsureToolbars();
    // The toolbars are ensured before this check, and a window being destroyed then only saves its
    // settings and calls no tool.
    if (InState(dsDestroying)) {
        SaveSettingsWhileDestroying();
        return;
    }
    ForEachTool([](IppDesignerTool* tool) { tool->DesignerShown(); });
    // What the tools let go of while the window was hidden.
    ForEachTool([this](IppDesignerTool* tool) { tool->ReportShown(currentReport_); });
    SyncTreeSelection();
}

void TppDesignerWindow::DoHide() {
    if (InState(dsDestroying)) SaveSettingsWhileDestroying();
    EnsureToolbars();
    // Floating tool windows go with the window, and no tool edits the layout behind it.
    ForEachTool([](IppDesignerTool* tool) { tool->DesignerHidden(); });
    inherited::DoHide();
}

void TppDesignerWindow::DoResize() {
    const TWindowState state = WindowState();
    // Only a step into or out of the minimised state counts. Going from normal to maximised leaves
    // both tests equal, so the toolbars hear nothing.
    if ((state == wsMinimized) != (lastWindowState_ == wsMinimized) && toolbars_)
        toolbars_->WindowMinimized(state == wsMinimized);
    lastWindowState_ = state;
    inherited::DoResize();
}

void TppDesignerWindow::SetIcon(TIcon* icon) {
    // The image is kept because the native window may not exist yet; WindowCreated applies it
    // then. A null or empty icon clears it.
    icon_ = icon && !icon->Empty() ? icon->ToImage() : QImage();
    if (HasWidget())
        Widget()->setWindowIcon(icon_.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon_)));
}

void TppDesignerWindow::WindowCreated() {
    inherited::WindowCreated();
    if (!icon_.isNull()) Widget()->setWindowIcon(QIcon(QPixmap::fromImage(icon_)));
}

void TppDesignerWindow::RulerGetPrinter(TObject*, TObject*& printer) {
    printer = currentReport_ ? static_cast<TObject*>(currentReport_->GetPrinter()) : nullptr;
}

void TppDesignerWindow::RulerHide(TObject* sender) {
    mniViewRulersClick(sender);
}

void TppDesignerWindow::RunCommand(const std::function<void()>& command) {
    // The exception ends the command but not the program: the application handles it, and
    // RunCommand returns normally. Callers cannot tell that a command failed, so work that depends
    // on its success belongs inside it.
    try {
        command();
    } catch (...) {
        Application()->HandleException(this, std::current_exception());
    }
}
