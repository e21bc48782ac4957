// The report tree and data tree windows: panes, renaming, synchronisation, settings and the
// components made for dropped fields, placed as the layout rules (worked out here on their
// own) say.

#include "tests/support/receipt_layout.h"
#include "trees_fixtures.h"

#include "designer/tools/inspector/inspector.h"
#include "designer/tools/trees/autolayoutbitmap.h"
#include "designer/tools/trees/autolayoutmanager.h"
#include "designer/tools/trees/bevel.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/explorers.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "designer/wizards/layoutfactory.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/menus.h"
#include "platform/ui/splitter.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/foundation/inistorage.h"
#include "report/model/bands/band.h"
#include "report/model/data/field.h"
#include "report/model/report/childreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// A settings file in dir holding text, as a damaged or hand-edited one may.
TppIniStorage* SettingsFile(const QTemporaryDir& dir, const char* text) {
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closed before the storage is made, so the text is on disk by the time it is read. The caller
    // owns the storage returned, and dir has to outlive it.
    file.close();
    return NewObject<TppIniFile>(path);
}

// Records what the object inspector is given.
class FakeInspector : public IppReportTreeInspector {
public:
    void SetObject(TObject* object) override { shown.push_back(object); }
    int Divider() const override { return divider; }
    void SetDivider(int value) override { divider = value; }
    // Holds nulls as well, in the order given, so back() is what the inspector was last told to
    // show and a null there means it was emptied.
    std::vector<TObject*> shown;
    int divider = 0;
};

// Answers message boxes and keeps their texts.
class MessageLog {
public:
    MessageLog() {
        // SetHandler returns the handler it replaces, which the destructor puts back, so a log
        // covers just its own scope. Answering mrOk at once keeps a box from waiting for a user.
        // The lambda holds this, so a log must stay where it was made.
        previous_ = TMessageService::SetHandler([this](const TMessageRequest& request) {
            texts << request.Text;
            return mrOk;
        });
    }
    ~MessageLog() { TMessageService::SetHandler(previous_); }
    QStringList texts;

private:
    TMessageHandler previous_;
};

// Puts a report tree window on the fixture's form and gives it a recording inspector in place of
// the window's own. The form owns the window and the panel, while the inspector is a plain member;
// the inherited TearDown frees the form first, so the window is gone before the inspector it
// points to.
class ReportTreeWindow : public TreesTest {
protected:
    void SetUp() override {
        TreesTest::SetUp();
        window = NewObject<TppReportTreeWindow>(form.get());
        window->SetName(QStringLiteral("ReportOutline"));
        panel = NewObject<TPanel>(form.get());
        window->SetInspector(panel, &inspector);
    }
    TTreeNode* NodeOf(TppReportTreeView* outline, TObject* object) {
        // Starts as null so that a search which finds nothing and leaves it alone gives null,
        // which the tests check before using the node.
        TTreeNode* node = nullptr;
        outline->FindNode(object, node);
        return node;
    }
    TppSubReport* AddSubReport() {
        auto* sub = NewObject<TppSubReport>(form.get());
        sub->SetName(QStringLiteral("ppSubReport1"));
        sub->SetBand(report->Bands(1));
        // Called by hand after the band is set and before the child report is used. The child then
        // gets bands of its own, as the main report did in SetUp.
        sub->MainReportChanged();
        sub->ChildReport()->EnsureDefaultBands();
        return sub;
    }

    TppReportTreeWindow* window = nullptr;
    TPanel* panel = nullptr;
    FakeInspector inspector;
};

TEST_F(ReportTreeWindow, StartsWithTheObjectOutlineAndTheInspector) {
    EXPECT_FALSE(window->ReportOutlinePane()->Visible());
    EXPECT_TRUE(window->ObjectOutlinePane()->Visible());
    EXPECT_TRUE(window->InspectorPane()->Visible());
    EXPECT_EQ(window->InspectorPane()->Height(), window->ClientHeight() / 2);
    // Keeps the check above from passing as 0 equal to 0 when the window has no height yet.
    EXPECT_GT(window->ClientHeight() / 2, 0);
    EXPECT_EQ(window->InspectorTitle()->Caption(), QStringLiteral("Properties "));
    const char* names[] = {"mniReportOutline", "mniObjectOutline", "mniObjectInspector", "mniLine1",
                           "mniShowTitle",     "mniLine2",         "mniRename"};
    // The order matters beyond this test: others reach the items by index, 0 for the report
    // outline, 1 for the object outline, 2 for the inspector and 6 for renaming.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(window->MenuItem(i)->Name(), QLatin1String(names[i]));
    EXPECT_EQ(window->MenuItem(6)->Caption(), QStringLiteral("Rena&me"));
    // SetInspector moves the caller's panel into the window's inspector pane.
    EXPECT_EQ(panel->Parent(), window->InspectorPane());
}

