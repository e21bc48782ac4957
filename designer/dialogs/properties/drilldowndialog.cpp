/*
 * Offers a list of component names in a drop-down and writes the chosen name to SelectedComponent
 * on OK. The stored name is matched to an item in InitialiseOnFirstShow, so both the list and
 * SelectedComponent must be set before the dialog is first shown. The same NamePart is used to
 * find the item and to read it back, which keeps the two directions consistent.
 */
#include "designer/dialogs/properties/drilldowndialog.h"

#include "designer/dialogs/shift/shiftdialog.h"
#include "platform/core/lists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"

RL_DEFINE_CLASS(TppDrillDownDialog) {}

namespace {
constexpr int kDrillDownCaption = 261;
constexpr int kDrillDownDescription = 263;
} // namespace

TppDrillDownDialog::TppDrillDownDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Drill Down Component"));
    SetClientWidth(245);
    SetClientHeight(98);
    auto* border = NewObject<TBevel>(this);
    border->SetName(QStringLiteral("bvlBorder"));
    border->SetParentForm(this);
    border->SetBounds(1, 2, 243, 62);
    description_ = AddLabel(QStringLiteral("lblDescription"),
                            QStringLiteral("Select Drill Down Component"), 9, 9);
    selection_ = NewObject<TComboBox>(this);
    selection_->SetName(QStringLiteral("cbxSelectionList"));
    selection_->SetParentForm(this);
    selection_->SetStyle(csDropDownList);
    selection_->SetBounds(9, 29, 225, 21);
    selection_->SetTabOrder(0);
    AddOkCancel(82, 70, 165, 70, 1, 2, [this] {
        // The index is -1 when nothing is chosen, and there is then no item to read.
        if (selection_->ItemIndex() >= 0)
            SelectedComponent =
                TppShiftDialog::NamePart(selection_->Items()->Get(selection_->ItemIndex()));
    });
}

TppDrillDownDialog::~TppDrillDownDialog() = default;

void TppDrillDownDialog::SetSelectionList(TStrings* list) {
    selection_->Items()->Assign(list);
}

TStrings* TppDrillDownDialog::GetSelectionList() {
    return selection_->Items();
}

void TppDrillDownDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    int found = -1;
    TStrings* items = selection_->Items();
    // Stops at the first match, so of two items with the same name part the earlier one is chosen.
    // Without a match found stays -1, the box shows no choice, and OK leaves SelectedComponent
    // alone.
    for (int i = 0; i < items->Count() && found < 0; ++i)
        if (TppShiftDialog::NamePart(items->Get(i)) == SelectedComponent) found = i;
    selection_->SetItemIndex(found);
    inherited::InitialiseOnFirstShow();
    if (HasWidget()) SetActiveControl(selection_->Widget());
}

void TppDrillDownDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kDrillDownCaption));
    description_->SetCaption(ppGetLanguageText(kDrillDownDescription));
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
