/*
 * Keeps items and columns as the lasting data and mirrors them in a QTreeWidget that may not exist
 * yet. Setters store a value first and then pass it on through ApplyColumns, Rebuild, ItemChanged
 * or ApplySelection, which do nothing while there is no widget or row. The user's actions come
 * back through the Widget... methods, which update the data and fire the events. syncing_ is set
 * while the code itself changes the tree, so that the resulting signals are not taken for the
 * user's. Between BeginUpdate and EndUpdate new rows are held back and made together at the end.
 */
#include "platform/ui/listview.h"

#include "platform/graphics/imagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/imagelisticon_p.h"
#include "platform/ui/itemviews_p.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

RL_DEFINE_CLASS(TListView) {
    b.Property("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect).Default(false);
    b.Property("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly).Default(false);
    b.Property("ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders)
        .Default(true);
    b.Property("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages);
    b.Property("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle).Default(vsIcon);
}

namespace {

// Items keep their row as a plain pointer, so row_ must hold a QTreeWidgetItem or null and nothing
// else.
QTreeWidgetItem* Row(void* row) {
    return static_cast<QTreeWidgetItem*>(row);
}

Qt::Alignment QtCellAlignmentOf(TAlignment alignment) {
    switch (alignment) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

using TListWidget = TItemViewWidget<TListView>;

} // namespace

// --- columns ---------------------------------------------------------------------------------

void TListColumn::SetCaption(const QString& value) {
    caption_ = value;
    view_->ApplyColumns();
}

void TListColumn::SetWidth(int value) {
    width_ = std::max(value, 0);
    view_->ApplyColumns();
}

void TListColumn::SetAlignment(TAlignment value) {
    alignment_ = value;
    view_->Rebuild();
}

int TListColumn::Index() const {
    const auto& list = view_->columns_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// --- items -----------------------------------------------------------------------------------

void TListItem::SetCaption(const QString& value) {
    if (caption_ == value) return;
    caption_ = value;
    view_->ItemChanged(this);
}

void TListItem::SetSubItems(const QStringList& value) {
    subItems_ = value;
    view_->ItemChanged(this);
}

void TListItem::SetImageIndex(int value) {
    if (imageIndex_ == value) return;
    imageIndex_ = value;
    view_->ItemChanged(this);
}

void TListItem::SetSelected(bool value) {
    // With single selection the others are cleared first, each with its own events, so handlers
    // hear of the old item before the new one.
    if (value && !view_->MultiSelect())
        for (TListItem* other : view_->items_->items_)
            if (other != this && other->selected_) view_->ChangeSelected(other, false);
    view_->ChangeSelected(this, value);
}

bool TListItem::Focused() const {
    return view_->focused_ == this;
}

void TListItem::SetFocused(bool value) {
    // Taking the focus from an item that does not have it changes nothing. Giving it up clears
    // focused_ but does not move the tree's current row.
    if (value)
        view_->focused_ = this;
    else if (view_->focused_ == this)
        view_->focused_ = nullptr;
    view_->ApplySelection(this);
}

int TListItem::Index() const {
    return view_->items_->IndexOf(this);
}

// Destroys this item; the caller must not use it afterwards.
void TListItem::Delete() {
    view_->items_->Delete(Index());
}

bool TListItem::EditCaption() {
    auto* tree = static_cast<QTreeWidget*>(view_->Widget());
    // True means that the editor was asked for, not that the caption has changed; the new text
    // arrives later through WidgetEdited.
    if (!row_ || !view_->CanEdit(this)) return false;
    tree->editItem(Row(row_), 0);
    return true;
}

void TListItem::MakeVisible() {
    if (row_) Row(row_)->treeWidget()->scrollToItem(Row(row_));
}

TListItems::~TListItems() {
    for (TListItem* item : items_)
        delete item;
}

TListItem* TListItems::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)];
}

TListItem* TListItems::Add() {
    return Insert(Count());
}

TListItem* TListItems::Insert(int index) {
    auto* item = new TListItem(view_);
    // Out of range positions are moved to the nearest end: in a list of 3, 9 becomes 3 and -1
    // becomes 0.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, item);
    // The item must already be in the list, because ItemInserted asks for its Index to place the
    // row.
    view_->ItemInserted(item);
    return item;
}

void TListItems::Delete(int index) {
    TListItem* item = Item(index);
    if (!item) return;
    // Comes before the erase and the delete, while the item is still valid, so that its row, the
    // focus and a running rename let go of it.
    view_->ItemRemoving(item);
    items_.erase(items_.begin() + index);
    delete item;
}

void TListItems::Clear() {
    BeginUpdate();
    // The guard ends the update on every way out, also when a handler throws.
    auto done = qScopeGuard([this] { EndUpdate(); });
    while (!items_.empty())
        Delete(Count() - 1);
}

int TListItems::IndexOf(const TListItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TListItems::BeginUpdate() {
    // Updates nest: only the outermost pair switches the widget's drawing off and on.
    if (updateCount_++ == 0)
        if (QWidget* w = view_->ExistingWidget()) w->setUpdatesEnabled(false);
}

void TListItems::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored. After two BeginUpdate calls the first
    // EndUpdate leaves the count at 1 and returns; the second reaches 0 and makes the rows. The
    // count has to be 0 before Rebuild, which would otherwise only put the work off again.
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0) return;
    // Rows held back while the items changed are made at once.
    if (view_->rowsPending_) view_->Rebuild();
    if (QWidget* w = view_->ExistingWidget()) w->setUpdatesEnabled(true);
}

// --- list view -------------------------------------------------------------------------------

TListView::TListView(TComponent* owner) : TWinControl(owner), items_(new TListItems(this)) {
    SetBounds(0, 0, 250, 150);
}

TListView::~TListView() = default;

void TListView::BeforeDestruction() {
    // Done first, while the items still exist, because it ends the free notification and rebuilds
    // the rows.
    SetSmallImages(nullptr);
    for (TListItem* item : items_->items_)
        item->row_ = nullptr;
    focused_ = nullptr;
    inherited::BeforeDestruction();
    delete items_;
    // Rebuild checks for null here, so a late call finds nothing to do.
    items_ = nullptr;
    for (TListColumn* c : columns_)
        delete c;
    columns_.clear();
}

void TListView::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == smallImages_) {
        // Cleared before Rebuild, which would otherwise draw icons from the list that is going
        // away.
        smallImages_ = nullptr;
        Rebuild();
    }
}

TListColumn* TListView::Column(int index) const {
    if (index < 0 || index >= ColumnCount()) return nullptr;
    return columns_[static_cast<size_t>(index)];
}

TListColumn* TListView::AddColumn() {
    auto* column = new TListColumn(this);
    columns_.push_back(column);
    ApplyColumns();
    return column;
}

void TListView::ClearColumns() {
    for (TListColumn* c : columns_)
        delete c;
    columns_.clear();
    ApplyColumns();
}

void TListView::SetViewStyle(TViewStyle value) {
    viewStyle_ = value;
    ApplyColumns();
}

void TListView::SetMultiSelect(bool value) {
    multiSelect_ = value;
    if (QWidget* w = ExistingWidget()) InitWidget(w);
}

void TListView::SetReadOnly(bool value) {
    readOnly_ = value;
    // Whether a row can be edited is a flag set in NewRow, so the rows are made anew.
    Rebuild();
}

void TListView::SetShowColumnHeaders(bool value) {
    showColumnHeaders_ = value;
    ApplyColumns();
}

void TListView::SetSmallImages(TImageList* value) {
    if (smallImages_ == value) return;
    // The notification moves along with the pointer, so that Notification hears when the list in
    // use is destroyed.
    if (smallImages_) smallImages_->RemoveFreeNotification(this);
    smallImages_ = value;
    if (smallImages_) smallImages_->FreeNotification(this);
    Rebuild();
}

// With several items selected this is the first in list order.
TListItem* TListView::Selected() const {
    for (TListItem* item : items_->items_)
        if (item->selected_) return item;
    return nullptr;
}

void TListView::SetSelected(TListItem* item) {
    if (item) {
        item->SetSelected(true);
        // ChangeSelected returns early for an item that is already selected, so the second
        // ApplySelection is needed to move the current row.
        focused_ = item;
        ApplySelection(item);
        return;
    }
    for (TListItem* other : items_->items_)
        if (other->selected_) ChangeSelected(other, false);
}

int TListView::SelCount() const {
    return static_cast<int>(std::count_if(items_->items_.begin(), items_->items_.end(),
                                          [](TListItem* i) { return i->selected_; }));
}

TListItem* TListView::GetItemAt(int x, int y) const {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree) return nullptr;
    // The point counts from the view's corner, while itemAt wants viewport coordinates, which
    // start below the header.
    const QPoint p = tree->viewport()->mapFrom(tree, QPoint(x, y));
    return ItemOf(tree->itemAt(p));
}

