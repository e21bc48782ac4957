#pragma once
// TppCalcTimingDialog (registered for TppCustomCalcTimingDialog): when a variable
// calculates and when it resets. Each side picks an event; a data pipeline event picks the
// pipeline and a group event the group. OK with such an event and nothing picked warns and
// stays open (the variable would never calculate); any rejection gives back the values the
// dialog was filled with. Controls: lblCalcOn, cbxCalcType, lblCalcComponent,
// cbxCalcComponent, lblResetOn, cbxResetType, lblResetComponent, cbxResetComponent, btnOK,
// btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TComboBox;
class TLabel;

class TppCalcTimingDialog : public TppValueDialog, public TppCustomCalcTimingDialog {
    RL_CLASS(TppCalcTimingDialog, TppValueDialog)
public:
    explicit TppCalcTimingDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppCalcTimingDialog() override;

    void LanguageChanged() override;

    // One side of the dialog: the event box, and the label and box of its object.
    struct TSide {
        TComboBox* Type = nullptr;
        TLabel* ComponentLabel = nullptr;
        TComboBox* Component = nullptr;
        int* EventType = nullptr;
        TComponent** Object = nullptr;
    };

protected:
    void InitialiseOnFirstShow() override;
    void SaveValues() override;
    void RestoreValues() override;

private:
    void ShowType(TSide& side, int type);
    // The side's object for OK; false (after the warning) when its event needs an object
    // that is not chosen.
    bool TakeObject(const TSide& side, TComponent*& object);
    void Accept();

    TLabel* calcOn_;
    TLabel* resetOn_;
    TSide calc_;
    TSide reset_;
    int savedCalcType_ = -1;
    int savedResetType_ = -1;
    TComponent* savedCalcComponent_ = nullptr;
    TComponent* savedResetComponent_ = nullptr;
};
