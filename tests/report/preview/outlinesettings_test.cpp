// The outline settings dialog on a grouped report: the check tree from the report's
// participants, the enabled states, Cancel and OK, and the worker that generates the
// preview (OutlineSettingsWorker.*, also run under ThreadSanitizer by scripts/tsan.sh):
// a page limit, a restart, a failing report, and closing in the middle of a long run.

#include "outline_fixture.h"

#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/stdctrls.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/errors.h"
#include "report/model/devices/device.h"
#include "report/model/devices/publisher.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/preview/outlinesettings.h"
#include "report/preview/outlineviewer.h"
#include "report/ui/updown.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Follows GetNext from the first node, so children come right after their parent, and puts two
// blanks per level before the caption: "Group" at level 1 becomes "  Group". The tests compare
// whole strings, so the blanks count.
QStringList Items(TTreeView* tree) {
    QStringList lines;
    for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        lines << QString(n->Level() * 2, QLatin1Char(' ')) + n->Text();
    return lines;
}

// Runs the main thread's events and the worker's calls until done() or the time is up.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // The condition is tested again before the clock, so a result that arrives in the last
        // round still counts as success.
        if (clock.elapsed() > milliseconds) return false;
        Application()->ProcessMessages();
        // Gives the worker a millisecond of processor time in each round instead of spinning.
        QThread::msleep(1);
    }
    return true;
}

// Writes the entries in the same form as Items, so that an outline taken from a page can be
// compared with the tree in the dialog. The entry passed in is not listed itself; its children
// start at the given level.
void Lines(const TppOutlineEntry& entry, int level, QStringList& lines) {
    for (const TppOutlineEntryPtr& child : entry.Children) {
        lines << QString(level * 2, QLatin1Char(' ')) + child->Caption;
        Lines(*child, level + 1, lines);
    }
}

