// The designer as one program, on the receipt of the real main window: New Report and every
// registered wizard fill the report, the report tree, the data tree and the inspector follow
// what the designer does, fields dragged from the data tree land on a band, and the tool
// windows go with the designer when it closes.

#include "app_fixtures.h"
#include "designer/core/commands/dochistory.h"
#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/designer.h"
#include "designer/core/designerwindow.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/inspector/inspector.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/palettes/colorpalette.h"
#include "designer/tools/palettes/fontcontrols.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolbars/fixedtoolbars.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/autolayoutmanager.h"
#include "designer/tools/trees/datatreewindow.h"
#include "designer/tools/trees/reportlistview.h"
#include "designer/tools/trees/reporttreeview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "platform/ui/commondialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "report/components/subreport/subreport.h"
#include "report/foundation/designerintf.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printer.h"
#include "report/foundation/wizards.h"
#include "report/model/bands/band.h"
#include "report/model/bands/detailband.h"
#include "report/model/components/component.h"
#include "report/model/data/field.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/test_pipeline.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace designer_tools_test {

// --- the tools of the real designer window ----------------------------------------------------

TppToolbarManager* ToolsOf(TppDesignerWindow* window) {
    auto* link = dynamic_cast<TppDesignerToolbarLink*>(window->Toolbars());
    return link ? link->Manager() : nullptr;
}

TppReportTreeWindow* ReportTree(TppDesignerWindow* window) {
    TppToolbarManager* tools = ToolsOf(window);
    return tools ? dynamic_cast<TppReportTreeWindow*>(
                       tools->FindToolWindow(QStringLiteral("ReportOutline")))
                 : nullptr;
}

TppDataTreeWindow* DataTree(TppDesignerWindow* window) {
    TppToolbarManager* tools = ToolsOf(window);
    return tools
               ? dynamic_cast<TppDataTreeWindow*>(tools->FindToolWindow(QStringLiteral("DataTree")))
               : nullptr;
}

// The Standard toolbar's Print Preview button: the next page (Preview, or Design again).
void PressPreviewButton(TppDesignerWindow* window) {
    TppToolbarManager* tools = ToolsOf(window);
    auto* standard =
        tools ? dynamic_cast<TppStandardToolbar*>(tools->FindToolbar(QStringLiteral("Standard")))
              : nullptr;
    ASSERT_NE(standard, nullptr);
    TppToolbarButton* button = standard->PreviewButton();
    button->OnClick(button);
}

TppJvInspector* InspectorOf(TppReportTreeWindow* tree) {
    for (int i = 0; tree && i < tree->ComponentCount(); ++i)
        if (auto* inspector = dynamic_cast<TppJvInspector*>(tree->Components(i))) return inspector;
    return nullptr;
}

// The text the inspector shows for a property of its object, once what was changed is done.
QString Shown(TppJvInspector* inspector, const char* property) {
    QApplication::processEvents();
    TppInspectorItem* item = inspector->FindItem(QLatin1String(property));
    if (!item) return QStringLiteral("<no row %1>").arg(QLatin1String(property));
    return inspector->ValueIndex(item).data().toString();
}

// Every band, group and component the report holds now.
std::set<TObject*> LiveObjects(TppCustomReport* report) {
    std::set<TObject*> live;
    for (int b = 0; b < report->BandCount(); ++b) {
        TppBand* band = report->Bands(b);
        live.insert(band);
        for (int i = 0; i < band->GetObjectCount(); ++i)
            live.insert(band->GetObjects(i));
    }
    for (int g = 0; g < report->GroupCount(); ++g)
        live.insert(report->Groups(g));
    return live;
}

// The objects of the object outline's nodes.
std::vector<TObject*> NodeObjects(TppReportTreeWindow* tree) {
    std::vector<TObject*> objects;
    TTreeNodes* nodes = tree->ObjectOutline()->Items();
    for (int i = 0; i < nodes->Count(); ++i)
        objects.push_back(nodes->Item(i)->Data());
    return objects;
}

// Nodes whose object the report no longer holds (compared by address, never touched).
int StaleNodes(TppReportTreeWindow* tree, TppCustomReport* report) {
    const std::set<TObject*> live = LiveObjects(report);
    int stale = 0;
    for (TObject* object : NodeObjects(tree))
        if (!live.count(object)) ++stale;
    return stale;
}

bool HasNode(TppReportTreeWindow* tree, TObject* object) {
    TTreeNode* node = nullptr;
    return tree->ObjectOutline()->FindNode(object, node);
}

