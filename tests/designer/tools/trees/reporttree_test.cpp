// The report tree view and its builders: object outline, band tree, report outline, data
// tree, tree states and class pictures.

#include "tests/support/receipt_layout.h"
#include "trees_fixtures.h"

#include "designer/tools/trees/classimagelist.h"
#include "designer/tools/trees/treebuilders.h"
#include "designer/tools/trees/treestates.h"
#include "report/components/layout/region.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/foundation/registries.h"
#include "report/model/bands/band.h"
#include "report/model/bands/basicbands.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// The tests fill report trees through different builders and compare them as outlines, text with
// two spaces of indent per level. A builder is attached to a view when it is made, and SetReport
// then fills the tree; later changes are passed on with AddObject, RefreshObject, RemoveObject or
// Rebuild. The fixture shares one view, its class pictures and an object builder, and the builder
// has to go before the view. Tests of the band, report outline and data builders make their own
// view first and the builder after it, so that they are destroyed in the reverse order. The last
// tests cover saved tree states on a plain tree view and the class picture list.
class ObjectOutline : public TreesTest {
protected:
    void SetUp() override {
        TreesTest::SetUp();
        view = NewObject<TppReportTreeView>(form.get());
        images = NewObject<TppClassImageList>(form.get());
        view->SetClassImages(images);
        builder = std::make_unique<TppReportObjectTreeBuilder>(view);
        // Bands are then labelled by caption, such as "Detail", while components still show their
        // user names.
        builder->SetUseCaptions(true);
    }
    void TearDown() override {
        // The builder works on a view that has the form as its owner, so it is released before the
        // base class teardown.
        builder.reset();
        TreesTest::TearDown();
    }
    // These positions hold only while the report has its three starting bands. Once a title band
    // is added in front, Bands(0) is no longer the header.
    TppBand* Header() const { return report->Bands(0); }
    TppBand* Detail() const { return report->Bands(1); }
    TppBand* Footer() const { return report->Bands(2); }

    TppReportTreeView* view = nullptr;
    TppClassImageList* images = nullptr;
    std::unique_ptr<TppReportObjectTreeBuilder> builder;
};

TEST_F(ObjectOutline, ListsBandsByCaptionAndComponentsByUserNameUnderTheReport) {
    AddLabel(Header(), "lblTitle");
    AddLabel(Detail(), "lblName");
    view->SetReport(report);
    EXPECT_EQ(Outline(view), QStringList({"Report", "  Header", "    lblTitle", "  Detail",
                                          "    lblName", "  Footer"}));
    // Pictures come from the class names.
    TTreeNode* node = nullptr;
    ASSERT_TRUE(view->FindNode(Header(), node));
    // The node uses the picture listed under the general name TppBand, not one for the header's
    // own class.
    EXPECT_EQ(node->ImageIndex(), images->IndexOfClass(QStringLiteral("TppBand")));
    // An unknown class gives -1, so the comparison above would also pass if both sides had found
    // nothing.
    EXPECT_GE(node->ImageIndex(), 0);
}

TEST_F(ObjectOutline, TheReceiptListsEveryBandAndAllFortyOneComponents) {
    // This form is freed when the test body ends, while the fixture's view and builder would live
    // on until teardown.
    TOwned<TTreesForm> receipt = ReadReceiptForm();
    auto* rpt = dynamic_cast<TppReport*>(receipt->FindComponent(QStringLiteral("rptReceipt")));
    ASSERT_NE(rpt, nullptr);
    view->SetReport(rpt);
    // The expected lines come from the layout tables: the components belong under the first
    // report's header band, in table order. The other bands get no children, so a component shown
    // under one of them fails the comparison.
    QStringList expected{QStringLiteral("Report")};
    for (int b = 0; b < rpt->BandCount(); ++b) {
        TppBand* band = rpt->Bands(b);
        expected << QStringLiteral("  ") + band->Caption();
        if (band->Name() == QLatin1String(kReports[0].Header))
            for (const ComponentRow& row : kComponents)
                expected << QStringLiteral("    ") + QString::fromLatin1(row.UserName);
    }
    const QStringList outline = Outline(view);
    EXPECT_EQ(outline, expected);
    // Four leading spaces match the component level and anything deeper, but not the bands with
    // their two. The fixed count also catches a component missing from both the table and the
    // tree, which the comparison above would let through.
    EXPECT_EQ(outline.filter(QRegularExpression(QStringLiteral("^    "))).size(), 41);
    EXPECT_TRUE(outline.contains(QStringLiteral("  Header")));
    EXPECT_TRUE(outline.contains(QStringLiteral("  Detail")));
    builder.reset(); // before the receipt's report goes
}

