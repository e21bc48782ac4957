// The designer's Report and Help menus on a real report: the band items add and remove
// their bands (and undo), orientation, passes, cache and units reach the report and the
// menu shows them when opened; a dialog item stands in the menu only while a form is
// registered for its dialog, and no dialog is made without one; help asks the application
// first and opens only a help file that exists. And a settings file from another screen, or
// a hostile one, still gives a window on the screen.

#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/windowplacement.h"
#include "designer_fixtures.h"
#include "platform/graphics/graphics.h"
#include "platform/storage/inifiles.h"
#include "platform/ui/inputtypes.h"
#include "platform/ui/menus.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/eventids.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/utils.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/platform/storage/storage_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A dialog form without a window: it counts what was made and shown, with which report and
// language, and answers OK.
struct Made {
    // The class name of the form that was shown, not of the dialog it was registered for, so the
    // tests compare it with the name of the registered form class.
    QString Dialog;
    TComponent* Report;
    TppLanguageType Language;
};
// The designer makes the forms itself and a test never holds one, so they report here. SetUp
// empties the list, and a test that counts in a loop empties it again for each round.
std::vector<Made> made;

// The form base is virtual, so a class below that inherits it virtually again through its dialog
// class still has a single form base, and the overrides here serve both.
class TRmTestForm : public TComponent, public virtual TppCustomForm {
    RL_CLASS(TRmTestForm, TComponent)
public:
    explicit TRmTestForm(TComponent* owner) : TComponent(owner) {}
    TComponent* FormComponent() override { return this; }
    // The entry is written when the form is shown, so it holds the report and language the form
    // had been given by then. It returns at once without waiting for input, which lets a menu
    // click run to its end inside the test.
    TModalResult ShowModal() override {
        made.push_back({ClassName(), Report(), LanguageIndex()});
        return mrOk;
    }
    void Show() override {}
    void Hide() override {}
    void Close() override {}
    bool Visible() const override { return false; }
    bool Modal() const override { return false; }
    TModalResult ModalResult() const override { return mrOk; }
    void SetModalResult(TModalResult) override {}
    QString Caption() const override { return {}; }
    void SetCaption(const QString&) override {}
    TWindowState WindowState() const override { return wsNormal; }
    void SetWindowState(TWindowState) override {}
};

// Stands in for the groups dialog. With addsGroup off it answers OK and leaves the report as it
// was; with it on it adds one group before answering, which gives the modified mark something to
// react to.
class TRmGroupForm : public TRmTestForm, public TppCustomGroupDialog {
    RL_CLASS(TRmGroupForm, TRmTestForm)
public:
    explicit TRmGroupForm(TComponent* owner) : TRmTestForm(owner) {}
    TStrings* GetGroups() override { return nullptr; }
    void SetGroups(TStrings*) override {}
    // OK with a group added, as the dialog adds one.
    TModalResult ShowModal() override {
        // The base records the showing first, so the count is right whether or not a group is
        // added afterwards.
        const TModalResult result = TRmTestForm::ShowModal();
        // The form carries its report as a plain component. The cast gives null when none was set
        // or it is no report, and then no group is added.
        auto* report = dynamic_cast<TppCustomReport*>(Report());
        if (addsGroup && report) {
            // The group gets the same owner as the report. In these tests that is the fixture's
            // form, whose Free in TearDown ends the group with it.
            auto* group = NewObject<TppGroup>(report->Owner());
            group->SetName(QStringLiteral("ppGroupAdded"));
            // Naming the group does not yet make it part of the report; this call joins it, and
            // the test then counts it through GroupCount.
            group->SetReport(report);
        }
        return result;
    }
    // Static because the designer creates the form from its class and the test has no instance to
    // set it on. The value outlives a test, so whoever turns it on has to turn it off again.
    static inline bool addsGroup = false;
};

// Adds only the dialog class under which it can be registered; recording and the OK answer come
// from the base.
class TRmOutlineForm : public TRmTestForm, public TppCustomOutlineSettingsDialog {
    RL_CLASS(TRmOutlineForm, TRmTestForm)
public:
    explicit TRmOutlineForm(TComponent* owner) : TRmTestForm(owner) {}
};

