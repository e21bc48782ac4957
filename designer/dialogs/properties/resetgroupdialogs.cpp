/*
 * Runs two small dialogs that turn a list of group names into a group index, one of them with a
 * calculation type as well. Both hand their editable combo box to a TppResetGroupBox, which
 * remembers the last accepted index and converts typed text back into an index. The group names
 * must be assigned before the first show, because the stored ResetGroup is then selected by its
 * place in that list. Edits stay in the controls until OK, whose handler copies them into the
 * public values once the group text has passed the check.
 */
#include "designer/dialogs/properties/resetgroupdialogs.h"

#include "platform/core/lists.h"
#include "platform/ui/buttons.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/language.h"

#include <QWidget>

RL_DEFINE_CLASS(TppDBTextDialog) {}
RL_DEFINE_CLASS(TppDBCalcDialog) {}

namespace {
constexpr int kCalculations = 197;
constexpr int kResetGroup = 198;
constexpr int kCalcType = 196;
constexpr int kInvalidPropertyValue = 333;
constexpr int kFirstCalcType = 1028; // Count, Sum, Minimum, Maximum, Average
constexpr int kCalcTypeCount = 5;

TComboBox* NewComboBox(TForm* form, const char* name, TComboBoxStyle style, int top, int tab) {
    auto* box = NewObject<TComboBox>(form);
    box->SetName(QLatin1String(name));
    box->SetParentForm(form);
    box->SetStyle(style);
    box->SetBounds(9, top, 180, 21);
    box->SetTabOrder(tab);
    return box;
}
} // namespace

// --- the reset group box -------------------------------------------------------------------------

void TppResetGroupBox::Select(int index) {
    // An index outside the list, such as 4 with three groups, becomes -1 and shows as no group.
    if (index < -1 || index >= box_->Items()->Count()) index = -1;
    // This is the index Check falls back to, so it must change with each selection made by code.
    shown_ = index;
    box_->SetItemIndex(index);
    // The box is editable and can hold text that belongs to no entry, so clearing the index is
    // paired with clearing the text.
    if (index < 0) box_->SetText(QString());
}

// Trims the text and compares it with each group name, ignoring case. With the groups Customer and
// Region, " region " gives index 1. Accepted text goes through Select, so the box then shows the
// name as the list spells it. On a refusal the caller's index is left untouched.
bool TppResetGroupBox::Check(int& index) {
    const QString text = box_->Text().trimmed();
    if (text.isEmpty()) {
        Select(-1);
        index = -1;
        return true;
    }
    TStrings* items = box_->Items();
    for (int i = 0; i < items->Count(); ++i) {
        // Of two names that differ only in case, the first in the list wins.
        if (items->Get(i).compare(text, Qt::CaseInsensitive) != 0) continue;
        Select(i);
        index = i;
        return true;
    }
    // An error box, and the dialog stays open when OK asked for the check.
    form_->SetModalResult(mrNone);
    MessageDlg(ppGetLanguageText(kInvalidPropertyValue), mtError, TMsgDlgButtons{mbOK});
    Select(shown_);
    // Without a window there is no widget to take the focus.
    if (form_->HasWidget()) form_->SetActiveControl(box_->Widget());
    return false;
}

// --- data text -----------------------------------------------------------------------------------

TppDBTextDialog::TppDBTextDialog(TComponent* owner)
    : TppValueDialog(owner),
      resetGroup_(this, NewComboBox(this, "cbxResetGroup", csDropDown, 25, 0)) {
    SetCaption(QStringLiteral("Reset Group"));
    SetClientWidth(197);
    SetClientHeight(107);
    label_ = AddLabel(QStringLiteral("lblResetGroup"), QStringLiteral("Reset Group"), 9, 9);
    AddOkCancel(33, 76, 114, 76, 1, 2, [this] {
        int index = -1;
        // The result must be tested rather than the index, since -1 is also the valid answer for
        // no group. Returning here keeps ResetGroup at its old value.
        if (!resetGroup_.Check(index)) return;
        ResetGroup = index;
    });
}

TppDBTextDialog::~TppDBTextDialog() = default;

