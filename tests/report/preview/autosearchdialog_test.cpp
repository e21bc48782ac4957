// The auto-search dialog on a real report's criteria: panels that suit the operator, tabs per
// pipeline in their stored order, validation that keeps the dialog open and marks the tab,
// values written back only on OK, and a report whose records are filtered by the values
// typed and printed to the private print server.

#include "devices_fixtures.h"

#include "platform/ui/application.h"
#include "report/components/data/dbtext.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/engine/autosearch/autosearchgroups.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/printer.h"
#include "report/foundation/printersetup.h"
#include "report/model/report/report.h"
#include "report/preview/autosearch/autosearchdialog.h"
#include "report/preview/autosearch/autosearchpanels.h"
#include "tests/support/modal_driver.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <class W> W* Child(QWidget* root, const QString& name) {
    auto* widget = root->findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

class AutoSearchDialog : public DeviceReportTest {
protected:
    void TearDown() override {
        if (dialog) dialog->FreeForm();
        DeviceReportTest::TearDown();
    }
    TppAutoSearchField* Add(const char* pipeline, const char* field, TppSearchOperatorType op,
                            TppDataType type = dtString, const QString& expression = {},
                            bool mandatory = false) {
        auto* c = dynamic_cast<TppAutoSearchField*>(report->CreateAutoSearchCriteria(
            QLatin1String(pipeline), QLatin1String(field), op, expression, mandatory));
        EXPECT_NE(c, nullptr) << "the preview's start-up gives reports the criterion class";
        if (c) c->SetDataType(type);
        return c;
    }
    TppAutoSearchField* Criterion(int index) const {
        return dynamic_cast<TppAutoSearchField*>(report->AutoSearchFields(index));
    }
    // The dialog as the report makes and fills it, shown without a modal loop.
    TppAutoSearchDialog* Open(bool addFields = true) {
        dialog = dynamic_cast<TppAutoSearchDialog*>(
            ppCreateDialog<TppCustomAutoSearchDialog>(Application()));
        EXPECT_NE(dialog, nullptr);
        dialog->SetReport(report);
        dialog->AutoSearchReport = report;
        if (addFields) dialog->AddAutoSearchFields();
        return dialog;
    }
    void ShowPanels() {
        dialog->CreateSearchPanels();
        dialog->Show();
    }
    QWidget* Window() const { return dialog->Widget(); }
    QWidget* Panel(const char* field) const {
        return Child<QWidget>(Window(), QStringLiteral("pnl") + QLatin1String(field));
    }
    template <class W> W* In(const char* field, const char* name) const {
        return Child<W>(Panel(field), QLatin1String(name));
    }
    void Type(const char* field, const char* edit, const QString& text) const {
        auto* line = In<QLineEdit>(field, edit);
        line->setFocus();
        line->clear();
        QTest::keyClicks(line, text);
    }
    void PressOk() const { Child<QPushButton>(Window(), QStringLiteral("btnOK"))->click(); }

    TppAutoSearchDialog* dialog = nullptr;
};

TEST_F(AutoSearchDialog, OnePipelineShowsOnePanelPerCriterionSuitedToItsOperator) {
    Add("plOrders", "Amount", soBetween, dtInteger, QStringLiteral("10,20"));
    Add("plOrders", "Region", soInList, dtString, QStringLiteral("North,West"));
    Add("plOrders", "Note", soNotBlank);
    Add("plOrders", "Customer", soLike, dtString, {}, true);
    Open();
    ShowPanels();

    EXPECT_EQ(Window()->findChild<QTabWidget*>(), nullptr);
    EXPECT_NE(Window()->findChild<QScrollArea*>(QStringLiteral("scrollBox")), nullptr);
    EXPECT_NE(dynamic_cast<TppBetweenSearchPanel*>(Panel("Amount")), nullptr);
    EXPECT_NE(dynamic_cast<TppInListSearchPanel*>(Panel("Region")), nullptr);
    EXPECT_NE(dynamic_cast<TppSimpleSearchPanel*>(Panel("Note")), nullptr);

    // The sentence: the first panel opens it, the others go on.
    EXPECT_EQ(In<QLabel>("Amount", "lblLeadIn")->text(), "Show all data where the");
    EXPECT_EQ(In<QLabel>("Region", "lblLeadIn")->text(), "and the");
    EXPECT_EQ(In<QLabel>("Amount", "lblOperator")->text(), "is between");
    EXPECT_EQ(In<QLineEdit>("Amount", "edtFirst")->text(), "10");
    EXPECT_EQ(In<QLineEdit>("Amount", "edtSecond")->text(), "20");
    EXPECT_EQ(In<QLabel>("Region", "lblOperator")->text(),
              "matches one of the values in this list:");
    EXPECT_EQ(In<QListWidget>("Region", "lbxValues")->count(), 2);
    EXPECT_EQ(In<QLabel>("Note", "lblOperator")->text(), "is not blank.");
    EXPECT_TRUE(In<QLineEdit>("Note", "edtValue")->isHidden());
    EXPECT_EQ(In<QCheckBox>("Note", "chkShowAll")->text(), "Show all values of the Note field.");
    // A mandatory criterion has no show-all box, and the note below says what its mark means.
    EXPECT_TRUE(In<QCheckBox>("Customer", "chkShowAll")->isHidden());
    EXPECT_TRUE(Child<QLabel>(Window(), QStringLiteral("lblMandatory"))->isVisibleTo(Window()));
    EXPECT_EQ(Child<QLabel>(Window(), QStringLiteral("lblMandatory"))->text(),
              "indicates that this search value must be entered.");
    EXPECT_EQ(dialog->Caption(), "Search");

    // As tall as the panels, and between 438 and 1000 wide.
    EXPECT_EQ(dialog->ClientHeight(), 42 + 73 + 73 + 183 + 73);
    EXPECT_EQ(dialog->ClientWidth(), dialog->Notebook()->ContentWidth());
    EXPECT_GE(dialog->ClientWidth(), 438);
    QDir().mkpath(QStringLiteral(RL_SCREENSHOTS));
    QTest::qWait(20);
    Window()->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog.png"));
}

