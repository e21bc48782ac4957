/*
 * Prints small reports in the background and records what the print manager reports back. SetUp
 * resets the shared switches and hooks the manager's events and the message boxes; NewJob builds
 * an owner and lays out its report; the test prints it and waits. The switches are static atomics
 * because the worker constructs its own TbgOwner and reads them there. Waiting has to process the
 * main thread's messages, and TearDown lets the jobs end before it unhooks the handlers and frees
 * the owners.
 */
#include "background_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/core/threads.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "report/components/componentsstartup.h"
#include "report/components/data/dbtext.h"
#include "report/components/text/label.h"
#include "report/engine/background/backgroundmanager.h"
#include "report/engine/background/backgroundthread.h"
#include "report/engine/enginestartup.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/bands/band.h"
#include "report/model/modelstartup.h"
#include "report/templates/templatesstartup.h"
#include "tests/support/foundation_environment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

// Initialising this constant registers the layers from the model up to the engine. The && chain
// fixes that order and stops at the first registration that returns false.
[[maybe_unused]] static const bool started =
    rlAddLayerStartup(&ppModelStartup, &ppModelShutdown) &&
    rlAddLayerStartup(&ppComponentsStartup, &ppComponentsShutdown) &&
    rlAddLayerStartup(&ppTemplatesStartup, &ppTemplatesShutdown) &&
    rlAddLayerStartup(&ppEngineStartup, &ppEngineShutdown);

RL_DEFINE_CLASS(TbgMark) {}

RL_DEFINE_CLASS(TbgOwner) {}

RL_DEFINE_CLASS(TbgPipeline) {}

// Adds the count asked for, before the inherited move, so a backward move subtracts. On Linux
// getpriority accepts a thread id, which gives the nice value of the worker itself; the main
// thread leaves the last value alone.
int TbgPipeline::MoveBy(int count) {
    moved += count;
    if (!IsMainThread()) niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return inherited::MoveBy(count);
}

// Runs for the tests' owners and for the worker's. The delay comes before the failure, so both can
// be combined, and an owner that fails does not count towards forgetMarkAt.
TbgOwner::TbgOwner(TComponent* owner) : TComponent(owner) {
    if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
    if (failCreate) throw EInvalidOperation(QStringLiteral("The window cannot be made."));
    // With 3 set, the next two owners bring it to 2 and 1, and the third reaches 0 and unregisters
    // the class. At 0 the countdown rests.
    if (forgetMarkAt > 0 && --forgetMarkAt == 0) UnRegisterClass(TbgMark::StaticClass());
    pipeline_ = NewObject<TbgPipeline>(this);
    pipeline_->SetName(QStringLiteral("plNumbers"));
    pipeline_->AddField(QStringLiteral("Name"));
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 1; i <= records; ++i)
        rows.push_back({Variant(QStringLiteral("Record %1").arg(i))});
    pipeline_->SetRecords(std::move(rows));
    // The name is taken by a plain component and Report() stays null. NewJob uses the report at
    // once, so a test sets this switch after calling it.
    if (noReport) {
        NewObject<TComponent>(this)->SetName(QStringLiteral("rptJob"));
        return;
    }
    report_ = NewObject<TppReport>(this);
    report_->SetName(QStringLiteral("rptJob"));
    report_->SetDataPipeline(pipeline_);
}

void TbgOwner::ResetSwitches() {
    records = 5;
    failCreate = false;
    delayMs = 0;
    noReport = false;
    forgetMarkAt = 0;
}

// TbgMark is registered anew for each test, as TearDown or the countdown has removed it. A failed
// assertion here skips the test's body.
void BackgroundTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    TbgOwner::ResetSwitches();
    RegisterClass(TbgMark::StaticClass());
    TppBackgroundPrintManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    // The handlers capture this fixture, so TearDown must clear them before it is destroyed.
    manager->OnJobDone = TNotifyEvent::FromFunction([this](TObject*) { told << "done"; });
    manager->OnAllJobsDone = TNotifyEvent::FromFunction([this](TObject*) { told << "all done"; });
    manager->OnJobError = TppBackgroundJobErrorEvent::FromFunction(
        [this](TObject*, const Exception& e) { told << QStringLiteral("error: ") + e.Message(); });
    // Answers OK at once and keeps the text, so no box waits for a user.
    TMessageService::SetHandler([this](const TMessageRequest& request) {
        warnings << request.Text;
        return static_cast<int>(mrOk);
    });
}

void BackgroundTest::TearDown() {
    TppBackgroundPrintManager* manager = Manager();
    if (manager) {
        manager->Flush();
        WaitForJobs();
        manager->OnJobDone = nullptr;
        manager->OnAllJobsDone = nullptr;
        manager->OnJobError = nullptr;
    }
    TMessageService::SetHandler(nullptr);
    owners.clear();
    UnRegisterClass(TbgMark::StaticClass());
    TbgOwner::ResetSwitches();
}

TppBackgroundPrintManager* BackgroundTest::Manager() {
    return ppBackgroundPrintManager();
}

// The owner stays in owners until TearDown, which keeps the returned report valid. The band and
// text are added outside TbgOwner's constructor, so an owner made again from the class has them
// only through the template.
TppReport* BackgroundTest::NewJob(const QString& deviceType) {
    owners.emplace_back(NewObject<TbgOwner>(nullptr));
    TbgOwner* owner = owners.back().get();
    TppReport* report = owner->Report();
    TppBand* detail = report->CreateBand(ppbtDetail, 0);
    detail->SetmmHeight(6000);
    detail->SetSave(true);
    auto* text = NewObject<TppDBText>(owner);
    text->SetName(QStringLiteral("txtName"));
    text->SetBand(detail);
    text->SetBounds(0, 0, 60000, 5000);
    text->SetDataPipeline(owner->Pipeline());
    text->SetDataField(QStringLiteral("Name"));
    text->SetSave(true);
    report->SetShowPrintDialog(false);
    report->SetShowCancelDialog(false);
    report->SetDeviceType(deviceType);
    // The new owner is already counted, so the first job writes job1.txt and no two jobs of a test
    // share a file.
    if (deviceType != QLatin1String("Printer"))
        report->SetTextFileName(dir.filePath(QStringLiteral("job%1.txt").arg(owners.size())));
    report->BackgroundPrintSettings()->SetEnabled(true);
    report->BackgroundPrintSettings()->SetActive(true);
    return report;
}

// A file that cannot be opened gives the same empty text as an empty one.
QString BackgroundTest::TextOf(TppReport* report) const {
    QFile file(report->TextFileName());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The condition is tested before the deadline, so one that already holds succeeds even with no
// time left.
bool BackgroundTest::WaitUntil(const std::function<bool()>& done, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        Application()->ProcessMessages();
        QThread::msleep(2);
    }
    return true;
}

bool BackgroundTest::WaitForCopy(int milliseconds) {
    return WaitUntil(
        [] {
            // Fetched again on each poll, since the job may end in between; no current thread also
            // counts as done.
            TppBackgroundPrintThread* thread = Manager()->Queue()->CurrentThread();
            return !thread || thread->ContainerCreated();
        },
        milliseconds);
}

bool BackgroundTest::WaitForJobs(int milliseconds) {
    TppBackgroundPrintManager* manager = Manager();
    // Both must hold: no request is left and no thread is still at work on one.
    return WaitUntil(
        [manager] { return manager->RequestCount() == 0 && !manager->Queue()->CurrentThread(); },
        milliseconds);
}
