// The auto-search dialog on a real report's criteria: panels that suit the operator, tabs per
// pipeline in their stored order, validation that keeps the dialog open and marks the tab,
// values written back only on OK, the texts of a language module, the report's own step
// before its preview and from the preview's search button, and a report whose records are
// filtered by the values typed and printed to the private print server.

#include "devices_fixtures.h"
#include "preview_fixture.h"

#include "platform/core/lists.h"
#include "platform/graphics/imagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tabs.h"
#include "report/components/data/dbtext.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/foundation/librarytexts.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/report.h"
#include "report/preview/autosearch/autosearchdialog.h"
#include "report/preview/autosearch/autosearchpanels.h"
#include "report/preview/viewer.h"
#include "tests/support/modal_driver.h"
#include "tests/support/test_pipeline.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The edge is exclusive: a control at Left 10 that is 30 wide ends at 40, so RightOf(label) + 5 in
// the tests means a gap of exactly five. The result is in the parent's coordinates, so compare
// controls of one panel only.
int RightOf(const TControl* c) {
    return c->Left() + c->Width();
}

int BottomOf(const TControl* c) {
    return c->Top() + c->Height();
}

// The panel that shows the criterion of that field, once the dialog has its panels.
TppAutoSearchPanel* PanelFor(TppAutoSearchDialog* dialog, const char* field) {
    // A null dialog, a dialog without its notebook and an unknown field all end in the same
    // recorded failure and a null result. The first match wins, so a test that looks panels up by
    // field must not leave two criteria with the same field name in one dialog.
    if (dialog && dialog->Notebook())
        for (TppAutoSearchPanel* panel : dialog->Notebook()->Panels())
            if (panel->Criterion()->FieldName() == QLatin1String(field)) return panel;
    ADD_FAILURE() << "no panel for " << field;
    return nullptr;
}

// The search stays within the panel's own components, so names such as lblError may repeat in
// every panel. Both the name and the type must fit; a mismatch in either gives null and a
// non-fatal failure that names the field and the control.
template <class T> T* ControlOf(TppAutoSearchDialog* dialog, const char* field, const char* name) {
    TppAutoSearchPanel* panel = PanelFor(dialog, field);
    auto* control = panel ? dynamic_cast<T*>(panel->FindComponent(QLatin1String(name))) : nullptr;
    EXPECT_NE(control, nullptr) << field << "." << name;
    return control;
}

// A real press of the button.
void Press(TButton* button) {
    // click() runs the button's handler before it returns, so a test can read ModalResult on the
    // next line. Qt ignores click() on a disabled button, so a press has an effect only while the
    // button is enabled.
    static_cast<QAbstractButton*>(button->Widget())->click();
}

// Types into an edit as the user does: the edit gets the keyboard (the one left hears of it),
// its text is selected and replaced.
void TypeInto(TEdit* edit, const QString& text) {
    // Taking the focus first matters: the edit left behind checks its value at that moment, before
    // the new text arrives. An empty text just leaves the edit cleared, with no key sent.
    edit->SetFocus();
    static_cast<QLineEdit*>(edit->Widget())->clear();
    QTest::keyClicks(edit->Widget(), text);
}

// Tests work in a fixed order: Add the criteria, Open the dialog, ShowPanels, then type and press.
// As no modal loop runs, the outcome of a press is read from ModalResult while the dialog and its
// controls are still alive.
class AutoSearchDialog : public DeviceReportTest {
protected:
    // The dialog refers to the report, so it goes before the base fixture takes the report down. A
    // test that frees its dialog early must open another or set the pointer to null, or it would
    // be freed twice here.
    void TearDown() override {
        if (dialog) dialog->FreeForm();
        DeviceReportTest::TearDown();
    }
    TppAutoSearchField* Add(const char* pipeline, const char* field, TppSearchOperatorType op,
                            TppDataType type = dtString, const QString& expression = {},
                            bool mandatory = false) {
        // The report makes the criterion, not the test, so this also checks which class is
        // registered for it. CreateAutoSearchCriteria takes no data type; that is set afterwards,
        // with text as the default.
        auto* c = dynamic_cast<TppAutoSearchField*>(report->CreateAutoSearchCriteria(
            QLatin1String(pipeline), QLatin1String(field), op, expression, mandatory));
        EXPECT_NE(c, nullptr) << "the preview's start-up gives reports the criterion class";
        if (c) c->SetDataType(type);
        return c;
    }
    // Indexes follow the order of the Add calls: with Region added before Qty, Criterion(1) is
    // Qty.
    TppAutoSearchField* Criterion(int index) const {
        return dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(index));
    }
    // The dialog as the report makes and fills it, shown without a modal loop.
    TppAutoSearchDialog* Open(bool addFields = true) {
        // The dialog is asked for by its base class and the registered one comes back; the cast
        // proves that this is the real dialog and not some other descendant.
        dialog = dynamic_cast<TppAutoSearchDialog*>(
            ppCreateDialog<TppCustomAutoSearchDialog>(Application()));
        EXPECT_NE(dialog, nullptr);
        dialog->SetReport(report);
        dialog->AutoSearchReport = report;
        // With false the dialog starts without criteria, for a test that hands over its own groups
        // through SetAutoSearchGroups.
        if (addFields) dialog->AddAutoSearchFields();
        return dialog;
    }
    void ShowPanels() {
        // Panels are built from the criteria or groups the dialog holds at this moment, so those
        // must be in place before the call.
        dialog->CreateSearchPanels();
        dialog->Show();
    }
    QWidget* Window() const { return dialog->Widget(); }
    TppAutoSearchPanel* Panel(const char* field) const { return PanelFor(dialog, field); }
    template <class T> T* In(const char* field, const char* name) const {
        return ControlOf<T>(dialog, field, name);
    }
    void Type(const char* field, const char* edit, const QString& text) const {
        TypeInto(In<TEdit>(field, edit), text);
    }
    void PressOk() const { Press(dialog->OkButton()); }
    TPageControl* Tabs() const { return dialog->Notebook()->PageControl(); }

    // Set by Open and released with FreeForm. It stays null in tests where the report makes the
    // dialog itself; those pass the report's dialog to ControlOf instead.
    TppAutoSearchDialog* dialog = nullptr;
};

