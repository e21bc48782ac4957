/*
 * Joins one selected component to what shows its selection: its outline, its corner marks or the
 * borrowed sizing handles. SetDesignControl finds the component, subscribes to it and puts the
 * outline over it; a drag then changes only the outline, and ApplyBounds writes the result back to
 * the component. ShowMarks(true) hides the outline and puts the handles or marks around its
 * bounds. The object frees itself when its component reports its removal.
 */
#include "designer/core/workspace/selectionobject.h"

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/forms.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"

RL_DEFINE_CLASS(TppSelectionObject) {}

namespace {

constexpr TColor kNavy = 0x800000;

} // namespace

TppSelectionObject::TppSelectionObject(TComponent* owner)
    : TppCommunicator(owner), boundsRect_(new TppBoundsRect),
      marks_(NewObject<TppSelectionHandles>(owner)) {
    // The marks belong to the owner passed in, which may free them before this object goes;
    // Notification then clears the pointer. The outline has no such owner and is deleted in
    // BeforeDestruction.
    marks_->FreeNotification(this);
}

TppSelectionObject::~TppSelectionObject() = default;

void TppSelectionObject::BeforeDestruction() {
    if (list_) list_->Remove(this);
    if (sizingHandles_) {
        // The handles belong to the window; they are hidden only while it shows.
        auto* form = dynamic_cast<TForm*>(sizingHandles_->Owner());
        if (!form || form->Visible()) sizingHandles_->HideAll();
        // The sizing handles are shared, so they are let go here and not freed, unlike the marks
        // below.
        sizingHandles_->RemoveFreeNotification(this);
        sizingHandles_ = nullptr;
    }
    if (component_) component_->RemoveEventSubscriber(this);
    component_ = nullptr;
    if (marks_) {
        marks_->RemoveFreeNotification(this);
        FreeAndNil(marks_);
    }
    // The outline's own destructor repaints where it was drawn and takes it out of the workspace's
    // collection.
    delete boundsRect_;
    boundsRect_ = nullptr;
    inherited::BeforeDestruction();
}

void TppSelectionObject::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == sizingHandles_) sizingHandles_ = nullptr;
    if (component == marks_) marks_ = nullptr;
}

void TppSelectionObject::Notify(TppCommunicator* communicator, int operation) {
    inherited::Notify(communicator, operation);
    if (operation == ppopRemove && communicator && communicator == component_) {
        // Cleared before Free so that BeforeDestruction does not unsubscribe from a component that
        // is going away. Nothing may touch this object after Free.
        component_ = nullptr;
        Free();
    }
}

void TppSelectionObject::SetWorkspace(TppWorkspace* workspace) {
    workspace_ = workspace;
    boundsRect_->SetParent(workspace);
    if (marks_) marks_->SetParent(workspace);
}

void TppSelectionObject::SetDesignControl(TppDesignControl* control) {
    designControl_ = control;
    if (!control) return;
    // A new control for the same component keeps the existing subscription; for another component
    // the subscription moves with it. A null control leaves the component and the outline as they
    // are.
    if (control->GetComponent() != component_) {
        if (component_) component_->RemoveEventSubscriber(this);
        component_ = control->GetComponent();
        if (component_) component_->AddEventSubscriber(this);
    }
    if (!component_) return;
    TppBand* band = component_->Band();
    boundsRect_->SetZOrder(band ? band->IndexOfObject(component_) : 0);
    PlaceBoundsRect();
}

// Needs a component; callers check. A component's top counts from its band, so the band's top is
// added: 15 in a band at 120 puts the outline at 135.
void TppSelectionObject::PlaceBoundsRect() {
    // The component's own bounds: its control may show more (an auto-sized text at the
    // size it prints with).
    TppBand* band = component_->Band();
    boundsRect_->SetBounds(component_->GetSpLeft(),
                           component_->GetSpTop() + (band ? band->spTop() : 0),
                           component_->GetSpWidth(), component_->GetSpHeight());
}

