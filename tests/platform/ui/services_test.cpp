/*
 * Tests the services around the forms: message boxes, timers, threads, the clipboard, modules and
 * the application's run. Message requests go to a replaceable handler, so most tests answer them
 * in code, and one opens the real box. Worker threads reach the main thread through Synchronize
 * and Queue, and a main thread blocked in WaitFor has to keep serving such calls. The Application
 * object, the handler and the module list are shared by the whole process, so a test that changes
 * them puts them back. SpinUntil lets events run until its condition holds or its time is up.
 */
#include "platform/core/exceptions.h"
#include "platform/core/threads.h"
#include "platform/ui/application.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/modules.h"
#include "platform/ui/thread.h"
#include "platform/ui/timers.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------
// Message boxes

TEST(MessageServiceTest, MessageDlgAsksTheHandlerAndReturnsItsAnswer) {
    // Takes the place of the handler that would report a box as a failure. It records each request
    // and answers with the given result.
    AnsweringMessages answers(mrNo);
    EXPECT_EQ(MessageDlg("Save changes to a.rtm?", mtConfirmation, mbYesNoCancel), mrNo);
    ASSERT_EQ(answers.requests.size(), 1u);
    const TMessageRequest& r = answers.requests[0];
    EXPECT_EQ(r.Caption, "Confirm");
    EXPECT_EQ(r.Text, "Save changes to a.rtm?");
    EXPECT_EQ(r.Type, mtConfirmation);
    EXPECT_EQ(r.Buttons, mbYesNoCancel);

    const std::pair<TMsgDlgType, const char*> captions[] = {
        {mtWarning, "Warning"}, {mtError, "Error"}, {mtInformation, "Information"}};
    for (auto [type, caption] : captions) {
        MessageDlg("x", type, TMsgDlgButtons{mbOK});
        EXPECT_EQ(answers.requests.back().Caption, caption);
    }
    // ShowMessage has no message type to take a caption from, so it uses the application's title.
    Application()->SetTitle("Trust Account Receipt Layout");
    ShowMessage("Done");
    EXPECT_EQ(answers.requests.back().Caption, "Trust Account Receipt Layout");
    EXPECT_EQ(answers.requests.back().Buttons, TMsgDlgButtons{mbOK});
    // The Application object outlives this test, so the title is cleared for those that follow.
    Application()->SetTitle(QString());
}

TEST(MessageServiceTest, ButtonsGiveThePlatformsModalResults) {
    const std::pair<TMsgDlgBtn, int> table[] = {
        {mbOK, mrOk},           {mbCancel, mrCancel},    {mbAbort, mrAbort}, {mbRetry, mrRetry},
        {mbIgnore, mrIgnore},   {mbYes, mrYes},          {mbNo, mrNo},       {mbAll, mrAll},
        {mbNoToAll, mrNoToAll}, {mbYesToAll, mrYesToAll}};
    // The button is streamed into the message so that a failure names the row.
    for (auto [button, mr] : table)
        EXPECT_EQ(ButtonModalResult(button), mr) << button;
}

// The standard box is as wide as its caption needs in a window manager's title bar (the
// caption in bold with room for an icon and two buttons) and its text needs; it offers
// neither minimise nor maximise. Qt's own guess (the caption and 50 pixels) cut "Warning" to
// "W...ng" under openbox.
TEST(MessageServiceTest, TheStandardBoxIsWideEnoughForItsCaptionAndText) {
    struct Case {
        const char* caption;
        const char* text;
    };
    const Case cases[] = {{"Warning", "Invalid Value"},
                          {"Cannot save the layout to the folder chosen", "x"},
                          {"Error", "The file .\\Vantorin.rtm is not a report template."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TMessageRequest request;
        request.Caption = QString::fromUtf8(c.caption);
        request.Text = QString::fromUtf8(c.text);
        request.Type = mtWarning;
        request.Buttons = TMsgDlgButtons{mbOK};
        int width = 0;
        int needed = 0;
        int textWidth = 0;
        bool withoutSizeButtons = false;
        QTimer timer;
        timer.setInterval(5);
        // DefaultHandler blocks until the box is closed, so the measuring is done from a timer
        // that fires inside the box's own loop. It polls until a modal widget exists, then stops
        // before closing it so that it measures once.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box) return;
            timer.stop();
            QFont bold = box->font();
            bold.setBold(true);
            const QFontMetrics title(bold);
            // The caption in bold plus three squares, for the icon and two buttons, each as wide
            // as the title font is high plus 8. With a height of 16 that adds 3 * 24 = 72 pixels
            // to the caption.
            needed = title.horizontalAdvance(request.Caption) + 3 * (title.height() + 8);
            textWidth = box->fontMetrics().horizontalAdvance(request.Text);
            width = box->width();
            withoutSizeButtons = ppDeclaredWithoutSizeButtons(box);
            // Return presses the OK button, which ends the box and makes DefaultHandler return
            // mrOk.
            QTest::keyClick(box, Qt::Key_Return);
        });
        timer.start();
        // Called directly, so the real box opens whatever handler is set.
        EXPECT_EQ(TMessageService::DefaultHandler(request), mrOk);
        EXPECT_GE(width, needed);
        EXPECT_GT(width, textWidth);
        EXPECT_TRUE(withoutSizeButtons);
    }
}

