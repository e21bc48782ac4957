#pragma once
// Buttons: the push button with a caption, and the speed button, a small flat tool button
// with a picture, clicked with the mouse only.

#include "platform/ui/controls.h"

#include <QImage>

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

    TNotifyEvent OnClick;
    // As a press of the button does: OnClick when enabled.
    virtual void Click();

protected:
    ~TSpeedButton() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void InitWidget(QWidget* widget) override;

private:
    QString caption_;
    bool flat_ = false;
    QImage glyph_;
};

class TButton : public TWinControl {
    RL_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);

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
};
