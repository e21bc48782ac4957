// The outline viewer beside a viewer on a window: the outline of the shown page, its
// "...more..." entry while the report runs on, clicks that go to a group's first page, the
// popup menu with its announcement, and the mouse the tree refuses.

#include "outline_fixture.h"

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "report/components/text/label.h"
#include "report/engine/outline/outlinenodes.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/pages/page.h"
#include "report/preview/outlineviewer.h"
#include "report/preview/scrollbox.h"
#include "report/preview/viewer.h"
#include "report/ui/ppform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixes where a group begins: group g starts with record g * 30 + 1, so group 2 starts with record
// 61.
constexpr int kGroupSize = 30;

// Captions of the items, two blanks deeper per level.
QStringList Items(TppOutlineViewer* outline) {
    QStringList lines;
    for (TTreeNode* n = outline->Items()->GetFirstNode(); n; n = n->GetNext())
        lines << QString(n->Level() * 2, QLatin1Char(' ')) + n->Text();
    return lines;
}

// Returns the first node with exactly this caption, or null. A null QString equals an empty one,
// so QString() finds the blank filler entry.
TTreeNode* Find(TppOutlineViewer* outline, const QString& text) {
    for (TTreeNode* n = outline->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->Text() == text) return n;
    return nullptr;
}

// Finds the Qt item by position: both sides count the nodes from the top, children after their
// parent, so AbsoluteIndex is the number of steps to take.
QTreeWidgetItem* ItemOf(TppOutlineViewer* outline, TTreeNode* node) {
    auto* tree = static_cast<QTreeWidget*>(outline->Widget());
    QTreeWidgetItemIterator it(tree);
    // Stops at the end of the tree as well, in which case the result is null.
    for (int i = node->AbsoluteIndex(); *it && i > 0; --i)
        ++it;
    return *it;
}

// A point on the item's caption, in the viewport.
QPoint OnCaption(TppOutlineViewer* outline, TTreeNode* node) {
    auto* tree = static_cast<QTreeWidget*>(outline->Widget());
    // The rectangle is in viewport coordinates, so the mouse events have to go to the viewport and
    // not to the tree. The item must be on show, as one inside a folded parent has no rectangle.
    const QRect r = tree->visualItemRect(ItemOf(outline, node));
    return QPoint(r.left() + 6, r.center().y());
}

// Puts an outline and a viewer on one window and joins them both ways: a page change in the viewer
// updates the outline, and a click in the outline moves the viewer. The report has three groups of
// 30 records and no page entries.
class OutlineViewer : public GroupedReportTest {
protected:
    void SetUp() override {
        GroupedReportTest::SetUp();
        MakeGroups(90, kGroupSize);
        window = NewObject<TppForm>(nullptr);
        window->SetClientWidth(900);
        window->SetClientHeight(700);
        // The window is the owner of the outline and the viewer, so TearDown frees the window and
        // nothing else.
        outline = NewObject<TppOutlineViewer>(window);
        outline->SetWidth(160);
        outline->SetParentForm(window);
        outline->SetAlign(alLeft);
        viewer = NewObject<TppViewer>(window);
        viewer->SetParentForm(window);
        viewer->SetAlign(alClient);
        outline->SetViewer(viewer);
        // As the preview does on every page change.
        viewer->OnPageChange = TNotifyEvent::FromFunction(
            [this](TObject*) { outline->UpdateFromPage(viewer->CurrentPage()); });
        window->Show();
        // Comes last, when the page change handler is in place and the window is up, so the
        // outline misses no page.
        viewer->SetReport(report);
    }
    void TearDown() override {
        // The viewer works on the base fixture's report, so the window goes first.
        if (window) window->Free();
        GroupedReportTest::TearDown();
    }
    // The texts of the shown page.
    QStringList Shown() const {
        QStringList texts;
        // Keeps what stands before the first blank of each line. The list is then searched for
        // whole entries, so looking for record 1 does not match 31.
        for (const QString& line : DrawCommandTexts(viewer->CurrentPage()))
            texts << line.section(QLatin1Char(' '), 0, 0);
        return texts;
    }

    TForm* window = nullptr;
    TppOutlineViewer* outline = nullptr;
    TppViewer* viewer = nullptr;
};

// After the first page the outline is unfinished and ends with the two filler entries; going to
// the last page runs the report to its end and replaces them with the remaining groups.
TEST_F(OutlineViewer, ShowsMoreWhileTheReportRunsOnAndDropsItOnceComplete) {
    viewer->RegenerateReport();
    ASSERT_EQ(viewer->AbsolutePageNo(), 1);
    const QStringList first = Items(outline);
    // At least the report, group 0, the blank entry and "...more...".
    ASSERT_GE(first.size(), 4) << first.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(first.mid(first.size() - 2), (QStringList{QString(), QStringLiteral("...more...")}));
    EXPECT_FALSE(outline->Complete());
    EXPECT_TRUE(outline->HotTrack());
    EXPECT_EQ(Find(outline, QStringLiteral("0"))->Level(), 1);

    viewer->LastPage();
    const QStringList last = Items(outline);
    EXPECT_TRUE(outline->Complete());
    EXPECT_FALSE(last.contains(QStringLiteral("...more...")));
    for (const char* group : {"  0", "  1", "  2"})
        EXPECT_TRUE(last.contains(QLatin1String(group))) << last.join(u'\n').toStdString();
    // The report and its three groups, with the fillers gone.
    EXPECT_EQ(outline->NodeCount(), 4);
}

