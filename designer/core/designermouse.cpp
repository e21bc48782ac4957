// The mouse and the keyboard on the Design page: selecting, the rubber band, moving the
// selection with grid snapping, resizing one component by a sizing handle, dragging a
// band's height, creating a component with the palette's pressed button, and the keys
// that move and resize the selection.

#include "designer/core/designertoolbars.h"
#include "designer/core/designerwindow.h"

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/ruler.h"
#include "designer/core/undo/propertyundoables.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/selectionobject.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/classcast.h"
#include "platform/core/classes.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/units.h"
#include "report/model/bands/band.h"
#include "report/model/components/classutils.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Turns mouse and key input on the design page into changes of the selection and the report. A
// press sets a state flag and remembers where it happened, WorkspaceMouseMove routes moves by that
// flag, and the release ends the drag; controls and band strips forward their moves to it in
// workspace coordinates, while sizing handles have their own path through ResizeWithHandle. During
// a drag only outlines and guides move, and components or bands receive their new bounds on
// release. dragStarted_, pressPoint_ and pressOffset_ are shared by moving and band sizing, so
// just one of these can run at a time.
int MMToScreenRounded(int mm, int axis) {
    return static_cast<int>(
        std::nearbyint(ppMMThousandthsToUnits(mm, utScreenPixels, axis, nullptr)));
}

// The way back from MMToScreenRounded. For both, axis 0 is horizontal and 1 vertical.
int ToMM(int pixels, int axis) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}

// Either direction is enough, and the limit itself counts: with a threshold of 4, a move of (3, 4)
// starts a drag and one of (3, 3) does not.
bool PastThreshold(TPoint from, int x, int y) {
    return std::abs(x - from.X) >= MouseDragThreshold() ||
           std::abs(y - from.Y) >= MouseDragThreshold();
}

void Repaint(TWinControl* control) {
    if (control && control->HandleAllocated()) control->Widget()->update();
}

} // namespace

// --- the workspace itself ------------------------------------------------------------------------

void TppDesignerWindow::WorkspaceMouseDown(TObject*, TMouseButton button, TShiftState shift, int x,
                                           int y) {
    if (button == mbRight) {
        if (TppBand* band = BandAtY(y)) PopupMenuAt(band, Point(x, y));
        return;
    }
    // With a palette button pressed the press does nothing; the component is created on release,
    // in WorkspaceMouseUp.
    if (button == mbLeft && SelectButtonDown()) BeginRubberBand(x, y, shift.Contains(ssShift));
}

void TppDesignerWindow::WorkspaceMouseMove(TObject*, TShiftState, int x, int y) {
    if (!currentReport_) return;
    if (InState(dsRubberBand)) {
        TRect old = RubberBand();
        rubberCorner_ = Point(x, y);
        TRect now = RubberBand();
        // Both the old and the new rectangle are repainted, or the old outline would stay behind
        // when the band shrinks. The extra pixel takes in the right and bottom edge lines.
        workspace_->InvalidateRect({old.Left, old.Top, old.Right + 1, old.Bottom + 1});
        workspace_->InvalidateRect({now.Left, now.Top, now.Right + 1, now.Bottom + 1});
        workspace_->SetRubberBand(true, now);
        return;
    }
    if (InState(dsBandSizing)) {
        // Once set, dragStarted_ stays set until the release, so moving back close to the press
        // point still drags rather than turning into a click again.
        if (!dragStarted_ && PastThreshold(pressPoint_, x, y)) {
            dragStarted_ = true;
            Repaint(workspace_);
        }
        if (dragStarted_) DragBandHeight(y);
        return;
    }
    if (InState(dsMoving)) {
        if (!dragStarted_ && PastThreshold(pressPoint_, x, y)) dragStarted_ = true;
        if (dragStarted_) DragSelection(x, y);
        return;
    }
    // Reached only when nothing is being dragged. This part also makes the band under the pointer
    // the current one, which is why the drags return earlier: a band being sized must stay
    // currentBand_ until the release.
    horizontalRuler_->MoveGuides(HorizontalRulerX(x), 0);
    TppBand* band = BandAtY(y);
    // The guides of the band being left are hidden while currentBand_ still names it, so the
    // assignment has to come last. Band rulers count from the band's own top: at y 130 over a band
    // that starts at 100, the guide stands at 30.
    if (band != currentBand_)
        if (TppBandControl* strip = StripOf(currentBand_))
            if (strip->Ruler()) strip->Ruler()->HideGuides();
    if (TppBandControl* strip = StripOf(band))
        if (strip->Ruler()) strip->Ruler()->MoveGuides(y - BandTopOf(band), 0);
    currentBand_ = band;
}

