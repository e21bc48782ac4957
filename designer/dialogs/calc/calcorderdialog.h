#pragma once
// TppCalcOrderDialog (registered for TppCustomCalcOrderDialog): the order in which the
// variables of each band calculate. The report's bands stand in a tree, the selected band's
// variables in a list in calculation order; the arrows move the selected variable up or
// down at once. Every rejection (Cancel, Escape, the close box) gives all variables back the
// orders they had when the report was assigned. Controls: Panel1 (the explorer), spbMoveUp,
// spbMoveDown, lblOrder (hidden), btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

#include <utility>
#include <vector>

class TPanel;
class TSpeedButton;
class TppCustomReportExplorer;
class TppVariable;

class TppCalcOrderDialog : public TppValueDialog, public TppCustomCalcOrderDialog {
    RL_CLASS(TppCalcOrderDialog, TppValueDialog)
public:
    explicit TppCalcOrderDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppCalcOrderDialog() override;

    void SelectObject(TComponent* object) override;
    TComponent* GetSelectedObject() override;
    void LanguageChanged() override;
    void ReportAssigned() override;

    TppCustomReportExplorer* Explorer() const { return explorer_; }
    // What the arrows do with the list's selected variable.
    void MoveUp();
    void MoveDown();

protected:
    void InitialiseOnFirstShow() override;
    void RestoreValues() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Move(int step);

    TPanel* panel_;
    TppCustomReportExplorer* explorer_;
    TSpeedButton* moveUp_;
    TSpeedButton* moveDown_;
    TLabel* order_;
    // Every variable with its calculation order when the report was assigned, band by band.
    std::vector<std::pair<TppVariable*, int>> orders_;
};
