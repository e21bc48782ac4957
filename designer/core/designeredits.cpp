// Changes the user makes to one report object through a tool, recorded as one undo task.

#include "designer/core/designeredits.h"

#include "designer/core/designerwindow.h"
#include "designer/core/modifiedmarks.h"
#include "designer/core/undo/undomanager.h"
#include "report/foundation/communicator.h"

#include <optional>

bool ppEditOrCancel(TComponent* object, const std::function<bool()>& change) {
    auto* communicator = dynamic_cast<TppCommunicator*>(object);
    auto* edits =
        communicator ? dynamic_cast<IppDesignerEdits*>(communicator->GetDesigner()) : nullptr;
    return edits ? edits->EditObject(object, change) : change();
}

void ppEditAsUser(TComponent* object, const std::function<void()>& change) {
    ppEditOrCancel(object, [&change] {
        change();
        return true;
    });
}

bool TppDesignerWindow::EditObject(TComponent*, const std::function<bool()>& change) {
    return RecordAsOneTask(change);
}

bool TppDesignerWindow::RecordAsOneTask(const std::function<bool()>& change) {
    if (!undoManager_ || !undoManager_->Active() || undoManager_->Busy()) return change();
    undoManager_->BeginTask();
    // Setters that report a change they did not announce end no task held open here.
    const int outerFloor = editTaskFloor_;
    editTaskFloor_ = undoManager_->TaskDepth();
    const TppUndoManager::TMark mark = undoManager_->Mark();
    // A setter marks its report changed as it goes: an action that in the end changed
    // nothing leaves the marks as they were.
    std::optional<TppKeepModifiedMarks> marks;
    if (editTaskFloor_ == 1 && currentReport_) marks.emplace(currentReport_);
    auto close = [&](bool keep) {
        editTaskFloor_ = outerFloor;
        // Cancelled or failed: the layout as it was, and nothing recorded.
        if (!keep) undoManager_->BackTo(mark);
        if (undoManager_->EndTask()) {
            if (marks) marks->Dismiss();
            Modified();
        }
    };
    bool keep = false;
    try {
        keep = change();
    } catch (...) {
        try {
            close(false);
        } catch (...) {
            // The first error is the one the user must see.
        }
        throw;
    }
    close(keep);
    return keep;
}
