#pragma once
// TppPositionDialog (registered for TppCustomPositionDialog): left, top, width, height,
// angle and the three offsets of a component, with arrows that step by the report's unit.
// Rows the component's class does not publish are hidden or disabled. The arrows keep left,
// top, width and height at 0 or more and the offsets without bound. A typed value is held to
// the range its property declares (the angle's -359..359), and where it declares none,
// values beyond what a page holds and negative positions and sizes are refused; a refusal
// names the range taken. The angle's arrows stay within its range. Apply (and OK) hand the
// values to the owner through the values event.
// Controls: lbl/edt/udn + Left, Top, Width, Height, Angle, BottomOffset, OverFlowOffset,
// StopPosition; btnOK, btnCancel, btnApply.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

#include <array>

class TButton;

class TppPositionDialog : public TppValueDialog, public TppCustomPositionDialog {
    RL_CLASS(TppPositionDialog, TppValueDialog)
public:
    explicit TppPositionDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppPositionDialog() override;

    void ShowValues() override;
    void LanguageChanged() override;
    // The arrows' step in the report's units.
    float Step() const { return step_; }

    enum TRow {
        rwLeft,
        rwTop,
        rwWidth,
        rwHeight,
        rwAngle,
        rwBottomOffset,
        rwOverFlowOffset,
        rwStopPosition,
        rwCount
    };

protected:
    void SaveValues() override;
    void RestoreValues() override;

private:
    float* Value(int row);
    bool Commit(int row);
    void StepRow(int row, int direction);
    void ShowValue(int row);
    // What the row takes: the range the component's property declares, else the dialog's own.
    TValueRange Range(int row) const;

    std::array<TppValueRow, rwCount> rows_{};
    TButton* apply_ = nullptr;
    float step_ = 1;
    std::array<float, rwCount> saved_{};
    int savedAngle_ = 0;
};
