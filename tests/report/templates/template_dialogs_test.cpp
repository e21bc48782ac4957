// The template's dialogs as the store drives them, answered by windowless forms registered
// for the abstract classes: the file dialogs, the database dialogs and the read-error
// dialog, which is only offered where it is safe to ask.

#include "template_fixtures.h"

#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "platform/ui/thread.h"
#include "report/foundation/errors.h"
#include "report/templates/customfiledialog.h"
#include "tests/report/model/producer_fixtures.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Each form runs the test's user when it is shown modally; the answer is its result.
class TTestFileDialog : public TTestForm, public TppCustomTemplateFileDialog {
    RL_CLASS(TTestFileDialog, TTestForm)
public:
    explicit TTestFileDialog(TComponent* owner) : TTestForm(owner) {}
    // Static because the template creates the form itself from the registered class, so a test has
    // no instance to prepare. It must be set before a dialog is shown, as calling an empty
    // std::function throws.
    static inline std::function<TModalResult(TTestFileDialog*)> user;

protected:
    // Stands in for the time a real dialog would be open: the test reads and changes the fields
    // here, and its return value closes the form.
    void WhileModal() override { SetModalResult(user(this)); }
};

class TTestTemplateDialog : public TTestForm, public TppCustomTemplateDialog {
    RL_CLASS(TTestTemplateDialog, TTestForm)
public:
    explicit TTestTemplateDialog(TComponent* owner) : TTestForm(owner) {}
    static inline std::function<TModalResult(TTestTemplateDialog*)> user;

    // The template passes the record name in and out through these methods, and tests reach the
    // same value through the public field.
    QString GetTemplateName() override { return name; }
    // No list of names is offered, and one that is handed over is ignored; the tests choose names
    // directly.
    TStrings* GetTemplateNames() override { return nullptr; }
    void SetTemplateName(const QString& value) override { name = value; }
    void SetTemplateNames(TStrings*) override {}
    QString name;

protected:
    void WhileModal() override { SetModalResult(user(this)); }
};

class TTestErrorDialog : public TTestForm, public TppCustomTemplateErrorDialog {
    RL_CLASS(TTestErrorDialog, TTestForm)
public:
    explicit TTestErrorDialog(TComponent* owner) : TTestForm(owner) {}
    QString GetMessage() override { return message_; }
    void SetMessage(const QString& text) override { message_ = text; }

    // The answers still to give, and the messages shown.
    static inline std::deque<TModalResult> answers;
    // Filled in the order of the questions, so its size tells how often the user was asked.
    static inline QStringList shown;

protected:
    void WhileModal() override {
        shown << message_;
        // With no answer left the form cancels. An unexpected extra question therefore makes the
        // load fail instead of being ignored unnoticed.
        SetModalResult(answers.empty() ? mrCancel : answers.front());
        if (!answers.empty()) answers.pop_front();
    }

private:
    QString message_;
};

} // namespace

// These definitions stand at global scope, between two parts of the unnamed namespace. Its classes
// can still be named here because this is the same source file.
RL_DEFINE_CLASS(TTestFileDialog) {}
RL_DEFINE_CLASS(TTestTemplateDialog) {}
RL_DEFINE_CLASS(TTestErrorDialog) {}

