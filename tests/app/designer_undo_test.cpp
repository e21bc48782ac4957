// The receipt's own components deleted, cut and pasted in the designer with the keys a user
// presses, undone and redone: what comes back has the names it had and its place among its
// band's objects, on the workspace, in the report tree, on the status bar and in the saved
// file. So does whatever else Undo reads back (a band, a group, a region with its
// components, a sub-report with its child report), with the links other objects held to it
// (a group's break text, shift-relative-to). The main window also holds a second copy of
// the receipt with the same user names, which nobody sees and which must not rename
// anything.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "designer/tools/toolbars/toolbarlink.h"
#include "designer/tools/toolbars/toolbarmanager.h"
#include "designer/tools/trees/reporttreeview.h"
#include "designer/tools/trees/reporttreewindow.h"
#include "platform/ui/menus.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabs.h"
#include "report/components/subreport/subreport.h"
#include "report/foundation/designerregistry.h"
#include "report/model/bands/band.h"
#include "report/model/bands/groupbands.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/groups/group.h"
#include "report/model/report/childreport.h"
#include "report/model/report/report.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

namespace designer_undo_test {

// Every component of the report, band by band in each band's order (the order it is drawn
// and saved in): name, user name and caption.
QStringList Placed(TppCustomReport* report) {
    QStringList rows;
    for (int b = 0; b < report->BandCount(); ++b) {
        TppBand* band = report->Bands(b);
        for (int i = 0; i < band->GetObjectCount(); ++i) {
            TppComponent* c = band->GetObjects(i);
            rows << QStringLiteral("%1 #%2 %3 %4 '%5'")
                        .arg(band->Name())
                        .arg(i)
                        .arg(c->Name(), c->GetUserName(), c->Caption());
        }
    }
    return rows;
}

// The rows of the report tree's object outline that the user can see (those under a
// collapsed node are not), top to bottom, indented by their level.
QStringList Nodes(TppReportTreeWindow* tree) {
    QApplication::processEvents();
    QStringList rows;
    auto* widget = qobject_cast<QTreeWidget*>(tree->ObjectOutline()->Widget());
    if (!widget) return {QStringLiteral("<no tree widget>")};
    for (QTreeWidgetItemIterator it(widget); *it; ++it) {
        int level = 0;
        bool shown = !(*it)->isHidden();
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent(), ++level)
            shown = shown && up->isExpanded();
        if (shown) rows << QString(level, QLatin1Char(' ')) + (*it)->text(0);
    }
    return rows;
}

// One report's groups, bands and components, each band's in its order: names, user names
// and the links that name another object.
void Describe(TppCustomReport* report, QStringList& rows) {
    rows << QStringLiteral("report %1").arg(report->Name());
    for (int g = 0; g < report->GroupCount(); ++g) {
        TppGroup* group = report->Groups(g);
        rows << QStringLiteral(" group %1 %2 breaks on %3 '%4'")
                    .arg(group->Name(), group->GetUserName(), PropText(group, "BreakType"),
                         group->BreakName());
    }
    for (int b = 0; b < report->BandCount(); ++b) {
        TppBand* band = report->Bands(b);
        rows << QStringLiteral(" %1 %2 %3")
                    .arg(band->ClassName(), band->Name(), band->GetUserName());
        for (int i = 0; i < band->GetObjectCount(); ++i) {
            TppComponent* c = band->GetObjects(i);
            QString row = QStringLiteral("  %1 %2").arg(c->Name(), c->GetUserName());
            if (c->Region()) row += QStringLiteral(" in ") + c->Region()->Name();
            if (GetPropInfo(c, QStringLiteral("ShiftRelativeTo")))
                if (const QString shift = PropText(c, QStringLiteral("ShiftRelativeTo"));
                    !shift.isEmpty())
                    row += QStringLiteral(" shifts with ") + shift;
            rows << row;
        }
    }
}

