#pragma once
// The child list of an outline page copy. Copies of a list share its blocks of 32 entries
// and the tree above them; changing a list copies only the blocks on the path it touches.
// A node whose tree grows by a page entry a page thus makes each page's copy in constant
// time instead of copying all its children again. Plain page entries, the most numerous,
// are kept as their page number and caption prefix and made into entries when read.

#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

struct TppOutlineEntry;
using TppOutlineEntryPtr = std::shared_ptr<const TppOutlineEntry>;

// One item of the list: an entry, or (without one) a plain page entry.
struct TppOutlineItem {
    TppOutlineEntryPtr Entry;
    int Page = 0;
    int Prefix = 0;

    bool IsPage() const;
    int PageReference() const;
    // The entry, made from the page number when the item is a plain page entry.
    TppOutlineEntryPtr Get() const;
};

// Caption prefixes of plain page entries ("Page" in the language of the run), process-wide:
// an item keeps the prefix's number, not its text.
int ppOutlinePagePrefix(const QString& prefix);
QString ppOutlinePagePrefixText(int prefix);
// The caption of a plain page entry.
QString ppOutlinePageCaption(int prefix, int page);

class TppOutlineEntryList {
    struct Block;
    using BlockPtr = std::shared_ptr<Block>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TppOutlineEntryPtr;
        using difference_type = std::ptrdiff_t;
        using pointer = const TppOutlineItem*;
        // Plain page entries are made as they are read.
        using reference = TppOutlineEntryPtr;

        const_iterator() = default;
        reference operator*() const { return item_->Get(); }
        const TppOutlineItem& Item() const { return *item_; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        friend class TppOutlineEntryList;
        const_iterator(const TppOutlineEntryList* list, size_t index);
        void Seek();

        const TppOutlineEntryList* list_ = nullptr;
        size_t index_ = 0;
        pointer item_ = nullptr;
        pointer blockEnd_ = nullptr;
    };

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    TppOutlineEntryPtr operator[](size_t index) const { return Item(index).Get(); }
    const TppOutlineItem& Item(size_t index) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }
    // From index on.
    const_iterator At(size_t index) const { return {this, index}; }

    void push_back(TppOutlineEntryPtr entry);
    void push_back(TppOutlineItem item);
    // A plain page entry.
    void PushPage(int page, int prefix);
    // Keeps the first count entries (count at most size()).
    void Truncate(size_t count);

    // Entries copied into new blocks so far, process-wide: what a change costs.
    static size_t CopiedEntries();

private:
    size_t TrieSize() const;
    const Block& BlockOf(size_t index) const;
    void PushLeaf(BlockPtr leaf);
    static BlockPtr Insert(BlockPtr node, int height, size_t offset, BlockPtr leaf);
    static BlockPtr Trim(BlockPtr node, int height, size_t leaves);
    static void Own(BlockPtr& block);

    // Full leaves of 32 entries below root_, height_ levels of 32-way nodes above them.
    BlockPtr root_;
    int height_ = 0;
    // The last size_ % 32 entries.
    BlockPtr tail_;
    size_t size_ = 0;
};
