#pragma once
// Collections: ordered lists of items of one class that the stream stores inline.

#include "platform/core/persistent.h"

#include <vector>

class TCollection;

class TCollectionItem : public TPersistent {
    RL_CLASS(TCollectionItem, TPersistent)
public:
    // Joins collection at once; the collection is told of the item once it is whole.
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    void SetCollection(TCollection* collection);
    int Index() const;
    virtual void SetIndex(int index);
    int ID() const { return id_; }
    virtual QString DisplayName() const;
    virtual void SetDisplayName(const QString& name);

    QString GetNamePath() const override;
    TPersistent* GetOwner() const override;
    void AfterConstruction() override;
    void BeforeDestruction() override;

protected:
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

enum TCollectionNotification {
    cnAdded,
    cnExtracting,
    cnDeleting
};

class TCollection : public TPersistent {
    RL_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TClass itemClass, TPersistent* owner = nullptr);

    TClass ItemClass() const { return itemClass_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TCollectionItem* Items(int index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    void Assign(TPersistent* source) override;
    QString GetNamePath() const override;
    TPersistent* GetOwner() const override { return owner_; }
    void BeforeDestruction() override;

    // Told when an item or (item none) the whole collection changed.
    virtual void Update(TCollectionItem* item);

protected:
    virtual void Notify(TCollectionItem* item, TCollectionNotification action);
    void Changed();

private:
    friend class TCollectionItem;
    // Takes the item in without telling anyone; Added tells.
    void JoinItem(TCollectionItem* item);
    // Tells of a joined item; when that fails, the item leaves again as if it never came.
    void Added(TCollectionItem* item);
    void Withdraw(TCollectionItem* item, bool announced);
    void RemoveItem(TCollectionItem* item);
    void MoveItem(TCollectionItem* item, int index);
    // Frees an item that failed to join, with nothing to report.
    void Discard(TCollectionItem* item);

    TClass itemClass_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};
