// Report lists, their builders and the explorers: sorting a field list by column clicks,
// the data explorer's selection order, renaming, dragging and the panes.

#include "trees_fixtures.h"

#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/explorers.h"
#include "designer/tools/trees/grippybitmap.h"
#include "platform/graphics/colors.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/splitter.h"
#include "report/components/data/variable.h"
#include "report/components/text/label.h"
#include "report/model/bands/band.h"
#include "report/model/data/field.h"

#include <QColor>

namespace {

// The tests drive report lists and explorers through their public calls and compare what a user
// would see: captions, headers, titles, pane sizes and messages. Captions reads the items in
// display order and is what the sorting, refresh and reorder tests compare. One fixture attaches a
// field list builder to a bare list, the other builds a whole data explorer, where choosing a
// pipeline in the tree fills the list. Both add their fields to the pipeline before the list is
// first filled. The other list and explorer tests make their own objects on the shared form, and
// the last block checks a drawn bitmap pixel by pixel.
QStringList Captions(TListView* list) {
    QStringList captions;
    for (int i = 0; i < list->Items()->Count(); ++i)
        captions << list->Items()->Item(i)->Caption();
    return captions;
}

// Holds one list with its builder over four fields whose pipeline order differs from their order
// by name, type and size, so each sort shows. The lower-case "age" shows that case is ignored: a
// case-sensitive sort would put it after "Name".
class FieldList : public TreesTest {
protected:
    void SetUp() override {
        TreesTest::SetUp();
        for (auto [name, type, length] :
             {std::tuple{"City", dtString, 20}, std::tuple{"Amount", dtCurrency, 0},
              std::tuple{"Name", dtString, 30}, std::tuple{"age", dtInteger, 4}})
            pipeline->AddField(QString::fromLatin1(name), type)->SetFieldLength(length);
        list = NewObject<TppReportListView>(form.get());
        builder = std::make_unique<TppFieldListBuilder>(list);
        list->SetCustomSortOn(true);
        list->SetObject(pipeline);
    }
    void TearDown() override {
        // The builder was made on a list that has the form as its owner, so it goes before the
        // base class takes its own objects down.
        builder.reset();
        TreesTest::TearDown();
    }
    // Calls the list's click handler directly, without mouse input, so a test depends only on the
    // column and the current sort state.
    void Click(int column) { list->ColumnClick(list->Column(column)); }
    QStringList Headers() const {
        return {list->Column(0)->Caption(), list->Column(1)->Caption(), list->Column(2)->Caption()};
    }

