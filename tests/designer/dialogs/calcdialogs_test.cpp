// The calculation timing and calculation order dialogs shown modally over a real report:
// event types and the pipeline or group each needs, the object OK stores for each kind of
// event, OK refused while a needed pipeline or group is not chosen, and calculation orders
// moved at once and given back on every kind of rejection.

#include "designer/dialogs/calc/calcorderdialog.h"
#include "designer/tools/inspector/inspectoritem.h"
#include "designer/tools/trees/explorers.h"
#include "dialog_support.h"
#include "platform/core/lists.h"
#include "report/components/data/variable.h"
#include "report/foundation/designerdialogs.h"
#include "report/model/bands/basicbands.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "tests/support/test_pipeline.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The form owns the report, the pipeline, the groups with their bands and the variables added
// later, so TearDown frees the form alone. The report starts with no detail band, which one test
// relies on.
struct CalcReport : ::testing::Test {
    void SetUp() override {
        form = NewObject<TComponent>(nullptr);
        form->SetName(QStringLiteral("Form1"));
        report = NewObject<TppReport>(form);
        report->SetName(QStringLiteral("ppReport1"));
        pipeline = NewObject<TppTestPipeline>(form);
        pipeline->SetName(QStringLiteral("plCustomers"));
        pipeline->SetUserName(QStringLiteral("Customers"));
        // The groups join the report in this order, so Groups(0) is Region and Groups(1) is City.
        // The tests expect the second, because index 0 could also come from a box that falls back
        // to its first entry.
        for (const char* name : {"Region", "City"}) {
            auto* group = NewObject<TppGroup>(form);
            group->SetName(QLatin1String(name));
            group->SetReport(report);
            auto* header = NewObject<TppGroupHeaderBand>(form);
            header->SetGroup(group);
            auto* footer = NewObject<TppGroupFooterBand>(form);
            footer->SetGroup(group);
        }
    }
    void TearDown() override { form->Free(); }
    TppVariable* AddVariable(const char* name, TppBand* band) {
        auto* variable = NewObject<TppVariable>(form);
        variable->SetName(QLatin1String(name));
        // Joining the band gives the variable its calculation order, so the sequence of
        // AddVariable calls matters to the order tests.
        variable->SetBand(band);
        return variable;
    }
    // As the variable's popup menu fills the timing dialog.
    void Fill(TppCustomCalcTimingDialog* dialog) {
        dialog->SetReport(report);
        // Both lists are locals and gone before the dialog is shown, so nothing may reach them
        // through these pointers after Fill. Each entry pairs a name to show with the object that
        // OK is to store.
        TStringList pipelines;
        pipelines.AddObject(QStringLiteral("Customers"), pipeline);
        dialog->SetDataPipelineList(&pipelines);
        TStringList groups;
        for (int i = 0; i < report->GroupCount(); ++i)
            groups.AddObject(report->Groups(i)->Name(), report->Groups(i));
        dialog->SetGroupList(&groups);
    }
    // Home goes to the first entry whatever was chosen before, and index presses of Down lead to
    // the wanted one. Event types are passed as index too, so the boxes must list them in the
    // order of their numeric values, starting at 0.
    static void Pick(QWidget* w, const char* name, int index) {
        auto* box = Child<QComboBox>(w, name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box, Qt::Key_Down);
    }

    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppTestPipeline* pipeline = nullptr;
};

using CalcTimingDialog = CalcReport;

