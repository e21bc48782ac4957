/*
 * Checks the read-write lock, the critical section and the main-thread and multi-thread flags by
 * running a second thread against the test's own. To show that a thread is blocked, a test waits
 * briefly and expects its future not to be ready; it then releases the lock and expects the future
 * to become ready within a generous time. The global name space lock, the main thread identity and
 * the multi-thread flag are shared by the whole process, so tests that change them put them back.
 */
#include "platform/core/threads.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Long enough for a thread that could get in to have done so.
constexpr auto kBlocked = 100ms;
// Generous bound for something that must happen; a hang fails instead of stalling.
constexpr auto kEventually = 5s;

// Waiting doesn't consume the future, so one future can be asked twice: first that it is still
// blocked, later that it has finished.
bool Done(std::future<void>& f, std::chrono::milliseconds wait) {
    return f.wait_for(wait) == std::future_status::ready;
}

// Runs fn on a thread of its own.
std::future<void> Spawn(std::function<void()> fn) {
    // The launch policy forces a real thread; a deferred call would run on the waiting thread. A
    // future from std::async waits in its destructor for the thread to end, so callers keep it in
    // a variable declared after everything the lambda captures by reference.
    return std::async(std::launch::async, std::move(fn));
}

TEST(ReadWriteLockTest, WriterExcludesReadersAndOtherWriters) {
    for (bool otherWrites : {false, true}) {
        SCOPED_TRACE(otherWrites ? "other writes" : "other reads");
        TMREWSync sync;
        std::atomic<bool> inside{false};
        sync.BeginWrite();
        auto other = Spawn([&] {
            if (otherWrites) {
                sync.BeginWrite();
                inside = true;
                sync.EndWrite();
            } else {
                sync.BeginRead();
                inside = true;
                sync.EndRead();
            }
        });
        // The other thread has had time to get in and is still waiting for the write lock held
        // here.
        EXPECT_FALSE(Done(other, kBlocked));
        EXPECT_FALSE(inside);
        sync.EndWrite();
        EXPECT_TRUE(Done(other, kEventually));
        EXPECT_TRUE(inside);
    }
}

TEST(ReadWriteLockTest, ReadersShareButExcludeAWriter) {
    TMREWSync sync;
    sync.BeginRead();
    auto reader = Spawn([&] {
        sync.BeginRead();
        sync.EndRead();
    });
    // This thread still holds its own read lock, so the second reader can finish only if readers
    // share.
    EXPECT_TRUE(Done(reader, kEventually));

    std::atomic<bool> wrote{false};
    auto writer = Spawn([&] {
        // True means that no other writer came in between. This thread held no read lock
        // beforehand, so there is nothing it could have read that has changed.
        EXPECT_TRUE(sync.BeginWrite());
        wrote = true;
        sync.EndWrite();
    });
    EXPECT_FALSE(Done(writer, kBlocked));
    sync.EndRead();
    EXPECT_TRUE(Done(writer, kEventually));
    EXPECT_TRUE(wrote);
}

TEST(ReadWriteLockTest, LocksNestOnOneThread) {
    TMREWSync sync;
    sync.BeginWrite();
    EXPECT_TRUE(sync.BeginWrite());
    sync.BeginRead();
    sync.BeginRead();
    EXPECT_EQ(sync.ReadDepth(), 2);
    sync.EndRead();
    // Reads and writes are counted separately and may be released in mixed order. After this call
    // one write and one read remain, so the thread is still the writer.
    sync.EndWrite();
    EXPECT_TRUE(sync.IsWriter());
    sync.EndRead();
    sync.EndWrite();
    EXPECT_FALSE(sync.IsWriter());
    EXPECT_EQ(sync.ReadDepth(), 0);

    // Everything released: another thread may write at once.
    auto other = Spawn([&] {
        sync.BeginWrite();
        sync.EndWrite();
    });
    EXPECT_TRUE(Done(other, kEventually));
}

TEST(ReadWriteLockTest, NestedReadDoesNotWaitBehindAWaitingWriter) {
    TMREWSync sync;
    sync.BeginRead();
    auto writer = Spawn([&] {
        sync.BeginWrite();
        sync.EndWrite();
    });
    EXPECT_FALSE(Done(writer, kBlocked)); // the writer is now waiting
    sync.BeginRead();                     // would deadlock if it queued behind the writer
    sync.EndRead();
    // This second call gives up the outer read lock, and only then can the waiting writer proceed.
    sync.EndRead();
    EXPECT_TRUE(Done(writer, kEventually));
}

TEST(ReadWriteLockTest, SoleReaderMayWriteAndStaysAReaderAfterwards) {
    TMREWSync sync;
    sync.BeginRead();
    // No other reader is in, so the upgrade succeeds at once, and true says the data read so far
    // still holds.
    EXPECT_TRUE(sync.BeginWrite());
    EXPECT_TRUE(sync.IsWriter());

    std::atomic<bool> read{false};
    auto reader = Spawn([&] {
        sync.BeginRead();
        read = true;
        sync.EndRead();
    });
    EXPECT_FALSE(Done(reader, kBlocked));
    sync.EndWrite();
    // Back to reading: readers share again.
    EXPECT_TRUE(Done(reader, kEventually));
    EXPECT_TRUE(read);
    // EndWrite undid the upgrade alone; the read lock taken at the start is still counted and has
    // to be released separately.
    EXPECT_EQ(sync.ReadDepth(), 1);

    std::atomic<bool> wrote{false};
    auto writer = Spawn([&] {
        sync.BeginWrite();
        wrote = true;
        sync.EndWrite();
    });
    // The remaining read lock of this thread keeps a writer out.
    EXPECT_FALSE(Done(writer, kBlocked));
    sync.EndRead();
    EXPECT_TRUE(Done(writer, kEventually));
}

