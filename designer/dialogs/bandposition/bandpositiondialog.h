#pragma once
// TppBandPositionDialog (registered for TppCustomBandPositionDialog): a band's height,
// bottom offset, print position, print count and bands per record, with arrows that step
// by the report's unit. A typed length is held to the range the band's property declares
// (the print position's: 0 to the longest page), else to what a page holds, and a refusal
// names the range; the print position's arrows stay within its range. The print count stays
// at 0 or more and bands per record at 1 or more, typed or stepped. Apply (and OK) write
// bands per record to the band by name and hand the rest to the owner through the Apply
// event.
// Controls: lbl/edt/udn + Height, BottomOffset, PrintPosition, PrintCount, BandsPerRecord;
// btnOK, btnCancel, btnApply.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

#include <array>

class TButton;

class TppBandPositionDialog : public TppValueDialog, public TppCustomBandPositionDialog {
    RL_CLASS(TppBandPositionDialog, TppValueDialog)
public:
    explicit TppBandPositionDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppBandPositionDialog() override;

    void ShowValues() override;
    void LanguageChanged() override;
    float Step() const { return step_; }
    int BandsPerRecord() const { return bandsPerRecord_; }
    // Writes bands per record to the band, then fires the Apply event.
    void Apply();

    enum TRow {
        rwHeight,
        rwBottomOffset,
        rwPrintPosition,
        rwPrintCount,
        rwBandsPerRecord,
        rwCount
    };

protected:
    void SaveValues() override;
    void RestoreValues() override;

private:
    bool Commit(int row);
    // What a length row takes: the range the band's property declares, else the dialog's own.
    TValueRange Range(int row) const;
    void StepRow(int row, int direction);
    void ShowValue(int row);

    std::array<TppValueRow, rwCount> rows_{};
    TButton* apply_ = nullptr;
    float step_ = 1;
    int bandsPerRecord_ = 1;
    int labelWidth_ = 0;
    struct TSaved {
        float Height, BottomOffset, PrintPosition;
        int PrintCount, BandsPerRecord;
    } saved_{};
};