TEST_F(AutoSearchDialog, TheDialogIsAtMost1000AndAtLeast438Wide) {
    Add("plOrders", "Code", soEqual)->SetFieldAlias(QString(120, u'W'));
    Open();
    ShowPanels();
    EXPECT_GT(dialog->Notebook()->ContentWidth(), 1000);
    EXPECT_EQ(dialog->ClientWidth(), 1000);
    dialog->FreeForm();

    Criterion(0)->Free();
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
    const struct {
        const char* description;
        int tabOrder;
        const char* field;
    } rows[] = {{"orders", 2, "Late"}, {"Items", 0, "Name"}, {"Orders", 1, "Amount"}};
    for (const auto& row : rows) {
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

    auto* tabs = Window()->findChild<QTabWidget*>(QStringLiteral("pgcGroups"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Items");
    EXPECT_EQ(tabs->tabText(1), "Orders");
    EXPECT_EQ(tabs->tabText(2), "orders");
    TList* groups = dialog->GetAutoSearchGroups();
    for (int g = 0; g < groups->Count(); ++g) {
        auto* group = static_cast<TppAutoSearchGroup*>(groups->Items(g));
        const int tab = dialog->Notebook()->FindTab(group);
        EXPECT_EQ(group->TabOrder(), tab);
        // Each group's criterion sits on its own tab.
        EXPECT_TRUE(
            tabs->widget(tab)->isAncestorOf(dialog->Notebook()->PanelOf(group->GetField(0))));
    }
    // Only a report being designed offers to move the tabs.
    EXPECT_EQ(dialog->Notebook()->TabMenu(), nullptr);
    dialog->FreeForm();
    report->IncludeState(csDesigning);
    Open(false);
    dialog->SetAutoSearchGroups(&list);
    ShowPanels();
    tabs = Window()->findChild<QTabWidget*>(QStringLiteral("pgcGroups"));
    QMenu* menu = dialog->Notebook()->TabMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Move Tab &Left");
    tabs->setCurrentIndex(0);
    Q_EMIT menu->aboutToShow();
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    actions[1]->trigger();
    EXPECT_EQ(tabs->tabText(1), "Items");
    EXPECT_EQ(dialog->Notebook()->TabGroup(1)->TabOrder(), 1);
    EXPECT_EQ(dialog->Notebook()->TabGroup(0)->TabOrder(), 0);
    EXPECT_EQ(dialog->Notebook()->TabGroup(0)->Description(), "Orders");
    tabs->setCurrentIndex(2);
    Q_EMIT menu->aboutToShow();
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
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
        c->SetSearchExpression(QStringLiteral("9,9"));
        Open();
        ShowPanels();
        const bool between = row.op == soBetween;
        Type("Amount", between ? "edtFirst" : "edtValue", row.first);
        if (between) Type("Amount", "edtSecond", row.second);
        In<QCheckBox>("Amount", "chkShowAll")->setChecked(false);
        PressOk();
        auto* error = In<QLabel>("Amount", "lblError");
        if (row.passes) {
            EXPECT_EQ(dialog->ModalResult(), mrOk);
            EXPECT_EQ(c->SearchExpression(), row.stored);
            EXPECT_TRUE(error->isHidden());
        } else {
            EXPECT_EQ(dialog->ModalResult(), mrNone);
            EXPECT_EQ(error->text(), row.stored);
            EXPECT_FALSE(error->isHidden());
            EXPECT_LE(error->geometry().right(), Panel("Amount")->width()) << "seen whole";
            // Nothing reached the report.
            EXPECT_EQ(c->SearchExpression(), QStringLiteral("9,9"));
        }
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
    auto* list = In<QListWidget>("Region", "lbxValues");
    auto* error = In<QLabel>("Region", "lblError");
    EXPECT_EQ(error->text(), "Search value must be entered.");
    EXPECT_GT(error->y(), list->geometry().bottom());

    for (const QString& value : {QStringLiteral("North"), QStringLiteral("South, East"),
                                 QStringLiteral("North"), QStringLiteral("West")}) {
        Type("Region", "edtItem", value);
        QTest::mouseClick(In<QPushButton>("Region", "btnAdd"), Qt::LeftButton);
        EXPECT_TRUE(In<QLineEdit>("Region", "edtItem")->text().isEmpty());
    }
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 2);
    list->setCurrentRow(0);
    QTest::mouseClick(In<QPushButton>("Region", "btnRemove"), Qt::LeftButton);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentItem()->text(), "South, East");

    // A number is checked before it joins, and joins without its separators.
    Type("Qty", "edtItem", QStringLiteral("abc"));
    QTest::mouseClick(In<QPushButton>("Qty", "btnAdd"), Qt::LeftButton);
    EXPECT_EQ(In<QListWidget>("Qty", "lbxValues")->count(), 0);
    EXPECT_EQ(In<QLabel>("Qty", "lblError")->text(), "abc is not a valid number.");
    Type("Qty", "edtItem", QStringLiteral("2,500"));
    QTest::mouseClick(In<QPushButton>("Qty", "btnAdd"), Qt::LeftButton);

    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_EQ(c->SearchExpression(), "\"South, East\",West");
    ASSERT_EQ(c->GetValueCount(), 2);
    EXPECT_EQ(c->GetValues(0).AsString(), "South, East");
    EXPECT_EQ(Criterion(1)->GetFirstValue().AsInteger(), 2500);
}

TEST_F(AutoSearchDialog, AFailingPanelMarksItsTabAndShowsIt) {
    TppTestPipeline* orders = Make("plOrders", {{"Amount", dtInteger}}, {});
    TppTestPipeline* items = Make("plItems", {{"Name"}}, {});
    orders->SetUserName(QStringLiteral("Orders"));
    items->SetUserName(QStringLiteral("Items"));
    Add("plOrders", "Amount", soEqual, dtInteger, {}, true);
    Add("plOrders", "Total", soEqual, dtInteger);
    Add("plItems", "Name", soEqual);
    Open();
    ShowPanels();
    auto* tabs = Window()->findChild<QTabWidget*>(QStringLiteral("pgcGroups"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    const int ordersTab = tabs->tabText(0) == "Orders" ? 0 : 1;
    tabs->setCurrentIndex(1 - ordersTab);

    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    EXPECT_FALSE(tabs->tabIcon(ordersTab).isNull());
    EXPECT_TRUE(tabs->tabIcon(1 - ordersTab).isNull());
    EXPECT_EQ(tabs->currentIndex(), ordersTab);
    QTest::qWait(20); // the layouts settle as they do in the modal loop
    for (auto* box : Window()->findChildren<QScrollArea*>())
        EXPECT_FALSE(box->horizontalScrollBar()->isVisible() ||
                     box->verticalScrollBar()->isVisible());
    Window()->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog-tabs.png"));

    Type("Amount", "edtValue", QStringLiteral("5"));
    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_TRUE(tabs->tabIcon(ordersTab).isNull());
    EXPECT_EQ(Criterion(0)->SearchExpression(), "5");
}

TEST_F(AutoSearchDialog, ShowAllFollowsTheEditAndAClickOnTheEditClearsIt) {
    TppAutoSearchField* c = Add("plOrders", "Amount", soEqual, dtInteger);
    c->SetShowAllValues(true);
    Open();
    ShowPanels();
    auto* box = In<QCheckBox>("Amount", "chkShowAll");
    auto* edit = In<QLineEdit>("Amount", "edtValue");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(In<QLabel>("Amount", "lblField")->isEnabled());

    // A click on the greyed edit means a value is wanted.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit->hasFocus() || !Window()->isActiveWindow());

    box->click();
    EXPECT_FALSE(edit->isEnabled());
    box->click();
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_FALSE(box->isChecked());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(edit->isEnabled()) << "typing goes on in the edit";
    QTest::keyClicks(edit, QStringLiteral("8"));
    EXPECT_FALSE(box->isChecked());
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(box->isChecked());

    box->setChecked(true);
    PressOk();
    EXPECT_EQ(dialog->ModalResult(), mrOk);
    EXPECT_TRUE(c->ShowAllValues());
}

TEST_F(AutoSearchDialog, CancelWritesNothingEvenAfterAFailedOk) {
    TppAutoSearchField* a = Add("plOrders", "Amount", soEqual, dtInteger, QStringLiteral("1"));
    TppAutoSearchField* b = Add("plOrders", "Name", soEqual, dtString, QStringLiteral("Lee"), true);
    Open();
    ShowPanels();
    Type("Amount", "edtValue", QStringLiteral("42"));
    Type("Name", "edtValue", {});
    PressOk(); // Amount passes, Name does not
    EXPECT_EQ(dialog->ModalResult(), mrNone);
    Child<QPushButton>(Window(), QStringLiteral("btnCancel"))->click();
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    EXPECT_EQ(a->SearchExpression(), "1");
    EXPECT_EQ(b->SearchExpression(), "Lee");
}

TEST_F(AutoSearchDialog, TheReportAsksThroughTheRegisteredDialogAndHearsOfTheValues) {
    TppAutoSearchField* c =
        Add("plOrders", "Amount", soGreaterThan, dtInteger, QStringLiteral("1"));
    report->SetShowAutoSearchDialog(true);
    int heard = 0;
    report->OnGetAutoSearchValues =
        TNotifyEvent::FromFunction([&heard](TObject*) { ++heard; }, report);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ModalDriver user([ok](QWidget* window) {
            auto* edit = window->findChild<QLineEdit*>(QStringLiteral("edtValue"));
            ASSERT_NE(edit, nullptr);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("2,000"));
            Press(window, ok ? "btnOK" : "btnCancel");
        });
        EXPECT_EQ(report->DisplayAutoSearchDialog(), ok);
        EXPECT_TRUE(user.Done());
        EXPECT_EQ(c->SearchExpression(), ok ? "2000" : "1");
        EXPECT_EQ(heard, ok ? 1 : 0);
        EXPECT_EQ(report->AutoSearchDialog(), nullptr);
    }
    EXPECT_EQ(report->AutoSearchDescription(),
              "Show all data where the Amount is greater than 2000");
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
            for (int i = 0; i < region->GetValueCount(); ++i)
                wanted << region->GetValues(i).AsString();
            std::vector<TppTestPipeline::Row> rows;
            for (const auto& row : all) {
                const int n = row[0].AsInteger();
                const QString r = row[1].AsString().section(u'-', 1);
                if (n >= from && n <= to && (region->ShowAllValues() || wanted.contains(r)))
                    rows.push_back(row);
            }
            orders->SetRecords(rows);
        },
        report);

    ModalDriver user([&](QWidget* window) {
        auto* first = window->findChild<QLineEdit*>(QStringLiteral("edtFirst"));
        auto* second = window->findChild<QLineEdit*>(QStringLiteral("edtSecond"));
        auto* item = window->findChild<QLineEdit*>(QStringLiteral("edtItem"));
        auto* add = window->findChild<QPushButton*>(QStringLiteral("btnAdd"));
        ASSERT_TRUE(first && second && item && add);
        QTest::keyClicks(first, QStringLiteral("5"));
        QTest::keyClicks(second, QStringLiteral("30"));
        for (const char* r : {"North", "East"}) {
            QTest::keyClicks(item, QLatin1String(r));
            QTest::mouseClick(add, Qt::LeftButton);
        }
        window->grab().save(QStringLiteral(RL_SCREENSHOTS "/autosearch-dialog-filled.png"));
        Press(window, "btnOK");
    });
    report->Print();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(no->SearchExpression(), "5,30");
    EXPECT_EQ(region->SearchExpression(), "North,East");

    const QString pdf = queue.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty());
    const QString printed = PdfPageTexts(pdf).join(u'\n');
    QStringList expected;
    for (int i = 5; i <= 30; ++i)
        if (i % 4 == 0 || i % 4 == 2)
            expected << QStringLiteral("Order%1-").arg(i, 2, 10, QLatin1Char('0'));
    for (int i = 1; i <= 40; ++i) {
        const QString key = QStringLiteral("Order%1-").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(printed.contains(key), expected.contains(key)) << key.toStdString();
    }
    EXPECT_TRUE(printed.contains(QStringLiteral("Order06-East")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Order08-North")));
}

} // namespace