TEST_F(ObjectOutline, RefreshingABandKeepsItsCaptionAndARenamedComponentOnlyChangesText) {
    TppLabel* label = AddLabel(Detail(), "lblName");
    TppLabel* other = AddLabel(Detail(), "lblOther");
    view->SetReport(report);
    // The selected label lies inside the band refreshed next, so its node may be replaced. The
    // selection has to be found again by object, not by node.
    view->SelectObject(other);
    // A band is captioned "Detail", never by its user name.
    view->RefreshObject(Detail());
    EXPECT_EQ(Outline(view)[2], QStringLiteral("  Detail"));
    EXPECT_EQ(view->GetSelectedObject(), other);

    // Keeps the node's address, which tells a text change in place from a node that was removed
    // and made again.
    TTreeNode* before = nullptr;
    ASSERT_TRUE(view->FindNode(label, before));
    label->SetUserName(QStringLiteral("lblCustomer"));
    view->RefreshObject(label);
    TTreeNode* after = nullptr;
    ASSERT_TRUE(view->FindNode(label, after));
    EXPECT_EQ(after, before) << "only the text changes";
    EXPECT_EQ(after->Text(), QStringLiteral("lblCustomer"));

    // Unchanged name: the node is made again and the selection kept.
    view->RefreshObject(label);
    // Looked up afresh, because the refresh may have deleted the node found before.
    ASSERT_TRUE(view->FindNode(label, after));
    EXPECT_EQ(after->Text(), QStringLiteral("lblCustomer"));
    EXPECT_EQ(view->GetSelectedObject(), other);
}

// A new node takes its place from the band's index in the report, so each band must be in the
// report before the view is told of it.
TEST_F(ObjectOutline, ABandAddedLaterTakesItsPlaceInBandOrder) {
    view->SetReport(report);
    // Second to last among four bands: before the footer, not after it.
    TppBand* columnFooter = AddBand(TppColumnFooterBand::StaticClass(), "ppColumnFooterBand1");
    // The order is now header, detail, column footer, footer. Appending the node at the end would
    // put it behind the footer, which is the case tried here.
    ASSERT_EQ(report->IndexOfBand(columnFooter), 2);
    view->AddObject(columnFooter);
    // First among five: the report node's first child.
    TppBand* title = AddBand(TppTitleBand::StaticClass(), "ppTitleBand1");
    ASSERT_EQ(report->IndexOfBand(title), 0);
    view->AddObject(title);
    // The captions of the two new bands are read from the bands, so only their places are tested
    // here.
    EXPECT_EQ(Outline(view), QStringList({"Report", "  " + title->Caption(), "  Header", "  Detail",
                                          "  " + columnFooter->Caption(), "  Footer"}));
}

// The label's node goes with its band though only the band is named. FindNode must miss both,
// which shows that the lookup by object keeps no entry for a deleted node.
TEST_F(ObjectOutline, RemovingABandRemovesItsComponentNodesThroughTheView) {
    TppLabel* label = AddLabel(Detail(), "lblName");
    view->SetReport(report);
    int removals = 0;
    view->OnDeletion = TTVChangedEvent::FromFunction([&](TObject*, TTreeNode*) { ++removals; });
    view->RemoveObject(Detail());
    TTreeNode* node = nullptr;
    EXPECT_FALSE(view->FindNode(label, node));
    EXPECT_FALSE(view->FindNode(Detail(), node));
    EXPECT_EQ(Outline(view), QStringList({"Report", "  Header", "  Footer"}));
    // The builder's own count falls with the tree: report, three bands and a label made five, and
    // Report, Header and Footer remain.
    EXPECT_EQ(builder->NodeCount(), 3);
}