// Without an inspector of the caller's, the window shows its own on what is selected.
TEST_F(TreesTest, TheReportTreeWindowInspectsWithItsOwnInspector) {
    auto* own = NewObject<TppReportTreeWindow>(form.get());
    TppJvInspector* inspector = nullptr;
    // The window offers no accessor used here for its own inspector, so it is looked up by type
    // among the pane's controls.
    for (int i = 0; i < own->InspectorPane()->ControlCount(); ++i)
        if (auto* found = dynamic_cast<TppJvInspector*>(own->InspectorPane()->Controls(i)))
            inspector = found;
    ASSERT_NE(inspector, nullptr);
    own->SetReport(report);
    EXPECT_EQ(inspector->InspectedObject(), report);
    TppLabel* label = AddLabel(report->Bands(1), "lblTotal");
    // The label was added after SetReport, so the outline is rebuilt to be sure it has a node
    // before it is selected.
    own->Rebuild();
    own->SelectObject(label);
    EXPECT_EQ(inspector->InspectedObject(), label);
    // The inspector has to let go of an object freed while it is shown, or it would go on reading
    // a dead pointer.
    label->Free();
    EXPECT_EQ(inspector->InspectedObject(), nullptr);
}

TEST_F(ReportTreeWindow, TheReceiptsObjectOutlineHoldsEveryBandAndComponent) {
    TOwned<TTreesForm> receipt = ReadReceiptForm();
    auto* rpt = dynamic_cast<TppReport*>(receipt->FindComponent(QStringLiteral("rptReceipt")));
    ASSERT_NE(rpt, nullptr);
    window->SetReport(rpt);
    const QStringList outline = Outline(window->ObjectOutline());
    // No root node: bands at the top level, components one level down.
    int bands = 0, components = 0;
    // Outline gives a top-level node no indent and a child two blanks, so the leading blanks alone
    // tell a component from a band.
    for (const QString& line : outline)
        (line.startsWith(QLatin1String("  ")) ? components : bands)++;
    EXPECT_EQ(bands, rpt->BandCount());
    EXPECT_EQ(components, 41);
    // The count alone would pass with one component listed twice and another left out, so each
    // expected name is looked for too, with exactly the indent of level one.
    for (const ComponentRow& row : kComponents)
        EXPECT_TRUE(outline.contains(QStringLiteral("  ") + QLatin1String(row.UserName)))
            << row.UserName;
    EXPECT_EQ(inspector.shown.back(), rpt);
    // The receipt is freed at the end of this test, earlier than the window, so the window has to
    // drop the report first.
    window->SetReport(nullptr);
}

TEST_F(ReportTreeWindow, AFreedReportEmptiesTheOutlinesAndTheInspector) {
    AddLabel(report->Bands(1), "lblName");
    window->SetReport(report);
    // Freed directly and not through the window, so the window must learn of it by itself and
    // clear both outlines, the selection and the inspector.
    report->Free();
    // The fixture's pointer is cleared since its object is gone; the form is freed later without
    // it.
    report = nullptr;
    EXPECT_EQ(window->Report(), nullptr);
    EXPECT_EQ(inspector.shown.back(), nullptr);
    EXPECT_EQ(window->ObjectOutline()->Items()->Count(), 0);
    EXPECT_EQ(window->ReportOutline()->Items()->Count(), 0);
    EXPECT_EQ(window->GetSelectedObject(), nullptr);
}

