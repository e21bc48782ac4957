// The grid dialog shown modally: sizes from 2 to 128 are taken, anything else keeps it
// open with its error; Cancel and Escape check nothing and give back the values it was
// filled with.

#include "designer/dialogs/grid/griddialog.h"
#include "dialog_support.h"
#include "report/foundation/designerdialogs.h"

#include <gtest/gtest.h>

namespace {

// Runs the registered grid dialog through ShowModal while a ModalDriver types and clicks in it,
// then checks the modal result, the dialog's public fields and the messages collected. ShowModal
// returns only when the dialog closes, so the driver has to exist before the call. Tests that need
// a fresh dialog for each round, or their own message record, make them locally instead of using
// the fixture's.
struct GridDialog : ::testing::Test {
    void Fill(int x, int y) {
        // The two flags start out different, so one click on each box must turn the first off and
        // the second on.
        dialog->DisplayGrid = true;
        dialog->SnapToGrid = false;
        dialog->GridSizeX = x;
        dialog->GridSizeY = y;
    }
    DialogOf<TppCustomGridDialog> dialog;
    AnsweringMessages answers;
};

TEST_F(GridDialog, IsTheFormRegisteredForTheGridOptions) {
    // Checks the registry's entry first, then that the dialog actually made through it is of that
    // class.
    EXPECT_EQ(ppFindDialogForm(TppCustomGridDialog::StaticClass()), TppGridDialog::StaticClass());
    EXPECT_NE(dynamic_cast<TppGridDialog*>(dialog.dialog), nullptr);
}

TEST_F(GridDialog, TakesSizesFrom2To128AndRefusesTheRest) {
    struct Case {
        const char* edit;
        const char* text;
        bool accepted;
        // The whole message expected on refusal; empty and not looked at for accepted sizes.
        const char* error;
    };
    const Case cases[] = {
        {"edtXGridSize", "2", true, ""},
        {"edtXGridSize", "128", true, ""},
        {"edtYGridSize", "128", true, ""},
        {"edtXGridSize", "1", false, "Grid size X must be an integer between 2 and 128."},
        {"edtXGridSize", "129", false, "Grid size X must be an integer between 2 and 128."},
        {"edtXGridSize", "abc", false, "Grid size X must be an integer between 2 and 128."},
        {"edtYGridSize", "1", false, "Grid size Y must be an integer between 2 and 128."},
        {"edtYGridSize", "", false, "Grid size Y must be an integer between 2 and 128."},
    };
    for (const Case& c : cases) {
        // A new dialog and a new message record for each case, so no value, result or message
        // carries over from the one before.
        DialogOf<TppCustomGridDialog> d;
        AnsweringMessages errors;
        // 8 is valid but is not among the typed texts, so finding 8 afterwards shows that a
        // refused text was not stored.
        d->GridSizeX = 8;
        d->GridSizeY = 8;
        bool stayedOpen = false;
        // With an accepted size OK closes the dialog and the second step never runs. With a
        // refused one the dialog is still open, and the second step records that and cancels to
        // end the loop. For "129" in the X edit this gives one error, then mrCancel, with
        // GridSizeX still 8.
        ModalDriver driver(std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                                              TypeInto(d.Form(), w, c.edit,
                                                                       QLatin1String(c.text));
                                                              Click(w, "btnOK");
                                                          },
                                                          [&](QWidget* w) {
                                                              stayedOpen = true;
                                                              Click(w, "btnCancel");
                                                          }});
        const TModalResult result = d->ShowModal();
        const QString why = QStringLiteral("%1 <- \"%2\"").arg(c.edit, c.text);
        if (c.accepted) {
            EXPECT_EQ(result, mrOk) << qPrintable(why);
            EXPECT_TRUE(errors.requests.empty()) << qPrintable(why);
            // Reads the field that belongs to the edit typed into: "128" in edtYGridSize must turn
            // up in GridSizeY.
            const int size = QLatin1String(c.edit) == QLatin1String("edtXGridSize") ? d->GridSizeX
                                                                                    : d->GridSizeY;
            EXPECT_EQ(size, QString::fromLatin1(c.text).toInt()) << qPrintable(why);
        } else {
            EXPECT_TRUE(stayedOpen) << qPrintable(why);
            EXPECT_EQ(result, mrCancel) << qPrintable(why);
            // Exactly one message, so the refusal is not reported a second time on Cancel; ASSERT,
            // because requests[0] is read next.
            ASSERT_EQ(errors.requests.size(), 1u) << qPrintable(why);
            EXPECT_EQ(errors.requests[0].Text, QLatin1String(c.error));
            EXPECT_EQ(errors.requests[0].Type, mtError);
            EXPECT_EQ(d->GridSizeX, 8) << qPrintable(why);
            EXPECT_EQ(d->GridSizeY, 8) << qPrintable(why);
        }
    }
}

