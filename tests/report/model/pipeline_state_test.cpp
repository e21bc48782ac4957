#include "pipeline_fixtures.h"

#include "report/foundation/errors.h"
#include "report/model/cache/cacheable.h"
#include "report/model/cache/cachemanager.h"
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

// --- pipeline states in page records ---------------------------------------------------------

// Keeps a pipeline's state in its page record as the engine does, behind a marker that
// tells a saved record from one never written.
class TPipelineKeeper : public TppCacheable {
    RL_CLASS(TPipelineKeeper, TppCacheable)
public:
    TPipelineKeeper(TComponent* owner, TppDataPipeline* pipeline)
        : TppCacheable(owner), records(pipeline) {
        SetCacheRecordSize(4 + TppPipelineState::RecordSize);
    }
    void SaveToCache(int aPageNo) override {
        TppCacheRecord record(CacheRecordSize());
        record.SetInteger(0, 1);
        records.Save(this, record, 4, aPageNo);
        record.Save(this, aPageNo);
    }
    void RestoreFromCache(int aPageNo) override {
        TppCacheRecord record(CacheRecordSize());
        record.Restore(this, aPageNo);
        if (record.GetInteger(0) == 1) records.Restore(record, 4);
    }
    void CacheReset(int aCachePageNo) override { records.CacheReset(this, aCachePageNo); }

    TppPipelineStateRecords records;
};
RL_DEFINE_CLASS(TPipelineKeeper) {}

class PipelineRecords : public PipelineStateTest {
protected:
    void SetUp() override {
        PipelineStateTest::SetUp();
        p->First();
        keeper = NewObject<TPipelineKeeper>(form.get(), p);
        manager = NewObject<TppCacheManager>(form.get());
        manager->Initialize({keeper});
    }
    QString Value() { return VarToStr(p->GetFieldValue("N")); }

    TPipelineKeeper* keeper = nullptr;
    TppCacheManager* manager = nullptr;
};

TEST_F(PipelineRecords, APageRestoredFromTheCacheFindsItsRecordAgain) {
    const int before = p->LiveBookmarkCount();
    for (int page = 0; page < 3; ++page) {
        manager->SavePage(page);
        p->Next();
    }
    EXPECT_EQ(Value(), "4");
    manager->RestorePage(1);
    EXPECT_EQ(Value(), "2");
    EXPECT_EQ(p->TraversalCount(), 1);
    // A page never saved leaves the pipeline where it is.
    manager->RestorePage(7);
    EXPECT_EQ(Value(), "2");
    EXPECT_EQ(p->LiveBookmarkCount(), before + 3);
}

TEST_F(PipelineRecords, BookmarksGoWithTheRecordsThatHeldThem) {
    const int before = p->LiveBookmarkCount();
    for (int page = 0; page < 3; ++page)
        manager->SavePage(page);
    manager->SavePage(2); // written again: its old bookmark goes
    EXPECT_EQ(p->LiveBookmarkCount(), before + 3);

    // A snapshot of its own (keep-together) keeps its records apart from the report's.
    auto* snapshot = NewObject<TppCacheManager>(form.get());
    snapshot->Initialize({keeper});
    snapshot->SavePage(0);
    EXPECT_EQ(p->LiveBookmarkCount(), before + 4);
    snapshot->Free();
    EXPECT_EQ(p->LiveBookmarkCount(), before + 3);

    manager->TruncatePages(1);
    EXPECT_EQ(p->LiveBookmarkCount(), before + 1);
    manager->RestorePage(0);
    EXPECT_EQ(Value(), "1");
    manager->Clear();
    EXPECT_EQ(p->LiveBookmarkCount(), before);
}

// Bookmarks are held by page number: a gap holds none, and a page number below 0 (no
// record is written for it) gives its bookmark back at once.
TEST_F(PipelineRecords, PagesSavedWithGapsHoldOneBookmarkEach) {
    const int before = p->LiveBookmarkCount();
    for (int page : {5, 0, 9, 5})
        manager->SavePage(page);
    EXPECT_EQ(keeper->records.HeldCount(), 3);
    EXPECT_EQ(p->LiveBookmarkCount(), before + 3);
    TppCacheRecord record(keeper->CacheRecordSize());
    keeper->records.Save(keeper, record, 4, -1);
    EXPECT_EQ(p->LiveBookmarkCount(), before + 3);
    manager->TruncatePages(6);
    EXPECT_EQ(keeper->records.HeldCount(), 2);
    EXPECT_EQ(p->LiveBookmarkCount(), before + 2);
    manager->Clear();
    EXPECT_EQ(p->LiveBookmarkCount(), before);
}

TEST_F(PipelineRecords, AFreedPipelineIsForgottenWithoutBeingAsked) {
    manager->SavePage(0);
    keeper->records.Forget();
    EXPECT_EQ(keeper->records.HeldCount(), 0);
    p->Free();
    manager->Clear(); // must not reach the freed pipeline
    EXPECT_EQ(keeper->records.Pipeline(), nullptr);
}

} // namespace
