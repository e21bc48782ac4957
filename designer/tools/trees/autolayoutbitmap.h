#pragma once
// The Layout tab's sample of what a field drop produces: a miniature page with the dropped
// area marked, and an enlarged sample of that area (captions and values, tabular or
// vertical, with or without grids) in the chosen label and field fonts.

#include "report/ui/metabitmap.h"

class TFont;

class TppAutoLayoutBitmap : public TppMetaBitmap {
public:
    TppAutoLayoutBitmap();

    TFont* LabelFont() const { return labelFont_; }
    TFont* FieldFont() const { return fieldFont_; }
    // Copies the font.
    void SetLabelFont(TFont* font);
    void SetFieldFont(TFont* font);

    bool Tabular = true;
    bool ShowLabels = true;
    bool ShowFields = true;
    bool LabelGrid = false;
    bool FieldGrid = false;

    void Draw(TCanvas* canvas) override;
    void BeforeDestruction() override;

private:
    void DrawTabular(TCanvas* canvas);
    void DrawVertical(TCanvas* canvas);

    TFont* labelFont_;
    TFont* fieldFont_;
};