void TListView::AlphaSort() {
    CustomSort([](TListItem* a, TListItem* b) {
        return a->Caption().compare(b->Caption(), Qt::CaseInsensitive);
    });
}

void TListView::CustomSort(const TLVCompare& compare) {
    auto& list = items_->items_;
    // Items that compare equal keep their order: b, A, a sorted by AlphaSort gives A, a, b. Only
    // the list is sorted here; Rebuild then brings the rows into line and puts selection and focus
    // back.
    std::stable_sort(list.begin(), list.end(),
                     [&](TListItem* a, TListItem* b) { return compare(a, b) < 0; });
    Rebuild();
}

bool TListView::CanChange(TListItem* item, TItemChange change) {
    bool allow = true;
    if (OnChanging) OnChanging(this, item, change, allow);
    return allow;
}

void TListView::Change(TListItem* item, TItemChange change) {
    if (OnChange) OnChange(this, item, change);
}

void TListView::ColumnClick(TListColumn* column) {
    if (OnColumnClick) OnColumnClick(this, column);
}

void TListView::ColumnResized(TListColumn* column) {
    if (OnColumnResize) OnColumnResize(this, column);
}

bool TListView::CanEdit(TListItem* item) {
    // A read-only list refuses without asking the handler.
    if (readOnly_) return false;
    bool allow = true;
    if (OnEditing) OnEditing(this, item, allow);
    return allow;
}