// The row of the outline's widget that shows text.
QTreeWidgetItem* RowOf(TppReportTreeView* view, const QString& text) {
    auto* widget = qobject_cast<QTreeWidget*>(view->Widget());
    if (!widget) return nullptr;
    const QList<QTreeWidgetItem*> found =
        widget->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// A click on a widget's button of that object name.
ModalDriver::Step Click(const char* name) {
    return [name](QWidget* dialog) {
        auto* button = dialog->findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name << " in " << dialog->windowTitle().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

class DesignerTools : public MainWindowTest {
protected:
    TppComponent* Part(const char* name) const {
        return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
    }
    // A pipeline of the main window with three fields, as an application would give.
    TppTestPipeline* AddPipeline(const char* name) {
        auto* pipeline = NewObject<TppTestPipeline>(form);
        pipeline->SetName(QLatin1String(name));
        pipeline->SetUserName(QLatin1String(name));
        for (const char* field : {"Amount", "Buyer", "City"})
            pipeline->AddField(QLatin1String(field))->SetDisplayWidth(8);
        return pipeline;
    }
    int ComponentCount() const {
        int count = 0;
        for (int b = 0; b < Receipt()->BandCount(); ++b)
            count += Receipt()->Bands(b)->GetObjectCount();
        return count;
    }
};

// --- New Report and the wizards ---------------------------------------------------------------

// Each registered wizard run from the designer on the receipt, with and without a data
// pipeline on it, finished as the user does: the report of the tab is emptied and filled,
// and the designer shows it (the Preview page when the wizard was finished so).
TEST_F(DesignerTools, NewReportAndEveryWizardFillTheReceiptsReport) {
    TppClassEntries wizards;
    ppGetReportWizardList(wizards);
    QStringList registered;
    for (const auto& entry : wizards)
        registered << entry.Class->ClassName();
    ASSERT_EQ(registered,
              (QStringList{"TppReportWizard", "TppBlankReportWizard", "TppLabelTemplateWizard"}));

    struct Row {
        const char* What;
        const char* Wizard; // none: File, New Report
        bool Pipeline;
        const char* Dialog; // the title of the wizard's dialog
        std::vector<ModalDriver::Step> Answers;
        bool Preview;
        std::function<void(TppReport*)> Check;
    };
    auto noReceipt = [this](TppReport* report) {
        EXPECT_EQ(Part("ppLabel210"), nullptr) << "the receipt's labels stay";
        EXPECT_GT(report->BandCount(), 0);
    };
    auto labels = [this](TppReport* report) {
        EXPECT_EQ(Part("ppLabel210"), nullptr) << "the receipt's labels stay";
        QStringList bands;
        for (int i = 0; i < report->BandCount(); ++i)
            bands << report->Bands(i)->ClassName();
        EXPECT_EQ(bands,
                  (QStringList{"TppColumnHeaderBand", "TppDetailBand", "TppColumnFooterBand"}));
        EXPECT_EQ(report->Columns(), 3);
        ASSERT_NE(report->DetailBand(), nullptr);
        EXPECT_EQ(report->DetailBand()->mmHeight(), 25400);
    };
    const auto chooseLabel = [](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbxLabels"));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found =
            list->findItems(QStringLiteral("5160 - Address"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    };
    // Every field, then Next up to the last page, where Preview is chosen.
    const auto allFieldsAndPreview = [](QWidget* dialog) {
        auto* all = dialog->findChild<QAbstractButton*>(QStringLiteral("spbSelectAllFields"));
        auto* next = dialog->findChild<QAbstractButton*>(QStringLiteral("btnNext"));
        ASSERT_NE(all, nullptr);
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(all, Qt::LeftButton);
        for (int page = 0; page < 6 && next->isEnabled(); ++page)
            QTest::mouseClick(next, Qt::LeftButton);
        auto* preview = dialog->findChild<QRadioButton*>(QStringLiteral("rdbPreview"));
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->isVisible());
        // On its round mark: a wide button takes clicks only on its mark and text.
        QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint(7, preview->height() / 2));
        ASSERT_TRUE(preview->isChecked());
    };
    const Row rows[] = {
        {"File, New Report", nullptr, false, "", {}, false, noReceipt},
        {"blank wizard", "TppBlankReportWizard", false, "", {}, false, noReceipt},
        {"blank wizard with a pipeline", "TppBlankReportWizard", true, "", {}, false, noReceipt},
        {"report wizard",
         "TppReportWizard",
         false,
         "Report Wizard",
         {Click("btnFinish")},
         false,
         noReceipt},
        {"report wizard with a pipeline, finished to preview",
         "TppReportWizard",
         true,
         "Report Wizard",
         {allFieldsAndPreview, Click("btnFinish")},
         true,
         [this](TppReport* report) {
             EXPECT_EQ(Part("ppLabel210"), nullptr);
             ASSERT_NE(report->DataPipeline(), nullptr);
             EXPECT_EQ(report->DataPipeline()->Name(), QStringLiteral("plOrders"));
             QStringList fields;
             for (int b = 0; b < report->BandCount(); ++b)
                 for (int i = 0; i < report->Bands(b)->GetObjectCount(); ++i)
                     if (report->Bands(b)->GetObjects(i)->IsDataAware())
                         fields << report->Bands(b)->GetObjects(i)->DataField();
             fields.sort();
             EXPECT_EQ(fields, (QStringList{"Amount", "Buyer", "City"}));
         }},
        {"label wizard",
         "TppLabelTemplateWizard",
         false,
         "Label Templates",
         {chooseLabel, Click("btnOK")},
         false,
         labels},
        {"label wizard with a pipeline",
         "TppLabelTemplateWizard",
         true,
         "Label Templates",
         {chooseLabel, Click("btnOK")},
         false,
         labels},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        TppTestPipeline* pipeline = row.Pipeline ? AddPipeline("plOrders") : nullptr;
        Receipt()->SetDataPipeline(pipeline);
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            // The wizard's own dialog is answered by a driver of its own.
            ModalDriver answers(QLatin1String(row.Dialog), row.Answers);
            if (!row.Wizard) {
                TMenuItem* item = window->FindMenuItem(QStringLiteral("mniFileNewReport"));
                ASSERT_NE(item, nullptr);
                item->Click();
            } else {
                window->RunNewReportWizard(GetClass(QLatin1String(row.Wizard)));
            }
            EXPECT_TRUE(answers.Done());
            EXPECT_EQ(window->CurrentReport(), Receipt());
            EXPECT_EQ(window->PageControl()->ActivePage(),
                      row.Preview ? window->PreviewSheet() : window->DesignSheet());
            // The designer shows the new report: a strip for each of its bands.
            for (int i = 0; i < Receipt()->BandCount(); ++i)
                EXPECT_NE(window->ControlManager()->FindBandControl(Receipt()->Bands(i)), nullptr)
                    << i;
            row.Check(Receipt());
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
        Receipt()->SetDataPipeline(nullptr);
        if (pipeline) pipeline->Free();
    }
}

// --- the report tree and the inspector --------------------------------------------------------

// A label placed from the palette gets its node; a label of the receipt deleted loses its
// node, and a click where the node was selects something that still exists.
TEST_F(DesignerTools, TheReportTreeFollowsPlacingAndDeletingAComponent) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ReportTree(window);
        ASSERT_NE(tree, nullptr);
        tree->Show();
        QApplication::processEvents();
        EXPECT_EQ(StaleNodes(tree, Receipt()), 0);
        const size_t nodes = NodeObjects(tree).size();

        TppComponent* placed = PlaceFromPalette(window, "TppLabel", QPoint(300, 40));
        ASSERT_NE(placed, nullptr);
        EXPECT_TRUE(HasNode(tree, placed)) << "a placed label has no node";
        EXPECT_EQ(NodeObjects(tree).size(), nodes + 1);

        // "Original", selected with the mouse: the tree selects its node.
        TppComponent* original = Part("ppLabel210");
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, {},
                          ControlCenter(window, original));
        ASSERT_EQ(window->Selection(), (std::vector<TComponent*>{original}));
        EXPECT_EQ(tree->GetSelectedObject(), original);
        QApplication::processEvents();
        QTreeWidgetItem* row = RowOf(tree->ObjectOutline(), original->GetUserName());
        ASSERT_NE(row, nullptr);
        auto* widget = qobject_cast<QTreeWidget*>(tree->ObjectOutline()->Widget());
        const QPoint where = widget->visualItemRect(row).center();

        // Edit, Delete by its short cut.
        PressKey(window, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(Part("ppLabel210"), nullptr);
        EXPECT_TRUE(window->Selection().empty());
        EXPECT_EQ(StaleNodes(tree, Receipt()), 0) << "the deleted label keeps its node";
        EXPECT_EQ(NodeObjects(tree).size(), nodes);

        // Where its node was: the node below it now, or nothing.
        QApplication::processEvents();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, where);
        TObject* selected = tree->GetSelectedObject();
        if (selected) {
            EXPECT_TRUE(LiveObjects(Receipt()).count(selected));
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The inspector shows the values the label has after a move with the mouse, after an edit
// in it and after Undo.
TEST_F(DesignerTools, TheInspectorShowsTheValuesAfterAMoveAndAnUndo) {
    TppComponent* original = Part("ppLabel210");
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ReportTree(window);
        ASSERT_NE(tree, nullptr);
        tree->Show();
        TppJvInspector* inspector = InspectorOf(tree);
        ASSERT_NE(inspector, nullptr);
        const QPoint from = ControlCenter(window, original);
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, {}, from);
        ASSERT_EQ(window->Selection(), (std::vector<TComponent*>{original}));
        ASSERT_EQ(inspector->InspectedObject(), original);
        const QString left = Shown(inspector, "Left");
        const QString caption = Shown(inspector, "Caption");
        EXPECT_EQ(caption, QStringLiteral("Original"));

        DragOnWorkspace(window, from, from + QPoint(40, 0));
        const QString moved = Shown(inspector, "Left");
        EXPECT_NE(moved, left) << "Left still reads the old value after a move";
        // What a fresh look at the label reads.
        inspector->SetObject(original);
        EXPECT_EQ(Shown(inspector, "Left"), moved);

        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Shown(inspector, "Left"), left) << "Left after Undo";

        inspector->WriteText(inspector->FindItem(QStringLiteral("Caption")),
                             QStringLiteral("Copy"));
        ASSERT_EQ(original->Caption(), QStringLiteral("Copy"));
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(original->Caption(), QStringLiteral("Original"));
        EXPECT_EQ(Shown(inspector, "Caption"), caption) << "the undone text stays in the row";
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The report tree after File, Open (a load of the template), a child report's tab and the
// return from Preview to Design; the data tree after that return too.
TEST_F(DesignerTools, TheTreesFollowALoadATabSwitchAndTheReturnFromPreview) {
    QFile file(TemplateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LayoutBytes());
    file.close();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ReportTree(window);
        TppDataTreeWindow* data = DataTree(window);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(data, nullptr);
        // Docked: a docked data tree reads the pipelines again on the Design page.
        auto* left =
            dynamic_cast<TWinControl*>(window->FindComponent(QStringLiteral("dckDesignLeft")));
        ASSERT_NE(left, nullptr);
        data->ManualDock(left);
        data->Show();
        EXPECT_EQ(tree->ObjectOutline()->Report(), Receipt());
        EXPECT_EQ(StaleNodes(tree, Receipt()), 0);

        // Loaded again: every component is a new one.
        TComponent* before = Part("ppLabel210");
        window->LoadReport(Receipt());
        ASSERT_NE(Part("ppLabel210"), nullptr);
        EXPECT_NE(Part("ppLabel210"), before);
        EXPECT_EQ(StaleNodes(tree, Receipt()), 0) << "nodes of freed components stay";
        EXPECT_TRUE(HasNode(tree, Part("ppLabel210")));

        // A child report's tab shows its bands in the tree, and the main tab the receipt's.
        auto* sub = PlaceFromPalette(window, "TppSubReport", QPoint(300, 40));
        ASSERT_NE(sub, nullptr);
        ASSERT_EQ(window->ReportTabs()->Tabs()->Count(), 2);
        auto* child = dynamic_cast<TppCustomReport*>(window->ReportTabs()->Tabs()->GetObject(1));
        ASSERT_NE(child, nullptr);
        window->ReportTabs()->SetTabIndex(1);
        ASSERT_EQ(window->CurrentReport(), child);
        EXPECT_EQ(tree->ObjectOutline()->Report(), child);
        EXPECT_EQ(StaleNodes(tree, child), 0);
        EXPECT_EQ(data->Report(), child);
        window->ReportTabs()->SetTabIndex(0);
        EXPECT_EQ(tree->ObjectOutline()->Report(), Receipt());

        // Renamed while the tree is hidden, and a pipeline added: Preview and back shows both.
        ASSERT_FALSE(tree->Visible());
        TppComponent* original = Part("ppLabel210");
        original->SetUserName(QStringLiteral("OriginalTitle"));
        AddPipeline("plLater");
        PressPreviewButton(window);
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
        PressPreviewButton(window);
        ASSERT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
        tree->Show();
        EXPECT_NE(RowOf(tree->ObjectOutline(), QStringLiteral("OriginalTitle")), nullptr)
            << "the tree was not built again";
        QStringList pipelines;
        TTreeNodes* nodes = data->TreeView()->Items();
        for (int i = 0; i < nodes->Count(); ++i)
            pipelines << nodes->Item(i)->Text();
        EXPECT_TRUE(pipelines.contains(QStringLiteral("plLater")))
            << pipelines.join(", ").toStdString();
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- fields from the data tree ----------------------------------------------------------------

// Fields selected in the data tree's list and dragged onto the header band: the tabular
// layout puts a label over each field; with the Layout tab set to vertical fields only, the
// first field lands on the drop point; a plain click on one of two selected fields leaves
// the drag that one; vertical with grids draws every grid behind its text. The dropped
// components are the selection, the report tree shows them, and no undo step is made for
// them. The list's menu refreshes it. (The window system's own drag: the X drive.)
TEST_F(DesignerTools, FieldsDraggedFromTheDataTreeLandOnTheBandAsTheLayoutTabSays) {
    AddPipeline("plOrders");
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppDataTreeWindow* data = DataTree(window);
        TppReportTreeWindow* tree = ReportTree(window);
        ASSERT_NE(data, nullptr);
        data->Show();
        QApplication::processEvents();
        TppReportListView* list = data->ListView();
        ASSERT_EQ(list->Items()->Count(), 3);
        auto* rows = qobject_cast<QTreeWidget*>(list->Widget());
        ASSERT_NE(rows, nullptr);
        auto rowOf = [rows](const char* caption) {
            for (int i = 0; i < rows->topLevelItemCount(); ++i)
                if (rows->topLevelItem(i)->text(0) == QLatin1String(caption))
                    return rows->visualItemRect(rows->topLevelItem(i)).center();
            ADD_FAILURE() << "no row " << caption;
            return QPoint();
        };
        TppWorkspace* ws = window->Workspace();
        TppBand* header = Receipt()->Bands(0);
        const int undo = window->UndoManager()->GetUndoCount();
        // The mouse's way from the list to the workspace: over the band, then let go.
        QPoint dropAt;
        bool accepted = false;
        auto before = ppSetDragDropRunner([&](TControl* source) -> TControl* {
            ws->DragOver(source, dropAt.x(), dropAt.y(), dsDragMove, accepted);
            if (!accepted) return nullptr;
            ws->DragDrop(source, dropAt.x(), dropAt.y());
            return ws;
        });
        auto restore = qScopeGuard([&] { ppSetDragDropRunner(before); });
        // A click on a row, with the keys given: the mouse goes there first.
        auto click = [&](const char* caption, Qt::KeyboardModifiers keys = {}) {
            QTest::mouseMove(rows->viewport(), rowOf(caption));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, keys, rowOf(caption));
        };
        // The first field clicked, the second added with Ctrl+click, and the drag begun on
        // the second: it starts once the mouse has moved past the drag threshold.
        auto drag = [&](QPoint at, const char* first, const char* second) {
            dropAt = at;
            click(first);
            click(second, Qt::ControlModifier);
            QTest::mouseMove(rows->viewport(), rowOf(second));
            QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, rowOf(second));
            QTest::mouseMove(rows->viewport(), rowOf(second) + QPoint(2, 2));
            QTest::mouseMove(rows->viewport(), rowOf(second) + QPoint(0, 60));
            QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, rowOf(second));
        };

        // The Layout tab: tabular, labels and fields (the settings read at start-up give the
        // vertical layout).
        data->PageControl()->SelectPage(data->LayoutSheet());
        TppAutoLayoutManager* layout = data->LayoutManager();
        ASSERT_NE(layout, nullptr);
        layout->StyleList()->SetItemIndex(0);
        layout->StyleList()->OnChange(layout->StyleList());
        layout->AllButton()->SetChecked(true);
        data->PageControl()->SelectPage(data->DataSheet());
        drag(QPoint(500, 30), "City", "Amount");
        EXPECT_TRUE(accepted) << "the workspace takes no drop";
        const std::vector<TComponent*> made = window->Selection();
        ASSERT_EQ(made.size(), 4u);
        QStringList kinds;
        for (TComponent* c : made) {
            auto* component = static_cast<TppComponent*>(c);
            kinds << component->ClassName() + QLatin1Char(':') +
                         (component->IsDataAware() ? component->DataField() : component->Caption());
            EXPECT_EQ(component->Band(), header);
            EXPECT_TRUE(HasNode(tree, component));
        }
        EXPECT_EQ(kinds, (QStringList{"TppLabel:City", "TppDBText:City", "TppLabel:Amount",
                                      "TppDBText:Amount"}));
        auto* cityLabel = static_cast<TppComponent*>(made[0]);
        auto* city = static_cast<TppComponent*>(made[1]);
        auto* amountLabel = static_cast<TppComponent*>(made[2]);
        // A label over its field, one column each, as wide as the wider of the two.
        EXPECT_EQ(cityLabel->GetSpLeft(), 500);
        EXPECT_EQ(cityLabel->GetSpTop(), 30);
        EXPECT_EQ(city->GetSpLeft(), 500);
        EXPECT_EQ(city->GetSpTop(), 30 + cityLabel->GetSpHeight() + 5);
        EXPECT_EQ(city->GetSpWidth(), cityLabel->GetSpWidth());
        EXPECT_EQ(amountLabel->GetSpTop(), 30);
        EXPECT_EQ(amountLabel->GetSpLeft(), 500 + city->GetSpWidth() + 4);
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), undo);

        // The Layout tab: vertical, fields only.
        data->PageControl()->SelectPage(data->LayoutSheet());
        layout->StyleList()->SetItemIndex(1);
        layout->StyleList()->OnChange(layout->StyleList());
        layout->FieldsButton()->SetChecked(true);
        data->PageControl()->SelectPage(data->DataSheet());
        drag(QPoint(40, 120), "Buyer", "City");
        const std::vector<TComponent*> fields = window->Selection();
        ASSERT_EQ(fields.size(), 2u);
        auto* buyer = static_cast<TppComponent*>(fields[0]);
        auto* city2 = static_cast<TppComponent*>(fields[1]);
        EXPECT_EQ(buyer->DataField(), QStringLiteral("Buyer"));
        EXPECT_EQ(buyer->GetSpLeft(), 40);
        EXPECT_EQ(buyer->GetSpTop(), 120);
        EXPECT_EQ(city2->GetSpLeft(), 40);
        EXPECT_EQ(city2->GetSpTop(), 120 + buyer->GetSpHeight() + 4);

        // A plain click on one of two selected fields leaves it alone selected: the drag
        // carries it only.
        click("Buyer");
        click("Amount", Qt::ControlModifier);
        click("Buyer");
        EXPECT_EQ(list->SelCount(), 1);
        dropAt = QPoint(300, 150);
        QTest::mouseMove(rows->viewport(), rowOf("Buyer"));
        QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, rowOf("Buyer"));
        QTest::mouseMove(rows->viewport(), rowOf("Buyer") + QPoint(0, 60));
        QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, rowOf("Buyer"));
        ASSERT_EQ(window->Selection().size(), 1u);
        EXPECT_EQ(static_cast<TppComponent*>(window->Selection()[0])->DataField(),
                  QStringLiteral("Buyer"));

        // The Layout tab: vertical, labels and fields, each in a grid: every grid is drawn
        // behind the text it frames, so that the texts show.
        data->PageControl()->SelectPage(data->LayoutSheet());
        layout->AllButton()->SetChecked(true);
        layout->LabelGridBox()->SetChecked(true);
        layout->FieldGridBox()->SetChecked(true);
        layout->UpdatePicture();
        data->PageControl()->SelectPage(data->DataSheet());
        drag(QPoint(40, 60), "City", "Amount");
        const std::vector<TComponent*> framed = window->Selection();
        ASSERT_EQ(framed.size(), 8u);
        for (size_t i = 0; i < framed.size(); i += 2) {
            auto* text = static_cast<TppComponent*>(framed[i]);
            auto* grid = static_cast<TppComponent*>(framed[i + 1]);
            ASSERT_EQ(grid->ClassName(), QStringLiteral("TppShape")) << i;
            EXPECT_LT(header->IndexOfObject(grid), header->IndexOfObject(text))
                << "the grid hides " << text->GetUserName().toStdString();
        }

        // A right click on the list opens the data tree's menu; Refresh reads the pipelines
        // again.
        AddPipeline("plLater");
        QTest::mouseClick(rows->viewport(), Qt::RightButton, {}, rowOf("City"));
        QMenu* menu = data->PopupMenu()->PopupWidget();
        ASSERT_NE(menu, nullptr) << "the list has no menu";
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Refresh"));
        menu->actions().front()->trigger();
        menu->hide();
        QStringList pipelines;
        for (int i = 0; i < data->TreeView()->Items()->Count(); ++i)
            pipelines << data->TreeView()->Items()->Item(i)->Text();
        EXPECT_TRUE(pipelines.contains(QStringLiteral("plLater")));
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- the tool windows after the designer closed -----------------------------------------------