// Gives each test a grouped report, a scratch settings file and a message handler that records the
// boxes in place of showing them. A test calls Open for the dialog and StartPreview for the
// worker; TearDown frees a dialog that is still there.
class OutlineSettings : public GroupedReportTest {
protected:
    void SetUp() override {
        // The dialog keeps its place and choices in the settings file: a scratch one.
        ASSERT_TRUE(config.isValid());
        // Null when the variable was not set. TearDown relies on this to tell "unset it again"
        // from "put the old value back".
        savedConfig = qgetenv("RL_CONFIG_DIR");
        qputenv("RL_CONFIG_DIR", config.path().toLocal8Bit());
        GroupedReportTest::SetUp();
        // Reads the records field, so a derived fixture must change it before it calls this SetUp.
        // With 90 records, 1 to 30 fall in group 0, 31 to 60 in group 1 and 61 to 90 in group 2.
        group = MakeGroups(records, 30);
        // SetHandler returns the handler it replaces, kept here for TearDown. The new one captures
        // this fixture and so must be taken out again before the fixture goes.
        handler = TMessageService::SetHandler([this](const TMessageRequest& request) {
            boxes << request.Text;
            return mrOk;
        });
    }
    void TearDown() override {
        // The dialog works on the base fixture's report, so it goes before that fixture is torn
        // down. A test that frees the dialog itself has to clear or replace the pointer, or it
        // would be freed a second time here.
        if (dialog) dialog->Free();
        TMessageService::SetHandler(handler);
        GroupedReportTest::TearDown();
        if (savedConfig.isNull())
            qunsetenv("RL_CONFIG_DIR");
        else
            qputenv("RL_CONFIG_DIR", savedConfig);
    }
    QString Ini() const {
        QFile file(config.path() + QStringLiteral("/Quorvex.ini"));
        // A file that can't be opened gives an empty string, so the checks on its lines fail in
        // the test instead of here.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void Open() {
        // Created without an owner: the fixture has to free it.
        dialog = NewObject<TppOutlineSettingsDialog>(nullptr);
        dialog->SetReport(report);
    }
    // Compares the bare caption, without the blanks that Items adds, and returns the first match
    // or null.
    TTreeNode* Node(const QString& text) const {
        for (TTreeNode* n = dialog->CheckTree()->Items()->GetFirstNode(); n; n = n->GetNext())
            if (n->Text() == text) return n;
        return nullptr;
    }
    // The outline each page of a plain run carries, by page, with the settings as they are.
    std::map<int, QStringList> OutlinesByPage() {
        std::map<int, QStringList> outlines;
        // Declared after the map its handler writes to, so the device is destroyed first.
        TOwned<TppDevice> plain(NewObject<TppDevice>(nullptr));
        plain->PageReceivedHandler = TppPageEvent::FromFunction([&](TObject*, TppPage* page) {
            auto* command = dynamic_cast<TppOutlineDrawCommand*>(page->GetOutlineDrawCommand());
            // Pages of a calculation pass are skipped, so that a two-pass run would not list its
            // outlines twice. Pages without an outline command get no entry in the map.
            if (page->Calculation() || !command) return;
            QStringList& lines = outlines[page->AbsolutePageNo()];
            Lines(*command->Outline(), 0, lines);
            // An unfinished outline ends with a blank line and "...more...", the two filler
            // entries the viewer shows for it.
            if (!command->Completed()) lines << QString() << QStringLiteral("...more...");
        });
        // The device is attached before the run and detached before it goes out of scope, so the
        // publisher does not keep a pointer to it. Both resets come before PrintJob, so that the
        // run starts from the first page.
        plain->SetPublisher(report->Publisher());
        report->Reset();
        report->Publisher()->Reset();
        report->PrintJob();
        plain->SetPublisher(nullptr);
        return outlines;
    }
    // Returns void because the ASSERT macros need that. The tests use PreviewThread without a null
    // check afterwards.
    void StartPreview() {
        dialog->PreviewButton()->Click();
        ASSERT_TRUE(dialog->PreviewButton()->Down());
        ASSERT_TRUE(dialog->PreviewThread());
    }
    // Waits for a total, not for one more run: to see a restart, read Runs() first and pass that
    // number plus one. The preview must have been started.
    bool WaitForRuns(int runs) {
        return PumpUntil([&] { return dialog->PreviewThread()->Runs() >= runs; });
    }

    int records = 90;
    QTemporaryDir config;
    QByteArray savedConfig;
    TppGroup* group = nullptr;
    TppOutlineSettingsDialog* dialog = nullptr;
    QStringList boxes;
    TMessageHandler handler;
};

// The report comes first at level 0, then the section subreport and the group at level 1. The
// pbChild subreport is left out, although it sits in the same band.
TEST_F(OutlineSettings, TheTreeListsSectionSubReportsAndGroupsCheckedByTheirSettings) {
    auto* section = AddSubReport(Band(ppbtHeader, 10000), "Section", pbSection, 0, 5000);
    AddSubReport(Band(ppbtHeader, 10000), "Inline", pbChild, 5000, 5000);
    group->OutlineSettings()->SetCreateNode(false);
    section->OutlineSettings()->SetCreateNode(true);
    Open();
    EXPECT_EQ(Items(dialog->CheckTree()),
              (QStringList{QStringLiteral("rptMain"), QStringLiteral("  Section"),
                           QStringLiteral("  Group")}));
    EXPECT_TRUE(dialog->CheckTree()->Checked(Node(QStringLiteral("rptMain"))));
    EXPECT_TRUE(dialog->CheckTree()->Checked(Node(QStringLiteral("Section"))));
    EXPECT_FALSE(dialog->CheckTree()->Checked(Node(QStringLiteral("Group"))));
    // Items never fold.
    Node(QStringLiteral("rptMain"))->Collapse(false);
    dialog->CheckTree()->Widget();
    EXPECT_FALSE(dialog->CheckTree()->CanCollapse(Node(QStringLiteral("rptMain"))));
}