TEST_F(OutlineViewer, AClickOnAGroupGoesToTheGroupsFirstPage) {
    viewer->LastPage();
    auto* tree = static_cast<QTreeWidget*>(outline->Widget());
    // Not in ascending order, so that the clicks jump backwards as well as forwards. The first
    // records looked for are 61, 1 and 31.
    for (int group : {2, 0, 1}) {
        SCOPED_TRACE(group);
        TTreeNode* node = Find(outline, QString::number(group));
        ASSERT_TRUE(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnCaption(outline, node));
        EXPECT_EQ(viewer->AbsolutePageNo(), outline->PageOf(node));
        // The page shown holds the group's first record.
        const QString firstRecord = QString::number(group * kGroupSize + 1);
        EXPECT_TRUE(Shown().contains(firstRecord)) << Shown().join(u' ').toStdString();
    }
}

TEST_F(OutlineViewer, FillerEntriesAndClicksBesideTheCaptionGoNowhere) {
    viewer->RegenerateReport();
    viewer->NextPage();
    // Page 2 is the starting point so that a wrong jump to the first page would be noticed.
    ASSERT_EQ(viewer->AbsolutePageNo(), 2);
    auto* tree = static_cast<QTreeWidget*>(outline->Widget());
    for (const QString& text : {QStringLiteral("...more..."), QString()}) {
        TTreeNode* node = Find(outline, text);
        ASSERT_TRUE(node) << text.toStdString();
        // Page 0 is what PageOf gives for an entry that leads nowhere.
        EXPECT_EQ(outline->PageOf(node), 0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, OnCaption(outline, node));
        EXPECT_EQ(viewer->AbsolutePageNo(), 2);
    }
}

TEST_F(OutlineViewer, TheUsersFoldingSurvivesMovesBetweenGeneratedPages) {
    // Runs the report to its end first, so the moves below are between pages that exist already
    // and the outline has nothing new to take in.
    viewer->LastPage();
    TTreeNode* report = outline->Items()->GetFirstNode();
    report->Collapse(false);
    viewer->FirstPage();
    viewer->NextPage();
    EXPECT_FALSE(outline->Items()->GetFirstNode()->Expanded());
    // The same node object, not just one with the same caption: the tree was kept, and the folding
    // with it, instead of being built anew.
    EXPECT_EQ(outline->Items()->GetFirstNode(), report);
}

TEST_F(OutlineViewer, DoubleClicksDoNotFoldAndRightPressesDoNotSelect) {
    viewer->LastPage();
    auto* tree = static_cast<QTreeWidget*>(outline->Widget());
    TTreeNode* report = outline->Items()->GetFirstNode();
    ASSERT_TRUE(report->Expanded());
    // A QTreeWidget folds and unfolds on a double click by default, so the open item shows that
    // the outline suppresses it.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, OnCaption(outline, report));
    // Looks at the Qt item instead of the node, since that is what the user sees.
    EXPECT_TRUE(ItemOf(outline, report)->isExpanded());
    // Clears the selection left by the double click, so that one made by the right press would
    // show.
    outline->SetSelected(nullptr);
    TTreeNode* group = Find(outline, QStringLiteral("2"));
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, OnCaption(outline, group));
    EXPECT_EQ(outline->Selected(), nullptr);
    // QTest remembers a button held down for the clicks of later tests.
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, OnCaption(outline, group));
}

TEST_F(OutlineViewer, HidingAnnouncesItselfAndRecaptionsTheMenu) {
    // Subscribes a second communicator to the outline's own one. The event mask is set to the one
    // event the test wants, and the handler collects the "visible" values in the order they
    // arrive.
    auto* listener = NewObject<TppCommunicator>(window);
    listener->EventMask().set(ppevOutlineVisibleChange);
    std::vector<bool> heard;
    listener->SetOnEventNotify(TppEventNotifyEvent::FromFunction(
        [&](TObject*, TppCommunicator* sender, int id, TraParamList* params) {
            ASSERT_EQ(sender, outline->WalkieTalkie());
            ASSERT_EQ(id, ppevOutlineVisibleChange);
            TraValue value;
            params->ReadParamValue(params->IndexOf(QStringLiteral("visible")), value);
            heard.push_back(std::get<bool>(value));
        }));
    outline->WalkieTalkie()->AddEventSubscriber(listener);
    // The menu does not exist until SetShowOutline is first called.
    EXPECT_EQ(outline->PopupMenu(), nullptr);

    // The first entry names what a click would do, so it reads the opposite of the present state.
    // The other two entries stay in the menu while the outline is hidden, but disabled.
    const struct {
        bool show;
        const char* first;
        bool others;
    } steps[] = {{true, "Hide Outline", true}, {false, "Show Outline", false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.first);
        outline->SetShowOutline(s.show);
        EXPECT_EQ(outline->GetShowOutline(), s.show);
        TMenuItem* items = outline->PopupMenu()->Items();
        ASSERT_EQ(items->Count(), 3);
        EXPECT_EQ(items->Items(0)->Caption(), QLatin1String(s.first));
        EXPECT_EQ(items->Items(1)->Caption(), QLatin1String("Expand Outline"));
        EXPECT_EQ(items->Items(2)->Caption(), QLatin1String("Collapse Outline"));
        EXPECT_EQ(items->Items(1)->Enabled(), s.others);
        EXPECT_EQ(items->Items(2)->Enabled(), s.others);
    }
    // Both calls are announced, including the first one.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // The first entry shows the outline again.
    outline->PopupMenu()->Items()->Items(0)->Click();
    EXPECT_TRUE(outline->GetShowOutline());
    // Clear drops the menu too, which brings the outline back to the state before the first
    // SetShowOutline.
    outline->Clear();
    EXPECT_EQ(outline->PopupMenu(), nullptr);
}

