// The New, page setting and about dialogs shown modally: one picture per New item whatever
// the classes' pictures, tabs only with both pages filled, OK only with a selection, the
// designer's File > New asking first and then running the chosen wizard; page lists parsed
// on OK with their errors kept in the dialog; the about dialog's own texts and picture.

#include "designer/core/designerwindow.h"
#include "designer/dialogs/newitems/aboutdialog.h"
#include "designer/dialogs/newitems/newdialog.h"
#include "dialog_support.h"
#include "platform/core/lists.h"
#include "platform/ui/menus.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/language.h"
#include "report/foundation/wizards.h"
#include "report/model/report/report.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Counts the runs of TChosenWizard. It lives as long as the test program, so FileNew::SetUp sets
// it back to 0 before each of its tests.
int executed = 0;

// Copies the texts in row order. The copies outlive the list, so a driver step can fill a local of
// the test that is checked after ShowModal has returned.
QStringList Captions(QListWidget* view) {
    QStringList captions;
    for (int i = 0; i < view->count(); ++i)
        captions << view->item(i)->text();
    return captions;
}

// A wizard that does nothing: Execute declines and there is no report. The dialog tests need just
// its class, as an entry to list and select.
class TNewTestWizard : public TppCustomReportWizard {
    RL_CLASS(TNewTestWizard, TppCustomReportWizard)
public:
    explicit TNewTestWizard(TComponent* owner) : TppCustomReportWizard(owner) {}
    bool Execute() override { return false; }
    TComponent* GetReport() override { return nullptr; }
    QString GetReportName() override { return {}; }
};

// Its picture is 16 pixels square.
class TSmallPictureWizard : public TNewTestWizard {
    RL_CLASS(TSmallPictureWizard, TNewTestWizard)
public:
    explicit TSmallPictureWizard(TComponent* owner) : TNewTestWizard(owner) {}
};

// Execute declines here as well, so the counter is the only trace that the designer ran the
// wizard.
class TChosenWizard : public TNewTestWizard {
    RL_CLASS(TChosenWizard, TNewTestWizard)
public:
    explicit TChosenWizard(TComponent* owner) : TNewTestWizard(owner) {}
    bool Execute() override {
        ++executed;
        return false;
    }
};

} // namespace

// The unnamed namespace is closed around these three definitions and opened again below. The class
// names still resolve, as an unnamed namespace's members are visible in the scope around it.
RL_DEFINE_CLASS(TNewTestWizard) {}
RL_DEFINE_CLASS(TSmallPictureWizard) {}
RL_DEFINE_CLASS(TChosenWizard) {}