TEST_F(ReportTreeWindow, ARefusedRenameIsShownEvenWithoutASubscriber) {
    TppLabel* label = AddLabel(report->Bands(1), "lblName");
    AddLabel(report->Bands(1), "lblOther");
    window->SetReport(report);
    TTreeNode* node = NodeOf(window->ObjectOutline(), label);
    ASSERT_NE(node, nullptr);
    const QString old = label->GetUserName();
    // The first name is taken by the other label, the second starts with a digit; each is refused
    // with a message of its own.
    const struct {
        const char* typed;
        const char* message;
    } rows[] = {{"lblOther", "lblOther is not a unique identifier."},
                {"1abc", "1abc is not a valid identifier."}};
    for (const auto& row : rows) {
        MessageLog boxes;
        QString text = QString::fromLatin1(row.typed);
        // Edit takes the typed text by reference and hands back what the node is to show, so after
        // a refusal text holds the old name again.
        window->ObjectOutline()->Edit(node, text);
        EXPECT_TRUE(boxes.texts.isEmpty()) << "not while the editor is open";
        // The message is queued, not shown inside Edit; it comes up only when events are
        // processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxes.texts, QStringList({QString::fromLatin1(row.message)}));
        EXPECT_EQ(text, old);
        EXPECT_EQ(label->GetUserName(), old);
    }
    // A subscriber takes the message instead of the box.
    QStringList heard;
    window->OnShowMessage = TppTreeWindowMessageEvent::FromFunction(
        [&](TObject*, const QString& text) { heard << text; });
    // Set up only to prove that no box appears: with a subscriber the same refusal goes to heard
    // and this log stays empty.
    MessageLog boxes;
    QString text = QStringLiteral("lblOther");
    window->ObjectOutline()->Edit(node, text);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, QStringList({"lblOther is not a unique identifier."}));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ReportTreeWindow, ARenameTypedIntoTheOutlinesEditorIsRefusedWithABox) {
    TppLabel* label = AddLabel(report->Bands(1), "lblName");
    AddLabel(report->Bands(1), "lblOther");
    window->SetReport(report);
    // The outline is shown and events are run first, because this test needs a real editor widget
    // to type into, where the one before calls Edit directly.
    window->Show();
    QCoreApplication::processEvents();
    TTreeNode* node = NodeOf(window->ObjectOutline(), label);
    ASSERT_NE(node, nullptr);
    const QString old = node->Text();
    ASSERT_TRUE(node->EditText());
    auto* editor = window->ObjectOutline()->Widget()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    MessageLog boxes;
    // Selecting the old name makes the first key replace it; otherwise the typed text would be
    // added to it and the name would be a different, unused one.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("lblOther"));
    // Read before Return is pressed, since the editor closes then. Checking it later shows that
    // the keys did arrive and the refusal was for the name meant.
    const QString typed = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor closes first, then the message comes.
    for (int i = 0; i < 20 && boxes.texts.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(window->ObjectOutline()->IsEditing());
    EXPECT_EQ(typed, QStringLiteral("lblOther"));
    EXPECT_EQ(boxes.texts, QStringList({"lblOther is not a unique identifier."}));
    EXPECT_EQ(node->Text(), old);
    EXPECT_EQ(label->GetUserName(), old);
    window->Hide();
}

TEST_F(ReportTreeWindow, AMessageQueuedForAFreedWindowIsDropped) {
    TppLabel* label = AddLabel(report->Bands(1), "lblName");
    window->SetReport(report);
    MessageLog boxes;
    QString text = QStringLiteral("1abc");
    window->ObjectOutline()->Edit(NodeOf(window->ObjectOutline(), label), text);
    // The refusal is still waiting in the event queue here. Running the events afterwards must
    // neither show it nor touch the freed window.
    window->Free();
    window = nullptr;
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ReportTreeWindow, RenamingAChildReportsNodeRenamesItsSubReport) {
    TppSubReport* sub = AddSubReport();
    window->SetReport(report);
    TTreeNode* node = NodeOf(window->ReportOutline(), sub->ChildReport());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(window->ReportOutline()->CanEdit(node));
    // The main report has no sub-report to carry the name, so its node can't be edited, while the
    // child's can.
    EXPECT_FALSE(window->ReportOutline()->CanEdit(NodeOf(window->ReportOutline(), report)));
    QString text = QStringLiteral("subOrders");
    window->ReportOutline()->Edit(node, text);
    // The name typed on the child report's node lands on the sub-report component that holds it.
    EXPECT_EQ(sub->GetUserName(), QStringLiteral("subOrders"));
}

TEST_F(ReportTreeWindow, TheReportOutlineShowsOnlyWhileThereAreChildReports) {
    window->SetReport(report);
    EXPECT_FALSE(window->ReportOutlinePane()->Visible());
    TppSubReport* sub = AddSubReport();
    // The window is told by hand of the new child; the pane, its splitter and the menu's check
    // mark must all follow.
    window->ReportAdded(sub->ChildReport());
    EXPECT_TRUE(window->ReportOutlinePane()->Visible());
    EXPECT_TRUE(window->TopSplitter()->Visible());
    EXPECT_TRUE(window->MenuItem(0)->Checked());
    // The child report still exists at this point, so the window has to act on the call and not
    // count the child again.
    window->ReportRemoved(sub->ChildReport());
    EXPECT_FALSE(window->ReportOutlinePane()->Visible());
    EXPECT_TRUE(window->ObjectOutlinePane()->Visible());
    EXPECT_FALSE(window->MenuItem(0)->Checked());
}

TEST_F(ReportTreeWindow, TheLastVisiblePaneCannotBeHidden) {
    window->SetReport(report);
    // The popup is opened before each click, so that the items are brought up to date with the
    // panes as they are at that moment.
    window->MenuPopup(window->ObjectOutline());
    window->MenuItem(0)->Click(); // report outline on
    window->MenuPopup(window->ObjectOutline());
    window->MenuItem(1)->Click(); // object outline off
    window->MenuPopup(window->ObjectOutline());
    window->MenuItem(2)->Click(); // inspector off
    EXPECT_TRUE(window->ReportOutlinePane()->Visible());
    // The one pane left fills the window, since nothing remains to share the height with.
    EXPECT_EQ(window->ReportOutlinePane()->Align(), alClient);
    EXPECT_FALSE(window->ObjectOutlinePane()->Visible());
    EXPECT_FALSE(window->InspectorPane()->Visible());
    window->MenuPopup(window->ReportOutline());
    // Only the item of the remaining pane is disabled. The other two stay enabled, so a hidden
    // pane can be brought back.
    EXPECT_FALSE(window->MenuItem(0)->Enabled());
    EXPECT_TRUE(window->MenuItem(1)->Enabled());
    EXPECT_TRUE(window->MenuItem(2)->Enabled());
}

TEST_F(ReportTreeWindow, AnInspectorShownAloneTakesHalfTheWindowWhenAnOutlineReturns) {
    window->SetReport(report);
    // With both outlines off the inspector fills the window, and its splitter has nothing left to
    // divide.
    window->PaneLayout(false, false);
    EXPECT_EQ(window->InspectorPane()->Align(), alClient);
    EXPECT_FALSE(window->BottomSplitter()->Visible());
    window->PaneLayout(false, true);
    EXPECT_EQ(window->InspectorPane()->Align(), alBottom);
    // While alone, the inspector was as high as the whole window. Kept at that height it would
    // leave the returning outline no room, so it goes back to half.
    EXPECT_EQ(window->InspectorPane()->Height(), window->ClientHeight() / 2);
    EXPECT_TRUE(window->BottomSplitter()->Visible());
}

TEST_F(ReportTreeWindow, RenameIsOfferedForComponentsOnly) {
    TppLabel* label = AddLabel(report->Bands(1), "lblName");
    window->SetReport(report);
    // A band is selected first: it has a node like a component, but its popup must hide the rename
    // item.
    window->ObjectOutline()->SelectObject(report->Bands(1));
    window->MenuPopup(window->ObjectOutline());
    EXPECT_FALSE(window->MenuItem(6)->Visible());
    window->ObjectOutline()->SelectObject(label);
    window->MenuPopup(window->ObjectOutline());
    EXPECT_TRUE(window->MenuItem(6)->Visible());
    // Opened on the window itself and not on an outline, the popup has no node to rename, even
    // though the label is still selected.
    window->MenuPopup(window);
    EXPECT_FALSE(window->MenuItem(6)->Visible());
}

TEST_F(ReportTreeWindow, TheUsersSelectionReachesTheInspectorAndTheDesignersDoesNotEchoBack) {
    TppLabel* label = AddLabel(report->Bands(1), "lblName");
    TppLabel* other = AddLabel(report->Bands(1), "lblOther");
    window->SetReport(report);
    int selections = 0;
    window->OnSelectObject = TNotifyEvent::FromFunction([&](TObject*) { ++selections; });
    // Selecting in the outline itself stands for the user's click, so the event has to fire, once.
    window->ObjectOutline()->SetSelected(NodeOf(window->ObjectOutline(), label));
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(inspector.shown.back(), label);
    // Selecting through the window stands for the designer. The outline and inspector follow, but
    // the count stays at 1; firing here would send the designer its own selection back.
    window->SelectObject(other);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(window->GetSelectedObject(), other);
    EXPECT_EQ(inspector.shown.back(), other);
    EXPECT_TRUE(window->Synchronizing());
    // An object without a node: no selection, the inspector shows the selected report.
    TppLabel* stray = AddLabel(report->Bands(1), "lblStray");
    // Takes the node away while the label stays on the report, which makes an object the outline
    // doesn't know.
    window->ObjectOutline()->RemoveObject(stray);
    window->SelectObject(stray);
    EXPECT_EQ(window->GetSelectedObject(), nullptr);
    EXPECT_EQ(inspector.shown.back(), report);
}

TEST_F(ReportTreeWindow, AChangedBandKeepsItsCaptionInTheOutline) {
    window->SetReport(report);
    window->SetVisible(true);
    report->Bands(1)->SetUserName(QStringLiteral("DetailRenamed"));
    window->ObjectChanged(report->Bands(1));
    // A component's node shows its user name, but a band's shows Caption(). The change notice must
    // not put DetailRenamed in its place.
    EXPECT_EQ(NodeOf(window->ObjectOutline(), report->Bands(1))->Text(),
              report->Bands(1)->Caption());
    window->SetVisible(false);
}

TEST_F(ReportTreeWindow, DockingKeepsTheReportOutlinesStateAndLeavesNoStaleNodes) {
    TppSubReport* sub = AddSubReport();
    window->SetReport(report);
    window->ReportOutline()->SelectObject(sub->ChildReport());
    // ParentChanging and ParentChanged go in pairs around a move to another parent. In between,
    // the object outline holds no nodes, and a lookup has to fail instead of returning a node from
    // before the move.
    window->ParentChanging();
    EXPECT_EQ(window->ObjectOutline()->Items()->Count(), 0);
    TTreeNode* node = nullptr;
    EXPECT_FALSE(window->ObjectOutline()->FindNode(report->Bands(0), node));
    window->ParentChanged();
    // The selected child report was remembered across the move, and the main report's bands can be
    // found again.
    EXPECT_EQ(window->GetSelectedReport(), sub->ChildReport());
    EXPECT_TRUE(window->ObjectOutline()->FindNode(report->Bands(0), node));
    EXPECT_TRUE(window->Synchronizing());
}

TEST_F(ReportTreeWindow, SettingsGoUnderReportOutlineAndComeBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorvex.ini"));
    window->PaneLayout(true, true);
    // Together with the divider of 77 this sets values a new window doesn't start with, so finding
    // them again proves they were stored and not just defaults.
    window->SetTitleBarVisible(false);
    inspector.divider = 77;
    {
        // The inner scope frees the storage before the file is opened below, so whatever it still
        // holds back has been written by then.
        TOwned<TppIniStorage> storage(NewObject<TppIniFile>(path));
        window->SaveSettings(storage.get());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* line : {"[ReportOutline]", "TitleBarVisible=0", "ReportOutlineVisible=1",
                             "ObjectOutlineVisible=1", "ObjectInspectorVisible=1",
                             "ObjectInspectorDivider=77", "ReportOutlineHeight=100"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << qPrintable(text);

    // A second window without an owner, given its own panel and inspector, shows that the values
    // come from the file and not from the first window.
    TOwned<TppReportTreeWindow> again(NewObject<TppReportTreeWindow>(nullptr));
    again->SetName(QStringLiteral("ReportOutline"));
    FakeInspector other;
    auto* otherPanel = NewObject<TPanel>(again.get());
    again->SetInspector(otherPanel, &other);
    TOwned<TppIniStorage> storage(NewObject<TppIniFile>(path));
    again->LoadSettings(storage.get());
    EXPECT_FALSE(again->TitleBarVisible());
    EXPECT_TRUE(again->ReportOutlinePane()->Visible());
    EXPECT_EQ(other.divider, 77);
}

// A first start has no stored divider: the names column keeps its width instead of none.
TEST_F(ReportTreeWindow, WithoutAStoredDividerTheInspectorKeepsItsOwn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("first.ini"));
    TOwned<TppReportTreeWindow> fresh(NewObject<TppReportTreeWindow>(nullptr));
    fresh->SetName(QStringLiteral("ReportOutline"));
    FakeInspector own;
    own.divider = 120;
    // Handing over the inspector must not touch its divider either; it is checked before any
    // settings are loaded.
    fresh->SetInspector(NewObject<TPanel>(fresh.get()), &own);
    EXPECT_EQ(own.divider, 120);
    {
        TOwned<TppIniStorage> storage(NewObject<TppIniFile>(path));
        // The file doesn't exist yet, so no divider is found. Writing a default of 0 here would
        // shrink the names column to nothing.
        fresh->LoadSettings(storage.get());
    }
    EXPECT_EQ(own.divider, 120);
    own.divider = 95;
    TOwned<TppIniStorage> storage(NewObject<TppIniFile>(path));
    fresh->SaveSettings(storage.get());
    // The default of -1 tells a key that was never written from the 95 expected.
    EXPECT_EQ(storage->ReadInteger(QStringLiteral("ReportOutline"),
                                   QStringLiteral("ObjectInspectorDivider"), -1),
              95);
}

TEST_F(ReportTreeWindow, SettingsThatHideEveryPaneLeaveTheObjectOutline) {
    QTemporaryDir dir;
    // All three panes are stored as hidden and the height is negative. Loading must still leave
    // one pane to work with, the object outline, and may not pass the -40 on.
    TOwned<TppIniStorage> storage(
        SettingsFile(dir, "[ReportOutline]\nReportOutlineVisible=0\nObjectOutlineVisible=0\n"
                          "ObjectInspectorVisible=0\nObjectOutlineHeight=-40\n"));
    window->LoadSettings(storage.get());
    EXPECT_TRUE(window->ObjectOutlinePane()->Visible());
    EXPECT_GE(window->ObjectOutlinePane()->Height(), 0);
}

// ---------------------------------------------------------------------------------------------
// The data tree window

// The layout factory with the sizes of what it made recorded before any layout moves them.
class RecordingFactory : public TppLayoutFactory {
public:
    // Each override lets the real factory do the work and passes the result through Record. The
    // placement tests need these sizes, because a layout has already widened the components by the
    // time a drop returns.
    TppComponent* CreateDataComponent(TComponent* report, TppBand* band, TFont* font,
                                      TppField* field) const override {
        return Record(TppLayoutFactory::CreateDataComponent(report, band, font, field));
    }
    TppComponent* CreateLabel(TComponent* report, TppBand* band, TFont* font,
                              TppField* field) const override {
        return Record(TppLayoutFactory::CreateLabel(report, band, font, field));
    }
    struct Size {
        int width, height;
    };
    // Mutable because the factory's methods are const. The pointers serve as keys only and are not
    // followed.
    mutable std::map<const TppComponent*, Size> sizes;

private:
    TppComponent* Record(TppComponent* c) const {
        // A null result is passed on without an entry, so the caller sees just what the real
        // factory gave.
        if (c) sizes[c] = {c->GetSpWidth(), c->GetSpHeight()};
        return c;
    }
};

// Puts a data tree window with three pipeline fields on the form and swaps the global layout
// factory for the recording one. Tests select fields in the list, call CreateDroppedFields as a
// drop on a band would, and compare what was made by kind or by position.
class DataTreeWindow : public TreesTest {
protected:
    void SetUp() override {
        TreesTest::SetUp();
        for (const char* name : {"Amount", "Buyer", "City"})
            pipeline->AddField(QString::fromLatin1(name))->SetDisplayWidth(8);
        for (int i = 0; i < report->BandCount(); ++i)
            report->Bands(i)->SetspHeight(60);
        // The factory in force is kept for TearDown. The new one is in place before the window is
        // made, so that anything the window creates goes through it.
        previous = ppLayoutFactoryClass();
        ppSetLayoutFactoryClass(&factory);
        window = NewObject<TppDataTreeWindow>(form.get());
        window->SetName(QStringLiteral("DataTree"));
        window->SetReport(report);
        list = window->ListView();
        // Items may be selected once the report is set; clearing them lets each test choose its
        // fields and their order from nothing.
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->Items()->Item(i)->SetSelected(false);
    }
    void TearDown() override {
        // The factory is a member of the fixture, so the global pointer must be back on the
        // previous one before the fixture is destroyed.
        ppSetLayoutFactoryClass(previous);
        TreesTest::TearDown();
    }
    // Selects the fields one after the other, as Ctrl+clicks do.
    void Select(std::initializer_list<const char*> captions) {
        // The captions form the outer loop, so City, Amount, Buyer are selected in that order
        // whatever their places in the list. Earlier selections stay, and a caption not in the
        // list is passed over.
        for (const char* caption : captions)
            for (int i = 0; i < list->Items()->Count(); ++i)
                if (list->Items()->Item(i)->Caption() == QLatin1String(caption))
                    list->Items()->Item(i)->SetSelected(true);
    }
    // Gives a short name to compare, such as label:City or field:City. A shape counts as a grid,
    // and whatever is neither shape nor label is taken for a data component and named by its
    // field.
    static QString Kind(TppComponent* c) {
        if (c->ClassName() == QLatin1String("TppShape")) return QStringLiteral("grid");
        if (c->ClassName() == QLatin1String("TppLabel"))
            return QStringLiteral("label:") + c->Caption();
        return QStringLiteral("field:") + c->DataField();
    }
    static QStringList Kinds(const std::vector<TppComponent*>& made) {
        QStringList kinds;
        for (TppComponent* c : made)
            kinds << Kind(c);
        return kinds;
    }

    RecordingFactory factory;
    const TppLayoutFactory* previous = nullptr;
    TppDataTreeWindow* window = nullptr;
    TppReportListView* list = nullptr;
};

TEST_F(DataTreeWindow, ShowsThePipelineFieldsOnTheDataTab) {
    EXPECT_EQ(window->PageControl()->ActivePage(), window->DataSheet());
    EXPECT_EQ(window->DataSheet()->Caption(), QStringLiteral("Data"));
    EXPECT_EQ(window->LayoutSheet()->Caption(), QStringLiteral("Layout"));
    EXPECT_EQ(list->Items()->Count(), 3);
    EXPECT_TRUE(list->CustomSortOn());
    // 1 is the tabular layout and 0 the vertical one. The style list on the Layout tab counts the
    // other way round: its index 0 is tabular.
    EXPECT_EQ(window->LayoutType(), 1);
    EXPECT_EQ(window->LabelFont()->Name(), QStringLiteral("Arial"));
    EXPECT_TRUE(window->LabelFont()->Style().Contains(fsBold));
    EXPECT_FALSE(window->FieldFont()->Style().Contains(fsBold));
    EXPECT_EQ(window->FieldFont()->Size(), 10);
    EXPECT_EQ(window->PopupMenu()->Items()->Items(0)->Name(), QStringLiteral("mniRefresh"));
}

TEST_F(DataTreeWindow, FieldsComeInTheOrderTheyWereSelectedWithWhatTheLayoutTabAsks) {
    const struct {
        // These are the Layout tab's choices. For each field the label comes first, then the
        // label's grid, then the field, then the field's grid, leaving out what is switched off;
        // one field is finished before the next begins.
        bool labels, labelGrid, fieldGrid;
        QStringList kinds;
    } rows[] = {
        {true,
         false,
         false,
         {"label:City", "field:City", "label:Amount", "field:Amount", "label:Buyer",
          "field:Buyer"}},
        {false, false, true, {"field:City", "grid", "field:Amount", "grid", "field:Buyer", "grid"}},
        {true,
         true,
         false,
         {"label:City", "grid", "field:City", "label:Amount", "grid", "field:Amount", "label:Buyer",
          "grid", "field:Buyer"}},
    };
    for (const auto& row : rows) {
        // The fields of the round before are still selected; clearing them lets Select build the
        // order anew.
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->Items()->Item(i)->SetSelected(false);
        Select({"City", "Amount", "Buyer"});
        window->SetCreateLabels(row.labels);
        window->SetLabelGrid(row.labelGrid);
        window->SetFieldGrid(row.fieldGrid);
        // A new list each round: the components of earlier drops stay on the band but must not be
        // compared again.
        std::vector<TppComponent*> made;
        window->CreateDroppedFields(report->Bands(1), 20, 5, made);
        EXPECT_EQ(Kinds(made), row.kinds);
    }
}

// The tabular rules for labels in a row and fields in the row below, from the sizes the
// factory gave: widths shared per column, columns 4 pixels apart.
TEST_F(DataTreeWindow, TabularDropPlacesLabelsInARowAndFieldsBelowThem) {
    Select({"City", "Amount", "Buyer"});
    std::vector<TppComponent*> made;
    const int x = 20, y = 5;
    window->CreateDroppedFields(report->Bands(1), x, y, made);
    // Stops the test here if a component is missing, since the loop below reads made in pairs of
    // label and field.
    ASSERT_EQ(made.size(), 6u);
    int left = x;
    // The first label's height sets the row below for all three columns. If it were 17 high, its
    // bottom would be at 5 + 17 = 22 and the fields would start at 27.
    const int labelBottom = y + factory.sizes[made[0]].height;
    for (size_t i = 0; i < 6; i += 2) {
        TppComponent* label = made[i];
        TppComponent* field = made[i + 1];
        // The recorded sizes are used, as both components already have the shared width. With a
        // label 30 wide and a field 50, the column is 50 wide and the next one starts at 20 + 50 +
        // 4 = 74.
        const int width = std::max(factory.sizes[label].width, factory.sizes[field].width);
        EXPECT_EQ(label->GetSpLeft(), left) << i;
        EXPECT_EQ(label->GetSpTop(), y);
        EXPECT_EQ(label->GetSpWidth(), width);
        EXPECT_EQ(field->GetSpLeft(), left);
        EXPECT_EQ(field->GetSpTop(), labelBottom + 5);
        EXPECT_EQ(field->GetSpWidth(), width);
        EXPECT_EQ(field->Band(), report->Bands(1));
        left += width + 4;
    }
}

TEST_F(DataTreeWindow, VerticalDropPlacesOneRowPerField) {
    // 0 selects the vertical layout; the window starts with the tabular one.
    window->SetLayoutType(0);
    Select({"Buyer", "Amount"});
    std::vector<TppComponent*> made;
    const int x = 8, y = 3;
    window->CreateDroppedFields(report->Bands(1), x, y, made);
    ASSERT_EQ(made.size(), 4u);
    // Items 0 and 2 are the two labels. The wider one sets the width of both, so the fields line
    // up: with labels 30 and 40 wide, the fields start at 8 + 40 + 4 = 52.
    const int labelWidth = std::max(factory.sizes[made[0]].width, factory.sizes[made[2]].width);
    int rowTop = y;
    for (size_t i = 0; i < 4; i += 2) {
        TppComponent* label = made[i];
        TppComponent* field = made[i + 1];
        // The taller of the pair sets the row's height, and both stand on its bottom. A label 17
        // high and a field 20 high in the row at 3 end at 23, and the next row starts at 27.
        const int row = std::max(factory.sizes[label].height, factory.sizes[field].height);
        EXPECT_EQ(label->GetSpLeft(), x);
        EXPECT_EQ(label->GetSpWidth(), labelWidth);
        EXPECT_EQ(label->GetSpTop() + label->GetSpHeight(), rowTop + row) << "on the row's bottom";
        EXPECT_EQ(field->GetSpLeft(), x + labelWidth + 4);
        EXPECT_EQ(field->GetSpTop() + field->GetSpHeight(), rowTop + row);
        EXPECT_EQ(label->Alignment(), taLeftJustify);
        rowTop += row + 4;
    }
}

TEST_F(DataTreeWindow, NothingIsMadeWithoutALayoutFactory) {
    // TearDown puts the earlier factory back, so the null reaches no other test.
    ppSetLayoutFactoryClass(nullptr);
    Select({"City"});
    std::vector<TppComponent*> made;
    window->CreateDroppedFields(report->Bands(1), 0, 0, made);
    EXPECT_TRUE(made.empty());
}

TEST_F(DataTreeWindow, AnEmptySettingsStoreGivesTheVerticalLayoutAndArial12) {
    QTemporaryDir dir;
    TOwned<TppIniStorage> storage(NewObject<TppIniFile>(dir.filePath(QStringLiteral("a.ini"))));
    // Switched on beforehand so that the check below shows loading sets the default, and doesn't
    // just leave the grid as it was.
    window->SetLabelGrid(true);
    window->LoadSettings(storage.get());
    // These defaults differ from those of a new window, which is tabular with size 10 and bold
    // labels; loading even an empty store replaces them.
    EXPECT_EQ(window->LayoutType(), 0);
    for (TFont* font : {window->LabelFont(), window->FieldFont()}) {
        EXPECT_EQ(font->Name(), QStringLiteral("Arial"));
        EXPECT_EQ(font->Size(), 12);
        EXPECT_FALSE(font->Style().Contains(fsBold));
    }
    EXPECT_TRUE(window->CreateLabels());
    EXPECT_TRUE(window->CreateFields());
    EXPECT_FALSE(window->LabelGrid());
    EXPECT_FALSE(window->FieldGrid());
}

// A settings file that turns both labels and fields off reads as the Layout tab shows it,
// labels alone, whether or not the tab was ever opened; a drop then makes the labels.
TEST_F(DataTreeWindow, StoredSettingsWithNothingToMakeReadAsTheLayoutTabShowsThem) {
    QTemporaryDir dir;
    // LayoutType and LabelFontSize hold the largest and smallest 32-bit integers, and the charset
    // isn't a number at all.
    TOwned<TppIniStorage> storage(SettingsFile(
        dir, "[AutoLayout]\nCreateLabels=0\nCreateFields=0\nLayoutType=2147483647\n"
             "LabelFontSize=-2147483648\nLabelFontColor=305419896\nFieldFontCharset=abc\n"));
    // The first round loads before the Layout tab exists, the second with it open, and both must
    // end the same. The order can't be turned round, since the tab stays once it is made.
    for (bool tabShown : {false, true}) {
        SCOPED_TRACE(tabShown ? "with the tab shown" : "before the tab was shown");
        if (tabShown) window->PageControl()->SelectPage(window->LayoutSheet());
        window->LoadSettings(storage.get());
        EXPECT_TRUE(window->CreateLabels());
        EXPECT_FALSE(window->CreateFields());
        // Null in the first round, where only the window's own values can be checked.
        if (TppAutoLayoutManager* manager = window->LayoutManager()) {
            EXPECT_TRUE(manager->LabelsButton()->Checked());
        }
        // The numbers no dialog would give read as their defaults.
        EXPECT_EQ(window->LayoutType(), 0);
        EXPECT_EQ(window->LabelFont()->Size(), 12);
        EXPECT_EQ(window->LabelFont()->Color(), clWindowText);
        EXPECT_EQ(window->FieldFont()->Charset(), DEFAULT_CHARSET);
        // The second round would otherwise start with City still selected from the first.
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->Items()->Item(i)->SetSelected(false);
        Select({"City"});
        std::vector<TppComponent*> made;
        window->CreateDroppedFields(report->Bands(1), 20, 5, made);
        EXPECT_EQ(Kinds(made), QStringList{"label:City"});
    }
}

TEST_F(DataTreeWindow, TheLayoutTabIsMadeWhenTheDataTabIsLeftAndCopiesItsChangesBack) {
    window->SetCreateLabels(false);
    window->SetCreateFields(false);
    // The layout manager doesn't exist until the tab is first shown, so code that uses it has to
    // allow for null.
    EXPECT_EQ(window->LayoutManager(), nullptr);
    window->PageControl()->SelectPage(window->LayoutSheet());
    TppAutoLayoutManager* manager = window->LayoutManager();
    ASSERT_NE(manager, nullptr);
    // Both off select "Labels", as the order of applying them gives; and what the tab shows
    // is what a drop makes.
    EXPECT_TRUE(manager->LabelsButton()->Checked());
    // Opening the tab changed the window's own settings: both were off and labels are now on, so
    // the window agrees with the button shown.
    EXPECT_TRUE(window->CreateLabels());
    EXPECT_FALSE(window->CreateFields());
    Select({"City"});
    std::vector<TppComponent*> made;
    window->CreateDroppedFields(report->Bands(1), 20, 5, made);
    EXPECT_EQ(Kinds(made), QStringList{"label:City"});
    EXPECT_EQ(manager->StyleList()->ItemIndex(), 0);
    // With labels alone there is no field font to choose, so its caption is disabled.
    EXPECT_FALSE(manager->FieldFontCaption()->Enabled());
    manager->AllButton()->SetChecked(true);
    EXPECT_TRUE(window->CreateLabels());
    EXPECT_TRUE(window->CreateFields());
    // The grid box for fields can be used again now that fields are made.
    EXPECT_TRUE(manager->FieldGridBox()->Enabled());
    manager->FieldGridBox()->SetChecked(true);
    // The click handler is called by hand after the box is set, as a user's click would do. The
    // radio button above takes effect on SetChecked alone.
    manager->FieldGridBox()->OnClick(manager->FieldGridBox());
    EXPECT_TRUE(window->FieldGrid());
    manager->StyleList()->SetItemIndex(1);
    manager->StyleList()->OnChange(manager->StyleList());
    // Index 1 of the style list is the vertical layout, stored as 0, so the two numbers are not to
    // be passed through as they are.
    EXPECT_EQ(window->LayoutType(), 0);
}

TEST_F(DataTreeWindow, TheLayoutTabShowsTheSampleOfWhatIsChosen) {
    window->PageControl()->SelectPage(window->LayoutSheet());
    TppAutoLayoutManager* manager = window->LayoutManager();
    ASSERT_NE(manager, nullptr);
    // Fetches the bitmap at each call, because each change of a setting draws a new sample.
    const auto shown = [manager] { return manager->Picture()->Picture()->Bitmap()->Image(); };
    // The size is asserted first, as the pixels read below have fixed places that make sense only
    // in a sample of 210 by 145.
    ASSERT_EQ(shown().size(), QSize(210, 145));
    const QColor silver(192, 192, 192);
    // Tabular with both parts: the page is 70 high; no field grid yet.
    EXPECT_EQ(shown().pixelColor(80, 76), QColor(Qt::black));
    // Not silver before the box is checked, so the silver found there afterwards must come from
    // the grid.
    EXPECT_NE(shown().pixelColor(37, 120), silver);
    manager->FieldGridBox()->SetChecked(true);
    manager->FieldGridBox()->OnClick(manager->FieldGridBox());
    EXPECT_EQ(shown().pixelColor(37, 120), silver) << "the field grid at x 37";
    // Vertical: the grid's lines move to x 86 and 145.
    manager->StyleList()->SetItemIndex(1);
    manager->StyleList()->OnChange(manager->StyleList());
    EXPECT_FALSE(manager->PictureObject()->Tabular);
    EXPECT_EQ(shown().pixelColor(145, 120), silver);
    // Fields only: the page shrinks to 35.
    manager->FieldsButton()->SetChecked(true);
    EXPECT_FALSE(manager->PictureObject()->ShowLabels);
    // The black pixel lies 6 beyond the page's height: at 70 + 6 = 76 with both parts and at 35 +
    // 6 = 41 with fields only.
    EXPECT_EQ(shown().pixelColor(80, 41), QColor(Qt::black));
    // The former place is white again, so the sample was cleared and redrawn, not painted over the
    // old one.
    EXPECT_EQ(shown().pixelColor(80, 76), QColor(Qt::white));
}

} // namespace