// The main report and every child report below it.
QStringList Everything(TppCustomReport* report) {
    QStringList rows;
    Describe(report, rows);
    TStringList children;
    report->GetChildReports(&children);
    for (int i = 0; i < children.Count(); ++i)
        Describe(dynamic_cast<TppCustomReport*>(children.GetObject(i)), rows);
    return rows;
}

class ReceiptUndo : public MainWindowTest {
protected:
    TppComponent* Part(const char* name) const {
        return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
    }
    int Count() const { return static_cast<int>(Placed(Receipt()).size()); }
    // A click on the component's design control.
    static void Pick(TppDesignerWindow* window, TComponent* component) {
        QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, {},
                          ControlCenter(window, component));
        ASSERT_EQ(window->Selection(), (std::vector<TComponent*>{component}));
    }
    static QString Status(TppDesignerWindow* window) {
        return window->StatusBar()->Panels().Items(0).Text;
    }
    // The receipt saved by the main window's Save, as the file holds it.
    QByteArray Saved() {
        ClickSave();
        return ReadAll(TemplateFile());
    }
    TppBand* Header() const { return Receipt()->GetBand(ppbtHeader, 0); }

    // A group made as the Groups dialog makes one, breaking on the text.
    TppGroup* AddGroup(TComponent* text) const {
        auto* group =
            static_cast<TppGroup*>(ppCreateReportComponent(Receipt(), TppGroup::StaticClass()));
        group->SetReport(Receipt());
        for (TClass cls : {TppGroupHeaderBand::StaticClass(), TppGroupFooterBand::StaticClass()})
            static_cast<TppGroupBand*>(ppCreateReportComponent(Receipt(), cls))->SetGroup(group);
        group->SetBreakType(btCustomField);
        group->SetBreakName(text->Name());
        return group;
    }

    // As the window removes a band: the step recorded, the object freed unrecorded.
    static void DestroyGroup(TppDesignerWindow* window, TComponent* group) {
        TppUndoManager* undo = window->UndoManager();
        undo->RecordOperation(QStringLiteral("DestroyGroup"), group);
        undo->SetActive(false);
        group->Free();
        undo->SetActive(true);
    }
    // The component selected as the report tree selects it, then Edit > Delete.
    static void Delete(TppDesignerWindow* window, TComponent* component) {
        TppDesignerSelectionList list;
        list.Add(component);
        window->SetSelection(&list);
        ASSERT_EQ(window->Selection(), std::vector<TComponent*>{component});
        window->FindMenuItem(QStringLiteral("mniEditDelete"))->Click();
    }
};

// "Received From" deleted with Edit, Delete (Ctrl+Del), then Ctrl+Z, Ctrl+Y and Ctrl+Z: each undo
// brings back the layout as it was, names and order included, and the tree with it.
TEST_F(ReceiptUndo, ADeletedLabelComesBackAsItWasEachTime) {
    const QByteArray before = Saved();
    const QStringList layout = Placed(Receipt());
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ShowReportTree(window);
        ASSERT_NE(tree, nullptr);
        const QStringList nodes = Nodes(tree);
        ASSERT_TRUE(nodes.contains(QStringLiteral(" Label206")));

        Pick(window, Part("ppLabel206"));
        PressKey(window, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(Part("ppLabel206"), nullptr);
        const QStringList without = Placed(Receipt());
        EXPECT_EQ(without.size(), layout.size() - 1);
        EXPECT_EQ(Nodes(tree).size(), nodes.size() - 1);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "undo" : "undo after redo");
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_NE(Part("ppLabel206"), nullptr);
            EXPECT_EQ(Part("ppLabel206")->GetUserName(), "Label206");
            EXPECT_EQ(Placed(Receipt()), layout);
            EXPECT_EQ(Nodes(tree), nodes);
            if (round == 1) break;
            PressKey(window, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(Part("ppLabel206"), nullptr);
            EXPECT_EQ(Placed(Receipt()), without);
            EXPECT_EQ(Nodes(tree).size(), nodes.size() - 1);
        }
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(Saved() == before) << "the saved layout differs";
}

