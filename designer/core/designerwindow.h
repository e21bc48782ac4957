#pragma once
// TppDesignerWindow: the end-user designer's form. It binds one main report and shows it
// and its child reports for editing: a page control with the Design page (rulers, the
// workspace, the report tabs) and the Preview page, the main menu, the status bar. Report
// objects reach it through IppDesigner: numbered messages on which it refreshes or
// rebuilds its views, and the announcements of property changes that feed undo.

#include "designer/core/designeredits.h"
#include "designer/core/selectionlist.h"
#include "designer/core/workspace/workspacegeometry.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/inputtypes.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/types.h"
#include "report/ui/componentdesigner.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class TEdit;
class TWinControl;
class TIcon;
class TFont;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TppCustomPreview;
class TPanel;
class TScrollBox;
class TSpeedButton;
class TStatusBar;
class TStringList;
class TStream;
class TMemoryStream;
class TppDataPipelineList;
class TppDesignerPage;
class TppDesignerToolbars;
class IppDesignerTool;
class TTabSet;
class TTabSheet;
class TppBand;
class TppBandControl;
class TppBoundsRect;
class TppComponent;
class TppCustomReport;
class TppCustomTemplate;
class TppDesignControl;
class TppDocHistory;
class TppDesignControlManager;
class TppIniStorage;
class TppRuler;
class TppSelectionObject;
class TppSizingHandles;
class TppUndoManager;
class TppUndoable;
class TppWorkspace;

// The window's state flags.
enum TppDesignerState : std::uint32_t {
    dsShownModal = 1u << 0,
    dsMoving = 1u << 1,
    dsBandSizing = 1u << 2,
    dsRubberBand = 1u << 3,
    dsRubberBandAdds = 1u << 4,
    dsHandleSizing = 1u << 5,
    dsDeleting = 1u << 6,
    dsSelectionFromOutside = 1u << 7,
    dsDestroying = 1u << 8,
    dsPreviewing = 1u << 9,
    dsPrinting = 1u << 10,
    dsReportUpdate = 1u << 11,
    dsRestoringSnapshot = 1u << 12,
    dsSavingSnapshot = 1u << 13,
};

// Selection bounds in thousandths of a millimetre, with the union of their bounds locks.
struct TppSelectionBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Locks = 0;
};

class TppDesignerWindow : public TppComponentDesigner, public IppDesigner, public IppDesignerEdits {
    RL_CLASS(TppDesignerWindow, TppComponentDesigner)
public:
    explicit TppDesignerWindow(TComponent* owner);
    // A work window, not a dialog: a stray Escape (after a drag or a menu) must not close it.
    void WindowEscape() override {}

    // --- IppDesigner ---------------------------------------------------------------------------
    void HandleDesignerMessage(int aMessage, int aCode, TObject* aObject) override;
    // Opens (or deepens) an undo task and records the change's step.
    void PropertyChanging(const QString& aPropName, TObject* aObject) override;
    // Closes the task level the announcement opened.
    void ObjectModified() override;

    // --- IppDesignerEdits ----------------------------------------------------------------------
    // One task: what the change's setters announce, and every value of the object (and of
    // the band and region a component lies in, the objects a band holds) that they left
    // unannounced; components the change frees come back first.
    bool EditObject(TComponent* object, const std::function<bool()>& change) override;

    // --- the designer base ---------------------------------------------------------------------
    void RegisteredClassesChanged() override;
    // Stores the report; a main report (or none) is bound as the designed report.
    void SetReport(TComponent* report) override;
    // The report shown on the workspace (the main report or a child report).
    TComponent* GetReport() const override;
    void SelectReportTab(TComponent* report) override;
    QWidget* GetStatusBar() const override;
    // The current report is marked modified.
    void Modified() override;
    void SetSelection(TppDesignerSelectionList* selection) override;

    // --- reports -------------------------------------------------------------------------------
    TppCustomReport* MainReport() const { return mainReport_; }
    TppCustomReport* CurrentReport() const { return currentReport_; }
    // Binds the main report: tabs for it and its child reports, undo cleared.
    void SetDesignReport(TppCustomReport* report);
    // Shows the main report or a child report on the workspace.
    void SwitchToReport(TppCustomReport* report);
    void UpdateCaption();
    TppBand* CurrentBand() const { return currentBand_; }