TEST_F(OutlineSettings, AClickOnTheBoxTogglesItAndOneOnTheCaptionDoesNot) {
    Open();
    int changes = 0;
    TppCheckTreeView* tree = dialog->CheckTree();
    // Takes the place of the handler the tree had, so the clicks below are counted without the
    // dialog reacting to them.
    tree->OnCheckChanged = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    dialog->Show();
    auto* widget = static_cast<QTreeWidget*>(tree->Widget());
    QTreeWidgetItem* item = widget->topLevelItem(0)->child(0);
    ASSERT_EQ(item->text(0), QLatin1String("Group"));
    const QRect r = widget->visualItemRect(item);
    const struct {
        int x;
        bool checked;
        // The rows build on each other: the caption at 30 pixels changes nothing, the box at 8
        // pixels unchecks, and the same spot again checks, which brings the running count to 2.
        int changes;
    } clicks[] = {{r.left() + 30, true, 0}, {r.left() + 8, false, 1}, {r.left() + 8, true, 2}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.x - r.left());
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(c.x, r.center().y()));
        EXPECT_EQ(tree->Checked(Node(QStringLiteral("Group"))), c.checked);
        EXPECT_EQ(changes, c.changes);
    }
}

// Disabling changes the pictures but not the check state: image 3 stands for a checked node while
// disabled, image 1 while enabled, and Checked stays true through both steps.
TEST_F(OutlineSettings, UncheckingEnabledGreysTheTreeAndCreatePageNodes) {
    Open();
    TTreeNode* groupNode = Node(QStringLiteral("Group"));
    const struct {
        bool enabled;
        int reportImage;
    } steps[] = {{false, 3}, {true, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.enabled);
        dialog->EnabledBox()->SetChecked(s.enabled);
        EXPECT_EQ(dialog->CreatePageNodesBox()->Enabled(), s.enabled);
        EXPECT_EQ(dialog->CheckTree()->Enabled(), s.enabled);
        EXPECT_EQ(Node(QStringLiteral("rptMain"))->ImageIndex(), s.reportImage);
        EXPECT_EQ(groupNode->SelectedIndex(), s.reportImage);
        EXPECT_TRUE(dialog->CheckTree()->Checked(groupNode));
    }
}

TEST_F(OutlineSettings, CancelLeavesTheReportAsItWasAndOkApplies) {
    const struct {
        bool ok;
        bool preview;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ok " << c.ok << " preview " << c.preview);
        // An earlier row may have applied its choices to the report, so each row starts from the
        // same settings.
        report->OutlineSettings()->SetCreatePageNodes(false);
        group->OutlineSettings()->SetCreateNode(true);
        Open();
        // ShowModal blocks, so the clicks are queued before it and run inside its event loop. The
        // last click closes the dialog and lets ShowModal return.
        QTimer::singleShot(0, [&] {
            if (c.preview) dialog->PreviewButton()->Click();
            dialog->CreatePageNodesBox()->SetChecked(true);
            TTreeNode* node = Node(QStringLiteral("Group"));
            dialog->CheckTree()->SetChecked(node, false);
            // Called by hand, so that the dialog hears of the change as it would after a click on
            // the box.
            dialog->CheckTree()->OnCheckChanged(dialog->CheckTree());
            // While the worker previews, the report's settings are its own.
            if (c.preview) WaitForRuns(1);
            (c.ok ? dialog->OkButton() : dialog->CancelButton())->Click();
        });
        EXPECT_EQ(dialog->ShowModal(), c.ok ? mrOk : mrCancel);
        EXPECT_EQ(dialog->PreviewThread(), nullptr);
        // Both settings started at the opposite of what the dialog chose: OK gives page nodes true
        // and group node false, Cancel leaves false and true.
        EXPECT_EQ(report->OutlineSettings()->CreatePageNodes(), c.ok);
        EXPECT_EQ(group->OutlineSettings()->CreateNode(), !c.ok);
        EXPECT_EQ(report->PassSetting(), psOnePass);
        dialog->Free();
        dialog = nullptr;
    }
}