// Select All, Delete, Undo: every component back in its band at its place with its names,
// the tree showing them at once; Redo empties the bands again, Undo fills them again.
TEST_F(ReceiptUndo, EverythingDeletedComesBackInItsOrder) {
    const QByteArray before = Saved();
    const QStringList layout = Placed(Receipt());
    ASSERT_EQ(layout.size(), 41);
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ShowReportTree(window);
        ASSERT_NE(tree, nullptr);
        const QStringList nodes = Nodes(tree);
        ASSERT_EQ(nodes.size(), 2 + 41);

        Pick(window, Part("ppLabel206"));
        PressKey(window, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(window->Selection().size(), 41u);
        PressKey(window, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(Nodes(tree).size(), 2);

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "undo" : "undo after redo");
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Placed(Receipt()), layout);
            EXPECT_EQ(Nodes(tree), nodes);
            if (round == 1) break;
            PressKey(window, Qt::Key_Y, Qt::ControlModifier);
            EXPECT_EQ(Count(), 0);
            EXPECT_EQ(Nodes(tree).size(), 2);
        }
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_TRUE(Saved() == before) << "the saved layout differs";
}

// Delete and Undo while the Report Tree is closed, of one label and of everything: opened
// again, the tree lists the components in their drawing order, as before.
TEST_F(ReceiptUndo, TheTreeOpenedAfterAnUndoListsTheDrawingOrder) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ShowReportTree(window);
        ASSERT_NE(tree, nullptr);
        const QStringList nodes = Nodes(tree);
        ASSERT_EQ(nodes.size(), 2 + 41);
        for (const bool everything : {false, true}) {
            SCOPED_TRACE(everything ? "everything" : "one label");
            tree->Hide();
            Pick(window, Part("ppLabel206"));
            if (everything) PressKey(window, Qt::Key_A, Qt::ControlModifier);
            PressKey(window, Qt::Key_Delete, Qt::ControlModifier);
            PressKey(window, Qt::Key_Z, Qt::ControlModifier);
            tree->Show();
            EXPECT_EQ(Nodes(tree), nodes);
        }
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
}

// Four neighbours of the drawing order picked with Shift in another order than they are
// drawn in, deleted and undone: each is back at its place, whichever came back first.
TEST_F(ReceiptUndo, NeighboursPickedInAnyOrderComeBackInTheirOrder) {
    const QStringList layout = Placed(Receipt());
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const std::vector<TComponent*> picked = {Part("ppLabel207"), Part("ppLabel208"),
                                                 Part("ppLabel206"), Part("ppMemoReceiptFromC")};
        Pick(window, picked[0]);
        for (size_t i = 1; i < picked.size(); ++i)
            QTest::mouseClick(window->Workspace()->Widget(), Qt::LeftButton, Qt::ShiftModifier,
                              ControlCenter(window, picked[i]));
        ASSERT_EQ(window->Selection(), picked);
        PressKey(window, Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(Count(), layout.size() - 4);
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Placed(Receipt()), layout);
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
}