    // --- values TppDesigner hands over -----------------------------------------------------------
    QString CaptionText() const { return captionText_; }
    // The title is rebuilt from it.
    void SetCaptionText(const QString& value);
    bool AllowSaveToFile() const { return allowSaveToFile_; }
    void SetAllowSaveToFile(bool value) { allowSaveToFile_ = value; }
    bool TabsVisible() const { return tabsVisible_; }
    void SetTabsVisible(bool value);
    bool ShowData() const { return showData_; }
    void SetShowData(bool value);
    TppScriptInterfaceOptions ScriptInterface() const { return scriptInterface_; }
    void SetScriptInterface(TppScriptInterfaceOptions value);
    TppScriptOptions ScriptOptions() const { return scriptOptions_; }
    void SetScriptOptions(TppScriptOptions value);
    // The component classes the palettes may show (all when never set).
    const QStringList& ShownComponents() const { return shownComponents_; }
    void SetShownComponents(const QStringList& classNames);
    QString UntitledName() const { return untitledName_; }
    // The window's icon follows the designer component's; an empty icon leaves the
    // platform's own.
    void SetIcon(TIcon* icon);

    // --- state -----------------------------------------------------------------------------------
    bool InState(TppDesignerState flag) const { return (state_ & flag) != 0; }
    void IncludeState(TppDesignerState flag) { state_ |= flag; }
    void ExcludeState(TppDesignerState flag) { state_ &= ~static_cast<std::uint32_t>(flag); }
    // A bulk operation defers the toolbar, status bar, selection and tree refreshes to its end.
    void BeginRefreshLock() { ++refreshLock_; }
    void EndRefreshLock();
    int RefreshLock() const { return refreshLock_; }
    // An action that changes many components (a move, an undo) brings the selection bounds,
    // toolbar and status bar up to date once, at its end, not after every change or every
    // component that leaves or joins the selection.
    void BeginChangeBatch() { ++changeBatch_; }
    void EndChangeBatch();
    // Toolbar state, status bar, published selection and report-tree selection.
    void RefreshViews();
    void UpdateToolbarState();
    void UpdateStatusBar();
    void PublishSelection();

    // --- selection -------------------------------------------------------------------------------
    const std::vector<TComponent*>& Selection() const { return selection_.items(); }
    // Up to date when read.
    const TppSelectionBounds& SelectionBounds() const;
    void ClearSelection(bool refresh);
    // Components whose design control is hidden cannot be selected.
    void AddSelection(TComponent* component);
    void RemoveFromSelection(TComponent* component);
    // The bounds are due again: they are worked out once, when next read, so that a change
    // of many components costs one pass over the selection.
    void UpdateSelectionBounds() { selectionBoundsStale_ = true; }
    // The band under the selection's top edge; none without a selection.
    TppBand* BandUnderSelectionTop() const;
    // The component the mouse grabbed last, and its outline.
    TComponent* Anchor() const { return anchor_; }
    TppSelectionObject* SelectionObjectOf(TComponent* component) const;

    // --- workspace -------------------------------------------------------------------------------
    TppWorkspace* Workspace() const { return workspace_; }
    TEdit* HiddenEdit() const { return hiddenEdit_; }
    TppDesignControlManager* ControlManager() const { return controlManager_; }
    TppSizingHandles* SizingHandles() const { return sizingHandles_; }
    TppBoundsRect* BandOutline() const { return bandOutline_; }
    // Bands one under another, each followed by its strip.
    void LayoutBands();
    TppBand* BandAtY(int y) const;
    TppBand* BandOfRect(TppBoundsRect* rect) const;
    // The topmost region of the band whose design control holds the point.
    TppComponent* RegionAt(TppBand* band, TPoint point, const TppComponent* placed = nullptr) const;
    void LayoutWorkspace();
    void WorkspaceResize(TObject* sender);
    // The selected components' marks or handles.
    void ShowSelection(bool show);
    // Grid options the workspace paints and snaps by.
    bool SnapToGrid() const { return snapToGrid_; }
    void SetSnapToGrid(bool value) { snapToGrid_ = value; }
    bool DisplayGrid() const { return displayGrid_; }
    int GridSizeX() const { return gridX_; }
    int GridSizeY() const { return gridY_; }
    // Sizes of 0 or less are ignored.
    void SetGrid(bool display, int x, int y);
    TFont* DefaultFont() const { return defaultFont_; }
    int DefaultAlignment() const { return defaultAlignment_; }
    // The lowest y the selection may reach: the top of the last strip.
    int BottomLimit() const { return bottomLimit_; }

