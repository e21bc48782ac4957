// The print dialog driven on its widgets: printers without "Screen", page lists (a list that
// does not parse stays at the field), copies within 1-999, the collation pictures, the
// print-to-file panel with the registry's file devices and its name checks, and a real job
// on the private print server printing only the pages typed.

#include "devices_fixtures.h"

#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "platform/printing/fakespooler.h"
#include "platform/ui/application.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/dialogs.h"
#include "report/components/data/systemvariable.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"
#include "report/preview/dialogs/printdialog.h"
#include "report/ui/reportui.h"
#include "report/ui/updown.h"
#include "tests/support/modal_driver.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Finds a widget by its object name and type. A missing one is reported under that name, but the
// function still returns, and then returns null.
template <class W> W* Child(TppPrintDialog* dialog, const char* name) {
    auto* widget = dialog->Widget()->findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Every message box the dialog shows, answered with the given result.
class Messages {
public:
    explicit Messages(int answer = mrOk) {
        // The message handler is global, so the former one is kept and put back by the destructor.
        // Objects of this class must therefore end in the reverse order of their creation.
        previous_ = TMessageService::SetHandler([this, answer](const TMessageRequest& request) {
            texts.push_back(request.Text);
            return answer;
        });
    }
    ~Messages() { TMessageService::SetHandler(previous_); }
    // The handler holds this object's address. A copy would not receive the texts and would
    // restore the former handler a second time.
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    QStringList texts;

private:
    TMessageHandler previous_;
};

// Two printers of the fake spooler ("Alpha" local, "Beta" on the network) and a dialog on a
// printer, registered as the program registers it.
class PrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Alpha is the default printer, while the setup below names Beta. A dialog that shows Beta
        // has therefore read the setup and not the default.
        spooler_.AddPrinter(QStringLiteral("Beta"), false);
        spooler_.AddPrinter(QStringLiteral("Alpha"), true);
        spooler_.SetDefaultPrinter(QStringLiteral("Alpha"));
        // The list was filled from whatever spooler was in force before, so it is read again now
        // that the fake one has its printers.
        ppGetPrinterList()->Refresh();
        printer_.reset(NewObject<TppPrinter>());
        printer_->GetPrinterSetup()->SetPrinterName(QStringLiteral("Beta"));
        request_.reset(NewObject<TppPageRequest>());
        background_.reset(NewObject<TppBackgroundPrintSettings>());
    }
    void TearDown() override {
        // The dialog goes first, as it was handed plain pointers to the printer, the request and
        // the background settings. A test that frees its dialog itself must set dialog_ to null.
        if (dialog_) dialog_->FreeForm();
        printer_.reset();
        // Ends the override only after the printer is gone. The refresh that follows clears the
        // fake printers out of the shared list for later tests.
        swap_.reset();
        ppGetPrinterList()->Refresh();
    }

    // A dialog as the report makes it, shown without a modal loop.
    TppPrintDialog* Open(bool allowFile = false, bool allowArchive = false,
                         const QString& deviceType = QStringLiteral("Printer")) {
        // Asks for the base class and gets whatever is registered for it. The cast fails if that
        // is not TppPrintDialog.
        dialog_ =
            dynamic_cast<TppPrintDialog*>(ppCreateDialog<TppCustomPrintDialog>(Application()));
        EXPECT_NE(dialog_, nullptr);
        dialog_->Printer = printer_.get();
        dialog_->AllowPrintToFile = allowFile;
        dialog_->AllowPrintToArchive = allowArchive;
        dialog_->DeviceType = deviceType;
        dialog_->TextFileName = textFileName_;
        dialog_->SetBackgroundPrintSettings(background_.get());
        dialog_->SetPageRequest(request_.get());
        // The inputs are handed over before InitDialog and Show, so a test can read the widgets as
        // soon as Open returns. Anything meant to be seen at the start must be set before calling
        // Open.
        dialog_->InitDialog();
        dialog_->Show();
        return dialog_;
    }
    // Clicks the real button, so the dialog's own checks run. A refusal shows as a ModalResult
    // that is still mrNone.
    void PressOk() { QTest::mouseClick(Child<QPushButton>(dialog_, "btnOK"), Qt::LeftButton); }

    TFakeSpooler spooler_;
    // Declared after spooler_, so it is destroyed before the spooler it was made with. It sits in
    // a pointer because TearDown and one test end the override early.
    std::unique_ptr<TSpoolerOverride> swap_ = std::make_unique<TSpoolerOverride>(spooler_);
    TOwned<TppPrinter> printer_;
    TOwned<TppPageRequest> request_;
    TOwned<TppBackgroundPrintSettings> background_;
    QString textFileName_;
    // Not owned by a smart pointer: it is released with FreeForm, and null tells TearDown that
    // there is nothing left to free.
    TppPrintDialog* dialog_ = nullptr;
};