TEST_F(AutoSearchDialog, OnePipelineShowsOnePanelPerCriterionSuitedToItsOperator) {
    // The stored expression separates its values with a comma, so "10,20" has to arrive as 10 in
    // the first edit and 20 in the second.
    Add("plOrders", "Amount", soBetween, dtInteger, QStringLiteral("10,20"));
    Add("plOrders", "Region", soInList, dtString, QStringLiteral("North,West"));
    Add("plOrders", "Note", soNotBlank);
    Add("plOrders", "Customer", soLike, dtString, {}, true);
    Open();
    ShowPanels();

    // With a single pipeline there is nothing to choose between, so no page control is made and
    // the panels sit in one scroll box.
    EXPECT_EQ(dialog->FindComponent(QStringLiteral("pgcGroups")), nullptr);
    EXPECT_NE(dynamic_cast<TScrollBox*>(dialog->FindComponent(QStringLiteral("scrollBox"))),
              nullptr);
    EXPECT_NE(dynamic_cast<TppBetweenSearchPanel*>(Panel("Amount")), nullptr);
    EXPECT_NE(dynamic_cast<TppInListSearchPanel*>(Panel("Region")), nullptr);
    EXPECT_NE(dynamic_cast<TppSimpleSearchPanel*>(Panel("Note")), nullptr);

    // The sentence: the first panel opens it, the others go on.
    EXPECT_EQ(In<TLabel>("Amount", "lblLeadIn")->Caption(), "Show all data where the");
    EXPECT_EQ(In<TLabel>("Region", "lblLeadIn")->Caption(), "and the");
    EXPECT_EQ(In<TLabel>("Amount", "lblOperator")->Caption(), "is between");
    EXPECT_EQ(In<TEdit>("Amount", "edtFirst")->Text(), "10");
    EXPECT_EQ(In<TEdit>("Amount", "edtSecond")->Text(), "20");
    EXPECT_EQ(In<TLabel>("Region", "lblOperator")->Caption(),
              "matches one of the values in this list:");
    EXPECT_EQ(In<TListBox>("Region", "lbxValues")->Items()->Count(), 2);
    // This operator takes no value, so the sentence ends with the operator and its full stop. The
    // panel is still the simple one, with its edit present but hidden.
    EXPECT_EQ(In<TLabel>("Note", "lblOperator")->Caption(), "is not blank.");
    EXPECT_FALSE(In<TEdit>("Note", "edtValue")->Visible());
    EXPECT_EQ(In<TCheckBox>("Note", "chkShowAll")->Caption(), "Show all values of the Note field.");
    // The sentence reads on: each label after the one before, the value after the operator.
    for (const char* field : {"Amount", "Region", "Note", "Customer"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(In<TLabel>(field, "lblField")->Left(),
                  RightOf(In<TLabel>(field, "lblLeadIn")) + 5);
        EXPECT_EQ(In<TLabel>(field, "lblOperator")->Left(),
                  RightOf(In<TLabel>(field, "lblField")) + 5);
    }
    EXPECT_EQ(In<TEdit>("Customer", "edtValue")->Left(),
              RightOf(In<TLabel>("Customer", "lblOperator")) + 5);
    // The second edit stands 10 after the "and" label, twice the gap used between the parts of the
    // sentence.
    EXPECT_EQ(In<TEdit>("Amount", "edtSecond")->Left(),
              RightOf(In<TLabel>("Amount", "lblAnd")) + 10);
    // A mandatory criterion has no show-all box, and the note below says what its mark means.
    EXPECT_FALSE(In<TCheckBox>("Customer", "chkShowAll")->Visible());
    EXPECT_TRUE(In<TShape>("Customer", "shpMandatory")->Visible());
    EXPECT_FALSE(In<TShape>("Amount", "shpMandatory")->Visible());
    EXPECT_TRUE(dialog->MandatoryLabel()->Visible());
    EXPECT_TRUE(dialog->MandatoryShape()->Visible());
    EXPECT_EQ(dialog->MandatoryLabel()->Caption(),
              "indicates that this search value must be entered.");
    EXPECT_EQ(dialog->Caption(), "Search");
    EXPECT_EQ(Window()->windowTitle(), "Search");
    EXPECT_TRUE(dialog->OkButton()->Default());

    // As tall as the panels, and between 438 and 1000 wide.
    EXPECT_EQ(dialog->ClientHeight(), 42 + 73 + 73 + 183 + 73);
    EXPECT_EQ(dialog->ClientWidth(), dialog->Notebook()->ContentWidth());
    EXPECT_GE(dialog->ClientWidth(), 438);
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    // The short wait lets pending layout and paint events run, so that the picture shows the
    // finished window. The result of save is not checked: the picture is for people to look at,
    // not part of the test.
    QTest::qWait(20);
    Window()->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog.png"));
}

TEST_F(AutoSearchDialog, TheDialogIsAtMost1000AndAtLeast438Wide) {
    // The alias is shown in place of the field name, so 120 wide letters push the content past the
    // upper limit. The content keeps its full width and only the window stops at 1000.
    Add("plOrders", "Code", soEqual)->SetFieldAlias(QString(120, u'W'));
    Open();
    ShowPanels();
    EXPECT_GT(dialog->Notebook()->ContentWidth(), 1000);
    EXPECT_EQ(dialog->ClientWidth(), 1000);
    // The dialog goes before the criterion it shows. The next Open replaces the pointer, so
    // TearDown frees just the second dialog.
    dialog->FreeForm();

    Criterion(0)->Free();
    // A blank test has no edit to show and "Id" is short, which keeps the content below 438 and
    // lets the lower limit decide.
    Add("plOrders", "Id", soBlank);
    Open();
    ShowPanels();
    EXPECT_LT(dialog->Notebook()->ContentWidth(), 438);
    EXPECT_EQ(dialog->ClientWidth(), 438);
}

TEST_F(AutoSearchDialog, TabsFollowTheStoredOrderAndAreFoundByTheirGroup) {
    // Groups as background printing hands them over: orders 2, 0, 1; two descriptions that
    // differ only in case.
    TOwned<TppAutoSearchGroups> source(NewObject<TppAutoSearchGroups>(nullptr));
    // The rows stand in an order that differs from their tab orders: Late belongs on tab 2, Name
    // on 0 and Amount on 1. Tabs made in list order would therefore be noticed.
    const struct {
        const char* description;
        int tabOrder;
        const char* field;
    } rows[] = {{"orders", 2, "Late"}, {"Items", 0, "Name"}, {"Orders", 1, "Amount"}};
    for (const auto& row : rows) {
        // The source owns its groups, while the criteria are made without an owner and attached to
        // their group by SetParent and AddField. The source has to outlive both dialogs below, as
        // the same list of group pointers is handed to each.
        auto* group = NewObject<TppAutoSearchGroup>(source.get());
        group->SetParent(source.get());
        group->SetDescription(QLatin1String(row.description));
        group->SetTabOrder(row.tabOrder);
        auto* c = NewObject<TppAutoSearchField>(nullptr);
        c->SetFieldName(QLatin1String(row.field));
        c->SetParent(group);
        group->AddField(c);
    }
    TList list;
    for (int g = 0; g < source->GroupCount(); ++g)
        list.Add(source->GetGroup(g));
    Open(false);
    dialog->SetAutoSearchGroups(&list);
    ShowPanels();

    TPageControl* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->Name(), "pgcGroups");
    ASSERT_EQ(tabs->PageCount(), 3);
    // Sorted by tab order, 0, 1, 2. "Orders" and "orders" remain two tabs, so neither sorting nor
    // lookup may treat descriptions that differ in case as one.
    EXPECT_EQ(tabs->Pages(0)->Caption(), "Items");
    EXPECT_EQ(tabs->Pages(1)->Caption(), "Orders");
    EXPECT_EQ(tabs->Pages(2)->Caption(), "orders");
    TList* groups = dialog->GetAutoSearchGroups();
    for (int g = 0; g < groups->Count(); ++g) {
        auto* group = static_cast<TppAutoSearchGroup*>(groups->Items(g));
        // The tab is looked up by the group itself, so the check holds whatever order the dialog
        // keeps its groups in, and equal-looking descriptions cannot be mixed up.
        const int tab = dialog->Notebook()->FindTab(group);
        EXPECT_EQ(group->TabOrder(), tab);
        // Each group's criterion sits on its own tab.
        EXPECT_EQ(
            dialog->Notebook()->BoxOf(dialog->Notebook()->PanelOf(group->GetField(0)))->Parent(),
            tabs->Pages(tab));
    }
    // Only a report being designed offers to move the tabs.
    EXPECT_EQ(dialog->Notebook()->TabMenu(), nullptr);
    EXPECT_EQ(tabs->PopupMenu(), nullptr);
    dialog->FreeForm();
    // The designing state must be on before the dialog builds its tabs, because the menu for
    // moving them is made along with them. That is why the first dialog is freed and a second one
    // opened.
    report->IncludeState(csDesigning);
    Open(false);
    dialog->SetAutoSearchGroups(&list);
    ShowPanels();
    tabs = Tabs();
    TPopupMenu* menu = dialog->Notebook()->TabMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(tabs->PopupMenu(), menu);
    ASSERT_EQ(menu->Items()->Count(), 2);
    TMenuItem* left = menu->Items()->Items(0);
    TMenuItem* right = menu->Items()->Items(1);
    EXPECT_EQ(left->Caption(), "Move Tab &Left");
    EXPECT_EQ(right->Caption(), "Move Tab &Right");
    // A right click on a tab: that tab, and the moves it allows.
    auto rightClickTab = [&](int tab) {
        QTabBar* bar = tabs->Widget()->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        const QPoint at = bar->tabRect(tab).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &event);
        ASSERT_NE(menu->PopupWidget(), nullptr);
        menu->PopupWidget()->close();
    };
    // The right click also makes the tab active, and the menu commands act on that one. The first
    // tab has nowhere to go on the left.
    rightClickTab(0);
    EXPECT_EQ(tabs->ActivePageIndex(), 0);
    EXPECT_FALSE(left->Enabled());
    EXPECT_TRUE(right->Enabled());
    // Items, Orders, orders becomes Orders, Items, orders. The moved tab stays active at its new
    // place, and the tab orders of both groups are rewritten: Orders gets 0 and Items gets 1.
    right->Click();
    EXPECT_EQ(tabs->Pages(1)->Caption(), "Items");
    EXPECT_EQ(tabs->ActivePageIndex(), 1);
    EXPECT_EQ(dialog->Notebook()->TabGroup(1)->TabOrder(), 1);
    EXPECT_EQ(dialog->Notebook()->TabGroup(0)->TabOrder(), 0);
    EXPECT_EQ(dialog->Notebook()->TabGroup(0)->Description(), "Orders");
    // The last tab is the mirror case, where only a move to the left is left open.
    rightClickTab(2);
    EXPECT_EQ(tabs->ActivePageIndex(), 2);
    EXPECT_TRUE(left->Enabled());
    EXPECT_FALSE(right->Enabled());
    report->ExcludeState(csDesigning);
}

