/*
 * Each palette class holds the current value and maps it to and from button indexes with static
 * lookup methods. Each toolbar button class holds the same value again: CreatePalette copies it
 * into a new palette, the setters forward it to an existing one, and PaletteButtonClick brings the
 * user's choice back.
 */
#pragma once
// The anchors, line style and line thickness palettes with their toolbar buttons: grids
// and columns of flat picture buttons, one per value.

#include "designer/tools/palettes/palette.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/types.h"

class TppAnchorsPalette : public TppCustomPalette {
    RL_CLASS(TppAnchorsPalette, TppCustomPalette)
public:
    explicit TppAnchorsPalette(TComponent* owner);

    TppAnchors Anchors() const { return anchors_; }
    // Presses the choice of those anchors, none when no choice has them.
    void SetAnchors(TppAnchors value);
    void ButtonClick(TObject* sender) override;
    // The anchors of each choice, row by row.
    static TppAnchors ChoiceAnchors(int index);

protected:
    ~TppAnchorsPalette() override;

private:
    // The initial value is row 0 of the choices, so a new palette opens with its first button
    // pressed.
    TppAnchors anchors_{atLeft, atTop};
};

class TppLineStylePalette : public TppCustomPalette {
    RL_CLASS(TppLineStylePalette, TppCustomPalette)
public:
    explicit TppLineStylePalette(TComponent* owner);

    TPenStyle LineStyle() const { return style_; }
    void SetLineStyle(TPenStyle value);
    void ButtonClick(TObject* sender) override;
    // Gives psSolid for an index outside 0 to 4.
    static TPenStyle ChoiceStyle(int index);

protected:
    ~TppLineStylePalette() override;

private:
    // Must stay the style of the first button, which the constructor presses without looking at
    // this field.
    TPenStyle style_ = psSolid;
};

class TppLineThicknessPalette : public TppCustomPalette {
    RL_CLASS(TppLineThicknessPalette, TppCustomPalette)
public:
    explicit TppLineThicknessPalette(TComponent* owner);

    float LineThickness() const { return thickness_; }
    void SetLineThickness(float value);
    TppLineStyleType LineStyle() const { return style_; }
    void SetLineStyle(TppLineStyleType value);
    // The three double-line choices (10, 11, 12) can be chosen.
    bool DoubleLines() const { return doubleLines_; }
    // Leaves a chosen double line in place even when it bars new ones.
    void SetDoubleLines(bool value);
    void ButtonClick(TObject* sender) override;
    void ApplyEnabled(bool flag) override;
    // The index is a button's Tag, 0 to 12; ChoiceStyle takes the same index, and only the two
    // results together name a choice.
    static float ChoiceThickness(int index);
    static TppLineStyleType ChoiceStyle(int index);

protected:
    ~TppLineThicknessPalette() override;

private:
    // Has to run after each change of thickness_ or style_, as the buttons do not follow the
    // fields by themselves.
    void ShowPressed();

    // In points; with lsSingle this is choice 3.
    float thickness_ = 0.75f;
    TppLineStyleType style_ = lsSingle;
    bool doubleLines_ = true;
};

class TppAnchorsButton : public TppCustomPaletteButton {
    RL_CLASS(TppAnchorsButton, TppCustomPaletteButton)
public:
    explicit TppAnchorsButton(TComponent* owner);

    TppAnchors Anchors() const { return anchors_; }
    void SetAnchors(TppAnchors value);
    TppCustomPalette* CreatePalette() override;
    void PaletteButtonClick(TObject* sender) override;

protected:
    ~TppAnchorsButton() override;

private:
    // Starts equal to the palette's own default and to the default of the published property.
    TppAnchors anchors_{atLeft, atTop};
};

class TppLineStyleButton : public TppCustomPaletteButton {
    RL_CLASS(TppLineStyleButton, TppCustomPaletteButton)
public:
    explicit TppLineStyleButton(TComponent* owner);

    TPenStyle LineStyle() const { return style_; }
    void SetLineStyle(TPenStyle value);
    TppCustomPalette* CreatePalette() override;
    void PaletteButtonClick(TObject* sender) override;

protected:
    ~TppLineStyleButton() override;

private:
    TPenStyle style_ = psSolid;
};

class TppLineThicknessButton : public TppCustomPaletteButton {
    RL_CLASS(TppLineThicknessButton, TppCustomPaletteButton)
public:
    explicit TppLineThicknessButton(TComponent* owner);

    float LineThickness() const { return thickness_; }
    void SetLineThickness(float value);
    TppLineStyleType LineStyle() const { return style_; }
    void SetLineStyle(TppLineStyleType value);
    bool DoubleLines() const { return doubleLines_; }
    void SetDoubleLines(bool value);
    TppCustomPalette* CreatePalette() override;
    void PaletteButtonClick(TObject* sender) override;

protected:
    ~TppLineThicknessButton() override;

private:
    // These two values match the palette's, so a button that was never set opens its palette on
    // the same choice.
    float thickness_ = 0.75f;
    TppLineStyleType style_ = lsSingle;
    // Off here though on in the palette: a toolbar button has to ask for double lines.
    bool doubleLines_ = false;
};
