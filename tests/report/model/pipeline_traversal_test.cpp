/*
 * Checks how a pipeline's cursor moves over its records and what it reports on the way. Each test
 * makes a pipeline over numbered rows, sets a range, a step or a bookmark list, and drives it with
 * First, Next, Prior and Last or with the fixture's Walk. The results are read as field values,
 * position, traversal count and record state. The later tests attach an event log after the setup,
 * so that it holds only what the tested operation fires.
 */
#include "pipeline_fixtures.h"

#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/model/data/field.h"

namespace {

// Row i, counted from 0, holds the value i + 1, so a field value tells which record the cursor is
// on: row 2 reads as 3.
std::vector<TppTestPipeline::Row> Numbers(int count) {
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({i});
    return rows;
}

// Moves the cursor to a record by traversing up to it.
void GoTo(TppDataPipeline* p, int row) {
    // Goes through First and Next, so a range or bookmark list already set would change where it
    // lands. Callers therefore use it before they set one.
    p->First();
    for (int i = 0; i < row; ++i)
        p->Next();
}

// --- ranges ---------------------------------------------------------------------------------

struct RangeCase {
    const char* why;
    TppRangeBeginType begin;
    TppRangeEndType end;
    // Matters only with reCount; the other cases pass 0.
    int endCount;
    // A negative step walks backwards, and such cases begin at the last or the current record.
    int step;
    int bookmarkRow; // the range bookmark's record, -1 for none
    QStringList expected;
};

// GoogleTest calls this to show a failing case by its reason instead of as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.why;
}

class PipelineRange : public DataTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(PipelineRange, VisitsTheRecordsOfTheRange) {
    const RangeCase& c = GetParam();
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(5));
    // The bookmark has to be taken while the pipeline still covers its whole data, before the
    // range below limits what First and Next can reach.
    if (c.bookmarkRow >= 0) {
        GoTo(p, c.bookmarkRow);
        p->SetRangeBookmark(p->GetBookmark());
    }
    p->SetRangeBegin(c.begin);
    p->SetRangeEnd(c.end);
    p->SetRangeEndCount(c.endCount);
    p->SetTraversalStep(c.step);
    // Comes after the range and step are set, so the walk begins afresh from them and not from
    // wherever GoTo left the cursor.
    p->ResetState({p});
    EXPECT_EQ(Walk(p, "N"), c.expected) << c.why;
}

// A bookmarkRow of 2 stands for the value 3, so "from the current record" expects 3, 4, 5 and its
// backwards twin 3, 2, 1. A current record is part of its range at either end: current to current
// gives one record, while first to first and last to last give none. A step of 2 over five records
// visits 1, 3 and 5.
INSTANTIATE_TEST_SUITE_P(
    Ranges, PipelineRange,
    ::testing::Values(
        RangeCase{"whole data", rbFirstRecord, reLastRecord, 0, 1, -1, {"1", "2", "3", "4", "5"}},
        RangeCase{"counted", rbFirstRecord, reCount, 3, 1, -1, {"1", "2", "3"}},
        RangeCase{"count beyond the data ends at the end",
                  rbFirstRecord,
                  reCount,
                  9,
                  1,
                  -1,
                  {"1", "2", "3", "4", "5"}},
        RangeCase{
            "from the current record", rbCurrentRecord, reLastRecord, 0, 1, 2, {"3", "4", "5"}},
        RangeCase{
            "up to the current record", rbFirstRecord, reCurrentRecord, 0, 1, 2, {"1", "2", "3"}},
        RangeCase{"the current record alone", rbCurrentRecord, reCurrentRecord, 0, 1, 2, {"3"}},
        RangeCase{"backwards over all",
                  rbLastRecord,
                  reFirstRecord,
                  0,
                  -1,
                  -1,
                  {"5", "4", "3", "2", "1"}},
        RangeCase{"backwards from the current record",
                  rbCurrentRecord,
                  reFirstRecord,
                  0,
                  -1,
                  2,
                  {"3", "2", "1"}},
        RangeCase{"backwards counted", rbLastRecord, reCount, 2, -1, -1, {"5", "4"}},
        RangeCase{"backwards down to the current record",
                  rbLastRecord,
                  reCurrentRecord,
                  0,
                  -1,
                  2,
                  {"5", "4", "3"}},
        RangeCase{"counted from the current record", rbCurrentRecord, reCount, 2, 1, 2, {"3", "4"}},
        RangeCase{"every second record", rbFirstRecord, reLastRecord, 0, 2, -1, {"1", "3", "5"}},
        // Ranges whose end is met where they start hold nothing.
        RangeCase{"first to first", rbFirstRecord, reFirstRecord, 0, 1, -1, {}},
        RangeCase{"last to last", rbLastRecord, reLastRecord, 0, -1, -1, {}}));