void TppDesignerWindow::WorkspaceMouseUp(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft) return;
    if (!SelectButtonDown()) {
        CreateComponentAt(x, y);
    } else if (InState(dsRubberBand)) {
        EndRubberBand();
    } else {
        // A release on bare workspace, with no rubber band running, deselects everything.
        ClearSelection(true);
        FocusHiddenEdit();
    }
}

// --- design controls ---------------------------------------------------------------------------

void TppDesignerWindow::SelectOnly(TComponent* component) {
    // ClearSelection gets false where a new selection is expected to follow at once, and true
    // where the selection is to stay empty.
    ClearSelection(false);
    AddSelection(component);
}

void TppDesignerWindow::ControlMouseDown(TObject* sender, TMouseButton button, TShiftState shift,
                                         int x, int y) {
    auto* control = dynamic_cast<TppDesignControl*>(sender);
    if (control && button == mbRight) {
        PopupMenuAt(control->GetComponent(), Point(x + control->Left(), y + control->Top()));
        return;
    }
    if (!control || button != mbLeft || !SelectButtonDown()) return;
    // Ctrl lets a rubber band start on top of a component, where a plain press would select or
    // move it. Mouse positions are relative to the control, so its Left and Top are added to get
    // workspace coordinates.
    if (shift.Contains(ssCtrl)) {
        BeginRubberBand(x + control->Left(), y + control->Top(), shift.Contains(ssShift));
        return;
    }
    TComponent* component = control->GetComponent();
    const bool selected = selection_.contains(component);
    // Shift toggles the component. A plain press on one of several selected components keeps them
    // all and only changes the anchor, so the group can be dragged by any member; a press on an
    // unselected one replaces the selection.
    if (shift.Contains(ssShift)) {
        if (selected)
            RemoveFromSelection(component);
        else
            AddSelection(component);
    } else if (selected && selection_.size() > 1) {
        AnchorTo(component);
    } else if (selected) {
        FocusHiddenEdit();
    } else {
        SelectOnly(component);
    }
    // Removing the last component with Shift can leave no anchor, and then there is nothing to
    // drag.
    if (InState(dsHandleSizing) || InState(dsRubberBand) || !anchor_) return;
    TppSelectionObject* anchor = SelectionObjectOf(anchor_);
    if (!anchor) return;
    // pressPoint_ is in workspace coordinates and serves the drag threshold; pressOffset_ is the
    // grip inside the control. A press at 10 in a control at left 50 gives 60 and 10, and with the
    // pointer at 75, DragSelection gets dx = 75 - 10 - 50 = 15.
    pressPoint_ = Point(x + anchor->BoundsRect()->GetLeft(), y + anchor->BoundsRect()->GetTop());
    dragStarted_ = false;
    // A single component shows its outline at once. For several, DragSelection shows the outlines
    // when the drag really starts.
    if (selection_.size() == 1 && !shift.Contains(ssShift)) anchor->SetBoundsVisible(true);
    IncludeState(dsMoving);
    pressOffset_ = Point(x, y);
    SetDualGuides(true);
}

void TppDesignerWindow::ControlMouseMove(TObject* sender, TShiftState shift, int x, int y) {
    if (auto* control = dynamic_cast<TControl*>(sender))
        WorkspaceMouseMove(workspace_, shift, x + control->Left(), y + control->Top());
}

