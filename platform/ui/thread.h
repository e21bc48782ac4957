#pragma once
// Worker threads with calls into the main thread. A worker's Synchronize waits until the
// main thread ran the call: from its message loop, ProcessMessages, a modal loop, or a
// WaitFor on the main thread.

#include "platform/core/events.h"
#include "platform/core/object.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

enum TThreadPriority {
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical
};

// The nice value that stands for a priority. One step of the platform's scale is one step of
// nice, so the lowest priority (two below normal) is nice 2: a worker at nice 19 got almost
// no processor beside other busy programs. Idle is the weakest; raising a thread above
// normal needs privileges and is left out.
int NiceValueOf(TThreadPriority priority);

using TThreadMethod = std::function<void()>;

class TThread : public TObject {
    RL_CLASS(TThread, TObject)
public:
    // A thread not made suspended starts once the whole object is made (AfterConstruction),
    // never while a derived class's members are still being constructed.
    explicit TThread(bool createSuspended);

    // Starts a thread made suspended; EInvalidOperation when it already started.
    void Start();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Finished() const;
    bool Suspended() const { return !started_; }
    // Waits for the end of Execute and returns ReturnValue; on the main thread it runs
    // synchronised calls meanwhile. EInvalidOperation for a FreeOnTerminate thread.
    int WaitFor();

    bool FreeOnTerminate() const { return freeOnTerminate_; }
    void SetFreeOnTerminate(bool value) { freeOnTerminate_ = value; }
    // Threads start at the process's priority; ApplyPriority, called by the thread itself,
    // lowers it by the nice value of Priority.
    TThreadPriority Priority() const { return priority_; }
    void SetPriority(TThreadPriority value) { priority_ = value; }
    void ApplyPriority() const;
    int ReturnValue() const { return returnValue_; }
    // The exception that ended Execute, if any.
    std::exception_ptr FatalException() const { return fatal_; }
    std::thread::id ThreadID() const { return id_; }

    // Runs on the main thread after Execute ended.
    TNotifyEvent OnTerminate;

    // Runs method on the main thread and waits for it; its exception comes back here.
    static void Synchronize(const TThreadMethod& method);
    // Runs method on the main thread later, without waiting.
    static void Queue(TThreadMethod method);

    void AfterConstruction() override;

protected:
    ~TThread() override;
    virtual void Execute() = 0;
    virtual void DoTerminate();
    void SetReturnValue(int value) { returnValue_ = value; }

private:
    void Run();

    std::thread thread_;
    std::thread::id id_;
    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::atomic<bool> terminated_{false};
    bool startWhenMade_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool freeOnTerminate_ = false;
    TThreadPriority priority_ = tpNormal;
    int returnValue_ = 0;
    std::exception_ptr fatal_;
};

// Runs the calls that workers handed to the main thread; true when one ran. Only the
// main thread runs them.
bool CheckSynchronize();
