/*
 * Drives the designer window from outside, through menu clicks, property changes on a label and
 * designer messages, and reads the results back from captions, status panels, tabs and undo
 * counts. The fixture leaves the window unbound, so a test can first set hooks, units or child
 * reports and then call SetReport; from then on changes to the label reach the undo manager.
 * Settings pass through an ini file that a window reads while it is constructed, so a test that
 * needs stored values writes them before it makes the window. Message boxes are answered by an
 * AnsweringMessages object in scope, which also records what was asked.
 */
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undoable.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/undo/undoregistry.h"
#include "designer_fixtures.h"
#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/storage/inifiles.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "report/foundation/borders.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/fonts.h"
#include "report/foundation/language.h"
#include "report/foundation/utils.h"
#include "report/model/template/customtemplate.h"
#include "tests/platform/storage/storage_fixture.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/test_pipeline.h"

#include <QKeySequence>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A report with a header band holding a label, owned by a form as the application holds
// its reports, and a designer window; settings go to a scratch folder.
class DesignerWindowTest : public ConfigDirTest {
protected:
    // The base runs first because constructing the window already reads the settings, and these
    // must come from the scratch folder. The report is not bound here, so each test chooses what
    // to prepare before SetReport.
    void SetUp() override {
        ConfigDirTest::SetUp();
        layout = std::make_unique<TdsLayout>();
        form = layout->form;
        report = layout->report;
        header = layout->header;
        label = layout->label;
        window = NewObject<TppDesignerWindow>(nullptr);
    }
    // Goes in the reverse order of SetUp: the window is freed while the report it may be bound to
    // still exists. A test that frees the window itself must set the pointer to null, or it would
    // be freed twice here.
    void TearDown() override {
        if (window) window->Free();
        layout.reset();
        ConfigDirTest::TearDown();
    }

    // Panel 0 holds the selected object's name, the number of objects or a message, panel 1 the
    // left edge and panel 3 the width.
    QString Status(int panel) const { return window->StatusBar()->Panels().Items(panel).Text; }
    QString SettingsFile() const { return PathOf(QStringLiteral("Quorvex.ini")); }

    // Holds the layout for the whole test. The four pointers below are only copies of its members,
    // so they must not be used after the layout is reset.
    std::unique_ptr<TdsLayout> layout;
    TComponent* form = nullptr;
    TdsReport* report = nullptr;
    TppBand* header = nullptr;
    TdsLabel* label = nullptr;
    TppDesignerWindow* window = nullptr;
};

