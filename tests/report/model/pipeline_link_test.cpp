/*
 * Runs a master and its detail pipelines through a report's traversal and checks which detail
 * records are seen for each master record. A link makes the customers the master of the orders;
 * ResetState then tells a pipeline who its details are, and must come before the first First. From
 * there the master's moves place the details, and the master passes over records whose details are
 * all empty, unless a detail asks to keep them. Further tests cover refused master cycles and what
 * is left of a link when either side is freed or gets another master.
 */
#include "pipeline_fixtures.h"

#include "report/foundation/eventids.h"
#include "report/model/data/field.h"

namespace {

// Customers 1 to 4; orders for 1, 3 and 4 (none for 2), sorted by customer.
class MasterDetail : public DataTest {
protected:
    void SetUp() override {
        customers = Make("plCustomers", {{"CustNo", dtInteger}}, {{1}, {2}, {3}, {4}});
        orders = Make("plOrders", {{"CustNo", dtInteger}, {"Item"}},
                      {{1, "a"}, {1, "b"}, {3, "c"}, {4, "d"}, {4, "e"}, {4, "f"}});
        // The link also sets the customers as the orders' master. Customer 2, who has no orders,
        // is the case that tells skipping from not skipping.
        orders->AddLink(customers, "CustNo", "CustNo");
    }

    // What an engine does: reset both, then for each master record traverse its details.
    QStringList Report(const std::vector<TppTestPipeline*>& details) {
        TppDataPipelines all{customers};
        for (TppTestPipeline* d : details)
            all.push_back(d);
        // All pipelines are reset before the master moves, and each gets the complete list, from
        // which it picks its own details.
        for (TppDataPipeline* p : all)
            p->ResetState(all);
        QStringList lines;
        customers->First();
        // The limit of 20 lines ends a traversal that never reaches its end, so it fails in the
        // comparison instead of hanging.
        while (!customers->GetEOF() && lines.size() < 20) {
            QString line = VarToStr(customers->GetFieldValue("CustNo")) + ":";
            // Walks the last field of the detail, Item or Note. Several details are joined without
            // a separator, so order "c" and note "n" of customer 3 give "3:cn".
            for (TppTestPipeline* d : details)
                line += Walk(d, d->Fields(d->GetFieldCount() - 1)->FieldName()).join(",");
            lines << line;
            // One Next can pass over several records: when skipping, it goes from customer 1
            // straight to 3.
            customers->Next();
        }
        return lines;
    }

    TppTestPipeline* customers = nullptr;
    TppTestPipeline* orders = nullptr;
};

struct LinkCase {
    const char* why;
    bool useIndex;
    bool skip;
    QStringList expected;
};

// GoogleTest finds this overload through its argument and prints the reason instead of the raw
// bytes of the case.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.why;
}

class LinkedTraversal : public MasterDetail, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedTraversal, EachMasterRecordSeesItsOwnDetails) {
    const LinkCase& c = GetParam();
    // Both options are set before Report, whose ResetState starts a new traversal with them.
    orders->SetUseLinkRangeIndex(c.useIndex);
    orders->SetSkipWhenNoRecords(c.skip);
    EXPECT_EQ(Report({orders}), c.expected) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedTraversal,
    ::testing::Values(
        LinkCase{"skipping, ranges by key", false, true, {"1:a,b", "3:c", "4:d,e,f"}},
        LinkCase{"skipping, ranges from the index", true, true, {"1:a,b", "3:c", "4:d,e,f"}},
        LinkCase{"not skipping", false, false, {"1:a,b", "2:", "3:c", "4:d,e,f"}},
        LinkCase{"not skipping, index", true, false, {"1:a,b", "2:", "3:c", "4:d,e,f"}}));

