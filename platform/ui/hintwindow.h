#pragma once
// The hint window: a small frameless window above everything that shows one line of text
// at a place given in screen pixels, without taking the focus.

#include "platform/graphics/colors.h"
#include "platform/graphics/types.h"
#include "platform/ui/controls.h"

class THintWindow : public TWinControl {
    RL_CLASS(THintWindow, TWinControl)
public:
    explicit THintWindow(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);

    // The rectangle the text needs, from (0, 0), with a margin of 2 pixels on each side.
    TRect CalcHintRect(const QString& text) const;
    // Shows the text in the rectangle (screen pixels).
    void ActivateHint(const TRect& rect, const QString& text);
    // Hides the window.
    void ReleaseHandle();

    void PaintAfter(QPaintDevice* device) override;
    ~THintWindow() override;

protected:
    TWindowKind WindowKind() const override { return wkToolTip; }

private:
    QString caption_;
    TColor color_ = clInfoBk;
};