// Checks the menus right after binding, before any of them has been opened. The enabled states are
// therefore those that binding itself leaves.
TEST_F(DesignerWindowTest, MenusStandAsTheFormHasThemWithTheirTextsAndShortCuts) {
    window->SetReport(report);
    struct Row {
        const char* Name;
        const char* Caption;
        QKeyCombination Key;
        bool Enabled;
    };
    // Marks a row without a shortcut. The loop turns it into an expected value of 0 instead of
    // passing it to ShortCutOf.
    const QKeyCombination none(Qt::Key_unknown);
    const Row rows[] = {
        {"mniFile", "&File", none, true},
        {"mniFileNew", "&New...", Qt::CTRL | Qt::Key_N, false},
        {"mniFileClose", "&Close", none, true},
        {"mniFileSave", "&Save", Qt::CTRL | Qt::Key_S, true},   // the template store saves it
        {"mniFilePrint", "&Print", Qt::CTRL | Qt::Key_P, true}, // through the previewer
        {"mniEdit", "&Edit", none, true},
        {"mniEditUndo", "&Undo", Qt::CTRL | Qt::Key_Z, false}, // nothing to undo yet
        {"mniEditRedo", "&Redo", Qt::CTRL | Qt::Key_Y, false},
        {"mniEditDelete", "&Delete", Qt::CTRL | Qt::Key_Delete, true},
        {"mniView", "&View", none, true},
        {"mniViewGridOptions", "Grid Options...", none, false},
        {"mniViewShowData", "Show Data", none, true},
        {"mniReport", "&Report", none, true},
        {"mniReportGroups", "&Groups...", Qt::CTRL | Qt::Key_G, false},
        {"mniReportUnitsMMThousandths", "&Thousandths of MM", none, true},
        {"mniHelp", "&Help", none, true},
        {"mniHelpAbout", "&About...", none, false},
    };
    for (const Row& row : rows) {
        TMenuItem* item = window->FindMenuItem(QLatin1String(row.Name));
        ASSERT_NE(item, nullptr) << row.Name;
        EXPECT_EQ(item->Caption(), QLatin1String(row.Caption)) << row.Name;
        EXPECT_EQ(item->ShortCut(), row.Key == none ? 0 : ShortCutOf(row.Key)) << row.Name;
        EXPECT_EQ(item->Enabled(), row.Enabled) << row.Name;
    }
    // Collects the group indexes in bar order, so the comparison also pins the number of top menus
    // and their sequence.
    std::vector<int> groups;
    for (TMenuItem* top : window->MainMenu()->BarItems())
        groups.push_back(top->GroupIndex());
    EXPECT_EQ(groups, (std::vector<int>{10, 20, 30, 40, 50}));

    // Outline Settings, Find Text Settings and their separator stand after Groups... and its
    // separator.
    TMenuItem* reportMenu = window->FindMenuItem(QStringLiteral("mniReport"));
    // The positions are fixed on purpose: an item inserted further up in the Report menu shifts
    // all four checks.
    EXPECT_EQ(reportMenu->Items(12)->Caption(), QStringLiteral("Outline Settings..."));
    EXPECT_EQ(reportMenu->Items(13)->Caption(), QStringLiteral("Find Text Settings..."));
    EXPECT_TRUE(reportMenu->Items(14)->IsLine());
    EXPECT_EQ(reportMenu->Items(15)->Name(), QStringLiteral("mniReportPortrait"));
    // The items the window leaves out.
    EXPECT_EQ(window->FindMenuItem(QStringLiteral("mniFileSaveForm")), nullptr);
    EXPECT_EQ(window->FindMenuItem(QStringLiteral("mniViewObjectInspector")), nullptr);
    EXPECT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
    EXPECT_EQ(window->DesignSheet()->Caption(), QStringLiteral("Design"));
}

// Follows one binding from start to end: the first SetReport links both sides, a repeated one
// changes nothing, and null undoes the link and empties tabs and undo history.
TEST_F(DesignerWindowTest, BindingAReportLinksItAndTabsItOnce) {
    std::vector<TppDesignerSelectionList*> published;
    window->OnSelectionChange = TppSelectionChangeEvent::FromFunction(
        [&published](TppDesignerSelectionList* s) { published.push_back(s); });
    window->SetReport(report);
    EXPECT_EQ(window->MainReport(), report);
    EXPECT_EQ(window->GetReport(), report);
    EXPECT_EQ(report->ReportDesigner(), window);
    ASSERT_EQ(window->ReportTabs()->Tabs()->Count(), 1);
    EXPECT_EQ(window->ReportTabs()->Tabs()->Get(0), QStringLiteral("Report: rptOrders"));
    // With a single report there is nothing to switch between, so the tab strip exists but stays
    // hidden.
    EXPECT_FALSE(window->ReportTabs()->Visible());
    EXPECT_TRUE(window->UndoManager()->Active());
    EXPECT_EQ(window->Caption(), QStringLiteral("Tessaly"));
    // Nothing selected: the report itself is published.
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published.back()->GetItem(0), report);
    // The language step captions the status bar.
    EXPECT_EQ(Status(0), QStringLiteral("Ready."));
    EXPECT_EQ(Status(3), QStringLiteral("Width: "));

    label->SetCaption(QStringLiteral("Invoices"));
    window->SetReport(report); // the same report: nothing happens
    // The count of 1 is the caption change just made. A second binding that ran in full would have
    // lost it, as SetReport(nullptr) does below.
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 1);
    EXPECT_EQ(published.size(), 1u);

    window->SetReport(nullptr);
    EXPECT_EQ(window->MainReport(), nullptr);
    EXPECT_EQ(window->GetReport(), nullptr);
    EXPECT_EQ(report->ReportDesigner(), nullptr);
    EXPECT_EQ(window->ReportTabs()->Tabs()->Count(), 0);
    // Unbinding drops the recorded step, since it refers to a report the window no longer edits.
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
    // Changes now reach no designer.
    label->SetCaption(QStringLiteral("Credit Notes"));
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
}