TEST_F(MasterDetail, ADetailWithoutRecordsForItsMasterHasNoRecordsAndFiresNoFirst) {
    // With skipping on, the single Next below would land on customer 3 and the empty range would
    // never be visited.
    orders->SetSkipWhenNoRecords(false);
    Report({orders});
    customers->First();
    customers->Next(); // customer 2
    int firsts = 0;
    // Attached only now, so the First calls made during Report are not counted.
    orders->SetOnFirst(TNotifyEvent::FromFunction([&](TObject*) { ++firsts; }));
    orders->First();
    EXPECT_TRUE(orders->HasRecordState(rsNoRecords));
    EXPECT_TRUE(orders->GetBOF());
    EXPECT_TRUE(orders->GetEOF());
    EXPECT_EQ(firsts, 0);
}

TEST_F(MasterDetail, TheLinkRangeIndexRemembersWhereEachMastersDetailsLie) {
    orders->SetUseLinkRangeIndex(true);
    orders->SetSkipWhenNoRecords(false);
    // This full pass fills the index; the moves below then go back to ranges that were already
    // visited.
    Report({orders});
    // Master positions 0, 2 and 3 have detail ranges; position 1 has none.
    customers->First();
    orders->First();
    orders->Last();
    // Last stops at the end of customer 1's range, the second of the six orders, not at the end of
    // the data.
    EXPECT_EQ(VarToStr(orders->GetFieldValue("Item")), "b");
    customers->Next();
    customers->Next();
    customers->Next(); // customer 4
    orders->First();
    orders->Last();
    EXPECT_EQ(VarToStr(orders->GetFieldValue("Item")), "f");
    orders->Prior();
    EXPECT_EQ(VarToStr(orders->GetFieldValue("Item")), "e");
}

TEST_F(MasterDetail, DetailsHearTheirMastersMoves) {
    TEventLog* log = NewObject<TEventLog>(form.get());
    log->Watch(orders);
    customers->ResetState({customers, orders});
    orders->ResetState({customers, orders});
    customers->First();
    EXPECT_TRUE(log->entries.contains("OnMasterRecordPositionChange"));
    EXPECT_TRUE(log->entries.contains(TEventLog::Event(ppevMasterRecordPositionChange)));
    // The orders stand on their first record although the test never called First on them: the
    // master's move did it.
    EXPECT_EQ(VarToStr(orders->GetFieldValue("Item")), "a");
}

// Customers 2 and 4 have neither orders nor notes.
TEST_F(MasterDetail, AMasterSkipsOnlyRecordsForWhichEveryDetailIsEmpty) {
    // Now customer 1 has an order but no note and customer 3 has both. Customer 1 stays in the
    // report, because one detail with data is enough.
    orders->SetRecords({{1, "a"}, {3, "c"}});
    TppTestPipeline* notes = Make("plNotes", {{"CustNo", dtInteger}, {"Note"}}, {{3, "n"}});
    notes->AddLink(customers, "CustNo", "CustNo");
    EXPECT_EQ(Report({orders, notes}), QStringList({"1:a", "3:cn"}));
    // One detail that keeps its master's records without data turns skipping off.
    notes->SetSkipWhenNoRecords(false);
    EXPECT_EQ(Report({orders, notes}), QStringList({"1:a", "2:", "3:cn", "4:"}));
    // CheckDetails tells whether the master has to look at its details for skipping, which a
    // single detail that keeps empty records prevents.
    EXPECT_FALSE(customers->CheckDetails());
}

TEST_F(MasterDetail, ResetStateListsOnlyThisPipelinesOwnDetails) {
    TppTestPipeline* other = Make("plOther", {{"CustNo", dtInteger}}, {{1}});
    TppDataPipelines all{customers, orders, other};
    customers->ResetState(all);
    ASSERT_NE(customers->DetailList(), nullptr);
    // The third pipeline is in the list passed in but has no master, so it is left out.
    EXPECT_EQ(*customers->DetailList(), TppDataPipelines({orders}));
    EXPECT_TRUE(customers->CheckDetails());
    orders->ResetState(all);
    // A pipeline without details has no list at all, rather than an empty one.
    EXPECT_EQ(orders->DetailList(), nullptr);
    EXPECT_FALSE(orders->CheckDetails());
}

// --- master links -------------------------------------------------------------------------

