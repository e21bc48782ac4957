#pragma once
// Lists of report objects that do not know what they show: a pluggable list builder fills
// them, compares their items for sorting, reacts to column clicks and moves objects when
// one item is dragged onto another.

#include "designer/tools/toolwindow.h"
#include "designer/tools/trees/reporttreeview.h"
#include "platform/ui/listview.h"

class TPopupMenu;
class TppClassImageList;
class TppCommunicator;
class TppReportListView;

// The event the list announces its scrolling with through its own communicator.
constexpr int ppListScrolledEventId = 75;

using TppDrawItemInfoEvent =
    TEvent<void(TObject* Sender, TListItem* Item, bool& Bold, bool& Enabled)>;
using TppColumnResizedEvent = TEvent<void(TObject* Sender, TListColumn* Column)>;

class TppListView : public TListView {
    RL_CLASS(TppListView, TListView)
public:
    explicit TppListView(TComponent* owner);

    // Sorting and column clicks are passed to Compare and ColumnClick.
    bool CustomSortOn() const { return customSort_; }
    void SetCustomSortOn(bool value) { customSort_ = value; }
    // 0: the order items were added; n > 0 ascending by column n - 1; -n descending.
    int SortState() const { return sortState_; }
    void SetSortState(int value);
    TppCommunicator* Communicator() const { return communicator_; }

    // Sorts with Compare (custom sort) or by caption, then DoSorted.
    void Sort();

    TppDrawItemInfoEvent OnDrawItemInfo;
    TppColumnResizedEvent OnColumnResized;
    TNotifyEvent OnVertScroll;
    TNotifyEvent OnHorzScroll;
    TNotifyEvent OnScrolled;
    TNotifyEvent OnSorted;

    virtual void DoColumnResized(TListColumn* column);
    virtual void DoVertScroll();
    virtual void DoHorzScroll();
    virtual void DoScrolled();
    virtual void DoSorted();
    // Negative when item1 goes first.
    virtual int Compare(TListItem*, TListItem*) { return 0; }

    void ColumnResized(TListColumn* column) override;

protected:
    ~TppListView() override;
    void InitWidget(QWidget* widget) override;

private:
    TppCommunicator* communicator_;
    bool customSort_ = false;
    int sortState_ = 0;
};

class TppListBuilder {
public:
    // Links itself to the view.
    explicit TppListBuilder(TppReportListView* view);
    virtual ~TppListBuilder();
    TppListBuilder(const TppListBuilder&) = delete;
    TppListBuilder& operator=(const TppListBuilder&) = delete;

    TppReportListView* View() const { return view_; }
    void SetView(TppReportListView* view) { view_ = view; }

    // Deletes every item.
    virtual void Build();
    virtual void Compare(TListItem* item1, TListItem* item2, int& result);
    virtual void ColumnClick(int column);
    virtual void GetHelpKeyword(QString& keyword) { keyword.clear(); }
    virtual void GetHelpFile(QString& fileName) { fileName = QStringLiteral("Quorvex.hlp"); }
    virtual void RefreshCaptions() {}
    virtual void Move(TObject*, TObject*) {}
    virtual void AddObject(TObject* object);
    virtual void RemoveObject(TObject* object);
    // The caption the builder gives the object; refreshing an item compares with it.
    virtual QString GetItemCaption(TObject* object) const;

    TListItem* FindItem(TObject* object) const;
    int GetImageIndex(const QString& className) const;

private:
    TppReportListView* view_;
};

class TppReportListView : public TppListView {
    RL_CLASS(TppReportListView, TppListView)
public:
    explicit TppReportListView(TComponent* owner);

    TObject* Object() const { return object_; }
    virtual void SetObject(TObject* object);
    TppListBuilder* Builder() const { return builder_; }
    virtual void SetBuilder(TppListBuilder* builder);
    TppClassImageList* Images() const { return images_; }
    void SetImages(TppClassImageList* images);
    bool DragReorder() const { return dragReorder_; }
    void SetDragReorder(bool value) { dragReorder_ = value; }
    // The menu a right click opens over the view (none: no menu).
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    bool Rebuilding() const { return rebuilding_; }
    // The tree node the list was filled for.
    TTreeNode* TreeNode() const { return treeNode_; }
    void SetTreeNode(TTreeNode* node) { treeNode_ = node; }
    // The list's title, set by the builder.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value) { caption_ = value; }

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    virtual void Rebuild();
    virtual void RefreshCaptions();
    void AddObject(TObject* object);
    void RemoveObject(TObject* object);
    void SelectObject(TObject* object);
    TObject* GetSelectedObject() const;
    void RefreshObject(TObject* object);
    virtual void ShowMessage(const QString& text);

    TNotifyEvent OnBeforeRebuild;
    TNotifyEvent OnAfterRebuild;
    TppTreeMessageEvent OnMessage;
    TppHelpRequestEvent OnHelp;

    int Compare(TListItem* item1, TListItem* item2) override;
    void ColumnClick(TListColumn* column) override;
    void KeyDown(int& key, TShiftState shift) override;
    // Only the left button reaches the list.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void DragOver(TObject* source, int x, int y, TDragState state, bool& accept) override;
    void DragDrop(TObject* source, int x, int y) override;
    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppReportListView() override;
    virtual void DoAfterRebuild();
    virtual void DoBeforeRebuild();
    virtual void ListKeyDown(int& key, TShiftState shift);

private:
    friend class TppListBuilder;
    TObject* object_ = nullptr;
    TppListBuilder* builder_ = nullptr;
    TppClassImageList* images_ = nullptr;
    TTreeNode* treeNode_ = nullptr;
    QString caption_;
    bool dragReorder_ = false;
    TPopupMenu* popupMenu_ = nullptr;
    bool rebuilding_ = false;
    int updateCount_ = 0;
};