TEST_F(DataTest, EmptyDataHasNoRecordsAndFirstFiresNothing) {
    TppTestPipeline* p = Make("plEmpty", {{"N", dtInteger}}, {});
    TEventLog* log = NewObject<TEventLog>(form.get());
    // Watching starts after Make has opened the pipeline, so only the call to First can add
    // entries.
    log->Watch(p);
    EXPECT_TRUE(p->HasRecordState(rsNoRecords));
    p->First();
    // With no records the cursor is at both ends at once.
    EXPECT_TRUE(p->GetBOF());
    EXPECT_TRUE(p->GetEOF());
    EXPECT_FALSE(log->entries.contains("OnFirst"));
    EXPECT_TRUE(Walk(p, "N").isEmpty());
}

// --- Last -----------------------------------------------------------------------------------

struct CountedLastCase {
    int records;
    int endCount;
    // Counts a step that meets the end of the data as well, since that one fires OnNext too.
    int nextCalls;     // OnNext events that Last causes
    QString lastValue; // where it stops
};

void PrintTo(const CountedLastCase& c, std::ostream* os) {
    *os << c.records << " records, count " << c.endCount;
}

class PipelineCountedLast : public DataTest,
                            public ::testing::WithParamInterface<CountedLastCase> {};

// The range's last record is RangeEndCount - 1 steps after the first; a source with fewer
// records stops at its end instead of stepping on for ever.
TEST_P(PipelineCountedLast, StopsAtTheRangesLastRecordOrAtTheEnd) {
    const CountedLastCase& c = GetParam();
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(c.records));
    p->SetRangeEnd(reCount);
    p->SetRangeEndCount(c.endCount);
    p->ResetState({p});
    int nexts = 0;
    // Set after ResetState, so the counter sees only the steps Last makes itself. With a counted
    // range Last gets to its record by stepping, which is why OnNext fires at all.
    p->SetOnNext(TNotifyEvent::FromFunction([&](TObject*) { ++nexts; }));
    p->Last();
    EXPECT_EQ(nexts, c.nextCalls);
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), c.lastValue);
    EXPECT_TRUE(p->HasRecordState(rsLastRecord));
}

// Ten records with a count of 5 take 4 steps from 1 to 5. With three records two steps reach 3 and
// a third meets the end, which makes 3 events. With one record the only step meets the end at
// once. Exactly five records still take 4 steps, because the count is reached before the end of
// the data.
INSTANTIATE_TEST_SUITE_P(Counts, PipelineCountedLast,
                         ::testing::Values(CountedLastCase{10, 5, 4, "5"},
                                           CountedLastCase{5, 5, 4, "5"},
                                           CountedLastCase{3, 5, 3, "3"},
                                           CountedLastCase{1, 5, 1, "1"}));

TEST_F(DataTest, LastGoesToTheLastRecordAndLearnsTheRecordCount) {
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(4));
    p->ResetState({p});
    Walk(p, "N");
    EXPECT_EQ(p->RecordCount(), 3); // the position of the last record, counted from 0
    // Leaves the end first, so that Last has a real move to make.
    p->First();
    p->Last();
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "4");
    EXPECT_EQ(p->RecordPosition(), 3);
    EXPECT_TRUE(p->HasRecordState(rsLastRecord));
}

// --- Next and Prior -------------------------------------------------------------------------

