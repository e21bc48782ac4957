/*
 * Keeps an outline as live nodes and turns it into immutable copies that pages can hold. Setters
 * and child edits climb towards the root through Changed, leaving in each parent the first unit to
 * redo. PageCopy then has UpdateChildren rebuild the list from that unit on, pulling each child's
 * part through Contribution. Page entries can stay plain numbers until the children are read as
 * nodes. The draw command holds at most one of a shared copy and a node tree, and trades the copy
 * for nodes on first demand.
 */
#include "report/engine/outline/outlinenodes.h"

#include "report/engine/outline/outlinecreators.h"

#include <algorithm>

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
    // Leaving early on an equal value keeps the last copy valid, so it can go on being shared.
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

// The parent counts waiting children, not how often each one waits, so it is adjusted only when
// the value crosses zero: 0 to 1 adds one, 1 to 2 nothing, 2 to 0 takes one away.
void TppOutlineNode::SetWaiting(int value) {
    auto* parent = dynamic_cast<TppOutlineNode*>(Parent());
    if (parent && (waiting_ > 0) != (value > 0)) parent->waitingChildren_ += value > 0 ? 1 : -1;
    waiting_ = value;
}

void TppOutlineNode::CountWaiting(TppRelative* child, int sign) {
    auto* node = dynamic_cast<TppOutlineNode*>(child);
    if (node && node->waiting_ > 0) waitingChildren_ += sign;
}

void TppOutlineNode::Changed() {
    // Ancestors of a changed node are marked already, and know which child changed.
    for (TppOutlineNode* node = this; node && !node->changed_;) {
        node->changed_ = true;
        auto* parent = dynamic_cast<TppOutlineNode*>(node->Parent());
        // The parent is told before the loop tests its flag, so its first dirty unit moves back
        // even when the parent itself is marked already.
        if (parent) parent->ChildChanged(node, -1);
        node = parent;
    }
}

int TppOutlineNode::LastIndexOf(const TppRelative* child) const {
    // Changes come at the end of the list: look there first.
    for (int i = GetChildCount() - 1; i >= 0; --i)
        if (GetChild(i) == child) return i;
    return -1;
}

TppOutlineNode::Copies& TppOutlineNode::OwnCopies() const {
    if (!copies_) copies_ = std::make_unique<Copies>();
    return *copies_;
}

const TppOutlineEntryList& TppOutlineNode::List() const {
    static const TppOutlineEntryList none;
    return copies_ ? copies_->list : none;
}

void TppOutlineNode::ChildChanged(const TppRelative* child, int hint) {
    const int index = hint >= 0 ? hint : LastIndexOf(child);
    if (index >= 0) UnitChanged(static_cast<size_t>(index));
}

void TppOutlineNode::UnitChanged(size_t unit) {
    Copies& copies = OwnCopies();
    copies.dirtyFrom = std::min(copies.dirtyFrom, unit);
}

// With three children, units 0 to 2 are those children and unit 3 is the plain page entries, if
// there are any. Null stands for a child that is no outline node, or for a unit past the end.
const TppOutlineNode* TppOutlineNode::UnitKey(size_t unit) const {
    const auto children = static_cast<size_t>(GetChildCount());
    if (unit < children) return dynamic_cast<TppOutlineNode*>(GetChild(static_cast<int>(unit)));
    return unit == children && plainCount_ > 0 ? this : nullptr;
}

// Pages 4, 5 and 6 with one prefix make a single run of First 4 and Count 3; page 8, or another
// prefix, starts a new run.
void TppOutlineNode::AddPageEntry(int page, int prefix) {
    PageRun* last = runs_.empty() ? nullptr : &runs_.back();
    if (last && last->Prefix == prefix && qint64(last->First) + last->Count == page)
        ++last->Count;
    else
        runs_.push_back(PageRun{page, 1, prefix});
    ++plainCount_;
    UnitChanged(static_cast<size_t>(GetChildCount()));
    Changed();
}

