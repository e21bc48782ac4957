// The page setup dialog over a real report: column positions from columns, width and left
// margin as the saved template holds them (read by an independent reader), every rejection
// leaving the template byte-identical, refused margins, column counts and numbers, and the
// preview's layout when the margins leave no room.

#include "designer/dialogs/pagesetup/pagesetupdialog.h"
#include "dialog_support.h"
#include "saved_template.h"
#include "tests/support/reference_image.h"

#include "report/foundation/designerdialogs.h"
#include "report/foundation/language.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/detailband.h"
#include "report/model/report/report.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TEST(PagePreview, PlacesDashesOnlyWhereAPrintableAreaIsLeft) {
    // Letter at 96 pixels per inch: 816 by 1056, 215900 by 279400 thousandths.
    auto letter = [](int left, int right) {
        TppPreviewPage p;
        p.mmWidth = 215900;
        p.mmHeight = 279400;
        p.spWidth = 816;
        p.spHeight = 1056;
        p.spMarginLeft = left;
        p.spMarginRight = right;
        p.spMarginTop = p.spMarginBottom = 24;
        return p;
    };
    // pitch is the distance in pixels from the first row of dashes to the second, and 0 where no
    // dashes are expected.
    struct Case {
        const char* why;
        TppPreviewPage page;
        int columns;
        float rowSpacing;
        bool dashes;
        int pitch;
    };
    // The margins are in screen pixels of a page 816 wide: 24 + 24 leave 768, 408 + 408 leave
    // nothing, and 500 + 500 overlap by 184. In a control 130 wide, 400 columns get less than a
    // pixel each.
    const Case cases[] = {
        {"one column, no spacing: lines 5 apart", letter(24, 24), 1, 0, true, 5},
        {"positive spacing: wider lines", letter(24, 24), 2, 0.1f, true, 8},
        {"negative spacing: narrower lines", letter(24, 24), 3, -0.1f, true, 3},
        {"margins 4.25 + 4.25 in meet: nothing, and no endless loop", letter(408, 408), 2, 0, false,
         0},
        {"margins crossing", letter(500, 500), 2, 0, false, 0},
        {"more columns than the area has room for a dash", letter(24, 24), 400, 0, false, 0},
        {"an empty page", TppPreviewPage{}, 2, 0, false, 0},
    };
    // A paper 129 in wide and 1 in high still shows, as a strip across the control.
    TppPreviewPage strip;
    // Scaled to the control's 130 pixels of width, this page is about 130 * 96 / 12384 = 1 pixel
    // high, or less if any edge is kept free. The layout must not round that down to an empty
    // page.
    strip.mmWidth = 3276700;
    strip.mmHeight = 25400;
    strip.spWidth = 12384;
    strip.spHeight = 96;
    const TppPreviewLayout stripLayout = ppLayoutPagePreview(QSize(130, 170), strip, 1, 0);
    EXPECT_FALSE(stripLayout.Empty);
    EXPECT_GT(stripLayout.Page.width(), 100);
    EXPECT_TRUE(QRect(0, 0, 130, 170).contains(stripLayout.Page));
    for (const Case& c : cases) {
        const TppPreviewLayout layout =
            ppLayoutPagePreview(QSize(130, 170), c.page, c.columns, c.rowSpacing);
        EXPECT_EQ(!layout.Dashes.empty(), c.dashes) << c.why;
        // Without dashes there is no first one to measure from, so these cases end here.
        if (!c.dashes) continue;
        EXPECT_TRUE(layout.Page.contains(layout.Area)) << c.why;
        int secondRow = 0;
        for (const QRect& d : layout.Dashes) {
            EXPECT_TRUE(layout.Area.contains(d)) << c.why;
            // Dashes of other columns in the first row share its y and are passed over; the first
            // lower one marks the second row. If there is none, secondRow stays 0 and the pitch
            // check fails.
            if (d.y() > layout.Dashes.front().y() && !secondRow) secondRow = d.y();
        }
        EXPECT_EQ(secondRow - layout.Dashes.front().y(), c.pitch) << c.why;
    }
}

