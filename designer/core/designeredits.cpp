// Changes the user makes to one report object through a tool, recorded as one undo task.

#include "designer/core/designeredits.h"

#include "designer/core/designerwindow.h"
#include "designer/core/undo/undoable.h"
#include "designer/core/undo/undomanager.h"
#include "designer/core/undo/valuesteps.h"
#include "report/foundation/communicator.h"
#include "report/model/bands/band.h"
#include "report/model/components/component.h"

#include <QScopeGuard>
#include <set>
#include <utility>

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

namespace {

// The objects whose values a change of object may move along: a component's region and
// band (a stretching memo makes them stretch), a band's objects (their calculation order).
std::vector<TComponent*> Around(TComponent* object) {
    std::vector<TComponent*> objects{object};
    if (auto* component = dynamic_cast<TppComponent*>(object)) {
        if (component->Region()) objects.push_back(component->Region());
        if (component->Band()) objects.push_back(component->Band());
    }
    if (auto* band = dynamic_cast<TppBand*>(object))
        for (int i = 0; i < band->GetObjectCount(); ++i)
            objects.push_back(band->GetObjects(i));
    return objects;
}

// What the steps from index on keep: object name with operation name in lower case (the
// registry's names compare so); "Font.Size" stands for the font too.
void Announced(const TppUndoableCollection& steps, int from,
               std::set<std::pair<QString, QString>>& values) {
    auto add = [&values](const TppUndoable* step) {
        const QString name = step->OperationName().toLower();
        values.emplace(step->ObjectName(), name);
        values.emplace(step->ObjectName(), name.section(QLatin1Char('.'), 0, 0));
    };
    for (int i = from; i < steps.Count(); ++i) {
        add(steps.Items(i));
        for (int j = 0; j < steps.Items(i)->SubStepCount(); ++j)
            add(steps.Items(i)->SubStep(j));
    }
}

} // namespace

bool TppDesignerWindow::EditObject(TComponent* object, const std::function<bool()>& keepFn) {
    bool keep = true;
    const std::function<void()> change = [&] { keep = keepFn(); };
    if (!object || !undoManager_ || !undoManager_->Active() || undoManager_->Busy()) {
        change();
        return keep;
    }
    const int undoCount = undoManager_->GetUndoCount();
    TComponent* owner = object->Owner();
    const std::vector<TComponent*> around = Around(object);
    std::vector<std::pair<TppUndoable*, TComponent*>> kept;
    TOwned<TppSetValuesUndoable> values(NewObject<TppSetValuesUndoable>());
    values->Init(object, QStringLiteral("Values"));
    auto freeKept = qScopeGuard([&] {
        for (auto& [step, of] : kept)
            if (step) step->Free();
    });
    for (TComponent* of : around) {
        std::vector<TppUndoable*> steps;
        ppAddValueSteps(of, steps);
        for (TppUndoable* step : steps)
            kept.emplace_back(step, of);
        values->Keep(of);
    }
    TppUndoableTask* task = undoManager_->BeginTask();
    const int from = task ? task->StepCount() : 0;
    std::vector<TppUndoable*> freed;
    const int outerFloor = editTaskFloor_;
    editTaskFloor_ = undoManager_->TaskDepth();
    bool added = false;
    ChangeThenRecord(freed, change, [&] {
        editTaskFloor_ = outerFloor;
        auto end = qScopeGuard([this] { undoManager_->EndTask(); });
        auto freeFreed = qScopeGuard([&] {
            for (TppUndoable* step : freed)
                if (step) step->Free();
        });
        // A change that cleared the undo stacks (a report switched) left no task to join.
        if (!task || undoManager_->CurrentTask() != task) return;
        std::set<std::pair<QString, QString>> announced;
        Announced(task->Steps(), from, announced);
        auto taken = [&announced](const QString& name, const QString& property) {
            return announced.count({name, property.toLower()}) > 0;
        };
        for (auto& [step, of] : kept) {
            if (!ppStepStillNeeded(owner, step, of) ||
                taken(step->ObjectName(), step->OperationName()))
                continue;
            undoManager_->AddUndoable(std::exchange(step, nullptr));
            added = true;
        }
        // Last: undone first and redone last, it gives back what the steps before it set
        // along the way.
        if (values->Prune(owner, taken)) {
            undoManager_->AddUndoable(values.release());
            added = true;
        }
        // Undone last, once the values made room for them again.
        for (size_t i = 0; i < freed.size(); ++i) {
            undoManager_->AddUndoable(std::exchange(freed[i], nullptr), from + static_cast<int>(i));
            added = true;
        }
    });
    if (!keep && undoManager_->GetUndoCount() > undoCount) {
        undoManager_->Undo(currentReport_);
        undoManager_->DropRedo();
        return keep;
    }
    if (added) Modified();
    return keep;
}