TEST_F(DesignerWindowTest, ChildReportsGetTabsThatComeAndGoWithThem) {
    // Made before the report is bound, so its tab has to come from SetReport finding the child
    // report that is already there.
    TdsSubReport* sub = TdsSubReport::Make(header, QStringLiteral("subLines"));
    window->SetReport(report);
    TTabSet* tabs = window->ReportTabs();
    ASSERT_EQ(tabs->Tabs()->Count(), 2);
    EXPECT_EQ(tabs->Tabs()->Get(1), QStringLiteral("subLines"));
    EXPECT_TRUE(tabs->Visible());

    tabs->SetTabIndex(1);
    EXPECT_EQ(window->CurrentReport(), sub->GetChildReport());
    tabs->SetTabIndex(0);
    EXPECT_EQ(window->CurrentReport(), report);
    // Selects the child's tab again, so that the report about to be freed is the one on show.
    // Otherwise the fall back to the main report would go untested.
    tabs->SetTabIndex(1);

    // The child report goes with its sub-report: its tab goes, the main report is shown.
    sub->Free();
    EXPECT_EQ(tabs->Tabs()->Count(), 1);
    EXPECT_FALSE(tabs->Visible());
    EXPECT_EQ(window->CurrentReport(), report);
    EXPECT_EQ(tabs->TabIndex(), 0);
}

TEST_F(DesignerWindowTest, CaptionFollowsTheCaptionTextAndTheTemplate) {
    window->SetCaptionText(QStringLiteral("Receipt Designer"));
    EXPECT_EQ(window->Caption(), QStringLiteral("Receipt Designer"));
    // The template flag and file name are set before binding, so the caption built during
    // SetReport can include them. The file name is appended to the caption text after a colon.
    report->SetSaveAsTemplate(true);
    report->Template()->SetFileName(QStringLiteral("orders.rtm"));
    window->SetReport(report);
    EXPECT_EQ(window->Caption(), QStringLiteral("Receipt Designer: orders.rtm"));
}

TEST_F(DesignerWindowTest, StatusBarShowsTheSelectionInTheReportsUnits) {
    report->SetUnits(utMillimeters);
    window->SetReport(report);
    // Positions are kept in thousandths of a millimetre: 12500 is shown as 12.5 and 30000 as 30.
    label->SetmmLeft(12500);
    label->SetmmWidth(30000);
    window->AddSelection(label);
    EXPECT_EQ(Status(0), QStringLiteral("Object: lblTitle"));
    EXPECT_EQ(Status(1), QStringLiteral("Left: 12.5"));
    EXPECT_EQ(Status(3), QStringLiteral("Width: 30"));
    TdsLabel* total = TdsLabel::Make(header, QStringLiteral("lblTotal"));
    total->SetmmLeft(2500);
    // Two objects are shown by the rectangle around both. The left edge is the smaller one, 2.5,
    // and the label's right edge is 12.5 + 30 = 42.5, which gives a width of 40.
    window->AddSelection(total);
    EXPECT_EQ(Status(0), QStringLiteral("Objects: 2"));
    EXPECT_EQ(Status(1), QStringLiteral("Left: 2.5"));
    EXPECT_EQ(Status(3), QStringLiteral("Width: 40"));
    // Freeing a selected component takes it out of the selection.
    std::vector<TComponent*> destroyed;
    // The handler only stores the pointer and the test only counts the entries, because the
    // component is gone by the time they are checked.
    window->OnDestroyComponent = TppComponentEvent::FromFunction(
        [&destroyed](TObject*, TComponent* c) { destroyed.push_back(c); });
    total->Free();
    EXPECT_EQ(window->Selection(), (std::vector<TComponent*>{label}));
    EXPECT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(Status(0), QStringLiteral("Object: lblTitle"));
}

