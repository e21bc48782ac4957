/*
 * Keeps items in a trie of full 32-item leaves plus a separate tail for the unfinished one.
 * push_back fills the tail and PushLeaf moves it into the trie when full; Truncate goes the other
 * way and turns a leaf back into a tail. Changes pass through Own or build a new block, so lists
 * sharing blocks stay independent. Reads go through BlockOf, which the iterator calls once per
 * block. Caption prefixes live apart in a process-wide table under a lock.
 */
#include "report/engine/outline/outlineentrylist.h"

#include "report/engine/outline/outlinenodes.h"

#include <QMutex>
#include <algorithm>
#include <atomic>

namespace {

constexpr int kBits = 5;
constexpr size_t kWidth = size_t{1} << kBits;
constexpr size_t kMask = kWidth - 1;

std::atomic<size_t> copiedEntries{0};

// Background printing builds outlines on a worker thread as well.
QMutex prefixLock;
// Callers must hold prefixLock while they use the returned reference.
std::vector<QString>& Prefixes() {
    static std::vector<QString> prefixes;
    return prefixes;
}

} // namespace

// Prefixes are not removed, so a number stays valid: the first text gets 0, a different one 1, and
// the first again 0.
int ppOutlinePagePrefix(const QString& prefix) {
    QMutexLocker lock(&prefixLock);
    std::vector<QString>& prefixes = Prefixes();
    for (size_t i = prefixes.size(); i-- > 0;)
        if (prefixes[i] == prefix) return static_cast<int>(i);
    prefixes.push_back(prefix);
    return static_cast<int>(prefixes.size()) - 1;
}

// Returns a copy made under the lock, since a later push_back may move the strings. An unknown
// number gives an empty string.
QString ppOutlinePagePrefixText(int prefix) {
    QMutexLocker lock(&prefixLock);
    const std::vector<QString>& prefixes = Prefixes();
    return prefix >= 0 && static_cast<size_t>(prefix) < prefixes.size()
               ? prefixes[static_cast<size_t>(prefix)]
               : QString();
}

QString ppOutlinePageCaption(int prefix, int page) {
    return ppOutlinePagePrefixText(prefix) + QLatin1Char(' ') + QString::number(page);
}

bool TppOutlineItem::IsPage() const {
    return !Entry || Entry->NodeType == ntPage;
}

int TppOutlineItem::PageReference() const {
    return Entry ? Entry->PageReference : Page;
}

// A plain item makes a new entry on each call, so two reads give equal content but different
// pointers.
TppOutlineEntryPtr TppOutlineItem::Get() const {
    if (Entry) return Entry;
    auto entry = std::make_shared<TppOutlineEntry>();
    entry->Caption = ppOutlinePageCaption(Prefix, Page);
    entry->PageReference = Page;
    entry->NodeType = ntPage;
    return entry;
}

// A leaf holds entries, a node above the leaves holds blocks. A block held by one list only
// (use count 1) may change in place; any other is copied first, which also makes its
// children shared, so a change never reaches a block another list sees.
struct TppOutlineEntryList::Block {
    std::vector<TppOutlineItem> items;
    std::vector<BlockPtr> kids;
};

size_t TppOutlineEntryList::CopiedEntries() {
    return copiedEntries.load(std::memory_order_relaxed);
}

size_t TppOutlineEntryList::TrieSize() const {
    // The size rounded down to whole leaves: 70 items give 64 in the trie and 6 in the tail.
    return size_ & ~kMask;
}

void TppOutlineEntryList::Own(BlockPtr& block) {
    // Covers the first item, the tail after it was moved into the trie, and a new branch in
    // Insert.
    if (!block) {
        block = std::make_shared<Block>();
        return;
    }
    if (block.use_count() == 1) return;
    block = std::make_shared<Block>(*block);
    copiedEntries.fetch_add(block->items.size() + block->kids.size(), std::memory_order_relaxed);
}

// The index must be below size_. With 70 items and height 1, index 40 takes kid 1 (40 >> 5), and
// Item then reads place 8 (40 & 31).
const TppOutlineEntryList::Block& TppOutlineEntryList::BlockOf(size_t index) const {
    if (index >= TrieSize()) return *tail_;
    const Block* node = root_.get();
    for (int h = height_; h > 0; --h)
        node = node->kids[(index >> (kBits * h)) & kMask].get();
    return *node;
}

const TppOutlineItem& TppOutlineEntryList::Item(size_t index) const {
    return BlockOf(index).items[index & kMask];
}