void TListView::Edit(TListItem* item, QString& text) {
    if (OnEdited) OnEdited(this, item, text);
}

void TListView::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

// The one path for a change of selection: ask, store, show, then notify. It returns false only
// when OnChanging refuses.
bool TListView::ChangeSelected(TListItem* item, bool value) {
    if (item->selected_ == value) return true;
    if (!CanChange(item, ctState)) {
        // The user's click has already changed the row, so a refusal sets it back to the stored
        // state.
        ApplySelection(item);
        return false;
    }
    item->selected_ = value;
    ApplySelection(item);
    Change(item, ctState);
    return true;
}

TListItem* TListView::ItemOf(void* row) const {
    if (!row) return nullptr;
    return reinterpret_cast<TListItem*>(Row(row)->data(0, Qt::UserRole).value<quintptr>());
}

void TListView::WidgetSelectionChanged() {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (syncing_ || !tree) return;
    // The selection model's own answer (an item's flag lags behind inside this signal).
    const QList<QTreeWidgetItem*> rows = tree->selectedItems();
    // Each item whose state the user changed, in list order, with its events.
    for (TListItem* item : std::vector<TListItem*>(items_->items_)) {
        if (!item->row_) continue;
        const bool now = rows.contains(Row(item->row_));
        // Events follow list order, not the order of the clicks: when the selection moves from the
        // third item to the first, the first is reported selected before the third is reported
        // cleared.
        if (now != item->selected_) ChangeSelected(item, now);
    }
}

void TListView::WidgetCurrentChanged(void* row) {
    // Clearing the tree in Rebuild also changes the current row; ignoring that keeps focused_ for
    // ApplySelection to restore.
    if (!syncing_) focused_ = ItemOf(row);
}

bool TListView::WidgetCanEdit(void* row) {
    TListItem* item = ItemOf(row);
    return item && CanEdit(item);
}

void TListView::WidgetEdited(void* row, QString& text) {
    TListItem* item = ItemOf(row);
    if (!item) return;
    // The rename's own notifications may rebuild the list: the item is touched only if it
    // is still there.
    const QScopedValueRollback editing(edited_, item);
    Edit(item, text);
    // ItemRemoving sets edited_ to null when the item goes. The delegate does not write to the row
    // itself, so SetCaption is what shows the new text.
    if (edited_) edited_->SetCaption(text);
}

void TListView::WidgetColumnClicked(int column) {
    if (TListColumn* c = Column(column)) ColumnClick(c);
}

void TListView::WidgetColumnResized(int column, int width) {
    TListColumn* c = Column(column);
    // Widths set by ApplyColumns come back through this signal as well and must not raise
    // OnColumnResize.
    if (syncing_ || !c || c->width_ == width) return;
    c->width_ = width;
    ColumnResized(c);
}

void TListView::WidgetDblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TListView::WidgetMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    MouseDown(button, shift, x, y);
    if (button == mbLeft && DragMode() == dmAutomatic && GetItemAt(x, y)) BeginDrag(false);
}

QWidget* TListView::CreateWidget(QWidget* parentWidget) {
    auto* tree = new TListWidget(this, parentWidget);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->header()->setSectionsClickable(true);
    // A stretched last section would be resized by Qt to fill the view, and that width would be
    // stored as the column's own.
    tree->header()->setStretchLastSection(false);
    // The tree is the context of these connections, so they end with it.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree,
                     [this] { RunGuarded(this, [this] { WidgetSelectionChanged(); }); });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
                         RunGuarded(this, [&] { WidgetCurrentChanged(now); });
                     });
    QObject::connect(tree->header(), &QHeaderView::sectionClicked, tree, [this](int column) {
        RunGuarded(this, [&] { WidgetColumnClicked(column); });
    });
    QObject::connect(tree->header(), &QHeaderView::sectionResized, tree,
                     [this](int column, int, int width) {
                         RunGuarded(this, [&] { WidgetColumnResized(column, width); });
                     });
    return tree;
}