// One row: the exception's message and the text that the error box must show for it.
struct ExceptionTextCase {
    const char* message;
    const char* shown;
};

TEST(MessageServiceTest, StandardErrorBoxEndsTheMessageWithAFullStop) {
    // A stop is added when the last character has a code above that of ".", which is 0x2E. "5"
    // (0x35) and "?" (0x3F) get one. ")" (0x29) lies below and "." is not above itself, so those
    // messages stay as they are, and so does an empty one.
    const ExceptionTextCase cases[] = {
        {"Cannot open file", "Cannot open file."},
        {"Already ended.", "Already ended."},
        {"Really?", "Really?."}, // any last character after "." in code order
        {"Total (5)", "Total (5)"},
        {"Value 5", "Value 5."},
        {"", ""},
    };
    AnsweringMessages answers;
    for (const auto& c : cases) {
        Application()->ShowException(Exception(QString::fromUtf8(c.message)));
        EXPECT_EQ(answers.requests.back().Text, c.shown);
        EXPECT_EQ(answers.requests.back().Type, mtError);
    }
}

TEST(MessageServiceTest, HandledExceptionsGoToOnExceptionAndAbortIsSilent) {
    AnsweringMessages answers;
    // EAbort ends an operation without telling the user, so no request may reach the handler.
    Application()->HandleException(nullptr, std::make_exception_ptr(EAbort("quiet")));
    EXPECT_TRUE(answers.requests.empty());
    // An exception from outside the platform's own classes is shown by its what() text, with the
    // full stop added as above.
    Application()->HandleException(nullptr, std::make_exception_ptr(std::runtime_error("std")));
    ASSERT_EQ(answers.requests.size(), 1u);
    EXPECT_EQ(answers.requests[0].Text, "std.");

    QString seen;
    // While OnException is set it takes the exception instead of the box, so the number of
    // requests stays at 1.
    Application()->OnException = TExceptionEvent::FromFunction(
        [&](TObject*, const Exception& e) { seen = QString::fromUtf8(e.ClassName()); });
    Application()->HandleException(nullptr, std::make_exception_ptr(EConvertError("bad")));
    // Cleared before the test ends, because the handler refers to the local variable seen and the
    // Application lives on.
    Application()->OnException = nullptr;
    EXPECT_EQ(seen, "EConvertError");
    EXPECT_EQ(answers.requests.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Timers

TEST(TimerTest, RepeatsUntilDisabledAndFiresOnlyWithAHandler) {
    TOwned<TTimer> timer(NewObject<TTimer>(nullptr));
    EXPECT_TRUE(timer->Enabled());
    EXPECT_EQ(timer->Interval(), 1000);
    int ticks = 0;
    timer->SetInterval(5);
    timer->SetOnTimer(TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, timer.get());
        // The handler stops its own timer at the third tick, so a fourth would mean that disabling
        // came too late.
        if (++ticks == 3) timer->SetEnabled(false);
    }));
    EXPECT_TRUE(SpinUntil([&] { return ticks == 3; }));
    // A condition that is never true simply lets events run for 50 ms, time enough for several
    // more ticks of 5 ms.
    SpinUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, 3); // stopped by its handler

    timer->SetInterval(0); // a zero interval never fires
    timer->SetEnabled(true);
    SpinUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, 3);
}