TEST_F(PrintDialogTest, ListsThePrintersWithoutScreenAndShowsTheChosenOne) {
    Open();
    auto* printers = Child<QComboBox>(dialog_, "cbxPrinters");
    QStringList names;
    for (int i = 0; i < printers->count(); ++i)
        names << printers->itemText(i);
    EXPECT_FALSE(names.contains("Screen"));
    EXPECT_TRUE(names.contains("Alpha"));
    EXPECT_TRUE(names.contains("Beta"));
    EXPECT_EQ(printers->currentText(), "Beta");
    // Local and network printers carry different pictures.
    EXPECT_NE(printers->itemIcon(printers->findText("Alpha")).pixmap(16).toImage(),
              printers->itemIcon(printers->findText("Beta")).pixmap(16).toImage());

    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The signal
    // is emitted by hand so that the dialog takes the new printer into the setup.
    printers->setCurrentIndex(printers->findText("Alpha"));
    Q_EMIT printers->activated(printers->currentIndex());
    EXPECT_EQ(printer_->GetPrinterSetup()->PrinterName(), "Alpha");
}

TEST_F(PrintDialogTest, AnUnknownPrinterNameChoosesTheFirstPrinter) {
    printer_->GetPrinterSetup()->SetPrinterName(QStringLiteral("Gone"));
    Open();
    auto* printers = Child<QComboBox>(dialog_, "cbxPrinters");
    EXPECT_EQ(printers->currentIndex(), 0);
    // The fallback is written back to the setup too, so the printer shown and the printer used are
    // the same.
    EXPECT_EQ(printer_->GetPrinterSetup()->PrinterName(), printers->itemText(0));
}

