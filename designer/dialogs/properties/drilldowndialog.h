#pragma once
// TppDrillDownDialog (registered for TppCustomDrillDownDialog): chooses the component whose
// click expands a child report. Items are component names, optionally followed by ":" and
// more text; only the part before the first ":" is the name. OK with no item chosen keeps
// the stored name. Controls: bvlBorder, lblDescription, cbxSelectionList, btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TComboBox;
class TLabel;

class TppDrillDownDialog : public TppValueDialog, public TppCustomDrillDownDialog {
    RL_CLASS(TppDrillDownDialog, TppValueDialog)
public:
    explicit TppDrillDownDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppDrillDownDialog() override;

    void SetSelectionList(TStrings* list) override;
    TStrings* GetSelectionList() override;
    void LanguageChanged() override;

protected:
    void InitialiseOnFirstShow() override;

private:
    TLabel* description_;
    TComboBox* selection_;
};