// Like the outline form, it differs from the base only by its dialog class and its own class name,
// which is how an entry in the list tells the forms apart.
class TRmFindForm : public TRmTestForm, public TppCustomTextSearchSettingsDialog {
    RL_CLASS(TRmFindForm, TRmTestForm)
public:
    explicit TRmFindForm(TComponent* owner) : TRmTestForm(owner) {}
};

RL_DEFINE_CLASS(TRmTestForm) {}
RL_DEFINE_CLASS(TRmGroupForm) {}
RL_DEFINE_CLASS(TRmOutlineForm) {}
RL_DEFINE_CLASS(TRmFindForm) {}

// Gives each test a fresh window showing a report with its default bands, in a settings folder
// provided by the base class. The form owns the report, while the window has no owner and is freed
// on its own.
class ReportMenu : public ConfigDirTest {
protected:
    void SetUp() override {
        // The base goes first: a designer window reads its settings while it is constructed, so
        // the settings folder has to be in place before that.
        ConfigDirTest::SetUp();
        made.clear();
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        // The help test takes the detail band from the report without adding one, so the bands
        // have to exist here.
        report->EnsureDefaultBands();
        window = NewObject<TppDesignerWindow>(nullptr);
        window->SetReport(report);
    }
    void TearDown() override {
        // The viewer is set for the whole process, and a test's viewer refers to that test's local
        // variables, which are gone by now. It is removed before anything else is torn down.
        ppSetHelpViewer(nullptr);
        // Null when a test has already freed the window itself. It goes before the form, because
        // the window still shows the report that the form owns.
        if (window) window->Free();
        form->Free();
        ConfigDirTest::TearDown();
    }
    TMenuItem* Item(const char* name) const { return window->FindMenuItem(QLatin1String(name)); }
    // Opening the menu is what brings checks, visibility and enabled states in line with the
    // report. Tests call this after a change and before they read an item's state.
    void OpenReportMenu() const { Item("mniReport")->Click(); }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppDesignerWindow* window = nullptr;
};