// The lock is a counter. Refreshes asked for while it is above zero are held back and done once
// when it returns to zero.
TEST_F(DesignerWindowTest, TheRefreshLockDefersEveryRefreshToItsLastRelease) {
    window->SetReport(report);
    int published = 0;
    window->OnSelectionChange = TppSelectionChangeEvent::FromFunction(
        [&published](TppDesignerSelectionList*) { ++published; });
    TdsLabel* total = TdsLabel::Make(header, QStringLiteral("lblTotal"));
    window->BeginRefreshLock();
    window->BeginRefreshLock();
    window->AddSelection(label);
    window->AddSelection(total);
    // Takes the count from 2 to 1, so both selections are still unpublished and the status bar
    // keeps its old text.
    window->EndRefreshLock();
    EXPECT_EQ(published, 0);
    EXPECT_EQ(Status(0), QStringLiteral("Ready."));
    window->EndRefreshLock();
    // Two additions under the lock give one notification, not two, and the status bar already
    // counts both objects.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(Status(0), QStringLiteral("Objects: 2"));
    // The count must stop at 0. At -1 the next BeginRefreshLock would only bring it back to 0 and
    // hold nothing back.
    window->EndRefreshLock(); // no lock held: nothing
    EXPECT_EQ(window->RefreshLock(), 0);
    EXPECT_EQ(published, 1);
}

TEST_F(DesignerWindowTest, MessagesAboutUnitsPrintingAndUpdates) {
    window->SetReport(report);
    report->SetUnits(utMillimeters);
    EXPECT_EQ(window->HorizontalRuler()->Units(), utMillimeters);

    // The last argument carries the state: a report starts the printing state and null ends it.
    window->HandleDesignerMessage(ppdmPrintJob, ppDesignerMessageCode, report);
    EXPECT_TRUE(window->InState(dsPrinting));
    window->HandleDesignerMessage(ppdmPrintJob, ppDesignerMessageCode, nullptr);
    EXPECT_FALSE(window->InState(dsPrinting));

    report->BeginUpdate();
    // Between BeginUpdate and EndUpdate there is no current report, so code that asks for it
    // during an update must cope with null. The window is still bound and shows the same report
    // again afterwards.
    EXPECT_EQ(window->CurrentReport(), nullptr);
    EXPECT_TRUE(window->InState(dsReportUpdate));
    report->EndUpdate();
    EXPECT_EQ(window->CurrentReport(), report);
    EXPECT_FALSE(window->InState(dsReportUpdate));

    // The report goes: the window lets its designer know and lets the report go.
    bool freedHeard = false;
    window->OnReportFreed = [&freedHeard] { freedHeard = true; };
    report->Free();
    // The report was freed by the test itself, so the fixture's pointer is cleared as well.
    report = nullptr;
    EXPECT_TRUE(freedHeard);
    EXPECT_EQ(window->MainReport(), nullptr);
    EXPECT_EQ(window->GetReport(), nullptr);
}

// --- undo through the designer interface ---------------------------------------------------------

struct UndoCase {
    const char* Name;
    // Gets the report too, because a change may need something outside the label, such as the
    // detail band.
    std::function<void(TdsLabel*, TppCustomReport*)> Change;
    // Gives the state as text, so that one loop can compare captions, fonts, bounds and links
    // alike.
    std::function<QString(TdsLabel*)> Read;
};