namespace {

// Registers the windowless forms for the template's abstract dialog classes and takes them out
// again after each test. The registrations and the static answers outlive a fixture object, so
// both have to be reset or one test would answer for the next.
class TemplateDialogs : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        ppRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass(),
                             TTestFileDialog::StaticClass());
        ppRegisterDialogForm(TppCustomTemplateDialog::StaticClass(),
                             TTestTemplateDialog::StaticClass());
        ppRegisterDialogForm(TppCustomTemplateErrorDialog::StaticClass(),
                             TTestErrorDialog::StaticClass());
        // Answers a previous test did not use up would otherwise be given to this one's first
        // questions.
        TTestErrorDialog::answers.clear();
        TTestErrorDialog::shown.clear();
    }
    void TearDown() override {
        ppUnRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass());
        ppUnRegisterDialogForm(TppCustomTemplateDialog::StaticClass());
        ppUnRegisterDialogForm(TppCustomTemplateErrorDialog::StaticClass());
        // The stored functions often capture a test's locals by reference, and those are gone by
        // now.
        TTestFileDialog::user = nullptr;
        TTestTemplateDialog::user = nullptr;
        TemplateTest::TearDown();
    }

    // Answers the error's message, or an empty text when the template loaded.
    QString Load(const QByteArray& bytes) {
        TBytesStream stream(bytes);
        try {
            Template()->LoadFromStream(stream);
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
};

// The first bad value of WithBadPositions, where it starts.
QString FirstError(const QByteArray& bytes) {
    // Seven bytes past the match, one for the length and six for "mmLeft", stands the value's tag.
    // That is the position the error has to give.
    const qsizetype at = bytes.indexOf(QByteArray("\x06mmLeft\x08", 8)) + 7;
    return QStringLiteral("Error reading Amount1.mmLeft: Invalid property value (at byte %1)\n"
                          "Ignore the error and continue?")
        .arg(at);
}

TEST_F(TemplateDialogs, TheOpenDialogChoosesAnExistingFile) {
    const QString chosen = FilePath(QStringLiteral("chosen.rtm"));
    Template()->SetFileName(QStringLiteral("current.rtm"));
    TComponent* created = nullptr;
    // Called before the dialog is shown: the user function below already finds the created form in
    // this variable.
    Template()->OnDialogCreated = TppTemplateDialogEvent::FromFunction(
        [&](TObject*, TComponent* dialog) { created = dialog; });
    // The checks inside run while ShowOpenDialog is still at work, so they see what the template
    // filled in before anybody could change it.
    TTestFileDialog::user = [&](TTestFileDialog* d) {
        EXPECT_EQ(created, d);
        EXPECT_FALSE(d->SaveMode);
        EXPECT_EQ(d->DefaultExt, QStringLiteral("rtm"));
        EXPECT_EQ(d->Filter, QStringLiteral("Report file (*.rtm)|*.rtm"));
        EXPECT_EQ(d->FileName, QStringLiteral("current.rtm"));
        EXPECT_EQ(d->FormComponent()->Owner(), Application());
        d->FileName = chosen;
        return mrOk;
    };
    EXPECT_TRUE(Template()->ShowOpenDialog());
    EXPECT_EQ(Template()->FileName(), chosen);

    // After a cancel the method answers false and the name chosen earlier stays.
    TTestFileDialog::user = [](TTestFileDialog*) { return mrCancel; };
    EXPECT_FALSE(Template()->ShowOpenDialog());
    EXPECT_EQ(Template()->FileName(), chosen);
}

TEST_F(TemplateDialogs, TheSaveDialogAsksAgainForAReadOnlyFile) {
    const QString locked = FilePath(QStringLiteral("locked.rtm"));
    WriteFileBytes(locked, "kept");
    // Leaves the owner the right to read but none to write, which makes the file read-only for the
    // save dialog.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner));
    const QString free = FilePath(QStringLiteral("free.rtm"));
    Template()->SetFileName(QStringLiteral("before.rtm"));
    // Answers the message about the read-only file, so the test does not wait for a person.
    AnswerMessages(mrOk);

    QStringList offered;
    TTestFileDialog::user = [&](TTestFileDialog* d) {
        EXPECT_TRUE(d->SaveMode);
        offered << d->FileName;
        // The first show picks the locked file and the second the free one. A third would pick the
        // free one again, but the list of offered names would show it.
        d->FileName = offered.size() == 1 ? locked : free;
        return mrOk;
    };
    EXPECT_TRUE(Template()->ShowSaveDialog());
    EXPECT_EQ(Template()->FileName(), free);
    // The second dialog starts from the name that was just refused, not from the one before.
    EXPECT_EQ(offered, (QStringList{"before.rtm", locked}));
    EXPECT_EQ(asked, QStringList{QStringLiteral("File is read-only.")});

    // Cancelled after a read-only choice: the name from before comes back.
    Template()->SetFileName(QStringLiteral("before.rtm"));
    int shows = 0;
    TTestFileDialog::user = [&](TTestFileDialog* d) {
        d->FileName = locked;
        // Confirms the locked file once and cancels when asked again, which gives two shows in
        // all.
        return ++shows == 1 ? mrOk : mrCancel;
    };
    EXPECT_FALSE(Template()->ShowSaveDialog());
    EXPECT_EQ(Template()->FileName(), QStringLiteral("before.rtm"));
}

TEST_F(TemplateDialogs, TheDatabaseDialogsChooseARecordName) {
    TppTestPipeline* templates = Make("plTemplates", {{"Name"}, {"Template", dtBLOB}}, {});
    TppTemplateDBSettings* settings = Template()->DatabaseSettings();
    settings->SetDataPipeline(templates);
    settings->SetNameField(QStringLiteral("Name"));
    settings->SetName(QStringLiteral("Orders"));
    // The same two Show methods now open the database dialog in place of the file dialog.
    Template()->SetSaveTo(stDatabase);
    TTestTemplateDialog::user = [&](TTestTemplateDialog* d) {
        EXPECT_TRUE(d->SaveMode);
        EXPECT_EQ(d->DataPipeline(), templates);
        EXPECT_EQ(d->NameFieldName, QStringLiteral("Name"));
        // The current record name was handed to the form before it was shown.
        EXPECT_EQ(d->name, QStringLiteral("Orders"));
        d->name = QStringLiteral("Invoices");
        return mrOk;
    };
    EXPECT_TRUE(Template()->ShowSaveDialog());
    EXPECT_EQ(settings->Name(), QStringLiteral("Invoices"));

    TTestTemplateDialog::user = [](TTestTemplateDialog* d) {
        EXPECT_FALSE(d->SaveMode);
        // Typed and then cancelled, so this name must not reach the settings.
        d->name = QStringLiteral("Other");
        return mrCancel;
    };
    EXPECT_FALSE(Template()->ShowOpenDialog());
    EXPECT_EQ(settings->Name(), QStringLiteral("Invoices"));
}

TEST_F(TemplateDialogs, WithoutARegisteredFormNoDialogIsOffered) {
    // A missing form counts like a cancel: both methods answer false and the file name stays.
    ppUnRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass());
    Template()->SetFileName(QStringLiteral("current.rtm"));
    EXPECT_FALSE(Template()->ShowOpenDialog());
    EXPECT_FALSE(Template()->ShowSaveDialog());
    EXPECT_EQ(Template()->FileName(), QStringLiteral("current.rtm"));
}

