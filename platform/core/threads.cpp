/*
 * Grants a nested read/write lock and keeps process-wide facts about threads. One mutex guards the
 * lock's state, and one condition variable wakes readers and writers alike to test their own
 * conditions again. Reads are counted per thread and the write has a single owner, so a Begin and
 * its End must run on the same thread. The main-thread id, multi-thread flag and worker count are
 * independent atomics.
 */
#include "platform/core/threads.h"

#include <atomic>

// ---------------------------------------------------------------------------------------
// TMultiReadExclusiveWriteSynchronizer

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
    std::unique_lock lock(mutex_);
    const auto me = std::this_thread::get_id();
    auto it = readers_.find(me);
    // A thread already inside never waits: no writer can be granted before it leaves.
    if (writer_ == me || it != readers_.end()) {
        // Creates the entry at 0 first when a writer takes its first read lock.
        ++readers_[me];
        return;
    }
    // Waiting writers go first, so that a stream of readers cannot starve them.
    changed_.wait(lock, [&] { return writer_ == std::thread::id() && waitingWriters_ == 0; });
    ++readers_[me];
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
    std::lock_guard lock(mutex_);
    auto it = readers_.find(std::this_thread::get_id());
    // An EndRead without a matching BeginRead is ignored.
    if (it == readers_.end()) return;
    if (--it->second == 0) {
        readers_.erase(it);
        changed_.notify_all();
    }
}

bool TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
    std::unique_lock lock(mutex_);
    const auto me = std::this_thread::get_id();
    if (writer_ == me) {
        ++writeDepth_;
        return true;
    }
    // Sampled before waiting. If it is 7 here and 8 at the grant, another writer got in between
    // and the result is false.
    const unsigned long revision = writeRevision_;
    int ownReads = 0;
    if (auto it = readers_.find(me); it != readers_.end()) {
        ownReads = it->second;
        readers_.erase(it);
        changed_.notify_all(); // another reader waiting to write may now be alone
    }
    ++waitingWriters_;
    // Needs the reader map empty, which is why this thread's own entry was taken out above.
    changed_.wait(lock, [&] { return writer_ == std::thread::id() && readers_.empty(); });
    --waitingWriters_;
    writer_ = me;
    writeDepth_ = 1;
    // Puts the set-aside count back, so the caller's later EndRead calls still match and its read
    // locks outlive EndWrite.
    if (ownReads > 0) readers_[me] = ownReads;
    const bool unchanged = revision == writeRevision_;
    // Counted after the comparison, so a thread's own write never makes its own result false.
    ++writeRevision_;
    return unchanged;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
    std::lock_guard lock(mutex_);
    if (writer_ != std::this_thread::get_id()) return;
    if (--writeDepth_ == 0) {
        writer_ = std::thread::id();
        // Wakes everyone, because readers and writers wait on the same variable.
        changed_.notify_all();
    }
}

bool TMultiReadExclusiveWriteSynchronizer::IsWriter() const {
    std::lock_guard lock(mutex_);
    return writer_ == std::this_thread::get_id();
}

int TMultiReadExclusiveWriteSynchronizer::ReadDepth() const {
    std::lock_guard lock(mutex_);
    auto it = readers_.find(std::this_thread::get_id());
    return it == readers_.end() ? 0 : it->second;
}

TMultiReadExclusiveWriteSynchronizer& GlobalNameSpace() {
    // Never destroyed, so that objects freed at exit may still take it.
    static auto* sync = new TMultiReadExclusiveWriteSynchronizer;
    return *sync;
}

// ---------------------------------------------------------------------------------------
// Main thread and multi-threading flag

namespace {

std::atomic<std::thread::id>& MainThreadSlot() {
    // Being a function-local static, it is ready even if another file's initialiser asks first.
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}

// Static initialisation runs on the thread that starts the program.
[[maybe_unused]] const bool kMainThreadCaptured = (MainThreadSlot(), true);

std::atomic<bool> multiThread{false};
std::atomic<int> runningThreads{0};

} // namespace

std::thread::id MainThreadID() {
    return MainThreadSlot().load();
}

bool IsMainThread() {
    return std::this_thread::get_id() == MainThreadID();
}

void SetMainThread() {
    MainThreadSlot().store(std::this_thread::get_id());
}

bool IsMultiThread() {
    return multiThread.load();
}

void SetMultiThread(bool value) {
    multiThread.store(value);
}

int RunningThreadCount() {
    return runningThreads.load();
}

void ThreadStartsWork() {
    // Must be paired with ThreadEndsWork, as nothing here stops the count from drifting; the
    // multi-thread flag is not touched.
    ++runningThreads;
}

void ThreadEndsWork() {
    --runningThreads;
}
