// The designer's File menu on a report whose template the template store handles: save,
// save as, open, the recent reports, the close question and new report, answered by a
// windowless file dialog and a recording message service. Saved files are read back with
// a stream reader of the test's own (read_components.py).

#include "designer/core/commands/dochistory.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer_fixtures.h"
#include "platform/core/classes.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/wizards.h"
#include "report/templates/customfiledialog.h"
#include "report/templates/template.h"
#include "rl_test_data.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// The file dialog: the test's user answers with a file name, or none to cancel.
class TFileChooser : public TComponent, public TppCustomTemplateFileDialog {
    RL_CLASS(TFileChooser, TComponent)
public:
    explicit TFileChooser(TComponent* owner) : TComponent(owner) {}
    // Static because the window makes the dialog from its registered class, so a test has no
    // instance to prepare. SetUp() resets both this and the counter, or they would carry over from
    // one test to the next.
    static inline std::function<QString(TFileChooser*)> user;
    static inline int shown = 0;

    TComponent* FormComponent() override { return this; }
    // Each showing is counted, cancelled ones too. With no user set, or an empty answer, the
    // result is mrCancel and FileName stays as the caller left it.
    TModalResult ShowModal() override {
        ++shown;
        const QString chosen = user ? user(this) : QString();
        if (chosen.isEmpty()) return mrCancel;
        FileName = chosen;
        return mrOk;
    }
    void Show() override {}
    void Hide() override {}
    void Close() override {}
    bool Visible() const override { return false; }
    bool Modal() const override { return false; }
    TModalResult ModalResult() const override { return mrNone; }
    void SetModalResult(TModalResult) override {}
    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    TWindowState WindowState() const override { return wsNormal; }
    void SetWindowState(TWindowState) override {}
};

// A report wizard that cannot be made.
class TBrokenWizard : public TppCustomReportWizard {
    RL_CLASS(TBrokenWizard, TppCustomReportWizard)
public:
    // Throws from the constructor, so NewReport() fails while making the wizard, before Execute()
    // can be reached.
    explicit TBrokenWizard(TComponent* owner) : TppCustomReportWizard(owner) {
        throw std::runtime_error("no wizard today");
    }
    bool Execute() override { return false; }
    TComponent* GetReport() override { return nullptr; }
    QString GetReportName() override { return {}; }
};

} // namespace

RL_DEFINE_CLASS(TFileChooser) {}
RL_DEFINE_CLASS(TBrokenWizard) {}

namespace {

// Fixture with a designer window open on a small report. Questions and errors end up in messages
// and are answered with answer; the file dialog is TFileChooser, which cancels until a test sets
// its user. Commands are run through the menu or by calling the window, then judged by the
// template store, the messages and the files on disk.
class FileCommands : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        // From here on, a request for the template file dialog gets the windowless chooser.
        ppRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass(),
                             TFileChooser::StaticClass());
        TFileChooser::shown = 0;
        TFileChooser::user = nullptr;
        // The lambda reads answer when a message is shown, so a test can change it between two
        // questions. The handler it replaces is kept for TearDown().
        previous = TMessageService::SetHandler([this](const TMessageRequest& request) {
            messages << request.Text;
            return answer;
        });
        layout = std::make_unique<TdsLayout>();
        report = layout->report;
        report->SetSaveAsTemplate(true);
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        // The tests use Store() without checking it; a fatal failure here keeps the test body from
        // running on a null pointer.
        ASSERT_NE(Store(), nullptr);
    }
    void TearDown() override {
        // The window goes before the layout, whose report it is showing. The message handler holds
        // a pointer to this fixture, so it must be replaced before the fixture is gone.
        window->Free();
        layout.reset();
        TMessageService::SetHandler(previous);
        ppUnRegisterDialogForm(TppCustomTemplateFileDialog::StaticClass());
        TFileChooser::user = nullptr;
        ConfigDirTest::TearDown();
    }
    TppTemplate* Store() const { return dynamic_cast<TppTemplate*>(report->Template()); }
    // The File menu is clicked before its item, as a user would open it; that click also brings
    // the items' state up to date, such as whether New is visible.
    void Click(const char* item) {
        window->FindMenuItem(QStringLiteral("mniFile"))->Click();
        window->FindMenuItem(QLatin1String(item))->Click();
    }
    // The saved file's objects as the independent reader sees them.
    static QStringList ReadBack(const QString& path) {
        QProcess py;
        py.start(QStringLiteral("python3"),
                 {QStringLiteral(RL_TEST_DATA "/../designer/core/read_components.py"), path});
        // Not ASSERT, since the function returns a value. A script that fails shows its error
        // output, and the caller's comparison then fails as well.
        EXPECT_TRUE(py.waitForFinished(10000));
        EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
        return QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    QString Chosen(const QString& name) const { return PathOf(name); }

    TMessageHandler previous;
    QStringList messages;
    // Given to each message until a test sets another answer.
    int answer = mrOk;
    std::unique_ptr<TdsLayout> layout;
    TdsReport* report = nullptr;
    TppDesignerWindow* window = nullptr;
};

