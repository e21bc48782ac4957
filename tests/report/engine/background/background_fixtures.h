#pragma once
// What the background printing tests share: an owner the worker can make again from its
// class (a pipeline of numbered records and an empty report, whose layout comes from the
// template), switches that make that owner fail or slow, and a fixture that prints reports
// of such owners in the background and waits for their jobs on the main thread.

#include "platform/core/component.h"
#include "report/components/text/label.h"
#include "report/model/report/report.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>

#include "tests/support/test_pipeline.h"

class TppBackgroundPrintManager;

// Counts the records the reports of the tests have moved over, on any thread.
class TbgPipeline : public TppTestPipeline {
    RL_CLASS(TbgPipeline, TppTestPipeline)
public:
    explicit TbgPipeline(TComponent* owner) : TppTestPipeline(owner) {}
    int MoveBy(int count) override;
    static inline std::atomic<int> moved{0};
    // The nice value of the worker thread that last moved over records.
    static inline std::atomic<int> niceness{0};
};

class TbgOwner : public TComponent {
    RL_CLASS(TbgOwner, TComponent)
public:
    explicit TbgOwner(TComponent* owner);

    TppReport* Report() const { return report_; }
    TbgPipeline* Pipeline() const { return pipeline_; }

    // Read by the owners the worker makes.
    static inline std::atomic<int> records{5};
    // The constructor raises EInvalidOperation "The window cannot be made." when set.
    static inline std::atomic<bool> failCreate{false};
    // The constructor sleeps so long first.
    static inline std::atomic<int> delayMs{0};
    // The component named "rptJob" is no report.
    static inline std::atomic<bool> noReport{false};
    // Counts down with each owner made; the one that brings it to 0 unregisters TbgMark, so
    // that a template holding one cannot load.
    static inline std::atomic<int> forgetMarkAt{0};
    static void ResetSwitches();

private:
    TbgPipeline* pipeline_ = nullptr;
    TppReport* report_ = nullptr;
};

// A label class of the tests' own, for templates the worker cannot read.
class TbgMark : public TppLabel {
    RL_CLASS(TbgMark, TppLabel)
public:
    explicit TbgMark(TComponent* owner) : TppLabel(owner) {}
};

class BackgroundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new owner whose report prints each record as "Record N" to the device given
    // (a text file in the test's folder unless the device is "Printer"), in the
    // background, without dialogs.
    TppReport* NewJob(const QString& deviceType = QStringLiteral("TextFile"));
    // The report's text file.
    QString TextOf(TppReport* report) const;
    // Processes events until done holds; false after the time.
    static bool WaitUntil(const std::function<bool()>& done, int milliseconds = 60000);
    // Until every queued job has ended.
    bool WaitForJobs(int milliseconds = 60000);
    // Until the running job's worker has made its report copy (or failed to): a Print
    // returns before, so the owner switches it reads stay set until then.
    bool WaitForCopy(int milliseconds = 60000);
    static TppBackgroundPrintManager* Manager();

    QTemporaryDir dir;
    std::vector<TOwned<TbgOwner>> owners;
    // What the manager told, in order: "done", "all done", "error: <message>".
    QStringList told;
    // The warning boxes shown.
    QStringList warnings;
    bool errorHandler = true;
};