    TppReportListView* list = nullptr;
    std::unique_ptr<TppFieldListBuilder> builder;
};

// Each item carries the alias as its caption and the type and size as sub-items, in column order.
// The size is text, so "no size" is an empty string and the sub-item is still there.
TEST_F(FieldList, ShowsAliasTypeAndSizeInPipelineOrderUnderItsTitle) {
    EXPECT_EQ(Captions(list), QStringList({"City", "Amount", "Name", "age"}));
    EXPECT_EQ(list->Items()->Item(0)->SubItems(), QStringList({"String", "20"}));
    // No size for a length of 0.
    EXPECT_EQ(list->Items()->Item(1)->SubItems(), QStringList({"Currency", ""}));
    EXPECT_EQ(list->Caption(), QStringLiteral("Fields for plCustomers"));
    EXPECT_EQ(Headers(), QStringList({"Name", "Type", "Size"}));
    EXPECT_EQ(list->Column(2)->Alignment(), taRightJustify);
    QString keyword;
    builder->GetHelpKeyword(keyword);
    EXPECT_EQ(keyword, QStringLiteral("TppField_Object;"));
}

// The steps share one list and build on each other: each click starts from the state the step
// before left behind, so a step can't be moved or dropped alone. A state is the column number plus
// one, negative when descending, and 0 for the pipeline order.
TEST_F(FieldList, ColumnClicksCycleTheOrderAndMarkTheSortedColumn) {
    struct Step {
        int column;
        int state;
        QStringList order;
        QStringList headers;
    };
    // Ascending by size compares 0, 4, 20 and 30. Descending by type turns the types round but not
    // the ties: both strings come first, and City still stands before Name. The last click on
    // column 0 meets state -2 and therefore gives 0, not 1.
    const Step steps[] = {
        {0, 1, {"age", "Amount", "City", "Name"}, {"Name (a > z)", "Type", "Size"}},
        {0, -1, {"Name", "City", "Amount", "age"}, {"Name (z > a)", "Type", "Size"}},
        {0, 0, {"City", "Amount", "Name", "age"}, {"Name", "Type", "Size"}},
        // Size as a number, the missing one as 0.
        {2, 3, {"Amount", "age", "City", "Name"}, {"Name", "Type", "Size (small > large)"}},
        {2, -3, {"Name", "City", "age", "Amount"}, {"Name", "Type", "Size (large > small)"}},
        // Equal types go by caption.
        {1, 2, {"Amount", "age", "City", "Name"}, {"Name", "Type (a > z)", "Size"}},
        {1, -2, {"City", "Name", "age", "Amount"}, {"Name", "Type (z > a)", "Size"}},
        // Any other state: the first column goes back to the pipeline order.
        {0, 0, {"City", "Amount", "Name", "age"}, {"Name", "Type", "Size"}},
    };
    for (const Step& step : steps) {
        Click(step.column);
        EXPECT_EQ(list->SortState(), step.state) << "column " << step.column;
        EXPECT_EQ(Captions(list), step.order) << "state " << step.state;
        EXPECT_EQ(Headers(), step.headers) << "state " << step.state;
    }
}

// The first column goes from 0 to 1, from 1 to -1, and from the other states tried to 0. A later
// column c gives c + 1, or -(c + 1) if the state is already c + 1: for column 2, state 2 gives 3,
// 3 gives -3 and -3 gives 3 again. So only the first column leads back to the unsorted list.
TEST(FieldListSortState, FollowsTheClickedColumn) {
    const struct {
        int state, column, next;
    } rows[] = {{-1, 0, 0}, {0, 0, 1},  {1, 0, -1}, {3, 0, 0},  {0, 1, 2},
                {2, 1, -2}, {-2, 1, 2}, {2, 2, 3},  {3, 2, -3}, {-3, 2, 3}};
    for (const auto& row : rows)
        EXPECT_EQ(ppFieldListNextSortState(row.state, row.column), row.next)
            << row.state << " column " << row.column;
}

// Sets up an explorer over two pipelines, plCustomers with A, B and C and plOrders with Total, so
// that a change of pipeline can be told from the captions alone.
class DataExplorer : public TreesTest {
protected:
    void SetUp() override {
        TreesTest::SetUp();
        for (const char* name : {"A", "B", "C"})
            pipeline->AddField(QString::fromLatin1(name));
        other = NewObject<TppTestPipeline>(form.get());
        other->SetName(QStringLiteral("plOrders"));
        other->AddField(QStringLiteral("Total"));
        parent = NewObject<TPanel>(form.get());
        parent->SetBounds(0, 0, 400, 600);
        // The last argument puts the tree above the list instead of beside it.
        explorer = NewObject<TppDataExplorer>(form.get(), parent, true);
        explorer->SetReport(report);
        list = explorer->ListView();
        // Filling the list may select an item by itself. Clearing every item lets the tests start
        // from an empty selection order.
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->Items()->Item(i)->SetSelected(false);
    }
    // Gives the first item with exactly this caption, or null. The tests use the result unchecked,
    // so they may ask only for captions that are in the list.
    TListItem* Item(const char* caption) const {
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Items()->Item(i)->Caption() == QLatin1String(caption))
                return list->Items()->Item(i);
        return nullptr;
    }
    // Takes the order from the explorer, not from the list. The cast is unchecked and each object
    // is read for its alias, so GetSelectedFields must hand out only live fields.
    QStringList Selected() const {
        std::vector<TObject*> fields;
        explorer->GetSelectedFields(fields);
        QStringList names;
        for (TObject* f : fields)
            names << static_cast<TppField*>(f)->FieldAlias();
        return names;
    }

