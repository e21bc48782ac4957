#pragma once
// The tree view over QTreeWidget: nodes with text, a data object and images from an image
// list, kept by the control itself (so they outlive the widget), expanded and selected
// from code or by the user, renamed in place when not read-only, dragged with the mouse.

#include "platform/ui/controls.h"

#include <vector>

class TImageList;
class TTreeNodes;
class TTreeView;

enum TNodeAttachMode {
    naAdd,      // last sibling of the destination
    naAddFirst, // first sibling
    naAddChild, // last child of the destination
    naAddChildFirst,
    naInsert // just before the destination
};

class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    QString Text() const { return text_; }
    void SetText(const QString& value);
    // Not owned.
    TObject* Data() const { return data_; }
    void SetData(TObject* value) { data_ = value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    // The image while the node is selected.
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int value);
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool value);
    void Expand(bool recursive);
    void Collapse(bool recursive);
    bool Selected() const;
    void SetSelected(bool value);

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in depth-first order (its first child, else the next sibling of it or
    // of an ancestor); none after the last.
    TTreeNode* GetNext() const;
    // The place among its siblings.
    int Index() const;
    // The place among all nodes in depth-first order.
    int AbsoluteIndex() const;
    int Level() const;
    TTreeNodes* Owner() const { return owner_; }
    TTreeView* TreeView() const;

    // Moves the node with its children (nothing when that would put it under itself).
    void MoveTo(TTreeNode* destination, TNodeAttachMode mode);
    // Deletes the node with its children.
    void Delete();
    // Starts renaming the node in place; false when the tree is read-only or refuses.
    bool EditText();
    // Scrolls the node into view, expanding its parents.
    void MakeVisible();

private:
    friend class TTreeNodes;
    friend class TTreeView;
    explicit TTreeNode(TTreeNodes* owner) : owner_(owner) {}
    ~TTreeNode();

    TTreeNodes* owner_;
    TTreeNode* parent_ = nullptr;
    std::vector<TTreeNode*> children_;
    QString text_;
    TObject* data_ = nullptr;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
    bool expanded_ = false;
    void* item_ = nullptr; // the QTreeWidgetItem while the widget shows the node
};

// The nodes of one tree view.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* view) : view_(view) {}
    ~TTreeNodes();
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    // Every node, in depth-first order.
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front(); }
    const std::vector<TTreeNode*>& Roots() const { return roots_; }
    TTreeView* Owner() const { return view_; }

    // A new last sibling of sibling (a last root node when sibling is none).
    TTreeNode* Add(TTreeNode* sibling, const QString& text);
    TTreeNode* AddObject(TTreeNode* sibling, const QString& text, TObject* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const QString& text);
    // A new last (or first) child of parent (a root node when parent is none).
    TTreeNode* AddChild(TTreeNode* parent, const QString& text);
    TTreeNode* AddChildObject(TTreeNode* parent, const QString& text, TObject* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const QString& text);
    // A new node just before sibling (a last root node when sibling is none).
    TTreeNode* Insert(TTreeNode* sibling, const QString& text);
    TTreeNode* InsertObject(TTreeNode* sibling, const QString& text, TObject* data);
    void Delete(TTreeNode* node);
    void Clear();
    // Changes between the two are shown once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

private:
    friend class TTreeNode;
    friend class TTreeView;
    TTreeNode* Attach(TTreeNode* node, TTreeNode* destination, TNodeAttachMode mode);
    // A new node with its text and data, attached beside or below the destination.
    TTreeNode* AttachNew(const QString& text, TObject* data, TTreeNode* destination,
                         TNodeAttachMode mode);
    std::vector<TTreeNode*>& SiblingsOf(TTreeNode* node);

    TTreeView* view_;
    std::vector<TTreeNode*> roots_;
    int updateCount_ = 0;
};

using TTVChangedEvent = TEvent<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVEditingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = TEvent<void(TObject* Sender, TTreeNode* Node, QString& S)>;
using TTVExpandingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = TEvent<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;

class TTreeView : public TWinControl {
    RL_CLASS(TTreeView, TWinControl)
public:
    explicit TTreeView(TComponent* owner);

    TTreeNodes* Items() const { return items_; }
    TTreeNode* Selected() const { return selected_; }
    // Selects the node (none clears the selection); fires OnChange.
    void SetSelected(TTreeNode* node);
    // The node at a point of the control, or none.
    TTreeNode* GetNodeAt(int x, int y) const;
    // Not owned; images follow the list's changes.
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool value);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool value);
    // The node being renamed; none while no name is edited.
    bool IsEditing() const;
    void FullExpand();
    void FullCollapse();

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    TTVExpandingEvent OnExpanding;
    TTVCollapsingEvent OnCollapsing;
    TTVChangedEvent OnDeletion;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;

    // The steps of the user's actions, as the widget reports them; descendants may react.
    virtual bool CanChange(TTreeNode* node);
    virtual void Change(TTreeNode* node);
    virtual bool CanEdit(TTreeNode* node);
    virtual void Edit(TTreeNode* node, QString& text);
    virtual bool CanExpand(TTreeNode* node);
    virtual bool CanCollapse(TTreeNode* node);
    virtual void KeyDown(int& key, TShiftState shift);

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    ~TTreeView() override;

    // From the widget.
    void WidgetCurrentChanged(void* item);
    void WidgetExpanded(void* item, bool expanded);
    bool WidgetCanEdit(void* item);
    void WidgetEdited(void* item, QString& text);
    void WidgetMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void WidgetDblClick();

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    // Keeping the widget in step with the nodes.
    void NodeAttached(TTreeNode* node);
    void NodeDetaching(TTreeNode* node);
    void NodeChanged(TTreeNode* node);
    void Rebuild();
    void MakeItems(TTreeNode* node, void* parentItem, int index);
    void ForgetItems(TTreeNode* node);
    void ShowSelection();
    void ApplyIcon(TTreeNode* node);
    TTreeNode* NodeOf(void* item) const;
    static class QTreeWidgetItem* Item(const TTreeNode* node);

    TTreeNodes* items_;
    TTreeNode* selected_ = nullptr;
    // The node whose rename is being handed out; cleared when a handler deletes it.
    TTreeNode* edited_ = nullptr;
    TImageList* images_ = nullptr;
    unsigned imagesSeen_ = 0;
    bool readOnly_ = false;
    bool showRoot_ = true;
    bool hideSelection_ = true;
    bool syncing_ = false;
};
