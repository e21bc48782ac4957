#include "designer/core/undo/undomanager.h"

#include "designer/core/undo/undoable.h"
#include "designer/core/undo/undoregistry.h"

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

TppUndoableTask* TppUndoManager::BeginTask() {
    if (!active_ || busy_) return nullptr;
    ++taskDepth_;
    if (!currentTask_) currentTask_ = NewObject<TppUndoableTask>();
    return currentTask_;
}

void TppUndoManager::EndTask() {
    if (taskDepth_ == 0 || busy_) return;
    if (--taskDepth_ > 0 || !currentTask_) return;
    TppUndoableTask* task = currentTask_;
    currentTask_ = nullptr;
    if (task->StepCount() == 0) {
        task->Free();
        return;
    }
    undoStack_->Push(task);
    Changed();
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

void TppUndoManager::AddUndoable(TppUndoable* step, int index) {
    if (!step) return;
    const bool hadRedo = redoStack_->Count() > 0;
    redoStack_->Clear();
    if (currentTask_) {
        if (index < 0)
            currentTask_->Steps().Add(step);
        else
            currentTask_->Steps().Insert(index, step);
        if (hadRedo) Changed();
        return;
    }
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
    if (report) report->IncludeDesignState(pppcUndoing);
    auto replayed = qScopeGuard([report] {
        if (report) report->ExcludeDesignState(pppcUndoing);
    });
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