namespace {

// Registers three classes that differ in the picture name of their traits: none, TPPLABEL and
// PPNOWIZARDBITMAP. The descriptions given here are the captions the tests expect, so Entries is
// of use only after SetUp.
struct NewDialog : ::testing::Test {
    void SetUp() override {
        ppRegisterClassTraits(TNewTestWizard::StaticClass(),
                              {[] { return QStringLiteral("Test Wizard"); }, {}, {}, {}});
        ppRegisterClassTraits(
            TSmallPictureWizard::StaticClass(),
            {[] { return QStringLiteral("Small Picture"); }, QStringLiteral("TPPLABEL"), {}, {}});
        ppRegisterClassTraits(
            TChosenWizard::StaticClass(),
            {[] { return QStringLiteral("Chosen"); }, QStringLiteral("PPNOWIZARDBITMAP"), {}, {}});
    }
    void TearDown() override {
        // Takes the traits out again, because FileNew registers TChosenWizard itself with other
        // traits that name no picture.
        for (TClass cls : {TNewTestWizard::StaticClass(), TSmallPictureWizard::StaticClass(),
                           TChosenWizard::StaticClass()})
            ppUnRegisterClassTraits(cls);
    }
    // Keeps the order of the classes given. The tests compare captions and pictures by position.
    static TppClassEntries Entries(std::initializer_list<TClass> classes) {
        TppClassEntries entries;
        for (TClass cls : classes)
            entries.push_back({TppWizard::GetDescription(cls), cls});
        return entries;
    }
};

TEST_F(NewDialog, GivesEveryItemItsOwnPictureAndShowsNoTabsForWizardsAlone) {
    // If this picture were 32 x 32, the size check below would pass even for a dialog that never
    // brings a picture to the size of the others, so the test stops here.
    ASSERT_EQ(ppLoadBitmap(QStringLiteral("TPPLABEL")).size(), QSize(16, 16))
        << "the fixture needs a picture that is not 32 x 32";
    DialogOf<TppCustomNewDialog> dialog;
    // The small picture goes first, so that a wrong size or count there would show in the two
    // items after it. The entries are kept because the loop below finds each icon's class by
    // index.
    const TppClassEntries wizards =
        Entries({TSmallPictureWizard::StaticClass(), TChosenWizard::StaticClass(),
                 TNewTestWizard::StaticClass()});
    dialog->SetWizards(wizards);
    QStringList captions;
    // This starts at the opposite of what is expected, as does current with -1, so the test cannot
    // pass when the step below never ran.
    bool tabs = true;
    int current = -1;
    std::vector<QImage> icons;
    // ShowModal blocks until the dialog closes, so everything to be seen in the open dialog is
    // copied out in this step, which then ends the dialog with OK.
    ModalDriver driver([&](QWidget* w) {
        auto* view = Child<QListWidget>(w, "lvwWizards");
        captions = Captions(view);
        current = view->currentRow();
        tabs = Child<QTabWidget>(w, "nbkNew")->tabBar()->isVisible();
        // QIcon::pixmap may return less than the size asked for but does not enlarge a picture. An
        // icon left at 16 x 16 would therefore come out small and fail the size check below.
        for (int i = 0; i < view->count(); ++i)
            icons.push_back(view->item(i)->icon().pixmap(32, 32).toImage());
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(captions, (QStringList{"Small Picture", "Chosen", "Test Wizard"}));
    EXPECT_FALSE(tabs);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(dialog->GetSelectedItem(), TSmallPictureWizard::StaticClass());
    // Stops the test on a wrong count, since the code below indexes wizards and icons by position.
    ASSERT_EQ(icons.size(), 3u);
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i].size(), QSize(32, 32));
        // QImage counts images of different formats as unequal, so the expected picture is
        // converted to the icon's format before the two are compared.
        const QImage expected =
            TppNewDialog::ItemPicture(wizards[i].Class).convertToFormat(icons[i].format());
        EXPECT_EQ(icons[i], expected);
    }
    // The picture of the item after the small one is its own, not the next class's.
    EXPECT_EQ(icons[1], ppLoadBitmap(QStringLiteral("PPNOWIZARDBITMAP"))
                            .scaled(32, 32)
                            .convertToFormat(icons[1].format()));
}

