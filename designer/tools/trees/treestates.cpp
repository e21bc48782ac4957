/*
 * Remembers expanded nodes and the selected one by their position in a walk through the whole
 * tree, and applies them to the nodes at the same positions later. Nodes are not identified, so
 * the state fits only while their order is unchanged.
 */
#include "designer/tools/trees/treestates.h"

#include "platform/ui/treeview.h"

#include <algorithm>

void TppTreeStates::SaveState(int slot) {
    if (slot < 0 || slot >= kSlots || !view_) return;
    Slot& s = slots_[static_cast<size_t>(slot)];
    s.valid = true;
    TTreeNodes* nodes = view_->Items();
    const int count = std::min(kNodes, nodes->Count());
    int i = 0;
    for (TTreeNode* node = nodes->GetFirstNode(); node && i < count; node = node->GetNext(), ++i) {
        s.expanded[static_cast<size_t>(i)] = node->Expanded();
        if (node->Selected()) s.selected = i;
    }
}

bool TppTreeStates::RestoreState(int slot) {
    if (slot < 0 || slot >= kSlots || !view_) return false;
    const Slot& s = slots_[static_cast<size_t>(slot)];
    if (!s.valid || s.selected < 0) return false;
    TTreeNodes* nodes = view_->Items();
    nodes->BeginUpdate();
    const int count = nodes->Count();
    int i = 0;
    TTreeNode* selected = nullptr;
    for (TTreeNode* node = nodes->GetFirstNode(); node; node = node->GetNext(), ++i) {
        // Nodes beyond the first kNodes keep the expansion they have.
        if (i < kNodes) node->SetExpanded(s.expanded[static_cast<size_t>(i)]);
        if (i == s.selected) selected = node;
    }
    // A position past the end of a tree that has shrunk selects nothing.
    if (s.selected < count && selected) view_->SetSelected(selected);
    nodes->EndUpdate();
    if (TTreeNode* shown = view_->Selected()) shown->MakeVisible();
    return true;
}