// Each item is a toggle, so the test works from whether the band is there at the start and expects
// the opposite after a click. Bands the report has by default and bands it lacks run through the
// same steps.
TEST_F(ReportMenu, BandItemsAddAndRemoveTheirBandsAndShowThemChecked) {
    struct Case {
        const char* Item;
        int BandType;
    };
    const Case cases[] = {{"mniReportTitle", ppbtTitle},
                          {"mniReportSummary", ppbtSummary},
                          {"mniReportHeader", ppbtHeader},
                          {"mniReportFooter", ppbtFooter},
                          {"mniReportPageStyle", ppbtPageStyle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        const bool had = report->GetBand(c.BandType, 0) != nullptr;
        OpenReportMenu();
        EXPECT_EQ(Item(c.Item)->Checked(), had);
        Item(c.Item)->Click();
        EXPECT_EQ(report->GetBand(c.BandType, 0) != nullptr, !had);
        OpenReportMenu();
        EXPECT_EQ(Item(c.Item)->Checked(), !had);
        // A click on a menu opened before the undo follows the report, not the stale check.
        window->UndoManager()->Undo(report);
        EXPECT_EQ(report->GetBand(c.BandType, 0) != nullptr, had);
        // The menu was not opened again after the undo, so the item still shows the check from
        // before it. With no title band at the start, the item stands checked while the band is
        // gone, and this click has to add it.
        Item(c.Item)->Click();
        EXPECT_EQ(report->GetBand(c.BandType, 0) != nullptr, !had);
        // Brings the band back to its starting state, so the next row begins with the report as
        // this one found it.
        Item(c.Item)->Click();
        EXPECT_EQ(report->GetBand(c.BandType, 0) != nullptr, had);
    }
}

// The rows build on each other: a row keeps the values of the row before and changes the one its
// item stands for, so their order matters. This also shows that a click leaves the other settings
// alone. The cache item is a toggle and occurs twice, first turning the cache off and later on
// again.
TEST_F(ReportMenu, OrientationPassesCacheAndUnitsReachTheReportAndShowWhenOpened) {
    struct Case {
        const char* Item;
        TPrinterOrientation Orientation;
        TppPassSettingType Passes;
        bool Cache;
        TppUnitType Units;
    };
    // Each row clicks one item; the report then holds the row's values.
    const Case cases[] = {
        {"mniReportLandscape", poLandscape, psOnePass, true, utInches},
        {"mniPassSettingTwoPass", poLandscape, psTwoPass, true, utInches},
        {"mniReportCachePages", poLandscape, psTwoPass, false, utInches},
        {"mniReportUnitsMMThousandths", poLandscape, psTwoPass, false, utMMThousandths},
        {"mniReportUnitsPrinterPixels", poLandscape, psTwoPass, false, utPrinterPixels},
        {"mniReportPortrait", poPortrait, psTwoPass, false, utPrinterPixels},
        {"mniPassSettingOnePass", poPortrait, psOnePass, false, utPrinterPixels},
        {"mniReportCachePages", poPortrait, psOnePass, true, utPrinterPixels},
    };
    // The first row clicks only the orientation but also expects inches and a cache that is on, so
    // both are set beforehand. One pass is not set here and comes from the report's own default.
    report->SetUnits(utInches);
    report->SetCachePages(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        Item(c.Item)->Click();
        EXPECT_EQ(report->PrinterSetup()->Orientation(), c.Orientation);
        EXPECT_EQ(report->PassSetting(), c.Passes);
        EXPECT_EQ(report->CachePages(), c.Cache);
        EXPECT_EQ(report->Units(), c.Units);
        OpenReportMenu();
        // The units are a submenu with its own opening click; the checks of its items are read
        // below.
        Item("mniReportUnits")->Click();
        EXPECT_EQ(Item("mniReportLandscape")->Checked(), c.Orientation == poLandscape);
        EXPECT_EQ(Item("mniReportPortrait")->Checked(), c.Orientation == poPortrait);
        EXPECT_EQ(Item("mniPassSettingTwoPass")->Checked(), c.Passes == psTwoPass);
        EXPECT_EQ(Item("mniPassSettingOnePass")->Checked(), c.Passes == psOnePass);
        EXPECT_EQ(Item("mniReportCachePages")->Checked(), c.Cache);
        EXPECT_EQ(Item("mniReportUnitsMMThousandths")->Checked(), c.Units == utMMThousandths);
        EXPECT_EQ(Item("mniReportUnitsPrinterPixels")->Checked(), c.Units == utPrinterPixels);
        EXPECT_FALSE(Item("mniReportUnitsInches")->Checked() && c.Units != utInches);
    }
    // Without a report the items that need one stand disabled and do nothing.
    window->SetReport(nullptr);
    OpenReportMenu();
    for (const char* name : {"mniReportTitle", "mniReportLandscape", "mniReportCachePages",
                             "mniReportPassSetting", "mniReportUnits"})
        EXPECT_FALSE(Item(name)->Enabled()) << name;
}

// For each dialog the item is tried first with no form registered and then with a test form. The
// first half proves that nothing is shown, the second that the item comes back and hands the form
// its report and language.
TEST_F(ReportMenu, DialogItemsStandOnlyWhileAFormIsRegisteredAndNoneIsMadeWithout) {
    // Dialog is the class a form is registered under, Form the class that is registered. Both are
    // kept as functions, so the class is asked for when a row runs and not while the table is
    // built.
    struct Case {
        const char* Item;
        TClass (*Dialog)();
        TClass (*Form)();
    };
    const Case cases[] = {
        {"mniReportGroups", &TppCustomGroupDialog::StaticClass, &TRmGroupForm::StaticClass},
        {"mniReportOutlineSettings", &TppCustomOutlineSettingsDialog::StaticClass,
         &TRmOutlineForm::StaticClass},
        {"mniReportFindTextSettings", &TppCustomTextSearchSettingsDialog::StaticClass,
         &TRmFindForm::StaticClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Item);
        made.clear();
        // A form may already be registered for this dialog. It is remembered, and put back at the
        // end of the round if there was one.
        const TClass before = ppFindDialogForm(c.Dialog());
        ppUnRegisterDialogForm(c.Dialog());
        OpenReportMenu();
        EXPECT_FALSE(Item(c.Item)->Visible());
        EXPECT_FALSE(Item(c.Item)->Enabled());
        // Reached another way (the group band's menu sends its message), still nothing.
        Item(c.Item)->OnClick(Item(c.Item));
        window->HandleDesignerMessage(ppdmBandPopupMenu, ppDesignerMessageCode, nullptr);
        EXPECT_TRUE(made.empty());

        ppRegisterDialogForm(c.Dialog(), c.Form());
        // The registration alone is not looked at in the menu's present state; the item is checked
        // after another opening.
        OpenReportMenu();
        EXPECT_TRUE(Item(c.Item)->Visible());
        EXPECT_TRUE(Item(c.Item)->Enabled());
        Item(c.Item)->Click();
        // Stops the test here if nothing was recorded, because the lines below read the first
        // entry.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].Dialog, c.Form()->ClassName());
        EXPECT_EQ(made[0].Report, report);
        EXPECT_EQ(made[0].Language, report->Language());
        ppUnRegisterDialogForm(c.Dialog());
        if (before) ppRegisterDialogForm(c.Dialog(), before);
    }
}

// OK on the groups as they were marks nothing; OK with a group added marks the report, also
// when the group band's menu opened the dialog.
TEST_F(ReportMenu, GroupsOnOKMarksTheReportModifiedAlsoFromTheGroupBandsMessage) {
    ppRegisterDialogForm(TppCustomGroupDialog::StaticClass(), TRmGroupForm::StaticClass());
    // Turns the flag off however the test ends, so a later test does not get a group it did not
    // ask for.
    auto added = qScopeGuard([] { TRmGroupForm::addsGroup = false; });
    // The round without a group has to come first. The group added in the second round stays in
    // the report, so in the other order the round that adds nothing would count 1 group instead of
    // 0.
    for (bool adds : {false, true}) {
        TRmGroupForm::addsGroup = adds;
        // Building the report or the round before may have marked it, so the mark is cleared and
        // what is read below comes from this dialog alone.
        report->SetModified(false);
        made.clear();
        // Sends the message of the group band's menu instead of clicking the item, so the mark has
        // to be set on this path too.
        window->HandleDesignerMessage(ppdmBandPopupMenu, ppDesignerMessageCode, nullptr);
        EXPECT_EQ(made.size(), 1u);
        EXPECT_EQ(report->Modified(), adds);
        EXPECT_EQ(report->GroupCount(), adds ? 1 : 0);
    }
    ppUnRegisterDialogForm(TppCustomGroupDialog::StaticClass());
}

// --- help ----------------------------------------------------------------------------------------

TEST_F(ReportMenu, HelpAsksTheApplicationFirstAndOpensOnlyAHelpFileThatExists) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("receipt.hlp"));
    WriteAll(existing, "help");
    struct Request {
        QString File, Key;
    };
    // Both lists keep the order of the calls. The first holds what the designer proposed to the
    // application, the second what finally reached the help viewer.
    std::vector<Request> asked, opened;
    ppSetHelpViewer([&](const QString& file, const QString& key) {
        opened.push_back({file, key});
    });
    QString answerFile;
    bool answerCall = true;
    window->OnHelp =
        TppHelpEvent::FromFunction([&](TObject*, QString& file, QString& key, bool& call) {
            // Noted before the answer is written into the same variables, so the list keeps the
            // designer's own proposal.
            asked.push_back({file, key});
            // An empty answer leaves the proposed file as it is, which is the case for the three
            // F1 presses.
            if (!answerFile.isEmpty()) file = answerFile;
            // False tells the designer that the application has dealt with the request, and no
            // help file is opened for it.
            call = answerCall;
        });

    // The key is handed over as a variable and comes back as 0 when the window has used it up, so
    // the helper returns what is left of it.
    auto press = [this](int key) {
        window->FormKeyDown(window, key, {});
        return key;
    };

    // F1 with nothing selected and no current band: no keyword; no file beside the program.
    EXPECT_EQ(press(VK_F1), 0);
    TdsLabel* label = TdsLabel::Make(report->GetBand(ppbtDetail, 0), QStringLiteral("lblName"));
    // A selected component decides the keyword, here its class name followed by "_Object;".
    window->AddSelection(label);
    press(VK_F1);
    // The selection has to go first, so that the band picked in the tree is what decides the next
    // keyword.
    window->ClearSelection(true);
    window->TreeObjectSelected(report->GetBand(ppbtDetail, 0));
    press(VK_F1);
    // Help Topics: the application names a file that is there; then one beside the working
    // folder only, which is not taken; then the application handles the request itself.
    answerFile = existing;
    Item("mniHelpContents")->Click();
    // The working folder belongs to the whole process. It is put back right after the click,
    // before the temporary folder is deleted.
    const QString cwd = QDir::currentPath();
    // From here the bare name would be found if it were looked up in the working folder, so a
    // viewer call for it would show up as a second opened file.
    QDir::setCurrent(dir.path());
    answerFile = QStringLiteral("receipt.hlp");
    Item("mniHelpContents")->Click();
    QDir::setCurrent(cwd);
    answerFile = existing;
    answerCall = false;
    Item("mniHelpContents")->Click();

    // Three F1 presses and three clicks on Help Topics. The application is asked each time, also
    // when nothing is opened in the end.
    ASSERT_EQ(asked.size(), 6u);
    const QString keys[] = {"", "TdsLabel_Object;", "TppDetailBand_Object;", "", "", ""};
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].File, QStringLiteral("Quorvex.hlp")) << i;
        EXPECT_EQ(asked[i].Key, keys[i]) << i;
    }
    // Only the first Help Topics click gets through: the F1 presses keep a proposed file that is
    // not there, the second click names a file found only in the working folder, and the third is
    // handled by the application.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].File, QFileInfo(existing).absoluteFilePath());
    EXPECT_EQ(opened[0].Key, QString());
}

