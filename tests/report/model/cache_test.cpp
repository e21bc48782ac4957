// The page-state cache: record layout, slots, truncation, the fall-back to temporary files
// and the errors of a full disk.
#include "fixtures.h"

#include "platform/core/streams.h"
#include "report/foundation/errors.h"
#include "report/foundation/rtti.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Saves and restores the state of small cacheable objects through a cache manager, and checks the
// bytes, slots and files that result. Objects with the same record size share a stream, and
// SavePage and RestorePage move their state between the objects and that stream. Tests change the
// state between saving and restoring, so that a value that comes back must have come from the
// cache. A memory limit makes writes fail on purpose, which drives the manager over to temporary
// files.
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        report_ = NewObject<TCacheReport>(nullptr);
    }
    void TearDown() override { report_->Free(); }

    TStateCacheable* Make(int recordSize, int state = 0) {
        auto* c = NewObject<TStateCacheable>(report_, recordSize);
        c->state = state;
        return c;
    }
    // Sets the folder before any page is saved, so that files made by a fall-back land where
    // CacheFiles looks. A test that wants another folder or a memory limit sets it after this
    // call.
    TppCacheManager* Manager(const std::vector<TppCacheable*>& objects) {
        auto* m = NewObject<TppCacheManager>(report_);
        m->SetTempFolder(temp_.path());
        m->Initialize(objects);
        return m;
    }
    QStringList CacheFiles() const {
        return QDir(temp_.path()).entryList({QStringLiteral("cch*")}, QDir::Files);
    }
    // Moves the stream's position to the start and leaves it at the end; the stored bytes stay as
    // they are.
    static QByteArray Bytes(TStream* stream) {
        stream->SetPosition(0);
        return stream->ReadByteArray(stream->Size());
    }

    // One folder per test, since the fixture is built anew for each. It is deleted with its
    // contents when the fixture goes, which is after TearDown has freed the report.
    QTemporaryDir temp_;
    TCacheReport* report_ = nullptr;
};

TEST_F(CacheTest, RecordsOfOneSizeLieTogetherPagePerPage) {
    TStateCacheable* big = Make(20, 7);
    TStateCacheable* small1 = Make(1, 1);
    TStateCacheable* small2 = Make(1, 2);
    TppCacheManager* m = Manager({big, small1, small2});
    // Three objects but two record sizes, 20 and 1, hence two streams. The small objects share the
    // second one, as slots 0 and 1.
    ASSERT_EQ(m->StreamCount(), 2);
    EXPECT_EQ(small2->CachePosition(), 1);
    EXPECT_EQ(small2->CacheCount(), 2);

    for (int page = 0; page <= 2; ++page) {
        small1->state = 10 + page;
        small2->state = 20 + page;
        m->SavePage(page);
    }
    // Holds the number of the last page, counted from 0, so three saved pages give 2.
    EXPECT_EQ(m->CachePageCount(), 2);
    EXPECT_EQ(m->StreamRecordSize(0), 20);
    // Size is record size times slots times pages: 20 x 1 x 3 = 60 here and 1 x 2 x 3 = 6 for the
    // small records.
    EXPECT_EQ(m->GetStream(0)->Size(), 60);
    EXPECT_EQ(m->GetStream(1)->Size(), 6);
    // Page N of size S with C slots starts at S x C x N; slot P adds S x P.
    EXPECT_EQ(Bytes(m->GetStream(1)), QByteArray("\x0a\x14\x0b\x15\x0c\x16", 6));
    // Page 2, slot 1 lies at 1 x 2 x 2 + 1 x 1 = 5, where small2 saved 20 + 2.
    EXPECT_EQ(Bytes(m->GetStream(1)).at(5), 22);

    small1->state = 0;
    small2->state = 0;
    m->RestorePage(1);
    EXPECT_EQ(small1->state, 11);
    EXPECT_EQ(small2->state, 21);
    EXPECT_EQ(big->state, 7);
}