// The first step presses OK with nothing selected. If that closed the dialog, ShowModal would
// return before the second step and stayedOpen would remain false.
TEST_F(NewDialog, ShowsBothTabsAndClosesOnlyWithASelection) {
    DialogOf<TppCustomNewDialog> dialog;
    dialog->SetWizards(Entries({TNewTestWizard::StaticClass()}));
    dialog->SetTemplates(Entries({TChosenWizard::StaticClass()}));
    bool tabs = false, stayedOpen = false;
    QString caption;
    ModalDriver driver(std::vector<ModalDriver::Step>{
        [&](QWidget* w) {
            caption = w->windowTitle();
            tabs = Child<QTabWidget>(w, "nbkNew")->tabBar()->isVisible();
            // The templates page is brought to the front before its selection is cleared, so OK is
            // pressed on a page without a selection even if the wizards page still has one.
            Child<QTabWidget>(w, "nbkNew")->setCurrentIndex(1);
            Child<QListWidget>(w, "lvwTemplates")->clearSelection();
            Click(w, "btnOK");
        },
        [&](QWidget* w) {
            stayedOpen = true;
            auto* view = Child<QListWidget>(w, "lvwTemplates");
            // visualItemRect gives viewport coordinates, so both clicks are sent to the viewport
            // and not to the list itself.
            const QPoint at = view->visualItemRect(view->item(0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            // No button is pressed in this step, so the mrOk expected below comes from the double
            // click on the item.
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        }});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(caption, "New Items");
    EXPECT_TRUE(tabs);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(dialog->GetSelectedItem(), TChosenWizard::StaticClass());
}

// A designer window over a report, with TChosenWizard registered both with traits and as a wizard
// class, so that the New dialog the window opens can list it.
struct FileNew : ConfigDirTest {
    void SetUp() override {
        ConfigDirTest::SetUp();
        ppRegisterClassTraits(TChosenWizard::StaticClass(),
                              {[] { return QStringLiteral("Chosen"); }, {}, {}, {}});
        ppRegisterWizardClass(TChosenWizard::StaticClass());
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        report->SetSaveAsTemplate(true);
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
        executed = 0;
    }
    void TearDown() override {
        // The window goes first, as it was given the report, which is owned by form. The wizard
        // class and its traits follow in the reverse order of SetUp.
        window->Free();
        form->Free();
        ppUnRegisterWizardClass(TChosenWizard::StaticClass());
        ppUnRegisterClassTraits(TChosenWizard::StaticClass());
        ConfigDirTest::TearDown();
    }
    TMenuItem* Item(const char* name) const { return window->FindMenuItem(QLatin1String(name)); }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppDesignerWindow* window = nullptr;
};

TEST_F(FileNew, AsksFirstThenRunsTheWizardChosenInTheNewDialog) {
    Item("mniFile")->Click();
    ASSERT_TRUE(Item("mniFileNew")->Visible());
    ASSERT_TRUE(Item("mniFileNew")->Enabled());
    // A modified report is what makes New ask. Each of the two clicks below is expected to raise
    // exactly one question.
    report->SetModified(true);
    {
        // Cancel to the save question: no dialog, no wizard.
        AnsweringMessages answers(mrCancel);
        // This step should not run. If a dialog did open, Escape would close it, and the test
        // would fail on Ran() instead of waiting in a modal loop.
        ModalDriver driver([](QWidget* w) { Escape(w); });
        Item("mniFileNew")->Click();
        EXPECT_EQ(answers.requests.size(), 1u);
        EXPECT_FALSE(driver.Ran());
        EXPECT_EQ(executed, 0);
    }
    // Cancel left the report modified, so the same command asks once more. This object starts its
    // own count, hence 1 again and not 2.
    AnsweringMessages answers(mrNo);
    QStringList captions;
    ModalDriver driver([&](QWidget* w) {
        auto* view = Child<QListWidget>(w, "lvwWizards");
        captions = Captions(view);
        // The item is found by its caption, not its row, and the captions are only searched for
        // it, because the fixture does not decide which other wizards the list holds.
        view->setCurrentItem(view->findItems(QStringLiteral("Chosen"), Qt::MatchExactly).first());
        Click(w, "btnOK");
    });
    Item("mniFileNew")->Click();
    EXPECT_EQ(answers.requests.size(), 1u);
    EXPECT_TRUE(captions.contains(QStringLiteral("Chosen"))) << qPrintable(captions.join(','));
    EXPECT_EQ(executed, 1);
}

TEST_F(FileNew, HelpAboutShowsTheAboutDialog) {
    ASSERT_TRUE(Item("mniHelpAbout")->Visible());
    ASSERT_TRUE(Item("mniHelpAbout")->Enabled());
    QString product;
    ModalDriver driver([&](QWidget* w) {
        product = Child<QLabel>(w, "lblProductName")->text();
        Click(w, "spbOK");
    });
    Item("mniHelpAbout")->Click();
    EXPECT_EQ(product, "Receipt Layout");
    // Without its form the command is not offered.
    const TClass about = ppFindDialogForm(TppCustomAboutDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomAboutDialog::StaticClass());
    auto restore =
        qScopeGuard([about] { ppRegisterDialogForm(TppCustomAboutDialog::StaticClass(), about); });
    // A click on a top menu comes between the change of registration and the check, so the window
    // can bring its commands up to date.
    Item("mniView")->Click();
    EXPECT_FALSE(Item("mniHelpAbout")->Visible());
}

// Trims each entry, so the page numbers are compared without any padding the list keeps around
// them.
QStringList TrimmedLines(TStrings* list) {
    QStringList lines;
    for (int i = 0; i < list->Count(); ++i)
        lines << list->Get(i).trimmed();
    return lines;
}

// The text keeps the order typed while the list is sorted and spread out: "3,1,5-7" stays as it is
// in PageListText and gives the pages 1, 3, 5, 6 and 7.
TEST(PageSettingDialog, TakesAPageListAndKeepsTheChoiceThroughItsErrors) {
    struct Case {
        const char* why;
        const char* first; // typed, then OK
        const char* error; // the box it gives ("" none)
        QStringList pages; // after a second OK with "3,1,5-7"
    };
    const Case cases[] = {
        {"pages in any order", "3,1,5-7", "", {"1", "3", "5", "6", "7"}},
        {"no page number", ",-", "No pages entered.", {"1", "3", "5", "6", "7"}},
        {"too many pages", "1-999999999", "Invalid Value", {"1", "3", "5", "6", "7"}},
        {"a number beyond 8 digits", "123456789", "Invalid Value", {"1", "3", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DialogOf<TppCustomPageSettingDialog> dialog;
        // Starts from a setting other than the expected one, so psPageList at the end can only
        // come from the button chosen in the dialog.
        dialog->PageSetting = psAll;
        AnsweringMessages answers;
        QElapsedTimer clock;
        qint64 firstOk = 0;
        std::vector<ModalDriver::Step> steps{[&](QWidget* w) {
            ClickRadio(w, "rdbPages");
            TypeInto(dialog.Form(), w, "edtPages", QLatin1String(c.first));
            // Started after the typing, so firstOk covers the OK click alone. The limit of 2
            // seconds would catch a parser that builds the list for "1-999999999" before refusing
            // it.
            clock.start();
            Click(w, "btnOK");
            firstOk = clock.elapsed();
        }};
        // Only a refused text needs a second step; after "3,1,5-7" the dialog is already closed.
        // Done() below then shows that the dialog stayed open for it.
        if (*c.error)
            steps.push_back([&](QWidget* w) {
                // The choice stands after the box: OK again takes the pages.
                EXPECT_TRUE(Child<QRadioButton>(w, "rdbPages")->isChecked());
                EXPECT_FALSE(Child<QRadioButton>(w, "rdbAll")->isChecked());
                TypeInto(dialog.Form(), w, "edtPages", QStringLiteral("3,1,5-7"));
                Click(w, "btnOK");
            });
        ModalDriver driver(steps);
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(answers.Texts(), *c.error ? QStringList{QLatin1String(c.error)} : QStringList());
        EXPECT_LT(firstOk, 2000);
        EXPECT_EQ(dialog->PageSetting, psPageList);
        EXPECT_EQ(dialog->PageListText, "3,1,5-7");
        EXPECT_EQ(TrimmedLines(dialog->PageList()), c.pages);
    }
}

TEST(PageSettingDialog, ShowsTheStoredSettingAndTakesTheChosenButton) {
    struct Case {
        int stored;
        const char* shown;
        const char* click; // nullptr: none
        int taken;
    };
    // The third row clicks nothing, so the stored setting must come back unchanged through OK.
    const Case cases[] = {
        {psAll, "rdbAll", "rdbFirstPage", psFirstPage},
        {psFirstPage, "rdbFirstPage", "rdbLastPage", psLastPage},
        {psLastPage, "rdbLastPage", nullptr, psLastPage},
        {psPageList, "rdbPages", "rdbAll", psAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        DialogOf<TppCustomPageSettingDialog> dialog;
        dialog->PageSetting = c.stored;
        dialog->PageListText = QStringLiteral("2-4");
        QStringList checked;
        QString edit, editAfter;
        ModalDriver driver([&](QWidget* w) {
            // Collects every checked button instead of testing the expected one, so none or two
            // checked would fail as well.
            for (const char* name : {"rdbAll", "rdbFirstPage", "rdbLastPage", "rdbPages"})
                if (Child<QRadioButton>(w, name)->isChecked()) checked << QLatin1String(name);
            edit = TextOf(w, "edtPages");
            if (c.click) ClickRadio(w, c.click);
            editAfter = TextOf(w, "edtPages");
            Click(w, "btnOK");
        });
        EXPECT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_EQ(checked, QStringList{QLatin1String(c.shown)});
        // The text "2-4" is stored in all four cases but shown only for psPageList. There a click
        // on rdbAll empties the edit; without a click it stays as it was.
        EXPECT_EQ(edit, c.stored == psPageList ? "2-4" : "");
        EXPECT_EQ(editAfter, c.click ? "" : edit);
        EXPECT_EQ(dialog->PageSetting, c.taken);
    }
}

TEST(AboutDialog, ShowsTheProjectsOwnTextsAndClosesWithOK) {
    DialogOf<TppCustomAboutDialog> dialog;
    QString product, version;
    QImage picture;
    ModalDriver driver([&](QWidget* w) {
        product = Child<QLabel>(w, "lblProductName")->text();
        version = Child<QLabel>(w, "lblVersion")->text();
        // Taken before the click, while the dialog is still on screen. The picture is checked for
        // its size and then saved to the build folder to be looked at.
        picture = w->grab().toImage();
        Click(w, "spbOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(product, "Receipt Layout");
    EXPECT_EQ(version, TppAboutDialog::VersionText());
    // The line above compares the label with the dialog's own function, so it would also hold if
    // both were empty. The prefix is checked separately for that reason.
    EXPECT_TRUE(version.startsWith(QLatin1String("Version ")));
    EXPECT_EQ(picture.size(), QSize(406, 349));
    picture.save(QStringLiteral(RL_BUILD_DIR "/about_dialog.png"));
}

} // namespace
