// The file dialogs honour every option they are given, whoever answers them: a choice the
// options rule out is said (or asked about) and not taken, and the standard dialog stays open
// for another choice.

#include "platform/ui/commondialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/formtypes.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// PathFor turns each value into a path inside the test's temporary directory. InMissingFolder
// lacks both the folder and the file, so it can meet either check.
enum class Choice {
    InMissingFolder,
    MissingFile,
    ExistingFile
};

// One run of a dialog: Save picks TSaveDialog over TOpenDialog, and Chosen is handed to Accept.
// Taken is the result expected from both Accept and Execute.
struct OptionCase {
    const char* Name;
    TOpenOptions Options;
    bool Save;
    Choice Chosen;
    int Answer; // to a question, when one is asked
    bool Taken;
    const char* Told; // a line of what is said or asked; empty: nothing
};

class FileDialogOptions : public ::testing::Test {
protected:
    // ExistingFile falls to the default branch, so a further Choice value without its own case
    // would silently resolve to old.txt.
    QString PathFor(Choice choice) const {
        switch (choice) {
        case Choice::InMissingFolder:
            return dir.filePath(QStringLiteral("missing/x.txt"));
        case Choice::MissingFile:
            return dir.filePath(QStringLiteral("new.txt"));
        default:
            return existing;
        }
    }
    // Runs before each test and makes only old.txt. The missing folder and new.txt must stay
    // absent, because the refusing rows depend on that.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        existing = dir.filePath(QStringLiteral("old.txt"));
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    QTemporaryDir dir;
    QString existing;
};

TEST_F(FileDialogOptions, HoldForAChoiceAndSayWhyTheyRefuseIt) {
    // With ofFileMustExist alone, a path in a missing folder is still refused for its folder and
    // not for its file, so the folder is looked at first.
    const OptionCase cases[] = {
        {"path must exist", TOpenOptions{ofPathMustExist}, true, Choice::InMissingFolder, mrOk,
         false, "The folder does not exist."},
        {"path must exist, new file", TOpenOptions{ofPathMustExist}, true, Choice::MissingFile,
         mrOk, true, ""},
        {"no option, missing folder", TOpenOptions{}, true, Choice::InMissingFolder, mrOk, true,
         ""},
        {"file must exist", TOpenOptions{ofFileMustExist}, false, Choice::MissingFile, mrOk, false,
         "The file does not exist."},
        {"file must exist, in a missing folder", TOpenOptions{ofFileMustExist}, false,
         Choice::InMissingFolder, mrOk, false, "The folder does not exist."},
        {"file must exist, there", TOpenOptions{ofFileMustExist}, false, Choice::ExistingFile, mrOk,
         true, ""},
        {"overwrite prompt, No", TOpenOptions{ofOverwritePrompt}, true, Choice::ExistingFile, mrNo,
         false, " already exists."},
        {"overwrite prompt, Yes", TOpenOptions{ofOverwritePrompt}, true, Choice::ExistingFile,
         mrYes, true, " already exists."},
        {"overwrite prompt, new file", TOpenOptions{ofOverwritePrompt}, true, Choice::MissingFile,
         mrOk, true, ""},
        {"overwrite prompt is the save dialog's", TOpenOptions{ofOverwritePrompt}, false,
         Choice::ExistingFile, mrOk, true, ""},
        {"create prompt, No", TOpenOptions{ofCreatePrompt}, false, Choice::MissingFile, mrNo, false,
         "Do you want to create it?"},
        {"create prompt, Yes", TOpenOptions{ofCreatePrompt}, false, Choice::MissingFile, mrYes,
         true, "Do you want to create it?"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew for each row, so the count of texts checked below belongs to this row alone.
        AnsweringMessages answers(c.Answer);
        const QString path = PathFor(c.Chosen);
        TOwned<TOpenDialog> dialog(c.Save ? NewObject<TSaveDialog>(nullptr)
                                          : NewObject<TOpenDialog>(nullptr));
        dialog->SetOptions(c.Options);
        // A name that no row chooses. A refused choice must leave it standing in FileName.
        dialog->SetFileName(QStringLiteral("before.txt"));
        bool accepted = false;
        // The handler answers in place of the standard dialog. It returns true even when Accept
        // refuses, yet Execute must then return false, so the outcome has to follow Accept and not
        // the handler's own result.
        const auto previous = TOpenDialog::SetHandler([&](TOpenDialog& d) {
            accepted = d.Accept({path}, 1);
            return true;
        });
        const bool executed = dialog->Execute();
        // Put back before the checks: the handler refers to locals of this iteration, and a
        // failing ASSERT below leaves the test at once.
        TOpenDialog::SetHandler(previous);
        EXPECT_EQ(accepted, c.Taken);
        EXPECT_EQ(executed, c.Taken);
        EXPECT_EQ(dialog->FileName(), c.Taken ? path : QStringLiteral("before.txt"));
        const QStringList told = answers.Texts();
        if (!*c.Told) {
            EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
            continue;
        }
        // A fatal check, since the lines after it index the first text.
        ASSERT_EQ(told.size(), 1);
        // QDir builds paths with forward slashes while the message shows the platform's own, hence
        // the conversion before comparing.
        EXPECT_TRUE(told[0].startsWith(QDir::toNativeSeparators(path))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QLatin1String(c.Told))) << told[0].toStdString();
    }
}

