/*
 * Keeps a tree of nodes as the truth and mirrors it in a QTreeWidget. The nodes can exist without
 * a widget; with one, a node's item_ points to its item, and the item carries the node's address
 * for the way back. Changes by code go to the node first and reach the item through NodeAttached,
 * NodeDetaching or NodeChanged. Changes by the user arrive in the Widget methods, which ask the
 * event handlers before the node takes them over. syncing_ is set while code moves the widget, so
 * the signals this raises are not taken for the user's.
 */
#include "platform/ui/treeview.h"

#include "platform/graphics/imagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/imagelisticon_p.h"
#include "platform/ui/itemviews_p.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

RL_DEFINE_CLASS(TTreeView) {
    b.Property("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection)
        .Default(true);
    b.Property("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(false);
    b.Property("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot).Default(true);
}

using TTreeWidget = TItemViewWidget<TTreeView>;

// --- nodes -----------------------------------------------------------------------------------

TTreeNode::~TTreeNode() {
    // Frees the whole subtree without events and without telling the widget; TTreeNodes::Delete is
    // the way that detaches and reports.
    for (TTreeNode* child : children_)
        delete child;
}

TTreeView* TTreeNode::TreeView() const {
    return owner_->Owner();
}

void TTreeNode::SetText(const QString& value) {
    if (text_ == value) return;
    text_ = value;
    TreeView()->NodeChanged(this);
}

void TTreeNode::SetImageIndex(int value) {
    if (imageIndex_ == value) return;
    imageIndex_ = value;
    TreeView()->NodeChanged(this);
}

void TTreeNode::SetSelectedIndex(int value) {
    if (selectedIndex_ == value) return;
    selectedIndex_ = value;
    TreeView()->NodeChanged(this);
}

void TTreeNode::SetExpanded(bool value) {
    // As on the platform, a node without children cannot be expanded.
    value = value && HasChildren();
    if (expanded_ == value) return;
    expanded_ = value;
    // NodeChanged moves the item with syncing_ set, so expanding or collapsing by code does not
    // ask OnExpanding or OnCollapsing.
    TreeView()->NodeChanged(this);
}

void TTreeNode::Expand(bool recursive) {
    SetExpanded(true);
    if (recursive)
        for (TTreeNode* child : children_)
            child->Expand(true);
}

void TTreeNode::Collapse(bool recursive) {
    SetExpanded(false);
    if (recursive)
        for (TTreeNode* child : children_)
            child->Collapse(true);
}

bool TTreeNode::Selected() const {
    return TreeView()->Selected() == this;
}

void TTreeNode::SetSelected(bool value) {
    if (value)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int TTreeNode::Index() const {
    const auto& list = owner_->SiblingsOf(const_cast<TTreeNode*>(this));
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

TTreeNode* TTreeNode::GetNextSibling() const {
    const auto& list = owner_->SiblingsOf(const_cast<TTreeNode*>(this));
    const int i = Index() + 1;
    return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
    const auto& list = owner_->SiblingsOf(const_cast<TTreeNode*>(this));
    const int i = Index() - 1;
    return i >= 0 ? list[static_cast<size_t>(i)] : nullptr;
}

// Depth first, a parent before its children: the first child, else the next sibling of this node
// or of its nearest ancestor that has one. For the roots A, with children B and C, and D, the walk
// is A, B, C, D, null: nothing follows C, so the loop climbs to A and finds D.
TTreeNode* TTreeNode::GetNext() const {
    if (!children_.empty()) return children_.front();
    for (const TTreeNode* n = this; n; n = n->parent_)
        if (TTreeNode* next = n->GetNextSibling()) return next;
    return nullptr;
}

int TTreeNode::AbsoluteIndex() const {
    int index = 0;
    for (TTreeNode* n = owner_->GetFirstNode(); n && n != this; n = n->GetNext())
        ++index;
    return index;
}

int TTreeNode::Level() const {
    int level = 0;
    for (TTreeNode* p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

void TTreeNode::MoveTo(TTreeNode* destination, TNodeAttachMode mode) {
    const bool intoChildren = mode == naAddChild || mode == naAddChildFirst;
    TTreeNode* newParent = intoChildren  ? destination
                           : destination ? destination->parent_
                                         : nullptr;
    // A node cannot go below itself or its own descendants; such a move is dropped silently. The
    // test after the loop is needed for the sibling modes, where newParent is the destination's
    // parent and the loop does not meet this node.
    for (TTreeNode* p = newParent; p; p = p->parent_)
        if (p == this) return;
    if (destination == this) return;
    TTreeView* view = TreeView();
    // The item goes while the node still has its place, and the node leaves its list before Attach
    // looks for the destination, so the index comes out right. Moving A before C in A, B, C
    // searches B, C, finds 1 and gives B, A, C. A selection inside the moved subtree is dropped.
    view->NodeDetaching(this);
    auto& list = owner_->SiblingsOf(this);
    list.erase(std::find(list.begin(), list.end(), this));
    parent_ = nullptr;
    owner_->Attach(this, destination, mode);
}

void TTreeNode::Delete() {
    owner_->Delete(this);
}

// False when there is no item, the tree is read-only or OnEditing refuses. True says that editing
// was asked for, not that the text changed.
bool TTreeNode::EditText() {
    TTreeView* view = TreeView();
    auto* tree = static_cast<QTreeWidget*>(view->Widget());
    if (!item_ || view->ReadOnly()) return false;
    if (!view->CanEdit(this)) return false;
    tree->editItem(static_cast<QTreeWidgetItem*>(item_));
    return true;
}

void TTreeNode::MakeVisible() {
    for (TTreeNode* p = parent_; p; p = p->parent_)
        p->SetExpanded(true);
    if (item_)
        static_cast<QTreeWidgetItem*>(item_)->treeWidget()->scrollToItem(
            static_cast<QTreeWidgetItem*>(item_));
}

// --- node list -------------------------------------------------------------------------------

TTreeNodes::~TTreeNodes() {
    for (TTreeNode* node : roots_)
        delete node;
}

// The list that holds the node, as a reference into the tree: erasing or inserting through it
// changes the tree. The choice rests on parent_ alone, so parent_ and the list have to change
// together.
std::vector<TTreeNode*>& TTreeNodes::SiblingsOf(TTreeNode* node) {
    return node->parent_ ? node->parent_->children_ : roots_;
}

int TTreeNodes::Count() const {
    int count = 0;
    for (TTreeNode* n = GetFirstNode(); n; n = n->GetNext())
        ++count;
    return count;
}

// Walks from the first node in GetNext order at each call, so a loop that visits the tree by index
// starts over every time. Null when the index is out of range.
TTreeNode* TTreeNodes::Item(int index) const {
    if (index < 0) return nullptr;
    TTreeNode* n = GetFirstNode();
    for (; n && index > 0; --index)
        n = n->GetNext();
    return n;
}

// Expects a node that is in no list. The child modes take the destination as the parent, the
// others as a sibling, and null means the roots. naInsert goes before the destination: with A, B
// and destination B the result is A, node, B.
TTreeNode* TTreeNodes::Attach(TTreeNode* node, TTreeNode* destination, TNodeAttachMode mode) {
    TTreeNode* parent = nullptr;
    std::vector<TTreeNode*>* list = &roots_;
    size_t at = roots_.size();
    switch (mode) {
    case naAddChild:
    case naAddChildFirst:
        parent = destination;
        list = parent ? &parent->children_ : &roots_;
        at = mode == naAddChild ? list->size() : 0;
        break;
    case naAdd:
    case naAddFirst:
    case naInsert:
        parent = destination ? destination->parent_ : nullptr;
        list = parent ? &parent->children_ : &roots_;
        if (mode == naAdd)
            at = list->size();
        else if (mode == naAddFirst)
            at = 0;
        else
            at = destination
                     ? static_cast<size_t>(std::find(list->begin(), list->end(), destination) -
                                           list->begin())
                     : list->size();
        break;
    }
    node->parent_ = parent;
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), node);
    // Comes last, because the widget side reads parent_ and Index to place the item.
    view_->NodeAttached(node);
    return node;
}

TTreeNode* TTreeNodes::AttachNew(const QString& text, TObject* data, TTreeNode* destination,
                                 TNodeAttachMode mode) {
    auto* node = new TTreeNode(this);
    node->text_ = text;
    node->data_ = data;
    return Attach(node, destination, mode);
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const QString& text) {
    return AddObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const QString& text, TObject* data) {
    // The sibling only names the list; the node goes to the end of it, not next to the sibling.
    return AttachNew(text, data, sibling, naAdd);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* sibling, const QString& text) {
    return AttachNew(text, nullptr, sibling, naAddFirst);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const QString& text) {
    return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const QString& text, TObject* data) {
    return AttachNew(text, data, parent, naAddChild);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const QString& text) {
    return AttachNew(text, nullptr, parent, naAddChildFirst);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const QString& text) {
    return InsertObject(sibling, text, nullptr);
}

TTreeNode* TTreeNodes::InsertObject(TTreeNode* sibling, const QString& text, TObject* data) {
    return AttachNew(text, data, sibling, sibling ? naInsert : naAdd);
}

void TTreeNodes::Delete(TTreeNode* node) {
    if (!node) return;
    // Children first, last to first, so each deletion is reported while its parent lives.
    while (!node->children_.empty())
        Delete(node->children_.back());
    // The item and any selection of it are gone before OnDeletion runs, while the node is still
    // whole and in its list, so the handler can read its text, data and parent.
    view_->NodeDetaching(node);
    if (view_->OnDeletion) view_->OnDeletion(view_, node);
    auto& list = SiblingsOf(node);
    list.erase(std::find(list.begin(), list.end(), node));
    // Keeps the rule of SetExpanded that a node without children is not expanded; otherwise the
    // parent would open by itself with its next child.
    if (node->parent_ && node->parent_->children_.empty()) node->parent_->expanded_ = false;
    delete node;
}

void TTreeNodes::Clear() {
    BeginUpdate();
    auto done = qScopeGuard([this] { EndUpdate(); });
    while (!roots_.empty())
        Delete(roots_.back());
}

void TTreeNodes::BeginUpdate() {
    // Calls nest, and only the first turns painting off. Items are still made and deleted
    // meanwhile.
    if (updateCount_++ == 0)
        if (QWidget* w = view_->ExistingWidget()) w->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
    if (updateCount_ == 0) return;
    if (--updateCount_ == 0)
        if (QWidget* w = view_->ExistingWidget()) w->setUpdatesEnabled(true);
}

// --- tree view -------------------------------------------------------------------------------

QTreeWidgetItem* TTreeView::Item(const TTreeNode* node) {
    return node ? static_cast<QTreeWidgetItem*>(node->item_) : nullptr;
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner), items_(new TTreeNodes(this)) {
    SetBounds(0, 0, 121, 97);
}

TTreeView::~TTreeView() = default;

void TTreeView::BeforeDestruction() {
    // The image list is let go while the nodes still exist, and the nodes are freed last. items_
    // is then null, which SetImages and Rebuild test for.
    SetImages(nullptr);
    // The widget goes with its items; the nodes forget them first.
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        n->item_ = nullptr;
    selected_ = nullptr;
    inherited::BeforeDestruction();
    delete items_;
    items_ = nullptr;
}

void TTreeView::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == images_) {
        images_ = nullptr;
        Rebuild();
    }
}

void TTreeView::SetImages(TImageList* value) {
    if (images_ == value) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = value;
    if (images_) images_->FreeNotification(this);
    imagesSeen_ = images_ ? images_->Generation() : 0;
    for (TTreeNode* n = items_ ? items_->GetFirstNode() : nullptr; n; n = n->GetNext())
        ApplyIcon(n);
}

void TTreeView::SetReadOnly(bool value) {
    readOnly_ = value;
    // Whether an item can be edited is a flag given in MakeItems, so the items are made again.
    Rebuild();
}

void TTreeView::SetShowRoot(bool value) {
    showRoot_ = value;
    if (auto* tree = static_cast<QTreeWidget*>(ExistingWidget())) tree->setRootIsDecorated(value);
}

void TTreeView::SetHideSelection(bool value) {
    hideSelection_ = value;
}

bool TTreeView::IsEditing() const {
    auto* tree = static_cast<TTreeWidget*>(ExistingWidget());
    return tree && tree->Editing();
}

void TTreeView::FullExpand() {
    for (TTreeNode* n : items_->Roots())
        n->Expand(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n : items_->Roots())
        n->Collapse(true);
}

// Selecting by code does not ask OnChanging, but OnChange runs, once selected_ and the widget
// agree. Null clears the selection.
void TTreeView::SetSelected(TTreeNode* node) {
    if (node == selected_) return;
    selected_ = node;
    ShowSelection();
    Change(node);
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree) return nullptr;
    // The point comes in the control's coordinates, while itemAt expects those of the viewport
    // inside the frame. Blank space gives no item and so a null node.
    const QPoint p = tree->viewport()->mapFrom(tree, QPoint(x, y));
    return NodeOf(tree->itemAt(p));
}

// Allowed unless a handler clears the flag. CanExpand and CanCollapse work the same way, as does
// CanEdit once it has ruled out a read-only tree.
bool TTreeView::CanChange(TTreeNode* node) {
    bool allow = true;
    if (OnChanging) OnChanging(this, node, allow);
    return allow;
}

void TTreeView::Change(TTreeNode* node) {
    if (OnChange) OnChange(this, node);
}

bool TTreeView::CanEdit(TTreeNode* node) {
    if (readOnly_) return false;
    bool allow = true;
    if (OnEditing) OnEditing(this, node, allow);
    return allow;
}

void TTreeView::Edit(TTreeNode* node, QString& text) {
    if (OnEdited) OnEdited(this, node, text);
}

bool TTreeView::CanExpand(TTreeNode* node) {
    bool allow = true;
    if (OnExpanding) OnExpanding(this, node, allow);
    return allow;
}

bool TTreeView::CanCollapse(TTreeNode* node) {
    bool allow = true;
    if (OnCollapsing) OnCollapsing(this, node, allow);
    return allow;
}

void TTreeView::KeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

TTreeNode* TTreeView::NodeOf(void* item) const {
    if (!item) return nullptr;
    // Reads back what MakeItems stored: the node's address as an integer in the user data of
    // column 0. TTreeNodes::Delete removes the item before it frees the node, so the address does
    // not outlive it.
    return reinterpret_cast<TTreeNode*>(
        static_cast<QTreeWidgetItem*>(item)->data(0, Qt::UserRole).value<quintptr>());
}

void TTreeView::WidgetCurrentChanged(void* item) {
    if (syncing_) return;
    TTreeNode* node = NodeOf(item);
    if (node == selected_) return;
    if (!CanChange(node)) {
        // The widget has already moved; this puts it back on selected_, with syncing_ set so that
        // no new question follows.
        ShowSelection();
        return;
    }
    selected_ = node;
    Change(node);
}

void TTreeView::WidgetExpanded(void* item, bool expanded) {
    if (syncing_) return;
    TTreeNode* node = NodeOf(item);
    if (!node || node->expanded_ == expanded) return;
    // The item is already open or closed when the handler is asked, so a refusal has to be undone
    // from the unchanged expanded_.
    const bool allow = expanded ? CanExpand(node) : CanCollapse(node);
    if (allow)
        node->expanded_ = expanded;
    else
        NodeChanged(node); // back as it was
}

bool TTreeView::WidgetCanEdit(void* item) {
    TTreeNode* node = NodeOf(item);
    return node && CanEdit(node);
}

void TTreeView::WidgetEdited(void* item, QString& text) {
    TTreeNode* node = NodeOf(item);
    if (!node) return;
    // The rename's own notifications may rebuild the tree: the node is touched only if it
    // is still there.
    const QScopedValueRollback editing(edited_, node);
    Edit(node, text);
    // edited_ is null by now when OnEdited deleted or moved the node, as NodeDetaching clears it.
    // Otherwise the node takes the text as the handler left it.
    if (edited_) edited_->SetText(text);
}

void TTreeView::WidgetDblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TTreeView::WidgetMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    MouseDown(button, shift, x, y);
    if (button == mbLeft && DragMode() == dmAutomatic && GetNodeAt(x, y)) BeginDrag(false);
}

QWidget* TTreeView::CreateWidget(QWidget* parentWidget) {
    auto* tree = new TTreeWidget(this, parentWidget);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    QObject::connect(tree, &QTreeWidget::currentItemChanged, tree,
                     [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
                         RunGuarded(this, [&] { WidgetCurrentChanged(now); });
                     });
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [this](QTreeWidgetItem* item) {
        RunGuarded(this, [&] { WidgetExpanded(item, true); });
    });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [this](QTreeWidgetItem* item) {
        RunGuarded(this, [&] { WidgetExpanded(item, false); });
    });
    return tree;
}

