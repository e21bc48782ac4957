// The template dialogs as a user meets them: the file chooser, the database name dialog
// and the read-error dialog, driven through their controls while they are shown modally,
// with every question answered through the message service.

#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "report/foundation/dialogforms.h"
#include "report/templates/customfiledialog.h"
#include "report/templates/dialogs/templatedialog.h"
#include "report/templates/dialogs/templateerrordialog.h"
#include "report/templates/dialogs/templatefiledialog.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/report/templates/template_fixtures.h"
#include "tests/support/marked_language.h"
#include "tests/support/modal_driver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Holds a dialog created from the store's abstract class for the length of a test and frees its
// form at the end. Copying is ruled out, since two holders would free the same form. The arrow
// does not check for null; only the destructor does.
template <class D> class DialogOf {
public:
    DialogOf() : dialog(ppCreateDialog<D>(Application())) {}
    ~DialogOf() {
        if (dialog) dialog->FreeForm();
    }
    DialogOf(const DialogOf&) = delete;
    DialogOf& operator=(const DialogOf&) = delete;
    D* operator->() const { return dialog; }
    D* dialog;
};

// Finds the Qt chooser inside the dialog by its object name. A missing one is recorded as a
// failure and returned as null, since a fatal assertion cannot be used in a function that returns
// a value.
QFileDialog* Chooser(QWidget* window) {
    auto* chooser = window->findChild<QFileDialog*>(QStringLiteral("fileChooser"));
    EXPECT_NE(chooser, nullptr);
    return chooser;
}

// Chooses the file in the chooser and presses its OK. The chooser leaves a name being
// typed alone and keeps earlier list selections when a name is typed, so the name edit
// gives up the focus first.
ModalDriver::Step Choose(const QString& path) {
    // The path is captured by value because the step runs later, inside ShowModal, when the
    // argument is gone.
    return [path](QWidget* window) {
        QFileDialog* chooser = Chooser(window);
        auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->clearFocus();
        chooser->selectFile(path);
        // Only this file (with the default extension when it has none).
        ASSERT_EQ(chooser->selectedFiles().size(), 1);
        // A prefix is compared, not the whole name, as "fresh" may already have become
        // "fresh.rtm".
        ASSERT_TRUE(chooser->selectedFiles().first().startsWith(path));
        // QFileDialog makes accept() protected while QDialog has it public. The call is virtual,
        // so the cast still ends in the chooser's own version.
        static_cast<QDialog*>(chooser)->accept(); // its own checks, as its OK button runs it
    };
}

QLineEdit* NameEdit(QWidget* window) {
    return window->findChild<QLineEdit*>(QStringLiteral("edtTemplateName"));
}

// Sets the whole name at once, replacing what was there, then presses OK. An empty name is allowed
// and is used below to see how the dialog takes it.
ModalDriver::Step TypeAndPressOK(const QString& name) {
    return [name](QWidget* window) {
        NameEdit(window)->setText(name);
        Press(window, "btnOK");
    };
}

// DialogOf asks for dialogs by these same abstract classes, so a missing registration would also
// show in the tests below.
TEST(TemplateDialogForms, AreRegisteredForTheStoresAbstractClasses) {
    EXPECT_EQ(ppFindDialogForm(TppCustomTemplateFileDialog::StaticClass()),
              TppTemplateFileDialog::StaticClass());
    EXPECT_EQ(ppFindDialogForm(TppCustomTemplateDialog::StaticClass()),
              TppTemplateDialog::StaticClass());
    EXPECT_EQ(ppFindDialogForm(TppCustomTemplateErrorDialog::StaticClass()),
              TppTemplateErrorDialog::StaticClass());
}