TEST(ReadWriteLockTest, ReaderAskingToWriteWaitsForTheOtherReaders) {
    TMREWSync sync;
    // One promise reports that the other thread holds its read lock, the other tells it to let go.
    // Without the first, the upgrader might start before there is a reader to wait for.
    std::promise<void> readerIn, readerGo;
    auto other = Spawn([&] {
        sync.BeginRead();
        readerIn.set_value();
        readerGo.get_future().wait();
        sync.EndRead();
    });
    readerIn.get_future().wait();

    std::atomic<bool> writing{false};
    auto upgrader = Spawn([&] {
        sync.BeginRead();
        EXPECT_TRUE(sync.BeginWrite());
        writing = true;
        sync.EndWrite();
        sync.EndRead();
    });
    EXPECT_FALSE(Done(upgrader, kBlocked));
    EXPECT_FALSE(writing);
    readerGo.set_value();
    EXPECT_TRUE(Done(upgrader, kEventually));
    EXPECT_TRUE(Done(other, kEventually));
}

TEST(ReadWriteLockTest, TwoReadersAskingToWriteBothGetThroughAndTheLaterIsWarned) {
    TMREWSync sync;
    std::promise<void> firstIn, secondIn;
    std::shared_future<void> firstReady = firstIn.get_future().share();
    std::shared_future<void> secondReady = secondIn.get_future().share();
    std::atomic<int> unchanged{0};
    auto run = [&](std::promise<void>& mine, std::shared_future<void> theirs) {
        sync.BeginRead();
        mine.set_value();
        theirs.wait(); // both hold a read lock before either asks to write
        // Were each to wait for the other's read lock to go, neither would get on. So one is let
        // through first with true, and the later one gets false: what it read may have changed.
        // The write lock is held in both cases, so EndWrite follows either way.
        if (sync.BeginWrite()) ++unchanged;
        sync.EndWrite();
        sync.EndRead();
    };
    auto a = Spawn([&] { run(firstIn, secondReady); });
    auto b = Spawn([&] { run(secondIn, firstReady); });
    EXPECT_TRUE(Done(a, kEventually));
    EXPECT_TRUE(Done(b, kEventually));
    EXPECT_EQ(unchanged, 1);
}

TEST(ReadWriteLockTest, GlobalNameSpaceGuards) {
    EXPECT_EQ(&GlobalNameSpace(), &GlobalNameSpace());
    // Declared outside the block on purpose. Its destructor waits for the thread, which can't
    // finish before the write lock is released; declared inside, it would be destroyed before the
    // guards and hang.
    std::future<void> other;
    {
        TNameSpaceWriteLock write;
        EXPECT_TRUE(GlobalNameSpace().IsWriter());
        // Taken on the thread that already writes, so it nests. The guards are released in reverse
        // order, the read lock first.
        TNameSpaceReadLock read;
        EXPECT_EQ(GlobalNameSpace().ReadDepth(), 1);
        other = Spawn([] { TNameSpaceReadLock blocked; });
        EXPECT_FALSE(Done(other, kBlocked));
    }
    EXPECT_TRUE(Done(other, kEventually));
    EXPECT_FALSE(GlobalNameSpace().IsWriter());
    EXPECT_EQ(GlobalNameSpace().ReadDepth(), 0);
    auto writer = Spawn([] { TNameSpaceWriteLock lock; });
    EXPECT_TRUE(Done(writer, kEventually));
}

TEST(CriticalSectionTest, RecursiveOnOneThreadExclusiveAcrossThreads) {
    TCriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter());
    // Has to ask from another thread, since the owning thread would get in again by recursion. It
    // leaves at once if it got in, so the probe doesn't change the state, and get() waits for the
    // answer.
    auto tryOther = [&] {
        return std::async(std::launch::async,
                          [&] {
                              bool got = cs.TryEnter();
                              if (got) cs.Leave();
                              return got;
                          })
            .get();
    };
    EXPECT_FALSE(tryOther());
    // Enter and TryEnter made two levels, so it takes two Leave calls before others can enter.
    cs.Leave();
    EXPECT_FALSE(tryOther()); // still held once
    cs.Leave();
    EXPECT_TRUE(tryOther());

    {
        TCriticalSectionLock lock(cs);
        EXPECT_FALSE(tryOther());
    }
    EXPECT_TRUE(tryOther());
}

TEST(MainThreadTest, IdentityAndMultiThreadFlag) {
    // The test program's main() runs on the thread that ran static initialisation.
    EXPECT_TRUE(IsMainThread());
    EXPECT_EQ(MainThreadID(), std::this_thread::get_id());
    EXPECT_FALSE(std::async(std::launch::async, [] { return IsMainThread(); }).get());

    std::thread::id worker;
    std::async(std::launch::async, [&] {
        // Called on the worker, this makes the worker the main thread. The get() below ensures
        // that the change and the stored id are visible before they are checked.
        SetMainThread();
        worker = std::this_thread::get_id();
    }).get();
    EXPECT_EQ(MainThreadID(), worker);
    EXPECT_FALSE(IsMainThread());
    // Makes this thread the main one again for the tests that follow.
    SetMainThread();
    EXPECT_TRUE(IsMainThread());

    // Remembered because the flag belongs to the process and other tests may rely on it.
    const bool before = IsMultiThread();
    SetMultiThread();
    EXPECT_TRUE(IsMultiThread());
    SetMultiThread(false);
    EXPECT_FALSE(IsMultiThread());
    SetMultiThread(before);
}

} // namespace