void TTreeView::InitWidget(QWidget* widget) {
    inherited::InitWidget(widget);
    auto* tree = static_cast<QTreeWidget*>(widget);
    tree->setRootIsDecorated(showRoot_);
    Rebuild();
}

// Makes the items afresh; does nothing without a widget or once the nodes are freed. Expansion and
// selection survive, because expanded_ and selected_ hold them. The nodes drop their item pointers
// before clear deletes the items.
void TTreeView::Rebuild() {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree || !items_) return;
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext())
        n->item_ = nullptr;
    tree->clear();
    int index = 0;
    for (TTreeNode* root : items_->Roots())
        MakeItems(root, nullptr, index++);
    ShowSelection();
}

// Makes the item of a node and then those of its children, so a moved subtree comes back whole
// from one call. The index among the sibling items equals the node's place in its list.
void TTreeView::MakeItems(TTreeNode* node, void* parentItem, int index) {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    auto* item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    item->setText(0, node->text_);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!readOnly_) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    if (parentItem)
        static_cast<QTreeWidgetItem*>(parentItem)->insertChild(index, item);
    else
        tree->insertTopLevelItem(index, item);
    node->item_ = item;
    ApplyIcon(node);
    int childIndex = 0;
    for (TTreeNode* child : node->children_)
        MakeItems(child, item, childIndex++);
    // Expansion is kept by the view in Qt, so it is set once the item is in the tree and has its
    // children.
    item->setExpanded(node->expanded_);
}

