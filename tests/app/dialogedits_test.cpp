// Every dialog with typed values, as the program's own modules register it, takes a typed
// value the same way: Escape followed by a late focus change checks nothing and closes; a
// refused value on OK warns once and keeps the dialog open with the value as it was;
// Return in the edit presses OK (the default button), which takes the value.

#include "app_fixtures.h"
#include "platform/core/lists.h"
#include "report/components/text/label.h"
#include "report/foundation/designerdialogs.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/detailband.h"
#include "report/model/bands/groupbands.h"
#include "report/model/groups/group.h"
#include "report/model/report/report.h"
#include "report/preview/outlinesettings.h"
#include "report/ui/updown.h"
#include "tests/designer/dialogs/dialog_support.h"
#include "tests/platform/storage/storage_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A report in inches with a label on its detail band and one group breaking on the label.
struct Receipt {
    // The objects are made with owner as their argument, and the destructor frees owner alone. The
    // other pointers are for reaching into the report and are not freed one by one.
    Receipt() {
        owner = NewObject<TComponent>(nullptr);
        owner->SetName(QStringLiteral("Form1"));
        report = NewObject<TppReport>(owner);
        report->SetName(QStringLiteral("ppReport1"));
        // The units are chosen before the paper size and margin below are given, so 8.5, 11 and
        // 0.5 are stated in inches.
        report->SetUnits(utInches);
        detail = NewObject<TppDetailBand>(owner);
        detail->SetName(QStringLiteral("ppDetailBand1"));
        detail->SetReport(report);
        label = NewObject<TppLabel>(owner);
        label->SetName(QStringLiteral("Label1"));
        label->SetBand(detail);
        TppPrinterSetup* setup = report->PrinterSetup();
        setup->SetPaperWidth(8.5f);
        setup->SetPaperHeight(11);
        // This is the value the "page setup" row starts from. It has to differ from that row's
        // taken value, 0.75, or a margin left unchanged would look like one that was taken.
        setup->SetMarginTop(0.5f);
        group = NewObject<TppGroup>(owner);
        group->SetName(QStringLiteral("ppGroup1"));
        auto* header = NewObject<TppGroupHeaderBand>(owner);
        header->SetName(QStringLiteral("ppGroupHeaderBand1"));
        header->SetGroup(group);
        auto* footer = NewObject<TppGroupFooterBand>(owner);
        footer->SetName(QStringLiteral("ppGroupFooterBand1"));
        footer->SetGroup(group);
        group->SetReport(report);
        group->SetBreakType(btCustomField);
        // This must stay the same text as the label's name set above, because the group finds what
        // it breaks on by that name.
        group->SetBreakName(QStringLiteral("Label1"));
    }
    ~Receipt() { owner->Free(); }
    // A copy would hold the same owner pointer, and both destructors would free it.
    Receipt(const Receipt&) = delete;
    Receipt& operator=(const Receipt&) = delete;

    TComponent* owner;
    TppReport* report;
    TppDetailBand* detail;
    TppLabel* label;
    TppGroup* group;
};

