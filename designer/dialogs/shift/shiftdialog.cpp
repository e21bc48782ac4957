/*
 * Lets the user pick one component name from a drop-down list and keeps the pick in
 * SelectedComponent. The caller fills the list through SetSelectionList and sets SelectedComponent
 * before the first showing, as InitialiseOnFirstShow looks that name up in the list then. The OK
 * handler writes the name back, and NamePart cuts the name out of an item in both directions.
 */
#include "designer/dialogs/shift/shiftdialog.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/buttons.h"
#include "platform/ui/graphiccontrols.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"

RL_DEFINE_CLASS(TppShiftDialog) {}

namespace {
constexpr int kShiftCaption = 338;
constexpr int kShiftDescription = 340;
} // namespace

TppShiftDialog::TppShiftDialog(TComponent* owner) : TppValueDialog(owner) {
    SetCaption(QStringLiteral("Shift Relative To"));
    SetClientWidth(245);
    SetClientHeight(91);
    auto* border = NewObject<TBevel>(this);
    border->SetName(QStringLiteral("bvlBorder"));
    border->SetParentForm(this);
    border->SetBounds(1, 2, 243, 55);
    description_ =
        AddLabel(QStringLiteral("lblDescription"), QStringLiteral("Set Position of Object"), 9, 7);
    description_->Font()->SetSize(9);
    selection_ = NewObject<TComboBox>(this);
    selection_->SetName(QStringLiteral("cbxSelectionList"));
    selection_->SetParentForm(this);
    selection_->SetStyle(csDropDownList);
    selection_->SetBounds(9, 23, 225, 21);
    selection_->SetTabOrder(0);
    // With nothing selected ItemIndex is -1 and SelectedComponent stays as it was. An item
    // "Label1: Total" gives "Label1".
    AddOkCancel(82, 62, 165, 62, 1, 2, [this] {
        if (selection_->ItemIndex() >= 0)
            SelectedComponent = NamePart(selection_->Items()->Get(selection_->ItemIndex()));
    });
}

TppShiftDialog::~TppShiftDialog() = default;

QString TppShiftDialog::NamePart(const QString& item) {
    const qsizetype colon = item.indexOf(QLatin1Char(':'));
    return colon < 0 ? item : item.left(colon);
}

void TppShiftDialog::SetSelectionList(TStrings* list) {
    selection_->Items()->Assign(list);
}

TStrings* TppShiftDialog::GetSelectionList() {
    return selection_->Items();
}

void TppShiftDialog::InitialiseOnFirstShow() {
    // The first item whose name part matches wins and ends the loop. Without a match found stays
    // -1, so the combo box opens with nothing selected instead of a wrong item.
    int found = -1;
    TStrings* items = selection_->Items();
    for (int i = 0; i < items->Count() && found < 0; ++i)
        if (NamePart(items->Get(i)) == SelectedComponent) found = i;
    selection_->SetItemIndex(found);
    LanguageChanged();
    inherited::InitialiseOnFirstShow();
}

void TppShiftDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kShiftCaption));
    description_->SetCaption(ppGetLanguageText(kShiftDescription));
    OkButton()->SetCaption(ppGetLanguageText(ppTextOK));
    CancelButton()->SetCaption(ppGetLanguageText(ppTextCancel));
}
