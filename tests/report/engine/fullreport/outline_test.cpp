// The outline as real reports build it while they generate: one node per report run and
// group break, page entries for the pages each node spans, and a copy of the tree on every
// page. Trees read "caption [page]", two blanks deeper per level.

#include "fullreport_fixtures.h"

#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/engine/outline/outline.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/settings.h"
#include "report/model/devices/publisher.h"
#include "report/model/groups/group.h"
#include "report/model/pages/page.h"
#include "report/model/report/report.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

void Lines(const TppOutlineEntry& entry, int level, QStringList& lines) {
    lines << QString(level * 2, QLatin1Char(' ')) +
                 QStringLiteral("%1 [%2]").arg(entry.Caption).arg(entry.PageReference);
    for (const TppOutlineEntryPtr& child : entry.Children)
        Lines(*child, level + 1, lines);
}

// The tree below the root.
QStringList Tree(const TppOutlineEntryPtr& root) {
    QStringList lines;
    if (root)
        for (const TppOutlineEntryPtr& child : root->Children)
            Lines(*child, 0, lines);
    return lines;
}

class Outline : public FullReportTest {
protected:
    void SetUp() override {
        FullReportTest::SetUp();
        device->PageReceivedHandler = TppPageEvent::FromFunction([this](TObject*, TppPage* page) {
            if (page->Calculation()) return;
            auto* command = dynamic_cast<TppOutlineDrawCommand*>(page->GetOutlineDrawCommand());
            outlines[page->AbsolutePageNo()] = command ? command->Outline() : nullptr;
            completed[page->AbsolutePageNo()] = command && command->Completed();
        });
    }
    // Groups of `size` records of 10 mm under an 8 mm header and above a 6 mm footer; the
    // page has 30000 to 277000 for them.
    void Make(int records, int size) {
        Records(records, size);
        AddLabel(Band(ppbtHeader, 20000), "Heading", "Receipts", 0, 0);
        AddDataMemo(Band(ppbtDetail, 10000), "Text", "Text", 5000, 0);
        AddLabel(Band(ppbtFooter, 10000), "Foot", "Foot", 0, 0);
        group = AddGroup("Group", "Group", 8000, 6000);
        AddDataMemo(group->HeaderBand(), "GroupNo", "Group", 0, 0);
    }
    QStringList LastTree() const { return Tree(outlines.rbegin()->second); }
    // The pages whose details show a record of the group, from the printed texts.
    std::map<int, std::set<int>> GroupPages(int size) const {
        std::map<int, std::set<int>> pages;
        for (const auto& [no, commands] : device->drawn)
            for (const QString& command : commands)
                if (command.startsWith(QLatin1String("Record ")))
                    pages[(command.section(QLatin1Char(' '), 1, 1).toInt() - 1) / size].insert(no);
        return pages;
    }

    TppGroup* group = nullptr;
    std::map<int, TppOutlineEntryPtr> outlines;
    std::map<int, bool> completed;
};

TEST_F(Outline, GroupsSpanningPagesGetOnePageEntryPerPageTheirParentNone) {
    Make(70, 30);
    Print();
    ASSERT_GE(device->order.size(), 3);
    QStringList expected{QStringLiteral("Main [1]")};
    for (const auto& [g, pages] : GroupPages(30)) {
        expected << QStringLiteral("  %1 [%2]").arg(g).arg(*pages.begin());
        for (int page : pages)
            expected << QStringLiteral("    Page %1 [%1]").arg(page);
    }
    EXPECT_EQ(LastTree(), expected);
    // The first group runs over two pages: two entries of its own.
    EXPECT_EQ(GroupPages(30).at(0).size(), 2u);
    // Each page carries the tree as it stood; only the last one is complete.
    EXPECT_EQ(Tree(outlines.at(1)), (QStringList{"Main [1]", "  0 [1]", "    Page 1 [1]"}));
    for (const auto& [no, done] : completed)
        EXPECT_EQ(done, no == static_cast<int>(device->order.size())) << "page " << no;
}

TEST_F(Outline, AnInvisibleGroupHeaderStillGivesANodePerBreak) {
    Make(5, 2);
    group->HeaderBand()->SetVisible(false);
    Print();
    EXPECT_EQ(LastTree(), (QStringList{"Main [1]", "  0 [1]", "    Page 1 [1]", "  1 [1]",
                                       "    Page 1 [1]", "  2 [1]", "    Page 1 [1]"}));
}

TEST_F(Outline, WithoutPageEntriesOnlyReportAndGroupNodes) {
    Make(5, 2);
    report->OutlineSettings()->SetCreatePageNodes(false);
    Print();
    EXPECT_EQ(LastTree(), (QStringList{"Main [1]", "  0 [1]", "  1 [1]", "  2 [1]"}));
}

