#pragma once
// Thread services of the platform: the recursive read/write lock behind the global
// component-name lock, critical sections, and main-thread identity.

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

// Many readers or one writer. Both kinds nest; a thread that writes may also read, and a
// reader may ask to write: it gets the lock once the other readers have left (its own
// read locks are set aside meanwhile, so two such readers do not block each other).
class TMultiReadExclusiveWriteSynchronizer {
public:
    TMultiReadExclusiveWriteSynchronizer() = default;
    TMultiReadExclusiveWriteSynchronizer(const TMultiReadExclusiveWriteSynchronizer&) = delete;
    TMultiReadExclusiveWriteSynchronizer&
    operator=(const TMultiReadExclusiveWriteSynchronizer&) = delete;

    void BeginRead();
    void EndRead();
    // False when another thread wrote between the call and the grant, so that what the
    // caller read before may be stale.
    bool BeginWrite();
    void EndWrite();

    // For diagnostics and tests.
    bool IsWriter() const;
    int ReadDepth() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::thread::id, int> readers_;
    std::thread::id writer_;
    int writeDepth_ = 0;
    int waitingWriters_ = 0;
    unsigned long writeRevision_ = 0;
};

using TMREWSync = TMultiReadExclusiveWriteSynchronizer;

// The process-wide lock that guards component names while components are created,
// renamed and read.
TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace();

class TNameSpaceReadLock {
public:
    explicit TNameSpaceReadLock(TMREWSync& sync = GlobalNameSpace()) : sync_(sync) {
        sync_.BeginRead();
    }
    ~TNameSpaceReadLock() { sync_.EndRead(); }
    TNameSpaceReadLock(const TNameSpaceReadLock&) = delete;
    TNameSpaceReadLock& operator=(const TNameSpaceReadLock&) = delete;

private:
    TMREWSync& sync_;
};

class TNameSpaceWriteLock {
public:
    explicit TNameSpaceWriteLock(TMREWSync& sync = GlobalNameSpace()) : sync_(sync) {
        sync_.BeginWrite();
    }
    ~TNameSpaceWriteLock() { sync_.EndWrite(); }
    TNameSpaceWriteLock(const TNameSpaceWriteLock&) = delete;
    TNameSpaceWriteLock& operator=(const TNameSpaceWriteLock&) = delete;

private:
    TMREWSync& sync_;
};

// A recursive mutex under the platform's name.
class TCriticalSection {
public:
    TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Acquire() { Enter(); }
    void Release() { Leave(); }
    // The standard names, so that std::scoped_lock takes two sections at once.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex mutex_;
};

class TCriticalSectionLock {
public:
    explicit TCriticalSectionLock(TCriticalSection& section) : section_(section) {
        section_.Enter();
    }
    ~TCriticalSectionLock() { section_.Leave(); }
    TCriticalSectionLock(const TCriticalSectionLock&) = delete;
    TCriticalSectionLock& operator=(const TCriticalSectionLock&) = delete;

private:
    TCriticalSection& section_;
};

// The thread that started the program, unless the application names another at start-up.
std::thread::id MainThreadID();
bool IsMainThread();
// Makes the calling thread the main thread.
void SetMainThread();

// True once the process has run a second thread of ours.
bool IsMultiThread();
void SetMultiThread(bool value = true);

// How many worker threads of ours are at work now; a thread counts itself from its start
// to the end of its work.
int RunningThreadCount();
void ThreadStartsWork();
void ThreadEndsWork();