// The event decides which object is stored: in these rows traversal takes the detail band, a
// pipeline event the chosen pipeline, a group event the chosen group, and a page or report event
// the report. A box is enabled only where the user has to choose.
TEST_F(CalcTimingDialog, ShowsThePickerEachEventNeedsAndOKStoresItsObject) {
    struct Case {
        const char* why;
        int calcType, resetType;
        int calcPick; // entry of the calc component box to pick, -1: none
        bool calcBoxEnabled, resetBoxEnabled;
        const char* calcLabel;
    };
    const Case cases[] = {
        {"traversal, page start", veTraversal, vePageStart, -1, false, false, "Data Pipeline"},
        {"pipeline, group end", veDataPipelineTraversal, veGroupEnd, 0, true, true,
         "Data Pipeline"},
        {"group start, report end", veGroupStart, veReportEnd, 1, true, false, "Group"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DialogOf<TppCustomCalcTimingDialog> dialog;
        Fill(dialog.dialog);
        // The variable resets on the second group's end now.
        dialog->CalcType = veReportStart;
        dialog->ResetType = veGroupEnd;
        dialog->ResetComponent = report->Groups(1);
        bool calcEnabled = false, resetEnabled = false;
        QString calcLabel;
        // -2 is neither an index nor the -1 of an empty choice, so a driver that never ran cannot
        // pass.
        int resetShown = -2;
        AnsweringMessages answers;
        ModalDriver driver([&](QWidget* w) {
            Pick(w, "cbxCalcType", c.calcType);
            Pick(w, "cbxResetType", c.resetType);
            // Picked after the type, because the type decides whether this box offers pipelines or
            // groups and whether it is enabled at all.
            if (c.calcPick >= 0) Pick(w, "cbxCalcComponent", c.calcPick);
            calcEnabled = Child(w, "cbxCalcComponent")->isEnabled();
            resetEnabled = Child(w, "cbxResetComponent")->isEnabled();
            calcLabel = Child(w, "lblCalcComponent")->property("text").toString();
            // The driver chooses no reset group, so index 1 can only come from the ResetComponent
            // given before the dialog opened.
            resetShown = Child<QComboBox>(w, "cbxResetComponent")->currentIndex();
            Click(w, "btnOK");
        });
        ASSERT_EQ(dialog->ShowModal(), mrOk);
        EXPECT_TRUE(answers.requests.empty());
        EXPECT_EQ(calcEnabled, c.calcBoxEnabled);
        EXPECT_EQ(resetEnabled, c.resetBoxEnabled);
        EXPECT_EQ(calcLabel, QLatin1String(c.calcLabel));
        EXPECT_EQ(dialog->CalcType, c.calcType);
        EXPECT_EQ(dialog->ResetType, c.resetType);
        TComponent* calcObject = c.calcType == veTraversal ? report->DetailBand()
                                 : c.calcType == veDataPipelineTraversal
                                     ? static_cast<TComponent*>(pipeline)
                                     : report->Groups(1);
        EXPECT_EQ(dialog->CalcComponent, calcObject);
        if (c.resetType == veGroupEnd) {
            // The variable's group stays preselected.
            EXPECT_EQ(resetShown, 1);
            EXPECT_EQ(dialog->ResetComponent, report->Groups(1));
        } else {
            EXPECT_EQ(resetShown, -1);
            EXPECT_EQ(dialog->ResetComponent, report);
        }
    }
}

TEST_F(CalcTimingDialog, TraversalMakesTheDetailBandOfAReportWithout) {
    // Without this check the test could pass on a band that was there before. GetBand only looks,
    // whereas DetailBand() gives a band even when there was none.
    ASSERT_EQ(report->GetBand(ppbtDetail, 0), nullptr);
    DialogOf<TppCustomCalcTimingDialog> dialog;
    Fill(dialog.dialog);
    dialog->CalcType = veTraversal;
    dialog->ResetType = veReportStart;
    // Nothing is picked: OK works out both objects from the types alone, and the detail band is
    // made because traversal needs one.
    ModalDriver driver([&](QWidget* w) { Click(w, "btnOK"); });
    ASSERT_EQ(dialog->ShowModal(), mrOk);
    ASSERT_NE(report->GetBand(ppbtDetail, 0), nullptr);
    EXPECT_EQ(dialog->CalcComponent, report->GetBand(ppbtDetail, 0));
    EXPECT_EQ(dialog->ResetComponent, report);
}

TEST_F(CalcTimingDialog, RefusesAPipelineOrGroupEventWithNothingChosenAndRestoresOnRejection) {
    struct Case {
        const char* why;
        std::function<void(QWidget*)> close;
    };
    const Case cases[] = {
        {"Cancel", [](QWidget* w) { Click(w, "btnCancel"); }},
        {"Escape", [](QWidget* w) { Escape(w); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DialogOf<TppCustomCalcTimingDialog> dialog;
        Fill(dialog.dialog);
        dialog->CalcType = veTraversal;
        dialog->ResetType = veReportStart;
        dialog->ResetComponent = report;
        AnsweringMessages answers;
        bool stayedOpen = false;
        ModalDriver driver(
            std::vector<ModalDriver::Step>{[&](QWidget* w) {
                                               // The calc event now lacks a group and the reset
                                               // event a pipeline. OK stops at the first, so a
                                               // single message comes up, and it speaks of the
                                               // group.
                                               Pick(w, "cbxCalcType", veGroupBeforeHeader);
                                               Pick(w, "cbxResetType", veDataPipelineTraversal);
                                               Click(w, "btnOK");
                                           },
                                           [&](QWidget* w) {
                                               stayedOpen = true;
                                               c.close(w);
                                           }});
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(answers.requests.size(), 1u);
        EXPECT_TRUE(answers.Texts()[0].contains(QLatin1String("group")))
            << qPrintable(answers.Texts()[0]);
        EXPECT_EQ(dialog->CalcType, veTraversal);
        EXPECT_EQ(dialog->ResetType, veReportStart);
        EXPECT_EQ(dialog->CalcComponent, nullptr);
        EXPECT_EQ(dialog->ResetComponent, report);
    }
}

struct CalcOrderDialog : CalcReport {
    void SetUp() override {
        // The base part must run first, as it makes the form and the report used here. Its
        // TearDown is inherited and frees the header band and the variables with the form.
        CalcReport::SetUp();
        detail = report->DetailBand();
        header = NewObject<TppHeaderBand>(form);
        header->SetReport(report);
        // Orders run separately in each band: A, B and C get 0, 1 and 2, while X and Y get 0 and
        // 1.
        for (const char* name : {"A", "B", "C"})
            details.push_back(AddVariable(name, detail));
        for (const char* name : {"X", "Y"})
            headers.push_back(AddVariable(name, header));
    }
    // The result follows the given list, not the calculation sequence: {1, 2, 0} for A, B and C
    // means that C comes first, then A, then B.
    static std::vector<int> Orders(const std::vector<TppVariable*>& variables) {
        std::vector<int> orders;
        for (TppVariable* v : variables)
            orders.push_back(v->CalcOrder());
        return orders;
    }
    // Selects the variable in the dialog's list and clicks the arrow.
    static void Move(TppCalcOrderDialog* dialog, QWidget* w, TppVariable* variable, bool up) {
        // The arrows act on the selected row, so the selection has to come first. The variable's
        // band must already be the one selected in the dialog, so that the list holds the
        // variable.
        dialog->Explorer()->ListView()->SelectObject(variable);
        Click(w, up ? "spbMoveUp" : "spbMoveDown");
    }

    TppBand* detail = nullptr;
    TppBand* header = nullptr;
    std::vector<TppVariable*> details;
    std::vector<TppVariable*> headers;
};

TEST_F(CalcOrderDialog, MovesAtOnceButNotPastEitherEnd) {
    DialogOf<TppCustomCalcOrderDialog> dialog;
    dialog->SetReport(report);
    dialog->SelectObject(detail);
    auto* form = dynamic_cast<TppCalcOrderDialog*>(dialog.dialog);
    ASSERT_NE(form, nullptr);
    std::vector<std::vector<int>> seen;
    QStringList titles;
    ModalDriver driver([&](QWidget* w) {
        titles << w->windowTitle();
        Move(form, w, details[0], true); // the first cannot go up
        // Read while the dialog is open, which shows that a move changes the variables at once and
        // does not wait for OK.
        seen.push_back(Orders(details));
        Move(form, w, details[2], false); // the last cannot go down
        seen.push_back(Orders(details));
        Move(form, w, details[2], true);
        seen.push_back(Orders(details));
        // The move before swapped C with B, giving {0, 2, 1}. A now changes places with C, which
        // has become second, and not with B: {1, 2, 0}.
        Move(form, w, details[0], false);
        seen.push_back(Orders(details));
        Click(w, "btnOK");
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(titles, QStringList{"Calc Order"});
    EXPECT_EQ(dialog->GetSelectedObject(), detail);
    const std::vector<std::vector<int>> expected{{0, 1, 2}, {0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Orders(details), (std::vector<int>{1, 2, 0}));
}

TEST_F(CalcOrderDialog, EveryRejectionGivesAllBandsTheirOrdersBack) {
    struct Case {
        const char* why;
        std::function<void(QWidget*)> close;
    };
    const Case cases[] = {
        {"Cancel", [](QWidget* w) { Click(w, "btnCancel"); }},
        {"Escape", [](QWidget* w) { Escape(w); }},
        {"close box", [](QWidget* w) { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DialogOf<TppCustomCalcOrderDialog> dialog;
        dialog->SetReport(report);
        auto* form = dynamic_cast<TppCalcOrderDialog*>(dialog.dialog);
        std::vector<int> movedDetails, movedHeaders;
        ModalDriver driver([&](QWidget* w) {
            dialog->SelectObject(detail);
            // Two moves take C from third to first: {0, 1, 2}, {0, 2, 1}, {1, 2, 0}.
            Move(form, w, details[2], true);
            Move(form, w, details[2], true);
            // A second band is changed as well, so that giving back only the band shown last would
            // fail.
            dialog->SelectObject(header);
            Move(form, w, headers[1], true);
            // Copied before closing, to prove that there was something to undo. The cases share
            // one report, so a rejection that left orders changed would upset the next case too.
            movedDetails = Orders(details);
            movedHeaders = Orders(headers);
            c.close(w);
        });
        EXPECT_EQ(dialog->ShowModal(), mrCancel);
        EXPECT_EQ(movedDetails, (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(movedHeaders, (std::vector<int>{1, 0}));
        EXPECT_EQ(Orders(details), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(Orders(headers), (std::vector<int>{0, 1}));
        // The band's own list must be back in sequence as well, not just the numbers in the
        // variables.
        EXPECT_EQ(detail->GetVariables(0), details[0]);
    }
}

} // namespace

// The inspector's rows of a variable open the dialogs of its menus, and what they give back is
// what the rows then show.
TEST_F(CalcOrderDialog, TheInspectorsRowsOfAVariableOpenItsMenusDialogs) {
    TppVariable* variable = headers[1];
    // Makes the inspector row of one property. The caller owns it and has to keep it while its
    // dialog runs and while its value is read again.
    auto rowOf = [&](const char* name) {
        const TPropInfo* prop = variable->ClassType()->FindProperty(QLatin1String(name));
        return std::unique_ptr<TppInspectorItem>(ppCreateInspectorItem(variable, variable, prop));
    };
    QStringList titles;
    auto order = rowOf("CalcOrder");
    ASSERT_TRUE(order->HasFlag(iifEditButton));
    QStringList listed;
    {
        // Each driver lives in a block of its own, so it is gone before the next dialog's driver
        // is made.
        ModalDriver driver([&](QWidget* w) {
            titles << w->windowTitle();
            // The variable's band is the one shown: its variables are listed.
            for (auto* view : w->findChildren<QAbstractItemView*>())
                for (int row = 0; row < view->model()->rowCount(); ++row)
                    listed << view->model()->index(row, 0).data().toString();
            Click(w, "btnOK");
        });
        order->Edit();
    }
    EXPECT_TRUE(listed.contains("X") && listed.contains("Y")) << listed.join(',').toStdString();
    EXPECT_FALSE(listed.contains("A")) << "the detail band's variables are not shown";

    // This row opens the dialog for the whole timing, so the choice made there shows up in
    // ResetType. Page start needs no group, so OK goes through without a further choice.
    auto timing = rowOf("ResetComponent");
    ASSERT_TRUE(timing->HasFlag(iifEditButton));
    {
        ModalDriver driver([&](QWidget* w) {
            titles << w->windowTitle();
            Pick(w, "cbxResetType", vePageStart);
            Click(w, "btnOK");
        });
        timing->Edit();
    }
    EXPECT_EQ(variable->ResetType(), vePageStart);

    auto format = rowOf("DisplayFormat");
    ASSERT_TRUE(format->HasFlag(iifEditButton));
    {
        ModalDriver driver([&](QWidget* w) {
            titles << w->windowTitle();
            auto* edit = Child<QLineEdit>(w, "edtDisplayFormat");
            edit->setFocus();
            // Without selecting the old text, the typed format would be added to it instead of
            // replacing it.
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("#,0.00"));
            Click(w, "btnOK");
        });
        format->Edit();
    }
    EXPECT_EQ(variable->DisplayFormat(), QStringLiteral("#,0.00"));
    // The row made before the edit must show the new format itself, without being made again.
    EXPECT_EQ(format->DisplayValue(), QStringLiteral("#,0.00"));
    EXPECT_EQ(titles, (QStringList{"Calc Order", "Timing", "Format"}));
}
