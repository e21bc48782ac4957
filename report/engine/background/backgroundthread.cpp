#include "report/engine/background/backgroundthread.h"

#include "platform/core/exceptions.h"
#include "report/engine/background/reportgenerator.h"
#include "report/foundation/errors.h"
#include "report/foundation/utils.h"

#include <QScopeGuard>
#include <chrono>
#include <exception>

// --- TppThreadSync ------------------------------------------------------------------------------

void TppThreadSync::SetEvent() {
    {
        std::lock_guard guard(lock_);
        signalled_ = true;
    }
    changed_.notify_all();
}

void TppThreadSync::ResetEvent() {
    std::lock_guard guard(lock_);
    signalled_ = false;
}

bool TppThreadSync::WaitFor(int milliseconds) {
    std::unique_lock guard(lock_);
    if (!changed_.wait_for(guard, std::chrono::milliseconds(milliseconds),
                           [this] { return signalled_; }))
        return false;
    signalled_ = false;
    return true;
}

// --- TppBackgroundPrintThread -------------------------------------------------------------------

RL_DEFINE_CLASS(TppBackgroundPrintThread) {}

TppBackgroundPrintThread::TppBackgroundPrintThread(bool createSuspended)
    : TThread(createSuspended) {}

void TppBackgroundPrintThread::SetContainerWait(int sliceMs, int slices) {
    sliceMs_ = sliceMs;
    slices_ = slices;
}

void TppBackgroundPrintThread::PrintInBackground(const TppBackgroundPrintRequestRef& request) {
    // The request's stream is the report as it is now: whatever the caller changes after
    // this returns does not reach the copy, so nothing here waits for the worker.
    containerCreated_ = false;
    request_ = request;
    startedAt_ = std::chrono::steady_clock::now();
    Start();
}

void TppBackgroundPrintThread::ContainerCreatedEvent() {
    // Runs on the worker, once the copy exists or cannot be made.
    if (!containerCreated_.exchange(true)) {
        if (std::chrono::steady_clock::now() - startedAt_ >
            std::chrono::milliseconds(sliceMs_ * slices_))
            AddError(QStringLiteral("TppBackgroundPrintThread.PrintInBackground: ") +
                     QString::number(sliceMs_ * slices_ / 1000.0) +
                     QStringLiteral(" second timeout exceeded for background printing thread "
                                    "to create report container"));
        // Until now it held the component-name lock that the main thread may wait for; only
        // the generation runs at the lowest priority, so that a busy machine does not keep
        // the main thread waiting behind it.
        ApplyPriority();
    }
    sync_.SetEvent();
}

bool TppBackgroundPrintThread::Error() const {
    std::lock_guard guard(errorLock_);
    return !errors_.isEmpty();
}

QString TppBackgroundPrintThread::ErrorMessage() const {
    std::lock_guard guard(errorLock_);
    return errors_.join(QLatin1Char('\n'));
}

void TppBackgroundPrintThread::AddError(const QString& message) {
    if (message.isEmpty()) return;
    std::lock_guard guard(errorLock_);
    errors_ << message;
}

void TppBackgroundPrintThread::CancelJob() {
    if (request_) request_->Cancel();
    Terminate();
}

void TppBackgroundPrintThread::Execute() {
    // A worker that ends early must not keep the main thread waiting.
    auto release = qScopeGuard([this] { ContainerCreatedEvent(); });
    try {
        Work();
    } catch (const EBackgroundPrintError& e) {
        AddError(e.Message());
    } catch (const Exception& e) {
        AddError(QString::fromLatin1(e.ClassName()) + QStringLiteral(": ") + e.Message());
    } catch (const std::exception& e) {
        AddError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        AddError(QStringLiteral("TppBackgroundPrintThread: Unknown error"));
    }
}

void TppBackgroundPrintThread::Work() {
    if (Terminated()) return;
    TOwned<TppBackgroundReportGenerator> generator(
        NewObject<TppBackgroundReportGenerator>(nullptr));
    generator->OnContainerCreated = [this] { ContainerCreatedEvent(); };
    printing_ = true;
    ppBeginBackgroundSection();
    auto end = qScopeGuard([&] {
        if (generator->Error()) AddError(generator->ErrorMessage());
        ppEndBackgroundSection();
        printing_ = false;
        generator.reset();
    });
    if (!Terminated()) generator->ProcessRequest(request_);
}