TppOutlineEntryList::BlockPtr TppOutlineEntryList::Insert(BlockPtr node, int height, size_t offset,
                                                          BlockPtr leaf) {
    if (height == 0) return leaf;
    Own(node);
    const size_t index = (offset >> (kBits * height)) & kMask;
    if (index == node->kids.size()) node->kids.emplace_back();
    // The kid is moved out and back, not copied: a second reference would make Own see a shared
    // block and copy it each time.
    node->kids[index] = Insert(std::move(node->kids[index]), height - 1, offset, std::move(leaf));
    return node;
}

void TppOutlineEntryList::PushLeaf(BlockPtr leaf) {
    // size_ already counts this leaf, so its first index is one leaf back: 32 when the size has
    // just reached 64.
    const size_t offset = TrieSize() - kWidth;
    if (!root_) {
        root_ = std::move(leaf);
        height_ = 0;
        return;
    }
    // The trie is full, at offset 32 for height 0 or 1024 for height 1, so the old root becomes
    // the first kid of a new one.
    if (offset == size_t{1} << (kBits * (height_ + 1))) {
        auto top = std::make_shared<Block>();
        top->kids.push_back(std::move(root_));
        root_ = std::move(top);
        ++height_;
    }
    root_ = Insert(std::move(root_), height_, offset, std::move(leaf));
}

void TppOutlineEntryList::push_back(TppOutlineEntryPtr entry) {
    push_back(TppOutlineItem{std::move(entry), 0, 0});
}

void TppOutlineEntryList::PushPage(int page, int prefix) {
    push_back(TppOutlineItem{nullptr, page, prefix});
}

void TppOutlineEntryList::push_back(TppOutlineItem item) {
    Own(tail_);
    // A leaf holds kWidth items at most: its room doubles up to that, never beyond.
    std::vector<TppOutlineItem>& items = tail_->items;
    if (items.size() == items.capacity())
        items.reserve(std::min(kWidth, std::max<size_t>(2, 2 * items.size())));
    tail_->items.push_back(std::move(item));
    // Must be raised before PushLeaf, which works out the leaf's offset from it.
    ++size_;
    if (tail_->items.size() == kWidth) PushLeaf(std::move(tail_));
}

// Keeps the first leaves, at least one. At height 2 with 40 leaves, each kid holds 32, so one
// stays whole and the second is trimmed to 8.
TppOutlineEntryList::BlockPtr TppOutlineEntryList::Trim(BlockPtr node, int height, size_t leaves) {
    if (height == 0) return node;
    const size_t perKid = size_t{1} << (kBits * (height - 1));
    const size_t full = leaves / perKid;
    const size_t rest = leaves % perKid;
    Own(node);
    node->kids.resize(full + (rest ? 1 : 0));
    if (rest) node->kids[full] = Trim(std::move(node->kids[full]), height - 1, rest);
    return node;
}

void TppOutlineEntryList::Truncate(size_t count) {
    if (count >= size_) return;
    if (count >= TrieSize()) {
        Own(tail_);
        tail_->items.resize(count - TrieSize());
        size_ = count;
        return;
    }
    // The leaf holding the new end becomes the tail; the trie keeps the leaves before it.
    const size_t keep = count & ~kMask;
    // Read before Trim, which may free this leaf. Cutting 100 items to 40 copies 8 of them into
    // the new tail and keeps one leaf in the trie.
    const Block& leaf = BlockOf(count);
    auto tail = std::make_shared<Block>();
    tail->items.assign(leaf.items.begin(),
                       leaf.items.begin() + static_cast<std::ptrdiff_t>(count - keep));
    copiedEntries.fetch_add(tail->items.size(), std::memory_order_relaxed);
    tail_ = std::move(tail);
    if (keep == 0) {
        root_.reset();
        height_ = 0;
    } else {
        root_ = Trim(std::move(root_), height_, keep >> kBits);
        // Drops levels with a single kid, so that reads descend no further than needed.
        while (height_ > 0 && root_->kids.size() == 1) {
            // Held in a local first, because replacing root_ may free the block this pointer lives
            // in.
            BlockPtr only = root_->kids.front();
            root_ = std::move(only);
            --height_;
        }
    }
    size_ = count;
}

TppOutlineEntryList::const_iterator::const_iterator(const TppOutlineEntryList* list, size_t index)
    : list_(list), index_(index) {
    Seek();
}

// Caches raw pointers into one block, so that stepping inside it needs no search. They do not keep
// the block alive, so the list must not change during iteration.
void TppOutlineEntryList::const_iterator::Seek() {
    if (index_ >= list_->size_) {
        item_ = blockEnd_ = nullptr;
        return;
    }
    const Block& block = list_->BlockOf(index_);
    item_ = block.items.data() + (index_ & kMask);
    blockEnd_ = block.items.data() + block.items.size();
}

TppOutlineEntryList::const_iterator& TppOutlineEntryList::const_iterator::operator++() {
    ++index_;
    if (++item_ == blockEnd_) Seek();
    return *this;
}