// What OK makes of a page list typed into the edit.
TEST_F(PrintDialogTest, PageListsAreParsedOrRefusedAtTheField) {
    struct Case {
        const char* typed;
        QStringList pages; // empty: refused
        const char* message;
    };
    // Ranges are spread out, so "5-7" gives 5, 6 and 7, and blanks around numbers and dashes do
    // not matter. "abc" counts as no entry, like the empty text, while "7-x" and "3-" are quoted
    // back as the faulty part. A number that is too large has a message of its own.
    const Case cases[] = {
        {"1,3,5-7", {"1", "3", "5", "6", "7"}, ""},
        {"7-5", {"5", "7"}, ""},
        {" 2 - 4 , 9", {"2", "3", "4", "9"}, ""},
        {"abc", {}, "No pages entered."},
        {"", {}, "No pages entered."},
        {"7-x", {}, "\"7-x\" is not a page or a range of pages."},
        {"1,3-,5", {}, "\"3-\" is not a page or a range of pages."},
        {"1-999999999", {}, "not a valid page number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The request is shared by all rounds, and an accepted list would otherwise be shown in
        // the next dialog.
        request_->Clear();
        // New for each round, so the count of one message below refers to this entry alone.
        Messages messages;
        Open();
        auto* edit = Child<QLineEdit>(dialog_, "edtPageRange");
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        // Typing into the edit chooses "Pages" (typing nothing: it is clicked).
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_TRUE(Child<QRadioButton>(dialog_, "rbPages")->isChecked());
        PressOk();
        if (c.pages.isEmpty()) {
            // mrNone keeps a modal dialog open, so the user can correct the list.
            EXPECT_EQ(dialog_->ModalResult(), mrNone);
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_TRUE(messages.texts[0].contains(QLatin1String(c.message)))
                << messages.texts[0].toStdString();
            // The refused text stays in the edit as typed and is not cleared.
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        } else {
            EXPECT_EQ(dialog_->ModalResult(), mrOk);
            EXPECT_TRUE(messages.texts.isEmpty());
            EXPECT_EQ(request_->PageSetting(), psPageList);
            QStringList pages;
            // The request holds single page numbers as strings. The range as it was typed is gone
            // by then.
            for (int i = 0; i < request_->PageList()->Count(); ++i)
                pages << request_->PageList()->Strings(i);
            EXPECT_EQ(pages, c.pages);
        }
        dialog_->FreeForm();
        dialog_ = nullptr;
    }
}

TEST_F(PrintDialogTest, TheRequestShownComesBackWithCurrentPageAndOddPages) {
    // Set before Open, since the dialog shows the request it is given: the strings 2 and 4 come up
    // as "2,4" with "Pages" chosen.
    request_->SetPageSetting(psPageList);
    TOwned<TStringList> list(NewObject<TStringList>());
    list->Add(QStringLiteral("2"));
    list->Add(QStringLiteral("4"));
    request_->SetPageList(list.get());
    Open();
    EXPECT_TRUE(Child<QRadioButton>(dialog_, "rbPages")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(dialog_, "edtPageRange")->text(), "2,4");
    QTest::mouseClick(Child<QRadioButton>(dialog_, "rbCurrentPage"), Qt::LeftButton);
    // Choosing the current page empties the list, so no stale range stands beside a choice that
    // does not use it.
    EXPECT_EQ(Child<QLineEdit>(dialog_, "edtPageRange")->text(), "");
    auto* what = Child<QComboBox>(dialog_, "cbxPrintWhat");
    ASSERT_EQ(what->count(), 3);
    EXPECT_EQ(what->itemText(1), "Odd pages");
    what->setCurrentIndex(1);
    Q_EMIT what->activated(1);
    PressOk();
    EXPECT_EQ(dialog_->ModalResult(), mrOk);
    // "Current page" is stored as psSinglePage. The odd-pages filter is a separate value and is
    // kept along with it.
    EXPECT_EQ(request_->PageSetting(), psSinglePage);
    EXPECT_EQ(request_->PageRange(), prOddPages);
}

// OK is the default button: Return where the focus is (the copies edit, the printer list)
// presses it, and OK takes what was typed.
TEST_F(PrintDialogTest, ReturnPressesOK) {
    for (const char* focus : {"edtCopies", "cbxPrinters"}) {
        SCOPED_TRACE(focus);
        Open();
        auto* copies = Child<QLineEdit>(dialog_, "edtCopies");
        copies->setText(QStringLiteral("4"));
        QWidget* control = Child<QWidget>(dialog_, focus);
        dialog_->Activate();
        // The focus is placed through the form as well, so the form's active control and the
        // widget that gets the key agree.
        dialog_->SetActiveControl(control);
        QTest::keyClick(control, Qt::Key_Return);
        EXPECT_EQ(dialog_->ModalResult(), mrOk);
        // The typed 4 must arrive even when Return is pressed in the printer list, away from the
        // copies edit.
        EXPECT_EQ(printer_->GetPrinterSetup()->Copies(), 4);
        dialog_->FreeForm();
        dialog_ = nullptr;
    }
}

TEST_F(PrintDialogTest, TheUpDownStepsCopiesWithinOneTo999) {
    struct Case {
        const char* start;
        TUDBtnType button;
        int presses;
        const char* shown;
    };
    // From 997 five steps up stop at 999, and from 3 five steps down stop at 1. A text that is no
    // number counts as 1, so "x" goes to 2 on the way up and stays at 1 on the way down.
    const Case cases[] = {
        {"997", btNext, 5, "999"}, {"3", btPrev, 5, "1"},   {"x", btNext, 1, "2"},
        {"x", btPrev, 1, "1"},     {"41", btNext, 1, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Open();
        auto* copies = Child<QLineEdit>(dialog_, "edtCopies");
        // Three characters are enough for 999 and keep a larger number from being typed.
        EXPECT_EQ(copies->maxLength(), 3);
        copies->setText(QString::fromLatin1(c.start));
        auto* upDown =
            dynamic_cast<TppUpDown*>(dialog_->FindComponent(QStringLiteral("udnCopies")));
        ASSERT_NE(upDown, nullptr);
        // Calls the step directly, once for each press, so the limit is met again on every further
        // press and not just on the last.
        for (int i = 0; i < c.presses; ++i)
            upDown->ButtonPressed(c.button);
        EXPECT_EQ(copies->text(), c.shown);
        PressOk();
        // The step changes the edit's text; the setup is read after OK, when it must match the
        // number shown.
        EXPECT_EQ(printer_->GetPrinterSetup()->Copies(), QString::fromLatin1(c.shown).toInt());
        dialog_->FreeForm();
        dialog_ = nullptr;
    }
}

TEST_F(PrintDialogTest, LeavingCopiesWithNoNumberShowsOne) {
    Open();
    auto* copies = Child<QLineEdit>(dialog_, "edtCopies");
    copies->setText(QStringLiteral("ab"));
    // setText does not emit editingFinished, so the signal is sent by hand in place of leaving the
    // field.
    Q_EMIT copies->editingFinished();
    EXPECT_EQ(copies->text(), "1");
}

TEST_F(PrintDialogTest, CollateSwapsThePictureAndSetsTheSetup) {
    // Fixes the starting state, so one click on the label is known to turn collation on.
    printer_->GetPrinterSetup()->SetCollation(false);
    Open();
    auto* picture = Child<QLabel>(dialog_, "imgCollate");
    // Both pictures are brought to one format, as QImage comparison should depend on the pixels
    // shown and not on how each copy is stored.
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              ppCollationPicture(false).convertToFormat(QImage::Format_RGB32));
    // The label toggles the box as well as the box itself.
    QTest::mouseClick(Child<QLabel>(dialog_, "lblCollate"), Qt::LeftButton);
    EXPECT_TRUE(Child<QCheckBox>(dialog_, "chkCollate")->isChecked());
    EXPECT_TRUE(printer_->GetPrinterSetup()->Collation());
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              ppCollationPicture(true).convertToFormat(QImage::Format_RGB32));
    // The pictures saved from here on are for looking at and nothing is asserted about them.
    // Saving does not create folders, so the path is made first.
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    ppCollationPicture(true).scaled(408, 212).save(QStringLiteral(RL_SCREENSHOTS "/collated.png"));
    ppCollationPicture(false).scaled(408, 212).save(
        QStringLiteral(RL_SCREENSHOTS "/not-collated.png"));
    dialog_->Widget()->grab().save(QStringLiteral(RL_SCREENSHOTS "/print-dialog.png"));
}

