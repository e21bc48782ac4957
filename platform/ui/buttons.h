#pragma once
// Buttons: the push button with a caption, and the speed button, a small flat tool button
// with a picture, clicked with the mouse only.

#include "platform/ui/controls.h"

#include <QImage>
#include <vector>

// Speed buttons side by side (same parent) with the same non-zero GroupIndex form a group:
// pressing one keeps it down and lets the others up; with AllowAllUp a down one comes up
// when pressed again. A glyph of NumGlyphs pictures side by side shows the first one, and
// the second while disabled.
class TSpeedButton : public TWinControl {
    RL_CLASS(TSpeedButton, TWinControl)
public:
    explicit TSpeedButton(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& value);
    // The same glyph drawn at 200 % for screens scaled that much; none to scale the glyph.
    const QImage& HighResGlyph() const { return highResGlyph_; }
    void SetHighResGlyph(const QImage& value);
    int NumGlyphs() const { return numGlyphs_; }
    void SetNumGlyphs(int value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value);
    bool Down() const { return down_; }
    void SetDown(bool value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value);
    // The picture shown now (the enabled or disabled part of the glyph).
    QImage ShownGlyph() const;
    // Takes what the stream does not carry (the glyphs) from another speed button.
    void AssignLook(const TSpeedButton* source);

    TNotifyEvent OnClick;
    // As a press of the button does: a grouped button goes down (or up, with AllowAllUp),
    // then OnClick; nothing when disabled.
    virtual void Click();
    // Public, so a stored form can make one by its class name.
    ~TSpeedButton() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;
    void StateChanged() override;

private:
    std::vector<TSpeedButton*> GroupMates() const;
    QImage GlyphPart(const QImage& glyph, int part) const;
    void Changed();

    QString caption_;
    bool flat_ = false;
    QImage glyph_;
    QImage highResGlyph_;
    int numGlyphs_ = 1;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
};

class TButton : public TWinControl {
    RL_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    // The form's default button: Return or Enter pressed where the focused control does not
    // use it presses this one (TForm::PressDialogButton).
    bool Default() const { return default_; }
    void SetDefault(bool value);

    TNotifyEvent OnClick;
    // As a press of the button does: OnClick when enabled.
    virtual void Click();
    // Public, so a stored form can make one by its class name.
    ~TButton() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    QString caption_;
    bool default_ = false;
};