TEST_F(OutlineSettings, ThePlaceAndTheChoicesComeBackFromTheSettingsFile) {
    Open();
    dialog->EntireReportButton()->SetChecked(true);
    dialog->PagesUpDown()->SetPosition(7);
    // Taken before Close and with the preview hidden, to compare with the stored width and with
    // the reopened dialog.
    const int width = dialog->ClientWidth();
    dialog->Close();
    const QString ini = Ini();
    for (const char* line : {"[OutlineSettingsDialog]", "PageLimit=7", "EntireReport=1",
                             "ShowPreview=0", "PreviewWidth=233"})
        EXPECT_TRUE(ini.contains(QLatin1String(line))) << line << "\n" << ini.toStdString();
    // The width is the one with the preview shown.
    EXPECT_TRUE(ini.contains(QStringLiteral("FormWidth=%1").arg(width + 233 + 2)))
        << ini.toStdString();
    // The second dialog can get its values from the file alone. It opens without the preview and
    // so comes back to the narrow width, not to the stored one.
    dialog->Free();

    Open();
    EXPECT_TRUE(dialog->EntireReportButton()->Checked());
    // With the entire report chosen the page limit is greyed, but its value of 7 is kept.
    EXPECT_FALSE(dialog->PagesEdit()->Enabled());
    EXPECT_EQ(dialog->PagesUpDown()->Position(), 7);
    EXPECT_FALSE(dialog->PreviewPanel()->Visible());
    EXPECT_EQ(dialog->ClientWidth(), width);
}

// Asks for the abstract class and gets the concrete dialog, as registered by the startup call.
// After the shutdown call the same request returns null.
TEST(OutlineSettingsRegistry, TheDialogIsTheFormForItsAbstractClass) {
    ppOutlineSettingsStartup();
    TppCustomOutlineSettingsDialog* dialog =
        ppCreateDialog<TppCustomOutlineSettingsDialog>(nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dynamic_cast<TppOutlineSettingsDialog*>(dialog));
    EXPECT_EQ(dialog->Caption(), QLatin1String("Outline Settings"));
    dialog->FreeForm();
    ppOutlineSettingsShutdown();
    EXPECT_EQ(ppCreateDialog<TppCustomOutlineSettingsDialog>(nullptr), nullptr);
}

// Adds nothing but a suite name, by which a test filter can pick the tests that run the worker.
class OutlineSettingsWorker : public OutlineSettings {};

TEST_F(OutlineSettingsWorker, APageLimitShowsTheOutlineAsItStandsOnThatPage) {
    const std::map<int, QStringList> expected = OutlinesByPage();
    // Page 3 must not be the last page, or its outline would be complete and lack the "...more..."
    // entry.
    ASSERT_GE(expected.size(), 4u);
    // Set after the expected outlines were collected and different from the preview's own one-pass
    // setting, so the check at the end can tell whether it was put back.
    report->SetPassSetting(psTwoPass);
    Open();
    dialog->PagesUpDown()->SetPosition(3);
    StartPreview();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_EQ(Items(dialog->OutlineViewer()), expected.at(3));
    EXPECT_TRUE(Items(dialog->OutlineViewer()).endsWith(QStringLiteral("...more...")));
    // The run's one-pass setting went back.
    EXPECT_EQ(report->PassSetting(), psTwoPass);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
}