// The standard dialog: a name in a folder that is not there is refused with the reason and
// the dialog stays for another choice, which it takes.
TEST_F(FileDialogOptions, TheStandardDialogStaysOpenOnARefusedName) {
    AnsweringMessages answers(mrOk);
    TOwned<TSaveDialog> dialog(NewObject<TSaveDialog>(nullptr));
    dialog->SetOptions(TOpenOptions{ofPathMustExist});
    dialog->SetInitialDir(dir.path());
    const QString missing = dir.filePath(QStringLiteral("missing/x.txt"));
    const QString fine = dir.filePath(QStringLiteral("new.txt"));
    bool stayed = false;
    // Counts only the ticks that found the file dialog, so ticks before it opens do not use up the
    // first step.
    int step = 0;
    QTimer user;
    // Execute blocks, so the user's part is played by a timer firing inside its modal loop.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser) return;
        // The first tick does both halves: it accepts the missing path, notes whether the dialog
        // is still there, selects new.txt and then falls through to the second accept.
        if (step++ == 0) {
            chooser->selectFile(missing);
            // QFileDialog makes accept protected, so it is called through QDialog. The call is
            // virtual and still runs the file dialog's own checks.
            static_cast<QDialog*>(chooser)->accept();
            stayed = chooser->isVisible();
            chooser->selectFile(fine);
        }
        static_cast<QDialog*>(chooser)->accept();
    });
    user.start(5);
    const bool executed = dialog->Execute();
    user.stop();
    EXPECT_TRUE(stayed);
    ASSERT_EQ(answers.Texts().size(), 1);
    // The whole text is compared: the native path, the reason, then the advice, each on its own
    // line.
    EXPECT_EQ(answers.Texts()[0],
              QDir::toNativeSeparators(missing) +
                  QStringLiteral("\nThe folder does not exist.\nCheck the path and try again."));
    EXPECT_TRUE(executed);
    EXPECT_EQ(dialog->FileName(), fine);
}

// The standard file and colour dialogs are dialogs to the window manager too: neither
// minimise nor maximise (a modal dialog minimised leaves the program waiting out of sight).
TEST(StandardDialogs, OfferNeitherMinimiseNorMaximise) {
    // Each run makes its dialog, and the owning temporary keeps it alive until Execute has
    // returned.
    const std::function<bool()> runs[] = {
        [] { return TOwned<TOpenDialog>(NewObject<TOpenDialog>(nullptr))->Execute(); },
        [] { return TOwned<TColorDialog>(NewObject<TColorDialog>(nullptr))->Execute(); }};
    for (const auto& run : runs) {
        QString title;
        bool declared = false;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            title = dialog->windowTitle();
            // Read before the reject below, while the dialog is still on screen. The reject then
            // makes Execute return false.
            declared = ppDeclaredWithoutSizeButtons(dialog);
            dialog->reject();
        });
        user.start(5);
        EXPECT_FALSE(run());
        user.stop();
        EXPECT_TRUE(declared) << title.toStdString();
    }
}

} // namespace