TEST_F(ObjectOutline, ARegionHoldsItsComponentsAndANewComponentGoesBeforeItsNextSibling) {
    TppRegion* region = AddRegion(Detail(), "rgnBox");
    TppLabel* inside = AddLabel(Detail(), "lblInside");
    // The label is added to the band first and then assigned to the region. The region decides
    // where its node goes, one level below rgnBox.
    inside->SetRegion(region);
    TppLabel* last = AddLabel(Detail(), "lblLast");
    view->SetReport(report);
    // Skips the Report and Header lines and takes four from Detail on.
    EXPECT_EQ(Outline(view).mid(2, 4),
              QStringList({"  Detail", "    rgnBox", "      lblInside", "    lblLast"}));
    // Brought in front of lblLast in the band: its node goes before lblLast's.
    TppLabel* added = AddLabel(Detail(), "lblAdded");
    // Moves the new label to the index lblLast has now. This has to come before AddObject, which
    // places the node by the band's order at the time of the call.
    Detail()->MoveObject(Detail()->IndexOfObject(added), Detail()->IndexOfObject(last));
    view->AddObject(added);
    EXPECT_EQ(Outline(view).mid(2, 5), QStringList({"  Detail", "    rgnBox", "      lblInside",
                                                    "    lblAdded", "    lblLast"}));
}

TEST_F(ObjectOutline, ARebuildAskedForInsideAnUpdateBracketHappensOnceAtItsEnd) {
    int rebuilds = 0;
    view->OnAfterRebuild = TNotifyEvent::FromFunction([&](TObject*) { ++rebuilds; });
    // Both SetReport and Rebuild ask for a rebuild inside the bracket. They are merged into one,
    // and until EndUpdate the tree stays empty.
    view->BeginUpdate();
    view->SetReport(report);
    view->Rebuild();
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(view->Items()->Count(), 0);
    view->EndUpdate();
    EXPECT_EQ(rebuilds, 1);
    // The report node and its three bands.
    EXPECT_EQ(view->Items()->Count(), 4);
}

// The view is told of the report's end without any call from the test: it drops its report pointer
// and its nodes, and the builder its entries, so none of them keeps a freed object.
TEST_F(ObjectOutline, AFreedReportLeavesAnEmptyTree) {
    AddLabel(Detail(), "lblName");
    view->SetReport(report);
    report->Free();
    report = nullptr;
    EXPECT_EQ(view->Report(), nullptr);
    EXPECT_EQ(view->Items()->Count(), 0);
    EXPECT_EQ(builder->NodeCount(), 0);
}

// The keyword is the class name of the selected object followed by "_Object;". The same keyword
// and file reach OnHelp when F1 is pressed.
TEST_F(ObjectOutline, TheHelpKeywordOfASelectedLabelIsItsClassName) {
    TppLabel* label = AddLabel(Detail(), "lblName");
    view->SetReport(report);
    view->SelectObject(label);
    QString keyword, file;
    builder->GetHelpKeyword(keyword);
    builder->GetHelpFile(file);
    EXPECT_EQ(keyword, QStringLiteral("TppLabel_Object;"));
    EXPECT_EQ(file, QStringLiteral("Quorvex.hlp"));
    bool asked = false;
    view->OnHelp = TppHelpRequestEvent::FromFunction(
        [&](TObject*, QString& helpFile, bool& callHelp, QString& key) {
            asked = true;
            EXPECT_EQ(helpFile, QStringLiteral("Quorvex.hlp"));
            EXPECT_EQ(key, QStringLiteral("TppLabel_Object;"));
            // Tells the view that the request is dealt with, so that no help file is opened during
            // the test.
            callHelp = false;
        });
    // The virtual key code of F1.
    int f1 = 112;
    view->KeyDown(f1, {});
    // The checks inside the handler count for nothing if it is not called, so the call itself is
    // checked too.
    EXPECT_TRUE(asked);
}

// With groups shown, each group gets a node of its own holding both its header and its footer. The
// footers therefore stand before the detail, not after it as they do in the report.
TEST_F(TreesTest, ABandTreeWithGroupsShowsGroupNodesWithHeaderAndFooterBeforeTheDetail) {
    AddGroup("grpCountry");
    AddGroup("grpCity");
    TOwned<TppReportTreeView> view(NewObject<TppReportTreeView>(nullptr));
    TppReportBandTreeBuilder builder(view.get());
    builder.SetShowGroups(true);
    // A band tree stops at the bands, so this label must not appear in the outline.
    AddLabel(report->Bands(0), "lblNotShown");
    view->SetReport(report);
    EXPECT_EQ(Outline(view.get()),
              QStringList({"Report", "  Header", "  Groups[0]", "    Header", "    Footer",
                           "  Groups[1]", "    Header", "    Footer", "  Detail", "  Footer"}));
}