void TppOutlineNode::ExpandChildren() const {
    if (plainCount_ == 0) return;
    auto* self = const_cast<TppOutlineNode*>(this);
    std::vector<PageRun> runs;
    // The runs are taken out and the count cleared before any node is attached: AddChild calls
    // ExpandChildren itself, and must find nothing left to expand.
    runs.swap(self->runs_);
    self->plainCount_ = 0;
    for (const PageRun& run : runs)
        for (int i = 0; i < run.Count; ++i) {
            auto* node = NewObject<TppOutlineNode>(nullptr);
            node->SetCaption(ppOutlinePageCaption(run.Prefix, run.First + i));
            node->SetNodeType(ntPage);
            node->SetPageReference(run.First + i);
            node->SetParentNode(self);
        }
}

// Ranges stay disjoint and never touch, so looking at the two neighbours decides. With 3-5 and 7-9
// held, 4 is refused, 6 joins both into 3-9, and 11 gets a range of its own.
bool TppOutlineNode::PageSet::Insert(int page) {
    auto next = ranges_.upper_bound(page);
    auto before = next == ranges_.begin() ? ranges_.end() : std::prev(next);
    if (before != ranges_.end() && before->second >= page) return false;
    const bool joinsBefore = before != ranges_.end() && qint64(before->second) + 1 == page;
    const bool joinsNext = next != ranges_.end() && qint64(page) + 1 == next->first;
    if (joinsBefore && joinsNext) {
        before->second = next->second;
        ranges_.erase(next);
    } else if (joinsBefore) {
        before->second = page;
    } else if (joinsNext) {
        const int last = next->second;
        ranges_.erase(next);
        ranges_.emplace(page, last);
    } else {
        ranges_.emplace(page, page);
    }
    return true;
}

void TppOutlineNode::PageSet::Erase(int page) {
    auto next = ranges_.upper_bound(page);
    if (next == ranges_.begin()) return;
    auto range = std::prev(next);
    if (range->second < page) return;
    const int first = range->first;
    const int last = range->second;
    ranges_.erase(range);
    if (first < page) ranges_.emplace(first, page - 1);
    if (page < last) ranges_.emplace(page + 1, last);
}

// A draw command does not become the parent in the tree: it takes the node over as its root, and
// the usual parent link is not set.
void TppOutlineNode::SetParent(TppRelative* parent) {
    if (auto* command = dynamic_cast<TppOutlineDrawCommand*>(parent)) {
        command->SetOutlineNode(this);
        return;
    }
    inherited::SetParent(parent);
}

void TppOutlineNode::AddChild(TppRelative* child) {
    // Page entries kept as numbers stay after every child.
    ExpandChildren();
    inherited::AddChild(child);
    CountWaiting(child, 1);
    ChildChanged(child, GetChildCount() - 1);
    Changed();
}

void TppOutlineNode::InsertChild(int index, TppRelative* child) {
    ExpandChildren();
    const int at = std::clamp(index, 0, GetChildCount());
    inherited::InsertChild(index, child);
    CountWaiting(child, 1);
    ChildChanged(child, at);
    Changed();
}

void TppOutlineNode::RemoveChild(TppRelative* child) {
    // Looked up while the child is still in the list; its place marks the first unit to redo, as
    // the units behind it move up by one.
    const int index = LastIndexOf(child);
    if (index >= 0) {
        ChildChanged(child, index);
        CountWaiting(child, -1);
    }
    inherited::RemoveChild(child);
    Changed();
}

void TppOutlineNode::GetChildren(const TGetChildProc& proc, TComponent* root) {
    if (view_) {
        if (view_->Children.empty()) return;
        // The writer is done with each child when proc returns: one node stands for each
        // in turn (an archive's last page carries a node per group and page).
        TOwned<TppOutlineNode> node(NewObject<TppOutlineNode>(nullptr));
        node->IncludeState(csWriting);
        for (const TppOutlineEntryPtr& child : view_->Children) {
            node->ShowEntry(*child);
            proc(node.get());
        }
        return;
    }
    ExpandChildren();
    inherited::GetChildren(proc, root);
}