// Joins all four attributes, so undoing a change to one of them also shows whether the others were
// disturbed.
QString FontText(const TFont* font) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(font->Name())
        .arg(font->Size())
        .arg(font->Style().Bits())
        .arg(font->Color());
}

// Each case makes one change, undoes it and redoes it through the Edit menu, comparing the label's
// state as text at every stop.
TEST_F(DesignerWindowTest, EachKindOfAnnouncedChangeIsUndoneAndRedoneFromTheEditMenu) {
    auto* pipelineA = NewObject<TppTestPipeline>(form);
    pipelineA->SetName(QStringLiteral("plOrders"));
    pipelineA->SetUserName(QStringLiteral("Orders"));
    auto* pipelineB = NewObject<TppTestPipeline>(form);
    pipelineB->SetName(QStringLiteral("plCustomers"));
    pipelineB->SetUserName(QStringLiteral("Customers"));
    label->SetDataPipeline(pipelineA);
    // BringToFront needs a second object in the band. With the label alone its index could not
    // change, and the check that before and after differ would fail.
    TdsLabel* second = TdsLabel::Make(header, QStringLiteral("lblTotal"));

    // The order matters, because each case ends with its change redone and the next one starts
    // from there. A new value must differ from what earlier cases left, as border weight 2.5 does
    // from 3, and BringToFront has to run while the label still shares the header with the second
    // label.
    const UndoCase cases[] = {
        {"SetProp (text)",
         [](TdsLabel* l, TppCustomReport*) { l->SetCaption(QStringLiteral("Invoices")); },
         [](TdsLabel* l) { return l->CaptionText(); }},
        {"SetProp (Boolean)", [](TdsLabel* l, TppCustomReport*) { l->SetTransparent(true); },
         [](TdsLabel* l) { return QString::number(l->Transparent()); }},
        {"Visible", [](TdsLabel* l, TppCustomReport*) { l->SetVisible(false); },
         [](TdsLabel* l) { return QString::number(l->Visible()); }},
        {"Font",
         [](TdsLabel* l, TppCustomReport*) {
             TppFont font;
             font.SetName(QStringLiteral("Courier New"));
             font.SetSize(14);
             l->SetFont(&font);
         },
         [](TdsLabel* l) { return FontText(l->Font()); }},
        {"Font.Size", [](TdsLabel* l, TppCustomReport*) { l->ChangeFontSize(20); },
         [](TdsLabel* l) { return FontText(l->Font()); }},
        {"Font.Style", [](TdsLabel* l, TppCustomReport*) { l->ChangeFontStyle({fsBold}); },
         [](TdsLabel* l) { return FontText(l->Font()); }},
        {"Font.Color", [](TdsLabel* l, TppCustomReport*) { l->ChangeFontColor(clRed); },
         [](TdsLabel* l) { return FontText(l->Font()); }},
        {"Border (whole object)",
         [](TdsLabel* l, TppCustomReport*) {
             // Weight and positions differ together here, yet the whole border must count as a
             // single step, since the loop expects an undo count of 1.
             TppBorder border(nullptr);
             border.SetWeight(3);
             border.SetBorderPositions({bpLeft, bpTop});
             l->SetBorder(&border);
         },
         [](TdsLabel* l) {
             return QStringLiteral("%1 %2")
                 .arg(l->Border()->Weight())
                 .arg(l->Border()->BorderPositions().Bits());
         }},
        {"Border.Weight", [](TdsLabel* l, TppCustomReport*) { l->Border()->SetWeight(2.5f); },
         [](TdsLabel* l) { return QString::number(l->Border()->Weight()); }},
        {"Border.Positions",
         [](TdsLabel* l, TppCustomReport*) { l->Border()->SetBorderPositions({bpBottom}); },
         [](TdsLabel* l) { return QString::number(l->Border()->BorderPositions().Bits()); }},
        {"MoveBounds", [](TdsLabel* l, TppCustomReport*) { l->SetBounds(1000, 2000, 3000, 4000); },
         [](TdsLabel* l) {
             return QStringLiteral("%1 %2 %3 %4")
                 .arg(l->mmLeft())
                 .arg(l->mmTop())
                 .arg(l->mmWidth())
                 .arg(l->mmHeight());
         }},
        {"BringToFront", [](TdsLabel* l, TppCustomReport*) { l->BringToFront(); },
         [](TdsLabel* l) { return QString::number(l->Band()->IndexOfObject(l)); }},
        {"Band", [](TdsLabel* l, TppCustomReport* r) { l->SetBand(r->GetBand(ppbtDetail, 0)); },
         [](TdsLabel* l) { return l->Band() ? l->Band()->Name() : QString(); }},
        {"DataPipeline",
         [pipelineB](TdsLabel* l, TppCustomReport*) { l->SetDataPipeline(pipelineB); },
         [](TdsLabel* l) {
             return l->GetDataPipeline() ? l->GetDataPipeline()->Name() : QString();
         }},
    };
    window->SetReport(report);
    TMenuItem* undo = window->FindMenuItem(QStringLiteral("mniEditUndo"));
    TMenuItem* redo = window->FindMenuItem(QStringLiteral("mniEditRedo"));
    TMenuItem* edit = window->FindMenuItem(QStringLiteral("mniEdit"));
    for (const UndoCase& c : cases) {
        // A state given back names the pipeline, which only a data-aware component links
        // again, as a read does.
        label->dataAware = QLatin1String(c.Name) == QLatin1String("DataPipeline");
        label->SetDataPipeline(pipelineA);
        // Setting the pipeline above may itself be recorded. Clearing afterwards leaves the case's
        // own change as the only step.
        window->UndoManager()->Clear();
        const QString before = c.Read(label);
        c.Change(label, report);
        const QString after = c.Read(label);
        // A change without effect would make the undo and redo comparisons pass without proving
        // anything, so the test stops here.
        ASSERT_NE(before, after) << c.Name;
        edit->Click(); // the Edit menu opens
        EXPECT_EQ(undo->Caption(), QStringLiteral("&Undo:1")) << c.Name;
        ASSERT_TRUE(undo->Enabled()) << c.Name;
        undo->Click();
        EXPECT_EQ(c.Read(label), before) << c.Name;
        // The menu is opened again because the item captions and their counts are looked at as
        // they stand after opening.
        edit->Click();
        EXPECT_EQ(redo->Caption(), QStringLiteral("&Redo:1")) << c.Name;
        redo->Click();
        EXPECT_EQ(c.Read(label), after) << c.Name;
        window->UndoManager()->Clear();
    }
    // The second label stayed where it was, although its neighbour was reordered and moved to
    // another band.
    EXPECT_EQ(second->Band(), header);
}