TEST_F(OutlineViewer, ARightClickOnThePageOpensTheOutlinesMenu) {
    viewer->RegenerateReport();
    // Shown and then hidden, so that the menu exists and its first entry reads "Show Outline".
    outline->SetShowOutline(true);
    outline->SetShowOutline(false);
    // The page area does not use the click itself: it reaches the viewer, whose menu this is.
    QWidget* page = viewer->ScrollBox()->ClientWidget();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            page->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(page, &click);
    QMenu* menu = outline->PopupMenu()->PopupWidget();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), QLatin1String("Show Outline"));
    // The popup is closed and its events are handled here, before TearDown frees the window it
    // belongs to.
    menu->close();
    QApplication::processEvents();
}

// Collapsing works one level down: the report stays open, so its groups remain in view.
TEST_F(OutlineViewer, CollapseFoldsTheReportsChildrenAndExpandOpensAll) {
    viewer->LastPage();
    outline->CollapseOutline();
    TTreeNode* report = outline->Items()->GetFirstNode();
    EXPECT_TRUE(report->Expanded());
    for (TTreeNode* group = report->GetFirstChild(); group; group = group->GetNextSibling())
        EXPECT_FALSE(group->Expanded() && group->HasChildren());
    outline->ExpandOutline();
    // A node without children counts as not expanded, so after ExpandOutline the two values must
    // agree on each node: true for the report, false for the groups, which have no page entries.
    for (TTreeNode* n = report; n; n = n->GetNext())
        EXPECT_EQ(n->Expanded(), n->HasChildren());
}

// Free throws and leaves the communicator in place. FAIL is reached if it does not throw; it
// returns from the test, so the catch block does not see it.
TEST_F(OutlineViewer, TheWalkieTalkieRefusesToBeFreedFromOutside) {
    TppCommunicator* walkie = outline->WalkieTalkie();
    try {
        walkie->Free();
        FAIL() << "freed";
    } catch (const ETessalyError& e) {
        EXPECT_EQ(e.Message(), QLatin1String("TppOutlineViewer.Notification: Do not try to free "
                                             "the embedded walkie talkie."));
    }
    EXPECT_EQ(outline->WalkieTalkie(), walkie);
    // Sends an announcement through the communicator once more, to show that it still works after
    // the refused Free.
    outline->SetShowOutline(true);
}

// A page by hand, carrying a completed outline of only the no-outline entry.
TEST(OutlineViewerAlone, ACompletedNoOutlineTurnsHotTrackingAndHintsOff) {
    // Needs no window, viewer or report: UpdateFromPage takes what it shows from the page's
    // outline command alone.
    TOwned<TppOutlineViewer> outline(NewObject<TppOutlineViewer>(nullptr));
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    page->SetAbsolutePageNo(1);
    auto* command = NewObject<TppOutlineDrawCommand>(nullptr);
    auto root = std::make_shared<TppOutlineEntry>();
    root->PageReference = -1;
    auto none = std::make_shared<TppOutlineEntry>();
    none->Caption = QStringLiteral("NoOutline: DrillDown not supported");
    none->NodeType = ntNoOutline;
    none->PageReference = -1;
    // The root serves as a container and is not shown itself, so the tree holds one item.
    root->Children.push_back(none);
    command->SetOutline(root);
    // Marked complete, so that no filler entries are added after the one entry.
    command->SetCompleted(true);
    page->AddDrawCommand(command);

    outline->UpdateFromPage(page.get());
    EXPECT_EQ(Items(outline.get()),
              QStringList{QStringLiteral("NoOutline: DrillDown not supported")});
    EXPECT_TRUE(outline->Complete());
    // A normal outline has hot tracking on, as the tests above show; with nothing to click, it and
    // the hints are off.
    EXPECT_FALSE(outline->HotTrack());
    EXPECT_FALSE(outline->ShowHint());
}

} // namespace
