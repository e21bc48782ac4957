#pragma once
// TppReportWizardDialog: the report wizard's six pages (fields, groups, simple layouts,
// group layouts, styles, finish) over four buttons. It only shows what the wizard holds and
// forwards the user's actions to it. The controls carry their component names as widget
// names, for tests and the accessibility tree.

#include "report/ui/ppform.h"

#include <vector>

class TBevel;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TListBox;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TppField;
class TppReportWizard;

class TppReportWizardDialog : public TppForm {
    RL_CLASS(TppReportWizardDialog, TppForm)
public:
    static constexpr int kPageCount = 6;

    explicit TppReportWizardDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppReportWizardDialog() override;

    TppReportWizard* Wizard() const { return wizard_; }
    void SetWizard(TppReportWizard* wizard) { wizard_ = wizard; }
    // The captions from the library texts; only once the dialog has its wizard.
    void SetLanguage();

    // Shows the page, focuses its first control and sets Back and Next.
    void ShowPage(int page);
    int PageIndex() const { return page_; }
    TPanel* Page(int index) const { return pages_[index]; }

    // Refills the list box with the fields' aliases and selects the entry (none for -1).
    static void FillList(TListBox* list, const std::vector<TppField*>& fields, int select);
    static std::vector<int> SelectedIndexes(const TListBox* list);
    void UpdateFieldButtons();
    void UpdateGroupButtons(int groupCount);
    // The groups page picture with the nested group boxes and the other fields' aliases.
    void DrawGroupsPicture(const std::vector<TppField*>& groups,
                           const std::vector<TppField*>& others);
    // Both layout pages' pictures and radio buttons: the simple page shows simpleLayout,
    // the group page groupLayout.
    void ShowLayout(int simpleLayout, int groupLayout);
    void ShowOrientation(int orientation);
    void ShowStyle(int style);
    void ShowAdjust(bool adjust);

    TComboBox* cbxDataName;
    TListBox* lbxFieldsAvailable;
    TListBox* lbxFieldsSelected;
    TSpeedButton* spbSelectField;
    TSpeedButton* spbSelectAllFields;
    TSpeedButton* spbDeselectField;
    TSpeedButton* spbDeselectAllFields;
    TSpeedButton* spbMoveFieldUp;
    TSpeedButton* spbMoveFieldDown;
    TImage* imgSelectFields;
    TListBox* lbxGroupFieldsAvailable;
    TListBox* lbxGroupFieldsSelected;
    TSpeedButton* spbSelectGroupField;
    TSpeedButton* spbDeselectGroupField;
    TSpeedButton* spbMoveGroupUp;
    TSpeedButton* spbMoveGroupDown;
    TImage* imgGroups;
    TPanel* gbxSimpleLayout;
    TRadioButton* rdbLayoutVertical;
    TRadioButton* rdbLayoutTabular;
    TPanel* gbxSimpleOrientation;
    TRadioButton* rdbSimplePortrait;
    TRadioButton* rdbSimpleLandscape;
    TImage* imgSimpleOrientation;
    TCheckBox* cbxSimpleAdjustField;
    TImage* imgSimpleLayout;
    TPanel* gbxGroupLayout;
    TRadioButton* rdbLayoutStepped;
    TRadioButton* rdbLayoutBlock;
    TRadioButton* rdbLayoutOutline1;
    TRadioButton* rdbLayoutOutline2;
    TRadioButton* rdbLayoutAlignLeft1;
    TRadioButton* rdbLayoutAlignLeft2;
    TPanel* gbxGroupOrientation;
    TRadioButton* rdbGroupPortrait;
    TRadioButton* rdbGroupLandscape;
    TImage* imgGroupOrientation;
    TCheckBox* cbxGroupAdjustField;
    TImage* imgGroupLayout;
    TListBox* lbxStyles;
    TImage* imgStyle;
    TImage* imgFinish;
    TLabel* lblTitle;
    TEdit* edtDescription;
    TRadioButton* rdbPreview;
    TRadioButton* rdbDesign;
    TButton* btnCancel;
    TButton* btnBack;
    TButton* btnNext;
    TButton* btnFinish;

protected:
    void WindowCreated() override;

private:
    void CreatePages();
    void CreateFieldsPage(TPanel* page);
    void CreateGroupsPage(TPanel* page);
    void CreateSimpleLayoutsPage(TPanel* page);
    void CreateGroupLayoutsPage(TPanel* page);
    void CreateStylesPage(TPanel* page);
    void CreateFinishPage(TPanel* page);
    void ConnectHandlers();
    // Each takes the library text when there is one.
    void Caption(TLabel* label, int text);
    void Caption(TRadioButton* button, int text);

    TppReportWizard* wizard_ = nullptr;
    TPanel* pages_[kPageCount] = {};
    int page_ = 0;
    bool updating_ = false;
    std::vector<std::pair<TLabel*, int>> labelTexts_;
    std::vector<std::pair<TRadioButton*, int>> radioTexts_;
    std::vector<TRadioButton*> layoutButtons_;
    std::vector<TRadioButton*> orientationButtons_;
};
