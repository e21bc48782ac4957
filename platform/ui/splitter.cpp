/*
 * Lets the user drag a thin bar to resize the neighbour aligned to the same edge. Pressing the
 * left button stores the grab point, mouse moves turn the distance from it into a delta for
 * MoveBy, and releasing a button ends the drag. MoveBy looks the neighbour up afresh on each call,
 * limits its new size and sets it; the bar's own position is left to the alignment.
 */
#include "platform/ui/splitter.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/forms.h"

#include <QPaintDevice>
#include <QScopeGuard>
#include <algorithm>

RL_DEFINE_CLASS(TSplitter) {
    b.Property("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
    b.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
    b.Field("OnMoved", &TSplitter::OnMoved);
}

TSplitter::TSplitter(TComponent* owner) : TWinControl(owner) {
    SetAlign(alLeft);
    SetBounds(0, 0, 3, 100);
    // The cursor is derived from the alignment, so this comes after SetAlign.
    UpdateCursor();
}

TSplitter::~TSplitter() = default;

void TSplitter::SetBeveled(bool value) {
    beveled_ = value;
    InvalidateRect({0, 0, Width(), Height()});
}

void TSplitter::UpdateCursor() {
    SetCursor(Horizontal() ? crHSplit : crVSplit);
}

namespace {

// The children of the parent control, or the form's controls when there is no parent; empty when
// there is neither.
std::vector<TControl*> Siblings(const TControl* control) {
    std::vector<TControl*> list;
    if (TWinControl* parent = control->Parent()) {
        for (int i = 0; i < parent->ControlCount(); ++i)
            list.push_back(parent->Controls(i));
    } else if (TForm* form = control->ParentForm()) {
        list = form->FormControls();
    }
    return list;
}

TControlRect ParentArea(const TControl* control) {
    if (TWinControl* parent = control->Parent()) return parent->ClientRect();
    if (TForm* form = control->ParentForm())
        return {0, 0, form->ClientWidth(), form->ClientHeight() - form->ClientTop()};
    return {};
}

} // namespace

TControl* TSplitter::ResizeControl() const {
    for (TControl* c : Siblings(this)) {
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        const TControlRect r = c->BoundsRect();
        // The edges must meet exactly: a left-aligned splitter at Left 100 matches a control whose
        // Right is 100, not one ending at 99.
        const bool touches = (Align() == alLeft && r.Right == Left()) ||
                             (Align() == alRight && r.Left == Left() + Width()) ||
                             (Align() == alTop && r.Bottom == Top()) ||
                             (Align() == alBottom && r.Top == Top() + Height());
        if (touches) return c;
    }
    return nullptr;
}

void TSplitter::MoveBy(int delta) {
    TControl* control = ResizeControl();
    if (!control || delta == 0) return;
    // The room the other controls leave on this axis, less MinSize for the client.
    const TControlRect area = ParentArea(this);
    int taken = 0;
    for (TControl* c : Siblings(this)) {
        if (!c->Visible()) continue;
        if (Horizontal() && (c->Align() == alLeft || c->Align() == alRight)) taken += c->Width();
        if (!Horizontal() && (c->Align() == alTop || c->Align() == alBottom)) taken += c->Height();
    }
    const int extent = Horizontal() ? area.Right - area.Left : area.Bottom - area.Top;
    const int size = Horizontal() ? control->Width() : control->Height();
    // The sum in taken already holds the control's present size, so that is added back. With an
    // extent of 500, a control of 100, a bar of 3 and MinSize 30 the limit is 100 + (500 - 103 -
    // 30) = 467, which leaves 30 free.
    const int maxSize = size + std::max(0, extent - taken - minSize_);
    // On the right and bottom the control lies beyond the bar, so a delta of -10 makes it 10
    // larger.
    const int grow = (Align() == alLeft || Align() == alTop) ? delta : -delta;
    // A control already below MinSize has its present size as the lower limit, so a small drag
    // does not make it jump up to MinSize.
    const int newSize = std::clamp(size + grow, std::min(minSize_, size), std::max(size, maxSize));
    if (newSize == size) return;
    if (Horizontal())
        control->SetWidth(newSize);
    else
        control->SetHeight(newSize);
    if (OnMoved) OnMoved(this);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseDown(button, shift, x, y);
    UpdateCursor();
    if (button != mbLeft || !Enabled()) return;
    dragging_ = true;
    downAt_ = Horizontal() ? x : y;
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    UpdateCursor(); // the alignment may have changed since it was made
    if (!dragging_) return;
    // The bar moves with the control it follows, so the point stays under the mouse.
    MoveBy((Horizontal() ? x : y) - downAt_);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    dragging_ = false;
}

void TSplitter::PaintAfter(QPaintDevice* device) {
    if (!beveled_) return;
    TCanvas canvas(device);
    const bool across = Horizontal();
    canvas.Pen()->SetColor(clBtnHighlight);
    canvas.MoveTo(0, 0);
    canvas.LineTo(across ? 0 : Width(), across ? Height() : 0);
    canvas.Pen()->SetColor(clBtnShadow);
    // Lines are one pixel wide: on an upright bar of width 3 the highlight takes column 0 and the
    // shadow column 2.
    canvas.MoveTo(across ? Width() - 1 : 0, across ? 0 : Height() - 1);
    canvas.LineTo(across ? Width() - 1 : Width(), across ? Height() : Height() - 1);
}
