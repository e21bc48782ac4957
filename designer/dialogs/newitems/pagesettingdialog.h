#pragma once
// TppPageSettingDialog (registered for TppCustomPageSettingDialog): on which pages a band
// prints: all, the first, the last, or the pages of a list ("1,3,5-12"). A list that names no
// page, or that cannot be read (a number of more than 8 digits, too many pages), is refused
// with a warning and the dialog stays open with the user's choice. Controls: bvlPageRange,
// lblPageRange, rdbAll, rdbFirstPage, rdbLastPage, rdbPages, edtPages, lblDescription,
// btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TBevel;
class TRadioButton;

class TppPageSettingDialog : public TppValueDialog, public TppCustomPageSettingDialog {
    RL_CLASS(TppPageSettingDialog, TppValueDialog)
public:
    explicit TppPageSettingDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppPageSettingDialog() override;

    void LanguageChanged() override;

protected:
    void WindowCreated() override;
    void InitialiseOnFirstShow() override;

private:
    // Checks only that button; the edit is emptied unless it is Pages.
    void Choose(TRadioButton* button);
    void Accept();

    TBevel* bevel_;
    TLabel* pageRange_;
    TRadioButton* all_;
    TRadioButton* firstPage_;
    TRadioButton* lastPage_;
    TRadioButton* pages_;
    TEdit* edit_;
    TLabel* description_;
};
