#pragma once
// TppBarCodeDialog (registered for TppCustomBarCodeDialog): a bar code's type,
// orientation, bar width, wide bar ratio, add-on code and its three flags. The type
// decides which settings apply; choosing a type gives its default bar width. The bar
// width and the wide bar ratio are held to the ranges the bar code declares (0.004 to 0.1
// inch; the ratio above 0), typed or stepped, so OK never closes over a value the component
// would refuse; a bar width is refused in the component's own words. The add-on code is 2
// or 5 digits (or none). Apply writes at once through the Apply event, OK writes and
// closes; a rejection gives back the values last written.
// Controls: lblBarCodeType, cbxBarCodeType, lblOrientation, cbxOrientation, lblBarWidth,
// edtBarWidth, udnBarWidth, lblWideBarRatio, edtWideBarRatio, udnWideBarRatio,
// lblAddOnCode, edtAddOnCode, ckbBearerBars, ckbCalcCheckDigit, ckbAutoEncode, btnApply,
// btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;

class TppBarCodeDialog : public TppValueDialog, public TppCustomBarCodeDialog {
    RL_CLASS(TppBarCodeDialog, TppValueDialog)
public:
    explicit TppBarCodeDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppBarCodeDialog() override;

    void LanguageChanged() override;
    // The bar width arrows' step in the report's units.
    float BarWidthStep() const;
    // What the bar width and the ratio take: the ranges the bar code's properties declare,
    // the bar width in the report's units.
    TValueRange BarWidthRange() const;
    TValueRange WideBarRatioRange() const;

protected:
    void InitialiseOnFirstShow() override;
    void SaveValues() override;
    void RestoreValues() override;

private:
    void Apply();
    // The type rules; fromCombo also sets the type's default bar width.
    void TypeChanged(bool fromCombo);
    bool CommitBarWidth();
    bool CommitWideBarRatio();
    bool CommitAddOnCode();
    void StepBarWidth(int direction);
    void StepWideBarRatio(int direction);
    void ShowFlags();

    TLabel* typeLabel_;
    TLabel* orientationLabel_;
    TLabel* barWidthLabel_;
    TLabel* ratioLabel_;
    TLabel* addOnLabel_;
    TComboBox* type_;
    TComboBox* orientation_;
    TEdit* barWidth_;
    TEdit* ratio_;
    TEdit* addOn_;
    TCheckBox* bearerBars_;
    TCheckBox* checkDigit_;
    TCheckBox* autoEncode_;
    TButton* apply_;
    int shift_ = 0;
    struct TSaved {
        QString AddOnCode;
        bool AutoEncode, BearerBars, CalcCheckDigit;
        float BarWidth, WideBarRatio;
        int Orientation, BarCodeType;
    } saved_{};
};
