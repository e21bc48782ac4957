// The page copies of the outline made incrementally: the shared child list against a plain
// vector, the copies against a plain recursive copy of the live tree over random edits,
// and the cost of a copy as a report grows to 50,000 pages.

#include "report/engine/outline/outlinenodes.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

TppOutlineEntryPtr Entry(int page) {
    auto entry = std::make_shared<TppOutlineEntry>();
    entry->PageReference = page;
    return entry;
}

std::vector<int> Pages(const TppOutlineEntryList& list) {
    std::vector<int> pages;
    for (const TppOutlineEntryPtr& entry : list)
        pages.push_back(entry->PageReference);
    return pages;
}

// Copies taken along the way keep what they held while the original grows and shrinks
// across block and level boundaries.
TEST(OutlineEntryList, CopiesKeepTheirEntriesWhileTheOriginalChanges) {
    struct Step {
        int push;
        int truncateTo; // -1: none
    };
    const Step steps[] = {{5, -1},    {40, -1},  {0, 33},   {0, 32}, {1000, -1},
                          {0, 1024},  {1, -1},   {0, 31},   {0, 0},  {40000, -1},
                          {0, 32769}, {0, 1056}, {70, 100}, {0, 0},  {3, -1}};
    TppOutlineEntryList list;
    std::vector<int> model;
    std::vector<std::pair<TppOutlineEntryList, std::vector<int>>> copies;
    int next = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < step.push; ++i) {
            list.push_back(Entry(next));
            model.push_back(next++);
        }
        if (step.truncateTo >= 0) {
            list.Truncate(static_cast<size_t>(step.truncateTo));
            model.resize(static_cast<size_t>(step.truncateTo));
        }
        ASSERT_EQ(list.size(), model.size());
        ASSERT_EQ(Pages(list), model);
        copies.emplace_back(list, model);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& [copy, expected] = copies[i];
        EXPECT_EQ(Pages(copy), expected);
        for (size_t at : {size_t{0}, expected.size() / 2, expected.size() - 1}) {
            if (at < expected.size()) {
                EXPECT_EQ(copy[at]->PageReference, expected[at]);
            }
        }
        if (expected.size() > 40) {
            EXPECT_EQ((*copy.At(40))->PageReference, expected[40]);
        }
    }
}

// The semantics of a page copy written plainly: active nodes copied, inactive ones replaced
// by their children, a page's second entry under one parent left out.
void PlainChildren(const TppOutlineNode* node, int level, QStringList& lines);

void PlainContribution(const TppOutlineNode* node, int level, QStringList& lines,
                       std::set<int>& pages) {
    if (!node->Active()) {
        for (int i = 0; i < node->ChildNodeCount(); ++i)
            PlainContribution(static_cast<TppOutlineNode*>(node->ChildNodes(i)), level, lines,
                              pages);
        return;
    }
    if (node->NodeType() == ntPage && !pages.insert(node->PageReference()).second) return;
    lines << QString(level * 2, QLatin1Char(' ')) + QStringLiteral("%1 %2 [%3]")
                                                        .arg(node->Caption())
                                                        .arg(static_cast<int>(node->NodeType()))
                                                        .arg(node->PageReference());
    PlainChildren(node, level + 1, lines);
}

void PlainChildren(const TppOutlineNode* node, int level, QStringList& lines) {
    std::set<int> pages;
    for (int i = 0; i < node->ChildNodeCount(); ++i)
        PlainContribution(static_cast<TppOutlineNode*>(node->ChildNodes(i)), level, lines, pages);
}

void CopyLines(const TppOutlineEntry& entry, int level, QStringList& lines) {
    for (const TppOutlineEntryPtr& child : entry.Children) {
        lines << QString(level * 2, QLatin1Char(' ')) + QStringLiteral("%1 %2 [%3]")
                                                            .arg(child->Caption)
                                                            .arg(static_cast<int>(child->NodeType))
                                                            .arg(child->PageReference);
        CopyLines(*child, level + 1, lines);
    }
}

QStringList CopyLines(const TppOutlineEntryPtr& root) {
    QStringList lines;
    CopyLines(*root, 0, lines);
    return lines;
}

