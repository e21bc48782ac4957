#pragma once
// The control bar: a dock site for tool bars, in rows of RowSize pixels. Each control
// lies in a band with a grip on its left; dragging the grip moves the band within the
// bar (to another place or row) or, out of the bar, floats the control. With AutoSize the
// bar is as high as its rows (0 with none).

#include "platform/ui/controls.h"

class TControlBar : public TWinControl {
    RL_CLASS(TControlBar, TWinControl)
public:
    explicit TControlBar(TComponent* owner);

    int RowSize() const { return rowSize_; }
    void SetRowSize(int value);
    // Bands snap to the rows.
    bool RowSnap() const { return rowSnap_; }
    void SetRowSnap(bool value) { rowSnap_ = value; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool value) { parentBackground_ = value; }
    // The width of a band's grip, left of its control.
    static constexpr int GripWidth = 9;

    // Where a control dropped at the point (bar pixels) goes: its row, and its Left.
    void PlaceControl(TControl* control, int x, int y);
    // The control whose band's grip is at the point, or none.
    TControl* GripAt(int x, int y) const;
    // Lays the bands out: rows in the order of their controls' Top, bands of a row in the
    // order of their Left, none overlapping; empty rows close up.
    void ArrangeBands();

    void DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) override;
    void DockDrop(TDragDockObject* source, int x, int y) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void PaintAfter(QPaintDevice* device) override;
    ~TControlBar() override;

protected:
    void ControlsAligned() override;
    bool AlignsAllControls() const override { return true; }

private:
    int RowOf(int y) const;

    int rowSize_ = 26;
    bool rowSnap_ = true;
    bool autoSize_ = true;
    bool parentBackground_ = true;
    bool arranging_ = false;
    // The band being moved by its grip (checked against the controls: it may go).
    TControl* moving_ = nullptr;
    int grabX_ = 0;
    int grabY_ = 0;
};
