#pragma once
// Palettes: drop-down panels of choice buttons, and the toolbar buttons that drop them
// down. A palette exists while its button is in use: made on the first drop-down and freed
// 5 seconds after it closed, unless dropped down again or still busy with a choice (the
// colour dialog of "More Colors...").

#include "designer/tools/dropdownpanel.h"
#include "designer/tools/toolbar.h"
#include "platform/graphics/colors.h"

#include <QImage>
#include <functional>
#include <vector>

class TCanvas;
class TSpeedButton;
class TTimer;

// A choice's picture: on the background, a gray frame (2, 2, width - 3, height - 2), what
// draw adds, then the caption centred in "MS Sans Serif" 8.
QImage ppCaptionGlyph(int width, int height, TColor background, TColor textColor,
                      const QString& caption, const std::function<void(TCanvas*)>& draw);

class TppCustomPalette : public TppDropDownPanel {
    RL_CLASS(TppCustomPalette, TppDropDownPanel)
public:
    explicit TppCustomPalette(TComponent* owner);

    bool PaletteEnabled() const { return enabled_; }
    const std::vector<TSpeedButton*>& ChoiceButtons() const { return buttons_; }
    // A handler runs in the palette or in its torn-off window: a choice's own dialog may
    // be open.
    bool InUse();

    // A choice was made; sender is the choice's button.
    TNotifyEvent OnPaletteClick;

    // Fires OnPaletteClick and hides the palette.
    virtual void ButtonClick(TObject* sender);
    virtual void ApplyEnabled(bool flag);
    virtual void SetPaletteEnabled(bool flag);
    // Before the palette is shown.
    virtual void VisibleChanging() { ApplyEnabled(enabled_); }
    // The torn-off window shows the palette's state again (while it is visible).
    virtual void RefreshFloatingWindow() {}

    void SetVisible(bool value) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppCustomPalette() override;
    // Makes ButtonClick the button's click.
    void RegisterButton(TSpeedButton* button);
    // A flat speed button on the palette.
    TSpeedButton* AddSpeedButton(int left, int top, int width, int height);

private:
    void ChoiceClicked(TObject* sender);

    std::vector<TSpeedButton*> buttons_;
    bool enabled_ = true;
};

class TppCustomPaletteButton : public TppToolbarButton {
    RL_CLASS(TppCustomPaletteButton, TppToolbarButton)
public:
    explicit TppCustomPaletteButton(TComponent* owner);

    bool PaletteEnabled() const { return paletteEnabled_; }
    void SetPaletteEnabled(bool value);
    TppCustomPalette* Palette() const { return palette_; }
    TTimer* FreeTimer() const { return freeTimer_; }

    TNotifyEvent OnPaletteButtonClick;

    TppDropDownPanel* GetDropDownPanel() override;
    void CloseUp() override;
    virtual TppCustomPalette* CreatePalette() { return nullptr; }
    virtual void FreePalette();
    // A choice was made on the palette: the concrete buttons take its value first.
    virtual void PaletteButtonClick(TObject* sender);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TppCustomPaletteButton() override;
    // Forgets the palette without freeing it.
    void ForgetPalette();

private:
    void FreeTimerFired(TObject* sender);
    void PaletteClicked(TObject* sender);

    bool paletteEnabled_ = true;
    TppCustomPalette* palette_ = nullptr;
    TTimer* freeTimer_;
};