// Cut and Paste give back the label with its own user name. A copy pasted beside its
// original, whose user name is taken then, gets the default name its new component name
// gives, whatever the taken name ends in.
TEST_F(ReceiptUndo, APastedLabelKeepsItsUserNameUnlessItIsTaken) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        TppReportTreeWindow* tree = ShowReportTree(window);
        ASSERT_NE(tree, nullptr);
        int count = Count();

        Pick(window, Part("ppLabel196"));
        PressKey(window, Qt::Key_X, Qt::ControlModifier);
        ASSERT_EQ(Part("ppLabel196"), nullptr);
        PressKey(window, Qt::Key_V, Qt::ControlModifier);
        TppComponent* pasted = Part("ppLabel196");
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->GetUserName(), "LabReceiptAccountType1");
        EXPECT_EQ(pasted->Caption(), "Sales Trust Account Receipt Number");
        EXPECT_EQ(window->Selection(), (std::vector<TComponent*>{pasted}));
        EXPECT_EQ(Status(window), "Object: LabReceiptAccountType1");
        EXPECT_TRUE(Nodes(tree).contains(QStringLiteral(" LabReceiptAccountType1")));
        EXPECT_EQ(Count(), count);

        for (const char* name : {"ppLabel196", "ppLabReceiptVendorC"}) {
            SCOPED_TRACE(name);
            TppComponent* original = Part(name);
            const QString userName = original->GetUserName();
            Pick(window, original);
            PressKey(window, Qt::Key_C, Qt::ControlModifier);
            PressKey(window, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(window->Selection().size(), 1u);
            auto* copy = dynamic_cast<TppComponent*>(window->Selection().front());
            ASSERT_NE(copy, nullptr);
            ASSERT_NE(copy, original);
            EXPECT_TRUE(copy->Name().startsWith(QLatin1String("ppLabel")))
                << copy->Name().toStdString();
            EXPECT_EQ(copy->GetUserName(), copy->Name().mid(2));
            EXPECT_EQ(original->GetUserName(), userName);
            EXPECT_EQ(Status(window), "Object: " + copy->GetUserName());
            EXPECT_TRUE(Nodes(tree).contains(" " + copy->GetUserName()));
            EXPECT_EQ(Count(), ++count);
        }
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
    EXPECT_EQ(Saved().count("LabReceiptAccountType1"), 1);
}

