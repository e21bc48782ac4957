// The shift-relative-to and data dialogs shown modally: the name part of the selection
// list, the pipelines a report reaches with "<None>" on top, clicks that choose, and OK
// with nothing chosen keeping what was stored.

#include "designer/dialogs/data/datadialog.h"
#include "designer/dialogs/shift/shiftdialog.h"
#include "dialog_support.h"
#include "platform/core/lists.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Drives the two modal dialogs through their Qt widgets and checks what they leave in their public
// fields. A test fills a dialog object, sets up a ModalDriver with the user's steps, and only then
// calls ShowModal, because that call blocks until a step closes the window. Facts such as row
// texts or visibility are copied by the step into locals and compared after the window has closed.
// The fixtures supply the selection list, or a form that owns the report and its pipelines.
// ItemsOf and ClickItem reach a list by its widget name; for a list that is not found, ItemsOf
// returns no items.
QStringList ItemsOf(QWidget* window, const char* name) {
    QStringList items;
    if (auto* list = Child<QListWidget>(window, name))
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    return items;
}

// The text must match exactly one row. ASSERT_EQ returns from this helper only, so after a
// mismatch the caller's step still goes on to its next click.
void ClickItem(QWidget* window, const char* list, const QString& text, bool twice = false) {
    auto* view = Child<QListWidget>(window, list);
    if (!view) return;
    const QList<QListWidgetItem*> found = view->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << qPrintable(text);
    // visualItemRect answers in viewport coordinates, which is why the mouse events below go to
    // the viewport and not to the list itself. Nothing scrolls here, so the row has to be in view
    // already.
    const QPoint at = view->visualItemRect(found.first()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The items come in both shapes, "Name: Class" and a bare name, so that matching is tried with and
// without a class part.
struct ShiftDialog : ::testing::Test {
    void SetUp() override {
        TStringList items;
        for (const char* item : {"Label1: TppLabel", "Memo1: TppMemo", "Line1"})
            items.Add(QLatin1String(item));
        // The local list is gone once SetUp returns, yet a test reads GetSelectionList afterwards,
        // so the tests rely on the dialog keeping its own copy.
        dialog->SetSelectionList(&items);
    }
    DialogOf<TppCustomShiftDialog> dialog;
};

TEST_F(ShiftDialog, MatchesTheStoredNameAgainstTheNamePartExactly) {
    struct Case {
        const char* stored;
        int selected;
    };
    // Stored "Label1" finds "Label1: TppLabel" at 0, and "Line1", which has no colon, finds the
    // item at 2. A difference in case, or the whole item text instead of the name part, leaves the
    // combo box at -1.
    for (const Case& c : {Case{"Label1", 0}, Case{"Line1", 2}, Case{"label1", -1},
                          Case{"Label1: TppLabel", -1}, Case{"", -1}}) {
        // A fresh dialog for each case keeps one case's choice out of the next; only the item list
        // is taken from the fixture.
        DialogOf<TppCustomShiftDialog> d;
        d->SetSelectionList(dialog->GetSelectionList());
        d->SelectedComponent = QLatin1String(c.stored);
        // -2 is neither an index nor the -1 of an empty choice, so a step that never ran cannot
        // pass for "nothing selected".
        int selected = -2;
        ModalDriver driver([&](QWidget* w) {
            selected = Child<QComboBox>(w, "cbxSelectionList")->currentIndex();
            Click(w, "btnOK");
        });
        EXPECT_EQ(d->ShowModal(), mrOk);
        EXPECT_EQ(selected, c.selected) << c.stored;
        // OK with nothing chosen keeps the stored name.
        EXPECT_EQ(d->SelectedComponent, QLatin1String(c.stored)) << c.stored;
    }
}

// Return in the list presses OK, the default button.
TEST_F(ShiftDialog, OKTakesTheNamePartOfTheChosenItem) {
    dialog->SelectedComponent = QStringLiteral("Label1");
    QString caption;
    bool stayedOpen = false;
    ModalDriver driver(std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                                          caption = w->windowTitle();
                                                          auto* combo = Child<QComboBox>(
                                                              w, "cbxSelectionList");
                                                          combo->setFocus();
                                                          // The stored "Label1" puts the combo box on item 0,
                                                          // so one Down reaches item 1, "Memo1: TppMemo", and
                                                          // the dialog stores "Memo1".
                                                          QTest::keyClick(combo, Qt::Key_Down);
                                                          QTest::keyClick(combo, Qt::Key_Return);
                                                      },
                                                      [&](QWidget* w) {
                                                          // Meant for a window that Return did not close: it
                                                          // records the fact and cancels, so that ShowModal
                                                          // can still come back.
                                                          stayedOpen = true;
                                                          Click(w, "btnCancel");
                                                      }});
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(dialog->SelectedComponent, "Memo1");
    EXPECT_EQ(caption, "Shift Relative To");
}

// The frame around the choice is a windowless control placed on the form itself: the form's
// window draws it.
TEST_F(ShiftDialog, TheBorderAroundTheChoiceIsDrawn) {
    QImage picture;
    QColor face;
    ModalDriver driver([&](QWidget* w) {
        picture = w->grab().toImage();
        // The face colour is read from the same window as the picture, so the comparison holds
        // under whatever palette is in use.
        face = w->palette().color(QPalette::Window);
        Click(w, "btnCancel");
    });
    dialog->ShowModal();
    ASSERT_FALSE(picture.isNull());
    // bvlBorder at 1, 2, 243 x 55: its edges differ from the face, its inside does not.
    const qreal ratio = picture.devicePixelRatio();
    // The grabbed image is in device pixels while the positions are logical ones. With a ratio of
    // 2, at(120, 2) reads pixel (240, 4).
    auto at = [&](int x, int y) { return QColor(picture.pixel(int(x * ratio), int(y * ratio))); };
    // These two points lie on the top edge (y 2) and the left edge (x 1); (5, 50) below is inside
    // both.
    EXPECT_NE(at(120, 2), face);
    EXPECT_NE(at(1, 40), face);
    EXPECT_EQ(at(5, 50), face);
}