// A vetoed node leaves the copies; its page entries stay under its parent, once per page.
TEST_F(Outline, AVetoedGroupNodeLeavesItsPageEntriesToItsParent) {
    Make(70, 30);
    report->OnOutlineNodeCreate =
        TppOutlineNodeCreateEvent::FromFunction([](TObject*, TObject* node, bool& accept) {
            auto* n = dynamic_cast<TppOutlineNode*>(node);
            if (n && n->NodeType() == ntGroup && n->Caption() == QLatin1String("1")) accept = false;
        });
    Print();
    const QStringList tree = LastTree();
    ASSERT_FALSE(tree.isEmpty());
    EXPECT_FALSE(tree.contains(QStringLiteral("  1 [2]")));
    QStringList direct;
    for (const QString& line : tree)
        if (line.startsWith(QLatin1String("  Page "))) direct << line.trimmed();
    QStringList expected;
    const auto groupPages = GroupPages(30);
    for (int page : groupPages.at(1))
        expected << QStringLiteral("Page %1 [%1]").arg(page);
    EXPECT_EQ(direct, expected);
}

// Instances of 10 records take 114 mm: the third would start at 258000. Kept together it
// moves to the next page and leaves no node behind; the nodes of a group inside it, made on
// the page before, go with it.
TEST_F(Outline, AKeptTogetherGroupThatMovesLeavesNoNodeOnThePageBefore) {
    Make(30, 10);
    group->SetKeepTogether(true);
    AddGroup("Inner", "No", 0, 0);
    Print();
    ASSERT_EQ(device->order, (QStringList{"1f", "2f"}));
    const QStringList first = Tree(outlines.at(1));
    EXPECT_FALSE(first.contains(QStringLiteral("  2 [1]")));
    EXPECT_EQ(first.filter(QRegularExpression(QStringLiteral("^    \\d+ \\[1\\]$"))).size(), 20);
    const QStringList last = LastTree();
    ASSERT_TRUE(last.contains(QStringLiteral("  2 [2]")));
    const int at = static_cast<int>(last.indexOf(QStringLiteral("  2 [2]")));
    EXPECT_EQ(last.mid(at + 1, 2), (QStringList{"    21 [2]", "      Page 2 [2]"}));
    EXPECT_EQ(last.filter(QRegularExpression(QStringLiteral("^    \\d+ \\[2\\]$"))).size(), 10);
}

TEST_F(Outline, ADrillDownSubReportLeavesOnlyTheNoOutlineNode) {
    Make(5, 2);
    TppSubReport* sub = AddSubReport(Band(ppbtDetail, 10000), "Sub", pbChild, 0, 5000);
    TppLabel* trigger = AddLabel(Band(ppbtDetail, 10000), "More", "More", 60000, 0);
    sub->SetDrillDownComponent(trigger);
    Print();
    EXPECT_EQ(LastTree(), QStringList{"NoOutline: DrillDown not supported [-1]"});
    EXPECT_TRUE(completed.at(1));
}

// Without sharing, every page's copy would hold the whole tree again: pages times nodes.
TEST_F(Outline, PageCopiesShareWhatDidNotChange) {
    Make(400, 20);
    Print();
    ASSERT_GE(outlines.size(), 15u);
    // Plain page entries are page numbers in their lists, made as they are read: only the
    // other entries are objects of their own. Held, so no address is used twice.
    std::set<const TppOutlineEntry*> distinct;
    std::vector<TppOutlineEntryPtr> held;
    std::function<void(const TppOutlineEntryPtr&)> gather = [&](const TppOutlineEntryPtr& e) {
        if (e->NodeType == ntPage || !distinct.insert(e.get()).second) return;
        held.push_back(e);
        for (const TppOutlineEntryPtr& child : e->Children)
            gather(child);
    };
    for (const auto& [no, root] : outlines)
        gather(root);
    const auto finalNodes = static_cast<size_t>(LastTree().size() + 1);
    EXPECT_LE(distinct.size(), finalNodes + 4 * outlines.size());
    // A group closed on page 1 is the same entry on every later page.
    EXPECT_EQ(outlines.at(1)->Children[0]->Children[0].get(),
              outlines.rbegin()->second->Children[0]->Children[0].get());
}