// Group bands read from a stream were never given a user name: their nodes name them as
// the bands made in the designer are named, after their component names.
TEST_F(TreesTest, GroupBandsReadFromAStreamAreNamedInTheBandTree) {
    // The form is declared before the view and the builder, so it and the report they use are
    // destroyed last.
    TOwned<TTreesForm> read = ReadTreesForm("object Form1: TTreesForm\n"
                                            "  object ppReport1: TppReport\n"
                                            "    object ppHeaderBand1: TppHeaderBand\n"
                                            "    end\n"
                                            "    object ppDetailBand1: TppDetailBand\n"
                                            "    end\n"
                                            "    object ppGroup1: TppGroup\n"
                                            "      BreakName = 'Country'\n"
                                            "      object ppGroupHeaderBand1: TppGroupHeaderBand\n"
                                            "      end\n"
                                            "      object ppGroupFooterBand1: TppGroupFooterBand\n"
                                            "      end\n"
                                            "    end\n"
                                            "  end\n"
                                            "end\n");
    auto* readReport = dynamic_cast<TppReport*>(read->FindComponent(QStringLiteral("ppReport1")));
    ASSERT_NE(readReport, nullptr);
    ASSERT_EQ(readReport->GroupCount(), 1);
    TOwned<TppReportTreeView> view(NewObject<TppReportTreeView>(nullptr));
    TppReportBandTreeBuilder builder(view.get());
    view->SetReport(readReport);
    // Without group nodes the bands come in report order, with the group footer after the detail.
    // The group bands' names are their component names without the "pp" prefix: ppGroupHeaderBand1
    // becomes GroupHeaderBand1.
    EXPECT_EQ(Outline(view.get()), QStringList({"Report", "  Header", "  GroupHeaderBand1",
                                                "  Detail", "  GroupFooterBand1"}));
    // A name given later is the name shown.
    readReport->Groups(0)->HeaderBand()->SetUserName(QStringLiteral("CountryHeading"));
    view->Rebuild();
    EXPECT_TRUE(Outline(view.get()).contains(QStringLiteral("  CountryHeading")));
}

TEST_F(TreesTest, TheReportOutlineShowsTheMainReportWithItsChildReports) {
    auto* sub = NewObject<TppSubReport>(form.get());
    sub->SetName(QStringLiteral("ppSubReport1"));
    sub->SetBand(report->Bands(1));
    sub->MainReportChanged();
    // Everything below works on the child report, so the test stops here if the sub-report has
    // none.
    ASSERT_NE(sub->ChildReport(), nullptr);
    sub->ChildReport()->EnsureDefaultBands();
    TOwned<TppReportTreeView> view(NewObject<TppReportTreeView>(nullptr));
    TppReportOutlineTreeBuilder builder(view.get());
    view->SetReport(report);
    // The exact count shows that bands and the sub-report component get no nodes here, and it
    // makes the two item accesses below valid.
    ASSERT_EQ(view->Items()->Count(), 2);
    EXPECT_EQ(view->Items()->Item(0)->Data(), report);
    EXPECT_EQ(view->Items()->Item(1)->Data(), sub->ChildReport());
    EXPECT_EQ(view->Items()->Item(1)->Parent(), view->Items()->Item(0));
    view->SelectObject(sub->ChildReport());
    QString keyword;
    builder.GetHelpKeyword(keyword);
    // The selected object is the child report, but its help comes under the sub-report's class.
    EXPECT_EQ(keyword, QStringLiteral("TppSubReport_Object"));

    // The child report's object outline has the sub-report as its root.
    TOwned<TppReportTreeView> objects(NewObject<TppReportTreeView>(nullptr));
    TppReportObjectTreeBuilder objectBuilder(objects.get());
    objects->SetReport(sub->ChildReport());
    ASSERT_GE(objects->Items()->Count(), 2);
    EXPECT_EQ(objects->Items()->Item(0)->Text(), sub->GetUserName());
    EXPECT_EQ(objects->Items()->Item(1)->Text(), QStringLiteral("Report"));
    EXPECT_TRUE(objects->Items()->Item(1)->Expanded());
}

TEST_F(TreesTest, TheDataTreeListsPipelinesWithDetailsBelowTheirMaster) {
    auto* detail = NewObject<TppTestPipeline>(form.get());
    detail->SetName(QStringLiteral("plOrders"));
    // The link to a master moves plOrders from the top level to below plCustomers.
    detail->SetMasterDataPipeline(pipeline);
    pipeline->AddField(QStringLiteral("Name"));
    TOwned<TppReportTreeView> view(NewObject<TppReportTreeView>(nullptr));
    TppDataTreeBuilder builder(view.get());
    builder.SetShowFields(true);
    view->SetReport(report);
    // The master's own fields come before its detail pipelines.
    EXPECT_EQ(Outline(view.get()), QStringList({"plCustomers", "  Name", "  plOrders"}));
    // Filling the tree selects the first pipeline; the test does not select anything itself.
    EXPECT_EQ(view->GetSelectedObject(), pipeline);
}

