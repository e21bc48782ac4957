#pragma once
// TppDataDialog (registered for TppCustomDataDialog): chooses the report's data pipeline
// and, when the detail band has one of its own, the detail band's. Each list shows the
// pipelines the report can reach by user name, with "<None>" at the top. OK with nothing
// chosen in a list keeps that list's pipeline, also one the list does not show (it shows
// "<None>" selected then); a click on an item chooses it, the item shown selected too.
// Controls: lblMaster, lbxMasterData,
// lblDetail, lbxDetailData, btnOK, btnCancel.

#include "designer/dialogs/common/valuedialog.h"
#include "report/foundation/designerdialogs.h"

class TLabel;
class TListBox;
class TppDataPipelineList;

class TppDataDialog : public TppValueDialog, public TppCustomDataDialog {
    RL_CLASS(TppDataDialog, TppValueDialog)
public:
    explicit TppDataDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppDataDialog() override;

    void LoadFromComponent() override;
    void LanguageChanged() override;
    void BeforeDestruction() override;

protected:
    void SaveValues() override;
    void RestoreValues() override;
    void WindowCreated() override;

private:
    struct TChoice {
        TLabel* Label;
        TListBox* List;
        QString Name;
        TComponent** Value;
    };
    void Fill(TChoice& choice, TComponent* pipeline);
    void Resolve();
    void Choose(TChoice& choice);

    TChoice master_{};
    TChoice detail_{};
    TppDataPipelineList* pipelines_ = nullptr;
    QString none_;
    TComponent* saved_[2] = {nullptr, nullptr};
};
