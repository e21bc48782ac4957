#include "report/engine/outline/outlinenodes.h"

#include "report/engine/outline/outlinecreators.h"

#include <unordered_set>

RL_DEFINE_CLASS(TppOutlineNode) {
    using N = TppOutlineNode;
    b.Property("Caption", &N::Caption, &N::SetCaption);
    b.Property("NodeType", &N::NodeType, &N::SetNodeType).Default(ntOther);
    b.Property("PageReference", &N::PageReference, &N::SetPageReference).Default(0);
}

TppOutlineNode::TppOutlineNode(TComponent* owner) : TppTreeNode(owner) {}

void TppOutlineNode::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppOutlineNode*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    SetCaption(other->caption_);
    SetNodeType(other->nodeType_);
    SetPageReference(other->pageReference_);
}

void TppOutlineNode::SetCaption(const QString& value) {
    if (caption_ == value) return;
    caption_ = value;
    Changed();
}

void TppOutlineNode::SetNodeType(TppOutlineNodeType value) {
    if (nodeType_ == value) return;
    nodeType_ = value;
    Changed();
}

void TppOutlineNode::SetPageReference(int value) {
    if (pageReference_ == value) return;
    pageReference_ = value;
    Changed();
}

void TppOutlineNode::SetActive(bool value) {
    if (active_ == value) return;
    active_ = value;
    Changed();
}

void TppOutlineNode::Changed() {
    // Ancestors of a changed node are marked already.
    for (const TppOutlineNode* node = this; node && !node->changed_;
         node = dynamic_cast<TppOutlineNode*>(node->Parent()))
        node->changed_ = true;
}

void TppOutlineNode::SetParent(TppRelative* parent) {
    if (auto* command = dynamic_cast<TppOutlineDrawCommand*>(parent)) {
        command->SetOutlineNode(this);
        return;
    }
    inherited::SetParent(parent);
}

void TppOutlineNode::AddChild(TppRelative* child) {
    inherited::AddChild(child);
    Changed();
}

void TppOutlineNode::InsertChild(int index, TppRelative* child) {
    inherited::InsertChild(index, child);
    Changed();
}

void TppOutlineNode::RemoveChild(TppRelative* child) {
    inherited::RemoveChild(child);
    Changed();
}

void TppOutlineNode::BeforeDestruction() {
    // The creator drops every reference to the node before its subtree goes.
    if (creator_) creator_->NodeDestroyed(this);
    creator_ = nullptr;
    inherited::BeforeDestruction();
}

TppOutlineNode::Entries TppOutlineNode::CopyChildren() const {
    Entries copies;
    std::unordered_set<int> pages;
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* child = dynamic_cast<TppOutlineNode*>(GetChild(i));
        if (!child) continue;
        for (const TppOutlineEntryPtr& entry : child->Contribution()) {
            if (entry->NodeType == ntPage && !pages.insert(entry->PageReference).second) continue;
            copies.push_back(entry);
        }
    }
    return copies;
}

const TppOutlineNode::Entries& TppOutlineNode::Contribution() const {
    if (!changed_) return contribution_;
    if (active_) {
        auto entry = std::make_shared<TppOutlineEntry>();
        entry->Caption = caption_;
        entry->PageReference = pageReference_;
        entry->NodeType = nodeType_;
        entry->Children = CopyChildren();
        contribution_.assign(1, std::move(entry));
    } else {
        contribution_ = CopyChildren();
    }
    changed_ = false;
    return contribution_;
}

TppOutlineEntryPtr TppOutlineNode::PageCopy() const {
    auto root = std::make_shared<TppOutlineEntry>();
    root->Caption = caption_;
    root->PageReference = pageReference_;
    root->Children = CopyChildren();
    return root;
}

TppOutlineNode* ppOutlineNodesFromEntry(const TppOutlineEntry& entry, TppOutlineNode* parent) {
    auto* node = NewObject<TppOutlineNode>(nullptr);
    node->SetCaption(entry.Caption);
    node->SetPageReference(entry.PageReference);
    node->SetNodeType(entry.NodeType);
    if (parent) node->SetParentNode(parent);
    for (const TppOutlineEntryPtr& child : entry.Children)
        ppOutlineNodesFromEntry(*child, node);
    return node;
}

bool ppOutlineEntriesEqual(const TppOutlineEntry* a, const TppOutlineEntry* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    if (a->Caption != b->Caption || a->PageReference != b->PageReference ||
        a->NodeType != b->NodeType || a->Children.size() != b->Children.size())
        return false;
    for (size_t i = 0; i < a->Children.size(); ++i)
        if (!ppOutlineEntriesEqual(a->Children[i].get(), b->Children[i].get())) return false;
    return true;
}

// --- TppOutlineDrawCommand ----------------------------------------------------------------------

RL_DEFINE_CLASS(TppOutlineDrawCommand) {
    b.Property("Completed", &TppOutlineDrawCommand::Completed, &TppOutlineDrawCommand::SetCompleted)
        .Default(false);
}

TppOutlineDrawCommand::TppOutlineDrawCommand(TComponent* owner) : TppDrawCommand(owner) {}

void TppOutlineDrawCommand::BeforeDestruction() {
    inherited::BeforeDestruction();
    if (node_) {
        TppOutlineNode* node = node_;
        node_ = nullptr;
        node->Free();
    }
    outline_.reset();
}

void TppOutlineDrawCommand::Assign(TPersistent* source) {
    inherited::Assign(source);
    auto* other = dynamic_cast<TppOutlineDrawCommand*>(source);
    if (!other) return;
    completed_ = other->completed_;
    SetOutline(other->Outline());
}

bool TppOutlineDrawCommand::IsEqual(const TppDrawCommand* other) const {
    auto* command = dynamic_cast<const TppOutlineDrawCommand*>(other);
    if (!command || !inherited::IsEqual(other) || completed_ != command->completed_) return false;
    return ppOutlineEntriesEqual(Outline().get(), command->Outline().get());
}

TppOutlineNode* TppOutlineDrawCommand::OutlineNode() {
    if (!node_ && outline_) {
        node_ = ppOutlineNodesFromEntry(*outline_, nullptr);
        // From now on the nodes are the tree: they may change.
        outline_.reset();
    }
    return node_;
}

void TppOutlineDrawCommand::SetOutlineNode(TppOutlineNode* node) {
    if (node == node_) return;
    if (node_) {
        TppOutlineNode* old = node_;
        node_ = nullptr;
        old->Free();
    }
    outline_.reset();
    if (!node) return;
    if (node->Parent()) node->SetParent(nullptr);
    if (TComponent* owner = node->Owner()) owner->RemoveComponent(node);
    node_ = node;
}

TppOutlineEntryPtr TppOutlineDrawCommand::Outline() const {
    return node_ ? node_->PageCopy() : outline_;
}

void TppOutlineDrawCommand::SetOutline(TppOutlineEntryPtr outline) {
    SetOutlineNode(nullptr);
    outline_ = std::move(outline);
}

void TppOutlineDrawCommand::GetChildren(const TGetChildProc& proc, TComponent* root) {
    inherited::GetChildren(proc, root);
    if (TppOutlineNode* node = OutlineNode()) proc(node);
}