void TppSelectionObject::RecolourHandles() {
    if (!sizingHandles_ || !designControl_) return;
    TColor color = clBlack;
    const TColor background = designControl_->GetBackgroundColor();
    if (background == clBlack || background == kNavy) color = clWhite;
    // Setting the colour repaints every handle, so it is done only on a real change.
    if (color != sizingHandles_->HandleColor()) sizingHandles_->SetHandleColor(color);
}

// Acts only on a change between having handles and having none: a second set given while one is
// held is ignored. Giving null brings back the corner marks.
void TppSelectionObject::SetSizingHandles(TppSizingHandles* handles) {
    if (handles && !sizingHandles_) {
        if (marks_) marks_->HideAll();
        sizingHandles_ = handles;
        handles->FreeNotification(this);
        RecolourHandles();
        if (active_ && component_) handles->Place(boundsRect_);
    } else if (!handles && sizingHandles_) {
        sizingHandles_->HideAll();
        sizingHandles_->RemoveFreeNotification(this);
        sizingHandles_ = nullptr;
        // The pointer must already be null here, or ShowMarks would place the sizing handles again
        // instead of the marks.
        ShowMarks(true);
    }
}

void TppSelectionObject::ShowMarks(bool show) {
    if (!active_ || !component_) return;
    if (show) {
        boundsRect_->SetVisible(false);
        if (sizingHandles_) {
            RecolourHandles();
            sizingHandles_->Place(boundsRect_);
        } else if (marks_) {
            marks_->Place(boundsRect_);
        }
    } else if (sizingHandles_) {
        sizingHandles_->HideAll();
    } else if (marks_) {
        marks_->HideAll();
    }
}

void TppSelectionObject::SetBoundsVisible(bool visible) {
    if (component_) boundsRect_->SetVisible(visible);
}

// Moves the outline only; handles or marks follow at the next ShowMarks(true).
void TppSelectionObject::UpdateBounds() {
    if (!active_ || !component_ || !designControl_) return;
    PlaceBoundsRect();
}

// Compares in pixels and converts only the values that differ. At 96 pixels to the inch, a width
// of 10000 shows as 38 pixels, and converting 38 back would give about 10054, so an untouched
// width keeps its 10000. The band's top is taken off first, undoing PlaceBoundsRect: an outline at
// 135 over a band at 120 gives 15, and one dragged above its band gives a negative top.
void TppSelectionObject::ApplyBounds() {
    if (!active_ || !component_) return;
    TppBand* band = component_->Band();
    const int bandTop = band ? band->spTop() : 0;
    const int left = boundsRect_->GetLeft();
    const int top = boundsRect_->GetTop() - bandTop;
    const int width = boundsRect_->GetWidth();
    const int height = boundsRect_->GetHeight();
    // What the outline did not change keeps its exact value: screen pixels are coarser
    // than the stored lengths, so a move must not resize and a resize must not move.
    const int mmLeft = left == component_->GetSpLeft() ? component_->mmLeft()
                                                       : ppScreenPixelsToMMThousandths(left, 0);
    const int mmTop =
        top == component_->GetSpTop() ? component_->mmTop() : ppScreenPixelsToMMThousandths(top, 1);
    const int mmWidth = width == component_->GetSpWidth() ? component_->mmWidth()
                                                          : ppScreenPixelsToMMThousandths(width, 0);
    const int mmHeight = height == component_->GetSpHeight()
                             ? component_->mmHeight()
                             : ppScreenPixelsToMMThousandths(height, 1);
    // Unchanged bounds are no change: a click must leave nothing to undo.
    if (mmLeft == component_->mmLeft() && mmTop == component_->mmTop() &&
        mmWidth == component_->mmWidth() && mmHeight == component_->mmHeight())
        return;
    component_->SetBounds(mmLeft, mmTop, mmWidth, mmHeight);
}

// Reads the design control's locks, not the separate count the outline keeps; without a control
// there are none.
int TppSelectionObject::GetBoundsLocks() const {
    return designControl_ ? designControl_->BoundsLocks() : 0;
}
