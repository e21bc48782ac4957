#pragma once
// TppTreeNode: a generic ordered tree whose children are its relatives' children, with the
// walks an outline viewer needs (depth first both ways, siblings, last descendant), and its
// by-name class.

#include "report/foundation/relative.h"
#include "report/foundation/rtti.h"

class TppTreeNode : public TppRelative {
    RL_CLASS(TppTreeNode, TppRelative)
public:
    explicit TppTreeNode(TComponent* owner);

    // Only the node class itself: anything else raises the platform's assignment error.
    void Assign(TPersistent* source) override;

    // Children a node keeps in a leaner form become nodes before its children are read.
    virtual void ExpandChildren() const {}

    // The parent when it is a tree node.
    TppTreeNode* ParentNode() const;
    void SetParentNode(TppTreeNode* parent);
    int ChildNodeCount() const {
        ExpandChildren();
        return GetChildCount();
    }
    // None for an index out of range or a child that is not a tree node.
    TppTreeNode* ChildNodes(int index) const;
    // All descendants.
    int AbsoluteChildNodeCount() const;
    // The number of ancestors.
    int Level() const;

    TppTreeNode* GetFirstChild() const { return ChildNodes(0); }
    TppTreeNode* GetLastChild() const { return ChildNodes(ChildNodeCount() - 1); }
    // Following last children to the bottom; none for a leaf.
    TppTreeNode* GetLastChildDescendent() const;
    TppTreeNode* GetNextSibling() const;
    TppTreeNode* GetPreviousSibling() const;
    // Depth-first order.
    TppTreeNode* GetNext() const;
    TppTreeNode* GetPrevious() const;

    // A new child of this node's class.
    TppTreeNode* Add();
    // A node of this class under newParent, copied with Assign; with recurse, every child
    // is cloned under it in turn.
    TppTreeNode* CloneNode(TppTreeNode* newParent, bool recurse);
};

// By-name access: AbsoluteChildNodeCount, ChildNodeCount, ChildNodes (indexed), Level,
// ParentNode, and the walks and Add, Assign, CloneNode as methods.
class TraTppTreeNodeRTTI : public TraTppRelativeRTTI {
    RA_RTTI_CLASS(TraTppTreeNodeRTTI, TraTppRelativeRTTI)
public:
    TClass DescribedClass() const override;
    void GetPropList(TObject* obj, TraPropList* list) const override;
    bool GetPropDescription(TClass cls, const QString& name,
                            TraPropDescription& desc) const override;
    std::unique_ptr<TraParamList> GetParams(const QString& name) const override;
    bool CallMethod(TObject* obj, const QString& name, TraParamList* params) const override;
    bool GetPropValue(TObject* obj, const QString& name, TraValue& value) const override;
    bool SetPropValue(TObject* obj, const QString& name, const TraValue& value) const override;
};
