#pragma once
// Containers: the panel (a bevelled area with a caption that holds other controls) and the
// scroll box (an area that scrolls the controls it holds).

#include "platform/core/alignment.h"
#include "platform/graphics/colors.h"
#include "platform/ui/controls.h"

class TFont;

enum TPanelBevel {
    bvNone,
    bvLowered,
    bvRaised,
    bvSpace
};
RL_ENUM_TYPE(TPanelBevel, "bvNone", "bvLowered", "bvRaised", "bvSpace");

class TPanel : public TWinControl {
    RL_CLASS(TPanel, TWinControl)
public:
    explicit TPanel(TComponent* owner);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    // Whether the parent's background shows through; the panel fills with Color when off.
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool value);
    // The caption's font.
    TFont* Font() const { return font_; }
    void SetFont(TFont* value);

    // The bevels, inside the bounds; aligned children lie within them.
    int BevelSize() const;
    TControlRect ClientRect() const override;
    void BeforeDestruction() override;
    // Public, so a stored form can make one by its class name.
    ~TPanel() override;

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    void Changed();

    QString caption_;
    TAlignment alignment_ = taCenter;
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    TColor color_ = clBtnFace;
    bool parentBackground_ = true;
    TFont* font_;
};

class TScrollBox : public TWinControl {
    RL_CLASS(TScrollBox, TWinControl)
public:
    explicit TScrollBox(TComponent* owner);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    bool Bordered() const { return bordered_; }
    void SetBordered(bool value);
    // The scrolled area's extent; the bars appear when it is larger than the box.
    int HorzRange() const { return horzRange_; }
    int VertRange() const { return vertRange_; }
    void SetRanges(int horz, int vert);
    // How far the area is scrolled, in pixels.
    int HorzPosition() const;
    int VertPosition() const;
    void ScrollTo(int horz, int vert);

    // The scrolled area the children lie on.
    QWidget* ClientWidget() override;
    TControlRect ClientRect() const override { return {0, 0, horzRange_, vertRange_}; }
    // The visible part of the area (inside the frame and the bars shown); the bounds
    // without a widget.
    int ClientWidth() const;
    int ClientHeight() const;
    void InvalidateRect(const TControlRect& r) override;

    // After the area scrolled.
    TNotifyEvent OnScroll;

protected:
    ~TScrollBox() override;
    QWidget* CreateWidget(QWidget* parentWidget) override;

private:
    void ApplyRanges();
    void ApplyColor(QWidget* widget);

    TColor color_ = clBtnFace;
    bool bordered_ = true;
    int horzRange_ = 0;
    int vertRange_ = 0;
};

// A windowless area that its owner paints in OnPaint; a press and release of the left
// button inside it is a click.
class TPaintBox : public TGraphicControl {
    RL_CLASS(TPaintBox, TGraphicControl)
public:
    explicit TPaintBox(TComponent* owner);

    TColor Color() const { return color_; }
    void SetColor(TColor value);

    TNotifyEvent OnPaint;
    TNotifyEvent OnClick;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    ~TPaintBox() override;
    void Paint() override;
    virtual void Click();

private:
    TColor color_ = clBtnFace;
    bool pressed_ = false;
};