TEST_F(DesignerWindowTest, AFailingUndoIsShownInAnErrorBoxAndKeptOnTheUndoStack) {
    window->SetReport(report);
    label->SetCaption(QStringLiteral("Invoices"));
    // A step that cannot be run, recorded after the caption's change in a task of its own.
    struct TFailing : TppUndoable {
        void Swap(TObject*) override { throw EDesignError(QStringLiteral("Cannot undo here.")); }
    };
    // The task of its own keeps the failing step apart from the caption change. There are then two
    // entries, and one click on Undo reaches only the failing one.
    window->UndoManager()->BeginTask();
    auto* step = new TFailing;
    step->Init(label, QStringLiteral("Failing"));
    window->UndoManager()->AddUndoable(step);
    window->UndoManager()->EndTask();
    ASSERT_EQ(window->UndoManager()->GetUndoCount(), 2);

    AnsweringMessages boxes(mrOk);
    window->FindMenuItem(QStringLiteral("mniEditUndo"))->Click();
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].Text, QStringLiteral("Cannot undo here."));
    // The failed step is neither dropped nor moved to the redo side, and the caption change
    // beneath it is untouched. The manager must also be active again after the exception, or later
    // changes would go unrecorded.
    EXPECT_EQ(window->UndoManager()->GetUndoCount(), 2);
    EXPECT_EQ(window->UndoManager()->GetRedoCount(), 0);
    EXPECT_TRUE(window->UndoManager()->Active());
    EXPECT_EQ(label->CaptionText(), QStringLiteral("Invoices"));
}

