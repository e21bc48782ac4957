#pragma once
// The outline's nodes and the draw command that carries a page's copy of the outline.
// Every page carries the whole outline as it stood when the page was sent; the copies are
// immutable entries shared between pages wherever a part of the tree did not change, and
// become nodes only when someone asks for them (a viewer, a stream).

#include "report/engine/outline/outlineentrylist.h"
#include "report/engine/outline/treenode.h"
#include "report/foundation/types.h"
#include "report/model/draw/drawcommand.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

class TppOutlineNodeCreator;

// One node of a page copy; never changed once made.
struct TppOutlineEntry {
    QString Caption;
    int PageReference = 0;
    TppOutlineNodeType NodeType = ntOther;
    TppOutlineEntryList Children;
};

class TppOutlineNode : public TppTreeNode {
    RL_CLASS(TppOutlineNode, TppTreeNode)
public:
    explicit TppOutlineNode(TComponent* owner);

    // Caption, NodeType and PageReference from another outline node.
    void Assign(TPersistent* source) override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    TppOutlineNodeType NodeType() const { return nodeType_; }
    void SetNodeType(TppOutlineNodeType value);
    int PageReference() const { return pageReference_; }
    void SetPageReference(int value);
    // An inactive node is left out of page copies; its children take its place.
    bool Active() const { return active_; }
    void SetActive(bool value);
    // An open node still collects entries.
    bool Open() const { return open_; }
    void SetOpen(bool value) { open_ = value; }
    // The creator that made the node; told when the node goes.
    TppOutlineNodeCreator* Creator() const { return creator_; }
    void SetCreator(TppOutlineNodeCreator* creator) { creator_ = creator; }
    // How many page-entry lists hold the node.
    int Waiting() const { return waiting_; }
    void SetWaiting(int value);
    // A child of the node is waiting.
    bool ChildWaiting() const { return waitingChildren_ > 0; }

    // A page entry that nobody needs as a node: kept as its page number, after every
    // child, until the children are read as nodes. The caption is the prefix, a blank and
    // the page number.
    void AddPageEntry(int page, int prefix);
    // Page entries still kept as numbers.
    int PlainPageCount() const { return plainCount_; }
    // The page entries kept as numbers become nodes, in order, after the other children.
    void ExpandChildren() const override;

    // The page copy of the tree below this root: active nodes copied, inactive ones
    // replaced by their children, no two page entries of one page under one parent. Parts
    // that did not change since the last copy are shared with it.
    TppOutlineEntryPtr PageCopy() const;

    // A node standing for a copy while it is written to a stream: it has no children of
    // its own, and gives the copy's children, one at a time, to the writer.
    static TppOutlineNode* WritingView(const TppOutlineEntry& entry);

    // A draw command parent takes the node as its tree (how a streamed page gets its
    // outline back).
    void SetParent(TppRelative* parent) override;
    void AddChild(TppRelative* child) override;
    void InsertChild(int index, TppRelative* child) override;
    void RemoveChild(TppRelative* child) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void BeforeDestruction() override;

private:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();
    // The page numbers of the page entries in a list, as ranges (first -> last).
    class PageSet {
    public:
        // False when the page is in already.
        bool Insert(int page);
        void Erase(int page);

    private:
        std::map<int, int> ranges_;
    };
    // Consecutive page entries kept as numbers.
    struct PageRun {
        int First;
        int Count;
        int Prefix;
    };
    // The copy walks units: the children, then the plain page entries as one unit (its
    // key is the node itself).
    // Where a unit's entries went in the list: from start, the first `consumed` of its
    // contribution, less those at the indices in `dropped` (repeated page entries).
    struct Span {
        const TppOutlineNode* child = nullptr;
        size_t start = 0;
        size_t consumed = 0;
        std::vector<size_t> dropped;
    };
    // The copy of the children, made with the first child: page entries, the most
    // numerous nodes, have none.
    struct Copies {
        // The children's contributions in order, repeated page entries left out.
        TppOutlineEntryList list;
        std::vector<Span> spans;
        // The pages of the page entries in list.
        PageSet pages;
        // Units from here on changed since list was made.
        size_t dirtyFrom = 0;
    };
    Copies& OwnCopies() const;
    const TppOutlineEntryList& List() const;
    // What the node adds to its parent's copy: itself when active, else its children's.
    const TppOutlineEntryList& Contribution() const;
    // Brings the list up to date from the first unit that changed on.
    void UpdateChildren() const;
    void Append(Span& span, const TppOutlineEntryList& entries) const;
    void AppendPlain(Span& span) const;
    // The child node of a unit, or this node for the plain page entries.
    const TppOutlineNode* UnitKey(size_t unit) const;
    int LastIndexOf(const TppRelative* child) const;
    void ChildChanged(const TppRelative* child, int hint);
    void UnitChanged(size_t unit);
    // Counts a waiting child joining (+1) or leaving (-1).
    void CountWaiting(TppRelative* child, int sign);
    // This node and its ancestors need their copies made again.
    void Changed();
    // Makes this node the writing view of entry.
    void ShowEntry(const TppOutlineEntry& entry);

    QString caption_;
    TppOutlineNodeType nodeType_ = ntOther;
    int pageReference_ = 0;
    bool active_ = true;
    bool open_ = false;
    TppOutlineNodeCreator* creator_ = nullptr;
    // Set only on a writing view.
    const TppOutlineEntry* view_ = nullptr;
    int waiting_ = 0;
    int waitingChildren_ = 0;
    std::vector<PageRun> runs_;
    int plainCount_ = 0;
    // The contribution must be made again.
    mutable bool changed_ = true;
    mutable bool contributedActive_ = true;
    mutable TppOutlineEntryList contribution_;
    mutable std::unique_ptr<Copies> copies_;
    // The contribution kept its first cut_ entries since the parent last read it.
    mutable size_t cut_ = kNone;
};

// A page's copy of the outline. A page holds at most one.
class TppOutlineDrawCommand : public TppDrawCommand {
    RL_CLASS(TppOutlineDrawCommand, TppDrawCommand)
public:
    explicit TppOutlineDrawCommand(TComponent* owner);

    // Completed and a page copy of the source's tree.
    void Assign(TPersistent* source) override;
    // Same rectangle, Completed and trees (captions, page references, node types, children).
    bool IsEqual(const TppDrawCommand* other) const override;

    // The outline will not grow any more.
    bool Completed() const { return completed_; }
    void SetCompleted(bool value) { completed_ = value; }
    // The tree as nodes (made from the shared copy on first use); none without one.
    TppOutlineNode* OutlineNode();
    // Takes the node over as the tree, freeing the one before.
    void SetOutlineNode(TppOutlineNode* node);
    // The tree as a shared copy; none without one.
    TppOutlineEntryPtr Outline() const;
    void SetOutline(TppOutlineEntryPtr outline);

    // The preview calls it after a language change; nothing changes here.
    virtual void LanguageChanged() {}

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void BeforeDestruction() override;

private:
    bool completed_ = false;
    TppOutlineEntryPtr outline_;
    TppOutlineNode* node_ = nullptr;
};

// Nodes made from a copy, under parent (none: a new root).
TppOutlineNode* ppOutlineNodesFromEntry(const TppOutlineEntry& entry, TppOutlineNode* parent);
// Same captions, page references, node types and children, pairwise.
bool ppOutlineEntriesEqual(const TppOutlineEntry* a, const TppOutlineEntry* b);
