#pragma once
// TComponent: named, owned objects with free notification. An owner frees what it owns;
// any other reference is a plain pointer that Notification clears when the other goes.

#include "platform/core/holedlist.h"
#include "platform/core/persistent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TComponentStateFlag {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance,
};
RL_ENUM_TYPE(TComponentStateFlag, "csLoading", "csReading", "csWriting", "csDestroying",
             "csDesigning", "csAncestor", "csUpdating", "csFixups", "csFreeNotification",
             "csInline", "csDesignInstance");
using TComponentState = TSet<TComponentStateFlag>;
RL_SET_TYPE_NAME(TComponentStateFlag, "TComponentState");

enum TComponentStyleFlag {
    csInheritable,
    csCheckPropAvail,
    csSubComponent,
    csTransient
};
RL_ENUM_TYPE(TComponentStyleFlag, "csInheritable", "csCheckPropAvail", "csSubComponent",
             "csTransient");
using TComponentStyle = TSet<TComponentStyleFlag>;

enum TOperation {
    opInsert,
    opRemove
};

using TGetChildProc = std::function<void(class TComponent* child)>;
class TReader; // the component stream's reader (platform/streaming)

class TComponent : public TPersistent {
    RL_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    const std::vector<TComponent*>& ComponentList() const { return components_; }
    int ComponentIndex() const;
    void SetComponentIndex(int index);
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    // The owned component of that name (without regard to case), or none.
    TComponent* FindComponent(const QString& name) const;
    // The numbers the names of this component's components carry after base, as default
    // names do ("Label12": any case, plain digits, above 0), of those of class cls (any
    // without one), except one component. In no order.
    std::vector<int> NameNumbers(const QString& base, TClass cls, const TComponent* except) const;
    // A second name that the owner indexes, not unique (none by default): a subclass that
    // gives one calls AliasChanged whenever it may have changed.
    virtual QString Alias() const { return {}; }
    // The owned components whose alias equals name without regard to case, in no order.
    std::vector<TComponent*> FindAliases(const QString& name) const;

    const QString& Name() const { return name_; }
    // Names are identifiers, unique within the owner (EComponentError otherwise).
    virtual void SetName(const QString& name);
    // The design-time position of a non-visual component: left in the low 16 bits, top in
    // the high 16 bits; the stream stores them as "Left" and "Top".
    std::int32_t DesignInfo() const { return designInfo_; }
    void SetDesignInfo(std::int32_t info) { designInfo_ = info; }
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }

    TComponentState ComponentState() const { return state_; }
    TComponentStyle ComponentStyle() const { return style_; }
    void SetSubComponent(bool isSubComponent);
    void SetDesigning(bool designing, bool includeSubComponents = true);
    void SetInline(bool isInline);
    void SetAncestor(bool ancestor);
    // The stream sets and clears these around reading and writing.
    void SetComponentState(TComponentState state) { state_ = state; }
    void IncludeState(TComponentStateFlag flag) { state_.Include(flag); }
    void ExcludeState(TComponentStateFlag flag) { state_.Exclude(flag); }
    bool IsLoading() const { return state_.Contains(csLoading); }
    bool IsDestroying() const { return state_.Contains(csDestroying); }
    bool IsDesigning() const { return state_.Contains(csDesigning); }

    // Asks to be told (Notification with opRemove) when component is freed, and tells
    // it the same of this one; also after either moved to another owner.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);
    virtual void Notification(TComponent* component, TOperation operation);
    // The members of free-notification lists compared while linking and unlinking, on this
    // thread since it started: the work that must grow with the links made, not with the
    // links standing.
    static std::uint64_t LinkProbes();

    // Called by the reader just before the object's stored values are read; an override
    // may look ahead in the stream (without consuming it) and must call the inherited one.
    virtual void ReadState(TReader& reader);
    // Called when loading from a stream has finished.
    virtual void Loaded();
    virtual void Updating();
    virtual void Updated();
    void Destroying();

    // Parent and child hooks used by the component stream.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual void SetChildOrder(TComponent* child, int order);

    QString GetNamePath() const override { return name_; }
    void AfterConstruction() override;
    TPersistent* GetOwner() const override { return owner_; }
    void BeforeDestruction() override;

protected:
    bool KeepAfterFree() override;
    bool FreeDeferred() const override { return freedWhileHeld_; }
    virtual void ValidateRename(TComponent* component, const QString& curName,
                                const QString& newName);
    virtual void ValidateInsert(TComponent*) {}
    virtual void ValidateContainer(TComponent* component);
    void AliasChanged();
    // Stores the name without checks (the stream and subclasses use it).
    virtual void ChangeName(const QString& newName);
    // Adds and removes the child without notifications.
    void Insert(TComponent* component);
    void Remove(TComponent* component);

private:
    friend class TComponentHold;
    struct NameIndex;
    struct Removal;
    struct Self {
        TComponent* operator()(TComponent* c) const { return c; }
        static void Probed(size_t count);
    };
    // In the order linked, found through an index when long (a band and the thousands of
    // draw commands of the pages kept for it).
    using Links = THoledList<TComponent*, Self, 16>;

    void RemoveNotification(TComponent* component);
    void RemoveFreeNotifications();
    void LinkLeavingSiblings(TComponent* component);
    void UnlinkJoiningSiblings(TComponent* component);
    bool RemoveAnnounced(TComponent* component);
    void IndexName(TComponent* component, bool add);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    // Components that asked to hear of this one's end (and the reverse), with another
    // owner than this one; the owner tells components of one owner about each other.
    Links freeNotifies_;
    // The same between components of one owner, kept for when one of them moves.
    Links siblingNotifies_;
    // Removals being announced, innermost first.
    Removal* removals_ = nullptr;
    // Owned components by folded name: owners of thousands of components look names
    // up on every insert and rename.
    mutable std::unique_ptr<NameIndex> names_;
    QString name_;
    std::intptr_t tag_ = 0;
    std::int32_t designInfo_ = 0;
    TComponentState state_;
    TComponentStyle style_{csInheritable};
    int holds_ = 0;
    bool freedWhileHeld_ = false;
};

// Keeps a component's memory across a call that may free it (a handler, a device): Free
// still unlinks it and frees its children at once, but the memory goes with the last hold.
// The holder asks Freed() after the call and leaves the object alone when it is.
class TComponentHold {
public:
    explicit TComponentHold(TComponent* component) : component_(component) {
        if (component_) ++component_->holds_;
    }
    ~TComponentHold();
    TComponentHold(const TComponentHold&) = delete;
    TComponentHold& operator=(const TComponentHold&) = delete;

    bool Freed() const { return component_ && component_->IsDestroying(); }

private:
    TComponent* component_;
};

// Whether name is a valid identifier: a letter or "_", then letters, digits or "_".
bool IsValidIdent(const QString& name);
