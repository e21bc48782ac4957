/*
 * Turns a report's print call into a queued job and passes the queue's results on to the program.
 * Print copies the report into a request and queues it; when a worker ends, the queue calls
 * QueueChanged, which reports errors first and the finished job after them. Start-up creates the
 * one manager and installs the hook that leads producers to Print; shutdown takes both away.
 */
#include "report/engine/background/backgroundmanager.h"

#include "platform/core/exceptions.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/errors.h"
#include "report/model/producer/producer.h"
#include "report/model/report/customreport.h"

#include <memory>

RL_DEFINE_CLASS(TppBackgroundPrintManager) {}

TppBackgroundPrintManager::TppBackgroundPrintManager() {
    queue_.OnQueueChanged = [this] { QueueChanged(); };
}

TppBackgroundPrintManager::~TppBackgroundPrintManager() {
    queue_.Shutdown();
}

void TppBackgroundPrintManager::Print(TObject* report, TppPageRequest* pageRequest,
                                      const QString& textFileName, const QString& archiveFileName,
                                      const QString& deviceType) {
    TCriticalSectionLock guard(lock_);
    // A null report fails this cast too, hence the text for nil.
    if (!dynamic_cast<TppCustomReport*>(report))
        throw EBackgroundPrintError(
            QStringLiteral("TppBackgroundPrintManager.Print: Background printing not supported "
                           "for ") +
            (report ? report->ClassName() : QStringLiteral("nil")));
    auto request = std::make_shared<TppBackgroundPrintRequest>(report, pageRequest, deviceType,
                                                               textFileName, archiveFileName);
    queue_.Add(request);
}

void TppBackgroundPrintManager::Flush() {
    TCriticalSectionLock guard(lock_);
    queue_.Flush();
}

int TppBackgroundPrintManager::RequestCount() const {
    TCriticalSectionLock guard(lock_);
    return queue_.Count();
}

void TppBackgroundPrintManager::QueueChanged() {
    if (queue_.Error()) {
        const QString message = queue_.ErrorMessage();
        // Cleared before the handler or the box runs, so that a job ending meanwhile does not
        // report this text again.
        queue_.ClearError();
        if (OnJobError)
            OnJobError(this, EBackgroundPrintError(message));
        else
            MessageDlg(message, mtWarning, {mbOK});
    }
    if (OnJobDone) OnJobDone(this);
    // The ended job is already out of the queue: with two queued, the first end leaves Count at 1
    // and the second at 0, which raises OnAllJobsDone.
    if (queue_.Count() == 0 && OnAllJobsDone) OnAllJobsDone(this);
}

namespace {

TppBackgroundPrintManager* manager = nullptr;

void PrintInBackground(TppProducer* producer, TppPageRequest* pageRequest,
                       const QString& deviceType, const QString& textFileName,
                       const QString& archiveFileName) {
    if (!manager)
        throw EBackgroundPrintError(QStringLiteral(
            "TppBackgroundPrintManager.Print: Background printing has been shut down."));
    // Print takes the device type last, the hook takes it before the file names; all are strings,
    // so a swap would still compile.
    manager->Print(producer, pageRequest, textFileName, archiveFileName, deviceType);
}

} // namespace

TppBackgroundPrintManager* ppBackgroundPrintManager() {
    return manager;
}

void ppBackgroundPrintStartup() {
    if (!manager) manager = NewObject<TppBackgroundPrintManager>();
    ppBackgroundPrintHook = &PrintInBackground;
}

void ppBackgroundPrintShutdown() {
    // The hook goes first, so that no report comes in while the destructor waits for the running
    // worker.
    if (ppBackgroundPrintHook == &PrintInBackground) ppBackgroundPrintHook = nullptr;
    FreeAndNil(manager);
}