void TTreeView::ApplyIcon(TTreeNode* node) {
    if (QTreeWidgetItem* item = Item(node))
        item->setIcon(0, ImageListIcon(images_, node->imageIndex_, node->selectedIndex_));
}

void TTreeView::NodeAttached(TTreeNode* node) {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree) return;
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    MakeItems(node, Item(node->parent_), node->Index());
    if (node->parent_) Item(node->parent_)->setExpanded(node->parent_->expanded_);
    ShowSelection();
}

// Deleting an item deletes its child items too, so the whole subtree has to drop its pointers.
void TTreeView::ForgetItems(TTreeNode* node) {
    node->item_ = nullptr;
    for (TTreeNode* child : node->children_)
        ForgetItems(child);
}

void TTreeView::NodeDetaching(TTreeNode* node) {
    if (edited_ == node) edited_ = nullptr;
    // A node leaving takes the selection with it when it holds it.
    for (TTreeNode* s = selected_; s; s = s->parent_)
        if (s == node) {
            // The loop climbs from the selected node, so a selection deeper in the leaving subtree
            // is found too. OnChange does not run for this loss.
            selected_ = nullptr;
            break;
        }
    QTreeWidgetItem* item = Item(node);
    if (!item) return;
    // Deleting the current item can make Qt pick another one. With syncing_ set that choice is
    // ignored, and ShowSelection brings the widget back to selected_.
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    ForgetItems(node);
    delete item;
    ShowSelection();
}

void TTreeView::NodeChanged(TTreeNode* node) {
    QTreeWidgetItem* item = Item(node);
    if (!item) return;
    syncing_ = true;
    auto done = qScopeGuard([this] { syncing_ = false; });
    item->setText(0, node->text_);
    item->setExpanded(node->expanded_);
    ApplyIcon(node);
}

void TTreeView::ShowSelection() {
    auto* tree = static_cast<QTreeWidget*>(ExistingWidget());
    if (!tree) return;
    // Some callers, such as Rebuild, have syncing_ set already, so the old value is put back
    // rather than false.
    const bool was = syncing_;
    syncing_ = true;
    auto done = qScopeGuard([this, was] { syncing_ = was; });
    if (QTreeWidgetItem* item = Item(selected_)) {
        tree->setCurrentItem(item);
    } else {
        // The current item and the selection are separate things in Qt, so both are cleared.
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
    }
}