struct DataDialog : ::testing::Test {
    void SetUp() override {
        form = NewObject<TComponent>(nullptr);
        report = NewObject<TppReport>(form);
    }
    // The report and the pipelines made by AddPipeline have the form as owner and go with it, so
    // tests free by hand only what they create without an owner.
    void TearDown() override { form->Free(); }
    TppTestPipeline* AddPipeline(const char* name) {
        auto* pipeline = NewObject<TppTestPipeline>(form);
        // Both names get the same text, so the tests can look a row up by it whichever of the two
        // the list shows.
        pipeline->SetName(QLatin1String(name));
        pipeline->SetUserName(QLatin1String(name));
        return pipeline;
    }
    void Load(TComponent* master, TComponent* detail) {
        dialog->SetReport(report);
        dialog->DataPipeline = master;
        dialog->DetailDataPipeline = detail;
        // Reads the report and pipelines set above into the dialog, so it comes last.
        dialog->LoadFromComponent();
    }
    TComponent* form = nullptr;
    TppReport* report = nullptr;
    DialogOf<TppCustomDataDialog> dialog;
};

// The list shows only "<None>" for a pipeline the report does not reach; an untouched OK
// keeps that pipeline, a click on "<None>" clears it.
TEST_F(DataDialog, AReportWithoutPipelinesOffersOnlyNoneAndOKKeepsAPipelineItDoesNotShow) {
    // Without an owner this pipeline is not on the report's form, which keeps it out of the list.
    auto* elsewhere = NewObject<TppTestPipeline>(nullptr);
    elsewhere->SetUserName(QStringLiteral("Elsewhere"));
    Load(elsewhere, nullptr);
    QStringList items;
    // Starts as true so that the check below fails if the step never runs.
    bool detailShown = true;
    int height = 0;
    ModalDriver driver([&](QWidget* w) {
        items = ItemsOf(w, "lbxMasterData");
        detailShown = Child(w, "lbxDetailData")->isVisible();
        height = w->height();
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(items, QStringList{"<None>"});
    EXPECT_FALSE(detailShown);
    EXPECT_LT(height, 190);
    EXPECT_EQ(dialog->DataPipeline, elsewhere);
    EXPECT_EQ(dialog->DetailDataPipeline, nullptr);

    DialogOf<TppCustomDataDialog> cleared;
    cleared->SetReport(report);
    cleared->DataPipeline = elsewhere;
    cleared->LoadFromComponent();
    ModalDriver clicks([&](QWidget* w) {
        ClickItem(w, "lbxMasterData", QStringLiteral("<None>"));
        Click(w, "btnOK");
    });
    EXPECT_EQ(cleared->ShowModal(), mrOk);
    EXPECT_EQ(cleared->DataPipeline, nullptr);
    // The form does not own this one, so TearDown would not free it.
    elsewhere->Free();
}

TEST_F(DataDialog, ListsThePipelinesSortedAndTakesTheClickedOnes) {
    // Created out of alphabetical order, so the expected list cannot come from creation order.
    TppTestPipeline* orders = AddPipeline("Orders");
    TppTestPipeline* customers = AddPipeline("Customers");
    TppTestPipeline* items = AddPipeline("Items");
    Load(customers, orders);
    QStringList master, detail;
    QString masterLabel;
    ModalDriver driver([&](QWidget* w) {
        master = ItemsOf(w, "lbxMasterData");
        detail = ItemsOf(w, "lbxDetailData");
        masterLabel = Child<QWidget>(w, "lblMaster")->property("text").toString();
        EXPECT_EQ(Child<QListWidget>(w, "lbxMasterData")->currentItem()->text(), "Customers");
        EXPECT_EQ(Child<QListWidget>(w, "lbxDetailData")->currentItem()->text(), "Orders");
        // The detail row is clicked first; the checks after closing show that clearing the master
        // afterwards leaves "Items" chosen as detail.
        ClickItem(w, "lbxDetailData", QStringLiteral("Items"));
        ClickItem(w, "lbxMasterData", QStringLiteral("<None>"));
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    const QStringList expected{"<None>", "Customers", "Items", "Orders"};
    EXPECT_EQ(master, expected);
    EXPECT_EQ(detail, expected);
    EXPECT_EQ(masterLabel, "Master Data Pipeline");
    EXPECT_EQ(dialog->DataPipeline, nullptr);
    EXPECT_EQ(dialog->DetailDataPipeline, items);
}

TEST_F(DataDialog, ADoubleClickChoosesAtOnceAndEscapeGivesThePipelineBack) {
    TppTestPipeline* customers = AddPipeline("Customers");
    TppTestPipeline* orders = AddPipeline("Orders");
    Load(customers, nullptr);
    TComponent* chosen = nullptr;
    ModalDriver driver([&](QWidget* w) {
        ClickItem(w, "lbxMasterData", QStringLiteral("Orders"), true);
        // Read while the window is still open: the double click has already replaced Customers
        // with Orders, and Escape then has to bring Customers back.
        chosen = dialog->DataPipeline;
        Escape(w);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(chosen, orders);
    EXPECT_EQ(dialog->DataPipeline, customers);
}

} // namespace
