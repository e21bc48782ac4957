#include "designer/core/undo/undomanager.h"

#include "designer/core/undo/componentundoables.h"
#include "designer/core/undo/undoable.h"
#include "designer/core/undo/undoregistry.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>

RL_DEFINE_CLASS(TppUndoManager) {}

TppUndoManager::TppUndoManager()
    : undoStack_(new TppUndoableTaskCollection), redoStack_(new TppUndoableTaskCollection) {}

TppUndoManager::~TppUndoManager() = default;

void TppUndoManager::BeforeDestruction() {
    OnChange = nullptr;
    Clear();
    delete undoStack_;
    undoStack_ = nullptr;
    delete redoStack_;
    redoStack_ = nullptr;
    inherited::BeforeDestruction();
}

void TppUndoManager::SetReport(TppCustomReport* report) {
    report_ = report;
    before_ = {};
}

TppUndoableTask* TppUndoManager::BeginTask() {
    if (!active_ || busy_) return nullptr;
    ++taskDepth_;
    if (!currentTask_) {
        currentTask_ = NewObject<TppUndoableTask>();
        before_ = TppObjectStates::Of(report_);
    }
    return currentTask_;
}

namespace {

// Whether a step of the task (or one of its sub-steps) is of that class, for that object.
bool HasStep(TppUndoableTask* task, TClass cls, const QString& name) {
    auto is = [cls, &name](const TppUndoable* step) {
        return step->ClassType() == cls && step->ObjectName() == name;
    };
    for (int i = 0; i < task->StepCount(); ++i) {
        const TppUndoable* step = task->Steps().Items(i);
        if (is(step)) return true;
        for (int j = 0; j < step->SubStepCount(); ++j)
            if (is(step->SubStep(j))) return true;
    }
    return false;
}

} // namespace

TppUndoableTask* TppUndoManager::CloseTask() {
    TppUndoableTask* task = currentTask_;
    currentTask_ = nullptr;
    TppObjectStates after = TppObjectStates::Of(report_);
    TppObjectStates before = std::exchange(before_, {});
    // An object the action made without saying so (a group a dialog added, a band a setter
    // gave a child report) gets the step that frees it on undo; those made inside it come
    // and go with it.
    if (TComponent* owner = report_ ? report_->Owner() : nullptr) {
        const TClass made = TppComponentInstanceUndoable::StaticClass();
        // New also under the name of one it freed, which a new object may take again.
        auto isNew = [&](const QString& name) {
            return !before.Holds(name) ||
                   HasStep(task, TppComponentDestroyUndoable::StaticClass(), name);
        };
        for (const QString& name : after.Names()) {
            TComponent* object = owner->FindComponent(name);
            if (!object || !isNew(name) || HasStep(task, made, name)) continue;
            TComponent* parent = object->GetParentComponent();
            if (parent && isNew(parent->Name()) && after.Holds(parent->Name())) continue;
            task->Steps().Add(
                TppUndoableClassFactory::CreateUndoable(QStringLiteral("CreateComponent"), object));
        }
    }
    // A step its object already holds (a move to the front of what is in front) would
    // change nothing: it goes.
    task->Steps().FreeWhere([this](TppUndoable* step) { return step->ChangesNothing(report_); });
    task->SetStates(before.Unlike(after), after.Unlike(before));
    return task;
}

bool TppUndoManager::EndTask() {
    if (taskDepth_ == 0 || busy_) return false;
    if (--taskDepth_ > 0 || !currentTask_) return false;
    TppUndoableTask* task = CloseTask();
    if (task->Empty()) {
        task->Free();
        return false;
    }
    redoStack_->Clear();
    undoStack_->Push(task);
    Changed();
    return true;
}

TppUndoManager::TMark TppUndoManager::Mark() const {
    if (!currentTask_) return {};
    // At the task's start its own states serve.
    if (currentTask_->StepCount() == 0 && taskDepth_ == 1) return {0, before_};
    return {currentTask_->StepCount(), TppObjectStates::Of(report_)};
}

void TppUndoManager::BackTo(const TMark& mark) {
    if (!currentTask_ || busy_) return;
    const bool wasActive = active_;
    active_ = false;
    auto reactivate = qScopeGuard([this, wasActive] { active_ = wasActive; });
    TppUndoableCollection& steps = currentTask_->Steps();
    TppCustomReport* report = report_;
    TComponent* owner = report ? report->Owner() : nullptr;
    const TppObjectStates now = TppObjectStates::Of(report);
    // What was made since goes first, also under the name of one freed since (which its
    // step then reads back); what it holds goes with it.
    auto freedSince = [&](const QString& name) {
        for (int i = mark.Steps; i < steps.Count(); ++i)
            if (steps.Items(i)->ClassType() == TppComponentDestroyUndoable::StaticClass() &&
                steps.Items(i)->ObjectName() == name)
                return true;
        return false;
    };
    auto madeSince = [&](const QString& name) {
        return !mark.States.Holds(name) || freedSince(name);
    };
    if (owner)
        for (const QString& name : now.Names()) {
            TComponent* object = owner->FindComponent(name);
            if (!object || !madeSince(name)) continue;
            TComponent* parent = object->GetParentComponent();
            if (!(parent && madeSince(parent->Name()) && now.Holds(parent->Name()))) object->Free();
        }
    // Newest first, each taken off the task once it has run.
    while (steps.Count() > mark.Steps) {
        TppUndoable* step = steps.Items(steps.Count() - 1);
        steps.RemoveLast();
        auto free = qScopeGuard([step] { step->Free(); });
        step->Run(report);
    }
    now.Under(mark.States).GiveBack(report);
}