TEST(TimerTest, OneShotTimerStartsAJobWhileAModalDialogIsUp) {
    // The cancel dialog's pattern: a 10 ms timer that disables itself and starts the job.
    TOwned<TForm> dialog(NewObject<TForm>(nullptr));
    TOwned<TTimer> timer(NewObject<TTimer>(dialog.get()));
    // The dialog frees its components, so the TOwned must let go or the timer would be freed
    // twice.
    timer.release(); // owned by the dialog
    auto* t = static_cast<TTimer*>(dialog->Components(0));
    // A new timer is enabled from the start, so it is switched off while being set up and enabled
    // right before ShowModal.
    t->SetEnabled(false);
    t->SetInterval(10);
    int started = 0;
    bool modalWhenStarted = false;
    t->SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) {
        t->SetEnabled(false);
        ++started;
        // Read inside the tick, to prove that the job starts with the dialog already shown as
        // modal and not before.
        modalWhenStarted = dialog->Modal() && dialog->Visible();
        // Ends ShowModal with mrOk. Without it the dialog would stay up and the test would hang.
        dialog->SetModalResult(mrOk);
    }));
    t->SetEnabled(true);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // Gives the 10 ms timer time for further ticks. started must still be 1, since the handler
    // disabled it.
    SpinUntil([] { return false; }, 50);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(modalWhenStarted);
}

TEST(TimerTest, HandlerMayFreeItsOwnTimer) {
    TTimer* timer = NewObject<TTimer>(nullptr);
    bool fired = false;
    timer->SetInterval(5);
    timer->SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) {
        fired = true;
        // The timer is freed while its own tick is still on the call stack, so the code that
        // called the handler may not touch the timer afterwards.
        timer->Free();
    }));
    EXPECT_TRUE(SpinUntil([&] { return fired; }));
    // Lets events left over from the freed timer run, so that a late one would show up here.
    SpinUntil([] { return false; }, 30);
}

// ---------------------------------------------------------------------------------------
// Threads

class LambdaThread : public TThread {
    RL_CLASS(LambdaThread, TThread)
public:
    // The base is made suspended whatever the caller asks. Start comes last, when body_ is set, so
    // Execute cannot find an empty function.
    LambdaThread(std::function<void(LambdaThread*)> body, bool suspended = true)
        : TThread(true), body_(std::move(body)) {
        if (!suspended) Start();
    }
    using TThread::SetReturnValue;

protected:
    void Execute() override { body_(this); }

private:
    std::function<void(LambdaThread*)> body_;
};

RL_DEFINE_CLASS(LambdaThread) {}

TEST(ThreadTest, SynchronizeRunsOnTheMainThreadWhileItWaits) {
    // Two threads write to this without a lock. That works because Synchronize holds the worker
    // until the main thread is done, and the test reads it after WaitFor.
    std::vector<int> order;
    bool onMain = false;
    TOwned<LambdaThread> thread(NewObject<LambdaThread>([&](LambdaThread* self) {
        order.push_back(1);
        TThread::Synchronize([&] {
            onMain = IsMainThread();
            order.push_back(2);
        });
        order.push_back(3); // only after the main thread ran the call
        self->SetReturnValue(42);
    }));
    bool terminatedOnMain = false;
    thread->OnTerminate =
        TNotifyEvent::FromFunction([&](TObject*) { terminatedOnMain = IsMainThread(); });
    EXPECT_TRUE(thread->Suspended());
    thread->Start();
    EXPECT_TRUE(IsMultiThread());
    // The worker waits for the main thread inside Synchronize while the main thread waits here.
    // WaitFor must run the pending call, or both would wait for ever. It returns the value given
    // to SetReturnValue.
    EXPECT_EQ(thread->WaitFor(), 42);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(terminatedOnMain);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(thread->Finished());
    EXPECT_FALSE(thread->FatalException());
}

// Made not suspended, with a member its own constructor sets only after a pause: a worker
// started by the base constructor would run while that member is still being made.
class SlowlyMadeThread : public TThread {
    RL_CLASS(SlowlyMadeThread, TThread)
public:
    // Asks the base for a running thread, then sets made_ 50 ms later. A worker started too early
    // would have ample time to read it as false.
    SlowlyMadeThread() : TThread(false) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        made_ = true;
    }
    bool sawMade = false;
    int runs = 0;