TEST(TemplateFileDialogFilters, BecomeQtNameFilters) {
    // A filter is a row of descriptions and patterns parted by bars. A description that already
    // names its pattern is kept as it is; otherwise the pattern is added in brackets, with
    // "*.txt;*.csv" becoming "(*.txt *.csv)". A description without a pattern gets "*", and an
    // empty filter gives an empty list.
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Report file (*.rtm)|*.rtm", {"Report file (*.rtm)"}},
        {"Report file (*.rtm)|*.rtm|All files (*.*)|*.*",
         {"Report file (*.rtm)", "All files (*.*)"}},
        {"Text and tables|*.txt;*.csv", {"Text and tables (*.txt *.csv)"}},
        {"No pattern", {"No pattern (*)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ppFileDialogNameFilters(QLatin1String(c.filter)), c.expected) << c.filter;
}

// Each test gets a fresh folder holding a.rtm and b.rtm and a dialog that is not shown yet.
// FileName carries the name both ways: the tests read the user's choice from it after ShowModal.
class TemplateFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"a.rtm", "b.rtm"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("TPF0");
        }
        dialog->DefaultExt = QStringLiteral("rtm");
        dialog->Filter = QStringLiteral("Report file (*.rtm)|*.rtm");
    }

    // Declared before the dialog, so the folder is removed only after the dialog is gone.
    QTemporaryDir dir;
    DialogOf<TppCustomTemplateFileDialog> dialog;
};