TEST_F(DataTest, PriorStepsBackAndStopsAtTheBegin) {
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3));
    p->ResetState({p});
    // Two steps after First put the cursor on the value 3 with a traversal count of 2.
    GoTo(p, 2);
    EXPECT_EQ(p->TraversalCount(), 2);
    p->Prior();
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "2");
    // Prior takes back one from the count as well as from the position, so both fall from 2 to 1.
    EXPECT_EQ(p->TraversalCount(), 1);
    EXPECT_EQ(p->RecordPosition(), 1);
    // This step lands on the first record; only the one after it has nowhere to go and sets BOF,
    // while the value stays 1.
    p->Prior();
    p->Prior(); // tries to go before the first record
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "1");
    EXPECT_TRUE(p->GetBOF());
    EXPECT_TRUE(p->HasRecordState(rsFirstRecord));
}

TEST_F(DataTest, NextAtTheEndNeitherMovesNorCounts) {
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(2));
    p->ResetState({p});
    Walk(p, "N");
    // Taken after Walk has run into the end, so any later change could come only from the two
    // extra Next calls.
    int count = p->TraversalCount();
    p->Next();
    p->Next();
    EXPECT_EQ(p->TraversalCount(), count);
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "2");
}

// --- bookmark lists -------------------------------------------------------------------------

class PipelineBookmarkList : public DataTest {
protected:
    void SetUp() override {
        // The rows are opened without a list, as GoTo must be able to reach every one of them to
        // take its bookmark.
        p = Make("plNumbers", {{"N", dtInteger}}, Numbers(5));
        // Records 5, 1 and 3, in that order.
        for (int row : {4, 0, 2}) {
            GoTo(p, row);
            marks.push_back(p->GetBookmark());
        }
        p->ResetState({p});
        // From here on the list alone decides which records are visited and in what order.
        p->SetBookmarkList(marks);
    }
    TppTestPipeline* p = nullptr;
    // The order of the entries is the order of traversal, not that of the records in the data.
    std::vector<TppBookmark> marks;
};

TEST_F(PipelineBookmarkList, VisitsExactlyTheListedRecordsInListOrder) {
    // Records 2 and 4 are left out, and 5 comes first although it is last in the data.
    EXPECT_EQ(Walk(p, "N"), QStringList({"5", "1", "3"}));
}

TEST_F(PipelineBookmarkList, TheNextAfterTheLastEndsWithoutMovingAndPriorGoesBackOne) {
    // First stands on 5, and the two steps go to 1 and then 3. Standing on the last listed record
    // is not yet the end.
    p->First();
    p->Next();
    p->Next();
    EXPECT_FALSE(p->GetEOF());
    p->Prior();
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "1");
    p->Next();
    p->Next(); // past the end of the list
    EXPECT_TRUE(p->GetEOF());
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "3");
    // A further Next at the end must not add up: a single Prior still comes back to 3, not to 1,
    // and clears EOF.
    p->Next();
    p->Prior(); // from the end, back onto the list's last record
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "3");
    EXPECT_FALSE(p->GetEOF());
}

TEST_F(PipelineBookmarkList, LastGoesToTheListsLastBookmark) {
    p->First();
    p->Last();
    // The last entry of the list is 3, while the last record of the data would be 5.
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "3");
}

TEST_F(PipelineBookmarkList, AnEmptyListMeansNoRecords) {
    // An empty list is not the same as having no list. The five records are still there, but none
    // may be visited.
    p->SetBookmarkList({});
    EXPECT_TRUE(p->GetBOF());
    EXPECT_TRUE(p->GetEOF());
    EXPECT_TRUE(Walk(p, "N").isEmpty());
    EXPECT_TRUE(p->HasRecordState(rsNoRecords));
}

// --- record state ---------------------------------------------------------------------------

TEST_F(DataTest, RecordStateFollowsTheCursor) {
    // The final false leaves the pipeline closed, so the state can be seen before Open. A closed
    // pipeline reports no state at all.
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3), false);
    EXPECT_EQ(p->RecordState(), TppRecordState{}) << "closed";
    p->Open();
    // Opening alone puts the cursor on the first record, without a call to First.
    EXPECT_EQ(p->RecordState(), TppRecordState{rsFirstRecord}) << "opened";
    p->ResetState({p});
    p->First();
    EXPECT_EQ(p->RecordState(), TppRecordState{rsFirstRecord});
    p->Next();
    EXPECT_EQ(p->RecordState(), TppRecordState{}) << "between the ends";
    // The first of these two steps reaches record 3 and the second meets the end, after which
    // rsLastRecord must be set.
    p->Next();
    p->Next();
    EXPECT_EQ(p->RecordState(), TppRecordState{rsLastRecord}) << "at the end";
    p->Close();
    // Closing drops the rsLastRecord left from the traversal.
    EXPECT_EQ(p->RecordState(), TppRecordState{});
}