protected:
    void Execute() override {
        // Copies what the worker saw as it began, for the test to read after WaitFor.
        sawMade = made_;
        ++runs;
    }

private:
    bool made_ = false;
};

RL_DEFINE_CLASS(SlowlyMadeThread) {}

TEST(ThreadTest, AThreadNotMadeSuspendedStartsOnlyOnceWhollyMade) {
    TOwned<SlowlyMadeThread> thread(NewObject<SlowlyMadeThread>());
    // Not suspended as soon as NewObject returns, although the test has not called Start.
    EXPECT_FALSE(thread->Suspended());
    thread->WaitFor();
    EXPECT_TRUE(thread->sawMade);
    EXPECT_EQ(thread->runs, 1);
    // The thread has already been started and run, and it cannot be started a second time.
    EXPECT_THROW(thread->Start(), EInvalidOperation);
}

// A thread lowers only itself, by one nice step per step of the platform's scale.
TEST(ThreadTest, APriorityBelowNormalLowersTheThreadThatAppliesIt) {
    // Nice values grow as priority falls. tpLower and tpLowest are one and two steps down, tpIdle
    // goes to 19, the weakest there is, and tpTimeCritical stays at 0 because nothing is raised.
    const struct {
        TThreadPriority priority;
        int nice;
    } cases[] = {{tpIdle, 19}, {tpLowest, 2}, {tpLower, 1}, {tpNormal, 0}, {tpTimeCritical, 0}};
    // The process may itself have been started with a nice value, so results are compared with
    // this one and not with 0. On Linux the process id also names the main thread.
    const int mainNice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.priority);
        EXPECT_EQ(NiceValueOf(c.priority), c.nice);
        // Lies outside the nice range of -20 to 19, so a worker that never stored its value cannot
        // pass by chance.
        int seen = -100;
        TOwned<LambdaThread> thread(NewObject<LambdaThread>([&](LambdaThread* self) {
            // Called from within the worker, since it is the calling thread that gets lowered. The
            // line after it asks for that thread's own id for the same reason.
            self->ApplyPriority();
            seen = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        }));
        thread->SetPriority(c.priority);
        thread->Start();
        thread->WaitFor();
        // The step adds to the starting value and the system stops at 19. With mainNice at 5,
        // tpLowest gives 7, while tpIdle would give 24 and is held at 19.
        EXPECT_EQ(seen, std::min(19, mainNice + c.nice));
    }
    // Nice values belong to single threads on Linux, so the main thread must be where it began.
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())), mainNice);
}

TEST(ThreadTest, AThreadCountsAsRunningFromItsStartToTheEndOfItsWork) {
    // Other threads may already be at work, so the test compares with this count rather than with
    // 0.
    const int idle = RunningThreadCount();
    std::atomic<bool> letGo{false};
    int whileWorking = -1;
    // Spins until letGo is set, which keeps the thread at work for as long as the test needs to
    // count it.
    TOwned<LambdaThread> thread(NewObject<LambdaThread>([&](LambdaThread*) {
        while (!letGo)
            std::this_thread::yield();
    }));
    EXPECT_EQ(RunningThreadCount(), idle) << "made suspended: not at work";
    thread->Start();
    // Read straight after Start, perhaps before the worker has run at all, so Start itself has to
    // count the thread.
    whileWorking = RunningThreadCount();
    letGo = true;
    thread->WaitFor();
    EXPECT_EQ(whileWorking, idle + 1);
    // The count must have dropped by the time WaitFor returns, not some time later.
    EXPECT_EQ(RunningThreadCount(), idle);
}

TEST(ThreadTest, ErrorsComeBackToTheCallerAndTheThread) {
    QString caught;
    TOwned<LambdaThread> thread(NewObject<LambdaThread>([&](LambdaThread*) {
        try {
            // Thrown on the main thread, yet caught below in the worker: Synchronize carries the
            // exception back to its caller.
            TThread::Synchronize([] { throw EInvalidOperation(QStringLiteral("on main")); });
        } catch (const EInvalidOperation& e) {
            caught = e.Message();
        }
        // Leaves Execute uncaught. The thread keeps it in FatalException, so neither the process
        // nor WaitFor fails.
        throw EConvertError(QStringLiteral("in worker"));
    }));
    thread->Start();
    thread->WaitFor();
    EXPECT_EQ(caught, "on main");
    ASSERT_TRUE(thread->FatalException());
    EXPECT_THROW(std::rethrow_exception(thread->FatalException()), EConvertError);
}

