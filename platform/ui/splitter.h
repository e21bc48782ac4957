#pragma once
// The splitter: a thin bar aligned to an edge of its parent, right beside a control aligned
// to the same edge; dragging the bar resizes that control. A disabled splitter does not
// move.

#include "platform/ui/controls.h"

class TSplitter : public TWinControl {
    RL_CLASS(TSplitter, TWinControl)
public:
    explicit TSplitter(TComponent* owner);

    // The smallest size of the resized control and of the room left beside it.
    int MinSize() const { return minSize_; }
    void SetMinSize(int value) { minSize_ = std::max(value, 0); }
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool value);

    // After a drag resized the control.
    TNotifyEvent OnMoved;

    // The control the splitter resizes: the visible one aligned to the same edge whose
    // side touches the splitter; none when there is none.
    TControl* ResizeControl() const;
    // Moves the splitter by delta pixels along its axis (positive: right or down), as a
    // drag does: the control's size follows within the limits.
    void MoveBy(int delta);

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void PaintAfter(QPaintDevice* device) override;
    ~TSplitter() override;

private:
    bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
    void UpdateCursor();

    int minSize_ = 30;
    bool beveled_ = false;
    bool dragging_ = false;
    int downAt_ = 0;
};