TEST_F(FileCommands, SaveOfANeverSavedReportAsksWhereAndWritesTheLayout) {
    const QString file = Chosen(QStringLiteral("orders.rtm"));
    TFileChooser::user = [file](TFileChooser* dialog) {
        // The same dialog serves opening and saving; SaveMode tells which one the command asked
        // for.
        EXPECT_TRUE(dialog->SaveMode);
        return file;
    };
    Click("mniFileSave");
    EXPECT_EQ(TFileChooser::shown, 1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // The store takes over the chosen name, which is what lets the second save below go without a
    // dialog.
    EXPECT_EQ(Store()->FileName(), file);
    EXPECT_TRUE(ReadBack(file).contains(QStringLiteral("2 TdsLabel lblTitle Orders")))
        << ReadBack(file).join('\n').toStdString();
    ASSERT_EQ(window->DocHistory()->Count(), 1);
    // "1" records that the report was saved to a file, and "0" is its offset.
    EXPECT_EQ(window->DocHistory()->GetData(file),
              (QStringList{file, QStringLiteral("1"), QStringLiteral("0")}));

    // Saved again in place, without a dialog.
    layout->label->SetCaption(QStringLiteral("Invoices"));
    Click("mniFileSave");
    // Still 1 from the first save: the dialog was not shown again.
    EXPECT_EQ(TFileChooser::shown, 1);
    EXPECT_TRUE(ReadBack(file).contains(QStringLiteral("2 TdsLabel lblTitle Invoices")));
}

TEST_F(FileCommands, OnlyAnUntitledBaseNameMeansNeverSaved) {
    struct Case {
        const char* Description;
        bool Untitled;
    };
    // Only the last part of the path counts, and it has to begin with "New Report". "/r/New
    // Report3.rtm" is untitled, while a folder of that name, the words at the end of a name, and
    // an empty name are not.
    const Case cases[] = {
        {"New Report", true},         {"New Report2", true},
        {"/r/New Report3.rtm", true}, {"/r/New Report 2024/orders.rtm", false},
        {"/r/orders.rtm", false},     {"", false},
        {"Orders New Report", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(window->IsUntitled(QString::fromUtf8(c.Description)), c.Untitled)
            << c.Description;

    // A report in such a folder is saved in place.
    ASSERT_TRUE(QDir(Dir()).mkdir(QStringLiteral("New Report 2024")));
    const QString file = Chosen(QStringLiteral("New Report 2024/orders.rtm"));
    Store()->SetFileName(file);
    // Were the folder's name taken for an untitled report, the dialog would be shown and, with no
    // user set, cancelled, and the save would return false.
    EXPECT_TRUE(window->SaveReport(report));
    EXPECT_EQ(TFileChooser::shown, 0);
    EXPECT_FALSE(ReadBack(file).isEmpty());
}

TEST_F(FileCommands, AReadOnlyFileWarnsAndAsksForAnotherName) {
    const QString file = Chosen(QStringLiteral("locked.rtm"));
    Store()->SetFileName(file);
    // This first save creates the file, which is then made read-only.
    ASSERT_TRUE(window->SaveReport(report));
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0444), 0);
    // The bytes are kept to show below that the refused save neither emptied nor changed the file.
    const QByteArray before = ReadAll(file);
    layout->label->SetCaption(QStringLiteral("Changed"));

    EXPECT_FALSE(window->SaveReport(report)); // the Save As dialog is cancelled
    EXPECT_EQ(messages, QStringList{QStringLiteral("File is read-only.")});
    EXPECT_EQ(TFileChooser::shown, 1);
    EXPECT_EQ(ReadAll(file), before);

    const QString other = Chosen(QStringLiteral("copy.rtm"));
    TFileChooser::user = [other](TFileChooser*) { return other; };
    // The store still names the locked file after the cancelled dialog, so this save takes the
    // same way again, now with a name to go to.
    EXPECT_TRUE(window->SaveReport(report));
    EXPECT_TRUE(ReadBack(other).contains(QStringLiteral("2 TdsLabel lblTitle Changed")));
}

TEST_F(FileCommands, TheCloseQuestionNamesTheFileAndACancelledSaveKeepsTheWindow) {
    report->SetModified(true);
    answer = mrYes; // then the Save As dialog is cancelled
    // Yes leads to a save, the save to the dialog, and no user is set, so it is cancelled. The
    // window must then stay open, or the changes would be lost.
    EXPECT_FALSE(window->CanCloseDesigner());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(), QStringLiteral("Save changes to New Report ?"));
    // The report stays modified, so the next attempt to close asks again.
    EXPECT_TRUE(report->Modified());

    const QString file = Chosen(QStringLiteral("closing.rtm"));
    TFileChooser::user = [file](TFileChooser*) { return file; };
    // The answer is still mrYes; this time the dialog gives a name and the save goes through.
    EXPECT_TRUE(window->CanCloseDesigner());
    EXPECT_TRUE(QFile::exists(file));

    // The second question was recorded too; the list is cleared so that the last check sees one
    // message only.
    messages.clear();
    report->SetModified(true);
    answer = mrNo;
    EXPECT_TRUE(window->CanCloseDesigner());
    // Now that the report has a file, the question gives its full path where it said "New Report"
    // before.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Save changes to ") + file + " ?"});
}