void TppDesignerWindow::ControlMouseUp(TObject* sender, TMouseButton button, TShiftState, int x,
                                       int y) {
    auto* control = dynamic_cast<TControl*>(sender);
    if (!control || button != mbLeft || !currentReport_) return;
    if (!SelectButtonDown()) {
        CreateComponentAt(x + control->Left(), y + control->Top());
    } else if (InState(dsRubberBand)) {
        EndRubberBand();
    } else if (InState(dsMoving)) {
        EndDrag();
    }
}

// --- moving ------------------------------------------------------------------------------------

void TppDesignerWindow::DragSelection(int x, int y) {
    // The anchor leads: its outline is placed from the pointer, and the others are moved by the
    // distance it actually went. No component is changed here; EndMove does that from the
    // outlines.
    TppSelectionObject* anchorObject = SelectionObjectOf(anchor_);
    if (!anchorObject) return;
    TppBoundsRect* outline = anchorObject->BoundsRect();
    const int locks = SelectionBounds().Locks;
    // A locked edge gives no movement from the pointer along that axis.
    int dx = locks & ppblLeft ? 0 : x - pressOffset_.X - outline->GetLeft();
    int dy = locks & ppblTop ? 0 : y - pressOffset_.Y - outline->GetTop();
    const int left = MMToScreenRounded(selectionBounds_.Left, 0);
    const int top = MMToScreenRounded(selectionBounds_.Top, 1);
    const int height = MMToScreenRounded(selectionBounds_.Height, 1);
    // The whole selection is held in the workspace, not just the anchor. The bottom is checked
    // before the top, so the top wins when the selection is too tall. With top 20, height 50 and
    // limit 100, a dy of 40 is cut to 30; with height 120 it first becomes -40, then -20, and the
    // top ends at 0. The right side is not limited here.
    if (left + dx < 0) dx = -left;
    if (top + dy + height > bottomLimit_) dy = bottomLimit_ - top - height;
    if (top + dy < 0) dy = -top;

    // The background is restored while the outlines are still at their old places, and saved and
    // drawn again only after all have moved. Another order would leave traces of the old outlines.
    workspace_->BoundsRects().RestoreAll();
    const int oldLeft = outline->GetLeft();
    const int oldTop = outline->GetTop();
    if (snapToGrid_)
        outline->SetBounds(workspace_->SnapCoordinate(oldLeft + dx, gridX_, false),
                           workspace_->SnapCoordinate(oldTop + dy, gridY_, true),
                           outline->GetWidth(), outline->GetHeight());
    else
        outline->SetBounds(oldLeft + dx, oldTop + dy, outline->GetWidth(), outline->GetHeight());
    // Measured after snapping, so the spacing inside the group is kept: if the anchor goes from 50
    // to 64, the others move by 14 whether or not that puts them on the grid.
    const int mx = outline->GetLeft() - oldLeft;
    const int my = outline->GetTop() - oldTop;
    for (TComponent* component : selection_) {
        if (component == anchor_) continue;
        if (TppSelectionObject* selected = SelectionObjectOf(component)) {
            TppBoundsRect* r = selected->BoundsRect();
            r->SetBounds(r->GetLeft() + mx, r->GetTop() + my, r->GetWidth(), r->GetHeight());
        }
    }
    workspace_->BoundsRects().SaveAndDrawAll();
    // Advanced by the same distance, because the next mouse move applies its limits from these
    // bounds.
    selectionBounds_.Left = ToMM(left + mx, 0);
    selectionBounds_.Top = ToMM(top + my, 1);
    if (!outline->Visible())
        for (TComponent* component : selection_)
            if (TppSelectionObject* selected = SelectionObjectOf(component))
                selected->SetBoundsVisible(true);
    GuidesFollowRect(left + mx, top + my, MMToScreenRounded(selectionBounds_.Width, 0), height);
}

void TppDesignerWindow::EndDrag() {
    if (InState(dsBandSizing))
        EndBandSizing();
    else if (InState(dsHandleSizing))
        EndHandleSizing();
    else if (InState(dsMoving))
        EndMove();
}