// The floating report tree goes with the designer and comes back with it; while the designer
// is closed, nothing edited there can reach the layout the main window saves.
TEST_F(DesignerTools, ToolWindowsGoWithTheDesignerAndEditNothingBehindIt) {
    TppComponent* original = Part("ppLabel210");
    TppReportTreeWindow* tree = nullptr;
    TppToolbar* standard = nullptr;
    ModalDriver first(InDesigner(form, [&](TppDesignerWindow* window) {
        tree = ReportTree(window);
        ASSERT_NE(tree, nullptr);
        tree->Show();
        ASSERT_TRUE(tree->Floating());
        standard = ToolsOf(window)->FindToolbar(QStringLiteral("Standard"));
        ASSERT_NE(standard, nullptr);
        standard->ManualFloat(Rect(40, 40, 300, 80));
        standard->SetVisible(true);
        ASSERT_NE(standard->FloatingWindow(), nullptr);
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, {},
                          ControlCenter(window, original));
        ASSERT_EQ(InspectorOf(tree)->InspectedObject(), original);
    }));
    ClickOpen();
    ASSERT_TRUE(first.Done());
    ASSERT_NE(tree, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(tree->Visible()) << "the report tree stays on screen";
    EXPECT_FALSE(tree->Widget()->isVisible());
    EXPECT_FALSE(standard->Visible()) << "the floating toolbar stays on screen";

    // What is left to edit there changes nothing of the receipt.
    TppJvInspector* inspector = InspectorOf(tree);
    if (TppInspectorItem* caption = inspector->FindItem(QStringLiteral("Caption")))
        inspector->WriteText(caption, QStringLiteral("Edited after the close"));
    for (TObject* object : NodeObjects(tree))
        if (object == original) ADD_FAILURE() << "the closed designer's tree still holds it";
    EXPECT_EQ(original->Caption(), QStringLiteral("Original"));

    // Open again: the tree is back with the receipt.
    ModalDriver second(InDesigner(form, [&](TppDesignerWindow* window) {
        EXPECT_TRUE(tree->Visible());
        EXPECT_TRUE(standard->Visible());
        EXPECT_EQ(ReportTree(window), tree);
        EXPECT_TRUE(HasNode(tree, original));
    }));
    ClickOpen();
    EXPECT_TRUE(second.Done());
}