TEST_F(DataTest, RecordStateBitsAreOneTwoAndFour) {
    // Fixes the number behind each state, so that reordering the enumeration can't go unnoticed.
    EXPECT_EQ(TppRecordState{rsFirstRecord}.Bits(), 1u);
    EXPECT_EQ(TppRecordState{rsLastRecord}.Bits(), 2u);
    EXPECT_EQ(TppRecordState{rsNoRecords}.Bits(), 4u);
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3));
    // The freshly opened pipeline already holds rsFirstRecord. Including two states and excluding
    // one of them again leaves first and last, so these calls alter the set without replacing it.
    p->IncludeRecordState({rsLastRecord, rsNoRecords});
    p->ExcludeRecordState({rsNoRecords});
    EXPECT_EQ(p->RecordState(), (TppRecordState{rsFirstRecord, rsLastRecord}));
}

TEST_F(DataTest, ALinkedPipelineAtItsLastRecordKeepsItsPosition) {
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3));
    // A pipeline without a link takes the position as given, even 7 with only three records.
    p->SetRecordPosition(7);
    EXPECT_EQ(p->RecordPosition(), 7);
    TppTestPipeline* master = Make("plMaster", {{"N", dtInteger}}, Numbers(3));
    // Both conditions are needed here, the link to a master and rsLastRecord. Together they make
    // the next SetRecordPosition leave the 7 in place.
    p->AddLink(master, "N", "N");
    p->IncludeRecordState({rsLastRecord});
    p->SetRecordPosition(1);
    EXPECT_EQ(p->RecordPosition(), 7);
}

// --- events ---------------------------------------------------------------------------------

struct EventCase {
    // Serves as the printed name of the case and also as the key by which the test picks its
    // setup, so the text "Open" must match exactly.
    const char* operation;
    std::function<void(TppTestPipeline*)> run;
    // The full log in order; an extra, missing or swapped entry fails the case.
    QStringList expected;
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.operation;
}

class PipelineEvents : public DataTest, public ::testing::WithParamInterface<EventCase> {};

// Each operation fires its handler first, then sends the numbered event; a data change tells
// the links (ppopDataChange), then sends ppevDataChange, then fires the handler.
TEST_P(PipelineEvents, FireInTheirOrderWithTheirIds) {
    const EventCase& c = GetParam();
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3), false);
    // Open needs a closed pipeline. The other operations start on the second of three records,
    // which leaves room to move both ways.
    if (QLatin1String(c.operation) != QLatin1String("Open")) {
        p->Open();
        p->ResetState({p});
        p->First();
        p->Next();
    }
    // Created after the setup moves, so their events don't show up in the expected lists.
    TEventLog* log = NewObject<TEventLog>(form.get());
    log->Watch(p);
    c.run(p);
    EXPECT_EQ(log->entries, c.expected) << c.operation;
}