void TppDesignerWindow::EndMove() {
    ExcludeState(dsMoving);
    if (!anchor_) return;
    // A press and release without a drag also comes here. It opens no undo task, so a simple click
    // leaves no entry to undo.
    const bool started = dragStarted_;
    dragStarted_ = false;
    if (started) undoManager_->BeginTask();
    BeginChangeBatch();
    // The batch closes before the undo task, so the refresh it releases still runs inside the
    // task. The guard does both on every way out of the method.
    auto closeTask = qScopeGuard([this, started] {
        EndChangeBatch();
        if (started) undoManager_->EndTask();
    });
    SetDualGuides(false);
    const std::vector<TppComponent*> regions = RegionsOf(nullptr);
    // Works on a copy, since changing a component's band or region may change selection_ during
    // the loop.
    for (TComponent* item : std::vector<TComponent*>(selection_)) {
        auto* component = ClassCast<TppComponent>(item);
        TppSelectionObject* selected = SelectionObjectOf(component);
        if (!component || !selected) continue;
        // A region moves the components it holds.
        if (started && component->Region() && selection_.contains(component->Region())) continue;
        // The dropped position is copied first, because SetBand and SetRegion may replace or reset
        // the outline. For the same reason the selection object is looked up again afterwards and
        // may then be missing.
        TppBoundsRect kept;
        kept.Assign(selected->BoundsRect());
        TComponent* parent = component->GetParent();
        // An outline dropped outside all bands finds none, and the component stays in the band it
        // had.
        if (TppBand* band = BandOfRect(&kept); band && band != component->Band())
            component->SetBand(band);
        // The top left corner decides the region. When no region is found there, the component
        // leaves the one it was in.
        TppComponent* region = currentReport_
                                   ? RegionAmong(regions, component->Band(),
                                                 Point(kept.GetLeft(), kept.GetTop()), component)
                                   : nullptr;
        if (region != component->Region()) component->SetRegion(region);
        selected = SelectionObjectOf(component);
        if (!selected) continue;
        TppBoundsRect* outline = selected->BoundsRect();
        outline->Assign(&kept);
        // With a new parent, a component that takes its parent's width or height keeps the left or
        // top it now has itself instead of the dropped one.
        if (component->GetParent() != parent) {
            if (component->ParentWidth()) outline->SetLeft(component->GetSpLeft());
            if (component->ParentHeight()) outline->SetTop(component->GetSpTop());
        }
        // A move must not bring back an old size: the new band or region may have resized the
        // component, so the size is read from it and not from the kept outline.
        outline->SetWidth(component->GetSpWidth());
        outline->SetHeight(component->GetSpHeight());
        selected->ApplyBounds();
    }
    ShowSelection(true);
    Repaint(workspace_);
}

// --- band strips -------------------------------------------------------------------------------

void TppDesignerWindow::BandMouseDown(TObject* sender, TMouseButton button, TShiftState, int x,
                                      int y) {
    auto* strip = dynamic_cast<TppBandControl*>(sender);
    if (strip && button == mbRight) {
        PopupMenuAt(strip->Band(), Point(x + strip->Left(), y + strip->Top()));
        return;
    }
    if (!strip || button != mbLeft || !currentReport_) return;
    // Fixes the band to be sized; WorkspaceMouseMove does not change it while dsBandSizing is set.
    currentBand_ = strip->Band();
    bandOutline_->SetBounds(strip->Left(), strip->Top(), strip->Width(), strip->Height());
    bandOutline_->SetVisible(true);
    pressPoint_ = Point(x + bandOutline_->GetLeft(), y + bandOutline_->GetTop());
    dragStarted_ = false;
    IncludeState(dsBandSizing);
    pressOffset_ = Point(x, y);
}

void TppDesignerWindow::BandMouseMove(TObject* sender, TShiftState shift, int x, int y) {
    ControlMouseMove(sender, shift, x, y);
}