TEST(ThreadTest, TerminateAskedByTheDestructorAndQueuedCallsRunLater) {
    // Declared outside the block because the queued call may run after the thread object is gone,
    // and it still writes to queued.
    std::atomic<bool> looping{false};
    std::atomic<int> queued{0};
    {
        TOwned<LambdaThread> thread(NewObject<LambdaThread>(
            [&](LambdaThread* self) {
                // Queue does not wait, unlike Synchronize, so the worker goes on to its loop. The
                // value tells where the call ran: 1 on the main thread, -1 elsewhere.
                TThread::Queue([&] { queued = IsMainThread() ? 1 : -1; });
                looping = true;
                while (!self->Terminated())
                    std::this_thread::yield();
            },
            false));
        // Waits until the worker is past Queue and in its loop. Otherwise the destructor might end
        // it before it had queued anything.
        while (!looping)
            std::this_thread::yield();
    } // the destructor terminates and waits
    EXPECT_TRUE(SpinUntil([&] { return queued != 0; }));
    EXPECT_EQ(queued, 1);
}

TEST(ThreadTest, FreeOnTerminateThreadFreesItself) {
    std::atomic<bool> done{false};
    // A plain pointer, since the thread will free itself and a TOwned would free it again. After
    // Start it must not be used.
    auto* thread = NewObject<LambdaThread>([&](LambdaThread*) {});
    thread->SetFreeOnTerminate(true);
    thread->OnTerminate = TNotifyEvent::FromFunction([&](TObject*) { done = true; });
    // Waiting on an object that may vanish meanwhile is refused, here even before the thread has
    // started.
    EXPECT_THROW(thread->WaitFor(), EInvalidOperation);
    thread->Start();
    EXPECT_TRUE(SpinUntil([&] { return done.load(); }));
    SpinUntil([] { return false; }, 30); // leak check: the thread freed itself
}

TEST(ThreadTest, MessageFromAWorkerIsAskedOnTheMainThread) {
    bool askedOnMain = false;
    AnsweringMessages answers(mrRetry);
    // Replaces the handler that answers has just set, in order to note the thread it runs on.
    // SetHandler returns the earlier one, which is kept to be put back.
    const TMessageHandler keep = TMessageService::SetHandler([&](const TMessageRequest&) {
        askedOnMain = IsMainThread();
        return mrRetry;
    });
    int answer = 0;
    TOwned<LambdaThread> thread(NewObject<LambdaThread>(
        [&](LambdaThread*) {
            answer = MessageDlg("Printer offline", mtWarning, mbAbortRetryIgnore);
        },
        false));
    // The worker stays in MessageDlg until the main thread has answered, so this wait must also
    // serve that request.
    thread->WaitFor();
    // The handler refers to askedOnMain, a local variable, so it must be gone before the test
    // returns.
    TMessageService::SetHandler(keep);
    EXPECT_EQ(answer, mrRetry);
    EXPECT_TRUE(askedOnMain);
}

// ---------------------------------------------------------------------------------------
// Clipboard

TEST(ClipboardTest, CustomFormatTravelsBesideTheText) {
    // Registering gives a number from 0xC000 up. The same name gives the same number whatever its
    // case, and another name gives another.
    const TClipboardFormat ppData = RegisterClipboardFormat("CF_PPDATA");
    EXPECT_GE(ppData, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("cf_ppdata"), ppData);
    EXPECT_NE(RegisterClipboardFormat("Other"), ppData);

    // The length is given because the bytes include a zero, at which a plain C string would end.
    // Four letters and three bytes make 7, the number that AsText returns below.
    const QByteArray stream("TPF0\x00\x01\xff", 7);
    TClipboard* clip = Clipboard();
    // Between Open and Close the writes add up to one content, so the text does not push out the
    // custom data set before it.
    clip->Open();
    clip->SetBuffer(ppData, stream);
    clip->SetAsText(QString::number(stream.size()));
    clip->Close();

    EXPECT_TRUE(clip->HasFormat(ppData));
    EXPECT_TRUE(clip->HasFormat(CF_TEXT));
    EXPECT_EQ(clip->GetBuffer(ppData), stream);
    EXPECT_EQ(clip->AsText(), "7");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "7");

    // A write outside Open replaces the whole content.
    clip->SetAsText("plain");
    EXPECT_FALSE(clip->HasFormat(ppData));
    // Asking for a format that is not there gives an empty array rather than an error.
    EXPECT_EQ(clip->GetBuffer(ppData), QByteArray());
    clip->Clear();
    EXPECT_FALSE(clip->HasFormat(CF_TEXT));
    // This number came from no RegisterClipboardFormat call, so it cannot be written.
    EXPECT_THROW(clip->SetBuffer(0x1234, stream), EInvalidOperation);
}