TEST_F(AutoSearchDialog, OkChecksEveryValueAndStoresItNormalised) {
    struct Row {
        const char* why;
        TppSearchOperatorType op;
        TppDataType type;
        bool mandatory;
        QString first;
        QString second; // between only
        bool passes;
        QString stored; // when it passes; else the error shown
    };
    // A comma separates values in a stored expression. That is why 1,000 is stored as 1000 and a
    // text with a comma is put in quotes: unquoted, "Smith, John" would read back as two values.
    // The date 13/45/2026 fails with the month first or the day first, as 45 is neither.
    const Row rows[] = {
        {"between with both values", soBetween, dtInteger, false, "10", "20", true, "10,20"},
        {"between with neither", soBetween, dtInteger, false, "", "", true, ""},
        {"between with one value only", soBetween, dtInteger, false, "10", "", false,
         "Search value must be entered."},
        {"between, the second wrong", soBetween, dtDouble, false, "1", "x", false,
         "x is not a valid number."},
        {"thousands separators are not stored", soEqual, dtInteger, false, "1,000", "", true,
         "1000"},
        {"a comma in a text is kept in quotes", soEqual, dtString, false, "Smith, John", "", true,
         "\"Smith, John\""},
        {"no number", soGreaterThan, dtInteger, false, "12x", "", false,
         "12x is not a valid number."},
        {"no Boolean", soEqual, dtBoolean, false, "maybe", "", false,
         "Value must be either True or False."},
        {"a Boolean", soEqual, dtBoolean, false, "yes", "", true, "yes"},
        {"no date", soLessThan, dtDate, false, "13/45/2026", "", false,
         "13/45/2026 is not a valid date."},
        {"mandatory and empty", soEqual, dtString, true, "", "", false,
         "Search value must be entered."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        TppAutoSearchField* c =
            Add("plOrders", "Amount", row.op, row.type, QStringLiteral("old"), row.mandatory);
        // Replaces the "old" given at creation with a value that no passing row stores. After a
        // refused OK it must still be there, and after an accepted one it must be gone.
        c->SetSearchExpression(QStringLiteral("9,9"));
        Open();
        ShowPanels();
        const bool between = row.op == soBetween;
        // Typing happens for empty rows too, since the edits may start with the values of the
        // stored "9,9" and have to be cleared.
        Type("Amount", between ? "edtFirst" : "edtValue", row.first);
        if (between) Type("Amount", "edtSecond", row.second);
        // Emptying an edit can tick the show-all box by itself. Unticking it here makes each row
        // be judged by its values and not let through by the box.
        In<TCheckBox>("Amount", "chkShowAll")->SetChecked(false);
        PressOk();
        auto* error = In<TLabel>("Amount", "lblError");
        auto* bullet = In<TShape>("Amount", "shpError");
        if (row.passes) {
            EXPECT_EQ(dialog->ModalResult(), mrOk);
            EXPECT_EQ(c->SearchExpression(), row.stored);
            EXPECT_FALSE(error->Visible());
            EXPECT_FALSE(bullet->Visible());
        } else {
            // A refused OK leaves the result at mrNone, which in a modal loop keeps the dialog
            // open.
            EXPECT_EQ(dialog->ModalResult(), mrNone);
            EXPECT_EQ(error->Caption(), row.stored);
            EXPECT_TRUE(error->Visible());
            EXPECT_TRUE(bullet->Visible());
            EXPECT_LE(RightOf(error), Panel("Amount")->Width()) << "seen whole";
            // Nothing reached the report.
            EXPECT_EQ(c->SearchExpression(), QStringLiteral("9,9"));
        }
        // The dialog goes before its criterion, and the pointer is cleared so that TearDown does
        // not free it again after the last row. The criterion goes too: a leftover one on Amount
        // would be the first that PanelFor finds in the next round.
        dialog->FreeForm();
        dialog = nullptr;
        c->Free();
    }
}

TEST_F(AutoSearchDialog, ListValuesAreAddedOnceRemovedAndKeepTheirCommas) {
    TppAutoSearchField* c = Add("plOrders", "Region", soInList, dtString, {}, true);
    Add("plOrders", "Qty", soInList, dtInteger);
    Open();
    ShowPanels();
    // Mandatory with an empty list: the dialog stays, the message under the list.
    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    // The same dialog serves the whole test, so these pointers stay valid after the failed OK and
    // show the later changes to the list.
    auto* list = In<TListBox>("Region", "lbxValues");
    auto* error = In<TLabel>("Region", "lblError");
    EXPECT_EQ(error->Caption(), "Search value must be entered.");
    EXPECT_GT(error->Top(), BottomOf(list));
    EXPECT_EQ(In<TShape>("Region", "shpError")->Left(), RightOf(list) + 3);

    // Four values are typed but North comes twice, so three entries remain: North, then "South,
    // East" as one entry in spite of its comma, then West. The edit is emptied after the refused
    // duplicate as well, ready for the next value.
    for (const QString& value : {QStringLiteral("North"), QStringLiteral("South, East"),
                                 QStringLiteral("North"), QStringLiteral("West")}) {
        Type("Region", "edtItem", value);
        QTest::mouseClick(In<TSpeedButton>("Region", "btnAdd")->Widget(), Qt::LeftButton);
        EXPECT_TRUE(In<TEdit>("Region", "edtItem")->Text().isEmpty());
    }
    ASSERT_EQ(list->Items()->Count(), 3);
    // The entry added last is selected, here West at index 2.
    EXPECT_EQ(list->ItemIndex(), 2);
    // Removing North moves the others up, and the selection has to stay on a real entry: "South,
    // East", now at index 0.
    list->SetItemIndex(0);
    QTest::mouseClick(In<TSpeedButton>("Region", "btnRemove")->Widget(), Qt::LeftButton);
    EXPECT_EQ(list->Items()->Count(), 2);
    EXPECT_EQ(list->Items()->Strings(list->ItemIndex()), "South, East");

    // A number is checked before it joins, and joins without its separators.
    Type("Qty", "edtItem", QStringLiteral("abc"));
    QTest::mouseClick(In<TSpeedButton>("Qty", "btnAdd")->Widget(), Qt::LeftButton);
    EXPECT_EQ(In<TListBox>("Qty", "lbxValues")->Items()->Count(), 0);
    EXPECT_EQ(In<TLabel>("Qty", "lblError")->Caption(), "abc is not a valid number.");
    Type("Qty", "edtItem", QStringLiteral("2,500"));
    QTest::mouseClick(In<TSpeedButton>("Qty", "btnAdd")->Widget(), Qt::LeftButton);

    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    // The quotes keep the comma inside the first value. Read back, the expression gives two
    // values; split at each comma it would give three.
    EXPECT_EQ(c->SearchExpression(), "\"South, East\",West");
    ASSERT_EQ(c->GetValueCount(), 2);
    EXPECT_EQ(c->GetValues(0).AsString(), "South, East");
    EXPECT_EQ(Criterion(1)->GetFirstValue().AsInteger(), 2500);
}

TEST_F(AutoSearchDialog, AFailingPanelMarksItsTabAndShowsIt) {
    TppTestPipeline* orders = Make("plOrders", {{"Amount", dtInteger}}, {});
    TppTestPipeline* items = Make("plItems", {{"Name"}}, {});
    // The user names of the pipelines become the captions of the tabs, which is how the test finds
    // the right tab below.
    orders->SetUserName(QStringLiteral("Orders"));
    items->SetUserName(QStringLiteral("Items"));
    Add("plOrders", "Amount", soEqual, dtInteger, {}, true);
    // An optional criterion left empty on the same tab: it must not hold the dialog back once
    // Amount has its value.
    Add("plOrders", "Total", soEqual, dtInteger);
    Add("plItems", "Name", soEqual);
    Open();
    ShowPanels();
    TPageControl* tabs = Tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->PageCount(), 2);
    // The order of the tabs is not part of this test, so the Orders tab is looked up. The other
    // tab is then brought to the front, so that the jump to the failing one can be seen.
    const int ordersTab = tabs->Pages(0)->Caption() == "Orders" ? 0 : 1;
    tabs->SetActivePageIndex(1 - ordersTab);

    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    // Index 0 is the one image in the list, the error mark; -1 means that the tab has no image.
    EXPECT_EQ(tabs->Pages(ordersTab)->ImageIndex(), 0);
    EXPECT_EQ(tabs->Pages(1 - ordersTab)->ImageIndex(), -1);
    EXPECT_EQ(tabs->Images(), dialog->Notebook()->TabImages());
    EXPECT_EQ(tabs->Images()->Count(), 1);
    // The red error bullet on the tab.
    QTabBar* bar = tabs->Widget()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // The mark is drawn five by five, so (2, 2) is its middle pixel, away from smoothed edges.
    // Wide limits for red and green leave room for small differences in drawing.
    const QImage mark = bar->tabIcon(ordersTab).pixmap(5, 5).toImage();
    ASSERT_FALSE(mark.isNull());
    EXPECT_GT(mark.pixelColor(2, 2).red(), 200);
    EXPECT_LT(mark.pixelColor(2, 2).green(), 60);
    EXPECT_TRUE(bar->tabIcon(1 - ordersTab).isNull());
    EXPECT_EQ(tabs->ActivePageIndex(), ordersTab);
    QTest::qWait(20); // the layouts settle as they do in the modal loop
    // Checked with the error message showing: the window has to be large enough for the panels and
    // their message without scrolling.
    for (auto* box : Window()->findChildren<QScrollArea*>())
        EXPECT_FALSE(box->horizontalScrollBar()->isVisible() ||
                     box->verticalScrollBar()->isVisible());
    Window()->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog-tabs.png"));

    Type("Amount", "edtValue", QStringLiteral("5"));
    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    // The second OK checks everything afresh and takes the mark off the tab that now passes, in
    // the page control and in the Qt tab bar.
    EXPECT_EQ(tabs->Pages(ordersTab)->ImageIndex(), -1);
    EXPECT_TRUE(bar->tabIcon(ordersTab).isNull());
    EXPECT_EQ(Criterion(0)->SearchExpression(), "5");
}