// Next and Prior announce a data change before the position change, while First, Last and
// GotoBookmark announce only the position. Close puts its data change between the before and after
// events. Last fires no OnNext here, unlike with a counted range, because the range runs to the
// end of the data.
INSTANTIATE_TEST_SUITE_P(
    Operations, PipelineEvents,
    ::testing::Values(
        EventCase{"Open",
                  [](TppTestPipeline* p) { p->Open(); },
                  {"BeforeOpen", TEventLog::Event(ppevBeforeOpen), "AfterOpen",
                   TEventLog::Event(ppevAfterOpen)}},
        EventCase{"Close",
                  [](TppTestPipeline* p) { p->Close(); },
                  {"BeforeClose", TEventLog::Event(ppevBeforeClose),
                   TEventLog::Operation(ppopDataChange), TEventLog::Event(ppevDataChange),
                   "OnDataChange", "AfterClose", TEventLog::Event(ppevAfterClose)}},
        EventCase{"First",
                  [](TppTestPipeline* p) { p->First(); },
                  {"OnRecordPositionChange", TEventLog::Event(ppevRecordPositionChange), "OnFirst",
                   TEventLog::Event(ppevFirst)}},
        EventCase{"Next",
                  [](TppTestPipeline* p) { p->Next(); },
                  {TEventLog::Operation(ppopDataChange), TEventLog::Event(ppevDataChange),
                   "OnDataChange", "OnRecordPositionChange",
                   TEventLog::Event(ppevRecordPositionChange), "OnNext",
                   TEventLog::Event(ppevNext)}},
        EventCase{"Prior",
                  [](TppTestPipeline* p) { p->Prior(); },
                  {TEventLog::Operation(ppopDataChange), TEventLog::Event(ppevDataChange),
                   "OnDataChange", "OnRecordPositionChange",
                   TEventLog::Event(ppevRecordPositionChange), "OnPrior",
                   TEventLog::Event(ppevPrior)}},
        EventCase{"Last",
                  [](TppTestPipeline* p) { p->Last(); },
                  {"OnRecordPositionChange", TEventLog::Event(ppevRecordPositionChange), "OnLast",
                   TEventLog::Event(ppevLast)}},
        EventCase{"GotoBookmark",
                  [](TppTestPipeline* p) {
                      // Taking and freeing the bookmark add nothing to the log; the expected
                      // entries all belong to the jump itself.
                      TppBookmark b = p->GetBookmark();
                      p->GotoBookmark(b);
                      p->FreeBookmark(b);
                  },
                  {"OnGotoBookmark", TEventLog::Event(ppevGotoBookmark), "OnRecordPositionChange",
                   TEventLog::Event(ppevRecordPositionChange)}},
        EventCase{"DoOnTraversal",
                  [](TppTestPipeline* p) { p->DoOnTraversal(); },
                  {"OnTraversal", TEventLog::Event(ppevPipelineTraversal)}},
        EventCase{"SetSkipWhenNoRecords",
                  [](TppTestPipeline* p) { p->SetSkipWhenNoRecords(false); },
                  {TEventLog::Operation(ppopDataChange), TEventLog::Event(ppevDataChange),
                   "OnDataChange"}}));

TEST_F(DataTest, DataChangesWaitWhileNotificationsAreSuspended) {
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3));
    TEventLog* log = NewObject<TEventLog>(form.get());
    log->Watch(p);
    // The two calls after this would each announce a data change otherwise, one as a changed
    // setting and one as a move, so both routes are tested.
    p->SetControlsDisabled(true);
    p->SetSkipWhenNoRecords(false);
    p->Next();
    EXPECT_FALSE(log->entries.contains(TEventLog::Event(ppevDataChange)));
    EXPECT_FALSE(log->entries.contains("OnDataChange"));
}

// A move that fails still clears the moving flag, announces the change and keeps the position.
TEST_F(DataTest, AFailedMoveStillAnnouncesAndLaterChangesAreHeard) {
    TppTestPipeline* p = Make("plNumbers", {{"N", dtInteger}}, Numbers(3));
    p->ResetState({p});
    p->First();
    TEventLog* log = NewObject<TEventLog>(form.get());
    log->Watch(p);
    p->SetFailMoves(true);
    EXPECT_THROW(p->Next(), EDataError);
    // The same entries as for a successful Next, but without OnNext and ppevNext, which follow
    // only a move that worked.
    EXPECT_EQ(log->entries,
              QStringList({TEventLog::Operation(ppopDataChange), TEventLog::Event(ppevDataChange),
                           "OnDataChange", "OnRecordPositionChange",
                           TEventLog::Event(ppevRecordPositionChange)}));
    EXPECT_EQ(p->RecordPosition(), 0);
    // Emptied so that the OnDataChange looked for below can come only from the second Next.
    log->entries.clear();
    p->SetFailMoves(false);
    p->Next();
    EXPECT_TRUE(log->entries.contains("OnDataChange"));
    // One step from record 1 gives 2, which also shows that the failed move did not advance the
    // cursor.
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "2");
}

} // namespace
