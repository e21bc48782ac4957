/*
 * Runs a TThread's Execute on a std::thread and carries calls from other threads to the main one.
 * Synchronize and Queue put a call in the shared queue; the main thread takes it out in
 * CheckSynchronize, reached from its event loop or while it waits in WaitFor. A started thread
 * passes through Execute, DoTerminate and the finished_ mark, and last frees itself if
 * FreeOnTerminate asks for it.
 */
#include "platform/ui/thread.h"

#include "platform/core/exceptions.h"
#include "platform/core/threads.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <deque>
#include <sys/resource.h>
#include <unistd.h>

RL_DEFINE_CLASS(TThread) {
    b.Abstract();
}

namespace {

// Shared by the queue and a waiting poster. Error is written before Done is set under the queue's
// lock, so the poster may read it once it has seen Done. With Wait false an exception is dropped,
// as nobody waits to take it.
struct TSyncCall {
    TThreadMethod Method;
    bool Wait = false;
    bool Done = false;
    std::exception_ptr Error;
};

struct TSyncQueue {
    std::mutex Lock;
    std::condition_variable Ran;
    std::deque<std::shared_ptr<TSyncCall>> Calls;
};

TSyncQueue& SyncQueue() {
    static TSyncQueue queue;
    return queue;
}

// Wakes the main thread's loop so it gets to CheckSynchronize.
void WakeMainThread() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { CheckSynchronize(); }, Qt::QueuedConnection);
}

void Post(const std::shared_ptr<TSyncCall>& call) {
    auto& q = SyncQueue();
    {
        std::lock_guard guard(q.Lock);
        q.Calls.push_back(call);
    }
    q.Ran.notify_all(); // a main thread in WaitFor listens here too
    WakeMainThread();
}

} // namespace

bool CheckSynchronize() {
    if (!IsMainThread()) return false;
    auto& q = SyncQueue();
    bool any = false;
    for (;;) {
        std::shared_ptr<TSyncCall> call;
        {
            std::lock_guard guard(q.Lock);
            if (q.Calls.empty()) break;
            call = q.Calls.front();
            q.Calls.pop_front();
        }
        any = true;
        try {
            // Runs without the lock, so other threads can post meanwhile; the loop takes those
            // calls too before it ends.
            call->Method();
        } catch (...) {
            if (call->Wait) call->Error = std::current_exception();
        }
        {
            std::lock_guard guard(q.Lock);
            call->Done = true;
        }
        q.Ran.notify_all();
    }
    return any;
}

void TThread::Synchronize(const TThreadMethod& method) {
    // Queued and waited for here, the call would never run, since only this thread can run it.
    if (IsMainThread()) {
        method();
        return;
    }
    auto call = std::make_shared<TSyncCall>();
    call->Method = method;
    call->Wait = true;
    Post(call);
    auto& q = SyncQueue();
    {
        std::unique_lock lock(q.Lock);
        q.Ran.wait(lock, [&] { return call->Done; });
    }
    if (call->Error) std::rethrow_exception(call->Error);
}

void TThread::Queue(TThreadMethod method) {
    if (IsMainThread()) {
        method();
        return;
    }
    auto call = std::make_shared<TSyncCall>();
    call->Method = std::move(method);
    Post(call);
}

int NiceValueOf(TThreadPriority priority) {
    switch (priority) {
    case tpIdle:
        return 19;
    case tpLowest:
        return 2;
    case tpLower:
        return 1;
    default:
        return 0;
    }
}

void TThread::ApplyPriority() const {
    // Relative to the process, as the platform's thread priorities are to its class.
    const int process = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    // gettid() names the calling thread, so this has to run on the thread it is meant for. With
    // the process at 5, tpLowest gives 7 and tpIdle is held to 19 instead of 24.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()),
                std::min(19, process + NiceValueOf(priority_)));
}

TThread::TThread(bool createSuspended) : startWhenMade_(!createSuspended) {}

void TThread::AfterConstruction() {
    inherited::AfterConstruction();
    // Started from the constructor, the thread could call Execute before the derived class was
    // built.
    if (startWhenMade_ && !started_) Start();
}

TThread::~TThread() {
    if (thread_.joinable()) {
        if (std::this_thread::get_id() == thread_.get_id()) {
            thread_.detach(); // freed by its own thread at the end (FreeOnTerminate)
        } else {
            Terminate();
            // The destructor may not hand control back before the thread is gone.
            freeOnTerminate_ = false;
            // WaitFor comes before join because on the main thread it still runs queued calls; a
            // bare join would hang on a thread blocked in Synchronize.
            WaitFor();
            thread_.join();
        }
    }
}

void TThread::Start() {
    if (started_)
        throw EInvalidOperation(QStringLiteral("Cannot call Start on a running or "
                                               "suspended thread"));
    started_ = true;
    SetMultiThread(true);
    // Counted from here, so that nobody between now and Execute takes it for idle.
    ThreadStartsWork();
    std::lock_guard guard(mutex_);
    // Run waits for this lock, so thread_ is set before the thread can free itself.
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        ThreadEndsWork();
        throw;
    }
    id_ = thread_.get_id();
}

bool TThread::Finished() const {
    std::lock_guard guard(mutex_);
    return finished_;
}

void TThread::Run() {
    { std::lock_guard gate(mutex_); }
    try {
        Execute();
    } catch (...) {
        // An exception that leaves a std::thread's function ends the program, so it is kept here.
        // One from DoTerminate is kept only if Execute left none.
        fatal_ = std::current_exception();
    }
    ThreadEndsWork();
    try {
        DoTerminate();
    } catch (...) {
        if (!fatal_) fatal_ = std::current_exception();
    }
    const bool freeSelf = freeOnTerminate_;
    {
        std::lock_guard guard(mutex_);
        // Set after DoTerminate, so that WaitFor returns only once OnTerminate has run.
        finished_ = true;
    }
    done_.notify_all();
    // Wakes a main thread that waits in WaitFor.
    SyncQueue().Ran.notify_all();
    if (freeSelf) Free();
}

void TThread::DoTerminate() {
    if (OnTerminate) Synchronize([this] { OnTerminate(this); });
}

int TThread::WaitFor() {
    if (freeOnTerminate_)
        throw EInvalidOperation(QStringLiteral("Cannot call WaitFor on a thread that frees "
                                               "itself"));
    if (!started_) return returnValue_;
    if (IsMainThread()) {
        auto& q = SyncQueue();
        for (;;) {
            CheckSynchronize();
            if (Finished()) break;
            std::unique_lock lock(q.Lock);
            // finished_ is not guarded by q.Lock, so its signal can fall between the test and the
            // wait; the 50 ms limit bounds that delay. Finished() takes mutex_ under q.Lock here,
            // so code that holds mutex_ must not take q.Lock.
            q.Ran.wait_for(lock, std::chrono::milliseconds(50),
                           [&] { return !q.Calls.empty() || Finished(); });
        }
    } else {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return finished_; });
    }
    return returnValue_;
}