// A Letter report in inches with half-inch margins, which leaves 7.5 by 10 in to print on. The
// tests derive their limits from these numbers, so a change here moves the expected texts. Members
// are destroyed in reverse order, so dialog goes before answers.
struct PageSetupDialog : ::testing::Test {
    void SetUp() override {
        form = NewObject<TComponent>(nullptr);
        form->SetName(QStringLiteral("Form1"));
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        report->SetUnits(utInches);
        auto* detail = NewObject<TppDetailBand>(form);
        detail->SetName(QStringLiteral("ppDetailBand1"));
        detail->SetReport(report);
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPaperWidth(8.5f);
        setup->SetPaperHeight(11);
        // Runs through the four margin setters as member pointers, so that all margins start
        // equal.
        for (auto set : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                         &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
            (setup->*set)(0.5f);
        dialog->SetReport(report);
    }
    // form owns the report and its detail band, so freeing it frees both.
    void TearDown() override { form->Free(); }
    // The cast gives null if the dialog's component is not a TForm. TypeInto takes this form
    // together with the widget shown.
    TForm* Form() { return dynamic_cast<TForm*>(dialog->FormComponent()); }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    AnsweringMessages answers;
    DialogOf<TppCustomPageSetupDialog> dialog;
};

// The positions start at the left margin and advance by the column width: 0.25, 2.25 and 4.25 in.
// At 25400 thousandths of a millimetre to the inch they are saved as 6350, 57150 and 107950.
TEST_F(PageSetupDialog, ThreeColumnsTwoInchesWideFromAQuarterInchAreSavedInThousandths) {
    ModalDriver driver([&](QWidget* w) {
        TypeInto(Form(), w, "edtMarginLeft", QStringLiteral("0.25"), "edtColumns");
        TypeInto(Form(), w, "edtColumns", QStringLiteral("3"), "edtColumnWidth");
        // Typed after the number of columns, because the column width edit is disabled as long as
        // there is only one column.
        TypeInto(Form(), w, "edtColumnWidth", QStringLiteral("2"), "edtRowSpacing");
        Child<QTabWidget>(w, "nbkPageSetup")->setCurrentIndex(3);
        auto* grid = Child<QTableWidget>(w, "grdColPositions");
        QStringList cells;
        // Row 0 holds the captions and row 1 the positions. Column 0 is no report column, so the
        // count starts at 1.
        for (int c = 1; c < grid->columnCount(); ++c)
            cells << grid->item(0, c)->text() + QLatin1Char('=') + grid->item(1, c)->text();
        EXPECT_EQ(cells, QStringList({"Column 1=0.25", "Column 2=2.25", "Column 3=4.25"}));
        w->grab().save(QStringLiteral(RL_BUILD_DIR "/pagesetupdialog.png"));
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(answers.requests.empty()) << answers.Texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = ReadTemplate(SavedTemplate(report), QStringLiteral("TppReport"),
                                           {"Columns", "ColumnPositions.Strings"});
    ASSERT_EQ(lines.size(), 1);
    // One line for the one report in the template: its name, then the two properties in the order
    // asked for, separated by tabs.
    EXPECT_EQ(lines[0].toStdString(), "ppReport1\t3\t['6350', '57150', '107950']");
}

TEST_F(PageSetupDialog, EveryRejectionLeavesTheSavedTemplateByteIdentical) {
    // Taken once before both rounds, so the second round would also show anything the first one
    // left behind in the report.
    const QByteArray before = SavedTemplate(report);
    const std::pair<const char*, void (*)(QWidget*)> closes[] = {
        {"Cancel", [](QWidget* w) { Click(w, "btnCancel"); }},
        {"Escape", [](QWidget* w) { Escape(w); }},
    };
    for (const auto& [why, close] : closes) {
        DialogOf<TppCustomPageSetupDialog> d;
        d->SetReport(report);
        // close is copied into the lambda by name, because C++17 does not let a lambda capture a
        // structured binding directly.
        ModalDriver driver([&, close = close](QWidget* w) {
            auto* f = dynamic_cast<TForm*>(d->FormComponent());
            // All five values are ones the dialog could take, so it is the way of closing, and not
            // a refusal, that must keep them out of the report.
            TypeInto(f, w, "edtPaperWidth", QStringLiteral("8"), "edtMarginTop");
            TypeInto(f, w, "edtMarginTop", QStringLiteral("1.5"), "edtColumns");
            TypeInto(f, w, "edtColumns", QStringLiteral("2"), "edtRowSpacing");
            TypeInto(f, w, "edtRowSpacing", QStringLiteral("0.2"), "edtCopies");
            TypeInto(f, w, "edtCopies", QStringLiteral("3"), "edtDocumentName");
            close(w);
        });
        EXPECT_EQ(d->ShowModal(), mrCancel) << why;
        EXPECT_EQ(report->Columns(), 1) << why;
        // The bytes of the whole template are compared, which also covers properties this test
        // does not name. Inside EXPECT_TRUE a difference prints only the reason and not two
        // templates.
        EXPECT_TRUE(SavedTemplate(report) == before) << why;
    }
}

// Letter, half-inch margins, two columns, a left margin of 4.25 in: each value outside what
// the page takes is refused with the range its value declares (text that is no number with
// "Invalid Value"), changes nothing, and keeps the dialog open on OK.
TEST_F(PageSetupDialog, RefusesWhatDoesNotFitWithItsRangeAndStaysOpenOnOK) {
    struct Case {
        const char* why;
        const char* edit;
        const char* text;
        const char* refusal;
    };
    // The limits keep 0.1 in free for printing. With 4.25 left and 0.5 elsewhere, Right may be 8.5
    // - 4.25 - 0.1 = 4.15, Top 11 - 0.5 - 0.1 = 10.4, and Width must be at least 4.25 + 0.5 + 0.1
    // = 4.85. The printable width is 3.75, so one column is at most that wide and 37 columns of
    // 0.1 fit.
    const Case cases[] = {
        {"margins 4.25 + 4.25 in meet on Letter", "edtMarginRight", "4.25",
         "Right must lie between 0 and 4.15."},
        {"a top margin where the margins meet", "edtMarginTop", "10.5",
         "Top must lie between 0 and 10.4."},
        {"a billion columns", "edtColumns", "1000000000", "Columns must lie between 1 and 37."},
        {"the most an integer holds", "edtColumns", "2147483647",
         "Columns must lie between 1 and 37."},
        {"more columns than fit at the minimum width", "edtColumns", "100",
         "Columns must lie between 1 and 37."},
        {"no columns", "edtColumns", "0", "Columns must lie between 1 and 37."},
        {"a column wider than the printable width", "edtColumnWidth", "9",
         "Column Width must lie between 0.1 and 3.75."},
        {"no number", "edtMarginTop", "1x", "Invalid Value"},
        {"a paper narrower than its margins", "edtPaperWidth", "4.5",
         "Width must lie between 4.85 and 129.0037."},
        {"no paper", "edtPaperWidth", "0", "Width must lie between 4.85 and 129.0037."},
        {"a negative paper width", "edtPaperWidth", "-3",
         "Width must lie between 4.85 and 129.0037."},
        // A paper side reaches the printer in 16 bits of tenths of a millimetre: 129 in.
        {"a paper wider than a printer takes", "edtPaperWidth", "500",
         "Width must lie between 4.85 and 129.0037."},
        {"a paper height no length can hold", "edtPaperHeight", "99999",
         "Height must lie between 1.1 and 129.0037."},
        {"a margin no length can hold", "edtMarginBottom", "99999",
         "Bottom must lie between 0 and 10.4."},
        {"a negative margin", "edtMarginBottom", "-0.1", "Bottom must lie between 0 and 10.4."},
        // Taken, a layout would read back at another length.
        {"a row spacing of 3000 in", "edtRowSpacing", "3000",
         "Row Spacing must lie between -129.0037 and 129.0037."},
        {"a row spacing no length can hold", "edtRowSpacing", "99999",
         "Row Spacing must lie between -129.0037 and 129.0037."},
    };
    for (const Case& c : cases) {
        // Every round shares the report, so it is put back to two columns first. With one column
        // the column width edit would be disabled and its case could not be typed.
        report->SetColumns(2);
        DialogOf<TppCustomPageSetupDialog> d;
        d->SetReport(report);
        // A new collector for each case, so that Texts() below holds only the boxes this case
        // raised.
        AnsweringMessages boxes;
        QElapsedTimer clock;
        QByteArray before;
        ModalDriver driver(std::vector<ModalDriver::Step>{
            [&](QWidget* w) {
                auto* f = dynamic_cast<TForm*>(d->FormComponent());
                TypeInto(f, w, "edtMarginLeft", QStringLiteral("4.25"), "edtMarginTop");
                // Saved after the left margin is typed, so the comparison in the second step shows
                // what the refused value did and not the margin.
                before = SavedTemplate(report);
                // The time covers typing the value and refusing it. A dialog that set up a billion
                // columns before checking the number would not stay within 5 seconds.
                clock.start();
                TypeInto(f, w, c.edit, QLatin1String(c.text));
                Click(w, "btnOK");
            },
            [&](QWidget* w) {
                EXPECT_LT(clock.elapsed(), 5000) << c.why;
                // Exactly one box is expected for the typing and the OK together, so the same
                // value must not be refused twice.
                EXPECT_EQ(boxes.Texts(), QStringList{QLatin1String(c.refusal)}) << c.why;
                EXPECT_TRUE(SavedTemplate(report) == before) << c.why;
                // The second OK closes the dialog without another entry, so a refused text must
                // not stay behind and block it.
                Click(w, "btnOK");
            }});
        EXPECT_EQ(d->ShowModal(), mrOk) << c.why;
        EXPECT_TRUE(driver.Done()) << c.why;
        EXPECT_EQ(report->Columns(), 2) << c.why;
        EXPECT_FLOAT_EQ(report->PrinterSetup()->MarginRight(), 0.5f) << c.why;
        EXPECT_FLOAT_EQ(report->PrinterSetup()->MarginTop(), 0.5f) << c.why;
        // The accepted margin reaches the report although another value was refused in the same
        // dialog.
        EXPECT_FLOAT_EQ(report->PrinterSetup()->MarginLeft(), 4.25f) << c.why;
        EXPECT_FLOAT_EQ(report->PrinterSetup()->PaperWidth(), 8.5f) << c.why;
        EXPECT_FLOAT_EQ(report->PrinterSetup()->PaperHeight(), 11) << c.why;
        EXPECT_FLOAT_EQ(report->PrinterSetup()->MarginBottom(), 0.5f) << c.why;
        // Puts the left margin back, so that the next case starts from the page of SetUp and
        // typing 4.25 is a change again.
        report->PrinterSetup()->SetMarginLeft(0.5f);
    }
}

// The bounds a refusal names are taken: the most the top margin may be, the least paper.
TEST_F(PageSetupDialog, TheBoundsARefusalNamesAreTaken) {
    DialogOf<TppCustomPageSetupDialog> d;
    d->SetReport(report);
    AnsweringMessages boxes;
    ModalDriver driver([&](QWidget* w) {
        auto* f = dynamic_cast<TForm*>(d->FormComponent());
        // With half-inch margins, 10.4 is 11 - 0.5 - 0.1 and the paper width of 1.1 below is 0.5 +
        // 0.5 + 0.1: the bounds themselves, which must raise no box.
        TypeInto(f, w, "edtMarginTop", QStringLiteral("10.4"), "edtPaperWidth");
        TypeInto(f, w, "edtPaperWidth", QStringLiteral("1.1"), "edtMarginBottom");
        Click(w, "btnOK");
    });
    EXPECT_EQ(d->ShowModal(), mrOk);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(QLatin1Char('|')).toStdString();
    // The page is 279401 high.
    EXPECT_EQ(report->PrinterSetup()->PageDef()->mmMarginTop(), 264161);
    EXPECT_EQ(report->PrinterSetup()->PageDef()->mmWidth(), 27940);
}

TEST_F(PageSetupDialog, AnEditedColumnPositionIsKeptAndOneOffThePageIsRefused) {
    report->SetColumns(2);
    DialogOf<TppCustomPageSetupDialog> d;
    d->SetReport(report);
    ModalDriver driver([&](QWidget* w) {
        auto* grid = Child<QTableWidget>(w, "grdColPositions");
        // The old text is kept to compare with: after a refused entry the cell must show it again
        // as soon as setText returns.
        const QString first = grid->item(1, 1)->text();
        grid->item(1, 1)->setText(QStringLiteral("abc"));
        EXPECT_EQ(grid->item(1, 1)->text(), first);
        const QString second = grid->item(1, 2)->text();
        // Beyond the paper's width of 8.5, which is the limit the refusal names for a column
        // position, not the printable width.
        grid->item(1, 2)->setText(QStringLiteral("9"));
        EXPECT_EQ(grid->item(1, 2)->text(), second);
        grid->item(1, 2)->setText(QStringLiteral("4.5"));
        Click(w, "btnOK");
    });
    ASSERT_EQ(d->ShowModal(), mrOk);
    EXPECT_EQ(answers.Texts(),
              QStringList({"Invalid Value", "Column 2 must lie between 0 and 8.5."}));
    ASSERT_EQ(report->ColumnPositions()->Count(), 2);
    // The strings count from 0, so index 1 is the second column, the cell in grid column 2.
    EXPECT_EQ(report->ColumnPositions()->Get(1), "4.5");
}

TEST_F(PageSetupDialog, ArrowsStepPapersAndMarginsByTheReportsUnits) {
    // Both the report and its printer setup are switched before the dialog gets the report and
    // before the old values are read, so the steps and the comparison are all in millimetres.
    report->SetUnits(utMillimeters);
    report->PrinterSetup()->SetUnits(utMillimeters);
    DialogOf<TppCustomPageSetupDialog> d;
    d->SetReport(report);
    const float width = report->PrinterSetup()->PaperWidth();
    const float top = report->PrinterSetup()->MarginTop();
    ModalDriver driver([&](QWidget* w) {
        Click(w, "udnPaperWidthUp");
        Click(w, "udnMarginTopDown");
        Click(w, "btnOK");
    });
    ASSERT_EQ(d->ShowModal(), mrOk);
    // One click adds 5 mm to the paper and takes 1 mm off the margin: 215.9 becomes 220.9 and 12.7
    // becomes 11.7. The tolerance allows for rounding between floats and stored lengths.
    EXPECT_NEAR(report->PrinterSetup()->PaperWidth(), width + 5, 0.01);
    EXPECT_NEAR(report->PrinterSetup()->MarginTop(), top - 1, 0.01);
}

// With one column the column width does not apply: its edit, label and arrows are disabled,
// and clicking an arrow changes nothing.
TEST_F(PageSetupDialog, WithOneColumnTheColumnWidthAndItsArrowsAreDisabled) {
    const float width = report->GetColumnWidth();
    QStringList enabled;
    ModalDriver driver([&](QWidget* w) {
        Child<QTabWidget>(w, "nbkPageSetup")->setCurrentIndex(3);
        // Collects the names of the parts still enabled, so a failure tells which of the four it
        // was.
        for (const char* name :
             {"edtColumnWidth", "lblColumnWidth", "udnColumnWidthUp", "udnColumnWidthDown"})
            if (QWidget* part = Child(w, name); part && part->isEnabled()) enabled << name;
        Click(w, "udnColumnWidthUp");
        Click(w, "udnColumnWidthUp");
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(enabled, QStringList());
    EXPECT_EQ(report->Columns(), 1);
    EXPECT_FLOAT_EQ(report->GetColumnWidth(), width);
}

TEST_F(PageSetupDialog, ThePictureOfTheChosenOrientationShows) {
    QStringList shown;
    ModalDriver driver([&](QWidget* w) {
        // A widget counts as visible only when its parents are too, so the orientation page must
        // be the current one before the pictures are asked for.
        Child<QTabWidget>(w, "nbkPageSetup")->setCurrentIndex(1);
        // Gives one digit for each picture, 1 for visible: "1 0" means that only the portrait
        // picture shows.
        auto state = [w] {
            return QStringLiteral("%1 %2")
                .arg(Child(w, "imgPortrait")->isVisible())
                .arg(Child(w, "imgLandScape")->isVisible());
        };
        shown << state();
        ClickRadio(w, "rdbLandscape");
        shown << state();
        w->grab().save(QStringLiteral(RL_BUILD_DIR "/screenshots/pagesetup-landscape.png"));
        // Goes back to portrait, so the test sees the pictures change both ways and the report
        // ends with the orientation it is checked for.
        ClickRadio(w, "rdbPortrait");
        shown << state();
        Click(w, "btnOK");
    });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(shown, QStringList({"1 0", "0 1", "1 0"}));
    EXPECT_EQ(report->PrinterSetup()->Orientation(), poPortrait);
}

TEST(PageSetupPictures, ContactSheetMatchesItsReference) {
    QImage sheet(96, 48, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(4, 4, ppOrientationPicture(false));
    painter.drawImage(44, 8, ppOrientationPicture(true));
    // Ends the painting before the sheet is compared, as the image should not be read while a
    // painter is still active on it.
    painter.end();
    ExpectMatchesColourReference(sheet, QStringLiteral("designer/orientation-pictures.png"), 8);
}

// Under a language module that marks every text, the language step leaves no caption of the
// dialog unmarked.
TEST_F(PageSetupDialog, TheLanguageStepSetsEveryCaption) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The block closes the file, which writes out its buffer, before the language module is
        // read from it.
        QFile module(folder.path() + QStringLiteral("/qxIDE.fra"));
        ASSERT_TRUE(module.open(QIODevice::WriteOnly));
        // Each line pairs a text number with the same number behind a '#', so 218 becomes "#218".
        // A caption the dialog takes from the module can then be told by its first character.
        for (int n : {5,   7,   17,  25,  147,  148,  181,  182,  183,  184,  186,
                      212, 213, 214, 216, 217,  218,  219,  220,  221,  222,  325,
                      327, 376, 474, 626, 1015, 1127, 1128, 1129, 1135, 1136, 1137})
            module.write(QStringLiteral("%1\t#%1\n").arg(n).toUtf8());
    }
    const QByteArray saved = qgetenv("RL_LANGUAGE_DIR");
    // Set before the module is added and the language chosen, so that both can find the folder of
    // this test.
    qputenv("RL_LANGUAGE_DIR", folder.path().toUtf8());
    ppResourceManager()->AddModule(QStringLiteral("qxIDE"));
    // Undoes language, module and folder setting even when an assertion ends the test early. It is
    // declared after folder and so runs before the folder is deleted.
    auto restore = qScopeGuard([&] {
        ppResourceManager()->SetLanguage(lgDefault);
        ppResourceManager()->RemoveModule(QStringLiteral("qxIDE"));
        qputenv("RL_LANGUAGE_DIR", saved);
    });
    QStringList unmarked;
    QString title;
    ModalDriver driver([&](QWidget* w) {
        // The language changes while the dialog is already open, so the step must replace texts
        // that are on screen and not just fill a new dialog.
        ASSERT_TRUE(ppResourceManager()->SetLanguage(lgFrench));
        dialog->SetLanguageIndex(lgFrench);
        title = w->windowTitle();
        // An empty text is no caption and passes; any other must begin with the mark.
        auto check = [&](const QString& text) {
            if (!text.isEmpty() && !text.startsWith(QLatin1Char('#'))) unmarked << text;
        };
        // Labels that show a picture have no text to translate.
        for (auto* label : w->findChildren<QLabel*>())
            if (label->pixmap().isNull()) check(label->text());
        // Radio buttons and check boxes are QAbstractButtons too and are checked with the push
        // buttons. Tool buttons are left out.
        for (auto* button : w->findChildren<QAbstractButton*>())
            if (!qobject_cast<QToolButton*>(button)) check(button->text());
        for (auto* box : w->findChildren<QGroupBox*>())
            check(box->title());
        for (auto* combo :
             {Child<QComboBox>(w, "cbxDuplex"), Child<QComboBox>(w, "cbxColumnTraversal")})
            for (int i = 0; i < combo->count(); ++i)
                check(combo->itemText(i));
        auto* tabs = Child<QTabWidget>(w, "nbkPageSetup");
        for (int i = 0; i < tabs->count(); ++i)
            check(tabs->tabText(i));
        Click(w, "btnCancel");
    });
    dialog->ShowModal();
    // The title belongs to the window and to none of the children searched above, so it is checked
    // on its own.
    EXPECT_EQ(title, "#218");
    EXPECT_EQ(unmarked, QStringList());
}

} // namespace