TEST_F(PrintDialogTest, ThePrintToFilePanelOffersTheRegisteredFileDevices) {
    struct Case {
        bool file;
        bool archive;
        QStringList types;
    };
    // Each switch adds its own group of types. With both on, the archive entry leads, so the entry
    // at index 0 depends on the switches.
    const Case cases[] = {
        {false, false, {}},
        {true, false, {"Text File", "Report Emulation Text File"}},
        {false, true, {"Archive File"}},
        // The archive types first.
        {true, true, {"Archive File", "Text File", "Report Emulation Text File"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types.join(",").toStdString());
        Open(c.file, c.archive);
        auto* types = Child<QComboBox>(dialog_, "cbxPrintToFileTypes");
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        EXPECT_EQ(shown, c.types);
        const bool panel = c.file || c.archive;
        // isVisibleTo asks whether the panel would show along with the dialog, whatever the state
        // of the window on screen.
        EXPECT_EQ(Child<QWidget>(dialog_, "pnlPrintToFile")->isVisibleTo(dialog_->Widget()), panel);
        // The form keeps the design's room for the panel only when it is shown.
        const int printerPanel = Child<QWidget>(dialog_, "pnlPrinter")->height();
        // The form is as high as the printer panel plus 40, and 95 more when the file panel shows.
        // With neither switch on, no gap is left where the panel would be.
        EXPECT_EQ(dialog_->ClientHeight(), printerPanel + (panel ? 95 : 0) + 40);
        // Off until the box is checked.
        EXPECT_FALSE(Child<QLineEdit>(dialog_, "edtPrintToFileName")->isEnabled());
        dialog_->FreeForm();
        dialog_ = nullptr;
    }
}

TEST_F(PrintDialogTest, ATextFileDeviceTypeChoosesItsEntryAndPrintsToTheFile) {
    // Has to be set before Open, which copies it into the dialog.
    textFileName_ = QStringLiteral("/tmp/receipts.txt");
    // The device type alone is enough to check the box, choose the entry and enable the name
    // field. OK is not pressed; the test reads the dialog's state.
    Open(true, true, QStringLiteral("TextFile"));
    EXPECT_TRUE(Child<QCheckBox>(dialog_, "chkPrintToFile")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog_, "cbxPrintToFileTypes")->currentText(), "Text File");
    EXPECT_EQ(Child<QLineEdit>(dialog_, "edtPrintToFileName")->text(), "/tmp/receipts.txt");
    EXPECT_TRUE(Child<QLineEdit>(dialog_, "edtPrintToFileName")->isEnabled());
    EXPECT_EQ(dialog_->SaveDialog()->DefaultExt(), "txt");
    // The save dialog starts in the folder of the given file, and its extension follows the chosen
    // type.
    EXPECT_EQ(dialog_->SaveDialog()->InitialDir(), "/tmp/");
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    dialog_->Widget()->grab().save(QStringLiteral(RL_SCREENSHOTS "/print-dialog-file.png"));
}

