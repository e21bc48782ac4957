#pragma once
// TppGridDialog (registered for TppCustomGridDialog): display and snap flags and the grid's
// X and Y spacing, each an integer from 2 to 128. A size outside that range, or text that
// is no integer, shows its error and keeps the dialog open. Controls: cbxDisplayGrid,
// cbxSnapToGrid, lblXGridSize, lblYGridSize, edtXGridSize, edtYGridSize, btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TCheckBox;
class TEdit;
class TLabel;

class TppGridDialog : public TppValueDialog, public TppCustomGridDialog {
    RL_CLASS(TppGridDialog, TppValueDialog)
public:
    explicit TppGridDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppGridDialog() override;

    // Stores n and shows it when 2 <= n <= 128; otherwise the error box and the focus on
    // the edit. Valid() answers for the last check.
    void SetGridSizeX(int n);
    void SetGridSizeY(int n);
    bool Valid() const { return valid_; }

    void LanguageChanged() override;

protected:
    void InitialiseOnFirstShow() override;
    void SaveValues() override;
    void RestoreValues() override;

private:
    bool SetGridSize(int n, int& size, TEdit* edit, int errorText);

    TCheckBox* displayGrid_;
    TCheckBox* snapToGrid_;
    TLabel* xLabel_;
    TLabel* yLabel_;
    TEdit* xEdit_;
    TEdit* yEdit_;
    bool valid_ = true;
    bool saved_[2] = {false, false};
    int savedSize_[2] = {0, 0};
};