// The node points into the entry without holding it, so the entry must outlive the node; the
// caller frees the node.
TppOutlineNode* TppOutlineNode::WritingView(const TppOutlineEntry& entry) {
    auto* node = NewObject<TppOutlineNode>(nullptr);
    node->ShowEntry(entry);
    return node;
}

void TppOutlineNode::ShowEntry(const TppOutlineEntry& entry) {
    caption_ = entry.Caption;
    pageReference_ = entry.PageReference;
    nodeType_ = entry.NodeType;
    view_ = &entry;
}

void TppOutlineNode::BeforeDestruction() {
    // The creator drops every reference to the node before its subtree goes.
    if (creator_) creator_->NodeDestroyed(this);
    creator_ = nullptr;
    runs_.clear();
    plainCount_ = 0;
    inherited::BeforeDestruction();
}

// Carries on from span.consumed, so entries kept from the last time are not read again. Consumed
// counts dropped entries too: when pages 3, 4, 3 are added to an empty list, it ends at 3, index 2
// goes into dropped, and the list gains two entries.
void TppOutlineNode::Append(Span& span, const TppOutlineEntryList& entries) const {
    Copies& copies = *copies_;
    for (auto it = entries.At(span.consumed); it != entries.end(); ++it, ++span.consumed) {
        const TppOutlineItem& item = it.Item();
        if (item.IsPage() && !copies.pages.Insert(item.PageReference())) {
            span.dropped.push_back(span.consumed);
            continue;
        }
        copies.list.push_back(item);
    }
}

void TppOutlineNode::AppendPlain(Span& span) const {
    Copies& copies = *copies_;
    // With runs of 3 and 2 and 4 entries consumed, the first run uses up 3 of the skip and the
    // second starts at its index 1.
    size_t skip = span.consumed;
    for (const PageRun& run : runs_) {
        const auto count = static_cast<size_t>(run.Count);
        if (skip >= count) {
            skip -= count;
            continue;
        }
        for (size_t i = skip; i < count; ++i, ++span.consumed) {
            const int page = run.First + static_cast<int>(i);
            if (!copies.pages.Insert(page)) {
                span.dropped.push_back(span.consumed);
                continue;
            }
            copies.list.PushPage(page, run.Prefix);
        }
        skip = 0;
    }
}

// Cuts the list where the kept part of the first dirty unit ends, takes the cut pages out of the
// set, then adds the rest of that unit and the later units anew. Units in front keep their spans
// and entries.
void TppOutlineNode::UpdateChildren() const {
    // Never had a child: nothing to bring up to date.
    if (!copies_ || copies_->dirtyFrom == kNone) return;
    Copies& copies = *copies_;
    TppOutlineEntryList& list = copies.list;
    std::vector<Span>& spans = copies.spans;
    const size_t count = static_cast<size_t>(GetChildCount()) + (plainCount_ > 0 ? 1 : 0);
    const size_t first = std::min(copies.dirtyFrom, spans.size());
    // The first changed unit keeps what its contribution kept, when it is the same unit.
    const TppOutlineNode* key = first < count ? UnitKey(first) : nullptr;
    const bool same = first < spans.size() && key && spans[first].child == key;
    size_t cut = first < spans.size() ? spans[first].start : list.size();
    if (same) {
        Span& span = spans[first];
        // Plain page entries only ever grow at their end.
        size_t kept = span.consumed;
        if (key != this) {
            // Contribution must run before cut_ is read, because the rebuild is what lowers cut_
            // to the entries that survived.
            key->Contribution();
            kept = std::min(key->cut_, span.consumed);
        }
        // Dropped holds ascending indices, so the search finds the first one at or past the kept
        // part; those entries will be judged again.
        auto dropped = std::lower_bound(span.dropped.begin(), span.dropped.end(), kept);
        span.dropped.erase(dropped, span.dropped.end());
        span.consumed = kept;
        // A span that starts at 10, keeps 5 and dropped 1 of them has 4 entries in the list, so
        // the cut falls at 14.
        cut = span.start + kept - span.dropped.size();
    }
    // The pages have to leave the set before their entries are added again, or they would be
    // dropped as repeats.
    for (auto it = list.At(cut); it != list.end(); ++it)
        if (it.Item().IsPage()) copies.pages.Erase(it.Item().PageReference());
    if (cut < list.size()) {
        list.Truncate(cut);
        // An inactive node hands this list on, so its parent may have to cut here too; the minimum
        // covers several rebuilds between two reads.
        cut_ = std::min(cut_, cut);
    }
    spans.resize(same ? first + 1 : first);
    for (size_t i = first; i < count; ++i) {
        const TppOutlineNode* node = UnitKey(i);
        if (i > first || !same) spans.push_back(Span{node, list.size(), 0, {}});
        // The empty span stays in place, so spans and units keep the same indices.
        if (!node) continue;
        if (node == this) {
            AppendPlain(spans[i]);
            continue;
        }
        Append(spans[i], node->Contribution());
        node->cut_ = kNone;
    }
    copies.dirtyFrom = kNone;
}