// ---------------------------------------------------------------------------------------
// Modules and the application

// A run leaves the process's application terminated, which ends every later modal loop at
// once: each test gets a fresh one, and no modules of its own.
class ApplicationTest : public testing::Test {
protected:
    // Clears modules registered earlier in the process, which would otherwise start and add to the
    // order being checked.
    void SetUp() override { ClearModules(); }
    void TearDown() override {
        ClearModules();
        FreeApplication();
    }
};

TEST_F(ApplicationTest, ModulesStartInOrderAndStopInReverse) {
    QStringList log;
    // Registers a module that logs its start and stop. The name is captured by value because the
    // functions run after this call has returned, while log lives as long as the test.
    auto module = [&](const QString& name, int order) {
        RegisterModule(
            name, order, [&log, name] { log << "start " + name; },
            [&log, name] { log << "stop " + name; });
    };
    // Registered out of order on purpose. Sorting gives 1, 2, 2, 6, and the two modules of order 2
    // keep the order in which they were registered, model before components.
    module("designer", 6);
    module("foundation", 1);
    module("model", 2);
    module("components", 2);
    StartModules();
    StartModules(); // runs nothing twice
    EXPECT_TRUE(ModulesStarted());
    StopModules();
    EXPECT_EQ(log,
              QStringList({"start foundation", "start model", "start components", "start designer",
                           "stop designer", "stop components", "stop model", "stop foundation"}));

    log.clear();
    // Order 3 places it after components and before designer. When its start throws, designer has
    // not started, and the three that had are stopped again in reverse before the exception
    // reaches the caller.
    RegisterModule(
        "broken", 3, [] { throw EInvalidOperation("no"); }, [] {});
    EXPECT_THROW(StartModules(), EInvalidOperation);
    EXPECT_EQ(log, QStringList({"start foundation", "start model", "start components",
                                "stop components", "stop model", "stop foundation"}));
    EXPECT_FALSE(ModulesStarted());
}

TEST_F(ApplicationTest, RunEndsWhenTheMainFormClosesThenFreesFormsLastFirstBeforeModules) {
    QStringList log;
    RegisterModule(
        "foundation", 1, [&] { log << "start"; }, [&] { log << "stop"; });
    TApplication* app = Application();
    app->Initialize();
    // The first form made this way becomes the main form, and closing it is what ends Run.
    TForm* main = app->CreateForm<TForm>();
    TForm* second = app->CreateForm<TForm>();
    EXPECT_EQ(app->MainForm(), main);
    main->OnDestroy = TNotifyEvent::FromFunction([&](TObject*) { log << "main freed"; });
    second->OnDestroy = TNotifyEvent::FromFunction([&](TObject*) { log << "second freed"; });
    // Owned by the main form and freed with it. Its tick comes once Run is handling events, so the
    // close happens inside the loop.
    TTimer* closer = NewObject<TTimer>(main);
    closer->SetInterval(10);
    closer->SetOnTimer(TNotifyEvent::FromFunction([&](TObject*) {
        closer->SetEnabled(false);
        log << "closing";
        main->Close();
    }));
    // The forms are freed before this returns, so main, second and closer dangle from here on and
    // the checks below ask the application alone.
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(app->MainForm(), nullptr);
    EXPECT_EQ(app->ComponentCount(), 0);
    // The second form goes before the main one, the reverse of their making, and the module stops
    // last, so a form being destroyed can still use what the modules provide.
    EXPECT_EQ(log, QStringList({"start", "closing", "second freed", "main freed", "stop"}));
    EXPECT_FALSE(app->HelpCommand(1, 0));
    EXPECT_FALSE(app->HelpKeyword("TppReport_Object;"));
}

} // namespace