void TppDesignerWindow::BandMouseUp(TObject*, TMouseButton button, TShiftState, int, int) {
    if (button == mbLeft && InState(dsBandSizing)) EndDrag();
}

void TppDesignerWindow::DragBandHeight(int y) {
    TppBandControl* strip = StripOf(currentBand_);
    if (!strip) return;
    int top = y - pressOffset_.Y;
    // The strip cannot go above the lowest control of its band. If that gives a negative value,
    // the limit is the bottom of the nearest earlier band that has a strip, or 0 if there is none.
    // With that strip at top 80 and height 16, dragging to 70 stops at 96.
    int minimum = strip->GetMaxControlBottom();
    if (minimum < 0) {
        minimum = 0;
        const int index = currentReport_->IndexOfBand(currentBand_);
        for (int i = index - 1; i >= 0; --i)
            if (TppBandControl* previous = StripOf(currentReport_->Bands(i))) {
                minimum = previous->Top() + previous->Height();
                break;
            }
    }
    top = std::max(top, minimum);
    if (dragStarted_) {
        bandOutline_->RestoreBackground();
        bandOutline_->SetTop(top);
        bandOutline_->Show();
    }
    GuidesFollowRect(bandOutline_->GetLeft(), bandOutline_->GetTop(), bandOutline_->GetWidth(),
                     bandOutline_->GetHeight());
}

void TppDesignerWindow::EndBandSizing() {
    ExcludeState(dsBandSizing);
    bandOutline_->SetVisible(false);
    // The strip lies at the lower end of its band, so its top gives the height: an outline dropped
    // at 160 in a band that starts at 100 makes 60. A click without a drag leaves the height
    // alone.
    if (dragStarted_ && currentBand_)
        currentBand_->SetspHeight(bandOutline_->GetTop() - BandTopOf(currentBand_));
    dragStarted_ = false;
    ShowSelection(true);
    Repaint(workspace_);
}

// --- sizing handles ----------------------------------------------------------------------------

void TppDesignerWindow::HandleMouseDown(TObject* sender, TMouseButton button, TShiftState, int,
                                        int) {
    auto* handle = dynamic_cast<TControl*>(sender);
    if (!handle || button != mbLeft) return;
    IncludeState(dsHandleSizing);
    // Each handle carries its number in Tag, and ppResizeWithHandle uses it to work out the new
    // bounds.
    handleNo_ = static_cast<int>(handle->Tag());
    for (TComponent* component : selection_)
        if (TppSelectionObject* selected = SelectionObjectOf(component))
            selected->SetBoundsVisible(true);
    firstMove_ = true;
    Repaint(workspace_);
    SetDualGuides(true);
}

void TppDesignerWindow::HandleDragOver(TObject*, TShiftState, int x, int y) {
    if (InState(dsHandleSizing)) ResizeWithHandle(x, y);
}

void TppDesignerWindow::HandleEndDrag(TObject*, TMouseButton, TShiftState, int, int) {
    if (InState(dsHandleSizing)) EndDrag();
}

void TppDesignerWindow::ResizeWithHandle(int x, int y) {
    auto* component = dynamic_cast<TppComponent*>(anchor_);
    TppSelectionObject* anchor = SelectionObjectOf(anchor_);
    if (!component || !anchor) return;
    // A component's top counts from its band, while x and y count from the workspace. A component
    // at 20 in a band that starts at 100 is therefore resized from 120.
    const int bandTop = component->Band() ? BandTopOf(component->Band()) : 0;
    const TppScreenBounds from{component->GetSpLeft(), component->GetSpTop() + bandTop,
                               component->GetSpWidth(), component->GetSpHeight()};
    // Starts from the component's own bounds on each move, not from the last outline, so rounding
    // does not build up during a long drag.
    const TppScreenBounds to = ppResizeWithHandle(handleNo_, from, x, y, anchor->GetBoundsLocks());
    TppBoundsRect* outline = anchor->BoundsRect();
    outline->RestoreBackground();
    outline->SetBounds(to);
    outline->Show();
    GuidesFollowRect(to.Left, to.Top, to.Width, to.Height);
    if (firstMove_) {
        firstMove_ = false;
        Repaint(workspace_);
    }
}

