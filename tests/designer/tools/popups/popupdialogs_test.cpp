// Dialog items: offered only while a form is registered for their dialog, so items appear
// by themselves once their dialog is built, and what the dialogs give and take back.

#include "popups_fixtures.h"

#include "report/components/data/dbtext.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/foundation/dialogforms.h"
#include "report/foundation/language.h"
#include "report/model/bands/band.h"
#include "report/model/groups/group.h"

#include <QMenu>

namespace {

// The classes are given as functions, so StaticClass is called when a test runs and not while the
// table is built during static initialisation.
struct DialogItemRow {
    const char* Name;
    const char* Item;
    TClass (*Abstract)();
    TClass (*Form)();
};

class DialogItems : public PopupsTest, public ::testing::WithParamInterface<DialogItemRow> {
protected:
    // Makes the object whose menu the row tests. A name other than "band" or "memo" gives a label.
    TComponent* Object() {
        if (QLatin1String(GetParam().Name) == QLatin1String("band")) return Detail();
        if (QLatin1String(GetParam().Name) == QLatin1String("memo"))
            return Add<TppMemo>(Detail(), "mmoNotes");
        return Add<TppLabel>(Detail(), "lblName");
    }
};

TEST_P(DialogItems, HiddenWithoutAFormAndOfferedOnceOneIsRegistered) {
    const DialogItemRow& row = GetParam();
    TComponent* object = Object();
    // The row needs a clean start: a form left registered by another test would make the item
    // visible.
    ASSERT_EQ(ppFindDialogForm(row.Abstract()), nullptr);
    TppPopupMenu* menu = Opened(object);
    TMenuItem* item = menu->ItemByName(QLatin1String(row.Item));
    // The item exists in the menu even without a form; it is just not visible.
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->Visible());
    // Reached anyway (a stale menu, a script): nothing is made, nothing breaks.
    item->Click();
    EXPECT_EQ(TPopupTestForm::Shown, 0);
    Close(menu);
    {
        // Registered for this block alone. After it the item has to be hidden again in a newly
        // opened menu.
        RegisteredForm form(row.Abstract(), row.Form());
        // Cancelled, so that showing the dialog is tested without changing the object.
        TPopupTestForm::Result = mrCancel;
        menu = Opened(object);
        EXPECT_TRUE(menu->ItemByName(QLatin1String(row.Item))->Visible());
        menu->ItemByName(QLatin1String(row.Item))->Click();
        EXPECT_EQ(TPopupTestForm::Shown, 1);
        Close(menu);
    }
    menu = Opened(object);
    EXPECT_FALSE(menu->ItemByName(QLatin1String(row.Item))->Visible());
    Close(menu);
}

INSTANTIATE_TEST_SUITE_P(
    Items, DialogItems,
    ::testing::Values(DialogItemRow{"label", "Position", &TppCustomPositionDialog::StaticClass,
                                    &TPopupPositionForm::StaticClass},
                      DialogItemRow{"memo", "ShiftRelativeTo", &TppCustomShiftDialog::StaticClass,
                                    &TPopupShiftForm::StaticClass},
                      DialogItemRow{"band", "Position", &TppCustomBandPositionDialog::StaticClass,
                                    &TPopupBandPositionForm::StaticClass}),
    [](const ::testing::TestParamInfo<DialogItemRow>& info) {
        // GoogleTest needs these names to be unique within the suite and made of letters and
        // digits.
        return std::string(info.param.Name);
    });

TEST_F(PopupsTest, PositionDialogMovesTheComponentOnOkOnly) {
    RegisteredForm form(TppCustomPositionDialog::StaticClass(), TPopupPositionForm::StaticClass());
    auto* label = Add<TppLabel>(Detail(), "lblName");
    label->SetUnitBounds(0.5f, 0.25f, 1, 0.5f);
    TppCustomPositionDialog* seen = nullptr;
    float seenLeft = -1;
    TPopupTestForm::Answer = [&](TPopupTestForm* shown) {
        seen = dynamic_cast<TppCustomPositionDialog*>(shown);
        // Read before the dialog's fields are changed, so it is the value the menu passed in.
        seenLeft = seen->Left;
        seen->Left = 1.5f;
        seen->Width = 2;
        // As the form's OK does: the values go to the menu.
        if (TPopupTestForm::Result == mrOk) seen->LoadValues();
    };
    TPopupTestForm::Result = mrCancel;
    Choose(label, "Position");
    EXPECT_FLOAT_EQ(seenLeft, 0.5f);
    EXPECT_FLOAT_EQ(label->GetLeft(), 0.5f);

    TPopupTestForm::Result = mrOk;
    Choose(label, "Position");
    EXPECT_FLOAT_EQ(label->GetLeft(), 1.5f);
    EXPECT_FLOAT_EQ(label->GetWidth(), 2);
    // The top was not edited in the dialog, so it comes back with its first value while left and
    // width change.
    EXPECT_FLOAT_EQ(label->GetTop(), 0.25f);
}