// Minimised by the window system, the designer takes its floating tools with it, and gives
// them back when it is restored.
TEST_F(DesignerTools, FloatingToolsHideWhileTheDesignerIsMinimised) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ReportTree(window);
        ASSERT_NE(tree, nullptr);
        tree->Show();
        ASSERT_TRUE(tree->Floating());
        TppToolbar* standard = ToolsOf(window)->FindToolbar(QStringLiteral("Standard"));
        ASSERT_NE(standard, nullptr);
        standard->ManualFloat(Rect(40, 40, 300, 80));
        standard->SetVisible(true);

        window->Widget()->showMinimized();
        QApplication::processEvents();
        EXPECT_EQ(window->WindowState(), wsMinimized);
        EXPECT_FALSE(tree->Visible()) << "the report tree stays on screen";
        EXPECT_FALSE(standard->Visible()) << "the floating toolbar stays on screen";

        window->Widget()->showNormal();
        QApplication::processEvents();
        EXPECT_EQ(window->WindowState(), wsNormal);
        EXPECT_TRUE(tree->Visible());
        EXPECT_TRUE(standard->Visible());
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- rulers, the selection from outside and the recent reports ---------------------------------

TEST_F(DesignerTools, AUnitChosenOnABandRulerReachesEveryRuler) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        std::vector<TppRuler*> rulers{window->HorizontalRuler()};
        for (int i = 0; i < Receipt()->BandCount(); ++i)
            if (TppBandControl* strip =
                    window->ControlManager()->FindBandControl(Receipt()->Bands(i)))
                rulers.push_back(strip->Ruler());
        ASSERT_GE(rulers.size(), 3u);
        const TppUnitType other = Receipt()->Units() == utInches ? utMillimeters : utInches;
        rulers[2]->SetUnits(other);
        EXPECT_EQ(Receipt()->Units(), other);
        for (size_t i = 0; i < rulers.size(); ++i)
            EXPECT_EQ(rulers[i]->Units(), other) << "ruler " << i;
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