    // --- editing on the workspace
    // ------------------------------------------------------------------ The class name of the
    // palette's pressed component button; empty while the select button is down (the palette sets
    // it).
    const QString& ComponentButton() const { return componentButton_; }
    void SetComponentButton(const QString& className) { componentButton_ = className; }
    bool SelectButtonDown() const { return componentButton_.isEmpty(); }
    void WorkspaceMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void WorkspaceMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void WorkspaceMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ControlMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ControlMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void ControlMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void BandMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void BandMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void BandMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void HandleMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void HandleDragOver(TObject* sender, TShiftState shift, int x, int y);
    void HandleEndDrag(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void CreateComponentAt(int x, int y);
    // Fields dragged from a tool (the data tree's list) dropped at a workspace point: the
    // tool makes their components on the band there, and they become the selection.
    void DropFields(TObject* source, int x, int y);
    void DragSelection(int x, int y);
    void DragBandHeight(int y);
    void ResizeWithHandle(int x, int y);
    void EndDrag();
    void BeginRubberBand(int x, int y, bool add);
    void EndRubberBand();
    // The rubber band's corners while one is drawn.
    TRect RubberBand() const;
    void CreateBandOfKind(TClass bandClass);
    void DestroyBandOfKind(int bandType);
    // The hidden edit's and the form's keys: resizing and moving the selection.
    void FormKeyDown(TObject* sender, int& key, TShiftState shift);
    // Guides of the rulers: at a rectangle of the workspace, or none.
    void GuidesFollowRect(int x, int y, int width, int height);
    // The rulers line up with the page: the horizontal one from the page's left edge (or
    // scrolled past it), each band's beside its band.
    void PlaceRulers();
    // A workspace x on the horizontal ruler.
    int HorizontalRulerX(int x) const;
    void HideAllGuides();
    void SetDualGuides(bool dual);
    // Every ruler, the band rulers too, measures in the unit.
    void ShowUnitsOnRulers(TppUnitType units);

    // --- right-click menus and the report tree (designerpopups.cpp) ---------------------------
    // Opens the object's menu at a point of the workspace; nothing when it has none.
    void PopupMenuAt(TComponent* object, TPoint at);
    // OnPopup of every band and component menu: the main report's language, and the band or
    // component under the click as the menu's object.
    void PreparePopup(TObject* sender);
    // The component under the last opened component menu; none for a band's menu.
    TComponent* PopupObject() const { return popupObject_; }
    // The topmost visible design control's component at a workspace point, or none.
    TppComponent* ComponentAt(TPoint at) const;
    // The report tree shows the first selected component, or the current band.
    void SyncTreeSelection();
    // The report tree chose a component (the only selection then) or a band (the current
    // band, with nothing selected).
    void TreeObjectSelected(TComponent* object);
    // Designer message 1130: a group band's menu asks for the groups dialog.
    void GroupsRequested();

    // --- the tools that follow the design (report tree, data tree, inspector, tool windows) -----
    // A tool hears the window until it is removed or holder (when given) is freed.
    void AddTool(IppDesignerTool* tool, TComponent* holder);
    void RemoveTool(IppDesignerTool* tool);
    // Every tool in the order they came; a tool may be removed while they hear it.
    void ForEachTool(const std::function<void(IppDesignerTool*)>& call);

    // --- toolbars and the arrange and format commands (designerarrange.cpp) ----------------------
    // Makes the toolbars once: after the window got its widget, when the tool layer is there.
    void EnsureToolbars();
    TppDesignerToolbars* Toolbars() const { return toolbars_; }
    // 0 to 9: lefts, centres, rights, tops, middles, bottoms, space across, space down,
    // centre across and down in the band; each in one undo task.
    void AlignSelection(int command);
    void SpaceSelection(int command);
    // 0 smallest width, 1 largest width, 2 smallest height, 3 largest height.
    void SizeSelection(int command);
    // 0 up, 1 down, 2 left, 3 right, by one pixel.
    void NudgeSelection(int command);
    void AddFontStyle(TFontStyle style);
    void RemoveFontStyle(TFontStyle style);
    // The Bold, Italic and Underline buttons: down after the click adds the style, unless
    // the default font has it already.
    void FontStyleClick(TFontStyle style, bool down);
    // The font combo box: the default font and every selected text component take its name
    // and character set.
    void ApplyFontName(TFont* font);
    // The size box's text; a text that is not a whole number of at least 1 leaves the
    // default size (false then) and the selection still gets the default size.
    bool ApplyFontSize(const QString& text);
    void ApplyColor(TColor color, bool clear, bool toBorder, bool textComponents, bool fontColor);
    // 0 left, 1 right, 2 center, 3 justify; then ApplyTextAlignment.
    void SetDefaultAlignment(int value);
    void ApplyTextAlignment();
    void ApplyLineWeight(float thickness, TppLineStyleType style);
    void ApplyLineStyle(TPenStyle style);
    void ApplyAnchors(TppAnchors anchors);
    void ApplyBorderPositions(TppBorderPositions positions);

    // --- pages -----------------------------------------------------------------------------------
    TPageControl* PageControl() const { return pgcDesigner_; }
    TTabSheet* DesignSheet() const { return tshDesign_; }
    TTabSheet* PreviewSheet() const { return tshPreview_; }
    TTabSheet* PreviousPage() const { return previousPage_; }
    void pgcDesignerChanging(TObject* sender, bool& allowChange);
    void pgcDesignerChange(TObject* sender);
    // The page after the active one (Preview after Design), asked and entered as a click
    // on its tab would.
    void ShowNextPage();
    void ChangePage(TTabSheet* sheet, bool entering, bool& allow);
    void EnterLeaveDesign(bool entering);
    void EnterLeavePreview(bool entering, bool& allow);
    // The previewer on the Preview page (made through the preview plug-in).
    TppCustomPreview* Preview() const { return preview_; }
    // File Print: prints the main report to the printer, from either page.
    void FilePrintClick(TObject* sender);
    // A report with a code module is kept as it was before the preview ran its code: saved
    // on entering Preview, read back on leaving it (or on closing while previewing).
    void SaveCodeModuleSnapshot();
    void RestoreCodeModuleSnapshot();
    bool SnapshotPending() const { return snapshot_ != nullptr; }

    // --- plug-in pages ---------------------------------------------------------------------------
    // One page of each class registered for the window, placed before Design in the order
    // of their order index compared as text.
    void CreatePlugInPages();
    void FreePlugInPages();
    int PlugInPageCount() const;
    TppDesignerPage* PlugInPage(int index) const;
    // The plug-in page on that sheet, or none.
    TppDesignerPage* PlugInPageOf(TTabSheet* sheet) const;
    // Every page hears the code in list order; only the close query (3) can answer false,
    // which stops the walk.
    bool NotifyPlugInPages(int code);
    // The pages and the previewer take the main report's language.
    void ApplyLanguageToPages();
    TTabSet* ReportTabs() const { return tbsReport_; }
    void tbsReportChange(TObject* sender, int newTab, bool& allowChange);

    // --- menus and commands --------------------------------------------------------------------
    TMainMenu* MainMenu() const { return mnuMain_; }
    // The item of that name (mniFileSave, mniEditUndo, ...), or none.
    TMenuItem* FindMenuItem(const QString& name) const;
    void ApplyLanguage();
    // F1 on the Design page: help on the first selected component, else the current band.
    void ShowContextHelp();
    // Undo and Redo are enabled as the stacks are now, at every change of them: their short
    // cuts work as soon as there is something to undo (the menu counts the tasks as it
    // opens).
    void UpdateUndoItems();
    void EditUndoClick(TObject* sender);
    void EditRedoClick(TObject* sender);
    void FileCloseClick(TObject* sender);
    TppUndoManager* UndoManager() const { return undoManager_; }

    // --- file commands ---------------------------------------------------------------------------
    // Guards of commands that add or replace components: false after a warning.
    bool CheckNotAncestor();
    bool CheckNotFrameInstance();
    void FileNewClick(TObject* sender);
    void FileNewReportClick(TObject* sender);
    void FileOpenClick(TObject* sender);
    void FileSaveClick(TObject* sender);
    void FileSaveAsClick(TObject* sender);
    void FileLoadSubreportClick(TObject* sender);
    void FileSaveSubreportClick(TObject* sender);
    void mniFileLoadFromFileClick(TObject* sender);
    void mniFileSaveToFileClick(TObject* sender);
    void mniFileLoadSubreportFromFileClick(TObject* sender);
    void mniFileSaveSubReportToFileClick(TObject* sender);
    void FilePageSetupClick(TObject* sender);
    void FilePrintToFileSetupClick(TObject* sender);
    void RecentReportClick(TObject* sender);
    // The File menu's items as the current report allows them.
    void UpdateFileItems();
    // Loads the report's template (or lets the application do it); undo is cleared.
    void LoadReport(TppCustomReport* report);
    // False when the user cancelled the Save As dialog.
    bool SaveReportAs(TppCustomReport* report);
    void WriteReport(TppCustomReport* report);
    void AddToRecentList(TppCustomTemplate* aTemplate);
    void LoadReportFromFile(TppCustomReport* report);
    void SaveReportToFile(TppCustomReport* report);
    // Runs a report wizard on the report of the selected tab; nothing for none.
    void RunNewReportWizard(TClass wizardClass);
    void NewReport();
    // The description a never-saved report carries: the untitled name, possibly with a
    // number, as the whole name or as a file's base name.
    bool IsUntitled(const QString& description) const;
    TppDocHistory* DocHistory() const { return docHistory_; }

    // --- clipboard and Edit menu --------------------------------------------------------------
    // The selection as a component stream: a signature and a component for each, a region's
    // children inside it, then the list end. The first component written is the paste
    // origin.
    void WriteSelectionToStream(TMemoryStream& stream);
    // Reads a stream of components into the current report and selects them. The stream
    // is outside input: only registered report component classes are made, and a stream
    // that cannot be read leaves the report as it was.
    void ReadComponentsFromStream(TStream& stream);
    // regions: the regions of each band met so far, read once for the whole paste.
    void
    PlacePastedComponent(TComponent* component,
                         std::vector<std::pair<TppBand*, std::vector<TppComponent*>>>& regions);
    void PutStreamOnClipboard(TMemoryStream& stream);
    // Empty when the clipboard holds no report components; raises when its byte count
    // is not a number from 1 to the size of its block.
    void GetStreamFromClipboard(TMemoryStream& stream);
    void CopySelection();
    void PasteFromClipboard();
    // Frees the selected components in one undo task.
    void DeleteSelection();
    bool CheckSelectionDeletable();
    void EditCutClick(TObject* sender);
    void EditCopyClick(TObject* sender);
    void EditPasteClick(TObject* sender);
    void EditDeleteClick(TObject* sender);
    void EditSelectAllClick(TObject* sender);
    void EditBringToFrontClick(TObject* sender);
    void EditSendToBackClick(TObject* sender);
    // Paste is offered while the clipboard holds report components, or text while a text
    // editor has the focus.
    void UpdatePasteItem();
    // The text editor inside the window that has the focus (the Edit toolbar's text box, a
    // tool window's value editor or rename box, ...), not the workspace's hidden edit: the
    // Edit commands then act on its text, not on the selected components.
    QWidget* ActiveTextEditor() const;
    TPoint PasteOrigin() const { return pasteOrigin_; }
    TPoint CascadePoint() const { return cascadePoint_; }

    // --- closing ---------------------------------------------------------------------------------
    // The close query: refuses while the main report prints, asks about unsaved reports.
    bool CanCloseDesigner();
    void CloseDesigner();
    // False when the user cancelled (also when a Save it asked for did not happen).
    bool QuerySaveChanges(TppCustomReport* report);
    // Writes the report where its template names, or asks where (Save As) for a report
    // never saved, a read-only file or a folder not on this system; false when nothing was
    // written.
    bool SaveReport(TppCustomReport* report);
    void WindowCloseRequested() override;

    // --- settings --------------------------------------------------------------------------------
    void LoadSettings();
    void SaveSettings();

    // --- controls --------------------------------------------------------------------------------
    TStatusBar* StatusBar() const { return stbStatusBar_; }
    void ResetStatusPanels();
    void stbStatusBarResize(TObject* sender);
    TppRuler* HorizontalRuler() const { return horizontalRuler_; }
    TPanel* HorizontalRulerPanel() const { return pnlHorizontalRuler_; }
    TPanel* VerticalRulerPanel() const { return pnlVerticalRuler_; }
    TPanel* DesignPanel() const { return pnlDesign_; }
    TScrollBox* WorkspaceBox() const { return sbxWorkspace_; }
    TSpeedButton* SelectReportButton() const { return selectReportButton_; }
    void SelectReportClick(TObject* sender);

    // --- events of the application (installed by TppDesigner) ------------------------------------
    TNotifyEvent OnAssignField;
    TppComponentEvent OnCreateComponent;
    TppCreateReportEvent OnCreateReport;
    TNotifyEvent OnCustomOpenDoc;
    TNotifyEvent OnCustomSaveDoc;
    TppComponentEvent OnDestroyComponent;
    TppGetDataNamesEvent OnGetDataNames;
    TppGetDisplayFormatsEvent OnGetDisplayFormats;
    TppGetFieldsEvent OnGetFields;
    TNotifyEvent OnReportSelected;
    TppTabChangeEvent OnTabChange;
    TNotifyEvent OnTabChanged;
    TppValidateComponentEvent OnValidateComponent;
    // The designer component's hooks.
    std::function<void()> OnWindowDestroyed;
    std::function<void()> OnReportFreed;

    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    ~TppDesignerWindow() override;

protected:
    void DoActivate() override;
    void DoDeactivate() override;
    void DoShow() override;
    void DoHide() override;
    void DoResize() override;
    void WindowCreated() override;

private:
    void CreateControls();
    void CreateWorkspace();
    void FreeWorkspace();
    // Designer messages 1136 and 1137: a design control or strip joins the workspace.
    void HookDesignControl(TObject* control);
    void HookBandControl(TObject* strip);
    void WorkspaceScroll(TObject* sender);
    // Drags of fields from a tool onto the workspace or a band strip on it.
    void HookDrops(TWinControl* target);
    IppDesignerTool* DropToolOf(TObject* source) const;
    void FocusHiddenEdit();
    TppBandControl* StripOf(TppBand* band) const;
    // The regions among the band's components, or among those of every band of the current
    // report: a move looks for them once, not among all components for each one it moves.
    std::vector<TppComponent*> RegionsOf(TppBand* band) const;
    // The topmost of the regions in the band whose design control holds the point; never
    // `placed` itself nor a region it holds (a region cannot go inside itself).
    TppComponent* RegionAmong(const std::vector<TppComponent*>& regions, TppBand* band,
                              TPoint point, const TppComponent* placed = nullptr) const;
    TppDesignControl* DesignControlOf(TComponent* component) const;
    // The band outline's or a strip's top on the workspace.
    int BandTopOf(TppBand* band) const;
    void EndMove();
    void EndBandSizing();
    void EndHandleSizing();
    void AnchorTo(TComponent* component);
    void SelectOnly(TComponent* component);
    void CreateMenus();
    void InsertReportMenuItems();
    void SetMenuCaptions();
    void mniFileClick(TObject* sender);
    // Open and Load Subreport.
    void OpenReport(TppCustomReport* report);
    // SaveSettings as the window goes: a failure is dropped silently.
    void SaveSettingsWhileDestroying();
    // A wizard or a load put a new layout into the report: marked as a change when the
    // application keeps the report (it is not saved as a template).
    void LayoutReplaced(TppCustomReport* report);
    void mniEditClick(TObject* sender);
    // Components whose region is selected too leave the selection: they go with it.
    void DropRegionCoveredFromSelection();
    void ZOrderSelection(bool toFront);
    void mniViewClick(TObject* sender);
    void mniViewRulersClick(TObject* sender);
    void mniViewShowDataClick(TObject* sender);
    void mniViewGridOptionsClick(TObject* sender);
    void mniReportClick(TObject* sender);
    void mniReportDataClick(TObject* sender);
    void mniReportGroupsClick(TObject* sender);
    // Title, Summary, Header, Footer and Page Style: the band of that type comes or goes.
    void ToggleBand(int bandType);
    // Portrait and Landscape: the current report's printer setup.
    void SetLandscape(bool landscape);
    void SetPassSetting(TppPassSettingType value);
    void mniReportCachePagesClick(TObject* sender);
    void mniReportUnitsClick(TObject* sender);
    // The Units menu and the rulers' menu alike.
    void SetUnits(TppUnitType units);
    // A command or a dialog as one undo task: change answers whether the user made it (a
    // dialog's Cancel does not), and one not made, or failed part way, is given back whole
    // and leaves no task. A task that changed something marks the report changed.
    bool RecordAsOneTask(const std::function<bool()>& change);
    // Outline Settings, Find Text Settings and About: made for the main report, shown modally.
    void ShowReportDialog(TClass abstractClass);
    void mniHelpTopicsClick(TObject* sender);
    void mniHelpAboutClick(TObject* sender);
    // The help file at the keyphrase, unless the application's help handler takes the request.
    void ShowHelp(const QString& keyphrase);
    // Commands whose dialog has no registered form are not offered.
    void UpdateDialogItems();
    void RulerHide(TObject* sender);
    void RulerGetPrinter(TObject* sender, TObject*& printer);
    void RunCommand(const std::function<void()>& command);
    // Message handlers.
    void ReportFreed(TObject* report);
    void ReportAttached(TObject* report);
    void ReportDetached(TObject* report);
    // A child report's tab and tree node go.
    void ChildReportWent(TppCustomReport* report);
    // A band or component came or went: the tools follow, the report is modified.
    void ObjectCame(TObject* object);
    void ObjectWent(TObject* object);
    bool DesignActive() const;
    void ComponentFreed(TObject* component);
    void UnitsChanged(TObject* units);
    void PropertyChangedMessage();
    // Report tabs.
    void RebuildReportTabs();
    void RemoveReportTab(TObject* report);
    // A report's, or a sub-report's child report's, tab takes its description again.
    void RenameReportTab(TObject* object);
    int ReportTabOf(TObject* report) const;
    void SelectReportTabOf(TppCustomReport* report);
    bool IsMainReport(TObject* report) const;
    // Settings storage.
    TppIniStorage* CreateSettingsStorage() const;
    // A class "TraCodeModule" is registered and the main report holds such a module.
    bool HasCodeModule() const;
    // Forgets a pending snapshot without reading it back.
    void DropSnapshot();
    void CreatePreviewPage();
    // On destruction: the report stops being previewed here.
    void DropPreview();
    void SetPreviewMenusEnabled(bool enabled);
    void PreviewFailed(const QString& message, bool& allow);

    // Toolbars (designerarrange.cpp).
    void ApplyOutlines(const std::vector<TComponent*>& components,
                       const std::vector<TppScreenBounds>& outlines, bool takeBand);
    std::vector<TComponent*> ArrangedSelection() const;
    TppDesignerToolbars* toolbars_ = nullptr;
    // The window state before the last resize: the floating tools hide while minimised.
    TWindowState lastWindowState_ = wsNormal;
    bool creatingToolbars_ = false;
    struct TToolEntry {
        IppDesignerTool* Tool;
        TComponent* Holder;
    };
    std::vector<TToolEntry> tools_;

    std::uint32_t state_ = 0;
    int refreshLock_ = 0;
    int changeBatch_ = 0;
    bool batchChanged_ = false;
    // The toolbars and the status bar follow the selection once, when the batch ends.
    bool viewsDue_ = false;
    TppCustomReport* mainReport_ = nullptr;
    TppCustomReport* currentReport_ = nullptr;
    TppBand* currentBand_ = nullptr;

    QString captionText_;
    QString untitledName_;
    bool allowSaveToFile_ = true;
    bool tabsVisible_ = true;
    bool showData_ = true;
    bool snapToGrid_ = false;
    bool displayGrid_ = true;
    int gridX_ = 8;
    int gridY_ = 8;
    int defaultAlignment_ = 0;
    TppScriptInterfaceOptions scriptInterface_;
    TppScriptOptions scriptOptions_;
    QStringList shownComponents_;

    TppSelectionList selection_;
    mutable TppSelectionBounds selectionBounds_;
    mutable bool selectionBoundsStale_ = false;
    struct TopBand {
        bool Known = false;
        int Top = 0;
        TppBand* Band = nullptr;
    };
    mutable TopBand topBand_;
    TComponent* anchor_ = nullptr;
    TppWorkspace* workspace_ = nullptr;
    TEdit* hiddenEdit_ = nullptr;
    TppDesignControlManager* controlManager_ = nullptr;
    TppSizingHandles* sizingHandles_ = nullptr;
    TppBoundsRect* bandOutline_ = nullptr;
    // Set while the controls of a report are built or dropped: not a change of the report.
    bool rebuildingControls_ = false;
    QString componentButton_;
    // The component under the last opened component popup menu.
    TComponent* popupObject_ = nullptr;
    // Where the last right click was, in workspace pixels.
    TPoint popupPoint_;
    TPoint pressPoint_;
    TPoint pressOffset_;
    bool dragStarted_ = false;
    TPoint rubberAnchor_;
    TPoint rubberCorner_;
    int handleNo_ = 0;
    bool firstMove_ = false;
    int bottomLimit_ = 0;
    int lastScrollTop_ = 0;
    int lastScrollLeft_ = 0;
    TppDesignerSelectionList* publishedSelection_;
    TFont* defaultFont_;
    TStringList* plugInPages_;
    // The main report's template while Preview shows a report with a code module, with the
    // report's modified flag of that moment.
    TMemoryStream* snapshot_ = nullptr;
    bool snapshotModified_ = false;
    TppUndoManager* undoManager_ = nullptr;
    // The depth of the undo task an edit (EditObject) holds open while its change runs.
    int editTaskFloor_ = 0;
    TppDocHistory* docHistory_ = nullptr;
    TPoint pasteOrigin_;
    TPoint cascadePoint_;
    TPoint pasteOffset_;
    // The pipelines pasted components are bound against while a paste reads.
    TppDataPipelineList* pastePipelines_ = nullptr;
    // The previewer on the Preview page; its tab shows only when there is one.
    TppCustomPreview* preview_ = nullptr;
    QImage icon_;

    TMainMenu* mnuMain_ = nullptr;
    TPanel* panel3_ = nullptr;
    TPanel* panel4_ = nullptr;
    TPageControl* pgcDesigner_ = nullptr;
    TTabSheet* tshDesign_ = nullptr;
    TTabSheet* tshPreview_ = nullptr;
    TTabSheet* previousPage_ = nullptr;
    TTabSet* tbsReport_ = nullptr;
    TPanel* pnlDesign_ = nullptr;
    TPanel* pnlHorizontalRuler_ = nullptr;
    TPanel* pnlVerticalRuler_ = nullptr;
    TScrollBox* sbxWorkspace_ = nullptr;
    TStatusBar* stbStatusBar_ = nullptr;
    TppRuler* horizontalRuler_ = nullptr;
    TSpeedButton* selectReportButton_ = nullptr;
};