class TreeStates : public ::testing::Test {
protected:
    // The inner AddChild makes a top-level node and the outer one hangs "c" below it. In the flat
    // item order parent i is therefore item 2i and its child 2i + 1: item 298 is parent "149" and
    // item 300 is parent "150".
    void SetUp() override {
        view.reset(NewObject<TTreeView>(nullptr));
        // 400 nodes: 200 parents with one child each.
        for (int i = 0; i < 200; ++i)
            view->Items()->AddChild(view->Items()->AddChild(nullptr, QString::number(i)),
                                    QStringLiteral("c"));
    }
    TOwned<TTreeView> view;
};

// RestoreState reports a slot without a saved state by returning false.
TEST_F(TreeStates, ASlotNeverSavedDoesNotRestore) {
    TppTreeStates states(view.get());
    EXPECT_FALSE(states.RestoreState(0));
    EXPECT_FALSE(states.RestoreState(6));
}

TEST_F(TreeStates, KeepsTheExpandedStateOfTheFirst299NodesAndTheSelection) {
    for (TTreeNode* node = view->Items()->GetFirstNode(); node; node = node->GetNext())
        if (node->HasChildren()) node->SetExpanded(true);
    view->SetSelected(view->Items()->Item(10));
    TppTreeStates states(view.get());
    states.SaveState(1);
    // Undoes both the expansion and the selection, so whatever is found afterwards comes from the
    // restore.
    view->FullCollapse();
    view->SetSelected(nullptr);
    ASSERT_TRUE(states.RestoreState(1));
    EXPECT_EQ(view->Selected(), view->Items()->Item(10));
    // Node 298 is a parent (even index) within the limit; node 300 beyond it.
    EXPECT_TRUE(view->Items()->Item(298)->Expanded());
    // It was expanded when the state was saved, but the limit covers items 0 to 298 only.
    // Restoring leaves it as the collapse did.
    EXPECT_FALSE(view->Items()->Item(300)->Expanded());
}

TEST(ClassImageList, NamesBandsGroupsRegisteredComponentsAndTheFixedPictures) {
    // The sub-report is not on the palette: put it there for the reports' pictures.
    ppRegComponentRegister(TppSubReport::StaticClass(), QStringLiteral("Advanced"), 0, 0, {}, 0);
    // The registry is shared by the whole test program, so the entry is taken out again however
    // this test ends.
    auto unregister = qScopeGuard([] { ppRegComponentUnRegister(TppSubReport::StaticClass()); });
    // Made after the registration, so that the sub-report is already on the palette when the list
    // collects its classes.
    TOwned<TppClassImageList> list(NewObject<TppClassImageList>(nullptr));
    EXPECT_EQ(list->IndexOfClass(QStringLiteral("TppBand")), 0);
    // Written in lower case to show that the lookup ignores case.
    EXPECT_EQ(list->IndexOfClass(QStringLiteral("tppgroup")), 1);
    const int label = list->IndexOfClass(QStringLiteral("TppLabel"));
    const int sub = list->IndexOfClass(QStringLiteral("TppSubReport"));
    // The first two places belong to bands and groups. Being greater than 1 also rules out the -1
    // of a class not found.
    EXPECT_GT(label, 1);
    EXPECT_GT(sub, 1);
    // The report classes share the sub-report's picture, right after it.
    EXPECT_EQ(list->IndexOfClass(QStringLiteral("TppReport")), sub + 1);
    EXPECT_EQ(list->IndexOfClass(QStringLiteral("TppChildReport")), sub + 2);
    EXPECT_EQ(list->Image(sub + 1), list->Image(sub));
    // The fixed pictures come after the classes, with this one at the very end.
    EXPECT_EQ(list->IndexOfClass(QStringLiteral("ppSelected")), list->Count() - 1);
    EXPECT_EQ(list->IndexOfClass(QStringLiteral("NoSuchClass")), -1);
    // Names and pictures run in parallel, one name for each picture, so an index found by name is
    // also the picture's index.
    EXPECT_EQ(list->Names().size(), list->Count());
}

} // namespace
