/*
 * Runs print jobs one after another, each on a new worker. Add starts a job if no worker is
 * current; otherwise the end handler of the current worker removes its request, puts the worker on
 * the ended list and starts the next. Ended workers are freed later, from StartNext or Shutdown,
 * because a worker cannot be freed inside its own end handler. The methods call each other with
 * lock_ held, so the lock must be re-entrant.
 */
#include "report/engine/background/backgroundqueue.h"

#include "report/engine/background/backgroundthread.h"

#include <QScopeGuard>
#include <algorithm>

TppBackgroundPrintQueue::TppBackgroundPrintQueue() = default;

TppBackgroundPrintQueue::~TppBackgroundPrintQueue() {
    Shutdown();
}

void TppBackgroundPrintQueue::SetContainerWait(int sliceMs, int slices) {
    sliceMs_ = sliceMs;
    slices_ = slices;
}

int TppBackgroundPrintQueue::Count() const {
    TCriticalSectionLock guard(lock_);
    return static_cast<int>(requests_.size());
}

TppBackgroundPrintRequestRef TppBackgroundPrintQueue::Requests(int index) const {
    TCriticalSectionLock guard(lock_);
    if (index < 0 || index >= static_cast<int>(requests_.size())) return nullptr;
    return requests_[static_cast<size_t>(index)];
}

void TppBackgroundPrintQueue::Add(const TppBackgroundPrintRequestRef& request) {
    TCriticalSectionLock guard(lock_);
    if (!request) {
        SetError(QStringLiteral(
            "TppBackgroundPrintQueue.Add: The background print request may not be nil."));
        return;
    }
    if (shuttingDown_) return;
    requests_.push_back(request);
    // A running job's request stays at the front until its worker ends, so Count includes it.
    // After a flush the cancelled worker is still current, and a job added then waits for its end.
    if (!current_) StartNext();
}

void TppBackgroundPrintQueue::StartNext() {
    TCriticalSectionLock guard(lock_);
    FreeEndedThreads();
    if (requests_.empty() || shuttingDown_) {
        current_ = nullptr;
        return;
    }
    flushing_ = false;
    auto* thread = NewObject<TppBackgroundPrintThread>(true);
    thread->SetPriority(priority_);
    thread->SetContainerWait(sliceMs_, slices_);
    // Freed by the queue once ended: a worker that freed itself could not be waited for.
    thread->SetFreeOnTerminate(false);
    thread->OnTerminate = TNotifyEvent::FromFunction(
        [this](TObject* sender) { PrintingThreadTerminateEvent(sender); });
    // The worker was created suspended; its settings, its end handler and current_ are all in
    // place before PrintInBackground starts it.
    current_ = thread;
    thread->PrintInBackground(requests_.front());
}

void TppBackgroundPrintQueue::PrintingThreadTerminateEvent(TObject* sender) {
    // Handlers can nest: if OnQueueChanged calls Shutdown, waiting for the next worker runs that
    // worker's handler inside this one. The outer worker is restored afterwards, so it is still
    // neither awaited nor freed.
    TppBackgroundPrintThread* const outer = ending_;
    ending_ = dynamic_cast<TppBackgroundPrintThread*>(sender);
    auto restore = qScopeGuard([this, outer] { ending_ = outer; });
    {
        TCriticalSectionLock guard(lock_);
        auto* thread = dynamic_cast<TppBackgroundPrintThread*>(sender);
        if (!thread) {
            SetError(QStringLiteral("TppBackgroundPrintManager.PrintingThreadTerminateEvent: "
                                    "Sender of thread OnTerminate is not a "
                                    "TppBackgroundPrintThread"));
        } else {
            // Only the ended job's own request goes: after a flush the first may be a new one.
            auto it = std::find(requests_.begin(), requests_.end(), thread->Request());
            if (it != requests_.end()) requests_.erase(it);
            if (thread->Error()) SetError(thread->ErrorMessage());
            // Listed once only, since each entry is freed.
            if (std::find(ended_.begin(), ended_.end(), thread) == ended_.end())
                ended_.push_back(thread);
            if (thread == current_) {
                current_ = nullptr;
                StartNext();
            }
        }
    }
    // Called with this handler's lock released, but with ending_ still set.
    if (!shuttingDown_ && OnQueueChanged) OnQueueChanged();
}

void TppBackgroundPrintQueue::Flush() {
    TCriticalSectionLock guard(lock_);
    flushing_ = true;
    // The worker holds its own reference to the request, so clearing the list below does not take
    // it away. Count is 0 at once, even while the cancelled job finishes its page.
    if (current_ && !current_->Terminated()) current_->CancelJob();
    requests_.clear();
    flushing_ = false;
}

void TppBackgroundPrintQueue::Shutdown() {
    TCriticalSectionLock guard(lock_);
    // Set before the wait, so that the end handler running during it starts no further job.
    shuttingDown_ = true;
    Flush();
    // The worker's end handler runs on this thread while it waits.
    if (current_ && current_ != ending_) current_->WaitFor();
    current_ = nullptr;
    // The handler that ran during the wait has put the worker on the ended list, and this call
    // frees it.
    FreeEndedThreads(true);
}

void TppBackgroundPrintQueue::FreeEndedThreads(bool wait) {
    std::vector<TppBackgroundPrintThread*> ended;
    // Works on a local list, so a worker added to ended_ during the loop does not disturb it; the
    // kept ones are appended at the end.
    ended.swap(ended_);
    std::vector<TppBackgroundPrintThread*> kept;
    for (TppBackgroundPrintThread* thread : ended) {
        // A worker inside its end handler waits for this thread: freeing it here would wait
        // for the worker in turn.
        if (thread == ending_ || (!wait && !thread->Finished()))
            kept.push_back(thread);
        else
            thread->Free();
    }
    ended_.insert(ended_.end(), kept.begin(), kept.end());
}
