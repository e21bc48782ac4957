#pragma once
// TppRelative: a communicator with a parent and ordered, owned children. The tree gives
// order, containment and stream nesting; ownership (who frees on the owner's end and
// where names are unique) stays with the component owner.

#include "report/foundation/communicator.h"

#include <vector>

class TppRelative : public TppCommunicator {
    RL_CLASS(TppRelative, TppCommunicator)
public:
    explicit TppRelative(TComponent* owner);
    ~TppRelative() override;

    virtual bool IsTopLevel() const { return false; }
    virtual void AfterPropertyChanged() {}
    // Refuses (EDesignError) a parent that is this object or lies inside it.
    virtual void SetParent(TppRelative* parent);
    virtual int GetAllChildCount() const { return GetChildCount(); }
    virtual TppRelative* GetAllChild(int index) const { return GetChild(index); }
    // Writes further children to a stream after the tree's own.
    virtual void DoGetChildren(const TGetChildProc& proc, TComponent* root);
    virtual void AddChild(TppRelative* child);
    virtual void InsertChild(int index, TppRelative* child);
    virtual int IndexOfChild(TppRelative* child) const;
    virtual void RemoveChild(TppRelative* child);
    virtual void AssignRelatives(TppRelative* other);

    TppRelative* Parent() const { return parent_; }
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    TppRelative* GetChild(int index) const;
    int GetPosition() const;
    void SetPosition(int value);
    // The position read from a stream, before the tree was rebuilt.
    int StreamedPosition() const { return position_; }
    int ChildType() const { return childType_; }
    // Files the child again with its parent, which may order children by type.
    void SetChildType(int value);
    bool FreeingChildren() const { return freeingChildren_; }
    bool OrderedChildren() const { return orderedChildren_; }
    void SetOrderedChildren(bool value) { orderedChildren_ = value; }
    void FreeChildren();

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* value) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void DefineProperties(TFiler* filer) override;
    void PropertyChanged() override;
    void ChangeOwner(TComponent* newOwner) override;
    void BeforeDestruction() override;

private:
    void MoveTo(int index);

    std::vector<TppRelative*> children_;
    int childType_ = 0;
    bool freeingChildren_ = false;
    bool orderedChildren_ = false;
    TppRelative* parent_ = nullptr;
    int position_ = -1;
};
