// The text search settings dialog on a report: what it shows, the enabled states, OK and
// Cancel, and the window place kept in the settings file.

#include "devices_fixtures.h"

#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/settings.h"
#include "report/model/report/report.h"
#include "report/preview/search/textsearchsettingsdialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary configuration directory, reached through RL_CONFIG_DIR, and a
// report whose search settings are set to known values. Open makes the dialog and hands it that
// report. The tests then drive the controls directly and compare the report's settings or the ini
// file afterwards.
class TextSearchSettingsDialog : public DeviceReportTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        // The old value is kept before it is overwritten, and the new one is in place before the
        // base SetUp, so code run from there on finds the temporary directory.
        savedConfig = qgetenv("RL_CONFIG_DIR");
        qputenv("RL_CONFIG_DIR", config.path().toLocal8Bit());
        DeviceReportTest::SetUp();
        TppTextSearchSettings* s = report->TextSearchSettings();
        s->SetEnabled(true);
        s->SetDefaultString(QStringLiteral("Total"));
        s->SetCaseSensitive(true);
        // WholeWord is the one flag set to false, so a check box tied to the wrong property shows
        // up in the first test.
        s->SetWholeWord(false);
        s->SetShowAll(true);
        s->SetVisible(true);
        s->SetSearchFromCurrentPage(true);
        s->SetSearchWhenPreview(true);
    }
    void TearDown() override {
        // The dialog was given the fixture's report, so it goes before the base class tears down.
        if (dialog) dialog->Free();
        DeviceReportTest::TearDown();
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing; isNull tells them apart, so the environment comes back as it
        // was.
        if (savedConfig.isNull())
            qunsetenv("RL_CONFIG_DIR");
        else
            qputenv("RL_CONFIG_DIR", savedConfig);
    }
    // Reads the file anew at each call; a file that cannot be opened gives an empty string, so a
    // search in it simply fails.
    QString Ini() const {
        QFile file(config.path() + QStringLiteral("/Quorvex.ini"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Asks for the abstract dialog class and expects the registered concrete one back; the cast
    // gives null for a form of another class. After SetReport the controls hold the report's
    // values, even before the dialog is shown.
    void Open() {
        dialog = dynamic_cast<TppTextSearchSettingsDialog*>(
            ppCreateDialogForm(TppCustomTextSearchSettingsDialog::StaticClass(), nullptr));
        ASSERT_TRUE(dialog) << "registered for the abstract dialog";
        dialog->SetReport(report);
    }

    QTemporaryDir config;
    QByteArray savedConfig;
    // Not null means TearDown still has to free it. A test that frees the dialog itself sets this
    // to null, or it would be freed twice.
    TppTextSearchSettingsDialog* dialog = nullptr;
};

TEST_F(TextSearchSettingsDialog, ShowsTheReportsSettings) {
    Open();
    EXPECT_EQ(dialog->Caption(), "Find Text Settings");
    EXPECT_EQ(dialog->SearchStringEdit()->Text(), "Total");
    EXPECT_TRUE(dialog->EnabledBox()->Checked());
    EXPECT_TRUE(dialog->CaseSensitiveBox()->Checked());
    EXPECT_FALSE(dialog->WholeWordBox()->Checked());
    EXPECT_TRUE(dialog->ShowAllBox()->Checked());
    EXPECT_TRUE(dialog->ShowSearchToolbarBox()->Checked());
    // One setting drives two radio buttons: SearchFromCurrentPage is true, so the current page
    // button is on and the first page button off.
    EXPECT_TRUE(dialog->CurrentPageButton()->Checked());
    EXPECT_FALSE(dialog->FirstPageButton()->Checked());
    EXPECT_TRUE(dialog->SearchStringEdit()->Enabled());
}

// Every check box and radio button shows its whole caption (the Enabled box over the frame
// read "Enablec").
TEST_F(TextSearchSettingsDialog, EveryCaptionShowsWhole) {
    Open();
    dialog->Show();
    for (QAbstractButton* button : dialog->Widget()->findChildren<QAbstractButton*>()) {
        // findChildren also returns push buttons such as OK, which are passed over here.
        if (!qobject_cast<QCheckBox*>(button) && !qobject_cast<QRadioButton*>(button)) continue;
        SCOPED_TRACE(button->text().toStdString());
        // sizeHint is the width Qt wants for the mark and the text in the current style and font;
        // a narrower button would cut its caption.
        EXPECT_GE(button->width(), button->sizeHint().width());
    }
}

TEST_F(TextSearchSettingsDialog, OkWritesTheValuesAlsoWhileDisabledCancelWritesNone) {
    // Cancel goes first because it must leave the SetUp values in the report; after an OK pass
    // they would already be changed.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Open();
        // ShowModal blocks, so the steps are queued beforehand and run inside its event loop. The
        // click at the end of them is what lets ShowModal return.
        QTimer::singleShot(0, [&] {
            dialog->SearchStringEdit()->SetText(QStringLiteral("due"));
            dialog->WholeWordBox()->SetChecked(true);
            dialog->FirstPageButton()->SetChecked(true);
            // Click flips the box from on to off as a user would. It comes after the other changes
            // because it disables their controls.
            dialog->EnabledBox()->Click();
            // Every control but OK and Cancel goes grey; the values stay.
            for (TControl* c : std::initializer_list<TControl*>{
                     dialog->SearchStringEdit(), dialog->CaseSensitiveBox(), dialog->ShowAllBox(),
                     dialog->WholeWordBox(), dialog->ShowSearchToolbarBox(),
                     dialog->StartingPageGroup(), dialog->SearchStringLabel()})
                EXPECT_FALSE(c->Enabled()) << c->Name().toStdString();
            EXPECT_TRUE(dialog->OkButton()->Enabled());
            EXPECT_TRUE(dialog->CancelButton()->Enabled());
            EXPECT_EQ(dialog->SearchStringEdit()->Text(), "due");
            (ok ? dialog->OkButton() : dialog->CancelButton())->Click();
        });
        EXPECT_EQ(dialog->ShowModal(), ok ? mrOk : mrCancel);
        TppTextSearchSettings* s = report->TextSearchSettings();
        // After Cancel the expected values are those of SetUp; after OK they are the ones entered
        // above. SearchWhenPreview is not set directly in those steps, yet it too is expected to
        // turn false with OK.
        EXPECT_EQ(s->DefaultString(), ok ? "due" : "Total");
        EXPECT_EQ(s->WholeWord(), ok);
        EXPECT_EQ(s->Enabled(), !ok);
        EXPECT_EQ(s->SearchFromCurrentPage(), !ok);
        EXPECT_EQ(s->SearchWhenPreview(), !ok);
        EXPECT_TRUE(Ini().contains(QLatin1String("[TextSearchSettingsDialog]")))
            << "the place is kept after " << (ok ? "OK" : "Cancel");
        dialog->Free();
        dialog = nullptr;
    }
}

TEST_F(TextSearchSettingsDialog, ComesBackWhereItWasAndCentredTheFirstTime) {
    Open();
    int left = 0;
    int top = 0;
    // The configuration directory is new for this test, so no place is stored yet and the centred
    // one applies.
    dialog->GetCenteredPosition(left, top);
    EXPECT_EQ(dialog->Left(), left);
    EXPECT_EQ(dialog->Top(), top);
    // Two different offsets, 40 across and 30 down, help tell the coordinates apart when they are
    // read back.
    dialog->SetLeft(left + 40);
    dialog->SetTop(top + 30);
    dialog->Close();
    dialog->Free();
    dialog = nullptr;

    Open();
    EXPECT_EQ(dialog->Left(), left + 40);
    EXPECT_EQ(dialog->Top(), top + 30);
}

// The window system may offer any size (a drag on the frame); the dialog keeps its height of
// 327 and a width from 235 to 436, and OK and Cancel follow its right and bottom edges. A
// stored width outside the range comes back within it.
TEST_F(TextSearchSettingsDialog, KeepsItsHeightAndWidthRangeWithTheButtonsOnTheRightAndBottom) {
    struct Case {
        int width, height;
        int expectedWidth;
    };
    // 600 is cut to 436, 100 is raised to 235 and 300 lies inside the range and stays; the offered
    // heights 500, 100 and 200 all end at 327.
    for (const Case& c : {Case{600, 500, 436}, Case{100, 100, 235}, Case{300, 200, 300}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Open();
        dialog->Show();
        dialog->WindowResizedByUser(c.width, c.height);
        EXPECT_EQ(dialog->Width(), c.expectedWidth);
        EXPECT_EQ(dialog->Height(), 327);
        // The size is checked on the Qt widget as well, since the dialog's own numbers could be
        // right while the window differs.
        EXPECT_EQ(dialog->Widget()->size(), QSize(c.expectedWidth, 327));
        // The buttons stand at 96 and 174 when the dialog is 265 wide, and move by the difference.
        // At 436 that is 171, giving 267 and 345; at 235 it is -30, giving 66 and 144.
        const int grown = c.expectedWidth - 265;
        EXPECT_EQ(dialog->OkButton()->Left(), 96 + grown);
        EXPECT_EQ(dialog->CancelButton()->Left(), 174 + grown);
        EXPECT_EQ(dialog->OkButton()->Top(), 270);
        EXPECT_EQ(dialog->OkButton()->Widget()->geometry(), QRect(96 + grown, 270, 75, 25));
        EXPECT_EQ(dialog->SearchStringEdit()->Left(), 24) << "not anchored: stays";
        dialog->Close();
        dialog->Free();
        dialog = nullptr;
        Open();
        EXPECT_EQ(dialog->Width(), c.expectedWidth) << "the stored width";
        dialog->Free();
        dialog = nullptr;
    }
    {
        // The inner block closes the file, and so writes it out, before Open reads it. Truncate
        // drops what the loop above stored.
        QFile ini(config.path() + QStringLiteral("/Quorvex.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[TextSearchSettingsDialog]\nFormWidth=900\nFormHeight=900\n");
    }
    Open();
    EXPECT_EQ(dialog->Width(), 436);
    EXPECT_EQ(dialog->Height(), 327);
}

} // namespace
