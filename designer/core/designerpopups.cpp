// The workspace's right-click menus: which band or component a click opens a menu for, the
// preparation every menu gets as it opens, the report tree's selection and designer message
// 1130.

#include "designer/core/designerpopups.h"

#include "designer/core/controls/bandcontrol.h"
#include "designer/core/controls/designcontrol.h"
#include "designer/core/designertools.h"
#include "designer/core/designerwindow.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/menus.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QPoint>
#include <QWidget>
#include <algorithm>

// Opens the right-click menus of the workspace and ties the selection to the designer's tools. A
// menu comes from a source function registered from outside; the window stores the click point,
// hooks the menu's opening event to itself and pops it up. The opening handler then uses that
// stored point to find the band or component the menu will act on. Selection changes go out to
// each tool, and an object picked in the tree comes back as the new selection or current band.
RL_DEFINE_CLASS(TppDesignPopupMenu) {}

TppDesignPopupMenu::TppDesignPopupMenu(TComponent* owner) : TPopupMenu(owner) {}

TppDesignPopupMenu::~TppDesignPopupMenu() = default;

namespace {

// Returns a reference, so the setter assigns through it; the pointer stays null until a source is
// registered.
TppDesignPopupMenuSource& Source() {
    static TppDesignPopupMenuSource source = nullptr;
    return source;
}

} // namespace

void ppSetDesignPopupMenuSource(TppDesignPopupMenuSource source) {
    Source() = source;
}

TppDesignPopupMenu* ppGetDesignPopupMenu(TComponent* object) {
    return object && Source() ? Source()(object) : nullptr;
}

// --- opening -----------------------------------------------------------------------------------

void TppDesignerWindow::PopupMenuAt(TComponent* object, TPoint at) {
    TppDesignPopupMenu* menu = ppGetDesignPopupMenu(object);
    if (!menu || !workspace_) return;
    // Stored before Popup, because PreparePopup gets only the menu as sender and reads the click
    // from here, in workspace coordinates.
    popupPoint_ = at;
    menu->OnPopup = TNotifyEvent(this, &TppDesignerWindow::PreparePopup);
    menu->SetPopupComponent(workspace_);
    const QPoint screen = workspace_->Widget()->mapToGlobal(QPoint(at.X, at.Y));
    menu->Popup(screen.x(), screen.y());
}

void TppDesignerWindow::PreparePopup(TObject* sender) {
    auto* menu = dynamic_cast<TppDesignPopupMenu*>(sender);
    if (!menu || !currentReport_) return;
    menu->SetLanguage(mainReport_ ? mainReport_->Language() : currentReport_->Language());
    // Cleared first, so a click that hits no component does not leave the object of an earlier
    // opening behind.
    popupObject_ = nullptr;
    const TPoint at = popupPoint_;
    if (menu->ActsOnBands()) {
        for (int i = 0; i < currentReport_->BandCount(); ++i) {
            TppBand* band = currentReport_->Bands(i);
            TppBandControl* strip = StripOf(band);
            // A band reaches from its top to the bottom edge of its strip, exclusive: top 40 with
            // a strip at 100 of height 16 takes y 40 to 115.
            if (strip && BandTopOf(band) <= at.Y && at.Y < strip->Top() + strip->Height()) {
                menu->SetComponent(band);
                return;
            }
        }
        return;
    }
    if (TppComponent* component = ComponentAt(at)) {
        menu->SetComponent(component);
        popupObject_ = component;
    }
}

TppComponent* TppDesignerWindow::ComponentAt(TPoint at) const {
    if (!currentReport_) return nullptr;
    // The control drawn last lies on top.
    for (int i = currentReport_->BandCount() - 1; i >= 0; --i) {
        TppBand* band = currentReport_->Bands(i);
        for (int j = band->GetObjectCount() - 1; j >= 0; --j) {
            TppComponent* component = band->GetObjects(j);
            TppDesignControl* control = DesignControlOf(component);
            // Right and bottom edges are exclusive: Left 10 and Width 20 cover x 10 to 29.
            if (control && control->Visible() && at.X >= control->Left() &&
                at.X < control->Left() + control->Width() && at.Y >= control->Top() &&
                at.Y < control->Top() + control->Height())
                return component;
        }
    }
    return nullptr;
}

// --- the report tree -----------------------------------------------------------------------------

void TppDesignerWindow::SyncTreeSelection() {
    if (IsDestroying() || refreshLock_ > 0) return;
    TComponent* object = selection_.empty() ? currentBand_ : selection_.front();
    ForEachTool([object](IppDesignerTool* tool) { tool->SelectionChanged(object); });
}

void TppDesignerWindow::TreeObjectSelected(TComponent* object) {
    if (!currentReport_ || !object) return;
    if (dynamic_cast<TppComponent*>(object)) {
        if (selection_.size() == 1 && selection_.front() == object) return;
        // No refresh here, since AddSelection refreshes the views after adding the component.
        ClearSelection(false);
        AddSelection(object);
    } else if (auto* band = dynamic_cast<TppBand*>(object)) {
        // Set before clearing, so the refresh already sees the new band; with nothing selected,
        // SyncTreeSelection reports the current band.
        currentBand_ = band;
        ClearSelection(true);
    }
}
