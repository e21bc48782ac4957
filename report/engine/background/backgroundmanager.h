#pragma once
// TppBackgroundPrintManager: the one entry of background printing. A report whose
// background print settings are active hands its job here (through the producer's
// background print hook); the job's errors come back through OnJobError, or a warning box
// without a handler, when the job has ended.

#include "platform/core/events.h"
#include "platform/core/object.h"
#include "platform/core/threads.h"
#include "report/engine/background/backgroundqueue.h"

#include <QString>

class Exception;
class TppPageRequest;

using TppBackgroundJobErrorEvent = TEvent<void(TObject* Sender, const Exception& E)>;

class TppBackgroundPrintManager : public TObject {
    RL_CLASS(TppBackgroundPrintManager, TObject)
public:
    TppBackgroundPrintManager();

    // Queues the report's job, as the report is at this call, and returns without waiting
    // for its worker. A report that cannot print in the background raises
    // EBackgroundPrintError; the jobs queued before stay.
    void Print(TObject* report, TppPageRequest* pageRequest, const QString& textFileName,
               const QString& archiveFileName, const QString& deviceType);
    void Flush();
    int RequestCount() const;
    TppBackgroundPrintQueue* Queue() { return &queue_; }

    TppBackgroundJobErrorEvent OnJobError;
    TNotifyEvent OnJobDone;
    TNotifyEvent OnAllJobsDone;

protected:
    ~TppBackgroundPrintManager() override;

private:
    void QueueChanged();

    mutable TCriticalSection lock_;
    TppBackgroundPrintQueue queue_;
};

// The program's manager; none before the start-up and after the shutdown.
TppBackgroundPrintManager* ppBackgroundPrintManager();
// Makes the manager and gives reports their background print hook.
void ppBackgroundPrintStartup();
// Cancels the running job, waits for its worker and frees the manager.
void ppBackgroundPrintShutdown();
