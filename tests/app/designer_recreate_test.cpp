// Whatever Undo reads back on the receipt in the designer (a band, a group, a region with its
// components, a sub-report with its child report, a component that others refer to) comes
// back as it was: every name and user name, the order of bands and components, and the
// links other objects held to it (a group's break text, shift-relative-to). The main window
// holds a second copy of the receipt with the same user names, which must rename nothing.

#include "app_fixtures.h"
#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "platform/ui/menus.h"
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

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace designer_recreate_test {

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

class ReceiptRecreated : public MainWindowTest {
protected:
    TppComponent* Part(const char* name) const {
        return dynamic_cast<TppComponent*>(form->FindComponent(QLatin1String(name)));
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

    // The components selected as the report tree selects them, then the Delete key.
    static void Delete(TppDesignerWindow* window, std::vector<TComponent*> components) {
        TppDesignerSelectionList list;
        for (TComponent* c : components)
            list.Add(c);
        window->SetSelection(&list);
        ASSERT_EQ(window->Selection(), components);
        PressKey(window, Qt::Key_Delete, {});
    }
};

// Each kind of object Undo reads back, with something of the receipt that names share with
// the second copy in it and links pointing at it from outside; deleted as a user deletes it,
// undone, redone and undone again.
TEST_F(ReceiptRecreated, EveryKindComesBackWithItsNamesOrderAndLinks) {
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
         [&](TppDesignerWindow* window, TComponent* group) {
             // As the window removes a band: the step recorded, the object freed unrecorded.
             TppUndoManager* undo = window->UndoManager();
             undo->RecordOperation(QStringLiteral("DestroyGroup"), group);
             undo->SetActive(false);
             group->Free();
             undo->SetActive(true);
         }},
        {"a region with three of the receipt's components",
         [&](TppDesignerWindow* window) {
             TppComponent* region = PlaceFromPalette(window, "TppRegion", QPoint(600, 8));
             for (const char* name : {"ppLabel206", "ppMemoReceiptFrom", "ppLabel207"})
                 Part(name)->SetRegion(region);
             shiftWith(Part("ppMemoReceiptFromC"), region);
             return region->Name();
         },
         [&](TppDesignerWindow* window, TComponent* region) { Delete(window, {region}); }},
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
         [&](TppDesignerWindow* window, TComponent* sub) { Delete(window, {sub}); }},
        {"a variable a group breaks on",
         [&](TppDesignerWindow* window) {
             TppComponent* variable = PlaceFromPalette(window, "TppVariable", QPoint(600, 8));
             AddGroup(variable);
             return variable->Name();
         },
         [&](TppDesignerWindow* window, TComponent* variable) { Delete(window, {variable}); }},
        {"a memo another memo shifts with",
         [&](TppDesignerWindow*) {
             shiftWith(Part("ppMemoReceiptFromC"), Part("ppMemoReceiptFrom"));
             return QStringLiteral("ppMemoReceiptFrom");
         },
         [&](TppDesignerWindow* window, TComponent* memo) { Delete(window, {memo}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        if (&c != cases) {
            // A main window of its own for each.
            TearDown();
            SetUp();
        }
        ModalDriver user(InDesigner(form, [&](TppDesignerWindow* window) {
            const QString name = c.make(window);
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

} // namespace designer_recreate_test