TEST_F(Outline, TheCommandReadsBackFromAComponentStreamEqual) {
    Make(70, 30);
    Print();
    TOwned<TppOutlineDrawCommand> sent(NewObject<TppOutlineDrawCommand>(nullptr));
    sent->SetOutline(outlines.rbegin()->second);
    sent->SetCompleted(true);
    TMemoryStream stream;
    WriteComponentToStream(stream, sent.get());
    // Written as the copy it is, without becoming nodes, in the bytes the nodes would give.
    EXPECT_EQ(sent->Outline().get(), outlines.rbegin()->second.get());
    TOwned<TppOutlineDrawCommand> asNodes(NewObject<TppOutlineDrawCommand>(nullptr));
    asNodes->SetOutline(outlines.rbegin()->second);
    asNodes->SetCompleted(true);
    ASSERT_TRUE(asNodes->OutlineNode());
    TMemoryStream nodeStream;
    WriteComponentToStream(nodeStream, asNodes.get());
    EXPECT_EQ(nodeStream.Bytes(), stream.Bytes());
    stream.SetPosition(0);
    TOwned<TComponent> read(ReadComponentFromStream(stream));
    auto* command = dynamic_cast<TppOutlineDrawCommand*>(read.get());
    ASSERT_TRUE(command);
    ASSERT_TRUE(command->OutlineNode());
    EXPECT_TRUE(command->IsEqual(sent.get()));
    EXPECT_EQ(Tree(command->Outline()), LastTree());
    static_cast<TppOutlineNode*>(command->OutlineNode()->GetFirstChild())
        ->SetCaption(QStringLiteral("Changed"));
    EXPECT_FALSE(command->IsEqual(sent.get()));
}

// The live tree as the tree node walks read it.
void NodeLines(TppTreeNode* node, int level, QStringList& lines) {
    auto* outline = static_cast<TppOutlineNode*>(node);
    lines << QString(level * 2, QLatin1Char(' ')) +
                 QStringLiteral("%1 [%2]").arg(outline->Caption()).arg(outline->PageReference());
    for (int i = 0; i < node->ChildNodeCount(); ++i)
        NodeLines(node->ChildNodes(i), level + 1, lines);
}

// Page entries that nobody is told of are kept as page numbers. What they read back as
// must be what a run gives whose handler is told of every node, and so gets every page
// entry as a node: each page's copy, and the live tree.
class PlainPageEntries : public Outline {
protected:
    struct TRun {
        std::map<int, QStringList> copies;
        QStringList live;
        int plainBeforeReading = 0;
        int pageNodesTold = 0;
    };
    TppOutlineNode* Root() const {
        for (int i = 0; i < report->ComponentCount(); ++i)
            if (auto* outline = dynamic_cast<TppOutline*>(report->Components(i)))
                return outline->RootNode();
        return nullptr;
    }
    // Page entries still kept as numbers, found without reading children as nodes.
    static int PlainCount(TppRelative* relative) {
        auto* node = dynamic_cast<TppOutlineNode*>(relative);
        int count = node ? node->PlainPageCount() : 0;
        for (int i = 0; i < relative->GetChildCount(); ++i)
            count += PlainCount(relative->GetChild(i));
        return count;
    }
    TRun Run() {
        outlines.clear();
        // Generated again, not served from the page cache.
        report->Reset();
        Print();
        TRun run;
        for (const auto& [no, root] : outlines)
            run.copies[no] = Tree(root);
        if (TppOutlineNode* root = Root()) {
            run.plainBeforeReading = PlainCount(root);
            NodeLines(root, 0, run.live);
        }
        return run;
    }
    void ExpectSameAsToldRun() {
        const TRun plain = Run();
        int toldPages = 0;
        report->OnOutlineNodeCreate =
            TppOutlineNodeCreateEvent::FromFunction([&toldPages](TObject*, TObject* node, bool&) {
                auto* n = dynamic_cast<TppOutlineNode*>(node);
                if (n && n->NodeType() == ntPage) ++toldPages;
            });
        const TRun told = Run();
        EXPECT_GT(plain.plainBeforeReading, 0);
        EXPECT_EQ(told.plainBeforeReading, 0);
        EXPECT_EQ(plain.copies, told.copies);
        EXPECT_EQ(plain.live, told.live);
        EXPECT_EQ(plain.live.filter(QStringLiteral("Page ")).size(), toldPages);
    }
};

TEST_F(PlainPageEntries, GroupsOverThreePagesReadAsNodes) {
    Make(70, 30);
    ExpectSameAsToldRun();
    EXPECT_GE(outlines.size(), 3u);
}

TEST_F(PlainPageEntries, AGroupMovedByKeepTogetherReadsAsNodes) {
    Make(30, 10);
    group->SetKeepTogether(true);
    AddGroup("Inner", "No", 0, 0);
    ExpectSameAsToldRun();
}