// Also run on a live widget by SetMultiSelect, so everything in here must bear repeating.
void TListView::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* tree = static_cast<QTreeWidget*>(widget);
    tree->setSelectionMode(multiSelect_ ? QAbstractItemView::ExtendedSelection
                                        : QAbstractItemView::SingleSelection);
    ApplyColumns();
    Rebuild();
}

void TListView::ApplyColumns() {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree) return;
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    const bool report = viewStyle_ == vsReport;
    // The tree keeps at least one column, for the captions: a report without columns still gets 1,
    // a report with three gets 3, and other styles get 1.
    const int count = report ? std::max(1, ColumnCount()) : 1;
    tree->setColumnCount(count);
    tree->setHeaderHidden(!report || !showColumnHeaders_);
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << (Column(i) ? Column(i)->caption_ : QString());
    tree->setHeaderLabels(labels);
    for (int i = 0; i < count; ++i)
        if (TListColumn* c = Column(i)) {
            tree->setColumnWidth(i, c->width_);
            tree->headerItem()->setTextAlignment(i, QtCellAlignmentOf(c->alignment_));
        }
}

void TListView::Rebuild() {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree || !items_) return;
    // Inside an update the rows are made once, at its end.
    if (items_->updateCount_ > 0) {
        rowsPending_ = true;
        return;
    }
    rowsPending_ = false;
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    for (TListItem* item : items_->items_)
        item->row_ = nullptr;
    // clear() deletes the rows, which is why the items drop their pointers first.
    tree->clear();
    // Added together: a shown list of thousands of rows takes them one by one slowly.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(items_->items_.size()));
    for (TListItem* item : items_->items_)
        rows << NewRow(item);
    tree->addTopLevelItems(rows);
    // Selection and current row belong to the tree's selection model, so they can be set only once
    // the rows are in the tree.
    for (TListItem* item : items_->items_)
        ApplySelection(item);
}

QTreeWidgetItem* TListView::NewRow(TListItem* item) {
    auto* row = new QTreeWidgetItem;
    // The row carries the item's address, which ItemOf reads back. It stays valid because
    // ItemRemoving deletes the row before the item.
    row->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!readOnly_) flags |= Qt::ItemIsEditable;
    row->setFlags(flags);
    // Must be set before ItemChanged, which skips items without a row.
    item->row_ = row;
    ItemChanged(item);
    return row;
}

// The caller makes sure that the widget exists and sets syncing_.
void TListView::MakeRow(TListItem* item, int index) {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    tree->insertTopLevelItem(index, NewRow(item));
    ApplySelection(item);
}

void TListView::ItemInserted(TListItem* item) {
    // Without a widget there is nothing to do: InitWidget makes rows for the whole list later.
    if (!ExistingWidget()) return;
    if (items_->updateCount_ > 0) {
        rowsPending_ = true;
        return;
    }
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    MakeRow(item, item->Index());
}

void TListView::ItemRemoving(TListItem* item) {
    if (focused_ == item) focused_ = nullptr;
    if (edited_ == item) edited_ = nullptr;
    if (!item->row_) return;
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    // Deleting a QTreeWidgetItem also takes it out of its tree. The current row may move then, and
    // syncing_ keeps that from changing focused_.
    delete Row(item->row_);
    item->row_ = nullptr;
}

void TListView::ItemChanged(TListItem* item) {
    if (!item->row_) return;
    // Rebuild and ItemInserted reach this with the flag already set, so the old value is put back;
    // a plain false would end their protection early.
    const bool was = syncing_;
    syncing_ = true;
    auto done = qScopeGuard([this, was] { syncing_ = was; });
    QTreeWidgetItem* row = Row(item->row_);
    row->setText(0, item->caption_);
    row->setIcon(0, ImageListIcon(smallImages_, item->imageIndex_));
    for (int i = 1; i < std::max(1, ColumnCount()); ++i) {
        // Column 0 is the caption, so column 2 shows subItems_[1]. Missing texts become empty
        // cells, and texts beyond the last column are not shown.
        row->setText(i, i - 1 < item->subItems_.size() ? item->subItems_[i - 1] : QString());
        if (TListColumn* c = Column(i)) row->setTextAlignment(i, QtCellAlignmentOf(c->alignment_));
    }
}

void TListView::ApplySelection(TListItem* item) {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree || !item->row_) return;
    const bool was = syncing_;
    syncing_ = true;
    auto done = qScopeGuard([this, was] { syncing_ = was; });
    Row(item->row_)->setSelected(item->selected_);
    // NoUpdate moves the current row without touching the selection just applied.
    if (focused_ == item) tree->setCurrentItem(Row(item->row_), 0, QItemSelectionModel::NoUpdate);
}
