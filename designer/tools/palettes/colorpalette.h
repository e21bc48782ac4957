#pragma once
// The colour palette and its toolbar button: a top choice ("Automatic", "No Line", "No
// Fill" or "None" by kind), sixteen colours and a button to the colour dialog. The button
// shows the chosen colour as a bar under its picture.

#include "designer/tools/palettes/palette.h"
#include "platform/graphics/colors.h"

#include <QImage>

class TBevel;

// The kinds of colour, the same numbers in button and palette.
enum TppColorKind {
    ckFont = 0,
    ckLine = 1,
    ckFill = 2,
    ckHighlight = 3
};

class TppColorPalette : public TppCustomPalette {
    RL_CLASS(TppColorPalette, TppCustomPalette)
public:
    explicit TppColorPalette(TComponent* owner);

    int ColorKind() const { return kind_; }
    // Resets the palette to the kind's automatic choice and fires the selection.
    void SetColorKind(int kind);
    TColor Color() const { return color_; }
    bool Clear() const { return clear_; }
    void SetColor(TColor color);
    void SetClear(bool clear);
    int LanguageIndex() const { return language_; }
    virtual void SetLanguage(int index);

    TSpeedButton* TopChoice() const { return top_; }
    TSpeedButton* MoreButton() const { return more_; }
    TSpeedButton* ColorChoice(int index) const { return colors_[index]; }
    // The copies in the torn-off window (none before tear-off).
    TSpeedButton* WindowTopChoice() const;
    TSpeedButton* WindowMoreButton() const;

    // A choice was made: the palette's colour and clear flag are the new ones.
    TNotifyEvent OnSelect;

    // The choices, also from the torn-off window.
    void TopChoiceClick(TObject* sender);
    void ColorChoiceClick(TObject* sender);
    void MoreClick(TObject* sender);

    void ApplyEnabled(bool flag) override;
    void VisibleChanging() override;
    void RefreshFloatingWindow() override;
    void TearOff() override;
    void CreateFloatingWindow() override;
    void Notification(TComponent* component, TOperation operation) override;

    QString TopCaption() const { return topCaption_; }
    // The top choice's picture: its caption in a frame, with a swatch for the font kind.
    QImage TopGlyph() const;
    // A colour choice's two pictures (enabled, disabled) side by side, at scale 1 or 2.
    static QImage ColorGlyph(TColor color, int scale = 1);

protected:
    ~TppColorPalette() override;
    void ControlCopied(TControl* original, TControl* copy) override;

private:
    void Layout();
    void Choose();
    void ShowPressed(TSpeedButton* top, const std::vector<TSpeedButton*>& colors);
    void RedrawTopGlyph();

    int kind_ = ckFont;
    TColor color_ = clBlack;
    bool clear_ = false;
    int language_ = 0;
    QString topCaption_;
    TSpeedButton* top_ = nullptr;
    TSpeedButton* colors_[16] = {};
    TBevel* bevel_ = nullptr;
    TSpeedButton* more_ = nullptr;
    // The copies in the torn-off window; valid while it exists.
    TSpeedButton* windowTop_ = nullptr;
    TSpeedButton* windowMore_ = nullptr;
    std::vector<TSpeedButton*> windowColors_;
};

class TppColorButton : public TppCustomPaletteButton {
    RL_CLASS(TppColorButton, TppCustomPaletteButton)
public:
    explicit TppColorButton(TComponent* owner);

    int ColorKind() const { return kind_; }
    void SetColorKind(int kind);
    // The colour the bar shows.
    TColor Color() const { return color_; }
    bool Clear() const { return clear_; }
    void SetColor(TColor color, bool clear);
    // The colour the palette marks.
    TColor SelectedColor() const { return selectedColor_; }
    bool SelectedClear() const { return selectedClear_; }
    void SetSelectedColor(TColor color, bool clear);
    int LanguageIndex() const { return language_; }
    void SetLanguage(int index);

    TNotifyEvent OnColorChange;

    TppCustomPalette* CreatePalette() override;
    void FreePalette() override;

    // The button's picture with the colour bar, as the image list holds it.
    QImage BarImage() const;

protected:
    ~TppColorButton() override;

private:
    void DrawColorBar();
    void PaletteSelected(TObject* sender);

    int kind_ = -1;
    TColor color_ = clWindowText;
    bool clear_ = false;
    TColor selectedColor_ = clWindowText;
    bool selectedClear_ = false;
    int language_ = 0;
};