TEST_F(PopupsTest, ShiftDialogOffersNoneAndTheOthersWithoutACycle) {
    RegisteredForm form(TppCustomShiftDialog::StaticClass(), TPopupShiftForm::StaticClass());
    auto* notes = Add<TppMemo>(Detail(), "mmoNotes");
    auto* other = Add<TppMemo>(Detail(), "mmoOther");
    auto* third = Add<TppMemo>(Detail(), "mmoThird");
    // third shifts relative to notes: notes may not shift relative to third.
    third->SetShiftRelativeTo(notes);
    QStringList offered;
    QString current;
    QString choice;
    TPopupTestForm::Answer = [&](TPopupTestForm* shown) {
        auto* dialog = dynamic_cast<TppCustomShiftDialog*>(shown);
        // The answer runs once for each Choose, so the list of the earlier run is dropped first.
        offered.clear();
        for (int i = 0; i < dialog->GetSelectionList()->Count(); ++i)
            offered << dialog->GetSelectionList()->Get(i);
        // Taken before the next line overwrites it: current is what the dialog opened with, choice
        // what it gives back.
        current = dialog->SelectedComponent;
        dialog->SelectedComponent = choice;
    };
    const QString none = ppGetLanguageText(343);
    choice = other->GetUserName();
    Choose(notes, "ShiftRelativeTo");
    // The entry for none comes first, then other. Neither notes itself nor third is offered.
    EXPECT_EQ(offered, (QStringList{none, other->GetUserName()}));
    EXPECT_EQ(current, none);
    EXPECT_EQ(notes->ShiftRelativeTo(), other);

    choice = none;
    // The second run opens with the component chosen in the first, and choosing none clears the
    // link to null.
    Choose(notes, "ShiftRelativeTo");
    EXPECT_EQ(current, other->GetUserName());
    EXPECT_EQ(notes->ShiftRelativeTo(), nullptr);
}

TEST_F(PopupsTest, BandPositionDialogSetsTheHeight) {
    RegisteredForm form(TppCustomBandPositionDialog::StaticClass(),
                        TPopupBandPositionForm::StaticClass());
    TppBand* band = Detail();
    band->SetHeight(1);
    TPopupTestForm::Answer = [](TPopupTestForm* shown) {
        auto* dialog = dynamic_cast<TppCustomBandPositionDialog*>(shown);
        EXPECT_FLOAT_EQ(dialog->Height, 1);
        dialog->Height = 2.5f;
        dialog->PrintCount = 3;
        // Hands the values over, so both fields have to be set before it.
        dialog->DoApply();
    };
    Choose(band, "Position");
    EXPECT_FLOAT_EQ(band->GetHeight(), 2.5f);
    EXPECT_EQ(band->PrintCount(), 3);
}

TEST_F(PopupsTest, DataTextDialogsStartFromTheCurrentValues) {
    // Both dialogs are registered for the whole test; the answer set before each Choose casts to
    // the one that item shows.
    RegisteredForm resetForm(TppCustomDBTextDialog::StaticClass(), TPopupDBTextForm::StaticClass());
    RegisteredForm formatForm(TppCustomFormatDialog::StaticClass(),
                              TPopupFormatForm::StaticClass());
    auto* group = NewObject<TppGroup>(form.get());
    group->SetName(QStringLiteral("grpCity"));
    // The group has to belong to the report to appear among the groups offered for a reset.
    group->SetReport(report);
    auto* text = Add<TppDBText>(Detail(), "dbtCity");
    text->SetDisplayFormat(QStringLiteral("#,0.00"));

    QString shownFormat;
    TPopupTestForm::Answer = [&](TPopupTestForm* shown) {
        auto* dialog = dynamic_cast<TppCustomFormatDialog*>(shown);
        shownFormat = dialog->GetDisplayFormat();
        dialog->SetDisplayFormat(QStringLiteral("0.0"));
    };
    Choose(text, "DisplayFormat");
    EXPECT_EQ(shownFormat, QStringLiteral("#,0.00"));
    EXPECT_EQ(text->DisplayFormat(), QStringLiteral("0.0"));

    // The chosen index, in range or not.
    struct Row {
        int Chosen;
        TppGroup* Want;
    };
    // Starts at -2, which is neither of the expected values, so an answer that did not run would
    // be noticed.
    int shownIndex = -2;
    QStringList shownGroups;
    // With one group, 0 is the only index in range, and both 1 and -1 have to clear the reset
    // group. Setting 0 again before the -1 gives that row something to clear.
    for (const Row& row : {Row{0, group}, Row{1, nullptr}, Row{0, group}, Row{-1, nullptr}}) {
        const int chosen = row.Chosen;
        TPopupTestForm::Answer = [&](TPopupTestForm* shown) {
            auto* dialog = dynamic_cast<TppCustomDBTextDialog*>(shown);
            shownIndex = dialog->ResetGroup;
            shownGroups.clear();
            for (int i = 0; i < dialog->GetResetGroups()->Count(); ++i)
                shownGroups << dialog->GetResetGroups()->Get(i);
            dialog->ResetGroup = chosen;
        };
        // Kept before Choose changes it. The dialog has to open with 0 for the group and -1 for
        // none, so the four runs show -1, 0, -1 and 0.
        TppGroup* before = text->ResetGroup();
        Choose(text, "ResetGroup");
        EXPECT_EQ(shownIndex, before ? 0 : -1);
        EXPECT_EQ(shownGroups, QStringList{group->GetDescription()});
        EXPECT_EQ(text->ResetGroup(), row.Want) << "chosen " << chosen;
    }
}

} // namespace
