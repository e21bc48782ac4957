#pragma once
// A tree of report objects that does not know what it shows: a pluggable builder fills it
// and maps report objects to nodes, so single objects can be added, removed, found and
// recaptioned without a rebuild.

#include "designer/tools/toolwindow.h"
#include "platform/ui/treeview.h"

#include <QHash>

class TPopupMenu;
class TppClassImageList;
class TppReportTreeView;

using TppTreeMessageEvent = TEvent<void(TObject* Sender, const QString& Text)>;

class TppTreeBuilder {
public:
    // Links itself to the view.
    explicit TppTreeBuilder(TppReportTreeView* view);
    // Unlinks itself from the view.
    virtual ~TppTreeBuilder();
    TppTreeBuilder(const TppTreeBuilder&) = delete;
    TppTreeBuilder& operator=(const TppTreeBuilder&) = delete;

    TppReportTreeView* View() const { return view_; }
    void SetView(TppReportTreeView* view) { view_ = view; }

    // Clears the nodes and the map.
    virtual void Build();
    // The same without building anything.
    void Clear() { TppTreeBuilder::Build(); }
    virtual void GetHelpKeyword(QString& keyword);
    virtual void GetHelpFile(QString& fileName);
    virtual void AddObject(TObject* object);
    virtual void RemoveObject(TObject* object);
    // The caption the builder gives the object; refreshing a node compares with it.
    virtual QString GetNodeCaption(TObject* object) const;

    bool FindNode(TObject* object, TTreeNode*& node) const;
    TTreeNode* NodeOf(TObject* object) const { return nodes_.value(object, nullptr); }
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    int GetImageIndex(const QString& className) const;
    TObject* GetObjectOfNode(TTreeNode* node) const;
    void SelectFirstNode();

protected:
    // A new node for the object under parent (at the root without one), registered, with
    // the picture of the class name.
    TTreeNode* AddNode(TTreeNode* parent, const QString& caption, TObject* object,
                       const QString& className);
    void Register(TObject* object, TTreeNode* node) { nodes_.insert(object, node); }
    void Unregister(TObject* object) { nodes_.remove(object); }
    void ClearMap() { nodes_.clear(); }

private:
    TppReportTreeView* view_;
    // Object to node: rebuilding trees of thousands of components looks nodes up per object.
    QHash<TObject*, TTreeNode*> nodes_;
};

class TppReportTreeView : public TTreeView {
    RL_CLASS(TppReportTreeView, TTreeView)
public:
    explicit TppReportTreeView(TComponent* owner);

    TComponent* Report() const { return report_; }
    virtual void SetReport(TComponent* report);
    bool ShowRootNode() const { return showRoot_; }
    void SetShowRootNode(bool value);
    TppTreeBuilder* Builder() const { return builder_; }
    virtual void SetBuilder(TppTreeBuilder* builder);
    TppClassImageList* ClassImages() const { return classImages_; }
    void SetClassImages(TppClassImageList* images);
    bool DragOnMouseDown() const { return dragOnMouseDown_; }
    void SetDragOnMouseDown(bool value) { dragOnMouseDown_ = value; }
    // The menu a right click opens over the view (none: no menu).
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    bool Rebuilding() const { return rebuilding_; }
    int UpdateCount() const { return updateCount_; }

    void BeginUpdate() { ++updateCount_; }
    // Rebuilds when the count goes from 1 to 0.
    void EndUpdate();
    virtual void Rebuild();
    virtual void Refresh() { Rebuild(); }

    virtual TObject* GetSelectedObject() const;
    bool FindNode(TObject* object, TTreeNode*& node) const;
    void SelectObject(TObject* object);
    void AddObject(TObject* object);
    void RemoveObject(TObject* object);
    // A changed caption only changes the node's text; otherwise the node is made again,
    // keeping the selection.
    void RefreshObject(TObject* object);
    virtual void ShowMessage(const QString& text);

    TNotifyEvent OnBeforeRebuild;
    TNotifyEvent OnAfterRebuild;
    TppTreeMessageEvent OnMessage;
    TppHelpRequestEvent OnHelp;

    void KeyDown(int& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppReportTreeView() override;
    virtual void DoAfterRebuild();
    virtual void DoBeforeRebuild();
    virtual void TreeKeyDown(int& key, TShiftState shift);

private:
    friend class TppTreeBuilder;
    TComponent* report_ = nullptr;
    TppTreeBuilder* builder_ = nullptr;
    TppClassImageList* classImages_ = nullptr;
    bool showRoot_ = true;
    bool rebuilding_ = false;
    bool dragOnMouseDown_ = false;
    TPopupMenu* popupMenu_ = nullptr;
    int updateCount_ = 0;
};

// F1 on a tree or list: the help event may change the file, the keyword or whether help
// opens at all.
void ppRequestBuilderHelp(TObject* sender, const TppHelpRequestEvent& event, QString fileName,
                          QString keyword);

// A right click over a view opens its menu at the mouse, the view as the menu's component.
void ppPopupMenuAtCursor(TPopupMenu* menu, TComponent* view);

// Points field at value and keeps a free notification to owner on it (none for objects that
// are no components).
template <class T> void ppRelink(TComponent* owner, T*& field, T* value) {
    if (field == value) return;
    if (auto* old = dynamic_cast<TComponent*>(field)) old->RemoveFreeNotification(owner);
    field = value;
    if (auto* now = dynamic_cast<TComponent*>(field)) now->FreeNotification(owner);
}