TEST_F(DesignerTools, ASelectionFromOutsideTakesAComponentInsideARegion) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppBand* header = Receipt()->Bands(0);
        window->SetComponentButton(QStringLiteral("TppRegion"));
        ClickOnWorkspace(window, QPoint(420, 20));
        ASSERT_EQ(window->Selection().size(), 1u);
        auto* region = static_cast<TppComponent*>(window->Selection().front());
        region->SetSpWidth(200);
        region->SetSpHeight(80);
        window->SetComponentButton(QStringLiteral("TppLabel"));
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, {},
                          QPoint(region->GetSpLeft() + 10, region->GetSpTop() + 10));
        ASSERT_EQ(window->Selection().size(), 1u);
        auto* inside = static_cast<TppComponent*>(window->Selection().front());
        ASSERT_EQ(inside->Region(), region);
        ASSERT_EQ(inside->Band(), header);
        window->ClearSelection(true);

        TppDesignerSelectionList list;
        list.Add(inside);
        window->SetSelection(&list);
        EXPECT_EQ(window->Selection(), (std::vector<TComponent*>{inside}));
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

TEST_F(DesignerTools, RecentReportsAreNotOfferedOnThePreviewPage) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppDocHistory* recent = window->DocHistory();
        ASSERT_NE(recent, nullptr);
        recent->AddDocument(
            QStringLiteral("/tmp/elsewhere.rtm"),
            {QStringLiteral("/tmp/elsewhere.rtm"), QStringLiteral("1"), QStringLiteral("0")});
        ASSERT_GE(recent->Count(), 1);
        PressPreviewButton(window);
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
        for (int i = 0; i < recent->Count(); ++i)
            EXPECT_FALSE(recent->GetMenuItem(i)->Enabled()) << i;
        PressPreviewButton(window);
        ASSERT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
        for (int i = 0; i < recent->Count(); ++i)
            EXPECT_TRUE(recent->GetMenuItem(i)->Enabled()) << i;
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// Every component the palettes offer, by its button: in the palette's order on its page,
// and placed on the band when the workspace is clicked.
TEST_F(DesignerTools, EveryPaletteButtonPlacesItsComponent) {
    struct Page {
        const char* name;
        std::vector<const char*> classes;
    };
    const Page pages[] = {
        {"Standard Components",
         {"TppLabel", "TppMemo", "TppRichText", "TppSystemVariable", "TppVariable", "TppImage",
          "TppShape", "TppLine", "TppBarCode"}},
        {"Data Components",
         {"TppDBText", "TppDBMemo", "TppDBRichText", "TppDBCalc", "TppDBImage", "TppDBBarCode"}},
        {"Advanced Components", {"TppRegion", "TppSubReport", "TppPageBreak"}},
    };
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppToolbarManager* tools = ToolsOf(window);
        ASSERT_NE(tools, nullptr);
        for (const Page& page : pages) {
            SCOPED_TRACE(page.name);
            TppToolbar* bar = tools->FindToolbar(QLatin1String(page.name));
            ASSERT_NE(bar, nullptr);
            // The select tool leads the bar that holds it.
            TppToolbarButton* select = tools->SelectButton();
            int left = select->Owner() == bar ? select->Left() : -1;
            for (const char* kind : page.classes) {
                SCOPED_TRACE(kind);
                auto* button =
                    dynamic_cast<TppToolbarButton*>(bar->FindComponent(QLatin1String(kind)));
                ASSERT_NE(button, nullptr);
                EXPECT_GT(button->Left(), left);
                left = button->Left();

                QTest::mouseClick(button->Widget(), Qt::LeftButton);
                ClickOnWorkspace(window, QPoint(300, 40));
                ASSERT_EQ(window->Selection().size(), 1u);
                auto* placed = dynamic_cast<TppComponent*>(window->Selection().front());
                ASSERT_NE(placed, nullptr);
                EXPECT_EQ(placed->ClassName(), QLatin1String(kind));
                EXPECT_NE(placed->Band(), nullptr);
                PressKey(window, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(window->Selection().size(), 0u);
            }
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// "More Font Colors..." on the Format toolbar, its colour dialog held open past the
// palette's free timer, as a user who takes time to choose: the palette closed up under
// the dialog lives until the dialog returns, the colour reaches the selected label, and
// Save writes it.
TEST_F(DesignerTools, MoreFontColorsHeldPastThePalettesTimerColoursTheSelection) {
    TppComponent* vendor = Part("ppLabel207");
    const TColor chosen = static_cast<TColor>(0x336699);
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppToolbarManager* tools = ToolsOf(window);
        ASSERT_NE(tools, nullptr);
        auto* format =
            dynamic_cast<TppCustomFormatToolbar*>(tools->FindToolbar(QStringLiteral("Format")));
        ASSERT_NE(format, nullptr);
        format->Show();
        const QPoint at = ControlCenter(window, vendor);
        DragOnWorkspace(window, at, at);
        ASSERT_EQ(window->Selection().size(), 1u);
        TppColorButton* button = format->FontColorButton();
        button->FreeTimer()->SetInterval(20);
        QTest::mouseClick(button->Widget(), Qt::LeftButton, {},
                          QPoint(button->Width() - 4, button->Height() / 2));
        TComponentRef<TppColorPalette> palette(dynamic_cast<TppColorPalette*>(button->Palette()));
        ASSERT_TRUE(palette);
        ASSERT_TRUE(palette->Visible());
        bool held = false;
        const TColorDialog::THandler previous = TColorDialog::SetHandler([&](TColorDialog& dialog) {
            // The pop-up closes as the dialog takes the focus.
            button->SetDroppedDown(false);
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 200)
                QApplication::processEvents(QEventLoop::AllEvents, 10);
            held = palette.Get() != nullptr;
            dialog.SetColor(chosen);
            return true;
        });
        const auto restore = qScopeGuard([&] { TColorDialog::SetHandler(previous); });
        QTest::mouseClick(palette->MoreButton()->Widget(), Qt::LeftButton);
        EXPECT_TRUE(held) << "the palette went under its dialog";
        EXPECT_EQ(PropText(vendor, QStringLiteral("Font.Color")), QString::number(chosen));
        EXPECT_EQ(button->Color(), chosen);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
    ClickSave();
    const QString saved = SavedTemplateText();
    const int at = saved.indexOf(QStringLiteral("object ppLabel207:"));
    ASSERT_GE(at, 0);
    const int line = saved.indexOf(QStringLiteral("Font.Color = "), at);
    EXPECT_EQ(saved.mid(line, saved.indexOf(QLatin1Char('\n'), line) - line).trimmed(),
              QStringLiteral("Font.Color = %1").arg(chosen));
}

// "More Font Colors..." answered with OK on the colour the label has: nothing changes, so
// nothing is left to undo.
TEST_F(DesignerTools, MoreFontColorsOKOnTheSameColourRecordsNothing) {
    TppComponent* vendor = Part("ppLabel207");
    ASSERT_NE(vendor, nullptr);
    vendor->Font()->SetColor(static_cast<TColor>(0x336699));
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        auto* format = dynamic_cast<TppCustomFormatToolbar*>(
            ToolsOf(window)->FindToolbar(QStringLiteral("Format")));
        ASSERT_NE(format, nullptr);
        format->Show();
        const QPoint at = ControlCenter(window, vendor);
        DragOnWorkspace(window, at, at);
        ASSERT_EQ(window->Selection().size(), 1u);
        const QByteArray before = LayoutBytes();
        TppColorButton* button = format->FontColorButton();
        QTest::mouseClick(button->Widget(), Qt::LeftButton, {},
                          QPoint(button->Width() - 4, button->Height() / 2));
        auto* palette = dynamic_cast<TppColorPalette*>(button->Palette());
        ASSERT_NE(palette, nullptr);
        int asked = 0;
        const TColorDialog::THandler previous = TColorDialog::SetHandler([&](TColorDialog&) {
            ++asked;
            return true;
        });
        const auto restore = qScopeGuard([&] { TColorDialog::SetHandler(previous); });
        QTest::mouseClick(palette->MoreButton()->Widget(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(LayoutBytes() == before) << StreamDifferences(before, LayoutBytes());
        EXPECT_EQ(window->UndoManager()->GetUndoCount(), 0);
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The Format toolbar's size box typed as a user does, on two labels of different sizes: a
// refused size says why and leaves both sizes and the undo list as they were; a good one sizes
// both in one undo step.
TEST_F(DesignerTools, ASizeTypedOnTwoSizesIsTakenOnlyWhenAFontTakesIt) {
    TppComponent* big = Part("ppLabel206");
    TppComponent* small = Part("ppLabel207");
    ASSERT_TRUE(big && small);
    big->Font()->SetSize(20);
    small->Font()->SetSize(12);
    const QString range = QStringLiteral("Font Size must lie between 1 and 1638.");
    struct Case {
        const char* Typed;
        int Size; // both labels' size afterwards; 0: each keeps its own
    };
    const Case cases[] = {{"abc", 0}, {"2000", 0}, {"0", 0}, {"16", 16}};
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        auto* format = dynamic_cast<TppCustomFormatToolbar*>(
            ToolsOf(window)->FindToolbar(QStringLiteral("Format")));
        ASSERT_NE(format, nullptr);
        format->Show();
        const QPoint at = ControlCenter(window, big);
        DragOnWorkspace(window, at, at);
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, Qt::ShiftModifier,
                          ControlCenter(window, small));
        ASSERT_EQ(window->Selection().size(), 2u);
        auto* box = qobject_cast<QComboBox*>(format->FontSizeBox()->Widget());
        ASSERT_TRUE(box && box->lineEdit());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Typed);
            const QString shown = box->currentText();
            const int undo = window->UndoManager()->GetUndoCount();
            AnsweringMessages answers;
            box->lineEdit()->selectAll();
            QTest::keyClicks(box, QLatin1String(c.Typed));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(answers.Texts(), c.Size ? QStringList{} : QStringList{range});
            EXPECT_EQ(big->Font()->Size(), c.Size ? c.Size : 20);
            EXPECT_EQ(small->Font()->Size(), c.Size ? c.Size : 12);
            EXPECT_EQ(window->UndoManager()->GetUndoCount(), undo + (c.Size ? 1 : 0));
            EXPECT_EQ(box->currentText(), c.Size ? QLatin1String(c.Typed) : shown);
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The Data Tree's Layout tab on a machine with no printer: Label Font and Field Font open the
// font dialog over the screen's fonts, and the font chosen is the button's.
TEST_F(DesignerTools, TheLayoutTabsFontButtonsOpenTheirDialogWithoutAPrinter) {
    TFakeSpooler spooler;
    TSpoolerOverride swap(spooler);
    ppGetPrinterList()->Refresh();
    ppFreeSharedPrinter();
    const auto restore = qScopeGuard([] { ppGetPrinterList()->Refresh(); });
    ASSERT_EQ(ppGetSharedPrinter(), nullptr);
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppAutoLayoutManager* layout = ShowLayoutTab(window);
        ASSERT_NE(layout, nullptr);
        const struct {
            TppFontButton* Button;
            const char* Font;
        } buttons[] = {{layout->LabelFontButton(), "Liberation Serif"},
                       {layout->FieldFontButton(), "Liberation Mono"}};
        for (const auto& b : buttons) {
            SCOPED_TRACE(b.Font);
            ASSERT_TRUE(b.Button->Enabled());
            int shown = 0;
            ModalDriver dialog([&](QWidget* window) {
                auto* names = window->findChild<QComboBox*>(QStringLiteral("cbxFontName"));
                ASSERT_NE(names, nullptr);
                ++shown;
                const int at = names->findText(QLatin1String(b.Font));
                ASSERT_GE(at, 0) << "the screen's fonts are not listed";
                names->setCurrentIndex(at);
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnOK")),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(b.Button->Widget(), Qt::LeftButton);
            EXPECT_TRUE(dialog.Done());
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(b.Button->Font()->Name(), QLatin1String(b.Font));
        }
        EXPECT_EQ(layout->LabelFont()->Name(), QStringLiteral("Liberation Serif"));
        EXPECT_EQ(layout->FieldFont()->Name(), QStringLiteral("Liberation Mono"));
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// --- the designer follows what the user did ---------------------------------------------------

// The top menu of the window's menu bar that shows the item of that name.
QMenu* BarMenu(TppDesignerWindow* window, const char* name) {
    QMenuBar* bar = window->MenuBar();
    TMenuItem* item = window->FindMenuItem(QLatin1String(name));
    if (!bar || !item) return nullptr;
    for (QAction* action : bar->actions())
        if (action->text() == item->Caption()) return action->menu();
    return nullptr;
}

// The entry of the item of that name in menu, filled as it is when the menu opens.
QAction* BarEntry(TppDesignerWindow* window, QMenu* menu, const char* name) {
    Q_EMIT menu->aboutToShow();
    TMenuItem* item = window->FindMenuItem(QLatin1String(name));
    if (!item) return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == item->Caption() ||
            action->text().startsWith(item->Caption() + QLatin1Char('\t')))
            return action;
    return nullptr;
}

// On the Preview page the bar's Edit, View and Report menus are disabled: the mouse opens
// none of them, and their entries, reached anyway, change nothing behind the preview. Back
// on Design they work again.
TEST_F(DesignerTools, EditViewAndReportDoNothingOnThePreviewPage) {
    TppComponent* original = Part("ppLabel210");
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const int before = original->mmLeft();
        const QPoint from = ControlCenter(window, original);
        DragOnWorkspace(window, from, from + QPoint(40, 0));
        const int moved = original->mmLeft();
        ASSERT_NE(moved, before);
        const int bands = Receipt()->BandCount();
        const bool rulers = window->FindMenuItem(QStringLiteral("mniViewRulers"))->Checked();

        window->PageControl()->SelectPage(window->PreviewSheet());
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
        struct Row {
            const char* Menu;
            const char* Entry;
        };
        const Row rows[] = {{"mniEdit", "mniEditUndo"},
                            {"mniView", "mniViewRulers"},
                            {"mniReport", "mniReportTitle"}};
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Menu);
            QMenu* menu = BarMenu(window, row.Menu);
            ASSERT_NE(menu, nullptr);
            EXPECT_FALSE(menu->menuAction()->isEnabled());
            QMenuBar* bar = window->MenuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(menu->menuAction()).center());
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu opened";
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            QAction* entry = BarEntry(window, menu, row.Entry);
            ASSERT_NE(entry, nullptr);
            entry->trigger();
        }
        EXPECT_EQ(original->mmLeft(), moved) << "Undo ran behind the preview";
        EXPECT_EQ(Receipt()->BandCount(), bands) << "Report, Title ran behind the preview";
        EXPECT_EQ(window->FindMenuItem(QStringLiteral("mniViewRulers"))->Checked(), rulers);

        window->PageControl()->SelectPage(window->DesignSheet());
        ASSERT_EQ(window->PageControl()->ActivePage(), window->DesignSheet());
        for (const Row& row : rows) {
            QMenu* menu = BarMenu(window, row.Menu);
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->menuAction()->isEnabled()) << row.Menu;
        }
        QAction* undo = BarEntry(window, BarMenu(window, "mniEdit"), "mniEditUndo");
        ASSERT_NE(undo, nullptr);
        undo->trigger();
        EXPECT_EQ(original->mmLeft(), before) << "Undo from the bar on the Design page";
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// A click on a node of the report outline shows that report, the main report's node
// included: the workspace, the tabs and the object outline follow, each time.
TEST_F(DesignerTools, TheReportOutlineShowsTheReportClickedTheMainOneToo) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ReportTree(window);
        ASSERT_NE(tree, nullptr);
        tree->Show();
        auto* sub =
            dynamic_cast<TppSubReport*>(PlaceFromPalette(window, "TppSubReport", QPoint(300, 40)));
        ASSERT_NE(sub, nullptr);
        TppChildReport* child = sub->ChildReport();
        ASSERT_NE(child, nullptr);
        QApplication::processEvents();
        auto* outline = qobject_cast<QTreeWidget*>(tree->ReportOutline()->Widget());
        ASSERT_NE(outline, nullptr);
        struct Step {
            QString Node;
            TppCustomReport* Shown;
            int Tab;
        };
        const Step steps[] = {{sub->GetCaption(), child, 1},
                              {Receipt()->GetDescription(), Receipt(), 0},
                              {sub->GetCaption(), child, 1},
                              {Receipt()->GetDescription(), Receipt(), 0}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.Node.toStdString());
            QTreeWidgetItem* row = RowOf(tree->ReportOutline(), step.Node);
            ASSERT_NE(row, nullptr);
            QTest::mouseClick(outline->viewport(), Qt::LeftButton, {},
                              outline->visualItemRect(row).center());
            ASSERT_NE(outline->currentItem(), nullptr);
            EXPECT_EQ(outline->currentItem()->text(0), step.Node);
            EXPECT_EQ(tree->GetSelectedReport(), step.Shown);
            EXPECT_EQ(window->CurrentReport(), step.Shown);
            EXPECT_EQ(window->ReportTabs()->TabIndex(), step.Tab);
            EXPECT_EQ(tree->ObjectOutline()->Report(), step.Shown);
            EXPECT_NE(window->ControlManager()->FindBandControl(step.Shown->Bands(0)), nullptr)
                << "the workspace shows another report";
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// Every band strip and every node of the object outline names its band: a band added with
// Report, Title from the menu bar while the report is shown, and the bands File, New Report
// makes on a report that holds a sub-report.
TEST_F(DesignerTools, EveryStripAndTreeNodeNamesItsBand) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ReportTree(window);
        ASSERT_NE(tree, nullptr);
        tree->Show();
        auto expectNamed = [&](const QStringList& captions) {
            QStringList bands;
            for (int i = 0; i < Receipt()->BandCount(); ++i) {
                TppBand* band = Receipt()->Bands(i);
                bands << band->Caption();
                TppBandControl* strip = window->ControlManager()->FindBandControl(band);
                ASSERT_NE(strip, nullptr) << i;
                EXPECT_EQ(strip->Caption(), QStringLiteral("  ^  ") + band->Caption()) << i;
                TTreeNode* node = nullptr;
                ASSERT_TRUE(tree->ObjectOutline()->FindNode(band, node)) << i;
                EXPECT_EQ(node->Text(), band->Caption()) << i;
                EXPECT_NE(RowOf(tree->ObjectOutline(), band->Caption()), nullptr) << i;
            }
            EXPECT_EQ(bands, captions);
        };

        QAction* title = BarEntry(window, BarMenu(window, "mniReport"), "mniReportTitle");
        ASSERT_NE(title, nullptr);
        title->trigger();
        ASSERT_NE(Receipt()->TitleBand(), nullptr);
        {
            SCOPED_TRACE("Report, Title");
            expectNamed({"Title", "Header", "Detail"});
        }

        ASSERT_NE(PlaceFromPalette(window, "TppSubReport", QPoint(300, 40)), nullptr);
        QAction* newReport = BarEntry(window, BarMenu(window, "mniFile"), "mniFileNewReport");
        ASSERT_NE(newReport, nullptr);
        newReport->trigger();
        EXPECT_EQ(window->CurrentReport(), Receipt());
        {
            SCOPED_TRACE("File, New Report");
            expectNamed({"Header", "Detail", "Footer"});
        }
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

// The Design page's first status panel takes the room the other four leave, also after a
// load, a sub-report placed and a Preview visited: the preview's own narrower first panel
// stays on the Preview page.
TEST_F(DesignerTools, TheDesignStatusPanelKeepsItsRoom) {
    QFile file(TemplateFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LayoutBytes());
    file.close();
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TStatusBar* bar = window->StatusBar();
        auto expectFull = [&](const char* after) {
            SCOPED_TRACE(after);
            QApplication::processEvents();
            TStatusPanels& panels = bar->Panels();
            ASSERT_EQ(panels.Count(), 5);
            int rest = bar->Width() - 20;
            for (int i = 1; i < 5; ++i)
                rest -= panels.Items(i).Width;
            EXPECT_EQ(panels.Items(0).Width, rest);
        };
        expectFull("shown");
        window->LoadReport(Receipt());
        expectFull("loaded");
        PressPreviewButton(window);
        ASSERT_EQ(window->PageControl()->ActivePage(), window->PreviewSheet());
        PressPreviewButton(window);
        expectFull("back from Preview");
        ASSERT_NE(PlaceFromPalette(window, "TppSubReport", QPoint(300, 40)), nullptr);
        expectFull("a sub-report placed");
        window->LoadReport(Receipt());
        expectFull("loaded after a Preview");
    }));
    ClickOpen();
    EXPECT_TRUE(user.Done());
}

} // namespace designer_tools_test