TEST_F(Outline, ReportsWithoutAnEnabledOutlineCarryNone) {
    Make(5, 2);
    report->OutlineSettings()->SetEnabled(false);
    Print();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_FALSE(outlines.at(1));
}

// --- the tree node on its own
// ---------------------------------------------------------------------

// a(b(c, d), e(f)), built through Add.
struct TTree {
    TTree() : a(NewObject<TppOutlineNode>(nullptr)) {
        b = Named(a->Add(), "b");
        c = Named(b->Add(), "c");
        d = Named(b->Add(), "d");
        e = Named(a->Add(), "e");
        f = Named(e->Add(), "f");
        a->SetCaption(QStringLiteral("a"));
    }
    static TppOutlineNode* Named(TppTreeNode* node, const char* caption) {
        auto* n = static_cast<TppOutlineNode*>(node);
        n->SetCaption(QString::fromLatin1(caption));
        return n;
    }
    static QString Caption(TppTreeNode* node) {
        return node ? static_cast<TppOutlineNode*>(node)->Caption() : QStringLiteral("-");
    }
    TOwned<TppOutlineNode> a;
    TppOutlineNode *b, *c, *d, *e, *f;
};

TEST(TreeNode, WalksDepthFirstBothWays) {
    TTree t;
    QStringList forward;
    for (TppTreeNode* n = t.a.get(); n; n = n->GetNext())
        forward << TTree::Caption(n);
    EXPECT_EQ(forward.join(QString()), QStringLiteral("abcdef"));
    QStringList back;
    for (TppTreeNode* n = t.f; n; n = n->GetPrevious())
        back << TTree::Caption(n);
    EXPECT_EQ(back.join(QString()), QStringLiteral("fedcba"));

    struct Case {
        TppTreeNode* node;
        int level, children, all;
        const char *last, *lastDescendent, *next, *previous;
    };
    for (const Case& c :
         {Case{t.a.get(), 0, 2, 5, "e", "f", "-", "-"}, Case{t.b, 1, 2, 2, "d", "d", "e", "-"},
          Case{t.d, 2, 0, 0, "-", "-", "-", "c"}}) {
        SCOPED_TRACE(TTree::Caption(c.node).toStdString());
        EXPECT_EQ(c.node->Level(), c.level);
        EXPECT_EQ(c.node->ChildNodeCount(), c.children);
        EXPECT_EQ(c.node->AbsoluteChildNodeCount(), c.all);
        EXPECT_EQ(TTree::Caption(c.node->GetLastChild()), QLatin1String(c.last));
        EXPECT_EQ(TTree::Caption(c.node->GetLastChildDescendent()),
                  QLatin1String(c.lastDescendent));
        EXPECT_EQ(TTree::Caption(c.node->GetNextSibling()), QLatin1String(c.next));
        EXPECT_EQ(TTree::Caption(c.node->GetPreviousSibling()), QLatin1String(c.previous));
    }
}

TEST(TreeNode, ClonesWithOrWithoutChildren) {
    TTree t;
    TOwned<TppOutlineNode> target(NewObject<TppOutlineNode>(nullptr));
    TppTreeNode* deep = t.b->CloneNode(target.get(), true);
    TppTreeNode* flat = t.e->CloneNode(target.get(), false);
    EXPECT_EQ(deep->ClassType(), TppOutlineNode::StaticClass());
    EXPECT_EQ(TTree::Caption(deep), QStringLiteral("b"));
    EXPECT_EQ(deep->AbsoluteChildNodeCount(), 2);
    EXPECT_EQ(TTree::Caption(deep->GetLastChild()), QStringLiteral("d"));
    EXPECT_EQ(flat->ChildNodeCount(), 0);
    EXPECT_EQ(target->AbsoluteChildNodeCount(), 4);
    // The source tree is untouched.
    EXPECT_EQ(t.a->AbsoluteChildNodeCount(), 5);
}

// Inactive nodes give way to their children; a parent never gets two entries of one page.
TEST(TreeNode, PageCopiesSkipInactiveNodesAndRepeatedPageEntries) {
    TTree t;
    t.b->SetActive(false);
    for (TppOutlineNode* n : {t.c, t.d, t.e}) {
        n->SetNodeType(ntPage);
        n->SetPageReference(3);
    }
    // e is a second entry of page 3, left out with what it holds.
    EXPECT_EQ(Tree(t.a->PageCopy()), QStringList{"c [3]"});
    t.e->SetPageReference(4);
    EXPECT_EQ(Tree(t.a->PageCopy()), (QStringList{"c [3]", "e [4]", "  f [0]"}));
}

} // namespace