// Each kind of object Undo reads back, with something of the receipt that names share with
// the second copy in it and links pointing at it from outside; deleted as a user deletes it,
// undone, redone and undone again.
TEST_F(ReceiptUndo, EveryKindComesBackWithItsNamesOrderAndLinks) {
    struct Case {
        const char* kind;
        // Makes what is deleted; answers its component name.
        std::function<QString(TppDesignerWindow*)> make;
        std::function<void(TppDesignerWindow*, TComponent*)> remove;
    };
    auto shiftWith = [](TComponent* holder, TComponent* target) {
        SetObjectProp(holder, GetPropInfo(holder, QStringLiteral("ShiftRelativeTo")), target);
    };
    const Case cases[] = {
        {"the header band (Report > Header)",
         [&](TppDesignerWindow*) {
             // A group elsewhere breaks on one of its labels; one memo shifts with the other.
             AddGroup(Part("ppLabel206"));
             shiftWith(Part("ppMemoReceiptFromC"), Part("ppMemoReceiptFrom"));
             return Header()->Name();
         },
         [&](TppDesignerWindow* window, TComponent*) {
             window->FindMenuItem(QStringLiteral("mniReportHeader"))->Click();
         }},
        {"a group",
         [&](TppDesignerWindow*) {
             TppGroup* group = AddGroup(Part("ppLabel206"));
             // Two of the receipt's labels in its header band.
             for (const char* name : {"ppLabel210", "ppLabReceiptAgentName"})
                 Part(name)->SetBand(group->HeaderBand());
             return group->Name();
         },
         DestroyGroup},
        {"the outer of two groups",
         [&](TppDesignerWindow*) {
             TppGroup* outer = AddGroup(Part("ppLabel206"));
             AddGroup(Part("ppLabel207"));
             return outer->Name();
         },
         DestroyGroup},
        {"a region with three of the receipt's components",
         [&](TppDesignerWindow* window) {
             TppComponent* region = PlaceFromPalette(window, "TppRegion", QPoint(600, 8));
             for (const char* name : {"ppLabel206", "ppMemoReceiptFrom", "ppLabel207"})
                 Part(name)->SetRegion(region);
             shiftWith(Part("ppMemoReceiptFromC"), region);
             return region->Name();
         },
         [&](TppDesignerWindow* window, TComponent* region) { Delete(window, region); }},
        {"a sub-report with a label in its child report's title",
         [&](TppDesignerWindow* window) {
             auto* sub = dynamic_cast<TppSubReport*>(
                 PlaceFromPalette(window, "TppSubReport", QPoint(40, Header()->spHeight() - 30)));
             window->ReportTabs()->SetTabIndex(1);
             TppBand* title = sub->ChildReport()->GetBand(ppbtTitle, 0);
             TppComponent* label =
                 PlaceFromPalette(window, "TppLabel", QPoint(20, title->spTop() + 4));
             label->SetUserName(QStringLiteral("LabPayrollAgentName"));
             window->ReportTabs()->SetTabIndex(0);
             shiftWith(Part("ppMemoReceiptFromC"), sub);
             return sub->Name();
         },
         [&](TppDesignerWindow* window, TComponent* sub) { Delete(window, sub); }},
        {"a variable a group breaks on",
         [&](TppDesignerWindow* window) {
             TppComponent* variable = PlaceFromPalette(window, "TppVariable", QPoint(600, 8));
             AddGroup(variable);
             return variable->Name();
         },
         [&](TppDesignerWindow* window, TComponent* variable) { Delete(window, variable); }},
        {"a memo another memo shifts with",
         [&](TppDesignerWindow*) {
             shiftWith(Part("ppMemoReceiptFromC"), Part("ppMemoReceiptFrom"));
             return QStringLiteral("ppMemoReceiptFrom");
         },
         [&](TppDesignerWindow* window, TComponent* memo) { Delete(window, memo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (&c != cases) {
            // A main window of its own for each.
            TearDown();
            SetUp();
        }
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            TppReportTreeWindow* tree = ShowReportTree(window);
            ASSERT_NE(tree, nullptr);
            const QString name = c.make(window);
            // Made outside the Groups dialog, a group's bands keep the caption they had
            // before it had a break.
            tree->Rebuild();
            const QStringList nodes = Nodes(tree);
            const QStringList layout = Everything(Receipt());
            const QByteArray bytes = LayoutBytes();
            ASSERT_NE(form->FindComponent(name), nullptr);
            const QString userName =
                dynamic_cast<TppCommunicator*>(form->FindComponent(name))->GetUserName();

            c.remove(window, form->FindComponent(name));
            ASSERT_EQ(form->FindComponent(name), nullptr);
            const QStringList without = Everything(Receipt());
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round == 0 ? "undo" : "undo after redo");
                PressKey(window, Qt::Key_Z, Qt::ControlModifier);
                ASSERT_NE(form->FindComponent(name), nullptr);
                EXPECT_EQ(dynamic_cast<TppCommunicator*>(form->FindComponent(name))->GetUserName(),
                          userName);
                EXPECT_EQ(Everything(Receipt()), layout);
                EXPECT_TRUE(LayoutBytes() == bytes) << "the stored layout differs";
                EXPECT_EQ(Nodes(tree), nodes);
                if (round == 1) break;
                PressKey(window, Qt::Key_Y, Qt::ControlModifier);
                EXPECT_EQ(form->FindComponent(name), nullptr);
                EXPECT_EQ(Everything(Receipt()), without);
            }
        }));
        ClickOpen();
        EXPECT_TRUE(user.Done());
    }
}

// A group brought back by Undo breaks on its text as it did: deleting the text clears the
// break, undoing that puts it back.
TEST_F(ReceiptUndo, AGroupBroughtBackLetsGoOfItsBreakWithItsText) {
    ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
        const QString name = AddGroup(Part("ppLabel206"))->Name();
        DestroyGroup(window, form->FindComponent(name));
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        auto* group = dynamic_cast<TppGroup*>(form->FindComponent(name));
        ASSERT_NE(group, nullptr);
        ASSERT_EQ(group->BreakName(), "ppLabel206");
        Delete(window, Part("ppLabel206"));
        ASSERT_EQ(Part("ppLabel206"), nullptr);
        EXPECT_EQ(group->BreakName(), "");
        PressKey(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(group->BreakName(), "ppLabel206");
    }));
    ClickOpen();
    ASSERT_TRUE(user.Done());
}

} // namespace designer_undo_test
