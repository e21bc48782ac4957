#pragma once
// The small circles around selected components: eight sizing handles around the only
// selected component, which the designer window drags to resize it, and four grey corner
// marks around each component of a larger selection.

#include "designer/core/workspace/workspacegeometry.h"
#include "platform/graphics/colors.h"
#include "platform/ui/controls.h"

#include <array>

class TCanvas;
class TppBoundsRect;

// A circle 7 pixels across.
class TppHandleShape : public TGraphicControl {
    RL_CLASS(TppHandleShape, TGraphicControl)
public:
    explicit TppHandleShape(TComponent* owner);
    TColor FillColor() const { return fill_; }
    TColor OutlineColor() const { return outline_; }
    void SetColors(TColor fill, TColor outline);

protected:
    ~TppHandleShape() override;
    void Paint() override;

private:
    TColor fill_ = clWhite;
    TColor outline_ = clBlack;
};

// One sizing handle; its number is its Tag. Dragged, it reports the mouse in its parent's
// pixels.
class TppSizingHandle : public TppHandleShape {
    RL_CLASS(TppSizingHandle, TppHandleShape)
public:
    explicit TppSizingHandle(TComponent* owner);
    // In the parent's pixels while a button is held.
    TMouseMoveEvent OnDragOver;
    // The release, in the parent's pixels.
    TMouseEvent OnEndDrag;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    ~TppSizingHandle() override;
};

class TppSizingHandles : public TComponent {
    RL_CLASS(TppSizingHandles, TComponent)
public:
    explicit TppSizingHandles(TComponent* owner);

    // --- virtual operation added -------------------------------------------------------------
    virtual void SetParent(TWinControl* parent);

    TWinControl* Parent() const { return parent_; }
    // A freed handle leaves its slot empty.
    TppSizingHandle* Handle(int index) const { return handles_.at(static_cast<size_t>(index)); }
    TColor HandleColor() const { return color_; }
    void SetHandleColor(TColor color);
    void SetOnMouseDown(const TMouseEvent& handler);
    void SetOnDragOver(const TMouseMoveEvent& handler);
    void SetOnEndDrag(const TMouseEvent& handler);
    // Around the rectangle, in front of everything else.
    void Place(TppBoundsRect* rect);
    void HideAll();

    void Notification(TComponent* component, TOperation operation) override;
    void BeforeDestruction() override;

protected:
    ~TppSizingHandles() override;

private:
    std::array<TppSizingHandle*, 8> handles_{};
    TColor color_ = clBlack;
    TWinControl* parent_ = nullptr;
    TMouseEvent onMouseDown_;
    TMouseMoveEvent onDragOver_;
    TMouseEvent onEndDrag_;
};

// One corner mark: a grey circle the workspace paints over everything it holds.
struct TppSelectionMark {
    TPoint Position;
    bool Visible = false;
};

class TppSelectionHandles : public TComponent {
    RL_CLASS(TppSelectionHandles, TComponent)
public:
    explicit TppSelectionHandles(TComponent* owner);

    // --- virtual operation added -------------------------------------------------------------
    // The marks show on a workspace; elsewhere nothing paints them.
    virtual void SetParent(TWinControl* parent);

    TWinControl* Parent() const { return parent_; }
    const TppSelectionMark& Mark(int index) const { return marks_.at(static_cast<size_t>(index)); }
    void Place(TppBoundsRect* rect);
    void HideAll();
    // The marks that show, drawn onto the workspace's canvas.
    void Paint(TCanvas* canvas) const;

    void BeforeDestruction() override;

protected:
    ~TppSelectionHandles() override;

private:
    void InvalidateMark(int index);

    std::array<TppSelectionMark, 4> marks_{};
    TWinControl* parent_ = nullptr;
};