TEST(HelpFile, APathOnlyWhereTheDevelopmentFolderIsKnown) {
    // No development environment here: the name stays as it is, and a name of a file that is
    // not there opens nothing.
    EXPECT_EQ(ppHelpFilePath(QStringLiteral("Quorvex.hlp")), QStringLiteral("Quorvex.hlp"));
    int opened = 0;
    ppSetHelpViewer([&](const QString&, const QString&) { ++opened; });
    ppShowHelpKeyword(QStringLiteral("/nonexistent/Quorvex.hlp"), QStringLiteral("x"));
    ppShowHelpKeyword({}, QStringLiteral("x"));
    // This test has no fixture to clean up after it, and the viewer counts in a local variable, so
    // it is removed before that variable goes.
    ppSetHelpViewer(nullptr);
    EXPECT_EQ(opened, 0);
}

// --- window bounds from the settings -------------------------------------------------------------

TEST(WindowPlacement, StoredBoundsAreKeptOnAScreen) {
    // The height is what the panel leaves of the screen, so a window placed by these bounds does
    // not slide under it.
    const QRect primary(0, 0, 1920, 1050); // a panel takes the bottom 30 pixels
    // Starts where the first screen ends and is less high, so a result shows which screen was
    // chosen.
    const QRect right(1920, 0, 1280, 1024);
    struct Case {
        const char* Why;
        QRect Stored;
        QRect Placed;
    };
    // Off to the right, 3100 + 790 passes the second screen's edge at 3200 and 500 + 600 its
    // bottom at 1024, so the window moves to 2410, 424. Under the panel, the window covers 420 x
    // 150 pixels of the first screen and 370 x 124 of the second, so it stays on the first, at
    // 1920 - 790 = 1130 and 1050 - 600 = 450.
    const Case cases[] = {
        {"fits: kept", {100, 80, 790, 600}, {100, 80, 790, 600}},
        {"on the second screen: kept there", {2000, 10, 800, 600}, {2000, 10, 800, 600}},
        {"from a larger screen: sized to the screen", {0, 0, 2560, 1440}, {0, 0, 1920, 1050}},
        {"off to the right: the screen it overlaps most",
         {3100, 500, 790, 600},
         {2410, 424, 790, 600}},
        {"far off: back on the primary screen", {-50000, 90000, 790, 600}, {0, 450, 790, 600}},
        {"negative size: the usable minimum", {10, 10, -400, 0}, {10, 10, 200, 150}},
        {"a corner under the panel", {1500, 900, 790, 600}, {1130, 450, 790, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ppPlaceOnScreens(c.Stored.x(), c.Stored.y(), c.Stored.width(), c.Stored.height(),
                                   {primary, right}),
                  c.Placed)
            << c.Why;
    // Values at the ends of an int do not overflow.
    const QRect extreme = ppPlaceOnScreens(INT_MAX, INT_MIN, INT_MAX, INT_MAX, {primary});
    // The size is cut to the screen, and a window as large as the screen can only stand at its
    // corner. Adding the stored left and width as plain ints would already pass the largest int.
    EXPECT_EQ(extreme, primary);
    // With no screen known there is nothing to move the window onto: the position stays and only
    // the smallest size, 200 x 150, is applied.
    EXPECT_EQ(ppPlaceOnScreens(5, 5, 50, 50, {}), QRect(5, 5, 200, 150));
}

TEST_F(ReportMenu, AHostileSettingsFileGivesAUsableWindowAndLosesNothingElse) {
    // The fixture's window was built before this file existed, so it is freed and another is made
    // below. The null keeps TearDown from freeing it twice.
    window->Free();
    window = nullptr;
    WriteAll(PathOf(QStringLiteral("Quorvex.ini")), "[Designer Position]\n"
                                                    "WindowState=0\n"
                                                    "Left=-2147483648\n"
                                                    "Top=99999999\n"
                                                    "Width=2147483647\n"
                                                    "Height=abc\n"
                                                    "[Grid Options]\n"
                                                    "XGridSpace=12\n"
                                                    "SnapToGrid=1\n"
                                                    "[Format]\n"
                                                    "DefaultFontName=\n"
                                                    "DefaultFontSize=-7\n");
    // The exact bytes are kept, to be compared after the window has read them.
    const QByteArray before = ReadAll(PathOf(QStringLiteral("Quorvex.ini")));
    TOwned<TppDesignerWindow> w(NewObject<TppDesignerWindow>(nullptr));
    // The first screen's usable area, or 1024 x 768 where no screen is reported.
    const QRect screen = ppScreenAreas().value(0, QRect(0, 0, 1024, 768));
    const QRect bounds(w->Left(), w->Top(), w->Width(), w->Height());
    EXPECT_TRUE(screen.contains(bounds))
        << bounds.x() << "," << bounds.y() << " " << bounds.width() << "x" << bounds.height();
    // The smallest size holds only as far as the screen allows: on a screen 180 pixels wide, 180
    // is enough.
    EXPECT_GE(bounds.width(), std::min(200, screen.width()));
    EXPECT_GE(bounds.height(), std::min(150, screen.height()));
    // The good values in the same file are still taken; a bad position does not make the window
    // drop the rest.
    EXPECT_EQ(w->GridSizeX(), 12);
    EXPECT_TRUE(w->SnapToGrid());
    // A negative size and an empty name each fall back to the default font's value.
    EXPECT_EQ(w->DefaultFont()->Size(), 10);
    EXPECT_EQ(w->DefaultFont()->Name(), QStringLiteral("Arial"));
    // Reading changed nothing in the file.
    EXPECT_EQ(ReadAll(PathOf(QStringLiteral("Quorvex.ini"))), before);

    struct Size {
        const char* Stored;
        int Read;
    };
    // The values sit on both sides of the limits: 1 to 1638 are taken as stored, while 0, 1639 and
    // the largest int give the default of 10.
    for (const Size& s : {Size{"0", 10}, Size{"1", 1}, Size{"72", 72}, Size{"1638", 1638},
                          Size{"1639", 10}, Size{"2147483647", 10}}) {
        // Replaces the whole file, so the font size is the only setting left in it. Each size
        // needs a new window, since the settings are read on construction.
        WriteAll(PathOf(QStringLiteral("Quorvex.ini")),
                 QByteArray("[Format]\nDefaultFontSize=") + s.Stored + "\n");
        TOwned<TppDesignerWindow> sized(NewObject<TppDesignerWindow>(nullptr));
        EXPECT_EQ(sized->DefaultFont()->Size(), s.Read) << s.Stored;
    }
}

} // namespace