// Print to file is checked: the name is completed first, then an empty name and an existing
// file are caught, whatever the page range.
TEST_F(PrintDialogTest, TheFileNameIsCompletedThenCheckedWithEveryPageRange) {
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Known contents, read again at the end to see that the dialog has left the file alone.
    existing.write("kept\n");
    existing.close();
    struct Case {
        const char* name; // in dir
        bool pages;
        int answer;
        bool closes;
        const char* message;
    };
    // "report" and "report." both become report.txt, which exists, so the question comes up: No
    // keeps the dialog open and Yes closes it. "other" becomes other.txt, which does not exist, so
    // nothing is asked. An empty name is refused whether or not pages were typed.
    const Case cases[] = {
        {"", false, mrOk, false, "Please specify file name before continuing."},
        {"", true, mrOk, false, "Please specify file name before continuing."},
        {"report", true, mrNo, false, "report.txt already exists.\nDo you want to replace it?"},
        {"report.", false, mrNo, false, "report.txt already exists."},
        {"report", false, mrYes, true, "report.txt already exists."},
        {"other", true, mrOk, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.pages ? " with pages" : ""));
        request_->Clear();
        // The answer to the replace question differs by case, so the handler is made anew with it
        // in each round.
        Messages messages(c.answer);
        Open(true);
        QTest::mouseClick(Child<QLabel>(dialog_, "lblPrintToFile"), Qt::LeftButton);
        auto* name = Child<QLineEdit>(dialog_, "edtPrintToFileName");
        ASSERT_TRUE(name->isEnabled());
        name->clear();
        // For an empty name nothing is typed, since filePath of an empty string gives the folder's
        // path and not an empty text.
        if (*c.name) QTest::keyClicks(name, dir.filePath(QString::fromLatin1(c.name)));
        // Typing here switches the range to "Pages", so the file checks are also run with a page
        // list to parse.
        if (c.pages) QTest::keyClicks(Child<QLineEdit>(dialog_, "edtPageRange"), "2");
        PressOk();
        EXPECT_EQ(dialog_->ModalResult(), c.closes ? mrOk : mrNone);
        if (*c.message) {
            // Exactly one message, so the name check and the replace question cannot both have
            // come up.
            ASSERT_EQ(messages.texts.size(), 1);
            EXPECT_TRUE(messages.texts[0].contains(QLatin1String(c.message)))
                << messages.texts[0].toStdString();
        } else {
            EXPECT_TRUE(messages.texts.isEmpty());
        }
        if (c.closes) {
            // The caller reads the outcome from these members: file and not archive, the device
            // type, and the completed name, such as report.txt for "report".
            EXPECT_TRUE(dialog_->PrintToFile);
            EXPECT_FALSE(dialog_->PrintToArchive);
            EXPECT_EQ(dialog_->DeviceType, "TextFile");
            const QString stem = dir.filePath(QString::fromLatin1(c.name));
            EXPECT_EQ(dialog_->TextFileName, stem + ".txt");
        } else if (*c.name) {
            // The choices stay as they were, the name completed.
            EXPECT_EQ(name->text(), dir.filePath(QStringLiteral("report.txt")));
            EXPECT_TRUE(Child<QCheckBox>(dialog_, "chkPrintToFile")->isChecked());
            EXPECT_EQ(Child<QLineEdit>(dialog_, "edtPageRange")->text(), c.pages ? "2" : "");
        }
        dialog_->FreeForm();
        dialog_ = nullptr;
    }
    // Read after all rounds, including the one answered with Yes. The dialog asks about replacing
    // the file but does not write to it.
    QFile again(dir.filePath(QStringLiteral("report.txt")));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "kept\n");
}