TEST_F(CacheTest, RemovingAnObjectKeepsTheOthersOnTheirOwnRecords) {
    TStateCacheable* a = Make(4);
    TStateCacheable* b = Make(4);
    TStateCacheable* c = Make(4);
    TppCacheManager* m = Manager({a, b, c});
    for (int page = 0; page < 3; ++page) {
        a->state = 100 + page;
        b->state = 200 + page;
        c->state = 300 + page;
        m->SavePage(page);
    }
    b->Free(); // the middle one goes while the cache holds its records
    EXPECT_EQ(m->CacheableCount(), 2);

    a->state = c->state = 0;
    // Records stay where three slots put them: page 1 begins at 4 x 3 x 1 = 12 and c, in slot 2,
    // at 20. Counting two slots after b has left would read the wrong records.
    m->RestorePage(1);
    EXPECT_EQ(a->state, 101);
    EXPECT_EQ(c->state, 301);

    // Later pages still go to the same slots.
    a->state = 110;
    c->state = 310;
    m->SavePage(3);
    a->state = c->state = 0;
    m->RestorePage(3);
    EXPECT_EQ(a->state, 110);
    EXPECT_EQ(c->state, 310);
    m->RestorePage(0);
    EXPECT_EQ(c->state, 300);
}

// A keep-together group registers every object of the report: long lists find each place at
// once, and it stays right as objects leave from anywhere.
TEST_F(CacheTest, ManyObjectsKeepTheirPlacesAsSomeLeave) {
    std::vector<TStateCacheable*> all;
    for (int i = 0; i < 100; ++i)
        all.push_back(Make(4, i));
    TppCacheManager* m = Manager(std::vector<TppCacheable*>(all.begin(), all.end()));
    m->SavePage(0);
    std::vector<TStateCacheable*> kept;
    // Two ways to leave are mixed: 33 objects are freed and 16 are removed but live on, which
    // leaves 51. Those kept lie between the ones that go, so their places shift by different
    // amounts.
    for (int i = 0; i < 100; ++i) {
        if (i % 3 == 1)
            all[static_cast<size_t>(i)]->Free();
        else if (i % 3 == 2 && i < 50)
            m->RemoveCacheable(all[static_cast<size_t>(i)]);
        else
            kept.push_back(all[static_cast<size_t>(i)]);
    }
    ASSERT_EQ(m->CacheableCount(), static_cast<int>(kept.size()));
    // Both ways of leaving must drop the notify link too, one for each object gone.
    EXPECT_EQ(m->NotifyLinkCount(), m->CacheableCount());
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(m->IndexOfCacheable(kept[i]), static_cast<int>(i));
        EXPECT_EQ(m->GetCacheable(static_cast<int>(i)), kept[i]);
        kept[i]->state = -1;
    }
    m->RestorePage(0);
    // Each object was saved with its own index as state, so the restored state leads back to the
    // object itself. A record read from a neighbour's slot would lead to another one.
    for (TStateCacheable* c : kept)
        EXPECT_EQ(c, all[static_cast<size_t>(c->state)]);
    // Added again after leaving: at the end, once.
    m->RemoveCacheable(kept.front());
    m->AddCacheable(kept.front());
    m->AddCacheable(kept.front());
    // The second add changes nothing; a duplicate entry would put the first match one place before
    // the end.
    EXPECT_EQ(m->IndexOfCacheable(kept.front()), m->CacheableCount() - 1);
    // The former first object has moved to the end, so the next one takes place 0.
    EXPECT_EQ(m->IndexOfCacheable(kept[1]), 0);
    m->Clear();
    EXPECT_EQ(m->CacheableCount(), 0);
    EXPECT_EQ(m->NotifyLinkCount(), 0);
    EXPECT_EQ(m->IndexOfCacheable(kept[1]), -1);
}

TEST_F(CacheTest, APageSavedOutOfOrderLandsAtItsOwnOffset) {
    TStateCacheable* a = Make(4);
    TStateCacheable* b = Make(4);
    TppCacheManager* m = Manager({a, b});
    a->state = 1;
    b->state = 2;
    m->SavePage(0);
    a->state = 31;
    b->state = 32;
    m->SavePage(3); // pages 1 and 2 were never saved
    // Pages 0 to 3 count in full, saved or not: page 3 starts at 4 x 2 x 3 = 24 and ends at 32.
    EXPECT_EQ(m->GetStream(0)->Size(), 4 * 2 * 4);

    a->state = b->state = 0;
    m->RestorePage(3);
    EXPECT_EQ(a->state, 31);
    EXPECT_EQ(b->state, 32);
    m->RestorePage(0);
    EXPECT_EQ(a->state, 1);
    EXPECT_EQ(b->state, 2);
}

