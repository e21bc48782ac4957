#pragma once
// The worker of one background print job, and the event it signals when the report copy
// exists. The main thread hands the worker the request, whose template stream already holds
// the report as it was at Print time, and returns at once; the copy, the generation and the
// output are made in the worker, the generation at the lowest priority (a nice value of the
// worker's own thread).

#include "platform/ui/thread.h"
#include "report/engine/background/backgroundrequest.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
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

    // Main thread: starts the worker on the request without waiting for it. A report copy
    // that takes longer than the container wait to make is recorded as an error of the job,
    // which goes on.
    void PrintInBackground(const TppBackgroundPrintRequestRef& request);
    // The time the copy may take: sliceMs times slices (250 ms and 40 by default).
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
    void ContainerCreatedEvent();
    void Work();

    TppBackgroundPrintRequestRef request_;
    std::atomic<bool> containerCreated_{false};
    std::atomic<bool> printing_{false};
    TppThreadSync sync_;
    std::chrono::steady_clock::time_point startedAt_;
    mutable std::mutex errorLock_;
    QStringList errors_;
    int sliceMs_ = 250;
    int slices_ = 40;
};