TEST_F(TemplateDialogs, TheUserDecidesAboutEachReadErrorWhileDesigning) {
    const QByteArray bytes = WithBadPositions();
    ChangeLayout();
    // Comes before the snapshot, so the state set here is part of what is compared.
    report->IncludeDesignState(pppcDesigning);
    const QByteArray before = Snapshot();

    // Cancel: the load fails with the error, and nothing changed.
    TTestErrorDialog::answers = {mrCancel};
    EXPECT_TRUE(Load(bytes).startsWith(QStringLiteral("Error reading Amount1.mmLeft")));
    // The whole text is compared, including the byte and the question put to the user. It is one
    // entry, because the cancel ends the load before the second bad value.
    EXPECT_EQ(TTestErrorDialog::shown, QStringList{FirstError(bytes)});
    EXPECT_EQ(Snapshot(), before);

    // Ignore each: both are asked about, and the layout loads without the two values.
    TTestErrorDialog::shown.clear();
    TTestErrorDialog::answers = {mrIgnore, mrIgnore};
    EXPECT_EQ(Load(bytes), QString());
    EXPECT_EQ(TTestErrorDialog::shown.size(), 2);
    // Looked up by name rather than through the fixture's pointer, which stands for the label from
    // before this successful load.
    auto* read = dynamic_cast<TtsLabel*>(form->FindComponent(QStringLiteral("Amount1")));
    ASSERT_TRUE(read);
    // The unreadable value was skipped and the property has 0, not the position from before the
    // load.
    EXPECT_EQ(read->mmLeft(), 0);

    // Ignore All: asked once per load.
    for (int load = 0; load < 2; ++load) {
        TTestErrorDialog::shown.clear();
        // One answer has to cover both bad values. A second question would find the queue empty,
        // get a cancel and make the load fail. The second round shows that the choice is forgotten
        // when a load ends.
        TTestErrorDialog::answers = {mrAll};
        EXPECT_EQ(Load(bytes), QString());
        EXPECT_EQ(TTestErrorDialog::shown, QStringList{FirstError(bytes)}) << "load " << load;
    }
}

