#pragma once
// The Layout tab of the data tree window: what a field drop creates (labels, fields or
// both), the layout style, the grids and the two fonts, with a sample picture of the result
// redrawn after every change.

#include "platform/core/events.h"

#include <QString>

class TBevel;
class TCheckBox;
class TComboBox;
class TComponent;
class TFont;
class TImage;
class TLabel;
class TRadioButton;
class TWinControl;
class TppAutoLayoutBitmap;
class TppFontButton;

class TppAutoLayoutManager {
public:
    // The controls are made with window as owner on sheet.
    TppAutoLayoutManager(TComponent* window, TWinControl* sheet);
    ~TppAutoLayoutManager();
    TppAutoLayoutManager(const TppAutoLayoutManager&) = delete;
    TppAutoLayoutManager& operator=(const TppAutoLayoutManager&) = delete;

    void SetLanguage(int language);
    bool GetCreateLabels() const;
    bool GetCreateFields() const;
    void SetCreateLabels(bool value);
    void SetCreateFields(bool value);
    bool LabelGrid() const;
    void SetLabelGrid(bool value);
    bool FieldGrid() const;
    void SetFieldGrid(bool value);
    TFont* LabelFont() const;
    void SetLabelFont(TFont* font);
    TFont* FieldFont() const;
    void SetFieldFont(TFont* font);
    // 1 tabular, 0 vertical.
    int GetLayoutType() const;
    void SetLayoutType(int value);
    void UpdateControls();
    void UpdatePicture();

    TRadioButton* AllButton() const { return all_; }
    TRadioButton* LabelsButton() const { return labels_; }
    TRadioButton* FieldsButton() const { return fields_; }
    TComboBox* StyleList() const { return style_; }
    TCheckBox* LabelGridBox() const { return labelGrid_; }
    TCheckBox* FieldGridBox() const { return fieldGrid_; }
    TLabel* LabelFontCaption() const { return labelFontCaption_; }
    TLabel* FieldFontCaption() const { return fieldFontCaption_; }
    TppFontButton* LabelFontButton() const { return labelFont_; }
    TppFontButton* FieldFontButton() const { return fieldFont_; }
    TImage* Picture() const { return picture_; }
    TppAutoLayoutBitmap* PictureObject() const { return sample_; }

    // After every change made on the tab.
    TEvent<void(TppAutoLayoutManager* Manager)> OnChange;

private:
    TBevel* frame_;
    TLabel* createCaption_;
    TLabel* styleCaption_;
    TRadioButton* all_;
    TRadioButton* labels_;
    TRadioButton* fields_;
    TComboBox* style_;
    TCheckBox* labelGrid_;
    TCheckBox* fieldGrid_;
    TLabel* labelFontCaption_;
    TLabel* fieldFontCaption_;
    TppFontButton* labelFont_;
    TppFontButton* fieldFont_;
    TBevel* pictureFrame_;
    TImage* picture_;
    TppAutoLayoutBitmap* sample_;
    bool updating_ = false;
};