void TppDesignerWindow::EndHandleSizing() {
    SetDualGuides(false);
    ExcludeState(dsHandleSizing);
    for (TComponent* component : selection_)
        if (TppSelectionObject* selected = SelectionObjectOf(component))
            selected->SetBoundsVisible(false);
    // Only the anchor takes a new size, though every selected component showed an outline during
    // the drag.
    if (TppSelectionObject* anchor = SelectionObjectOf(anchor_)) anchor->ApplyBounds();
    Repaint(workspace_);
    ExcludeState(dsMoving);
}

// --- rubber band -------------------------------------------------------------------------------

TRect TppDesignerWindow::RubberBand() const {
    // The drag can go in any direction, so the corners are put in order: from (50, 40) to (20, 70)
    // gives left 20, top 40, right 50, bottom 70.
    return Rect(
        std::min(rubberAnchor_.X, rubberCorner_.X), std::min(rubberAnchor_.Y, rubberCorner_.Y),
        std::max(rubberAnchor_.X, rubberCorner_.X), std::max(rubberAnchor_.Y, rubberCorner_.Y));
}

void TppDesignerWindow::BeginRubberBand(int x, int y, bool add) {
    IncludeState(dsRubberBand);
    // The choice is made at the press; releasing Shift during the drag does not change it.
    if (add) IncludeState(dsRubberBandAdds);
    rubberAnchor_ = Point(x, y);
    rubberCorner_ = Point(x, y);
    workspace_->SetRubberBand(true, RubberBand());
}

void TppDesignerWindow::EndRubberBand() {
    if (!InState(dsRubberBand)) return;
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    ExcludeState(dsRubberBand);
    // Without Shift the old selection goes first, so the toggle below can only add. With Shift it
    // stays, and components the rubber band meets change sides: selected ones drop out and the
    // others join.
    if (InState(dsRubberBandAdds))
        ExcludeState(dsRubberBandAdds);
    else
        ClearSelection(false);
    const TRect r = RubberBand();
    for (int b = 0; currentReport_ && b < currentReport_->BandCount(); ++b) {
        TppBand* band = currentReport_->Bands(b);
        for (int i = 0; i < band->GetObjectCount(); ++i) {
            TppComponent* component = band->GetObjects(i);
            TppDesignControl* control = DesignControlOf(component);
            if (!control) continue;
            // Touching is enough, edges included: a control at left 10 with width 20 is met by a
            // band whose left is 30. A rubber band of no size therefore still picks the control
            // under it.
            const bool meets =
                r.Left <= control->Left() + control->Width() && r.Right >= control->Left() &&
                r.Top <= control->Top() + control->Height() && r.Bottom >= control->Top();
            if (!meets) continue;
            if (selection_.contains(component))
                RemoveFromSelection(component);
            else
                AddSelection(component);
        }
    }
    if (selection_.empty()) ClearSelection(true);
    workspace_->SetRubberBand(false, r);
    workspace_->InvalidateRect({r.Left, r.Top, r.Right + 1, r.Bottom + 1});
}

// --- creating a component ----------------------------------------------------------------------