TEST_F(PrintDialogTest, TheSaveDialogsChoiceBecomesTheTextFileName) {
    // Stands in for the user in the file dialog: accepts a name without an extension and returns
    // true, which counts as confirmed.
    auto previous = TOpenDialog::SetHandler([](TOpenDialog& dialog) {
        EXPECT_TRUE(dialog.IsSaveDialog());
        dialog.Accept({QStringLiteral("/tmp/chosen")}, 1);
        return true;
    });
    Open(true);
    // The name field is off until the box is checked, so this click comes first.
    QTest::mouseClick(Child<QCheckBox>(dialog_, "chkPrintToFile"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog_, "btnPrintToFileName"), Qt::LeftButton);
    // Restored right after the click, so the global handler does not stay in place if a check
    // below fails.
    TOpenDialog::SetHandler(previous);
    // The missing extension is added to the choice, and the edit and the dialog's own member must
    // both have the full name.
    EXPECT_EQ(Child<QLineEdit>(dialog_, "edtPrintToFileName")->text(), "/tmp/chosen.txt");
    EXPECT_EQ(dialog_->TextFileName, "/tmp/chosen.txt");
}

TEST_F(PrintDialogTest, BackgroundPrintingIsOfferedOnlyWhenEnabledAndNotDesigning) {
    struct Case {
        bool enabled;
        bool designing;
        bool shown;
    };
    for (const Case c :
         {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.designing);
        background_->SetEnabled(c.enabled);
        // Built by hand and not with Open, which shows the dialog at once and leaves no point at
        // which to set Designing.
        dialog_ =
            dynamic_cast<TppPrintDialog*>(ppCreateDialog<TppCustomPrintDialog>(Application()));
        ASSERT_NE(dialog_, nullptr);
        dialog_->Designing = c.designing;
        dialog_->Printer = printer_.get();
        dialog_->SetBackgroundPrintSettings(background_.get());
        dialog_->Show();
        auto* box = Child<QCheckBox>(dialog_, "chkBackground");
        EXPECT_EQ(box->isVisibleTo(dialog_->Widget()), c.shown);
        if (c.shown) {
            // Checking the box must turn the settings active; that it is visible is not enough.
            QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_TRUE(dialog_->GetBackgroundPrintSettings()->Active());
        }
        dialog_->FreeForm();
        dialog_ = nullptr;
    }
}

TEST_F(PrintDialogTest, NoPrinterIsToldAndOkStaysOpen) {
    // Ends the fixture's override before the next one starts, so the two are not stacked.
    swap_.reset();
    TFakeSpooler empty;
    // Declared after the empty spooler, so at the end of the test the override goes first and its
    // spooler second.
    TSpoolerOverride none(empty);
    ppGetPrinterList()->Refresh();
    Messages messages;
    Open();
    EXPECT_FALSE(Child<QComboBox>(dialog_, "cbxPrinters")->isVisibleTo(dialog_->Widget()));
    auto* notice = Child<QLabel>(dialog_, "lblNoPrinters");
    EXPECT_TRUE(notice->isVisibleTo(dialog_->Widget()));
    EXPECT_EQ(notice->text(), "There are no printers connected to your computer.");
    // The notice already stands in the dialog. OK repeats the same sentence as a message and
    // leaves the dialog open.
    PressOk();
    EXPECT_EQ(dialog_->ModalResult(), mrNone);
    EXPECT_EQ(messages.texts, QStringList{"There are no printers connected to your computer."});
    // Dialog and printer are released here and not in TearDown, as the empty spooler goes out of
    // scope when the test body ends.
    dialog_->FreeForm();
    dialog_ = nullptr;
    printer_.reset();
    ppGetPrinterList()->Refresh();
}