TEST_F(FileCommands, OpenLoadsTheChosenFileAndAFailedLoadKeepsTheName) {
    const QString file = Chosen(QStringLiteral("open.rtm"));
    Store()->SetFileName(file);
    ASSERT_TRUE(window->SaveReport(report));
    // The file holds "Orders" and the report in memory "Edited", so the caption shows later
    // whether the file was really loaded.
    layout->label->SetCaption(QStringLiteral("Edited"));
    // Records an operation, so that the undo count of 0 after opening means that the open cleared
    // it.
    window->UndoManager()->BeginTask();
    window->UndoManager()->RecordOperation(QStringLiteral("Caption"), layout->label);
    window->UndoManager()->EndTask();
    // Without a name in the store, the name found after opening can only come from the dialog.
    Store()->SetFileName(QString());
    // An unmodified report is opened over without the save question, which would otherwise end up
    // in messages.
    report->SetModified(false);

    TFileChooser::user = [file](TFileChooser* dialog) {
        EXPECT_FALSE(dialog->SaveMode);
        return file;
    };
    Click("mniFileOpen");
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(Store()->FileName(), file);
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
    EXPECT_EQ(window->DocHistory()->Count(), 1);
    // Looked up by name and not through layout->label, since the load may have put a new object in
    // its place.
    auto* title = dynamic_cast<TdsLabel*>(layout->form->FindComponent(QStringLiteral("lblTitle")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->CaptionText(), QStringLiteral("Orders"));

    const QString damaged = Chosen(QStringLiteral("damaged.rtm"));
    // Begins with the signature of a binary component stream, so that the load gets under way, and
    // then breaks off.
    WriteAll(damaged, "TPF0\x05junk");
    TFileChooser::user = [damaged](TFileChooser*) { return damaged; };
    Click("mniFileOpen");
    EXPECT_EQ(messages.size(), 1); // the load's error
    // The name of the last good file is back in the store, and the damaged one has not joined the
    // recent reports. Otherwise the next save would go to a file that was never loaded.
    EXPECT_EQ(Store()->FileName(), file);
    EXPECT_EQ(window->DocHistory()->Count(), 1);
}

TEST_F(FileCommands, ARecentReportReopensAndIgnoresStoredValuesItCannotHold) {
    const QString file = Chosen(QStringLiteral("recent.rtm"));
    Store()->SetFileName(file);
    ASSERT_TRUE(window->SaveReport(report));
    // The store is pointed at another file, so that the name checked below must come from the
    // recent entry.
    Store()->SetFileName(Chosen(QStringLiteral("other.rtm")));
    Store()->SetOffset(0);
    // Neither value can be used: "7" is no storage the store knows, and the offset is not a
    // number. The entry must still open, with the store keeping stFile and offset 0.
    window->DocHistory()->AddDocument(file,
                                      {file, QStringLiteral("7"), QStringLiteral("not a number")});
    layout->label->SetCaption(QStringLiteral("Edited"));
    report->SetModified(false);

    // The clicked item is the sender, from which the window finds the entry.
    window->RecentReportClick(window->DocHistory()->GetMenuItem(0));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(Store()->SaveTo(), stFile);
    EXPECT_EQ(Store()->Offset(), 0);
    EXPECT_EQ(Store()->FileName(), file);
    auto* title = dynamic_cast<TdsLabel*>(layout->form->FindComponent(QStringLiteral("lblTitle")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->CaptionText(), QStringLiteral("Orders"));

    // A missing file: the error is shown and the name stays.
    const QString gone = Chosen(QStringLiteral("gone.rtm"));
    // Added last, so it is entry 0, the one clicked next.
    window->DocHistory()->AddDocument(gone, {gone, QStringLiteral("1"), QStringLiteral("0")});
    window->RecentReportClick(window->DocHistory()->GetMenuItem(0));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Store()->FileName(), file);
}

TEST_F(FileCommands, SaveToFileWritesTheTextFormForTheCommandOnly) {
    // Both settings are the opposite of what the command needs, a file in text form, so it has to
    // change them for its own save and then put them back.
    Store()->SetSaveTo(stDatabase);
    Store()->SetFormat(ftBinary);
    const QString file = Chosen(QStringLiteral("text.rtm"));
    TFileChooser::user = [file](TFileChooser*) { return file; };
    window->mniFileSaveToFileClick(nullptr);
    // The text form begins with the word object and the report's name, where a binary stream would
    // begin with its signature.
    EXPECT_TRUE(ReadAll(file).startsWith("object rptOrders")) << ReadAll(file).left(40).data();
    EXPECT_EQ(Store()->Format(), ftBinary);
    EXPECT_EQ(Store()->SaveTo(), stDatabase);
}

TEST_F(FileCommands, NewAndNewReportAskBeforeTheLayoutIsEmptied) {
    // No New dialog form: the item is not offered.
    window->FindMenuItem(QStringLiteral("mniFile"))->Click();
    EXPECT_FALSE(window->FindMenuItem(QStringLiteral("mniFileNew"))->Visible());

    ppRegisterBlankReportWizardClass(TBrokenWizard::StaticClass());
    // A scope guard, so that the wizard is unregistered even if the test is left early and does
    // not turn up in the tests that follow.
    auto unregister = qScopeGuard([] { ppUnRegisterWizardClass(TBrokenWizard::StaticClass()); });
    report->SetModified(true);
    // Cancel stops NewReport() at its question: no wizard is made, so nothing is thrown, and the
    // label is still in the layout.
    answer = mrCancel;
    window->NewReport();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_NE(layout->form->FindComponent(QStringLiteral("lblTitle")), nullptr);

    // The wizard fails before it runs: undo recording is on again.
    answer = mrNo;
    // No goes past the question without saving, and the wizard's constructor then throws. The
    // exception reaches the caller.
    EXPECT_THROW(window->NewReport(), std::runtime_error);
    // If recording stayed off after the failure, later edits could not be undone.
    EXPECT_TRUE(window->UndoManager()->Active());
}

} // namespace

namespace {

TEST_F(FileCommands, AChildReportTakesTheMainTemplateSettingsButKeepsItsFile) {
    TdsSubReport* sub = TdsSubReport::Make(layout->header, QStringLiteral("subLines"));
    auto* child = dynamic_cast<TppTemplate*>(sub->GetChildReport()->Template());
    ASSERT_NE(child, nullptr);
    // Set before the switch, so that a copy of all the main template's settings would overwrite it
    // and be noticed.
    child->SetFileName(Chosen(QStringLiteral("lines.rtm")));
    Store()->SetFormat(ftASCII);
    Store()->SetOffset(12);
    // Switching to the child is what passes on the main template's format and offset. The file
    // name must not go with them, or saving the child would write over the main report's file.
    window->SwitchToReport(sub->GetChildReport());
    EXPECT_EQ(child->Format(), ftASCII);
    EXPECT_EQ(child->Offset(), 12);
    EXPECT_EQ(child->FileName(), Chosen(QStringLiteral("lines.rtm")));
}

} // namespace
