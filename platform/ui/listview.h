#pragma once
// The list view over QTreeWidget in report style: items with a caption, sub-items in the
// columns after the first, a data object and a picture; one or many selected; captions
// renamed in place when not read-only; column headers that report clicks and sizes;
// sorting by caption or by a comparison. The items are kept by the control itself.

#include "platform/core/alignment.h"
#include "platform/ui/controls.h"

#include <QStringList>
#include <functional>
#include <vector>

class TImageList;
class TListItems;
class TListView;

class TListColumn {
public:
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    int Width() const { return width_; }
    void SetWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    int Index() const;

private:
    friend class TListView;
    explicit TListColumn(TListView* view) : view_(view) {}
    TListView* view_;
    QString caption_;
    int width_ = 50;
    TAlignment alignment_ = taLeftJustify;
};

class TListItem {
public:
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // The texts of the columns after the first.
    const QStringList& SubItems() const { return subItems_; }
    void SetSubItems(const QStringList& value);
    // Not owned.
    TObject* Data() const { return data_; }
    void SetData(TObject* value) { data_ = value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    bool Selected() const { return selected_; }
    // Changes by code report like the user's (OnChanging, OnChange).
    void SetSelected(bool value);
    bool Focused() const;
    void SetFocused(bool value);
    int Index() const;
    TListView* ListView() const { return view_; }
    void Delete();
    // Starts renaming the caption in place; false when the list is read-only or refuses.
    bool EditCaption();
    void MakeVisible();

private:
    friend class TListItems;
    friend class TListView;
    explicit TListItem(TListView* view) : view_(view) {}
    ~TListItem() = default;

    TListView* view_;
    QString caption_;
    QStringList subItems_;
    TObject* data_ = nullptr;
    int imageIndex_ = -1;
    bool selected_ = false;
    void* row_ = nullptr; // the widget's item while shown
};

class TListItems {
public:
    explicit TListItems(TListView* view) : view_(view) {}
    ~TListItems();
    TListItems(const TListItems&) = delete;
    TListItems& operator=(const TListItems&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TListItem* Item(int index) const;
    TListItem* Add();
    // A new item at index (appended when index is not below the count).
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int IndexOf(const TListItem* item) const;
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TListView;
    friend class TListItem;
    TListView* view_;
    std::vector<TListItem*> items_;
    int updateCount_ = 0;
};

enum TViewStyle {
    vsIcon,
    vsSmallIcon,
    vsList,
    vsReport
};
RL_ENUM_TYPE(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport");

enum TItemChange {
    ctText,
    ctImage,
    ctState
};

using TLVChangeEvent = TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent =
    TEvent<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVColumnClickEvent = TEvent<void(TObject* Sender, TListColumn* Column)>;
using TLVEditingEvent = TEvent<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = TEvent<void(TObject* Sender, TListItem* Item, QString& S)>;
// Negative when Item1 goes first, positive when Item2 does.
using TLVCompare = std::function<int(TListItem* Item1, TListItem* Item2)>;

class TListView : public TWinControl {
    RL_CLASS(TListView, TWinControl)
public:
    explicit TListView(TComponent* owner);

    TListItems* Items() const { return items_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TListColumn* Column(int index) const;
    TListColumn* AddColumn();
    void ClearColumns();
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle value);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool value);
    // Not owned.
    TImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TImageList* value);

    // The first selected item, or none; selecting one by code leaves the others as they are
    // with MultiSelect, else unselects them.
    TListItem* Selected() const;
    void SetSelected(TListItem* item);
    int SelCount() const;
    TListItem* ItemFocused() const { return focused_; }
    TListItem* GetItemAt(int x, int y) const;
    // Sorts by caption without regard to case, or by the comparison.
    void AlphaSort();
    void CustomSort(const TLVCompare& compare);

    TLVChangeEvent OnChange;
    TLVChangingEvent OnChanging;
    TLVColumnClickEvent OnColumnClick;
    TLVColumnClickEvent OnColumnResize;
    TLVEditingEvent OnEditing;
    TLVEditedEvent OnEdited;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;

    virtual bool CanChange(TListItem* item, TItemChange change);
    virtual void Change(TListItem* item, TItemChange change);
    virtual void ColumnClick(TListColumn* column);
    virtual void ColumnResized(TListColumn* column);
    virtual bool CanEdit(TListItem* item);
    virtual void Edit(TListItem* item, QString& text);
    virtual void KeyDown(int& key, TShiftState shift);

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;
    ~TListView() override;

    // From the widget.
    void WidgetSelectionChanged();
    void WidgetCurrentChanged(void* row);
    bool WidgetCanEdit(void* row);
    void WidgetEdited(void* row, QString& text);
    void WidgetColumnClicked(int column);
    void WidgetColumnResized(int column, int width);
    void WidgetMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void WidgetDblClick();
    TListItem* ItemOf(void* row) const;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    void ItemInserted(TListItem* item);
    void ItemRemoving(TListItem* item);
    void ItemChanged(TListItem* item);
    void ApplySelection(TListItem* item);
    void ApplyColumns();
    void Rebuild();
    void MakeRow(TListItem* item, int index);
    // A row for the item with its texts, not yet in the widget.
    class QTreeWidgetItem* NewRow(TListItem* item);
    // Sets an item's selected state with the change events; false when refused.
    bool ChangeSelected(TListItem* item, bool value);

    TListItems* items_;
    std::vector<TListColumn*> columns_;
    TViewStyle viewStyle_ = vsIcon;
    bool multiSelect_ = false;
    bool readOnly_ = false;
    bool showColumnHeaders_ = true;
    TImageList* smallImages_ = nullptr;
    TListItem* focused_ = nullptr;
    // The item whose rename is being handed out; cleared when a handler deletes it.
    TListItem* edited_ = nullptr;
    bool syncing_ = false;
    // Items came or moved inside an update: the rows are made again at its end.
    bool rowsPending_ = false;
};