TEST_F(OutlineSettingsWorker, AChangeRestartsThePreviewWithTheNewSettings) {
    Open();
    dialog->EntireReportButton()->SetChecked(true);
    StartPreview();
    ASSERT_TRUE(WaitForRuns(1));
    EXPECT_FALSE(Items(dialog->OutlineViewer()).join(u'|').contains(QLatin1String("Page 1")));
    // The count so far, so that the wait below ends with a run made after the change.
    const int before = dialog->PreviewThread()->Runs();
    dialog->CreatePageNodesBox()->SetChecked(true);
    ASSERT_TRUE(WaitForRuns(before + 1));
    const QStringList shown = Items(dialog->OutlineViewer());
    // Four blanks mean level 2: the page entry sits under a group, which sits under the report.
    EXPECT_TRUE(shown.contains(QStringLiteral("    Page 1"))) << shown.join(u'\n').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("...more...")));
    // Only the dialog's OK changes the report.
    EXPECT_FALSE(report->OutlineSettings()->CreatePageNodes());
}

TEST_F(OutlineSettingsWorker, AReportThatFailsShowsOneErrorBoxAndSwitchesThePreviewOff) {
    report->BeforePrint =
        TNotifyEvent::FromFunction([](TObject*) { throw EPrintError(QStringLiteral("no data")); });
    Open();
    StartPreview();
    // Waits for the button to be disabled, the last visible effect of the failure that the test
    // depends on.
    ASSERT_TRUE(PumpUntil([&] { return !dialog->PreviewButton()->Enabled(); }));
    // Further changes find the preview off: no second run, no second box.
    dialog->CreatePageNodesBox()->SetChecked(true);
    // The condition never holds, so this just pumps for 200 ms, to give an unwanted second run or
    // box time to appear. The result is ignored on purpose.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(boxes,
              QStringList{QStringLiteral("Can't generate report. Preview is not available.")});
    EXPECT_FALSE(dialog->PreviewButton()->Down());
    EXPECT_FALSE(dialog->PreviewPanel()->Visible());
    // A run that fails is counted as well.
    EXPECT_EQ(dialog->PreviewThread()->Runs(), 1);
}

// Closing used to wait for the whole run: with "Entire Report" on a long report the dialog
// froze until the last page. The run is cancelled first, so closing takes a page at most.
class OutlineSettingsWorkerLong : public OutlineSettingsWorker {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, which builds the groups from it: 40000 records in
        // groups of 30 make 1334 groups.
        records = 40000;
        OutlineSettingsWorker::SetUp();
    }
};

TEST_F(OutlineSettingsWorkerLong, ClosingInTheMiddleOfALongRunCancelsItFirst) {
    Open();
    dialog->EntireReportButton()->SetChecked(true);
    StartPreview();
    // Kept for the wait below; the dialog gives up its thread in Close, so this pointer must not
    // be used after that.
    TppOutlineSettingsPreviewThread* thread = dialog->PreviewThread();
    // More than 20 pages received while still generating puts the close well inside the run.
    ASSERT_TRUE(PumpUntil([&] { return thread->Generating() && thread->PagesReceived() > 20; }));
    QElapsedTimer clock;
    clock.start();
    dialog->Close();
    const qint64 closing = clock.elapsed();
    EXPECT_EQ(dialog->PreviewThread(), nullptr);
    // About 1,700 pages would take many seconds; one more page takes milliseconds.
    EXPECT_LT(closing, 2000) << "closing took " << closing << " ms";
    EXPECT_FALSE(report->Printing());
    // Cancelling is not a failure and must not bring up the error box.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    // The report generates normally afterwards.
    TOwned<TppDevice> plain(NewObject<TppDevice>(nullptr));
    plain->SetPublisher(report->Publisher());
    // Asks for page 2 alone, so one page is expected; a cancel state left behind in the report or
    // publisher would show as 0.
    plain->PageRequest()->SetPageSetting(psSinglePage);
    plain->PageRequest()->SetPageRequested(2);
    int received = 0;
    plain->PageReceivedHandler = TppPageEvent::FromFunction([&](TObject*, TppPage* page) {
        if (!page->Calculation() && page->AbsolutePageNo() == 2) ++received;
    });
    report->Reset();
    report->Publisher()->Reset();
    report->PrintJob();
    EXPECT_EQ(received, 1);
    plain->SetPublisher(nullptr);
}

} // namespace
