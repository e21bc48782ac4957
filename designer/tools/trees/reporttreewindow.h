#pragma once
// The Report Tree tool window: the report outline (the main report and its child reports),
// the object outline (bands, groups and components of the report designed) and the object
// inspector for the object selected, stacked in three panes with a popup menu to show and
// hide them, in-place renaming and settings of its own.

#include "designer/core/designertools.h"
#include "designer/tools/toolwindow.h"

#include <memory>

class QPoint;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TSplitter;
class TppBevel;
class TppClassImageList;
class TppCustomReport;
class TppReportObjectTreeBuilder;
class TppReportOutlineTreeBuilder;
class TppReportTreeView;
class TppTreeStates;
class TTreeNode;
class TWinControl;

// What the window asks of the object inspector placed in its bottom pane.
class IppReportTreeInspector {
public:
    virtual void SetObject(TObject* object) = 0;
    virtual int Divider() const = 0;
    virtual void SetDivider(int value) = 0;
    virtual ~IppReportTreeInspector() = default;
};

using TppTreeWindowMessageEvent = TEvent<void(TObject* Sender, const QString& Text)>;

class TppReportTreeWindow : public TppToolWindow, public IppDesignerTool {
    RL_CLASS(TppReportTreeWindow, TppToolWindow)
public:
    explicit TppReportTreeWindow(TComponent* owner);

    // The inspector control goes into the bottom pane, client-aligned; none leaves it empty.
    void SetInspector(TWinControl* control, IppReportTreeInspector* inspector);
    IppReportTreeInspector* Inspector() const { return inspector_; }
    TWinControl* InspectorControl() const { return inspectorControl_; }

    TppCustomReport* Report() const { return report_; }
    void SetReport(TppCustomReport* report);
    void Rebuild();
    void SelectObject(TObject* object);
    TObject* GetSelectedObject() const;
    TObject* GetSelectedReport() const;
    void ReportAdded(TppCustomReport* report) override;
    void ReportRemoved(TppCustomReport* report) override;
    void ObjectAdded(TObject* object) override;
    void ObjectRemoved(TObject* object) override;
    void ObjectChanged(TObject* object) override;

    // What the designer tells it: the report shown, the selection, the Design page entered
    // (the outlines are built again); hidden with the designer it lets go of the report, so
    // that nothing is edited behind the closed designer.
    void ReportShown(TppCustomReport* report) override { SetReport(report); }
    void SelectionChanged(TObject* object) override { SelectObject(object); }
    void DesignPageEntered() override { Rebuild(); }
    void DesignerHidden() override { SetReport(nullptr); }

    bool TitleBarVisible() const { return titleBarVisible_; }
    void SetTitleBarVisible(bool value);
    // Shows the report outline (r) and the object outline (o) as asked, the inspector as it is.
    void PaneLayout(bool r, bool o);
    bool Synchronizing() const { return sync_; }

    // The popup menu's check before it opens over component (an outline or other pane).
    void MenuPopup(TComponent* component);
    // The rename of a node accepted with text; text becomes the name the object keeps.
    void NodeRenamed(TppReportTreeView* outline, TTreeNode* node, QString& text);

    virtual void InspectorObjectChanged();

    TppReportTreeView* ReportOutline() const { return reportOutline_; }
    TppReportTreeView* ObjectOutline() const { return objectOutline_; }
    TPanel* ReportOutlinePane() const { return reportPane_; }
    TPanel* ObjectOutlinePane() const { return objectPane_; }
    TPanel* InspectorPane() const { return inspectorPane_; }
    TSplitter* TopSplitter() const { return topSplitter_; }
    TSplitter* BottomSplitter() const { return bottomSplitter_; }
    TppBevel* InspectorTitle() const { return inspectorTitle_; }
    TPopupMenu* PopupMenu() const { return menu_; }
    TMenuItem* MenuItem(int index) const;
    TppReportObjectTreeBuilder* ObjectBuilder() const { return objectBuilder_.get(); }

    TNotifyEvent OnSelectObject;
    TNotifyEvent OnSelectReport;
    // A message for the user, once the event that caused it is done; unassigned, it is
    // shown in a message box.
    TppTreeWindowMessageEvent OnShowMessage;

    void ParentChanged() override;
    void ParentChanging() override;
    void SetLanguage(int index) override;
    void LoadSettings(TppIniStorage* storage) override;
    void SaveSettings(TppIniStorage* storage) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppReportTreeWindow() override;
    void WindowCreated() override;
    // Shown again after changes it did not follow: the outlines are built afresh.
    void DoShow() override;
    void DoResize() override;

private:
    friend class TppReportTreeMenuWatcher;
    // A right-click (or the menu key) in the window: its menu opens there, so that it stays
    // reachable whatever panes are hidden.
    void ContextMenuAt(const QPoint& screen, bool byKeyboard);
    void ShowMessage(const QString& text);
    void SelectReport(TObject* report);
    void ObjectOutlineChange(TObject* sender, TTreeNode* node);
    void ReportOutlineChange(TObject* sender, TTreeNode* node);
    void OutlineEditing(TObject* sender, TTreeNode* node, bool& allow);
    void OutlineEdited(TObject* sender, TTreeNode* node, QString& text);
    void OutlineMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void SetInspectorObject(TObject* object);
    void MenuClick(TObject* sender);
    void ArrangeInspector(bool anyOutline);
    // The inspector pane leaves the outlines above it room to be used.
    void KeepOutlinesUsable();

    TPanel* reportPane_ = nullptr;
    TppBevel* reportTitle_ = nullptr;
    TppReportTreeView* reportOutline_ = nullptr;
    TSplitter* topSplitter_ = nullptr;
    TPanel* objectPane_ = nullptr;
    TppBevel* objectTitle_ = nullptr;
    TppReportTreeView* objectOutline_ = nullptr;
    TSplitter* bottomSplitter_ = nullptr;
    TPanel* inspectorPane_ = nullptr;
    TppBevel* inspectorTitle_ = nullptr;
    TppClassImageList* images_ = nullptr;
    TPopupMenu* menu_ = nullptr;
    TWinControl* inspectorControl_ = nullptr;
    IppReportTreeInspector* inspector_ = nullptr;
    std::unique_ptr<IppReportTreeInspector> ownInspector_;
    std::unique_ptr<TppReportOutlineTreeBuilder> reportBuilder_;
    std::unique_ptr<TppReportObjectTreeBuilder> objectBuilder_;
    std::unique_ptr<TppTreeStates> states_;
    TppCustomReport* report_ = nullptr;
    bool sync_ = true;
    // A change came while the window was hidden: names and order in the outlines are old.
    bool stale_ = false;
    // Pane heights read, not yet fitted to the window's height.
    bool fitPending_ = false;
    bool titleBarVisible_ = true;
    int divider_ = -1; // none yet
    // Gone with the window: messages still queued for it are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Whether renaming the node's object is allowed (components and child reports).
bool ppIsRenamableNode(TTreeNode* node);
