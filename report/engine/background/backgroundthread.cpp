#include "report/engine/background/backgroundthread.h"

#include "platform/core/exceptions.h"
#include "platform/ui/application.h"
#include "report/engine/background/reportgenerator.h"
#include "report/foundation/errors.h"
#include "report/foundation/utils.h"

#include <QScopeGuard>
#include <algorithm>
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
    containerCreated_ = false;
    request_ = request;
    Start();
    if (WaitForContainer()) return;
    sync_.ResetEvent();
    AddError(QStringLiteral("TppBackgroundPrintThread.PrintInBackground: ") +
             QString::number(sliceMs_ * slices_ / 1000.0) +
             QStringLiteral(" second timeout exceeded for background printing thread to create "
                            "report container"));
}

bool TppBackgroundPrintThread::WaitForContainer() {
    // Messages are handled every few milliseconds within each slice, so that the main
    // thread's loop never stalls for a whole slice.
    constexpr int kStepMs = 10;
    for (int i = 0; i < slices_; ++i) {
        for (int waited = 0; waited < sliceMs_; waited += kStepMs) {
            if (sync_.WaitFor(std::min(kStepMs, sliceMs_ - waited)) || containerCreated_)
                return true;
            Application()->ProcessMessages();
        }
    }
    return containerCreated_;
}

void TppBackgroundPrintThread::ContainerCreatedEvent() {
    // Runs on the worker. Until now it held the component-name lock that the main thread
    // may wait for; only the generation runs at the lowest priority, so that a busy machine
    // does not keep the main thread waiting behind it.
    if (!containerCreated_.exchange(true)) ApplyPriority();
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
