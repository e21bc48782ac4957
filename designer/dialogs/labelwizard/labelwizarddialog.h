#pragma once
// TppLabelTemplateWizardDialog: the label wizard's dialog. The user picks a printer type, a
// product family, a label product and a paper tray; the chosen sheet is applied to a sample
// report and shown in a viewer. OK stays disabled until a label has been shown, so the
// wizard never applies a definition nobody saw. Controls (named for tests): rbDotMatrix,
// rbLaser, cbxPaperTray, cbxFamilies, lbxLabels, lblTypeValue, lblHeightValue,
// lblWidthValue, lblPaperSizeValue, vwrSample, btnOK, btnCancel.

#include "designer/wizards/labels/labelset.h"
#include "report/ui/ppform.h"

class TBevel;
class TButton;
class TComboBox;
class TLabel;
class TListBox;
class TPanel;
class TRadioButton;
class TppLabelTemplateWizard;
class TppReport;
class TppShape;
class TppViewer;

class TppLabelTemplateWizardDialog : public TppForm {
    RL_CLASS(TppLabelTemplateWizardDialog, TppForm)
public:
    explicit TppLabelTemplateWizardDialog(TComponent* owner);
    // Public, as the class registry's virtual constructor needs.
    ~TppLabelTemplateWizardDialog() override;

    TppLabelTemplateWizard* Wizard() const { return wizard_; }
    void SetWizard(TppLabelTemplateWizard* wizard) { wizard_ = wizard; }
    // The captions from the library texts; only once the dialog has its wizard.
    void SetLanguage();
    void ShowFirstPage();

    bool DotMatrix() const { return dotMatrix_; }
    // 1 dot matrix, 0 laser and ink jet: the families of that type, then their labels.
    void SetPrinterType(int tag);
    // The selected tray's text; empty when none is selected.
    QString GetPaperTray() const;
    // The definition of the label last shown; valid only while LabelShown().
    const TppLabelDefinition& Definition() const { return definition_; }
    bool LabelShown() const { return labelShown_; }
    // Parses the selected label, applies it to the sample report and shows the sheet (once
    // the sample's current run has ended, when it is busy).
    void ShowSelectedLabel();

    TppReport* SampleReport() const { return sample_; }
    TppShape* SampleShape() const { return shape_; }
    TppViewer* Viewer() const { return viewer_; }

protected:
    void WindowCreated() override;

private:
    void CreateSampleReport();
    void LoadPaperTrays();
    void LoadLabels();
    void SetLabelShown(bool value);
    void ShowInformation();

    TppLabelTemplateWizard* wizard_ = nullptr;
    bool dotMatrix_ = false;
    TppLabelDefinition definition_;
    bool labelShown_ = false;
    // A label was chosen while the sample was busy: the sample still shows an earlier one.
    bool sampleBehind_ = false;

    TPanel* notebook_ = nullptr;
    TPanel* left_ = nullptr;
    TLabel* printerCaption_ = nullptr;
    TRadioButton* dotMatrixButton_ = nullptr;
    TRadioButton* laserButton_ = nullptr;
    TLabel* trayCaption_ = nullptr;
    TComboBox* trays_ = nullptr;
    TLabel* productsCaption_ = nullptr;
    TComboBox* families_ = nullptr;
    TListBox* labels_ = nullptr;
    TLabel* informationCaption_ = nullptr;
    TLabel* captions_[4] = {};
    TLabel* values_[4] = {};
    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
    TppViewer* viewer_ = nullptr;
    TppReport* sample_ = nullptr;
    TppShape* shape_ = nullptr;
};