TEST_F(DataTest, MasterCyclesAreRefused) {
    TppTestPipeline* a = Make("plA", {{"N"}}, {});
    TppTestPipeline* b = Make("plB", {{"N"}}, {});
    TppTestPipeline* c = Make("plC", {{"N"}}, {});
    // A pipeline cannot be its own master. The call is ignored without an exception.
    a->SetMasterDataPipeline(a);
    EXPECT_EQ(a->MasterDataPipeline(), nullptr);
    b->SetMasterDataPipeline(a);
    c->SetMasterDataPipeline(b);
    a->SetMasterDataPipeline(b); // b's master is a
    a->SetMasterDataPipeline(c); // a stands above c
    EXPECT_EQ(a->MasterDataPipeline(), nullptr);
    // Since b is already the master of c, this would close a circle. The refused call leaves the
    // former master in place instead of clearing it.
    b->SetMasterDataPipeline(c);
    EXPECT_EQ(b->MasterDataPipeline(), a);
}

TEST_F(MasterDetail, ChangingTheMasterFreesTheOldLinks) {
    TppTestPipeline* other = Make("plOther", {{"CustNo", dtInteger}}, {{1}});
    ASSERT_EQ(orders->GetLinkCount(), 1);
    orders->SetMasterDataPipeline(customers); // the same master keeps them
    EXPECT_EQ(orders->GetLinkCount(), 1);
    orders->SetMasterDataPipeline(other);
    EXPECT_EQ(orders->GetLinkCount(), 0);
    EXPECT_EQ(orders->MasterDataPipeline(), other);
    // The old master must also stop notifying the detail, or its moves would still reach it.
    EXPECT_EQ(customers->EventSubscriberCount(), 0);
}

TEST_F(MasterDetail, AFreedMasterLeavesItsDetailUnlinked) {
    customers->Free();
    EXPECT_EQ(orders->MasterDataPipeline(), nullptr);
    EXPECT_EQ(orders->GetLinkCount(), 0);
    EXPECT_FALSE(orders->IsLinked());
    // Without a master there is no range to keep to, so all six orders are seen.
    EXPECT_EQ(Walk(orders, "Item").size(), 6);
}

// The master must not keep a freed detail, whether it left by being freed or by taking
// another master first.
TEST_F(MasterDetail, AMasterForgetsDetailsThatGo) {
    customers->ResetState({customers, orders});
    orders->Free();
    EXPECT_TRUE(customers->DetailList() == nullptr || customers->DetailList()->empty());
    EXPECT_EQ(Walk(customers, "CustNo").size(), 4);

    TppTestPipeline* again = Make("plAgain", {{"CustNo", dtInteger}}, {{9}});
    again->AddLink(customers, "CustNo", "CustNo");
    customers->ResetState({customers, again});
    TppTestPipeline* other = Make("plOther", {{"CustNo", dtInteger}}, {{1}});
    // The customers still had this pipeline in their detail list from ResetState. It has to leave
    // that list here, because once it has another master its destruction no longer concerns the
    // customers.
    again->SetMasterDataPipeline(other);
    again->Free();
    EXPECT_TRUE(customers->DetailList() == nullptr || customers->DetailList()->empty());
    EXPECT_EQ(Walk(customers, "CustNo").size(), 4);
}

// A bookmark-list master whose listed records have no detail data skips them, and each
// skipped record counts, so the traversal ends instead of circling on one record.
TEST_F(MasterDetail, SkippingOverABookmarkListEndsAtTheListsEnd) {
    std::vector<TppBookmark> marks;
    customers->First();
    for (int i = 0; i < 4; ++i) {
        // The index stands for the customer only as long as no record is skipped, so the bookmarks
        // are taken before the orders are cut down and before any reset.
        if (i == 1 || i == 3) marks.push_back(customers->GetBookmark()); // customers 2 and 4
        customers->Next();
    }
    orders->SetRecords({{1, "a"}, {3, "c"}}); // nothing for 2 or 4
    customers->SetBookmarkList(marks);
    // First stays on customer 2 even without orders. Next then passes over customer 4 and reaches
    // the end of the list.
    EXPECT_EQ(Report({orders}), QStringList({"2:"})) << "the first listed record is kept";
    EXPECT_TRUE(customers->GetEOF());
}

} // namespace