// Random edits of the kinds generation makes (new nodes and page entries mostly at the
// end, page entries kept as numbers, nodes freed, made inactive, renamed, moved); after
// each the copy equals the plain one, and every earlier copy still equals what it was.
TEST(OutlinePageCopy, EqualsAPlainCopyOverRandomEdits) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        TOwned<TppOutlineNode> root(NewObject<TppOutlineNode>(nullptr));
        std::vector<TppOutlineNode*> nodes{root.get()};
        std::vector<std::pair<TppOutlineEntryPtr, QStringList>> copies;
        const int prefix = ppOutlinePagePrefix(QStringLiteral("Page"));
        auto forget = [&](TppOutlineNode* gone) {
            std::erase_if(nodes, [&](TppOutlineNode* n) {
                for (TppTreeNode* p = n; p; p = p->ParentNode())
                    if (p == gone) return true;
                return false;
            });
        };
        for (int step = 0; step < 1500; ++step) {
            // Later nodes are likelier: generation works at the end of the tree.
            TppOutlineNode* node =
                nodes[nodes.size() - 1 -
                      static_cast<size_t>(pick(std::min<int>(8, static_cast<int>(nodes.size()))))];
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: {
                auto* page = static_cast<TppOutlineNode*>(node->Add());
                page->SetNodeType(ntPage);
                page->SetPageReference(1 + step / 7 - pick(3));
                nodes.push_back(page);
                break;
            }
            case 3:
            case 4: {
                auto* group = static_cast<TppOutlineNode*>(node->Add());
                group->SetNodeType(ntGroup);
                group->SetCaption(QString::number(step));
                group->SetActive(pick(3) != 0);
                nodes.push_back(group);
                break;
            }
            case 5:
                if (node != root.get()) {
                    forget(node);
                    node->Free();
                }
                break;
            case 6:
                node->SetActive(!node->Active() || node == root.get());
                break;
            case 7:
                node->SetPageReference(node->PageReference() + 1);
                break;
            case 8:
                if (node != root.get() && node->GetPosition() > 0) node->SetPosition(0);
                break;
            default:
                // Kept as a page number until the plain copy below reads the children.
                node->AddPageEntry(1 + step / 7 - pick(3), prefix);
                break;
            }
            if (step % 3 != 0) continue;
            TppOutlineEntryPtr copy = root->PageCopy();
            QStringList plain;
            PlainChildren(root.get(), 0, plain);
            ASSERT_EQ(CopyLines(copy), plain) << "step " << step;
            copies.emplace_back(copy, plain);
        }
        for (const auto& [copy, lines] : copies)
            ASSERT_EQ(CopyLines(copy), lines);
    }
}

// A report node gains a page entry a page, and groups come and go below it with their
// own entries. Copying must cost about the same per page at page 50,000 as at page 5,000
// (before, every copy copied all the report node's entries again).
TEST(OutlinePageCopy, CostPerPageStaysBoundedAsPagesGrow) {
    struct Shape {
        const char* name;
        bool groups;
        bool activeGroups;
    };
    for (const Shape& shape : {Shape{"page entries", false, true}, Shape{"groups", true, true},
                               Shape{"hidden groups", true, false}}) {
        SCOPED_TRACE(shape.name);
        TOwned<TppOutlineNode> root(NewObject<TppOutlineNode>(nullptr));
        auto* report = static_cast<TppOutlineNode*>(root->Add());
        report->SetNodeType(ntReport);
        TppOutlineNode* group = nullptr;
        std::vector<TppOutlineEntryPtr> kept;
        constexpr int kPages = 50000;
        size_t copiedAt5000 = 0;
        size_t before = TppOutlineEntryList::CopiedEntries();
        for (int page = 1; page <= kPages; ++page) {
            TppOutlineNode* parent = report;
            if (shape.groups) {
                if (page % 3 == 1) {
                    group = static_cast<TppOutlineNode*>(report->Add());
                    group->SetNodeType(ntGroup);
                    group->SetActive(shape.activeGroups);
                }
                parent = group;
            }
            auto* entry = static_cast<TppOutlineNode*>(parent->Add());
            entry->SetNodeType(ntPage);
            entry->SetPageReference(page);
            kept.push_back(root->PageCopy());
            if (page == 5000) {
                copiedAt5000 = TppOutlineEntryList::CopiedEntries() - before;
                before = TppOutlineEntryList::CopiedEntries();
            }
        }
        const size_t copiedLast = TppOutlineEntryList::CopiedEntries() - before;
        const double firstRate = static_cast<double>(copiedAt5000) / 5000;
        const double lastRate = static_cast<double>(copiedLast) / (kPages - 5000);
        EXPECT_LT(firstRate, 64);
        EXPECT_LT(lastRate, 64);
        EXPECT_LT(lastRate, 2 * firstRate + 4);
        // The last copy is whole: every page once.
        const TppOutlineEntry& last = *kept.back()->Children[0];
        const size_t expected = shape.groups && shape.activeGroups ? (kPages + 2) / 3 : kPages;
        EXPECT_EQ(last.Children.size(), expected);
        EXPECT_EQ(kept[99]->Children[0]->Children.size(),
                  shape.groups && shape.activeGroups ? 34u : 100u);
    }
}

} // namespace

namespace {

// A node knows at once whether a child waits for page entries (it used to look at every
// child each page), through children that start or stop waiting, join, move and go.
TEST(OutlineNode, KnowsWhetherAChildIsWaiting) {
    TOwned<TppOutlineNode> a(NewObject<TppOutlineNode>(nullptr));
    TOwned<TppOutlineNode> b(NewObject<TppOutlineNode>(nullptr));
    auto* first = static_cast<TppOutlineNode*>(a->Add());
    auto* second = static_cast<TppOutlineNode*>(a->Add());
    EXPECT_FALSE(a->ChildWaiting());
    first->SetWaiting(1);
    second->SetWaiting(2);
    first->SetWaiting(0);
    EXPECT_TRUE(a->ChildWaiting());
    second->SetParentNode(b.get());
    EXPECT_FALSE(a->ChildWaiting());
    EXPECT_TRUE(b->ChildWaiting());
    second->SetParentNode(a.get());
    second->SetPosition(0);
    EXPECT_TRUE(a->ChildWaiting());
    EXPECT_FALSE(b->ChildWaiting());
    second->Free();
    EXPECT_FALSE(a->ChildWaiting());
    first->SetWaiting(3);
    EXPECT_TRUE(a->ChildWaiting());
    first->SetWaiting(1);
    EXPECT_TRUE(a->ChildWaiting());
}

} // namespace
