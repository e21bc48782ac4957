/*
 * Shows a selection in two ways. The eight sizing handles are real controls that are placed,
 * brought to the front and report the mouse through their events; the four corner marks are only
 * positions and flags, which the workspace paints from one shared picture. Both take their places
 * from an outline's bounds through Place and vanish through HideAll. A set of marks registers
 * itself with its workspace in SetParent, and each change to a mark invalidates just the pixels it
 * covers.
 */
#include "designer/core/workspace/handles.h"

#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/workspace.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/colors.h"

#include <QImage>
#include <QPainter>

RL_DEFINE_CLASS(TppHandleShape) {}
RL_DEFINE_CLASS(TppSizingHandle) {}
RL_DEFINE_CLASS(TppSizingHandles) {}
RL_DEFINE_CLASS(TppSelectionHandles) {}

namespace {

constexpr int kHandleSize = 7;

// The sizing cursors of the eight handles, by number.
constexpr TCursor kHandleCursors[8] = {crSizeNWSE, crSizeNS,   crSizeNESW, crSizeWE,
                                       crSizeWE,   crSizeNESW, crSizeNS,   crSizeNWSE};

// A corner mark drawn once: a selection of a thousand components shows four thousand, and
// copying a picture costs a fraction of drawing a circle.
const QImage& MarkPicture() {
    // Built on the first call and kept for the life of the program, so later calls only hand out
    // the same image.
    static const QImage picture = [] {
        QImage image(kHandleSize, kHandleSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        TCanvas canvas(&image);
        canvas.Brush()->SetStyle(bsSolid);
        canvas.Brush()->SetColor(clSilver);
        canvas.Pen()->SetStyle(psSolid);
        canvas.Pen()->SetColor(clSilver);
        canvas.Pen()->SetWidth(1);
        canvas.Ellipse(0, 0, kHandleSize, kHandleSize);
        canvas.ReleaseHandle();
        return image;
    }();
    return picture;
}

} // namespace

// --- one circle ----------------------------------------------------------------------------------

TppHandleShape::TppHandleShape(TComponent* owner) : TGraphicControl(owner) {
    // Starts hidden at the corner; a sizing handle appears only when Place gives it a position.
    SetBounds(0, 0, kHandleSize, kHandleSize);
    SetVisible(false);
}

TppHandleShape::~TppHandleShape() = default;

void TppHandleShape::SetColors(TColor fill, TColor outline) {
    fill_ = fill;
    outline_ = outline;
    Invalidate();
}

void TppHandleShape::Paint() {
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(fill_);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(outline_);
    canvas->Pen()->SetWidth(1);
    canvas->Ellipse(0, 0, Width(), Height());
}

TppSizingHandle::TppSizingHandle(TComponent* owner) : TppHandleShape(owner) {}

TppSizingHandle::~TppSizingHandle() = default;

void TppSizingHandle::MouseMove(TShiftState shift, int x, int y) {
    inherited::MouseMove(shift, x, y);
    // The mouse arrives in the handle's own pixels, so its position is added: x 3 on a handle at
    // left 50 is reported as 53. Moves without the left button go no further than the inherited
    // handling.
    if (shift.Contains(ssLeft) && OnDragOver) OnDragOver(this, shift, x + Left(), y + Top());
}

void TppSizingHandle::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    inherited::MouseUp(button, shift, x, y);
    if (button == mbLeft && OnEndDrag) OnEndDrag(this, button, shift, x + Left(), y + Top());
}

// --- sizing handles ------------------------------------------------------------------------------

TppSizingHandles::TppSizingHandles(TComponent* owner) : TComponent(owner) {
    for (int i = 0; i < 8; ++i) {
        // The handle belongs to the same owner as this object, not to this object, so either may
        // go first. The free notification lets Notification empty the slot when the owner frees a
        // handle early.
        auto* handle = NewObject<TppSizingHandle>(owner);
        handle->SetTag(i);
        handle->SetCursor(kHandleCursors[i]);
        handle->SetDragCursor(kHandleCursors[i]);
        handle->FreeNotification(this);
        handles_[static_cast<size_t>(i)] = handle;
    }
}

TppSizingHandles::~TppSizingHandles() = default;

void TppSizingHandles::BeforeDestruction() {
    for (TppSizingHandle*& handle : handles_)
        if (handle) {
            // Unsubscribed before the free, so that freeing the handle does not call back into
            // Notification while this loop is working on the slot.
            handle->RemoveFreeNotification(this);
            handle->Free();
            handle = nullptr;
        }
    inherited::BeforeDestruction();
}

void TppSizingHandles::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    for (TppSizingHandle*& handle : handles_)
        if (handle == component) handle = nullptr;
}

