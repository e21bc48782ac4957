/*
 * Lays the visible controls of a dock site out as bands in rows, each with a grip strip on its
 * left, and lets the mouse move a band by that grip. No list of bands is kept: a control's own
 * Left and Top are the record of its row and order, so dropping and dragging just set bounds. Such
 * a change makes the base class align the bar again, which ends in ControlsAligned and so in
 * ArrangeBands, where overlaps are removed and empty rows close up. A grab lives in moving_ and
 * the grab offsets from MouseDown to MouseUp, unless it turns into a docking drag on the way.
 */
#include "platform/ui/controlbar.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/docking.h"

#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <map>

RL_DEFINE_CLASS(TControlBar) {
    b.Property("AutoSize", &TControlBar::AutoSize, &TControlBar::SetAutoSize).Default(true);
    b.Property("RowSize", &TControlBar::RowSize, &TControlBar::SetRowSize).Default(26);
    b.Property("RowSnap", &TControlBar::RowSnap, &TControlBar::SetRowSnap).Default(true);
}

TControlBar::TControlBar(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 100, 50);
    SetDockSite(true);
}

TControlBar::~TControlBar() = default;

void TControlBar::SetRowSize(int value) {
    // At least 1, because RowOf divides by it.
    rowSize_ = std::max(value, 1);
    Realign();
}

void TControlBar::SetAutoSize(bool value) {
    autoSize_ = value;
    Realign();
}

int TControlBar::RowOf(int y) const {
    // A point above the bar counts as row 0. With rows of 26, y 25 is row 0 and y 26 is row 1.
    return std::max(y, 0) / rowSize_;
}

void TControlBar::ControlsAligned() {
    ArrangeBands();
}

void TControlBar::ArrangeBands() {
    // SetHeight below aligns the bar again, which comes back here through ControlsAligned.
    if (arranging_) return;
    arranging_ = true;
    auto done = qScopeGuard([this] { arranging_ = false; });
    // Ordered by row and holding just the rows in use: bands in rows 0 and 3 end up in rows 0 and
    // 1.
    std::map<int, std::vector<TControl*>> rows;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (c->Visible()) rows[RowOf(c->Top())].push_back(c);
    }
    int row = 0;
    for (auto& [nominal, list] : rows) {
        std::stable_sort(list.begin(), list.end(),
                         [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
        int x = 0;
        for (TControl* c : list) {
            // x is where the next grip may begin. Two controls 50 wide at Left 0 and 20: the first
            // goes to 9, x becomes 60, and the second is pushed to 69.
            const int left = std::max(c->Left(), x + GripWidth);
            const int top = rowSnap_ ? row * rowSize_ + 1 : c->Top();
            c->SetBounds(left, top, c->Width(), c->Height());
            x = left + c->Width() + 1;
        }
        ++row;
    }
    if (autoSize_) SetHeight(row * rowSize_);
    // The grips lie outside the controls' own bounds, on the bar, so moving the controls alone
    // would leave old grips behind.
    InvalidateRect({0, 0, Width(), Height()});
}

TControl* TControlBar::GripAt(int x, int y) const {
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        if (x >= c->Left() - GripWidth && x < c->Left() && y >= c->Top() &&
            y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

void TControlBar::PlaceControl(TControl* control, int x, int y) {
    control->SetBounds(std::max(x, GripWidth), RowOf(y) * rowSize_ + 1, control->Width(),
                       control->Height());
}

void TControlBar::DockOver(TDragDockObject* source, int x, int y, TDragState state, bool& accept) {
    inherited::DockOver(source, x, y, state, accept);
    auto* control = dynamic_cast<TControl*>(source->Control());
    if (!control) accept = false;
    if (!accept || !HandleAllocated()) return;
    const QPoint origin = Widget()->mapToGlobal(QPoint(0, 0));
    // Screen pixels, grip included: for x 100 the control would stand at 100 and the rectangle
    // begins 9 to the left, at 91.
    source->DockRect =
        Bounds(origin.x() + std::max(x, GripWidth) - GripWidth, origin.y() + RowOf(y) * rowSize_,
               control->Width() + GripWidth, rowSize_);
}

void TControlBar::DockDrop(TDragDockObject* source, int x, int y) {
    auto* control = dynamic_cast<TControl*>(source->Control());
    if (!control) return;
    // Docked before it is placed, since PlaceControl sets bounds in the bar's own pixels.
    control->ManualDock(this, alNone);
    PlaceControl(control, x, y);
    if (OnDockDrop) OnDockDrop(this, source, x, y);
}

void TControlBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    moving_ = GripAt(x, y);
    if (!moving_) return;
    // Negative, as the grip lies left of the control: a press at 95 on a control at 100 gives -5,
    // and a move to 115 then puts it at 120.
    grabX_ = x - moving_->Left();
    grabY_ = y - moving_->Top();
}

void TControlBar::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    if (!moving_) return;
    // Compared by address alone, so a control that has gone is not touched.
    bool present = false;
    for (int i = 0; i < ControlCount() && !present; ++i)
        present = Controls(i) == moving_;
    if (!present) {
        moving_ = nullptr;
        return;
    }
    // Out of the bar the band leaves it: the control starts a docking drag.
    if (x < -10 || y < -10 || x >= Width() + 10 || y >= Height() + 10) {
        // The grab ends before the drag starts, so later moves over the bar do not shift the band
        // as well.
        TControl* control = moving_;
        moving_ = nullptr;
        if (control->DragKind() != dkDock || !HandleAllocated()) return;
        // The press point is rebuilt from the control's present place, since the band may have
        // moved after the press.
        const QPoint grab =
            Widget()->mapToGlobal(QPoint(control->Left() + grabX_, control->Top() + grabY_));
        const QPoint now = Widget()->mapToGlobal(QPoint(x, y));
        TDockDrag::Start(
            std::unique_ptr<TDragDockObject>(control->CreateDockObject({grab.x(), grab.y()})),
            {now.x(), now.y()});
        return;
    }
    moving_->SetBounds(x - grabX_, RowOf(y) * rowSize_ + 1, moving_->Width(), moving_->Height());
}

void TControlBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    moving_ = nullptr;
}

void TControlBar::PaintAfter(QPaintDevice* device) {
    TCanvas canvas(device);
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        // Two raised lines: the grip of the band.
        const int x = c->Left() - GripWidth + 2;
        // For a control at Left 9 the light lines fall at 2 and 5, each with its shadow one pixel
        // to the right.
        for (int line = 0; line < 2; ++line) {
            const int lx = x + line * 3;
            canvas.Pen()->SetColor(clBtnHighlight);
            canvas.MoveTo(lx, c->Top() + 2);
            canvas.LineTo(lx, c->Top() + c->Height() - 2);
            canvas.Pen()->SetColor(clBtnShadow);
            canvas.MoveTo(lx + 1, c->Top() + 2);
            canvas.LineTo(lx + 1, c->Top() + c->Height() - 2);
        }
    }
}