    TppTestPipeline* other = nullptr;
    TPanel* parent = nullptr;
    TppDataExplorer* explorer = nullptr;
    TppReportListView* list = nullptr;
};

TEST_F(DataExplorer, ListsThePipelinesAndTheFieldsOfTheFirst) {
    EXPECT_EQ(explorer->TreeView()->GetSelectedObject(), pipeline);
    EXPECT_EQ(Captions(list), QStringList({"A", "B", "C"}));
    EXPECT_EQ(explorer->ListTitle()->Caption(), QStringLiteral("Fields for plCustomers"));
    EXPECT_FALSE(explorer->TreeTitle()->Visible());
    EXPECT_TRUE(explorer->ListTitle()->Visible());
    // Set by the data explorer itself: half of the 600 pixel panel, the plain stacked explorer's
    // rule, would be 300.
    EXPECT_EQ(explorer->TreePane()->Height(), 71);
    EXPECT_TRUE(list->MultiSelect());
    EXPECT_TRUE(list->ReadOnly());
}

// C, A, B differs from the list order A, B, C, so reading the selected items from top to bottom
// would fail. Deselecting A takes out only its entry, and C and B keep their places.
TEST_F(DataExplorer, GivesTheSelectedFieldsInTheOrderTheyWereSelected) {
    Item("C")->SetSelected(true);
    Item("A")->SetSelected(true);
    Item("B")->SetSelected(true);
    EXPECT_EQ(Selected(), QStringList({"C", "A", "B"}));
    Item("A")->SetSelected(false);
    EXPECT_EQ(Selected(), QStringList({"C", "B"}));
}

// The selection order refers to list items, and a rebuild replaces those. Entries for the old C
// and A must be gone by then, or the next query would read items that no longer exist.
TEST_F(DataExplorer, ARebuiltListForgetsTheOrderAndReadsNoFreedItem) {
    Item("C")->SetSelected(true);
    Item("A")->SetSelected(true);
    // Another pipeline chosen in the tree: the list's items are made anew.
    TTreeNode* node = nullptr;
    ASSERT_TRUE(explorer->TreeView()->FindNode(other, node));
    explorer->TreeView()->SetSelected(node);
    EXPECT_EQ(Captions(list), QStringList({"Total"}));
    EXPECT_TRUE(explorer->SelectionOrder().size() <= 1u) << "only the list's own first item";
    list->Items()->Item(0)->SetSelected(true);
    EXPECT_EQ(Selected(), QStringList({"Total"}));
    // The first pipeline freed with its fields: nothing refers to them any more.
    pipeline->Free();
    // Cleared so that nothing in the fixture can use the freed address later.
    pipeline = nullptr;
    EXPECT_EQ(Selected(), QStringList({"Total"}));
}

// Here the pipeline that goes is the one on show, with one of its fields selected.
TEST_F(DataExplorer, AFreedPipelineLeavesTheTreeAndTheList) {
    Item("B")->SetSelected(true);
    pipeline->Free();
    pipeline = nullptr;
    EXPECT_EQ(Outline(explorer->TreeView()), QStringList({"plOrders"}));
    // The list stays empty and does not move on to plOrders by itself; that takes a choice in the
    // tree.
    EXPECT_EQ(list->Items()->Count(), 0);
    EXPECT_TRUE(Selected().isEmpty());
    // Choosing what is left shows its fields.
    explorer->TreeView()->SetSelected(explorer->TreeView()->Items()->GetFirstNode());
    EXPECT_EQ(Captions(list), QStringList({"Total"}));
}