// A null parent is only remembered; the handles stay on the control that held them.
void TppSizingHandles::SetParent(TWinControl* parent) {
    parent_ = parent;
    if (!parent) return;
    for (TppSizingHandle* handle : handles_)
        if (handle) handle->SetParent(parent);
}

void TppSizingHandles::SetHandleColor(TColor color) {
    color_ = color;
    for (TppSizingHandle* handle : handles_)
        if (handle) handle->SetColors(color, color);
}

// Each of the three event setters gives the same handler to all the handles still alive. The
// handler can tell them apart by the sender's Tag, 0 to 7.
void TppSizingHandles::SetOnMouseDown(const TMouseEvent& handler) {
    onMouseDown_ = handler;
    for (TppSizingHandle* handle : handles_)
        if (handle) handle->OnMouseDown = handler;
}

void TppSizingHandles::SetOnDragOver(const TMouseMoveEvent& handler) {
    onDragOver_ = handler;
    for (TppSizingHandle* handle : handles_)
        if (handle) handle->OnDragOver = handler;
}

void TppSizingHandles::SetOnEndDrag(const TMouseEvent& handler) {
    onEndDrag_ = handler;
    for (TppSizingHandle* handle : handles_)
        if (handle) handle->OnEndDrag = handler;
}

void TppSizingHandles::Place(TppBoundsRect* rect) {
    if (!rect) return;
    for (int i = 0; i < 8; ++i) {
        TppSizingHandle* handle = handles_[static_cast<size_t>(i)];
        if (!handle) continue;
        // The position depends on the handle's number, which is also its Tag and its place in the
        // cursor table, so all three must keep the same order.
        const TPoint p = ppSizingHandlePosition(i, rect->Bounds());
        handle->SetBounds(p.X, p.Y, kHandleSize, kHandleSize);
        handle->BringToFront();
        handle->SetVisible(true);
    }
}

void TppSizingHandles::HideAll() {
    for (TppSizingHandle* handle : handles_)
        if (handle && handle->Visible()) handle->SetVisible(false);
}

// --- selection marks -----------------------------------------------------------------------------

TppSelectionHandles::TppSelectionHandles(TComponent* owner) : TComponent(owner) {}

TppSelectionHandles::~TppSelectionHandles() = default;

void TppSelectionHandles::BeforeDestruction() {
    // Hides the marks and takes this object off the workspace's list, so the workspace is not left
    // with a pointer to a freed object.
    SetParent(nullptr);
    inherited::BeforeDestruction();
}

void TppSelectionHandles::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // Must run while parent_ is still the old one, because InvalidateMark repaints through it. The
    // marks stay hidden on the new parent until the next Place.
    HideAll();
    if (auto* workspace = dynamic_cast<TppWorkspace*>(parent_)) workspace->RemoveMarks(this);
    parent_ = parent;
    if (auto* workspace = dynamic_cast<TppWorkspace*>(parent_)) workspace->AddMarks(this);
}

void TppSelectionHandles::InvalidateMark(int index) {
    const TPoint p = marks_[static_cast<size_t>(index)].Position;
    // The picture fills exactly this square, so no extra pixel is needed: a mark at 20, 30
    // invalidates 20 to 27 across and 30 to 37 down.
    if (parent_) parent_->InvalidateRect({p.X, p.Y, p.X + kHandleSize, p.Y + kHandleSize});
}

void TppSelectionHandles::Place(TppBoundsRect* rect) {
    if (!rect) return;
    for (int i = 0; i < 4; ++i) {
        TppSelectionMark& mark = marks_[static_cast<size_t>(i)];
        const TPoint p = ppSelectionMarkPosition(i, rect->Bounds());
        // A mark already showing in the right place costs no repaint.
        if (mark.Visible && mark.Position == p) continue;
        // The old square is invalidated before Position changes and the new one after it; in any
        // other order the old mark would stay on the screen.
        if (mark.Visible) InvalidateMark(i);
        mark.Position = p;
        mark.Visible = true;
        InvalidateMark(i);
    }
}

void TppSelectionHandles::HideAll() {
    for (int i = 0; i < 4; ++i) {
        TppSelectionMark& mark = marks_[static_cast<size_t>(i)];
        if (!mark.Visible) continue;
        mark.Visible = false;
        // Position is kept when a mark is hidden, so the square to repaint is still known, and
        // Paint then skips the mark.
        InvalidateMark(i);
    }
}

void TppSelectionHandles::Paint(TCanvas* canvas) const {
    for (const TppSelectionMark& mark : marks_)
        if (mark.Visible)
            canvas->Painter()->drawImage(QPoint(mark.Position.X, mark.Position.Y), MarkPicture());
}
