#pragma once
// The worker of one background print job, and the event it signals when the report copy
// exists. The main thread starts the worker and waits (processing messages) only until
// then; generation and output run in the worker at the lowest priority (a nice value of
// the worker's own thread).

#include "platform/ui/thread.h"
#include "report/engine/background/backgroundrequest.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>

// An auto-reset event, not signalled at first. Each worker has its own, so no other job's
// or process's signal can end a wait.
class TppThreadSync {
public:
    void SetEvent();
    void ResetEvent();
    // True when it was signalled within the time (and is then reset).
    bool WaitFor(int milliseconds);

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

class TppBackgroundPrintThread : public TThread {
    RL_CLASS(TppBackgroundPrintThread, TThread)
public:
    explicit TppBackgroundPrintThread(bool createSuspended);

    // Main thread: starts the worker on the request and waits for the report copy. A wait
    // that runs out is recorded as an error of the job, which goes on.
    void PrintInBackground(const TppBackgroundPrintRequestRef& request);
    // The wait: slices of sliceMs, at most slices of them (250 ms and 40 by default).
    void SetContainerWait(int sliceMs, int slices);

    const TppBackgroundPrintRequestRef& Request() const { return request_; }
    bool ContainerCreated() const { return containerCreated_; }
    bool IsPrinting() const { return printing_; }
    TppThreadSync& ThreadSync() { return sync_; }

    // Every message recorded, the main thread's and the worker's, one a line.
    bool Error() const;
    QString ErrorMessage() const;
    void AddError(const QString& message);

    // Stops the job: what has not begun is left out, the report stops at its next page.
    void CancelJob();

protected:
    void Execute() override;

private:
    bool WaitForContainer();
    void ContainerCreatedEvent();
    void Work();

    TppBackgroundPrintRequestRef request_;
    std::atomic<bool> containerCreated_{false};
    std::atomic<bool> printing_{false};
    TppThreadSync sync_;
    mutable std::mutex errorLock_;
    QStringList errors_;
    int sliceMs_ = 250;
    int slices_ = 40;
};
