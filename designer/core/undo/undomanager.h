#pragma once
// The designer's undo and redo stacks. Report objects announce each property change by
// name before they make it; the designer turns each announcement into a step that has
// already captured the old value, and groups the steps of one user action into a task.

#include "platform/core/object.h"

#include <QString>
#include <functional>

class TppCustomReport;
class TppUndoable;
class TppUndoableTask;
class TppUndoableTaskCollection;

class TppUndoManager : public TObject {
    RL_CLASS(TppUndoManager, TObject)
public:
    TppUndoManager();

    // Off: nothing is recorded. Also off while a task is undone or redone, so the changes
    // the steps make are not recorded again.
    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    bool Busy() const { return busy_; }
    int TaskDepth() const { return taskDepth_; }
    int OperationDepth() const { return operationDepth_; }
    TppUndoableTask* CurrentTask() const { return currentTask_; }
    TppUndoable* CurrentStep() const { return currentStep_; }

    // Opens a task, or one more level of the open one; none while inactive or busy.
    TppUndoableTask* BeginTask();
    // The outermost end keeps a task with steps on the undo stack and frees an empty one.
    void EndTask();
    void BeginOperation(const QString& operationName, TObject* object);
    void EndOperation();
    void RecordOperation(const QString& operationName, TObject* object);
    // Commits a step: into the open task (at index, when given, among its steps), else into
    // a new task of its own. Empties the redo stack.
    void AddUndoable(TppUndoable* step, int index = -1);

    // The newest task undone and moved to the redo stack (redone and moved back). A task
    // that fails stays on its stack, the report as it was; the error passes on.
    void Undo(TppCustomReport* report);
    void Redo(TppCustomReport* report);
    void Clear();

    int GetUndoCount() const;
    int GetRedoCount() const;
    int GetCapacity() const;
    // Both stacks; a value outside 0..MaxCapacity is ignored. Every step keeps the objects it
    // touched, so the history a settings file may ask for is held to what memory affords.
    static constexpr int MaxCapacity = 1000;
    void SetCapacity(int value);

    // The stacks may have grown or shrunk: what offers Undo and Redo follows at once.
    std::function<void()> OnChange;

    const TppUndoableTaskCollection& UndoStack() const { return *undoStack_; }
    const TppUndoableTaskCollection& RedoStack() const { return *redoStack_; }

    void BeforeDestruction() override;

protected:
    ~TppUndoManager() override;

private:
    void Changed();
    void Replay(TppUndoableTaskCollection& from, TppUndoableTaskCollection& to,
                TppCustomReport* report, bool undo);

    bool active_ = false;
    bool busy_ = false;
    int taskDepth_ = 0;
    int operationDepth_ = 0;
    TppUndoableTask* currentTask_ = nullptr;
    TppUndoable* currentStep_ = nullptr;
    TppUndoableTaskCollection* undoStack_;
    TppUndoableTaskCollection* redoStack_;
};
