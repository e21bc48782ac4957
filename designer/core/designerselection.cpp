// The selection on the Design page: the selected components in order, each with its
// selection object (outline, sizing handles or corner marks), the anchor the mouse grabbed
// last, and the union of their bounds and bounds locks.

#include "designer/core/designerwindow.h"

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "designer/core/workspace/boundsrect.h"
#include "designer/core/workspace/handles.h"
#include "designer/core/workspace/selectionobject.h"
#include "designer/core/workspace/workspace.h"
#include "platform/core/classcast.h"
#include "platform/ui/stdctrls.h"
#include "report/foundation/errors.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"

#include <QWidget>
#include <algorithm>

TppSelectionObject* TppDesignerWindow::SelectionObjectOf(TComponent* component) const {
    auto* c = ClassCast<TppComponent>(component);
    return c && controlManager_ ? controlManager_->SelectionObjects().Find(c) : nullptr;
}

void TppDesignerWindow::FocusHiddenEdit() {
    if (Visible() && hiddenEdit_ && hiddenEdit_->HandleAllocated())
        hiddenEdit_->Widget()->setFocus();
}

void TppDesignerWindow::AnchorTo(TComponent* component) {
    anchor_ = component;
}

void TppDesignerWindow::ClearSelection(bool refresh) {
    anchor_ = nullptr;
    for (TComponent* component : std::vector<TComponent*>(selection_))
        if (TppSelectionObject* selected = SelectionObjectOf(component)) selected->Free();
    selection_.clear();
    selectionBounds_ = {};
    selectionBoundsStale_ = false;
    topBand_ = {};
    if (refresh) RefreshViews();
}

void TppDesignerWindow::AddSelection(TComponent* component) {
    if (!currentReport_ || !component) return;
    if (selection_.contains(component)) return;
    TppDesignControl* control = DesignControlOf(component);
    if (control && !control->Visible()) return;
    if (!control)
        throw EDesignError(QStringLiteral("TppDesignerWindow.AddSelection: DesignControl is nil"));
    anchor_ = nullptr;
    selection_.push_back(component);
    // Owned by nobody: an owner tells each of its components of every component that comes
    // and goes, which made selecting n components cost n * n. The selection frees it.
    auto* selected = NewObject<TppSelectionObject>(nullptr);
    selected->SetWorkspace(workspace_);
    selected->SetDesignControl(control);
    controlManager_->SelectionObjects().Add(selected->Component(), selected);
    selected->SetCollection(&controlManager_->SelectionObjects());
    UpdateSelectionBounds();
    if (selection_.size() == 1) {
        selected->SetSizingHandles(sizingHandles_);
    } else {
        if (selection_.size() == 2)
            if (TppSelectionObject* first = SelectionObjectOf(selection_.front()))
                first->SetSizingHandles(nullptr);
        selected->ShowMarks(true);
    }
    AnchorTo(component);
    RefreshViews();
    FocusHiddenEdit();
}

void TppDesignerWindow::RemoveFromSelection(TComponent* component) {
    if (!currentReport_ || !selection_.remove(component)) return;
    anchor_ = nullptr;
    if (TppSelectionObject* selected = SelectionObjectOf(component)) selected->Free();
    UpdateSelectionBounds();
    if (selection_.size() == 1) {
        if (TppSelectionObject* last = SelectionObjectOf(selection_.front()))
            last->SetSizingHandles(sizingHandles_);
        AnchorTo(selection_.front());
    }
    RefreshViews();
    FocusHiddenEdit();
}

const TppSelectionBounds& TppDesignerWindow::SelectionBounds() const {
    if (!selectionBoundsStale_) return selectionBounds_;
    selectionBoundsStale_ = false;
    selectionBounds_ = {};
    topBand_ = {};
    bool first = true;
    // A band's top comes from its strip by a round trip of events: asked once per band.
    TppBand* lastBand = nullptr;
    int bandTop = 0;
    for (TComponent* selected : selection_) {
        auto* component = ClassCast<TppComponent>(selected);
        if (!component) continue;
        // Tops on the workspace: the band's top (from its strip) and the component's own.
        if (component->Band() != lastBand) {
            lastBand = component->Band();
            bandTop = lastBand ? lastBand->mmTop() : 0;
        }
        const int left = component->mmLeft();
        const int top = bandTop + component->mmTop();
        const int right = left + component->mmWidth();
        const int bottom = top + component->mmHeight();
        const TppSelectionObject* object = SelectionObjectOf(component);
        const int locks = object ? object->GetBoundsLocks() : 0;
        // The band under the selection's top: that of the first component with a band whose
        // top is the union's top.
        if (first || top < selectionBounds_.Top || (top == selectionBounds_.Top && !topBand_.Band))
            topBand_ = {true, top, lastBand};
        if (first) {
            selectionBounds_ = {left, top, right - left, bottom - top, locks};
            first = false;
            continue;
        }
        const int unionRight = std::max(selectionBounds_.Left + selectionBounds_.Width, right);
        const int unionBottom = std::max(selectionBounds_.Top + selectionBounds_.Height, bottom);
        selectionBounds_.Left = std::min(selectionBounds_.Left, left);
        selectionBounds_.Top = std::min(selectionBounds_.Top, top);
        selectionBounds_.Width = unionRight - selectionBounds_.Left;
        selectionBounds_.Height = unionBottom - selectionBounds_.Top;
        selectionBounds_.Locks |= locks;
    }
    return selectionBounds_;
}

void TppDesignerWindow::ShowSelection(bool show) {
    for (TComponent* component : selection_)
        if (TppSelectionObject* selected = SelectionObjectOf(component)) selected->ShowMarks(show);
}