TEST_F(TemplateFileDialog, OpensAnExistingFile) {
    dialog->FileName = dir.filePath(QStringLiteral("a.rtm"));
    // The driver has to exist before ShowModal, which does not return until the dialog is closed.
    // The step first checks the state the dialog opened with, where the preset FileName is
    // selected, and then runs the Choose step on the same window.
    ModalDriver user([this](QWidget* window) {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Open"));
        QFileDialog* chooser = Chooser(window);
        EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(chooser->nameFilters(), QStringList{QStringLiteral("Report file (*.rtm)")});
        EXPECT_EQ(chooser->selectedFiles().value(0), dir.filePath(QStringLiteral("a.rtm")));
        Choose(dir.filePath(QStringLiteral("b.rtm")))(window);
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    // Shows that the step really ran, as its checks would otherwise be skipped without notice.
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(dialog->FileName, dir.filePath(QStringLiteral("b.rtm")));

    // Closing the chooser without a choice has to end the surrounding dialog as well.
    ModalDriver canceller([](QWidget* window) { Chooser(window)->reject(); });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST_F(TemplateFileDialog, SavesUnderANewNameOrReplacesOnlyWhenTheUserAgrees) {
    dialog->SaveMode = true;
    const QString existing = dir.filePath(QStringLiteral("a.rtm"));
    {
        // No to replacing: the chooser stays for another name, which gets the extension.
        AnsweringMessages answers(mrNo);
        // Two steps for one ShowModal: the No to the first name keeps the dialog open, and the
        // second step meets it again.
        ModalDriver user({[&](QWidget* window) {
                              EXPECT_EQ(window->windowTitle(), QStringLiteral("Save As"));
                              Choose(existing)(window);
                          },
                          Choose(dir.filePath(QStringLiteral("fresh")))});
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(dialog->FileName, dir.filePath(QStringLiteral("fresh.rtm")));
        // One question only: fresh.rtm does not exist yet, so it is taken without asking.
        EXPECT_EQ(
            answers.Texts(),
            QStringList{existing + QStringLiteral(" already exists.\n\nReplace existing report?")});
    }
    AnsweringMessages answers(mrYes);
    ModalDriver user(Choose(existing));
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->FileName, existing);
}

TEST_F(TemplateFileDialog, SavesOnlyIntoAFolderThatIsThere) {
    dialog->SaveMode = true;
    const QString missing = dir.filePath(QStringLiteral("missing/fresh.rtm"));
    AnsweringMessages answers(mrOk);
    // Refused, said why; the chooser stays for another name.
    ModalDriver user({Choose(missing), Choose(dir.filePath(QStringLiteral("fresh")))});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(dialog->FileName, dir.filePath(QStringLiteral("fresh.rtm")));
    // Just the refusal. The second name is new, so no question about replacing follows.
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(
        answers.Texts()[0].startsWith(missing + QStringLiteral("\nThe folder does not exist.")))
        << answers.Texts()[0].toStdString();
    // The dialog must not create the folder to make the name fit.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// Open and Save As refuse a name in the library's words (a language module translates them),
// not the toolkit's, and stay for another name.
TEST_F(TemplateFileDialog, RefusesAMissingFileOrFolderInTheLibrarysText) {
    // Puts a marked language in place of the usual texts, so that a text from the library can be
    // told from one of the toolkit by its opening mark.
    TMarkedLanguage marked;
    ASSERT_TRUE(TMarkedLanguage::Use());
    // In "missing/a.rtm" neither the folder nor the file exists. The expected text is the one Save
    // As gives for a missing folder, so the folder is checked before the file.
    const struct {
        bool save;
        const char* name;
        int text;
    } cases[] = {
        {false, "missing.rtm", 1216},
        {false, "missing/a.rtm", 1215},
        {true, "missing/fresh.rtm", 1215},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one dialog, so the mode is set anew for each.
        dialog->SaveMode = c.save;
        const QString refused = dir.filePath(QLatin1String(c.name));
        // OK to the refusal; Save As then asks before replacing b.rtm: yes.
        AnsweringMessages answers(std::vector<int>{mrOk, mrYes});
        ModalDriver user({Choose(refused), Choose(dir.filePath(QStringLiteral("b.rtm")))});
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(dialog->FileName, dir.filePath(QStringLiteral("b.rtm")));
        // Fatal, as the first text is read next. Later texts are not compared, because only the
        // Save As case goes on to ask about b.rtm.
        ASSERT_FALSE(answers.Texts().isEmpty());
        // The path appears in the message with the platform's own separators, so the expected text
        // is built the same way.
        EXPECT_EQ(answers.Texts()[0],
                  ppFormatLanguageText(c.text, {QDir::toNativeSeparators(refused)}));
        EXPECT_TRUE(answers.Texts()[0].startsWith(kTextOpen)) << answers.Texts()[0].toStdString();
    }
}

// The three names are stored out of alphabetical order, which lets a test see that the list sorts
// them. The dialog needs both the pipeline and the name of its name field before it is shown.
class TemplateNameDialog : public DataTest {
protected:
    void SetUp() override {
        templates = Make("plTemplates", {{"Name"}, {"Template", dtBLOB}},
                         {{"Orders", "x"}, {"Invoices", "y"}, {"Adjustments", "z"}}, false);
        dialog->SetDataPipeline(templates);
        dialog->NameFieldName = QStringLiteral("Name");
    }

    TppTestPipeline* templates = nullptr;
    DialogOf<TppCustomTemplateDialog> dialog;
};

TEST_F(TemplateNameDialog, OpensANameThatARecordHolds) {
    AnsweringMessages answers(mrOk);
    // Three visits to one dialog: an unknown name and an empty one are each refused with a message
    // and leave it open, and a name taken from the list is accepted.
    ModalDriver user(
        {[](QWidget* window) {
             EXPECT_EQ(window->windowTitle(), QStringLiteral("Open"));
             auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lbxTemplates"));
             ASSERT_TRUE(list);
             QStringList names;
             for (int i = 0; i < list->topLevelItemCount(); ++i)
                 names << list->topLevelItem(i)->text(0);
             // Sorted by name, not in record order. The clicks by index below rely on this: 0 is
             // Adjustments, 1 is Invoices.
             EXPECT_EQ(names, (QStringList{"Adjustments", "Invoices", "Orders"}));
             EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Name"));
             EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblTemplateName"))->text(),
                       QStringLiteral("Name"));
             EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("btnOK"))->text(),
                       QStringLiteral("&Open..."));
             TypeAndPressOK(QStringLiteral("Missing"))(window);
         },
         TypeAndPressOK(QString()),
         [](QWidget* window) {
             auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lbxTemplates"));
             // The signal is emitted directly instead of clicking with the mouse. A single click
             // only copies the name into the edit; OK is still needed.
             Q_EMIT list->itemClicked(list->topLevelItem(1), 0);
             EXPECT_EQ(NameEdit(window)->text(), QStringLiteral("Invoices"));
             Press(window, "btnOK");
         }});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(dialog->GetTemplateName(), QStringLiteral("Invoices"));
    EXPECT_EQ(answers.Texts(), (QStringList{"Record not found: Missing", "Record not found: "}));
}

