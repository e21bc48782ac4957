#pragma once
// The rich text editor's ruler: tick marks every half inch and three drawn triangles for a
// paragraph's first, left and right indents, which the user drags.

#include "platform/ui/extctrls.h"
#include "platform/ui/graphiccontrols.h"

#include <functional>

enum class TppRulerMarkerKind {
    FirstIndent,
    LeftIndent,
    RightIndent
};

class TppRulerMarker : public TGraphicControl {
    RL_CLASS(TppRulerMarker, TGraphicControl)
public:
    TppRulerMarker(TComponent* owner, TppRulerMarkerKind kind);

    TppRulerMarkerKind Kind() const { return kind_; }
    bool Dragging() const { return dragging_; }
    // Where the marker was grabbed: half its width.
    int DragOffset() const { return offset_; }
    // Runs when the marker is let go after a drag.
    std::function<void(TppRulerMarker*)> OnReleased;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    ~TppRulerMarker() override;
    void Paint() override;

private:
    void DragTo(int x);

    TppRulerMarkerKind kind_;
    bool dragging_ = false;
    int offset_ = 0;
};

class TppRulerPanel : public TPanel {
    RL_CLASS(TppRulerPanel, TPanel)
public:
    explicit TppRulerPanel(TComponent* owner);
    void PaintAfter(QPaintDevice* device) override;
    // Runs when the ruler's width changed: the right indent marker keeps to its end.
    std::function<void()> OnWidthChanged;

protected:
    ~TppRulerPanel() override;
    void BoundsChanged() override;

private:
    int width_ = 0;
};
