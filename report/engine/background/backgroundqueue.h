#pragma once
// TppBackgroundPrintQueue: the background print jobs in arrival order; the first runs, on
// one worker at a time. Requests change on the main thread only. The running job's worker
// shares its request, so a flush only cancels it; the next job starts when it has ended.

#include "platform/core/threads.h"
#include "platform/ui/thread.h"
#include "report/engine/background/backgroundrequest.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class TppBackgroundPrintThread;

class TppBackgroundPrintQueue {
public:
    TppBackgroundPrintQueue();
    // Cancels the running job and waits for its worker.
    ~TppBackgroundPrintQueue();
    TppBackgroundPrintQueue(const TppBackgroundPrintQueue&) = delete;
    TppBackgroundPrintQueue& operator=(const TppBackgroundPrintQueue&) = delete;

    // A missing request is recorded as the queue's error. The job starts at once when no
    // other runs.
    void Add(const TppBackgroundPrintRequestRef& request);
    // Cancels the running job and drops every request.
    void Flush();
    // Flush, then wait for the worker to end; nothing starts afterwards.
    void Shutdown();

    int Count() const;
    TppBackgroundPrintRequestRef Requests(int index) const;
    TppBackgroundPrintThread* CurrentThread() const { return current_; }
    bool Flushing() const { return flushing_; }

    bool Error() const { return !errors_.isEmpty(); }
    QString ErrorMessage() const { return errors_.join(QLatin1Char('\n')); }
    void ClearError() { errors_.clear(); }
    void SetError(const QString& message) { errors_ << message; }

    TThreadPriority ThreadPriority() const { return priority_; }
    void SetThreadPriority(TThreadPriority value) { priority_ = value; }
    // How long a worker's report copy may take before the job reports it (see the thread).
    void SetContainerWait(int sliceMs, int slices);

    // Told on the main thread whenever a job ended.
    std::function<void()> OnQueueChanged;

    // The worker's end handler, run on the main thread.
    void PrintingThreadTerminateEvent(TObject* sender);

private:
    void StartNext();
    // Frees the workers that have ended (with wait, also those still finishing).
    void FreeEndedThreads(bool wait = false);

    mutable TCriticalSection lock_;
    std::deque<TppBackgroundPrintRequestRef> requests_;
    TppBackgroundPrintThread* current_ = nullptr;
    std::vector<TppBackgroundPrintThread*> ended_;
    // The worker whose end handler runs now.
    TppBackgroundPrintThread* ending_ = nullptr;
    TThreadPriority priority_ = tpLowest;
    bool flushing_ = false;
    bool shuttingDown_ = false;
    QStringList errors_;
    int sliceMs_ = 250;
    int slices_ = 40;
};