void TppDBTextDialog::SetResetGroups(TStrings* groups) {
    resetGroup_.Box()->Items()->Assign(groups);
}

TStrings* TppDBTextDialog::GetResetGroups() {
    return resetGroup_.Box()->Items();
}

void TppDBTextDialog::WindowCreated() {
    inherited::WindowCreated();
    // The box's widget is needed for the watch, so it is set up here, after the inherited window
    // creation, and not in the constructor.
    WatchBox(resetGroup_.Box()->Widget(), [this] {
        int index = -1;
        return resetGroup_.Check(index);
    });
}

void TppDBTextDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    resetGroup_.Select(ResetGroup);
    inherited::InitialiseOnFirstShow();
    if (HasWidget()) SetActiveControl(resetGroup_.Box()->Widget());
}

void TppDBTextDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kResetGroup));
    label_->SetCaption(ppGetLanguageText(kResetGroup));
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}

// --- data calculation ----------------------------------------------------------------------------

TppDBCalcDialog::TppDBCalcDialog(TComponent* owner)
    : TppValueDialog(owner),
      resetGroup_(this, NewComboBox(this, "cbxResetGroup", csDropDown, 70, 1)) {
    SetCaption(QStringLiteral("Calculations"));
    SetClientWidth(197);
    SetClientHeight(138);
    calcTypeLabel_ = AddLabel(QStringLiteral("lblCalcType"), QStringLiteral("Calc Type"), 9, 9);
    calcType_ = NewComboBox(this, "cbxCalcType", csDropDownList, 25, 0);
    resetGroupLabel_ =
        AddLabel(QStringLiteral("lblResetGroup"), QStringLiteral("Reset Group"), 9, 54);
    AddOkCancel(33, 107, 114, 107, 2, 3, [this] {
        int index = -1;
        // The group is checked before either value is stored, so a refused name leaves both
        // CalcType and ResetGroup unchanged.
        if (!resetGroup_.Check(index)) return;
        CalcType = calcType_->ItemIndex();
        ResetGroup = index;
    });
    // Fills the type list at construction, and therefore has to follow the creation of both
    // labels, the type box and the buttons it captions.
    LanguageChanged();
}

TppDBCalcDialog::~TppDBCalcDialog() = default;

void TppDBCalcDialog::SetResetGroups(TStrings* groups) {
    resetGroup_.Box()->Items()->Assign(groups);
}

TStrings* TppDBCalcDialog::GetResetGroups() {
    return resetGroup_.Box()->Items();
}

void TppDBCalcDialog::WindowCreated() {
    inherited::WindowCreated();
    WatchBox(resetGroup_.Box()->Widget(), [this] {
        int index = -1;
        return resetGroup_.Check(index);
    });
}

void TppDBCalcDialog::InitialiseOnFirstShow() {
    LanguageChanged();
    // A stored type outside 0 to 4 selects nothing instead of indexing past the five entries.
    calcType_->SetItemIndex(CalcType >= 0 && CalcType < kCalcTypeCount ? CalcType : -1);
    resetGroup_.Select(ResetGroup);
    inherited::InitialiseOnFirstShow();
    if (HasWidget()) SetActiveControl(calcType_->Widget());
}

void TppDBCalcDialog::LanguageChanged() {
    SetCaption(ppGetLanguageText(kCalculations));
    calcTypeLabel_->SetCaption(ppGetLanguageText(kCalcType));
    resetGroupLabel_->SetCaption(ppGetLanguageText(kResetGroup));
    // The type names are replaced in the new language, so the choice is carried over by index.
    // That works because the types are added in the same order each time: index 1 means the same
    // type in any language.
    const int selected = calcType_->ItemIndex();
    TStringList types;
    for (int i = 0; i < kCalcTypeCount; ++i)
        types.Add(ppGetLanguageText(kFirstCalcType + i));
    calcType_->Items()->Assign(&types);
    calcType_->SetItemIndex(selected);
    OkButton()->SetCaption(ppGetLanguageText(17));
    CancelButton()->SetCaption(ppGetLanguageText(5));
}