// Neither the pipeline's node nor a field's item accepts an edit, whereas a label's node in a
// report tree does.
TEST_F(DataExplorer, OnlyComponentsMayBeRenamed) {
    TTreeNode* node = nullptr;
    ASSERT_TRUE(explorer->TreeView()->FindNode(pipeline, node));
    EXPECT_FALSE(explorer->TreeView()->CanEdit(node));
    EXPECT_FALSE(list->CanEdit(list->Items()->Item(0)));
}

// The side-by-side width is fixed and does not follow the panel: it is 250 even in one 300 wide.
// The stacked height does follow it, with 300 for a height of 600 and 100 for 200.
TEST_F(TreesTest, ASideBySideExplorerStartsWithATreePane250PixelsWide) {
    for (auto [width, height] : {std::pair{800, 600}, std::pair{300, 200}}) {
        auto* parent = NewObject<TPanel>(form.get());
        parent->SetBounds(0, 0, width, height);
        auto* explorer = NewObject<TppCustomReportExplorer>(form.get(), parent, false);
        EXPECT_EQ(explorer->TreePane()->Width(), 250);
        EXPECT_EQ(explorer->TreePane()->Align(), alLeft);
        EXPECT_EQ(explorer->Splitter()->Width(), 2);
        auto* stacked = NewObject<TppCustomReportExplorer>(form.get(), parent, true);
        EXPECT_EQ(stacked->TreePane()->Height(), height / 2);
        EXPECT_EQ(stacked->TreePane()->Align(), alTop);
        EXPECT_EQ(stacked->Splitter()->Height(), 2);
    }
}

// An edit runs from the tree view to the explorer, which either renames the component and raises
// OnAfterRename, or raises OnMessage and leaves the name alone.
TEST_F(TreesTest, ARefusedRenameKeepsTheOldNameAndSaysWhy) {
    TppLabel* label = AddLabel(report->Bands(1), "lblName");
    AddLabel(report->Bands(1), "lblOther");
    auto* parent = NewObject<TPanel>(form.get());
    parent->SetBounds(0, 0, 400, 400);
    auto* explorer = NewObject<TppCustomReportExplorer>(form.get(), parent, false);
    // The builder needs the explorer's own tree view, so it is made after the explorer, which then
    // takes ownership of it. It is in place before SetReport, so the tree has a node for the
    // label.
    explorer->SetTreeBuilder(std::make_unique<TppReportObjectTreeBuilder>(explorer->TreeView()));
    explorer->SetReport(report);
    QStringList messages;
    int renamed = 0;
    explorer->OnMessage =
        TppTreeMessageEvent::FromFunction([&](TObject*, const QString& text) { messages << text; });
    explorer->OnAfterRename = TNotifyEvent::FromFunction([&](TObject*) { ++renamed; });
    TTreeNode* node = nullptr;
    ASSERT_TRUE(explorer->TreeView()->FindNode(label, node));
    ASSERT_TRUE(explorer->TreeView()->CanEdit(node));
    const QString old = label->GetUserName();
    // One name is well formed but already taken by the second label; the other starts with a digit
    // and can't be an identifier.
    const struct {
        const char* typed;
        const char* message;
    } rows[] = {{"lblOther", "lblOther is not a unique identifier."},
                {"1abc", "1abc is not a valid identifier."}};
    for (const auto& row : rows) {
        messages.clear();
        QString text = QString::fromLatin1(row.typed);
        explorer->TreeView()->Edit(node, text);
        EXPECT_EQ(messages, QStringList({QString::fromLatin1(row.message)}));
        // The text is passed in and out: it goes in as the typed name and comes back as the one
        // the node has to show.
        EXPECT_EQ(text, old) << "the node keeps the name read back";
        EXPECT_EQ(label->GetUserName(), old);
    }
    // Two refusals must not count as renames; the accepted name below then brings the count to
    // exactly one.
    EXPECT_EQ(renamed, 0);
    QString text = QStringLiteral("lblCustomer");
    explorer->TreeView()->Edit(node, text);
    EXPECT_EQ(label->GetUserName(), QStringLiteral("lblCustomer"));
    EXPECT_EQ(renamed, 1);
}