TEST_F(PrintDialogTest, PropertiesRemembersOnlyAConfirmedChange) {
    // Started for this test and shut down again at its end; the two calls belong together.
    ppReportUIStartup();
    Open();
    dialog_->Activate();
    // Cancel comes first: after a confirmed round, a true flag could no longer be told from one
    // that Cancel had set.
    for (auto [button, changed] : {std::pair{"btnCancel", false}, std::pair{"btnOK", true}}) {
        SCOPED_TRACE(button);
        // The driver has to be in place before the click, because the click does not return until
        // the properties window is closed. The name is copied in the capture, as C++17 does not
        // let a lambda capture a structured binding directly.
        ModalDriver user([button = button](QWidget* window) { Press(window, button); });
        QTest::mouseClick(Child<QPushButton>(dialog_, "btnProperties"), Qt::LeftButton);
        // Shows that the properties window really came up and was answered. Without this, a click
        // that did nothing would pass the Cancel round.
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(dialog_->PrinterPropertiesChanged(), changed);
    }
    EXPECT_EQ(Child<QLabel>(dialog_, "lblTypeValue")->text(),
              printer_->GetPrinterInfo()->DeviceName());
    ppReportUIShutdown();
}

TEST_F(PrintDialogTest, LongerTextsWidenAndLengthenTheForm) {
    QTemporaryDir dir;
    const QByteArray saved = qgetenv("RL_LANGUAGE_DIR");
    // Points the language search at the temporary folder. Set before the module is added, and put
    // back at the end of the test.
    qputenv("RL_LANGUAGE_DIR", dir.path().toUtf8());
    QFile module(dir.filePath(QStringLiteral("qxPrint.deu")));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    // One text to a line: its number, a tab, the words. The texts are longer than the design's, so
    // the button, the collation label and the description each need more room.
    module.write("1013\t&Eigenschaften des Druckers\n1015\tExemplare sortiert ausgeben\n"
                 "11\tGeben Sie Seitenzahlen und Seitenbereiche ein, durch Kommas getrennt, "
                 "zum Beispiel 1,3,5-12. Leerzeichen sind erlaubt, Buchstaben nicht.\n"
                 "1016\tDrucken nur der Seiten\n");
    module.close();
    Open(true);
    auto* properties = Child<QPushButton>(dialog_, "btnProperties");
    auto* printerFrame = Child<QWidget>(dialog_, "grpPrinter");
    auto* rangeFrame = Child<QWidget>(dialog_, "grpPageRange");
    auto* copiesFrame = Child<QWidget>(dialog_, "grpCopies");
    auto* description = Child<QLabel>(dialog_, "lblDescription");
    auto* printWhat = Child<QLabel>(dialog_, "lblPrintWhat");
    // Measured before the language changes, as the later checks compare growth against these
    // figures.
    const int width = dialog_->ClientWidth();
    const int height = dialog_->ClientHeight();
    const int frameHeight = rangeFrame->height();
    // The design's texts fit the design's layout.
    EXPECT_EQ(width, 482);
    EXPECT_EQ(properties->width(), 75);

    ppResourceManager()->AddModule(QStringLiteral("qxPrint"));
    ASSERT_TRUE(ppResourceManager()->SetLanguage(lgGerman));
    // Laying out again is a separate step: the language is in force after SetLanguage, but the
    // open dialog takes up the new texts here.
    dialog_->LanguageChanged();
    // Measured without the "&", which marks the shortcut letter and takes no room on the button.
    const int textWidth = QFontMetrics(properties->font())
                              .horizontalAdvance(QStringLiteral("Eigenschaften des Druckers"));
    // If the text fitted into the design's 75 pixels, the checks below would pass without any
    // widening.
    ASSERT_GT(textWidth, 75);
    EXPECT_EQ(properties->width(), textWidth + 15);
    // The button grows from 75 to textWidth + 15, which is textWidth - 60 more, and the form has
    // to grow by at least that much.
    EXPECT_GE(dialog_->ClientWidth(), width + textWidth - 60);
    EXPECT_LE(properties->geometry().right(), printerFrame->geometry().right());
    EXPECT_EQ(copiesFrame->geometry().right(), printerFrame->geometry().right());
    EXPECT_LT(Child<QLabel>(dialog_, "lblCollate")->geometry().right(),
              copiesFrame->geometry().right());
    // The frames end 2.381 mm (9 pixels) below the wrapped description, and the form grows
    // by as much as they do.
    EXPECT_EQ(rangeFrame->geometry().bottom() + 1, description->geometry().bottom() + 1 + 9);
    EXPECT_EQ(copiesFrame->height(), rangeFrame->height());
    EXPECT_GT(rangeFrame->height(), frameHeight);
    EXPECT_EQ(dialog_->ClientHeight(), height + rangeFrame->height() - frameHeight);
    // The label's right edge lies at 285 whatever its text, so a longer text reaches further to
    // the left and not into what stands beside it.
    EXPECT_EQ(printWhat->x() + printWhat->width(), 285);
    dialog_->Widget()->grab().save(QStringLiteral(RL_SCREENSHOTS "/print-dialog-german.png"));

    // Language, module and folder are global and are put back for later tests.
    ppResourceManager()->SetLanguage(lgDefault);
    ppResourceManager()->RemoveModule(QStringLiteral("qxPrint"));
    qputenv("RL_LANGUAGE_DIR", saved);
    dialog_->LanguageChanged();
    // Going back must also shrink the form. A layout that could only grow would stay at the German
    // size.
    EXPECT_EQ(dialog_->ClientWidth(), width);
    EXPECT_EQ(dialog_->ClientHeight(), height);
}

