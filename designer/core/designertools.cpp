// The tools that follow the designer window's design (report tree, data tree, inspector,
// tool windows): the list of them, and the fields they let the user drag onto the workspace.

#include "designer/core/designertools.h"

#include "designer/core/designerwindow.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/workspace/workspace.h"
#include "platform/ui/controls.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <algorithm>

// The holder is the component whose freeing ends the entry: FreeNotification makes the window's
// Notification drop it. A null tool, a tool already listed or a window being destroyed changes
// nothing, and a tool added twice keeps its first holder.
void TppDesignerWindow::AddTool(IppDesignerTool* tool, TComponent* holder) {
    if (!tool || InState(dsDestroying)) return;
    if (std::any_of(tools_.begin(), tools_.end(),
                    [tool](const TToolEntry& e) { return e.Tool == tool; }))
        return;
    tools_.push_back({tool, holder});
    if (holder) holder->FreeNotification(this);
}

void TppDesignerWindow::RemoveTool(IppDesignerTool* tool) {
    auto it = std::find_if(tools_.begin(), tools_.end(),
                           [tool](const TToolEntry& e) { return e.Tool == tool; });
    if (it == tools_.end()) return;
    // The holder is read before the erase, which invalidates the iterator. Its free notification
    // stays while another listed tool has the same holder, since that entry still depends on it.
    TComponent* holder = it->Holder;
    tools_.erase(it);
    if (holder && std::none_of(tools_.begin(), tools_.end(),
                               [holder](const TToolEntry& e) { return e.Holder == holder; }))
        holder->RemoveFreeNotification(this);
}

void TppDesignerWindow::ForEachTool(const std::function<void(IppDesignerTool*)>& call) {
    if (tools_.empty()) return;
    // A call may add or remove tools, so the loop runs over a copy and looks each tool up in the
    // live list before calling it. A tool removed by an earlier call is skipped, and one added
    // meanwhile waits for the next round.
    const std::vector<TToolEntry> now(tools_);
    for (const TToolEntry& entry : now)
        if (std::any_of(tools_.begin(), tools_.end(),
                        [&entry](const TToolEntry& e) { return e.Tool == entry.Tool; }))
            call(entry.Tool);
}

IppDesignerTool* TppDesignerWindow::DropToolOf(TObject* source) const {
    if (!source) return nullptr;
    for (const TToolEntry& entry : tools_)
        if (entry.Tool->IsDropSource(source)) return entry.Tool;
    return nullptr;
}

void TppDesignerWindow::HookDrops(TWinControl* target) {
    // A band strip lies on the workspace: its points are the workspace's moved by its place.
    auto onWorkspace = [this, target](int x, int y) {
        // With a strip at left 0 and top 120, its point (5, 10) becomes (5, 130) on the workspace,
        // the coordinates BandAtY expects.
        return target == workspace_ ? Point(x, y) : Point(x + target->Left(), y + target->Top());
    };
    target->OnDragOver = TDragOverEvent::FromFunction(
        [this, onWorkspace](TObject*, TObject* source, int x, int y, TDragState, bool& accept) {
            accept = currentReport_ && DropToolOf(source) && BandAtY(onWorkspace(x, y).Y);
        });
    target->OnDragDrop =
        TDragDropEvent::FromFunction([this, onWorkspace](TObject*, TObject* source, int x, int y) {
            const TPoint at = onWorkspace(x, y);
            RunCommand([&] { DropFields(source, at.X, at.Y); });
        });
}

void TppDesignerWindow::DropFields(TObject* source, int x, int y) {
    if (!currentReport_ || !CheckNotFrameInstance()) return;
    IppDesignerTool* tool = DropToolOf(source);
    TppBand* band = BandAtY(y);
    if (!tool || !band) return;
    std::vector<TppComponent*> made;
    BeginRefreshLock();
    // Recording is off while the fields are made and placed. The guard turns it on again and
    // releases the refresh lock on every way out, an exception included.
    undoManager_->SetActive(false);
    auto restore = qScopeGuard([this] {
        undoManager_->SetActive(true);
        EndRefreshLock();
    });
    // The tool wants y from the band's top: a drop at 130 on a band starting at 120 is passed as
    // 10.
    tool->CreateDroppedFields(band, x, y - BandTopOf(band), made);
    ClearSelection(false);
    for (TppComponent* component : made) {
        // The layout may have put it on the next band.
        if (TppBand* own = component->Band())
            component->SetRegion(
                RegionAt(own, Point(component->GetSpLeft(), BandTopOf(own) + component->GetSpTop()),
                         component));
        if (OnCreateComponent) OnCreateComponent(this, component);
        AddSelection(component);
    }
    if (!made.empty()) Modified();
}