// --- settings ------------------------------------------------------------------------------------

TEST_F(DesignerWindowTest, FirstStartCentresTheDefaultSizeOnTheScreen) {
    int screenWidth = 0, screenHeight = 0;
    ppGetScreenResolution(screenWidth, screenHeight);
    int width = 790, height = 600;
    if (screenWidth != 1024) {
        // Multiplies before dividing, as 790 / 1024 would be 0 in integers. On a 1920 by 1080
        // screen this gives 1481 by 784, so the window stands at left 219 and top 148.
        width = 790 * screenWidth / 1024;
        height = 558 * screenHeight / 768; // the form's own height before the settings
    }
    EXPECT_EQ(window->Width(), width);
    EXPECT_EQ(window->Height(), height);
    EXPECT_EQ(window->Left(), (screenWidth - width) / 2);
    EXPECT_EQ(window->Top(), (screenHeight - height) / 2);
    EXPECT_TRUE(window->ShowData());
    EXPECT_EQ(window->UndoManager()->GetCapacity(), 50);
}

TEST_F(DesignerWindowTest, SettingsAreWrittenAndReadBack) {
    // The values are chosen to differ from those of a first start, such as ShowData true and an
    // undo capacity of 50. A setting that is not read back therefore shows up.
    window->SetShowData(false);
    window->SetSnapToGrid(true);
    window->SetGrid(false, 10, 5);
    window->UndoManager()->SetCapacity(20);
    window->SetLeft(40);
    window->SetTop(30);
    window->SetWidth(700);
    window->SetHeight(500);
    window->SaveSettings();

    // Looks at the file itself, since writing and reading could agree with each other and still
    // use the wrong section, key or form. A Boolean is stored as 1.
    TOwned<TIniFile> ini(NewObject<TIniFile>(SettingsFile()));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Designer Position"), QStringLiteral("Width"), {}),
              QStringLiteral("700"));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Grid Options"), QStringLiteral("SnapToGrid"), {}),
              QStringLiteral("1"));
    EXPECT_FALSE(ini->SectionExists(QStringLiteral("Format"))); // read, never written

    // The constructor alone must bring the settings back; no load call is made, and the first
    // window still exists.
    TOwned<TppDesignerWindow> second(NewObject<TppDesignerWindow>(nullptr));
    EXPECT_FALSE(second->ShowData());
    EXPECT_TRUE(second->SnapToGrid());
    EXPECT_FALSE(second->DisplayGrid());
    EXPECT_EQ(second->GridSizeX(), 10);
    EXPECT_EQ(second->GridSizeY(), 5);
    EXPECT_EQ(second->UndoManager()->GetCapacity(), 20);
    EXPECT_EQ((std::vector<int>{second->Left(), second->Top(), second->Width(), second->Height()}),
              (std::vector<int>{40, 30, 700, 500}));
}