TEST_F(AutoSearchDialog, ShowAllFollowsTheEditAndAClickOnTheEditClearsIt) {
    TppAutoSearchField* c = Add("plOrders", "Amount", soEqual, dtInteger);
    c->SetShowAllValues(true);
    Open();
    ShowPanels();
    auto* box = In<TCheckBox>("Amount", "chkShowAll");
    auto* edit = In<TEdit>("Amount", "edtValue");
    // Clicking the Qt widget toggles the box as the user does, while SetChecked further down sets
    // it from code.
    auto* boxWidget = static_cast<QAbstractButton*>(box->Widget());
    EXPECT_TRUE(box->Checked());
    EXPECT_FALSE(edit->Enabled());
    EXPECT_FALSE(edit->Widget()->isEnabled());
    EXPECT_FALSE(In<TLabel>("Amount", "lblField")->Enabled());

    // A click on the greyed edit means a value is wanted.
    QTest::mouseClick(edit->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(box->Checked());
    EXPECT_TRUE(edit->Enabled());
    // Real focus needs an active window, which a test run without a window manager may never get.
    // Either outcome is accepted here, and the dialog's own record of the active control is
    // checked without condition.
    EXPECT_TRUE(edit->Focused() || !Window()->isActiveWindow());
    EXPECT_EQ(dialog->ActiveControl(), edit->Widget());

    // The first click ticks the box and greys the edit; the second unticks it and opens the edit
    // for typing again.
    boxWidget->click();
    EXPECT_FALSE(edit->Enabled());
    boxWidget->click();
    QTest::keyClicks(edit->Widget(), QStringLiteral("7"));
    EXPECT_FALSE(box->Checked());
    // Deleting the only character ticks the box, but unlike a click on the box it must not disable
    // the edit, or the user could not type the next character.
    QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(edit->Enabled()) << "typing goes on in the edit";
    QTest::keyClicks(edit->Widget(), QStringLiteral("8"));
    EXPECT_FALSE(box->Checked());
    // Leaving the edit with the value 8 in it must not bring the tick back.
    QTest::keyClick(edit->Widget(), Qt::Key_Tab);
    EXPECT_FALSE(box->Checked());

    box->SetChecked(true);
    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_TRUE(c->ShowAllValues());
}

TEST_F(AutoSearchDialog, CancelWritesNothingEvenAfterAFailedOk) {
    TppAutoSearchField* a = Add("plOrders", "Amount", soEqual, dtInteger, QStringLiteral("1"));
    TppAutoSearchField* b = Add("plOrders", "Name", soEqual, dtString, QStringLiteral("Lee"), true);
    Open();
    ShowPanels();
    // One good and one missing value: OK has to check all panels before it writes anything, or
    // Amount would already hold 42 when Name is refused and Cancel could no longer leave it at 1.
    Type("Amount", "edtValue", QStringLiteral("42"));
    Type("Name", "edtValue", {});
    PressOk(); // Amount passes, Name does not
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    Press(dialog->CancelButton());
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    EXPECT_EQ(a->SearchExpression(), "1");
    EXPECT_EQ(b->SearchExpression(), "Lee");
}

// The edits' values follow the dialogs' one way of taking typed values: a value that does not
// suit its field shows its error as soon as the edit is left; OK refused for it sends the
// keyboard back there; after Escape a late focus change takes nothing and the dialog stays
// cancelled.
TEST_F(AutoSearchDialog, AValueIsCheckedAsItsEditIsLeftAndEscapeStaysACancel) {
    TppAutoSearchField* amount = Add("plOrders", "Amount", soEqual, dtInteger, QStringLiteral("1"));
    Add("plOrders", "Name", soEqual);
    Open();
    // Only the panels are made here; ShowModal shows the window itself.
    dialog->CreateSearchPanels();
    ErrorBoxes boxes;
    // Expectations inside the lambda prove nothing if it never runs. The flag is set at its end
    // and checked after the loop.
    bool checked = false;
    ModalDriver user([&](QWidget* window) {
        auto* edit = In<TEdit>("Amount", "edtValue");
        auto* other = In<TEdit>("Name", "edtValue");
        auto* error = In<TLabel>("Amount", "lblError");
        TypeInto(edit, QStringLiteral("12x"));
        // Moving the keyboard to the other edit is what starts the check of the value just typed.
        other->SetFocus();
        EXPECT_TRUE(error->Visible());
        EXPECT_EQ(error->Caption(), "12x is not a valid number.");
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        // OK sends the keyboard back to the refused value.
        Press(dialog->OkButton());
        EXPECT_EQ(dialog->ModalResult(), mrNone);
        EXPECT_EQ(dialog->ActiveControl(), edit->Widget());
        // A corrected value takes its error away as soon as the edit is left, without another OK.
        TypeInto(edit, QStringLiteral("12"));
        other->SetFocus();
        EXPECT_FALSE(error->Visible());

        // A wrong value is still waiting in the edit when Escape comes. The focus change after it
        // would normally check that value and show an error, but a cancelled dialog must neither
        // do so nor lose its result.
        TypeInto(edit, QStringLiteral("zz"));
        QTest::keyClick(window, Qt::Key_Escape);
        other->SetFocus(); // the window is activated late
        EXPECT_EQ(dialog->ModalResult(), mrCancel);
        EXPECT_FALSE(error->Visible());
        checked = true;
        dialog->SetModalResult(mrCancel); // ends the loop whatever happened
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(checked);
    // Errors belong in the panel's own label, so no message box may have come up on the way.
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The 12 passed its check as the edit was left, yet it reached only the panel; the criterion
    // is written on an accepted OK alone.
    EXPECT_EQ(amount->SearchExpression(), "1");
}

// Every library text marked, in a module of the custom language for the printing texts, in
// force while it lives.
class TMarkedPrintTexts {
public:
    // The constructor writes the module into a temporary directory and points RL_LANGUAGE_DIR
    // there, keeping the old value. It does not switch the language: the test does that with
    // SetLanguage(lgCustom).
    TMarkedPrintTexts() : saved_(qgetenv("RL_LANGUAGE_DIR")) {
        QFile module(dir_.filePath(QStringLiteral("qxPrint.cst")));
        EXPECT_TRUE(module.open(QIODevice::WriteOnly));
        for (const TppLibraryText& t : ppLibraryTexts()) {
            // The module's escapes.
            QString text = QString(Open) + QString::fromUtf16(t.Text) + Close;
            // Backslashes are doubled first. Done last, the step would also double the ones just
            // added for line breaks and tabs, and a line break would read back as a backslash and
            // an n.
            text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                .replace(QLatin1Char('\n'), QLatin1String("\\n"))
                .replace(QLatin1Char('\t'), QLatin1String("\\t"));
            // One text per line: its number, a tab, the text. This is why tabs and line breaks
            // within a text have to be escaped above.
            module.write(QString::number(t.Number).toUtf8() + '\t' + text.toUtf8() + '\n');
        }
        // Closing writes out what is buffered, so the module is complete before the variable leads
        // anyone to it.
        module.close();
        qputenv("RL_LANGUAGE_DIR", dir_.path().toUtf8());
    }
    ~TMarkedPrintTexts() {
        // The default language returns first, while the module's directory still exists; the
        // members, and the directory with them, go only after this body.
        ppResourceManager()->SetLanguage(lgDefault);
        qputenv("RL_LANGUAGE_DIR", saved_);
    }
    // A copy would switch the language and restore the variable a second time when it goes.
    TMarkedPrintTexts(const TMarkedPrintTexts&) = delete;
    TMarkedPrintTexts& operator=(const TMarkedPrintTexts&) = delete;

    // The text with its marked parts and the names given taken out: what no module changed.
    static QString Unmarked(QString text, const QStringList& names) {
        // An opening mark, anything but a closing mark, then the closing mark. A marked "and the"
        // followed by Amount comes out empty when Amount is among the names, while an unmarked "is
        // blank" would leave "isblank". Spaces and punctuation are dropped, so a full stop added
        // by a panel does not count.
        static const QRegularExpression marked(QStringLiteral("\u27E6[^\u27E7]*\u27E7"));
        text.remove(marked);
        for (const QString& name : names)
            text.remove(name);
        return text.remove(QRegularExpression(QStringLiteral("[^\\w]"))).trimmed();
    }

    // The pattern in Unmarked repeats these two code points, so a change here has to be made there
    // as well.
    static inline const QChar Open{0x27E6};
    static inline const QChar Close{0x27E7};

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// The dialog is up with its panels when the language changes: every caption is taken again
// (the tab menu's too), the controls follow the longer texts, and the content is measured
// again; back in the default language the texts are the library's own.
TEST_F(AutoSearchDialog, TheLanguageStepCaptionsEveryControlAgainAndPlacesThemByTheirTexts) {
    TppTestPipeline* orders = Make("plOrders", {{"Amount", dtInteger}}, {});
    TppTestPipeline* items = Make("plItems", {{"Name"}}, {});
    orders->SetUserName(QStringLiteral("Orders"));
    items->SetUserName(QStringLiteral("Items"));
    Add("plOrders", "Amount", soBetween, dtInteger, {}, true);
    Add("plOrders", "Region", soInList);
    Add("plItems", "Note", soNotBlank);
    Add("plItems", "Name", soLike);
    // Needed while the dialog is built, so that the tab menu exists and its captions can be
    // checked too. The menu stays when the state is taken back after ShowPanels.
    report->IncludeState(csDesigning);
    Open();
    ShowPanels();
    report->ExcludeState(csDesigning);
    // Amount is mandatory and empty, so OK is refused, its message appears, and its tab comes to
    // the front with the mark.
    PressOk(); // a message in the language before
    ASSERT_TRUE(In<TLabel>("Amount", "lblError")->Visible());
    ASSERT_EQ(Tabs()->ActivePage()->ImageIndex(), 0);
    const int widthBefore = dialog->Notebook()->ContentWidth();

    TMarkedPrintTexts marked;
    // Two steps: the resource manager changes the texts, then the dialog is told to take its
    // captions again. The dialog was built before either, so each marked caption below was
    // replaced and not made anew.
    ASSERT_TRUE(ppResourceManager()->SetLanguage(lgCustom));
    dialog->SetLanguageIndex(lgCustom);
    // Field names are data and stay unmarked inside captions such as the one of the show-all box,
    // so they are taken out before looking for words that were missed.
    const QStringList data{QStringLiteral("Amount"), QStringLiteral("Region"),
                           QStringLiteral("Note"), QStringLiteral("Name")};
    QStringList captions{dialog->Caption(), Window()->windowTitle(),
                         dialog->MandatoryLabel()->Caption(), dialog->OkButton()->Caption(),
                         dialog->CancelButton()->Caption()};
    for (int i = 0; i < dialog->Notebook()->TabMenu()->Items()->Count(); ++i)
        captions << dialog->Notebook()->TabMenu()->Items()->Items(i)->Caption();
    for (TppAutoSearchPanel* panel : dialog->Notebook()->Panels())
        for (int i = 0; i < panel->ComponentCount(); ++i) {
            // The field label holds a bare field name and the error label a message that is no
            // longer shown, so neither has a library text to check.
            const QString name = panel->Components(i)->Name();
            if (auto* label = dynamic_cast<TLabel*>(panel->Components(i)))
                if (name != "lblField" && name != "lblError") captions << label->Caption();
            if (auto* box = dynamic_cast<TCheckBox*>(panel->Components(i)))
                captions << box->Caption();
            if (auto* button = dynamic_cast<TSpeedButton*>(panel->Components(i)))
                captions << button->Caption();
        }
    // The dialog's five, the menu's two; the between, in-list, blank and simple panels'.
    EXPECT_EQ(captions.size(), 5 + 2 + 4 + 5 + 3 + 3) << captions.join(u'|').toStdString();
    for (const QString& caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_TRUE(caption.contains(TMarkedPrintTexts::Open));
        EXPECT_EQ(TMarkedPrintTexts::Unmarked(caption, data), QString());
    }
    // The full stop stands outside the marks: the panel adds it and it is not part of the library
    // text.
    EXPECT_EQ(In<TLabel>("Note", "lblOperator")->Caption(), TMarkedPrintTexts::Open +
                                                                QStringLiteral("is not blank") +
                                                                TMarkedPrintTexts::Close + u'.');
    // The message of the language before is gone with it, and the mark on its tab.
    EXPECT_FALSE(In<TLabel>("Amount", "lblError")->Visible());
    for (int tab = 0; tab < Tabs()->PageCount(); ++tab)
        EXPECT_EQ(Tabs()->Pages(tab)->ImageIndex(), -1);
    // The sentences and the value controls follow the longer texts.
    for (const char* field : {"Amount", "Region", "Name"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(In<TLabel>(field, "lblOperator")->Left(),
                  RightOf(In<TLabel>(field, "lblField")) + 5);
    }
    EXPECT_EQ(In<TEdit>("Name", "edtValue")->Left(),
              RightOf(In<TLabel>("Name", "lblOperator")) + 5);
    EXPECT_EQ(In<TEdit>("Amount", "edtFirst")->Left(),
              RightOf(In<TLabel>("Amount", "lblOperator")) + 5);
    EXPECT_EQ(In<TEdit>("Amount", "edtSecond")->Left(),
              RightOf(In<TLabel>("Amount", "lblAnd")) + 10);
    // A minimum and not an exact gap: the list has to clear the Add button by 10 but may stand
    // further right.
    EXPECT_GE(In<TListBox>("Region", "lbxValues")->Left(),
              RightOf(In<TSpeedButton>("Region", "btnAdd")) + 10);
    EXPECT_GT(dialog->Notebook()->ContentWidth(), widthBefore);
    // The lower limit of 438 is left out of this formula, so it holds as long as the marked
    // content is at least that wide.
    EXPECT_EQ(dialog->ClientWidth(), std::min(dialog->Notebook()->ContentWidth(), 1000));
    QTest::qWait(20);
    Window()->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog-marked.png"));

    ASSERT_TRUE(ppResourceManager()->SetLanguage(lgDefault));
    dialog->SetLanguageIndex(lgDefault);
    EXPECT_EQ(dialog->Caption(), "Search");
    EXPECT_EQ(In<TLabel>("Region", "lblLeadIn")->Caption(), "and the");
    EXPECT_EQ(In<TSpeedButton>("Region", "btnAdd")->Caption(), "Add to list");
    EXPECT_EQ(dialog->Notebook()->TabMenu()->Items()->Items(1)->Caption(), "Move Tab &Right");
    // Returning to the old width shows that the content is measured anew each time and can shrink
    // as well as grow.
    EXPECT_EQ(dialog->Notebook()->ContentWidth(), widthBefore);
}

TEST_F(AutoSearchDialog, TheReportAsksThroughTheRegisteredDialogAndHearsOfTheValues) {
    TppAutoSearchField* c =
        Add("plOrders", "Amount", soGreaterThan, dtInteger, QStringLiteral("1"));
    report->SetShowAutoSearchDialog(true);
    int heard = 0;
    report->OnGetAutoSearchValues =
        TNotifyEvent::FromFunction([&heard](TObject*) { ++heard; }, report);
    // Cancel comes first on purpose: the criterion must still hold the original 1 afterwards, and
    // the counter must still be 0, before OK stores 2000 and raises it to 1.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        // The driver has to be in place before the dialog is asked for, because
        // DisplayAutoSearchDialog does not return until the modal loop ends.
        ModalDriver user([this, ok](QWidget* window) {
            auto* shown = dynamic_cast<TppAutoSearchDialog*>(report->AutoSearchDialog());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->Widget(), window);
            TypeInto(ControlOf<TEdit>(shown, "Amount", "edtValue"), QStringLiteral("2,000"));
            Press(ok ? shown->OkButton() : shown->CancelButton());
        });
        EXPECT_EQ(report->DisplayAutoSearchDialog(), ok);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(c->SearchExpression(), ok ? "2000" : "1");
        EXPECT_EQ(heard, ok ? 1 : 0);
        // The report gives out the dialog only while it asks; once answered, by OK or Cancel, it
        // is gone.
        EXPECT_EQ(report->AutoSearchDialog(), nullptr);
    }
    // The description is put together from the stored value, so it shows 2000 without the
    // separator that was typed.
    EXPECT_EQ(report->AutoSearchDescription(),
              "Show all data where the Amount is greater than 2000");
}

// --- the report's own step, as the user meets it in the preview ------------------------------

using AutoSearchInThePreview = PreviewReportTest;

// A report of 60 numbered records with a between criterion on the number, printed to the
// screen: the report asks before its preview comes, the preview shows only the records asked
// for, and its search button asks again with the values given before.
TEST_F(AutoSearchInThePreview, TheReportAsksBeforeThePreviewAndAgainFromItsSearchButton) {
    UseRecords(60);
    auto* records = dynamic_cast<TppTestPipeline*>(report->DataPipeline());
    ASSERT_NE(records, nullptr);
    auto* between = dynamic_cast<TppAutoSearchField*>(report->CreateAutoSearchCriteria(
        QStringLiteral("Records"), QStringLiteral("No"), soBetween, QStringLiteral("1,60"), true));
    ASSERT_NE(between, nullptr);
    between->SetDataType(dtInteger);
    report->SetShowAutoSearchDialog(true);
    report->OnGetAutoSearchValues = TNotifyEvent::FromFunction(
        [&](TObject*) {
            // The handler builds the records from the range, both ends included: 10 to 20 gives 11
            // rows, 30 to 59 gives 30. It reads the criterion, so it depends on the values being
            // written before it is called.
            std::vector<TppTestPipeline::Row> rows;
            for (int i = between->GetValues(0).AsInteger(); i <= between->GetValues(1).AsInteger();
                 ++i)
                rows.push_back({Variant(i)});
            records->SetRecords(rows);
        },
        report);
    // The user gives the values asked for and presses OK, or Escape.
    auto answer = [this](const QString& first, const QString& second, QStringList* shown) {
        // The two texts and the pointer are captured by value, because the answer runs later,
        // inside the modal loop, when the parameters of the outer call are gone. An empty first
        // value stands for Escape.
        return [=, this](QWidget* window) {
            auto* asked = dynamic_cast<TppAutoSearchDialog*>(report->AutoSearchDialog());
            ASSERT_NE(asked, nullptr);
            ASSERT_EQ(asked->Widget(), window);
            auto* from = ControlOf<TEdit>(asked, "No", "edtFirst");
            auto* to = ControlOf<TEdit>(asked, "No", "edtSecond");
            *shown = QStringList{from->Text(), to->Text()};
            if (first.isEmpty()) {
                QTest::keyClick(window, Qt::Key_Escape);
                return;
            }
            TypeInto(from, first);
            TypeInto(to, second);
            Press(asked->OkButton());
        };
    };
    QStringList shown;
    {
        // The driver waits before Print starts, as Print stops at the dialog. The block ends its
        // life before the next driver is made.
        ModalDriver user(answer(QStringLiteral("10"), QStringLiteral("20"), &shown));
        report->Print();
        EXPECT_TRUE(user.Done());
    }
    // The preview exists only once the dialog has been accepted, so its window can be fetched no
    // earlier than here.
    window = dynamic_cast<TppPrintPreview*>(report->PreviewForm());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(shown, (QStringList{"1", "60"}));
    EXPECT_EQ(records->RecordTotal(), 11);
    // All 11 records fit on the first page, so each has been generated once. The counter keeps
    // adding up over later runs.
    EXPECT_EQ(recordsPrinted, 11);
    TSpeedButton* search = Controller()->ToolButton(1);
    ASSERT_TRUE(search->Visible());

    // From the search button: the values given before, then others; the preview follows.
    {
        ModalDriver user(answer(QStringLiteral("30"), QStringLiteral("59"), &shown));
        QTest::mouseClick(search->Widget(), Qt::LeftButton);
        EXPECT_TRUE(user.Done());
    }
    EXPECT_EQ(shown, (QStringList{"10", "20"}));
    EXPECT_EQ(between->SearchExpression(), "30,59");
    EXPECT_EQ(records->RecordTotal(), 30);
    // The first page of the new records (the band may start the record that does not fit).
    const int printed = recordsPrinted;
    // The 11 of the first run are taken off the running count. Thirty records were selected, but
    // only those of the page being shown are generated, hence 24 or 25.
    EXPECT_GE(printed - 11, 24);
    EXPECT_LE(printed - 11, 25);
    EXPECT_EQ(report->AutoSearchDialog(), nullptr);

    // Escape: nothing changes and nothing is generated again.
    {
        ModalDriver user(answer(QString(), QString(), &shown));
        QTest::mouseClick(search->Widget(), Qt::LeftButton);
        EXPECT_TRUE(user.Done());
    }
    // The values are noted before Escape is pressed, so this still proves that the third dialog
    // started from the last accepted ones.
    EXPECT_EQ(shown, (QStringList{"30", "59"}));
    EXPECT_EQ(between->SearchExpression(), "30,59");
    // An unchanged count means that the cancelled search did not generate the page again.
    EXPECT_EQ(recordsPrinted, printed);
}

// --- a real job ----------------------------------------------------------------------------

TEST_F(AutoSearchDialog, APrintedReportHoldsOnlyTheRecordsTheUserAskedFor) {
    TMarginsQueue queue;
    if (queue.Name().isEmpty())
        GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
    device->SetPublisher(nullptr);
    const QString regions[] = {QStringLiteral("North"), QStringLiteral("South"),
                               QStringLiteral("East"), QStringLiteral("West")};
    std::vector<TppTestPipeline::Row> all;
    // The region follows the remainder by four: 1 gives South, 2 East, 3 West and 0 North, so
    // number 6 becomes Order06-East. Two digits and the dash give each order a key that cannot be
    // found inside another.
    for (int i = 1; i <= 40; ++i)
        all.push_back(
            {Variant(i),
             Variant(QStringLiteral("Order%1-").arg(i, 2, 10, QLatin1Char('0')) + regions[i % 4])});
    TppTestPipeline* orders = Make("plOrders", {{"No", dtInteger}, {"Text"}}, all);
    report->SetDataPipeline(orders);
    auto* text = NewObject<TppDBText>(form.get());
    text->SetName(QStringLiteral("Text"));
    text->SetBand(Band(ppbtDetail, 6000));
    text->SetDataPipeline(orders);
    text->SetDataField(QStringLiteral("Text"));
    text->SetBounds(0, 0, 80000, 5000);
    queue.Receive(report);

    TppAutoSearchField* no = Add("plOrders", "No", soBetween, dtInteger, {}, true);
    TppAutoSearchField* region = Add("plOrders", "Region", soInList);
    report->SetShowAutoSearchDialog(true);
    // The report's handler filters the records by the values given.
    report->OnGetAutoSearchValues = TNotifyEvent::FromFunction(
        [&](TObject*) {
            const int from = no->GetValues(0).AsInteger();
            const int to = no->GetValues(1).AsInteger();
            QStringList wanted;
            // An in-list criterion can hold several values, so they are collected before the
            // records are looked at.
            for (int i = 0; i < region->GetValueCount(); ++i)
                wanted << region->GetValues(i).AsString();
            std::vector<TppTestPipeline::Row> rows;
            // The filter starts from the full list and not from what the pipeline holds, so a
            // second search would not be limited by the first.
            for (const auto& row : all) {
                const int n = row[0].AsInteger();
                // Takes all after the first dash: "Order06-East" gives "East". The pipeline has no
                // Region field, so the criterion is matched against this part of the text.
                const QString r = row[1].AsString().section(u'-', 1);
                // With show-all set, the list of wanted regions does not count and only the range
                // of numbers decides.
                if (n >= from && n <= to && (region->ShowAllValues() || wanted.contains(r)))
                    rows.push_back(row);
            }
            orders->SetRecords(rows);
        },
        report);

    ModalDriver user([&](QWidget* window) {
        auto* shown = dynamic_cast<TppAutoSearchDialog*>(report->AutoSearchDialog());
        ASSERT_NE(shown, nullptr);
        auto* item = ControlOf<TEdit>(shown, "Region", "edtItem");
        auto* add = ControlOf<TSpeedButton>(shown, "Region", "btnAdd");
        ASSERT_TRUE(item && add);
        TypeInto(ControlOf<TEdit>(shown, "No", "edtFirst"), QStringLiteral("5"));
        TypeInto(ControlOf<TEdit>(shown, "No", "edtSecond"), QStringLiteral("30"));
        for (const char* r : {"North", "East"}) {
            TypeInto(item, QLatin1String(r));
            QTest::mouseClick(add->Widget(), Qt::LeftButton);
        }
        // Taken before OK is pressed, while the window is still up with both numbers and both
        // regions in it.
        window->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog-filled.png"));
        Press(shown->OkButton());
    });
    report->Print();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(no->SearchExpression(), "5,30");
    EXPECT_EQ(region->SearchExpression(), "North,East");

    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString printed = PdfPageTexts(pdf).join(u'\n');
    QStringList expected;
    // Worked out from the rule for the regions and not through the handler: remainders 0 and 2 are
    // North and East, which between 5 and 30 leaves the even numbers from 6 to 30, 13 orders.
    for (int i = 5; i <= 30; ++i)
        if (i % 4 == 0 || i % 4 == 2)
            expected << QStringLiteral("Order%1-").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 40; ++i) {
        const QString key = QStringLiteral("Order%1-").arg(i, 2, 10, QLatin1Char('0'));
        // Compares in both directions for all 40 orders: a selected order missing from the paper
        // fails just as one printed without being asked for.
        EXPECT_EQ(printed.contains(key), expected.contains(key)) << key.toStdString();
    }
    // The keys above stop at the dash, so these two check that the region is printed with its
    // number.
    EXPECT_TRUE(printed.contains(QStringLiteral("Order06-East")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Order08-North")));
}

} // namespace