TEST_F(TemplateNameDialog, SavingOverAnExistingNameAsksFirst) {
    dialog->SaveMode = true;
    dialog->SetTemplateName(QStringLiteral("Orders"));
    // Answers are used up in order: No for "orders", Yes for "Adjustments". The empty name must
    // not ask, or it would take the No and shift both.
    AnsweringMessages answers(std::vector<int>{mrNo, mrYes});
    ModalDriver user(
        {[](QWidget* window) {
             // The title holds the name set before the dialog was shown.
             EXPECT_EQ(window->windowTitle(), QStringLiteral("Save Orders As"));
             EXPECT_EQ(NameEdit(window)->text(), QStringLiteral("Orders"));
             EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("btnOK"))->text(),
                       QStringLiteral("&Save"));
             // An empty name is no choice; nothing is asked.
             TypeAndPressOK(QString())(window);
         },
         TypeAndPressOK(QStringLiteral("orders")),
         [](QWidget* window) {
             EXPECT_EQ(NameEdit(window)->text(), QStringLiteral("orders"))
                 << "No keeps the dialog with the name";
             auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lbxTemplates"));
             // A double click on Adjustments chooses and confirms in one go, without OK.
             Q_EMIT list->itemDoubleClicked(list->topLevelItem(0), 0);
         }});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(dialog->GetTemplateName(), QStringLiteral("Adjustments"));
    const QString replace = QStringLiteral(" already exists.\n\nReplace existing report?");
    // "orders" was asked about although the record is called "Orders", so existing names are found
    // regardless of case. The question repeats the name as typed.
    EXPECT_EQ(answers.Texts(), (QStringList{"orders" + replace, "Adjustments" + replace}));
}

TEST(TemplateErrorDialog, EachButtonGivesItsAnswer) {
    const struct {
        const char* button;
        TModalResult result;
    } cases[] = {{"btnIgnore", mrIgnore}, {"btnCancel", mrCancel}, {"btnIgnoreAll", mrAll}};
    for (const auto& c : cases) {
        // A new dialog per button, so no result is left over from the case before.
        DialogOf<TppCustomTemplateErrorDialog> dialog;
        dialog->SetMessage(QStringLiteral("Error reading Label1.Caption: Invalid property value"));
        // The case is captured by reference, which holds because the driver lives no longer than
        // this pass of the loop.
        ModalDriver user([&c](QWidget* window) {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Error Reading Template"));
            EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                      QStringLiteral("Error reading Label1.Caption: Invalid property value"));
            QStringList captions;
            for (const char* name : {"btnIgnore", "btnCancel", "btnIgnoreAll"})
                captions << window->findChild<QPushButton*>(QLatin1String(name))->text();
            EXPECT_EQ(captions, (QStringList{"&Ignore", "Cancel", "Ignore &All"}));
            Press(window, c.button);
        });
        EXPECT_EQ(dialog->ShowModal(), c.result) << c.button;
    }
}

// The store with its real dialogs.
using TemplateWithDialogs = TemplateTest;

TEST_F(TemplateWithDialogs, TheUserChoosesAFileAndIgnoresReadErrors) {
    const QString path = FilePath(QStringLiteral("orders.rtm"));
    WriteFileBytes(path, WithBadPositions());
    ChangeLayout();
    report->IncludeDesignState(pppcDesigning);

    ModalDriver chooser(Choose(path));
    // The dialog only settles the file name. Nothing is read until LoadFromFile is called below.
    ASSERT_TRUE(Template()->ShowOpenDialog());
    EXPECT_EQ(Template()->FileName(), path);

    // A single step: Ignore All is pressed once, and the load must then run to its end. The
    // question is asked below the error text, so only the end of the message is compared.
    ModalDriver user([](QWidget* window) {
        EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblMessage"))
                        ->text()
                        .endsWith(QStringLiteral("\nIgnore the error and continue?")));
        Press(window, "btnIgnoreAll");
    });
    Template()->LoadFromFile();
    EXPECT_TRUE(user.Done());
    auto* read = dynamic_cast<TtsLabel*>(form->FindComponent(QStringLiteral("Amount1")));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mmLeft(), 0) << "the value that could not be read is left out";
    // The load went on past the error and restored the rest of the report.
    EXPECT_EQ(report->GroupCount(), 1);
    report->ExcludeDesignState(pppcDesigning);
}

} // namespace
