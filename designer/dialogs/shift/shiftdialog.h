#pragma once
// TppShiftDialog (registered for TppCustomShiftDialog): chooses the component a stretchable
// component shifts relative to. Items of the list are component names, optionally followed
// by ":" and more text; only the part before the first ":" is the name. OK with no item
// chosen keeps the stored name. Controls: lblDescription, cbxSelectionList, btnOK,
// btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TComboBox;
class TLabel;

class TppShiftDialog : public TppValueDialog, public TppCustomShiftDialog {
    RL_CLASS(TppShiftDialog, TppValueDialog)
public:
    explicit TppShiftDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppShiftDialog() override;

    void SetSelectionList(TStrings* list) override;
    TStrings* GetSelectionList() override;
    void LanguageChanged() override;

    // The part of an item before its first ":".
    static QString NamePart(const QString& item);

protected:
    void InitialiseOnFirstShow() override;

private:
    TLabel* description_;
    TComboBox* selection_;
};
