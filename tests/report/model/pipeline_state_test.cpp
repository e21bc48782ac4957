#include "pipeline_fixtures.h"

#include "report/foundation/errors.h"
#include "report/model/data/pipelinestate.h"

#include <array>

namespace {

// --- bookmark table -------------------------------------------------------------------------

TEST(BookmarkTable, NumbersAreUniqueAndAFreedOrClearedNumberIsNotFound) {
    TppBookmarkTable<int> table;
    TppBookmark a = table.Add(40);
    TppBookmark b = table.Add(7);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    ASSERT_NE(table.Find(b), nullptr);
    EXPECT_EQ(*table.Find(b), 7);
    EXPECT_TRUE(table.Free(a));
    EXPECT_EQ(table.Find(a), nullptr);
    EXPECT_FALSE(table.Free(a));
    table.Clear();
    // A new number after a Clear never repeats one handed out before it.
    TppBookmark c = table.Add(1);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(table.Find(b), nullptr);
    EXPECT_EQ(table.Count(), 1);
}

// --- the state kept in a page record --------------------------------------------------------

TEST(PipelineState, IsFourLittleEndianIntegers) {
    static_assert(sizeof(TppBookmark) == 4);
    TppPipelineState state;
    state.Flags = TppPipelineState::FirstRecord | TppPipelineState::Bookmarked;
    state.Bookmark = 0x01020304;
    state.TraversalCount = 2;
    state.RecordNo = -1;
    std::array<unsigned char, TppPipelineState::RecordSize> bytes{};
    state.WriteTo(bytes.data());
    const std::array<unsigned char, 16> expected{12, 0, 0, 0, 4,    3,    2,    1,
                                                 2,  0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(TppPipelineState::ReadFrom(bytes.data()), state);
}

class PipelineStateTest : public DataTest {
protected:
    void SetUp() override {
        p = Make("plNumbers", {{"N", dtInteger}}, {{1}, {2}, {3}, {4}});
        p->ResetState({p});
        p->First();
        p->Next();
        p->Next(); // on 3
    }
    // The state as the cache would hand it back: through a record's bytes.
    static TppPipelineState ThroughRecord(const TppPipelineState& state) {
        std::array<unsigned char, TppPipelineState::RecordSize> bytes{};
        state.WriteTo(bytes.data());
        return TppPipelineState::ReadFrom(bytes.data());
    }
    TppTestPipeline* p = nullptr;
};

TEST_F(PipelineStateTest, ARestoredStatePutsThePipelineBackOnItsRecord) {
    TppPipelineState saved = ThroughRecord(p->SaveState());
    EXPECT_TRUE(saved.Has(TppPipelineState::Bookmarked));
    EXPECT_EQ(saved.TraversalCount, 2);
    EXPECT_EQ(saved.RecordNo, 2);
    p->Next();
    p->Next(); // to the end
    ASSERT_TRUE(p->HasRecordState(rsLastRecord));
    p->RestoreState(saved);
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "3");
    EXPECT_EQ(p->TraversalCount(), 2);
    EXPECT_EQ(p->RecordPosition(), 2);
    EXPECT_EQ(p->RecordState(), TppRecordState{});
    EXPECT_TRUE(p->DataTraversed());
    // And the traversal goes on from there.
    p->Next();
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "4");
}

TEST_F(PipelineStateTest, RecordStateBitsComeBack) {
    p->First();
    TppPipelineState first = p->SaveState();
    EXPECT_TRUE(first.Has(TppPipelineState::FirstRecord));
    p->Last();
    p->RestoreState(first);
    EXPECT_EQ(p->RecordState(), TppRecordState{rsFirstRecord});
    EXPECT_EQ(VarToStr(p->GetFieldValue("N")), "1");
}

TEST_F(PipelineStateTest, ReleasingAStateFreesItsBookmarkAndAStaleOneIsAClearError) {
    int before = p->LiveBookmarkCount();
    TppPipelineState saved = p->SaveState();
    EXPECT_EQ(p->LiveBookmarkCount(), before + 1);
    TppPipelineState copy = saved;
    p->ReleaseState(saved);
    EXPECT_EQ(p->LiveBookmarkCount(), before);
    EXPECT_FALSE(saved.Has(TppPipelineState::Bookmarked));
    // A record that still names the freed bookmark cannot land on some other record.
    EXPECT_THROW(p->RestoreState(copy), EDataError);
}

TEST_F(PipelineStateTest, APipelineWithoutRecordsSavesNoBookmark) {
    TppTestPipeline* empty = Make("plEmpty", {{"N", dtInteger}}, {});
    TppPipelineState state = empty->SaveState();
    EXPECT_TRUE(state.Has(TppPipelineState::NoRecords));
    EXPECT_FALSE(state.Has(TppPipelineState::Bookmarked));
    EXPECT_EQ(empty->LiveBookmarkCount(), 0);
    empty->RestoreState(state);
    EXPECT_TRUE(empty->HasRecordState(rsNoRecords));
}

// Bookmark numbers come from a table, not from addresses: their order says nothing about
// the records', so comparisons ask the pipeline.
TEST_F(PipelineStateTest, BookmarksCompareByRecordNotByNumber) {
    p->Last();
    TppBookmark later = p->GetBookmark(); // record 4, taken first
    p->First();
    TppBookmark earlier = p->GetBookmark(); // record 1, taken second
    EXPECT_LT(later, earlier);
    EXPECT_EQ(p->CompareBookmarks(earlier, later), -1);
    EXPECT_EQ(p->CompareBookmarks(later, earlier), 1);
    EXPECT_EQ(p->CompareBookmarks(later, later), 0);
    p->FreeBookmark(later);
    p->FreeBookmark(earlier);
}

} // namespace