TEST_F(GridDialog, ShowsEightForAStoredSizeOutsideTheRange) {
    // One size below 2 and one above 128; each edit must show 8 in its place.
    Fill(0, 500);
    QString x, y;
    ModalDriver driver([&](QWidget* w) {
        x = TextOf(w, "edtXGridSize");
        y = TextOf(w, "edtYGridSize");
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(x, "8");
    EXPECT_EQ(y, "8");
    // OK without any typing stores the 8 that was shown, not the 0 filled in, and raises no error.
    EXPECT_EQ(dialog->GridSizeX, 8);
    EXPECT_TRUE(answers.requests.empty());
}

TEST_F(GridDialog, TheCheckBoxesStoreTheirState) {
    // Two different sizes, so a mix-up of X and Y would show in the checks below.
    Fill(10, 12);
    ModalDriver driver([&](QWidget* w) {
        EXPECT_TRUE(Child<QAbstractButton>(w, "cbxDisplayGrid")->isChecked());
        Click(w, "cbxDisplayGrid");
        Click(w, "cbxSnapToGrid");
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->DisplayGrid);
    EXPECT_TRUE(dialog->SnapToGrid);
    EXPECT_EQ(dialog->GridSizeX, 10);
    EXPECT_EQ(dialog->GridSizeY, 12);
}

TEST_F(GridDialog, CancelAndEscapeCheckNothingAndGiveBackTheValues) {
    for (bool escape : {false, true}) {
        DialogOf<TppCustomGridDialog> d;
        AnsweringMessages quiet;
        d->DisplayGrid = true;
        d->GridSizeX = 16;
        d->GridSizeY = 16;
        ModalDriver driver([&](QWidget* w) {
            // 32 is a valid size and the edit is left for the X edit, so the new value has been
            // entered in full before the dialog is given up; GridSizeY must still come back as 16.
            TypeInto(d.Form(), w, "edtYGridSize", QStringLiteral("32"), "edtXGridSize");
            Click(w, "cbxDisplayGrid");
            // Leaves a text that is no integer in the focused edit, so any check made on the way
            // out would raise a message.
            QTest::keyClicks(Child(w, "edtXGridSize"), QStringLiteral("abc"));
            if (escape)
                Escape(w);
            else
                Click(w, "btnCancel");
        });
        EXPECT_EQ(d->ShowModal(), mrCancel) << escape;
        EXPECT_TRUE(quiet.requests.empty()) << escape;
        EXPECT_TRUE(d->DisplayGrid) << escape;
        EXPECT_EQ(d->GridSizeY, 16) << escape;
    }
}

// The window's activation can arrive after Escape and move the focus out of an edit holding
// a refused text: nothing may be checked then, or the warning clears the result and the
// dialog stays open with nothing left to close it.
TEST_F(GridDialog, AFocusChangeAfterEscapeChecksNothing) {
    DialogOf<TppCustomGridDialog> d;
    AnsweringMessages quiet;
    // Starts as mrNone, so the check below fails if the step never ran as well as if the result
    // was cleared.
    TModalResult afterFocusChange = mrNone;
    ModalDriver driver([&](QWidget* w) {
        TypeInto(d.Form(), w, "edtXGridSize", QStringLiteral("abc"));
        Escape(w);
        // Plays the late focus change: the edit holding "abc" loses the focus after Escape has
        // already set the result.
        d.Form()->SetActiveControl(Child(w, "edtYGridSize"));
        // Read before the next line overwrites the result; for the same reason the value ShowModal
        // returns is not checked.
        afterFocusChange = d->ModalResult();
        d->SetModalResult(mrCancel); // ends the loop whatever happened
    });
    d->ShowModal();
    EXPECT_EQ(afterFocusChange, mrCancel);
    EXPECT_TRUE(quiet.requests.empty());
}

TEST_F(GridDialog, TakesItsCaptionsFromTheLibraryTexts) {
    QStringList captions;
    ModalDriver driver([&](QWidget* w) {
        captions << w->windowTitle() << Child<QAbstractButton>(w, "cbxDisplayGrid")->text()
                 << Child<QAbstractButton>(w, "cbxSnapToGrid")->text();
        Click(w, "btnCancel");
    });
    // Set before the dialog is shown, so that the captions are in place when the driver reads
    // them.
    dialog->SetLanguageIndex(lgDefault);
    dialog->ShowModal();
    // The check boxes' text() keeps the "&" that marks the shortcut letter, so it belongs to the
    // expected texts.
    EXPECT_EQ(captions, (QStringList{"Grid Options", "Display &Grid", "Sna&p to Grid"}));
}

} // namespace