TEST_F(TreesTest, AnObjectListRefreshKeepsABandsCaption) {
    auto* list = NewObject<TppReportListView>(form.get());
    TppObjectListBuilder builder(list);
    list->SetObject(report);
    // The captions come in alphabetical order here, not in band order, which would start with
    // Header.
    EXPECT_EQ(Captions(list), QStringList({"Detail", "Footer", "Header"}));
    // Made again at the end, still by its caption, not by its user name.
    list->RefreshObject(report->Bands(1));
    EXPECT_EQ(Captions(list), QStringList({"Footer", "Header", "Detail"}));
    EXPECT_EQ(list->Column(0)->Width(), 300);
    EXPECT_FALSE(list->ShowColumnHeaders());
}

// The variable list shows a band's variables in calculation order, so a move has to change that
// order and not just the items.
TEST_F(TreesTest, MovingAVariableOntoAnotherGivesItTheOthersCalculationOrder) {
    TppBand* band = report->Bands(1);
    auto* first = NewObject<TppVariable>(form.get());
    first->SetName(QStringLiteral("varFirst"));
    first->SetBand(band);
    auto* second = NewObject<TppVariable>(form.get());
    second->SetName(QStringLiteral("varSecond"));
    second->SetBand(band);
    auto* list = NewObject<TppReportListView>(form.get());
    TppVariableListBuilder builder(list);
    list->SetObject(band);
    EXPECT_EQ(Captions(list), QStringList({first->GetUserName(), second->GetUserName()}));
    // Read before the move, which may give the first variable a new order of its own.
    const int order = first->CalcOrder();
    builder.Move(second, first);
    EXPECT_EQ(second->CalcOrder(), order);
    // Filled again so that the captions come from the calculation orders: the moved variable now
    // stands first and the other has stepped behind it.
    list->Rebuild();
    EXPECT_EQ(Captions(list), QStringList({second->GetUserName(), first->GetUserName()}));
}

TEST_F(TreesTest, OnlyTheLeftButtonReachesAReportList) {
    auto* list = NewObject<TppReportListView>(form.get());
    int downs = 0;
    list->OnMouseDown =
        TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; });
    // Switched on so that the right button would have a drag to start if it got through.
    list->SetDragReorder(true);
    list->MouseDown(mbRight, {}, 1, 1);
    EXPECT_EQ(downs, 0);
    EXPECT_FALSE(list->Dragging());
    list->MouseDown(mbLeft, {}, 1, 1);
    EXPECT_EQ(downs, 1);
}

} // namespace

namespace {

TEST(GrippyBitmap, ThreeColumnsOfDotsOnTheButtonFace) {
    const QImage image = TppGrippyBitmap::Draw();
    // The loop below reads 12 by 12 pixels, so a smaller image must stop the test here.
    ASSERT_EQ(image.size(), QSize(12, 12));
    // Taken from the system colour, not spelled out, so the test holds whatever the button face
    // looks like.
    const QRgb face = ColorToQColor(clBtnFace).rgb();
    QStringList white, black;
    // Rows are the outer loop, which fixes the order of the two lists: sorted by y first, then by
    // x.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == qRgb(255, 255, 255))
                white << QStringLiteral("%1,%2").arg(x).arg(y);
            else if (p == qRgb(0, 0, 0))
                black << QStringLiteral("%1,%2").arg(x).arg(y);
            else
                EXPECT_EQ(p, face) << x << "," << y;
        }
    // Row by row: the middle column's dots sit one pixel higher.
    EXPECT_EQ(white, QStringList({"4,1", "1,2", "7,2", "4,4", "1,5", "7,5", "4,7", "1,8", "7,8"}));
    // Each black pixel lies one to the right and one below its white partner: 4,1 goes with 5,2
    // and 7,8 with 8,9.
    EXPECT_EQ(black, QStringList({"5,2", "2,3", "8,3", "5,5", "2,6", "8,6", "5,8", "2,9", "8,9"}));
}

} // namespace