template <class D> D* Make() {
    D* dialog = ppCreateDialog<D>(Application());
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// One dialog's case, run by each of the three tests. The taken text must be spelled exactly as
// value prints the number afterwards, since the two are compared as strings: "0.75" matches,
// "0.750" would not.
struct Row {
    // Used just to name the row in a failure's trace.
    const char* dialog;
    const char* edit;
    const char* refused;
    const char* taken;
    // Made through the dialog-form registry for its abstract class, and filled.
    std::function<TppCustomForm*(Receipt&)> open;
    // The value the edit stands for, as the dialog or the report holds it now.
    std::function<QString(TppCustomForm*, Receipt&)> value;
};

// The reset group dialogs, on the groups "Group1" and "Group2", the first chosen.
template <class D> TppCustomForm* OpenWithGroups(Receipt&) {
    auto* d = Make<D>();
    TStringList groups;
    groups.Add(QStringLiteral("Group1"));
    groups.Add(QStringLiteral("Group2"));
    d->SetResetGroups(&groups);
    // Index 0 is "Group1", so typing "Group2" is a real change and a refused "Nope" must leave
    // "Group1".
    d->ResetGroup = 0;
    return d;
}

// Turns the dialog's index back into the group's name, so it can be compared with what was typed:
// index 1 gives "Group2".
template <class D> QString ChosenGroup(TppCustomForm* form, Receipt&) {
    auto* d = dynamic_cast<D*>(form);
    return d->GetResetGroups()->Get(d->ResetGroup);
}

// Seven significant digits hide the error of a float widened to double. 0.02f is about
// 0.01999999955, which prints here as "0.02", while more digits would no longer match the typed
// text.
QString Number(double value) {
    return QString::number(value, 'g', 7);
}

// Built on the first call and shared by the tests. The functions capture nothing, so a row keeps
// no hold on a Receipt from an earlier run; each gets the current one as its argument.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"grid", "edtXGridSize", "1", "16",
         [](Receipt&) -> TppCustomForm* {
             // The refused "1" is a well-formed number, so this row covers a value turned down for
             // its size rather than its spelling. The accepted case goes from 8 to 16.
             auto* d = Make<TppCustomGridDialog>();
             d->GridSizeX = d->GridSizeY = 8;
             return d;
         },
         [](TppCustomForm* d, Receipt&) {
             return QString::number(dynamic_cast<TppCustomGridDialog*>(d)->GridSizeX);
         }},
        {"position", "edtLeft", "abc", "1.5",
         [](Receipt& r) -> TppCustomForm* {
             // ShowValues comes last, after the component, the units and Left are set. The
             // accepted case moves Left from 0.25 to 1.5.
             auto* d = Make<TppCustomPositionDialog>();
             d->Component = r.label;
             d->Units = utInches;
             d->Left = 0.25f;
             d->ShowValues();
             return d;
         },
         [](TppCustomForm* d, Receipt&) {
             return Number(dynamic_cast<TppCustomPositionDialog*>(d)->Left);
         }},
        {"band position", "edtHeight", "abc", "0.75",
         [](Receipt& r) -> TppCustomForm* {
             auto* d = Make<TppCustomBandPositionDialog>();
             d->Band = r.detail;
             d->Units = utInches;
             d->Height = 0.5f;
             d->ShowValues();
             return d;
         },
         [](TppCustomForm* d, Receipt&) {
             return Number(dynamic_cast<TppCustomBandPositionDialog*>(d)->Height);
         }},
        {"bar code", "edtBarWidth", "abc", "0.02",
         [](Receipt&) -> TppCustomForm* {
             auto* d = Make<TppCustomBarCodeDialog>();
             d->BarCodeType = bcCode128;
             d->Units = utInches;
             d->BarWidth = 0.01f;
             d->WideBarRatio = 3;
             return d;
         },
         [](TppCustomForm* d, Receipt&) {
             return Number(dynamic_cast<TppCustomBarCodeDialog*>(d)->BarWidth);
         }},
        {"page setup", "edtMarginTop", "abc", "0.75",
         [](Receipt& r) -> TppCustomForm* {
             // The value is read from the report's printer setup and not from the dialog, so this
             // row also shows that OK reaches the report and that a refusal leaves it at 0.5.
             auto* d = Make<TppCustomPageSetupDialog>();
             d->SetReport(r.report);
             return d;
         },
         [](TppCustomForm*, Receipt& r) { return Number(r.report->PrinterSetup()->MarginTop()); }},
        // The group dialog refuses a text that can be no number at once; one that may still
        // become a number is taken as the others' values are.
        {"groups", "edtNewPageThreshold", "2e", "2.5",
         [](Receipt& r) -> TppCustomForm* {
             // "2e" could still grow into "2e5", so it can stand in the edit while typing and is
             // refused when OK is pressed.
             auto* d = Make<TppCustomGroupDialog>();
             d->SetReport(r.report);
             return d;
         },
         [](TppCustomForm*, Receipt& r) {
             return Number(r.report->Groups(0)->NewPageThreshold());
         }},
        // The outline settings dialog's page limit, kept by the dialog itself.
        {"outline settings", "edtPages", "abc", "7",
         [](Receipt& r) -> TppCustomForm* {
             auto* d = Make<TppCustomOutlineSettingsDialog>();
             d->SetReport(r.report);
             return d;
         },
         [](TppCustomForm* d, Receipt&) {
             return QString::number(
                 dynamic_cast<TppOutlineSettingsDialog*>(d)->PagesUpDown()->Position());
         }},
        {"reset group", "cbxResetGroup", "Nope", "Group2", &OpenWithGroups<TppCustomDBTextDialog>,
         &ChosenGroup<TppCustomDBTextDialog>},
        {"calculations", "cbxResetGroup", "Nope", "Group2", &OpenWithGroups<TppCustomDBCalcDialog>,
         &ChosenGroup<TppCustomDBCalcDialog>},
    };
    return rows;
}