// An active node offers one new entry each time it has changed, so the parent can keep nothing of
// the old one and cut_ is 0. An inactive node hands on its own list, and cut_ tells how much of it
// survived.
const TppOutlineEntryList& TppOutlineNode::Contribution() const {
    if (!changed_) return active_ ? contribution_ : List();
    UpdateChildren();
    if (active_) {
        // A new entry is made instead of changing the last one, which earlier page copies may
        // still share.
        auto entry = std::make_shared<TppOutlineEntry>();
        entry->Caption = caption_;
        entry->PageReference = pageReference_;
        entry->NodeType = nodeType_;
        entry->Children = List();
        contribution_ = TppOutlineEntryList();
        contribution_.push_back(std::move(entry));
        cut_ = 0;
    } else {
        contribution_ = TppOutlineEntryList();
        // When the last contribution was the node's own entry, the parent holds none of this list,
        // so no entry counts as kept.
        if (contributedActive_) cut_ = 0;
    }
    contributedActive_ = active_;
    changed_ = false;
    return active_ ? contribution_ : List();
}

TppOutlineEntryPtr TppOutlineNode::PageCopy() const {
    UpdateChildren();
    auto root = std::make_shared<TppOutlineEntry>();
    root->Caption = caption_;
    root->PageReference = pageReference_;
    root->Children = List();
    return root;
}

// The node joins its parent first, then its children are made under it in the entry's order.
// Without a parent the caller gets a free-standing root to own.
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
    // Copies can share unchanged parts, so this test settles whole subtrees without walking them.
    if (a == b) return true;
    if (!a || !b) return false;
    if (a->Caption != b->Caption || a->PageReference != b->PageReference ||
        a->NodeType != b->NodeType || a->Children.size() != b->Children.size())
        return false;
    for (auto i = a->Children.begin(), j = b->Children.begin(); i != a->Children.end(); ++i, ++j)
        if (!ppOutlineEntriesEqual((*i).get(), (*j).get())) return false;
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

// Takes ownership: the node leaves its parent and its owner, so that this command is the one to
// free it. The old tree is freed, and null just clears the command.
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
    // A copy being written stays a copy: made into nodes it would take a node a page entry.
    if (!node_ && outline_ && ComponentState().Contains(csWriting)) {
        // The local pointer keeps the entries alive while proc runs, as the view points into them.
        const TppOutlineEntryPtr outline = outline_;
        TOwned<TppOutlineNode> view(TppOutlineNode::WritingView(*outline));
        view->IncludeState(csWriting);
        proc(view.get());
        return;
    }
    if (TppOutlineNode* node = OutlineNode()) proc(node);
}