void TppUndoManager::BeginOperation(const QString& operationName, TObject* object) {
    if (!active_ || busy_) return;
    ++operationDepth_;
    TppUndoable* step = nullptr;
    try {
        step = TppUndoableClassFactory::CreateUndoable(operationName, object);
    } catch (...) {
        --operationDepth_; // nothing was begun
        throw;
    }
    // A value comes back with its object's state; what an object going away does to itself
    // on the way comes back with it.
    auto* component = dynamic_cast<TComponent*>(object);
    if (step && (!step->KeptByTask() ||
                 (component && component->IsDestroying() &&
                  !step->InheritsFrom(TppComponentDestroyUndoable::StaticClass())))) {
        step->Free();
        step = nullptr;
    }
    if (step) {
        if (!currentStep_)
            currentStep_ = step;
        else
            currentStep_->AddSubStep(step);
    }
    busy_ = currentStep_ != nullptr;
}

void TppUndoManager::EndOperation() {
    if (operationDepth_ == 0) return;
    const bool outermost = operationDepth_ == 1;
    --operationDepth_;
    busy_ = false;
    if (outermost && currentStep_) {
        TppUndoable* step = currentStep_;
        currentStep_ = nullptr;
        AddUndoable(step);
    }
}

void TppUndoManager::RecordOperation(const QString& operationName, TObject* object) {
    BeginOperation(operationName, object);
    EndOperation();
}

void TppUndoManager::RecordFreed(TComponent* component) {
    if (!active_ || busy_ || !currentTask_ || !component) return;
    // One the action made itself needs no step to come back.
    if (!before_.Holds(component->Name()) ||
        HasStep(currentTask_, TppComponentDestroyUndoable::StaticClass(), component->Name()))
        return;
    // One going along with what holds it (a region's objects) comes back inside its copy.
    for (TComponent* up = component->GetParentComponent(); up; up = up->GetParentComponent())
        if (up->IsDestroying()) return;
    RecordOperation(QStringLiteral("DestroyComponent"), component);
}

void TppUndoManager::AddUndoable(TppUndoable* step, int index) {
    if (!step) return;
    if (currentTask_) {
        if (index < 0)
            currentTask_->Steps().Add(step);
        else
            currentTask_->Steps().Insert(index, step);
        return;
    }
    redoStack_->Clear();
    auto* task = NewObject<TppUndoableTask>();
    undoStack_->Push(task);
    task->Steps().Add(step);
    Changed();
}

void TppUndoManager::Changed() {
    if (OnChange) OnChange();
}

void TppUndoManager::Replay(TppUndoableTaskCollection& from, TppUndoableTaskCollection& to,
                            TppCustomReport* report, bool undo) {
    if (!active_ || busy_ || from.Count() == 0) return;
    active_ = false;
    auto reactivate = qScopeGuard([this] { active_ = true; });
    TppUndoableTask* task = from.Pop();
    // Also after a failure, which puts the task back where it was.
    auto changed = qScopeGuard([this] { Changed(); });
    try {
        if (undo)
            task->Undo(report);
        else
            task->Redo(report);
    } catch (...) {
        // The task has put the report back as it was, so it stays where it was.
        from.Push(task);
        throw;
    }
    to.Push(task);
}

void TppUndoManager::Undo(TppCustomReport* report) {
    Replay(*undoStack_, *redoStack_, report, true);
}

void TppUndoManager::Redo(TppCustomReport* report) {
    Replay(*redoStack_, *undoStack_, report, false);
}

void TppUndoManager::Clear() {
    busy_ = false;
    if (undoStack_) undoStack_->Clear();
    if (redoStack_) redoStack_->Clear();
    taskDepth_ = 0;
    operationDepth_ = 0;
    before_ = {};
    FreeAndNil(currentStep_);
    FreeAndNil(currentTask_);
    Changed();
}

int TppUndoManager::GetUndoCount() const {
    return undoStack_->Count();
}

int TppUndoManager::GetRedoCount() const {
    return redoStack_->Count();
}

int TppUndoManager::GetCapacity() const {
    return undoStack_->Capacity();
}

void TppUndoManager::SetCapacity(int value) {
    if (value < 0 || value > MaxCapacity) return;
    undoStack_->SetCapacity(value);
    redoStack_->SetCapacity(value);
    Changed();
}
