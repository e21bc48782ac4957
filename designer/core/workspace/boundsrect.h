#pragma once
// TppBoundsRect: the dotted outline of a component (or band) on the workspace while it is
// dragged, with the component's bounds in thousandths of a millimetre and on the screen.
// Outlines are drawn over everything the workspace paints; moving one paints the workspace
// again only where the outline was and where it goes.

#include "designer/core/workspace/workspacegeometry.h"
#include "platform/core/object.h"

#include <deque>

class TCanvas;
class TWinControl;
class TppWorkspace;

class TppBoundsRect : public TObject {
    RL_CLASS(TppBoundsRect, TObject)
public:
    TppBoundsRect();
    ~TppBoundsRect() override;

    // --- virtual operations, in slot order ------------------------------------------------
    // Only a workspace (or none) can hold an outline.
    virtual void SetParent(TWinControl* parent);
    virtual void DrawFrame(TCanvas* canvas);

    TppWorkspace* Parent() const { return parent_; }

    // Workspace pixels; the bounds before the last change are kept.
    void SetBounds(int left, int top, int width, int height);
    void SetBounds(const TppScreenBounds& r) { SetBounds(r.Left, r.Top, r.Width, r.Height); }
    void SetLeft(int value) { SetBounds(value, bounds_.Top, bounds_.Width, bounds_.Height); }
    void SetTop(int value) { SetBounds(bounds_.Left, value, bounds_.Width, bounds_.Height); }
    void SetWidth(int value) { SetBounds(bounds_.Left, bounds_.Top, value, bounds_.Height); }
    void SetHeight(int value) { SetBounds(bounds_.Left, bounds_.Top, bounds_.Width, value); }
    int GetLeft() const { return bounds_.Left; }
    int GetTop() const { return bounds_.Top; }
    int GetWidth() const { return bounds_.Width; }
    int GetHeight() const { return bounds_.Height; }
    const TppScreenBounds& Bounds() const { return bounds_; }
    const TppScreenBounds& PreviousBounds() const { return previous_; }

    // Thousandths of a millimetre; the screen bounds follow, rounded.
    void SetObjectBounds(int left, int top, int width, int height);
    const TppScreenBounds& ObjectBounds() const { return object_; }
    void Assign(TppBoundsRect* other);

    int BoundsLocks() const { return locks_; }
    void SetBoundsLocks(int value) { locks_ = value; }
    int ZOrder() const { return zOrder_; }
    void SetZOrder(int value) { zOrder_ = value; }

    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    // Drawn where it is now, when visible.
    void Show();
    // The workspace paints again where the outline was drawn, so it disappears there.
    void RestoreBackground();
    // Where the outline is drawn from now on.
    void SaveBackground();

private:
    void InvalidateDrawn();

    TppWorkspace* parent_ = nullptr;
    TppScreenBounds bounds_{10, 10, 100, 100};
    TppScreenBounds previous_{10, 10, 100, 100};
    TppScreenBounds object_;
    // Where the outline was last drawn (when drawn).
    TppScreenBounds drawn_;
    bool isDrawn_ = false;
    int locks_ = 0;
    int zOrder_ = 0;
    bool visible_ = false;
};

// The outlines on one workspace (not owned).
class TppBoundsRectCollection {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    TppBoundsRect* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Add(TppBoundsRect* rect) { items_.push_back(rect); }
    void Remove(TppBoundsRect* rect);
    // Highest z-order first.
    void Sort();
    void RestoreAll();
    void SaveAndDrawAll();

private:
    std::deque<TppBoundsRect*> items_;
};