// The steps are written before the dialog exists, so Run publishes it in current and form for them
// to use while it is shown.
class TypedValues : public ConfigDirTest {
protected:
    // Runs the steps on the row's dialog shown modally; the result of ShowModal.
    TModalResult Run(const Row& row, Receipt& receipt, QString& before, QString& after,
                     std::vector<ModalDriver::Step> steps) {
        TppCustomForm* dialog = row.open(receipt);
        // Without a dialog, before and after both stay empty and would compare equal. mrNone
        // matches neither result the tests expect, so the case still fails.
        if (!dialog) return mrNone;
        current = dialog;
        form = dynamic_cast<TForm*>(dialog->FormComponent());
        before = row.value(dialog, receipt);
        TModalResult result = mrNone;
        {
            // The driver has to be in place before ShowModal, which does not return until the
            // dialog closes.
            ModalDriver driver(std::move(steps));
            result = dialog->ShowModal();
        }
        // Read before FreeForm, because many rows take the value from the dialog itself.
        after = row.value(dialog, receipt);
        dialog->FreeForm();
        current = nullptr;
        return result;
    }
    TppCustomForm* current = nullptr;
    TForm* form = nullptr;
};

TEST_F(TypedValues, EscapeFollowedByALateFocusChangeChecksNothing) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.dialog);
        Receipt receipt;
        AnsweringMessages answers;
        TModalResult afterFocusChange = mrNone;
        QString before, after;
        const TModalResult result =
            Run(row, receipt, before, after, {[&](QWidget* w) {
                    // The refused text is left in the edit, so a check made when the focus moves
                    // would have something to warn about.
                    TypeOnShow(form, w, row.edit, QLatin1String(row.refused));
                    Escape(w);
                    // The window's activation arrives after Escape.
                    form->SetActiveControl(Child(w, "btnOK"));
                    // Recorded before the line below forces mrCancel. The result of ShowModal
                    // alone could not tell whether Escape had closed the dialog.
                    afterFocusChange = current->ModalResult();
                    // Ends the loop whatever happened.
                    current->SetModalResult(mrCancel);
                }});
        EXPECT_EQ(afterFocusChange, mrCancel);
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(answers.Texts(), QStringList());
        EXPECT_EQ(after, before);
    }
}

TEST_F(TypedValues, ARefusedValueOnOKWarnsOnceAndKeepsTheDialogOpen) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.dialog);
        Receipt receipt;
        AnsweringMessages answers;
        bool stayedOpen = false;
        QString before, after;
        const TModalResult result =
            Run(row, receipt, before, after,
                {[&](QWidget* w) {
                     TypeOnShow(form, w, row.edit, QLatin1String(row.refused));
                     Click(w, "btnOK");
                 },
                 [&](QWidget* w) {
                     // This second step is reached if OK left the dialog up. Cancel then ends the
                     // modal loop, which is why the expected result is mrCancel.
                     stayedOpen = true;
                     Click(w, "btnCancel");
                 }});
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(result, mrCancel);
        // Counts the messages answered during the run: none means the value was not refused, two
        // that the warning was repeated. A failure prints their texts joined by a bar.
        EXPECT_EQ(answers.requests.size(), 1u) << answers.Texts().join(u'|').toStdString();
        EXPECT_EQ(after, before);
    }
}

TEST_F(TypedValues, ReturnInTheEditPressesOKWhichTakesTheValue) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.dialog);
        Receipt receipt;
        AnsweringMessages answers;
        bool stayedOpen = false;
        QString before, after;
        const TModalResult result =
            Run(row, receipt, before, after,
                {[&](QWidget* w) {
                     QWidget* edit = TypeOnShow(form, w, row.edit, QLatin1String(row.taken));
                     // If the edit was not found no key is sent, and the next step cancels the
                     // dialog, so the test fails instead of waiting.
                     if (edit) QTest::keyClick(edit, Qt::Key_Return);
                 },
                 [&](QWidget* w) {
                     // Reached when Return did not close the dialog. Cancelling lets the loop end,
                     // and the expectations below report the failure.
                     stayedOpen = true;
                     Click(w, "btnCancel");
                 }});
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(answers.Texts(), QStringList());
        EXPECT_EQ(after, QLatin1String(row.taken));
    }
}

} // namespace
