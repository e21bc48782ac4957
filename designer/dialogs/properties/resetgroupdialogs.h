#pragma once
// The reset group dialogs: TppDBTextDialog (registered for TppCustomDBTextDialog) chooses
// the group whose break resets a data text, TppDBCalcDialog (for TppCustomDBCalcDialog) a
// data calculation's type and reset group. The reset group box is editable: an empty text
// means no group; a text that names no group is refused with a warning, the box goes back
// to the group it showed before and the dialog stays open, so a mistyped name never
// removes the component's group. Controls: lblResetGroup, cbxResetGroup (and lblCalcType,
// cbxCalcType), btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TComboBox;
class TLabel;

// The reset group box of either dialog.
class TppResetGroupBox {
public:
    TppResetGroupBox(TppValueDialog* form, TComboBox* box) : form_(form), box_(box) {}

    TComboBox* Box() const { return box_; }
    void Select(int index);
    // The box's text as a group index: true with the index; false for a text that names no
    // group, after the warning, with the box back on the group it showed before. The dialog
    // checks it when the box is left, on Enter and on OK.
    bool Check(int& index);

private:
    TppValueDialog* form_;
    TComboBox* box_;
    int shown_ = -1;
};

class TppDBTextDialog : public TppValueDialog, public TppCustomDBTextDialog {
    RL_CLASS(TppDBTextDialog, TppValueDialog)
public:
    explicit TppDBTextDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppDBTextDialog() override;

    void SetResetGroups(TStrings* groups) override;
    TStrings* GetResetGroups() override;
    void LanguageChanged() override;

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;

private:
    TLabel* label_;
    TppResetGroupBox resetGroup_;
};

class TppDBCalcDialog : public TppValueDialog, public TppCustomDBCalcDialog {
    RL_CLASS(TppDBCalcDialog, TppValueDialog)
public:
    explicit TppDBCalcDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppDBCalcDialog() override;

    void SetResetGroups(TStrings* groups) override;
    TStrings* GetResetGroups() override;
    void LanguageChanged() override;

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;

private:
    TLabel* calcTypeLabel_;
    TLabel* resetGroupLabel_;
    TComboBox* calcType_;
    TppResetGroupBox resetGroup_;
};
