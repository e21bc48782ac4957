/*
 * Keeps ordered lists that own their items and reports changes through two virtual hooks: Notify
 * for an item that comes or goes, Update for changed content. An item first joins the list and is
 * announced in a separate step; if a hook throws then, the item is withdrawn. Freeing an item
 * takes it out of its collection, and the loops that empty a collection rely on this. Update is
 * held back while the update count is above zero.
 */
#include "platform/core/collection.h"

#include "platform/core/exceptions.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

RL_DEFINE_CLASS(TCollectionItem) {}
RL_DEFINE_CLASS(TCollection) {}

namespace rl_detail {
TCollection* AsCollection(TObject* obj) {
    return dynamic_cast<TCollection*>(obj);
}
} // namespace rl_detail

TCollectionItem::TCollectionItem(TCollection* collection) {
    if (collection) collection->JoinItem(this);
}

TCollectionItem::~TCollectionItem() {
    // Still in the collection only when a constructor failed: it was never announced.
    if (collection_) collection_->Withdraw(this, false);
}

// The announcement waits until here because during the base constructor the item's virtual methods
// would not yet reach the derived class.
void TCollectionItem::AfterConstruction() {
    inherited::AfterConstruction();
    if (collection_) collection_->Added(this);
}

// The old collection is left before the new one is joined, so if the new one refuses the item, it
// ends in neither.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection_ == collection) return;
    if (collection_) collection_->RemoveItem(this);
    if (collection) {
        collection->JoinItem(this);
        collection->Added(this);
    }
}

int TCollectionItem::Index() const {
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    if (collection_ && Index() != index && index >= 0) {
        // A negative index never gets here, while one past the end is clamped by MoveItem.
        collection_->MoveItem(this, index);
        Changed(true);
    }
}

QString TCollectionItem::DisplayName() const {
    return ClassName();
}

void TCollectionItem::SetDisplayName(const QString&) {
    Changed(false);
}

QString TCollectionItem::GetNamePath() const {
    if (!collection_) return ClassName();
    return QStringLiteral("%1[%2]").arg(collection_->GetNamePath()).arg(Index());
}

TPersistent* TCollectionItem::GetOwner() const {
    return collection_;
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

void TCollectionItem::BeforeDestruction() {
    SetCollection(nullptr);
    TPersistent::BeforeDestruction();
}

TCollection::TCollection(TClass itemClass, TPersistent* owner)
    : itemClass_(itemClass), owner_(owner) {}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add() {
    auto* item = static_cast<TCollectionItem*>(itemClass_->Create(this));
    // An item whose class does not take the collection in its constructor joins here.
    if (item->Collection() != this) {
        try {
            item->SetCollection(this);
        } catch (...) {
            Discard(item);
            throw;
        }
    }
    return item;
}

TCollectionItem* TCollection::Insert(int index) {
    TCollectionItem* item = Add();
    try {
        // Add has already announced the item at the end of the list, so outside an update block
        // listeners may hear of a second change for the move.
        item->SetIndex(index);
    } catch (...) {
        Discard(item);
        throw;
    }
    return item;
}

void TCollection::Discard(TCollectionItem* item) {
    // The collection ends as it was before, so there is no change to report.
    QScopedValueRollback hold(updateCount_, updateCount_ + 1);
    item->Free();
}

void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    // Sent while the item is still listed; freeing it then sends cnExtracting as well, so a
    // deletion is told in two steps.
    Notify(item, cnDeleting);
    item->Free();
}

void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    auto endUpdate = qScopeGuard([this] { EndUpdate(); });
    while (!items_.empty())
        items_.back()->Free();
    // The owner's update may fail too: let it fail here, not in the guard.
    endUpdate.dismiss();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++updateCount_;
}

void TCollection::EndUpdate() {
    // Blocks nest: after two BeginUpdate calls the first EndUpdate leaves 1 and stays silent, and
    // the second reaches 0 and reports. A surplus EndUpdate does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    // Clearing first would empty the source too.
    if (other == this) return;
    BeginUpdate();
    auto endUpdate = qScopeGuard([this] { EndUpdate(); });
    // Clear has its own update block, but inside this one its count falls only from 2 to 1, so the
    // whole copy reports once.
    Clear();
    for (TCollectionItem* item : other->items_)
        Add()->Assign(item);
    endUpdate.dismiss();
    EndUpdate();
}

// For an owner path "Report" and a published property "Columns" the result is "Report.Columns", to
// which an item at index 2 adds "[2]".
QString TCollection::GetNamePath() const {
    TPersistent* owner = GetOwner();
    if (!owner) return ClassName();
    QString ownerPath = owner->GetNamePath();
    if (ownerPath.isEmpty()) return ClassName();
    // The property that holds this collection names it in the path.
    for (const TPropInfo* p : owner->ClassType()->Properties())
        if (p->Kind() == tkClass && GetObjectProp(owner, p) == this)
            return ownerPath + QLatin1Char('.') + p->Name;
    return ownerPath + QLatin1Char('.') + ClassName();
}

void TCollection::BeforeDestruction() {
    // Never lowered again, so Update stays silent while the items go; Notify still tells of each
    // one.
    updateCount_ = 1;
    while (!items_.empty())
        items_.back()->Free();
    TPersistent::BeforeDestruction();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::JoinItem(TCollectionItem* item) {
    items_.push_back(item);
    item->collection_ = this;
    // IDs grow with each joining and are not reused after a removal, so unlike an index an ID
    // stays the same when items move.
    item->id_ = nextId_++;
}

void TCollection::Added(TCollectionItem* item) {
    bool announced = false;
    try {
        Notify(item, cnAdded);
        // Separates the two failures: if Notify threw, no cnExtracting follows, but if Changed
        // threw, listeners that accepted the item are told it left.
        announced = true;
        Changed();
    } catch (...) {
        Withdraw(item, announced);
        throw;
    }
}

void TCollection::Withdraw(TCollectionItem* item, bool announced) {
    // Keeps the undo from triggering Update, and restores the count even if Notify throws.
    QScopedValueRollback hold(updateCount_, updateCount_ + 1);
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
    item->collection_ = nullptr;
    if (announced) Notify(item, cnExtracting);
}

void TCollection::RemoveItem(TCollectionItem* item) {
    // The item is still in the list here, so a handler can read its Index; in Withdraw it has
    // already left.
    Notify(item, cnExtracting);
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
    item->collection_ = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int index) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    // The limit is taken after the erase: moving the first of 3 items to 9 leaves 2 items, gives
    // min(9, 2) = 2 and appends it.
    index = std::min(index, static_cast<int>(items_.size()));
    items_.insert(items_.begin() + index, item);
}