// A worker thread of ours that works until it is let go.
class TBusyThread : public TThread {
    RL_CLASS(TBusyThread, TThread)
public:
    TBusyThread() : TThread(false) {}
    // Has to come before WaitFor, since Execute does not return until the flag is set.
    void LetGo() {
        {
            // The flag changes under the lock, so a thread that has not begun to wait sees it when
            // it first tests the condition, and the wake-up cannot be missed.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
    }

protected:
    void Execute() override {
        std::unique_lock lock(mutex_);
        // The condition is tested again after each wake-up, so one without cause does not end the
        // work early.
        wake_.wait(lock, [this] { return done_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_ and never set back, so a thread can be let go once.
    bool done_ = false;
};

} // namespace

RL_DEFINE_CLASS(TBusyThread) {}

namespace {

// The application's Open is no designing, but nothing else is at work either: the user is
// asked. Beside a worker at work only a designer's load asks.
TEST_F(TemplateDialogs, WithoutAWorkerAtWorkTheUserIsAskedAlsoWhenNotDesigning) {
    const QByteArray bytes = WithBadPositions();
    ChangeLayout();
    const QByteArray before = Snapshot();
    struct Case {
        const char* Name;
        bool Designing;
        bool WorkerRuns;
        bool Asked;
    };
    // The user is asked when designing or when no worker runs. Only the third case, not designing
    // beside a worker, has neither, so its error goes straight to the caller.
    const Case cases[] = {
        {"neither", false, false, true},
        {"designing", true, false, true},
        {"a worker at work", false, true, false},
        {"designing beside a worker", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Designing)
            report->IncludeDesignState(pppcDesigning);
        else
            report->ExcludeDesignState(pppcDesigning);
        TBusyThread* worker = c.WorkerRuns ? NewObject<TBusyThread>() : nullptr;
        TTestErrorDialog::shown.clear();
        // A cancel makes the load fail with the same error as when nobody is asked. The message is
        // therefore equal in all four cases, and the number of dialogs shown makes the difference.
        TTestErrorDialog::answers = {mrCancel};
        EXPECT_TRUE(Load(bytes).startsWith(QStringLiteral("Error reading Amount1.mmLeft")));
        EXPECT_EQ(TTestErrorDialog::shown.size(), c.Asked ? 1 : 0);
        if (worker) {
            // Let go first, or WaitFor would block for good; freed last, once the thread has
            // ended. The next case then starts with no worker left over.
            worker->LetGo();
            worker->WaitFor();
            worker->Free();
        }
    }
    // The last case leaves the designing state on, but the snapshot was taken without it.
    report->ExcludeDesignState(pppcDesigning);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TemplateDialogs, ReadErrorsReachTheCallerWhereNobodyCanBeAsked) {
    const QByteArray bytes = WithBadPositions();
    ChangeLayout();
    const QByteArray before = Snapshot();
    // Every question would be answered with Ignore. If the dialog were offered after all, the
    // loads would succeed and the checks on the message would fail.
    TTestErrorDialog::answers = {mrIgnore, mrIgnore, mrIgnore, mrIgnore};

    // Designing, but on a worker thread (background printing).
    report->IncludeDesignState(pppcDesigning);
    QString message;
    // The message is written on the worker and read after join, which orders the two accesses, so
    // no lock is needed.
    std::thread worker([&] { message = Load(bytes); });
    worker.join();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Error reading Amount1.mmLeft")));

    // Designing, with no error form registered.
    ppUnRegisterDialogForm(TppCustomTemplateErrorDialog::StaticClass());
    // Back on the test's own thread and still designing: the missing form alone is now the reason
    // that nobody is asked.
    EXPECT_TRUE(Load(bytes).startsWith(QStringLiteral("Error reading Amount1.mmLeft")));

    // Covers both loads, as the list is not cleared between them.
    EXPECT_TRUE(TTestErrorDialog::shown.isEmpty());
    report->ExcludeDesignState(pppcDesigning);
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