TEST_F(CacheTest, RestoringAPageNeverSavedKeepsTheState) {
    TStateCacheable* a = Make(4, 5);
    TppCacheManager* m = Manager({a});
    m->SavePage(0);
    a->state = 9;
    m->RestorePage(4);
    // Page 4 lies past the end of the stream. The state stays at 9: neither zeroed nor set back to
    // the 5 that page 0 holds.
    EXPECT_EQ(a->state, 9);
}

TEST_F(CacheTest, TruncatingCutsEveryStreamBackToWholePages) {
    struct Case {
        const char* what;
        bool save;
        bool notify;
        std::vector<int> wantResets;
        int wantPageCount;
        qint64 wantSize;
    };
    // Cutting at page 1 keeps page 0 alone: 4 x 2 x 1 = 8 bytes, with 0 as the last page number.
    // An empty cache has -1 there and sends no reset even with notification on.
    const Case cases[] = {
        {"after pages 0 to 2, with notification", true, true, {1}, 0, 8},
        {"after pages 0 to 2, without notification", true, false, {}, 0, 8},
        {"nothing cached: nothing happens", false, true, {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStateCacheable* a = Make(4);
        TStateCacheable* b = Make(4);
        TppCacheManager* m = Manager({a, b});
        m->SetNotifyCacheReset(c.notify);
        if (c.save)
            for (int page = 0; page < 3; ++page)
                m->SavePage(page);
        m->TruncatePages(1);
        EXPECT_EQ(a->resets, c.wantResets);
        EXPECT_EQ(b->resets, c.wantResets);
        EXPECT_EQ(m->CachePageCount(), c.wantPageCount);
        EXPECT_EQ(m->GetStream(0)->Size(), c.wantSize);
        m->Free();
        a->Free();
        b->Free();
    }
}

TEST_F(CacheTest, ResetRegistersTheReportsCacheablesInItsWalkOrder) {
    TStateCacheable* engine = Make(68);
    TStateCacheable* band = Make(20);
    TStateCacheable* component = Make(1);
    // The band is listed twice but must be registered once, at its first place, so the component
    // gets index 2.
    report_->cacheables = {engine, band, component, band};
    auto* m = NewObject<TppCacheManager>(report_);
    // Creating the manager with the report as owner has already entered it in the report's list;
    // freeing it takes it out again.
    ASSERT_EQ(report_->managers.size(), 1u);
    m->Reset();
    ASSERT_EQ(m->CacheableCount(), 3);
    EXPECT_EQ(m->GetCacheable(0), engine);
    EXPECT_EQ(m->GetCacheable(2), component);
    m->Free();
    EXPECT_TRUE(report_->managers.empty());
    // The stream went with the manager, so the object must not keep a pointer to it.
    EXPECT_EQ(engine->CacheStream(), nullptr);
}

TEST_F(CacheTest, AnObjectInTwoManagersKeepsSeparateRecordsAndLeavesBothWhenFreed) {
    TStateCacheable* a = Make(4);
    TppCacheManager* reportCache = Manager({a});
    TppCacheManager* snapshot = Manager({a});
    a->state = 1;
    reportCache->SavePage(0);
    a->state = 2;
    snapshot->SavePage(0);
    a->state = 0;
    // The second save must not have touched the first manager's record, although both managers
    // serve the same object and page number.
    reportCache->RestorePage(0);
    EXPECT_EQ(a->state, 1);
    snapshot->RestorePage(0);
    EXPECT_EQ(a->state, 2);

    // Freeing must reach both managers. One that kept the pointer would call a dead object at its
    // next save.
    a->Free();
    EXPECT_EQ(reportCache->CacheableCount(), 0);
    EXPECT_EQ(snapshot->CacheableCount(), 0);
    reportCache->SavePage(1); // nothing left to call
}

TEST_F(CacheTest, AFailedWriteMovesTheCacheIntoTemporaryFilesAndKeepsTheRecords) {
    TStateCacheable* a = Make(4);
    TStateCacheable* b = Make(12);
    TppCacheManager* m = Manager({a, b});
    // A page takes 4 + 12 = 16 bytes, so 48 bytes hold pages 0 to 2, and saving page 3 sets off
    // the move to files.
    m->SetMemoryLimit(3 * 16); // three pages fit in memory
    for (int page = 0; page < 6; ++page) {
        a->state = page;
        b->state = 50 + page;
        m->SavePage(page);
    }
    EXPECT_EQ(m->CacheKind(), ckFile);
    EXPECT_EQ(m->MemoryInUse(), 0);
    // One file per record size, named by the system with the prefix "cch".
    EXPECT_EQ(m->TempFileNames().size(), 2);
    EXPECT_EQ(CacheFiles().size(), 2);
    EXPECT_EQ(QFileInfo(m->TempFileNames().first()).fileName().left(3), "cch");
    // All six pages are there: the three written in memory were copied over, and the later ones
    // followed on file.
    EXPECT_EQ(m->GetStream(0)->Size(), 4 * 6);

    // Page 1 was saved in memory before the move and page 5 straight to file, so both paths are
    // read back.
    for (int page : {1, 5}) {
        a->state = b->state = -1;
        m->RestorePage(page);
        EXPECT_EQ(a->state, page);
        EXPECT_EQ(b->state, 50 + page);
    }

    m->Clear();
    EXPECT_TRUE(CacheFiles().isEmpty());
    EXPECT_EQ(m->CacheKind(), ckFile) << "once on files, a manager stays on files";
    m->Initialize({a, b});
    m->SavePage(0);
    EXPECT_EQ(CacheFiles().size(), 2);
    m->Free();
    EXPECT_TRUE(CacheFiles().isEmpty()) << "freeing the manager deletes its files";
}

TEST_F(CacheTest, AFileCacheLargerThanItsWindowKeepsEveryRecord) {
    TStateCacheable* a = Make(68);
    TStateCacheable* b = Make(68);
    TStateCacheable* c = Make(1);
    TppCacheManager* m = Manager({a, b, c});
    // No memory at all, so the first save already goes to files.
    m->SetMemoryLimit(0);
    const int pages = 3000; // 400 KB of size-68 records
    // Even pages go first, so that writing leaves gaps which the second loop goes back to fill.
    for (int page = 0; page < pages; page += 2) {
        a->state = page;
        b->state = -page;
        // Kept below 251 because the record of c has a single byte; a larger page number would not
        // fit.
        c->state = page % 251;
        m->SavePage(page);
    }
    for (int page = 1; page < pages; page += 2) { // back to fill the gaps
        a->state = page;
        b->state = -page;
        c->state = page % 251;
        m->SavePage(page);
    }
    ASSERT_EQ(m->CacheKind(), ckFile);
    EXPECT_EQ(m->GetStream(0)->Size(), 68 * 2 * pages);
    for (int page : {pages - 1, 0, 1777, 2, 2999, 1500, 4}) {
        m->RestorePage(page);
        EXPECT_EQ(a->state, page);
        EXPECT_EQ(b->state, -page);
        EXPECT_EQ(c->state, page % 251);
    }
    // Keeps pages 0 to 9, so page 9 can still be restored below while page 20 leaves the state
    // alone.
    m->TruncatePages(10);
    EXPECT_EQ(m->GetStream(0)->Size(), 68 * 2 * 10);
    a->state = 0;
    m->RestorePage(20);
    EXPECT_EQ(a->state, 0) << "cut off";
    m->RestorePage(9);
    EXPECT_EQ(a->state, 9);
}

TEST_F(CacheTest, OnlyTheManagerWhoseWriteFailedFallsBack) {
    TStateCacheable* a = Make(4);
    TppCacheManager* onFiles = Manager({a});
    onFiles->SetMemoryLimit(0);
    onFiles->SavePage(0);
    ASSERT_EQ(onFiles->CacheKind(), ckFile);

    TppCacheManager* inMemory = Manager({a});
    // Room for one 4-byte record: page 0 fits and page 1 fails.
    inMemory->SetMemoryLimit(4);
    a->state = 1;
    inMemory->SavePage(0);
    a->state = 2;
    // The failure reaches both managers; the one already on files must not raise.
    EXPECT_NO_THROW(inMemory->SavePage(1));
    EXPECT_EQ(inMemory->CacheKind(), ckFile);
    a->state = 0;
    // Page 0 was written before the failure and must have moved along with the cache.
    inMemory->RestorePage(0);
    EXPECT_EQ(a->state, 1);
    inMemory->RestorePage(1);
    EXPECT_EQ(a->state, 2);
}

TEST_F(CacheTest, ACacheTheDiskCannotTakeStopsPrintingWithTheLibraryText) {
    auto* engine = NewObject<TTestEngine>(report_);
    report_->engine = engine;
    engine->SetPrinting(true);
    TStateCacheable* a = Make(4);
    TppCacheManager* m = Manager({a});
    // The folder does not exist, so no temporary file can be created there. With a memory limit of
    // 0 the first save needs one, and both places to write fail.
    m->SetTempFolder(temp_.filePath(QStringLiteral("missing")));
    m->SetMemoryLimit(0);
    try {
        m->SavePage(0);
        FAIL() << "no error";
    } catch (const EPrintError& e) {
        EXPECT_EQ(e.Message(), "Not enough disk space to print report.");
    }
    // Besides raising the error, the failed save must have asked the engine that is printing to
    // stop.
    EXPECT_TRUE(engine->StopRequested());
    // Detaches the engine before TearDown frees the report.
    report_->engine = nullptr;
}

TEST(CacheRecord, FieldsLieAtTheirOffsetsLittleEndian) {
    TppCacheRecord r(56);
    r.SetBoolean(0, true);
    r.SetByte(3, 'A');
    r.SetInt64(8, 125000);
    r.SetInteger(16, -2);
    r.SetDouble(24, 1.5);
    r.SetExtended(40, 0.1);
    r.SetSingle(52, 2.5f);
    // The low byte comes first: -2 is fe ff ff ff, and 125000, which is hexadecimal 1E848, begins
    // with 48 e8 01.
    EXPECT_EQ(QByteArray(r.Data() + 16, 4), QByteArray("\xfe\xff\xff\xff", 4));
    EXPECT_EQ(QByteArray(r.Data() + 8, 3), QByteArray("\x48\xe8\x01", 3));
    EXPECT_EQ(r.GetByte(1), 0) << "bytes that carry nothing stay zero";
    EXPECT_TRUE(r.GetBoolean(0));
    EXPECT_EQ(r.GetInteger(16), -2);
    EXPECT_EQ(r.GetDouble(24), 1.5);
    EXPECT_EQ(r.GetExtended(40), 0.1);
    EXPECT_EQ(r.GetSingle(52), 2.5f);
    // Four bytes from 54 would reach 57, past the last byte of the 56, which is 55. The single at
    // 52 ends exactly there and is accepted. Reads are checked against the end as well as writes.
    EXPECT_THROW(r.SetInteger(54, 1), ERangeError);
    EXPECT_THROW(r.GetExtended(50), ERangeError);
}

TEST_F(CacheTest, ByNameTheCacheFieldsAreReadOnly) {
    TStateCacheable* a = Make(20);
    TStateCacheable* b = Make(20);
    // Called for its effect: registering the objects fills in the cache fields read below, and b
    // gets slot 1 of 2.
    Manager({a, b});
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(b->ClassType());
    ASSERT_NE(rtti, nullptr);
    TraValue v;
    ASSERT_TRUE(rtti->GetPropValue(b, QStringLiteral("CachePosition"), v));
    EXPECT_EQ(std::get<std::int32_t>(v), 1);
    ASSERT_TRUE(rtti->GetPropValue(b, QStringLiteral("cacherecordsize"), v));
    EXPECT_EQ(std::get<std::int32_t>(v), 20);
    EXPECT_FALSE(rtti->SetPropValue(b, QStringLiteral("CacheCount"), std::int32_t(5)));
    // The refused write must also leave the value alone, at the two objects that share the stream.
    EXPECT_EQ(b->CacheCount(), 2);
    TraPropDescription d;
    ASSERT_TRUE(rtti->GetPropDescription(b->ClassType(), QStringLiteral("CacheStream"), d));
    EXPECT_TRUE(d.ReadOnly);
}

} // namespace
