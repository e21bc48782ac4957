#pragma once
// The search panels of the auto-search dialog: one per criterion, a sentence of labels
// ("Show all data where the" + field + operator), value controls that suit the operator,
// a show-all check box and error marks. A panel owns its controls, named for tests:
// chkShowAll, lblLeadIn, lblField, lblOperator, shpError, lblError, shpMandatory, bvlLine;
// edtValue (simple); edtFirst, lblAnd, edtSecond, shpMandatory2 (between); edtItem, btnAdd,
// btnRemove, lbxValues (in list). The controls follow their captions: the language step
// places them again.

#include "platform/ui/extctrls.h"
#include "report/foundation/types.h"

#include <QString>
#include <vector>

class TBevel;
class TCheckBox;
class TEdit;
class TLabel;
class TListBox;
class TShape;
class TSpeedButton;
class TppAutoSearchField;

class TppAutoSearchPanel : public TPanel {
    RL_CLASS(TppAutoSearchPanel, TPanel)
public:
    explicit TppAutoSearchPanel(TComponent* owner);

    TppAutoSearchField* Criterion() const { return criterion_; }
    void SetCriterion(TppAutoSearchField* criterion) { criterion_ = criterion; }
    // The panel lies on a tab sheet; last: no line along its bottom.
    void SetOnTab(bool onTab, bool last);

    virtual void DisableCriteriaControls();
    virtual void EnableCriteriaControls();
    // Whether a point of the panel lies on the value controls, borders included.
    virtual bool HitTest(int x, int y) const = 0;
    virtual void ShowAllClick();
    virtual int GetPanelHeight() const { return 73; }
    virtual int GetPanelWidth() const = 0;
    // Makes the controls with the criterion's values; LanguageChanged then gives them their
    // texts and places them.
    virtual void CreateControls();
    virtual void UpdateEnabling();
    // The value controls in order, the check box last.
    virtual void SetTabOrders();
    // Checks the values and, when they pass, writes them into the criterion.
    virtual bool ValidatePanel() = 0;

    virtual void FocusPanel() {}
    // The narrowest the panel may be with its value controls seen whole.
    int MinimumWidth() const { return minimumWidth_; }
    // Takes the texts of the library again and places the controls by them.
    void LanguageChanged();
    // The edits whose typed values the dialog watches.
    virtual std::vector<TEdit*> ValueEdits() const { return {}; }
    // The edit was left: its text must suit the criterion's type (the error shows beside it).
    bool CommitEdit(TEdit* edit);
    // The message of a value that does not pass for the type; empty when it passes.
    static QString ValidateValue(const QString& text, TppDataType dataType);

    TCheckBox* ShowAll() const { return showAll_; }
    TLabel* LeadIn() const { return leadIn_; }
    TLabel* FieldLabel() const { return field_; }
    TLabel* OperatorLabel() const { return operator_; }
    TLabel* ErrorLabel() const { return errorLabel_; }
    TShape* ErrorBullet() const { return errorBullet_; }
    TShape* MandatoryBullet() const { return mandatoryBullet_; }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    ~TppAutoSearchPanel() override;

protected:
    // The captions; Arrange then places the controls by them.
    virtual void SetCaptions();
    virtual void Arrange();
    virtual std::vector<TControl*> CriteriaControls() const;
    virtual std::vector<TWinControl*> ValueControls() const = 0;
    // Shows the message with its label at labelTop, under or over beside, and the bullet right
    // of beside.
    void ShowError(TControl* beside, const QString& message, int labelTop);
    void HideError();
    bool ShowAllChecked() const;
    // Sets the box as the typing in an edit says, without the click that greys the edit.
    void FollowEdit(TEdit* edit);
    // The edit's value as it is stored: numbers without thousands separators.
    QString StoredValue(const QString& text) const;
    template <class T> T* NewControl(const char* name);
    TEdit* NewEdit(const char* name);
    TShape* NewBullet(const char* name, TColor color);
    void PlaceBullet(TShape* bullet, const TControl* beside);
    void SetMinimumWidth(int value);

    TppAutoSearchField* criterion_ = nullptr;
    TCheckBox* showAll_ = nullptr;
    TLabel* leadIn_ = nullptr;
    TLabel* field_ = nullptr;
    TLabel* operator_ = nullptr;
    TLabel* errorLabel_ = nullptr;
    TShape* errorBullet_ = nullptr;
    TShape* mandatoryBullet_ = nullptr;
    TBevel* line_ = nullptr;

private:
    // The control the error is shown for.
    TControl* errorFor_ = nullptr;
    int minimumWidth_ = 0;
    bool onTab_ = false;
    bool last_ = true;
};

class TppSimpleSearchPanel : public TppAutoSearchPanel {
    RL_CLASS(TppSimpleSearchPanel, TppAutoSearchPanel)
public:
    explicit TppSimpleSearchPanel(TComponent* owner);

    void CreateControls() override;
    int GetPanelWidth() const override;
    bool HitTest(int x, int y) const override;
    bool ValidatePanel() override;
    void FocusPanel() override;
    std::vector<TEdit*> ValueEdits() const override { return {edit_}; }
    TEdit* Edit() const { return edit_; }
    ~TppSimpleSearchPanel() override;

protected:
    void SetCaptions() override;
    void Arrange() override;
    std::vector<TWinControl*> ValueControls() const override;
    // Mandatory and empty fails; else the type's check. Shows or hides the error.
    bool ValidateEdit(TEdit* edit);
    bool Blank() const;

    TEdit* edit_ = nullptr;
};

class TppBetweenSearchPanel : public TppSimpleSearchPanel {
    RL_CLASS(TppBetweenSearchPanel, TppSimpleSearchPanel)
public:
    explicit TppBetweenSearchPanel(TComponent* owner);

    void CreateControls() override;
    int GetPanelWidth() const override;
    bool HitTest(int x, int y) const override;
    bool ValidatePanel() override;
    std::vector<TEdit*> ValueEdits() const override { return {edit_, second_}; }
    TEdit* SecondEdit() const { return second_; }
    ~TppBetweenSearchPanel() override;

protected:
    void SetCaptions() override;
    void Arrange() override;
    std::vector<TControl*> CriteriaControls() const override;
    std::vector<TWinControl*> ValueControls() const override;

private:
    TLabel* and_ = nullptr;
    TEdit* second_ = nullptr;
    TShape* secondBullet_ = nullptr;
};

class TppInListSearchPanel : public TppSimpleSearchPanel {
    RL_CLASS(TppInListSearchPanel, TppSimpleSearchPanel)
public:
    explicit TppInListSearchPanel(TComponent* owner);

    void CreateControls() override;
    int GetPanelWidth() const override;
    int GetPanelHeight() const override { return 183; }
    bool HitTest(int x, int y) const override;
    bool ValidatePanel() override;
    // The item's edit holds no value of the criterion until it is added.
    std::vector<TEdit*> ValueEdits() const override { return {}; }
    TListBox* List() const { return list_; }
    TSpeedButton* AddButton() const { return add_; }
    TSpeedButton* RemoveButton() const { return remove_; }
    void AddClick();
    void RemoveClick();
    ~TppInListSearchPanel() override;

protected:
    void SetCaptions() override;
    void Arrange() override;
    std::vector<TControl*> CriteriaControls() const override;
    std::vector<TWinControl*> ValueControls() const override;

private:
    bool ValidateList();

    TSpeedButton* add_ = nullptr;
    TSpeedButton* remove_ = nullptr;
    TListBox* list_ = nullptr;
};