TEST_F(DesignerWindowTest, StoredWindowStatesAndSpacingsAsTheyAreRead) {
    // The fixture's window is not needed here: each pass makes its own after the file has been
    // prepared.
    window->Free();
    window = nullptr;
    struct Case {
        int State;
        TWindowState Expected;
        bool StoredBounds;
    };
    // Only state 0 takes the stored bounds. State 1 also opens as a normal window but ignores the
    // stored width, and state 2 opens maximized.
    const Case cases[] = {{0, wsNormal, true}, {1, wsNormal, false}, {2, wsMaximized, false}};
    for (const Case& c : cases) {
        {
            // The inner block ends the ini object before the window is made, so the file is
            // finished when the constructor reads it.
            TOwned<TIniFile> ini(NewObject<TIniFile>(SettingsFile()));
            ini->WriteInteger(QStringLiteral("Designer Position"), QStringLiteral("WindowState"),
                              c.State);
            ini->WriteInteger(QStringLiteral("Designer Position"), QStringLiteral("Width"), 640);
            ini->WriteInteger(QStringLiteral("Grid Options"), QStringLiteral("XGridSpace"), 0);
            ini->WriteString(QStringLiteral("Format"), QStringLiteral("DefaultFontName"),
                             QStringLiteral("Times New Roman"));
        }
        TOwned<TppDesignerWindow> w(NewObject<TppDesignerWindow>(nullptr));
        EXPECT_EQ(w->WindowState(), c.Expected) << c.State;
        // Compares two truth values: the width is 640 exactly when the state lets the stored
        // bounds count.
        EXPECT_EQ(w->Width() == 640, c.StoredBounds) << c.State;
        EXPECT_EQ(w->GridSizeX(), 8) << c.State; // a stored 0 keeps the spacing
        EXPECT_EQ(w->DefaultFont()->Name(), QStringLiteral("Times New Roman"));
    }
}

TEST_F(DesignerWindowTest, ShowDataFollowsTheMenuAndMarksTheReport) {
    window->SetReport(report);
    EXPECT_TRUE(report->InDesignState(pppcShowData));
    TMenuItem* view = window->FindMenuItem(QStringLiteral("mniView"));
    TMenuItem* showData = window->FindMenuItem(QStringLiteral("mniViewShowData"));
    // Opening the menu brings the check mark in line with the window's setting; the click on the
    // item then switches it from on to off.
    view->Click();
    EXPECT_TRUE(showData->Checked());
    showData->Click();
    EXPECT_FALSE(window->ShowData());
    EXPECT_FALSE(report->InDesignState(pppcShowData));
    // The rulers hide with their menu item and with their own Hide command.
    TMenuItem* rulers = window->FindMenuItem(QStringLiteral("mniViewRulers"));
    rulers->Click();
    EXPECT_FALSE(window->HorizontalRulerPanel()->Visible());
    EXPECT_FALSE(window->VerticalRulerPanel()->Visible());
    // The ruler's command is a toggle like the menu item: called while the panels are hidden, it
    // shows them again.
    window->HorizontalRuler()->OnHide(nullptr);
    EXPECT_TRUE(window->HorizontalRulerPanel()->Visible());
    window->SetReport(nullptr);
    // Opened once more after unbinding, because the item's enabled state is brought up to date
    // when the menu opens.
    view->Click();
    EXPECT_FALSE(showData->Enabled());
}

TEST_F(DesignerWindowTest, ClosingSavesTheSettingsAndAsksOnlyAboutUnsavedTemplates) {
    window->SetReport(report);
    report->SetModified(true);
    {
        // Cancel is the answer that would stop the closing. The result true together with an empty
        // request list shows that no question was put.
        AnsweringMessages boxes(mrCancel);
        EXPECT_TRUE(window->CanCloseDesigner()); // not kept as a template: never asked
        EXPECT_TRUE(boxes.requests.empty());
    }
    // CanCloseDesigner does more than answer: the settings are on disk once it has returned.
    EXPECT_TRUE(QFile::exists(SettingsFile()));

    // The report is still marked modified from above, so this flag alone makes the difference
    // between closing silently and asking.
    report->SetSaveAsTemplate(true);
    AnsweringMessages boxes(mrCancel);
    // Cancel in the box refuses the closing, so the window stays open with its report.
    EXPECT_FALSE(window->CanCloseDesigner());
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].Text, QStringLiteral("Save changes to New Report ?"));
    // A template without a name receives this description for the question, and it remains set
    // even though the closing was cancelled.
    EXPECT_EQ(report->Template()->GetDescription(), QStringLiteral("New Report"));
}

} // namespace