// --- a real job ----------------------------------------------------------------------------

using PrintDialogJob = DeviceReportTest;

TEST_F(PrintDialogJob, PrintsOnlyThePagesTypedWithTheReportsIcon) {
    TMarginsQueue queue;
    // Without a print server there is no queue, and the test is skipped and not failed.
    if (queue.Name().isEmpty())
        GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
    device->SetPublisher(nullptr);
    Records(200);
    // Prints "Page n of m" at the head of every page, which is how the pages are told apart in the
    // finished job.
    AddSystemVariable(Band(ppbtHeader, 10000), vtPageSetDesc, 0, 0);
    AddLabel(Band(ppbtDetail, 30000), "Line", QStringLiteral("Receipt"), 0, 0);
    queue.Receive(report);
    report->SetShowPrintDialog(true);

    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    // Saving returns false if Qt has no writer for the ICO format; the empty bytes would then fail
    // later and less clearly.
    ASSERT_TRUE(picture.save(&buffer, "ICO"));
    TOwned<TIcon> icon(NewObject<TIcon>());
    TMemoryStream stream;
    stream.WriteBuffer(ico.constData(), ico.size());
    // After writing, the position is at the end of the stream. It goes back to 0 so that the icon
    // is read from its first byte.
    stream.SetPosition(0);
    icon->LoadFromStream(stream);
    report->SetIcon(icon.get());

    bool hadIcon = false;
    // Set up before Print, which waits in the dialog until it is answered. The icon is noted here
    // because the window is gone when Print returns.
    ModalDriver user([&](QWidget* window) {
        hadIcon = !window->windowIcon().isNull();
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("edtPageRange"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("1,3,5-7"));
        Press(window, "btnOK");
    });
    report->Print();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(hadIcon);

    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QStringList pages = PdfPageTexts(pdf);
    // Asserted, as the loop below reads five entries by index.
    ASSERT_EQ(pages.size(), 5);
    // The typed "1,3,5-7" spread out. The search text ends in "of", so "Page 1 of" cannot match
    // page 10 or page 11.
    const int expected[] = {1, 3, 5, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of").arg(expected[i])))
            << pages[i].toStdString();
}

} // namespace