void TppDesignerWindow::CreateComponentAt(int x, int y) {
    if (!currentReport_) return;
    TppBand* band = BandAtY(y);
    // A click outside all bands creates nothing and leaves the selection and the pressed palette
    // button as they were.
    if (!band) return;
    ClearSelection(false);
    TClass cls = GetClass(componentButton_);
    if (!cls || !cls->InheritsFrom(TppComponent::StaticClass())) return;
    TppComponent* component = nullptr;
    BeginRefreshLock();
    auto unlock = qScopeGuard([this] { EndRefreshLock(); });
    // One task: the new component with what it changes beside itself (the band's print
    // height, the stretching of a region it joins).
    RecordAsOneTask([&] {
        component = static_cast<TppComponent*>(ppCreateReportComponent(currentReport_, cls));
        // The band comes before the position, since the top is counted from it: a click at 130 in
        // a band that starts at 100 gives 30. RegionAt further down takes the workspace point,
        // unconverted.
        component->SetBand(band);
        component->SetSpLeft(x);
        component->SetSpTop(y - BandTopOf(band));
        component->IncludeDesignState(pppcCreatingByClick);
        if (component->HasFont()) {
            component->SetFont(defaultFont_);
            component->SetTextAlignment(static_cast<TppTextAlignment>(defaultAlignment_));
            component->SetBackgroundColor(clWhite, true);
        }
        if (component->IsDataAware()) component->SetDataPipeline(band->GetReportDataPipeline());
        component->SetRegion(RegionAt(band, Point(x, y), component));
        component->MainReportChanged();
        // The creation handler runs before validation, so what it sets up is judged too. Both see
        // the component with pppcCreatingByClick still set.
        if (OnCreateComponent) OnCreateComponent(this, component);
        bool valid = true;
        if (OnValidateComponent) OnValidateComponent(this, component, valid);
        component->ExcludeDesignState(pppcCreatingByClick);
        // A refused component is freed before it was ever selected. componentButton_ is kept, so
        // the palette button still applies to the next click.
        if (!valid) {
            component->Free();
            component = nullptr;
            return false;
        }
        AddSelection(component);
        // One press of a palette button creates one component; after that the mouse selects again.
        componentButton_.clear();
        if (toolbars_) toolbars_->SelectObjectPressed();
        return true;
    });
}

// --- keys --------------------------------------------------------------------------------------

void TppDesignerWindow::FormKeyDown(TObject*, int& key, TShiftState shift) {
    if (InState(dsPreviewing)) return;
    if (key == VK_F1 && shift.Empty()) {
        ShowContextHelp();
        key = 0;
        return;
    }
    // The key is set to 0 to mark it as handled. Delete is taken even with nothing selected, while
    // arrows without Shift or Ctrl are passed on unchanged.
    if (key == VK_DELETE && shift.Empty()) {
        if (!selection_.empty()) EditDeleteClick(this);
        key = 0;
        return;
    }
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (!arrow || selection_.empty()) return;
    // Shift resizes and Ctrl moves, one pixel at a time. With both held, Shift wins.
    const bool resize = shift.Contains(ssShift);
    if (!resize && !shift.Contains(ssCtrl)) return;
    // The batch is opened outside the undo task, so all the property changes of one key press end
    // in a single refresh after the task is done.
    BeginChangeBatch();
    auto endBatch = qScopeGuard([this] { EndChangeBatch(); });
    // One key is one undo task, however many components it moves, and one that changes
    // nothing (an auto-sized label fitting itself again) is none.
    const int pressed = key;
    RecordAsOneTask([this, pressed, resize] {
        for (TComponent* item : std::vector<TComponent*>(selection_)) {
            auto* c = dynamic_cast<TppComponent*>(item);
            if (!c) continue;
            if (resize) {
                // Shrinking stops at 1 pixel, so the keys cannot make a size zero or negative.
                if (pressed == VK_LEFT && c->GetSpWidth() > 1) c->SetSpWidth(c->GetSpWidth() - 1);
                if (pressed == VK_RIGHT) c->SetSpWidth(c->GetSpWidth() + 1);
                if (pressed == VK_UP && c->GetSpHeight() > 1) c->SetSpHeight(c->GetSpHeight() - 1);
                if (pressed == VK_DOWN) c->SetSpHeight(c->GetSpHeight() + 1);
            } else {
                if (pressed == VK_LEFT) c->SetSpLeft(c->GetSpLeft() - 1);
                if (pressed == VK_RIGHT) c->SetSpLeft(c->GetSpLeft() + 1);
                if (pressed == VK_UP) c->SetSpTop(c->GetSpTop() - 1);
                if (pressed == VK_DOWN) c->SetSpTop(c->GetSpTop() + 1);
            }
        }
        return true;
    });
    key = 0;
}
