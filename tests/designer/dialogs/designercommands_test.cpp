// The designer's View > Grid Options... and Report > Data... with the registered forms:
// offered once a form is registered, and what the dialog gives on OK reaching the window,
// the report and the designer's ini file.

#include "designer/core/designerwindow.h"
#include "dialog_support.h"
#include "platform/storage/inifiles.h"
#include "platform/ui/menus.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/band.h"
#include "report/model/bands/detailband.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/support/test_pipeline.h"

#include <gtest/gtest.h>

namespace {

// Clicks the designer window's menu items, works the dialog each one opens, and checks what
// reached the window, the report or the ini file. The fixture builds a form that owns the report
// and a separate window that is given that report. The dialogs run modally, so a test sets up its
// ModalDriver before the menu click and reads the results after the click returns. Messages raised
// on the way are collected in answers.
class DesignerCommands : public ConfigDirTest {
protected:
    void SetUp() override {
        ConfigDirTest::SetUp();
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
    }
    void TearDown() override {
        // The window has no owner and still refers to the report, so it goes first; freeing the
        // form then takes the report with it.
        if (window) window->Free();
        form->Free();
        ConfigDirTest::TearDown();
    }
    TMenuItem* Item(const char* name) const { return window->FindMenuItem(QLatin1String(name)); }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppDesignerWindow* window = nullptr;
    AnsweringMessages answers;
};

TEST_F(DesignerCommands, AreOfferedWhileTheirFormsAreRegistered) {
    for (const char* name : {"mniViewGridOptions", "mniReportData"}) {
        EXPECT_TRUE(Item(name)->Visible()) << name;
        EXPECT_TRUE(Item(name)->Enabled()) << name;
    }
    // The registry serves the whole test program, so the registered class is kept here and put
    // back below; otherwise later tests would find no grid dialog.
    const TClass grid = ppFindDialogForm(TppCustomGridDialog::StaticClass());
    ppUnRegisterDialogForm(TppCustomGridDialog::StaticClass());
    // The parent menu is clicked after each change to the registry, before the item's visibility
    // is read again.
    Item("mniView")->Click();
    EXPECT_FALSE(Item("mniViewGridOptions")->Visible());
    ppRegisterDialogForm(TppCustomGridDialog::StaticClass(), grid);
    Item("mniView")->Click();
    EXPECT_TRUE(Item("mniViewGridOptions")->Visible());
}

TEST_F(DesignerCommands, GridOptionsReachTheWindowAndTheIniFile) {
    window->SetGrid(true, 8, 8);
    QStringList shown;
    ModalDriver driver([&](QWidget* w) {
        shown << TextOf(w, "edtXGridSize") << TextOf(w, "edtYGridSize");
        // The driver hands over only the QWidget, while TypeInto needs the TForm to move the
        // active control. The form is found among the window's components by its widget; HasWidget
        // is asked first so that forms without one are passed over.
        TForm* grid = nullptr;
        for (int i = 0; i < window->ComponentCount(); ++i)
            if (auto* f = dynamic_cast<TForm*>(window->Components(i));
                f && f->HasWidget() && f->Widget() == w)
                grid = f;
        // A failed ASSERT in here leaves only the lambda, not the test.
        ASSERT_NE(grid, nullptr);
        // 2 and 128 are the two ends of the accepted range. Naming the Y edit as next makes the X
        // edit lose the focus, as when a user tabs on.
        TypeInto(grid, w, "edtXGridSize", QStringLiteral("2"), "edtYGridSize");
        TypeInto(grid, w, "edtYGridSize", QStringLiteral("128"));
        // One click toggles the box, so the true expected below relies on snapping being off at
        // the start.
        Click(w, "cbxSnapToGrid");
        Click(w, "btnOK");
    });
    Item("mniViewGridOptions")->Click();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(shown, (QStringList{"8", "8"}));
    EXPECT_EQ(window->GridSizeX(), 2);
    EXPECT_EQ(window->GridSizeY(), 128);
    EXPECT_TRUE(window->SnapToGrid());
    EXPECT_TRUE(answers.requests.empty());
    // File > Close writes the designer's settings.
    window->Show();
    Item("mniFileClose")->Click();
    TOwned<TIniFile> ini(NewObject<TIniFile>(PathOf(QStringLiteral("Quorvex.ini"))));
    const QString section = QStringLiteral("Grid Options");
    // The defaults 0 and false differ from the expected 2, 128 and true, so a key that was never
    // written fails the test.
    EXPECT_EQ(ini->ReadInteger(section, QStringLiteral("XGridSpace"), 0), 2);
    EXPECT_EQ(ini->ReadInteger(section, QStringLiteral("YGridSpace"), 0), 128);
    EXPECT_TRUE(ini->ReadBool(section, QStringLiteral("SnapToGrid"), false));
}

TEST_F(DesignerCommands, DataSetsTheReportsPipelineFromTheClickedEntry) {
    auto* customers = NewObject<TppTestPipeline>(form);
    customers->SetName(QStringLiteral("plCustomers"));
    // The list is searched by this user name, not by the component name plCustomers.
    customers->SetUserName(QStringLiteral("Customers"));
    ModalDriver driver([&](QWidget* w) {
        auto* list = Child<QListWidget>(w, "lbxMasterData");
        ASSERT_NE(list, nullptr);
        const auto found = list->findItems(QStringLiteral("Customers"), Qt::MatchExactly);
        // Guards found.first() below, and also fails if the pipeline is listed twice.
        ASSERT_EQ(found.size(), 1);
        // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
        // coordinates, so the click is sent there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
        Click(w, "btnOK");
    });
    Item("mniReportData")->Click();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(report->DataPipeline(), customers);
}

// Report > Data on a report whose pipeline the list does not show: OK (Return) keeps it.
TEST_F(DesignerCommands, DataKeepsAPipelineTheListDoesNotShow) {
    // Made without an owner, so it lies outside the report's form and the test has to free it.
    auto* elsewhere = NewObject<TppTestPipeline>(nullptr);
    elsewhere->SetUserName(QStringLiteral("Elsewhere"));
    report->SetDataPipeline(elsewhere);
    QString shown;
    bool stayedOpen = false;
    // The second step runs only if Return did not close the dialog. It notes that and cancels, so
    // that a failure ends the modal loop instead of hanging the test.
    ModalDriver driver(std::vector<ModalDriver::Step>{
        [&](QWidget* w) {
            auto* list = Child<QListWidget>(w, "lbxMasterData");
            ASSERT_NE(list, nullptr);
            shown = list->currentItem() ? list->currentItem()->text() : QString();
            QTest::keyClick(list, Qt::Key_Return);
        },
        [&](QWidget* w) {
            stayedOpen = true;
            Click(w, "btnCancel");
        }});
    Item("mniReportData")->Click();
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(shown, "<None>");
    EXPECT_EQ(report->DataPipeline(), elsewhere);
    // The report lets go of the pipeline before it is freed, so TearDown does not meet a report
    // pointing at a dead object.
    report->SetDataPipeline(nullptr);
    elsewhere->Free();
}

TEST_F(DesignerCommands, GroupsOpensTheGroupDialogOnTheReportAndItsOKAddsTheGroup) {
    auto* customers = NewObject<TppTestPipeline>(form);
    customers->SetName(QStringLiteral("plCustomers"));
    customers->SetUserName(QStringLiteral("Customers"));
    // The field is offered as "Customers.City", user name and field name joined, while the group
    // made from it has the plain "City" as its BreakName.
    customers->AddField(QStringLiteral("City"));
    report->SetDataPipeline(customers);
    // Cleared after the setup, so that Modified being true at the end can only come from the
    // dialog.
    report->SetModified(false);
    QString caption;
    ModalDriver driver([&](QWidget* w) {
        caption = w->windowTitle();
        auto* fields = Child<QComboBox>(w, "cbxBreakDescriptions");
        ASSERT_NE(fields, nullptr);
        fields->setCurrentIndex(fields->findText(QStringLiteral("Customers.City")));
        Click(w, "btnAdd");
        Click(w, "btnOK");
    });
    Item("mniReport")->Click();
    ASSERT_TRUE(Item("mniReportGroups")->Visible());
    Item("mniReportGroups")->Click();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(caption, QStringLiteral("Groups"));
    // ASSERT, because Groups(0) is read next.
    ASSERT_EQ(report->GroupCount(), 1);
    EXPECT_EQ(report->Groups(0)->BreakName(), QStringLiteral("City"));
    EXPECT_TRUE(report->Modified());
    // The group came with its bands.
    EXPECT_NE(report->GetBand(ppbtGroupHeader, 0), nullptr);
    EXPECT_TRUE(answers.requests.empty());
}

} // namespace
