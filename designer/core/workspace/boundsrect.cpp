/*
 * Keeps an outline's wanted place apart from the place it was last put on the workspace, so the
 * old spot can still be repainted after the bounds change. Changing the bounds alone repaints
 * nothing: Show or SaveBackground marks the old and new areas for painting, and DrawFrame draws at
 * the current bounds. An outline joins its workspace's collection through SetParent and leaves it
 * there or on destruction.
 */
#include "designer/core/workspace/boundsrect.h"

#include "designer/core/workspace/erasefromends.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/canvas.h"
#include "report/foundation/units.h"

#include <algorithm>
#include <cmath>

RL_DEFINE_CLASS(TppBoundsRect) {}

namespace {

int ToScreen(int mm, int axis) {
    return static_cast<int>(
        std::nearbyint(ppMMThousandthsToUnits(mm, utScreenPixels, axis, nullptr)));
}

} // namespace

TppBoundsRect::TppBoundsRect() = default;

TppBoundsRect::~TppBoundsRect() {
    if (parent_) {
        InvalidateDrawn();
        parent_->BoundsRects().Remove(this);
    }
}

// A null parent only takes the outline off its workspace. A parent of the wrong type throws before
// anything has changed.
void TppBoundsRect::SetParent(TWinControl* parent) {
    auto* workspace = dynamic_cast<TppWorkspace*>(parent);
    if (parent && !workspace)
        throw Exception(
            QStringLiteral("TppWorkspaceZone.SetParent: Parent must be of type TppWorkspace"));
    if (workspace == parent_) return;
    if (parent_) {
        InvalidateDrawn();
        parent_->BoundsRects().Remove(this);
    }
    parent_ = workspace;
    if (parent_) parent_->BoundsRects().Add(this);
}

void TppBoundsRect::SetBounds(int left, int top, int width, int height) {
    previous_ = bounds_;
    bounds_ = {left, top, width, height};
}

// Each value is rounded by itself, so left plus width on the screen can differ by a pixel from the
// component's rounded right edge.
void TppBoundsRect::SetObjectBounds(int left, int top, int width, int height) {
    object_ = {left, top, width, height};
    SetBounds(ToScreen(left, 0), ToScreen(top, 1), ToScreen(width, 0), ToScreen(height, 1));
}

void TppBoundsRect::Assign(TppBoundsRect* other) {
    if (!other) return;
    object_ = other->object_;
    SetBounds(other->bounds_);
}

void TppBoundsRect::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    if (value)
        SaveBackground();
    else
        RestoreBackground();
}

void TppBoundsRect::Show() {
    if (!visible_ || !parent_) return;
    SaveBackground();
}

void TppBoundsRect::InvalidateDrawn() {
    if (!isDrawn_ || !parent_) return;
    const TppScreenBounds& r = drawn_;
    // The extra pixel takes in the far edges: an outline at 10, 10 sized 100 by 100 marks 10 to
    // 111 both ways.
    parent_->InvalidateRect({r.Left, r.Top, r.Left + r.Width + 1, r.Top + r.Height + 1});
    isDrawn_ = false;
}

void TppBoundsRect::RestoreBackground() {
    InvalidateDrawn();
}

void TppBoundsRect::SaveBackground() {
    if (!parent_) return;
    // Must come before drawn_ is overwritten, or the old place would no longer be known and would
    // not be repainted.
    InvalidateDrawn();
    drawn_ = bounds_;
    isDrawn_ = true;
    parent_->InvalidateRect({bounds_.Left, bounds_.Top, bounds_.Left + bounds_.Width + 1,
                             bounds_.Top + bounds_.Height + 1});
}

void TppBoundsRect::DrawFrame(TCanvas* canvas) {
    if (!visible_ || !canvas) return;
    canvas->Brush()->SetStyle(bsClear);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psDot);
    canvas->Pen()->SetWidth(1);
    canvas->Rectangle(bounds_.Left, bounds_.Top, bounds_.Left + bounds_.Width,
                      bounds_.Top + bounds_.Height);
}

void TppBoundsRectCollection::Remove(TppBoundsRect* rect) {
    ppEraseFromEnds(items_, [rect](TppBoundsRect* item) { return item == rect; });
}

void TppBoundsRectCollection::Sort() {
    // Outlines of equal z-order keep the order they were in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](TppBoundsRect* a, TppBoundsRect* b) { return a->ZOrder() > b->ZOrder(); });
}

void TppBoundsRectCollection::RestoreAll() {
    Sort();
    for (TppBoundsRect* rect : items_)
        if (rect->Visible()) rect->RestoreBackground();
}

void TppBoundsRectCollection::SaveAndDrawAll() {
    for (TppBoundsRect* rect : items_)
        if (rect->Visible()) rect->SaveBackground();
}
