#pragma once
// The designer's undo and redo stacks. A task is one user action: it keeps the stored
// state of every object of the report that the action changed, before and after, and the
// steps of what no object's state holds (objects made or freed, moved to another band or
// region or in the drawing order), which report objects announce by name before they act.

#include "designer/core/undo/objectstates.h"
#include "platform/core/object.h"

#include <QString>
#include <functional>

class TComponent;
class TppCustomReport;
class TppUndoable;
class TppUndoableTask;
class TppUndoableTaskCollection;

class TppUndoManager : public TObject {
    RL_CLASS(TppUndoManager, TObject)
public:
    TppUndoManager();

    // The report whose objects' states the tasks keep (the designer's main report, with its
    // child reports); none keeps only the steps.
    void SetReport(TppCustomReport* report);
    TppCustomReport* Report() const { return report_; }

    // Off: nothing is recorded. Also off while a task is undone or redone, so the changes
    // the steps make are not recorded again.
    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    bool Busy() const { return busy_; }
    int TaskDepth() const { return taskDepth_; }
    int OperationDepth() const { return operationDepth_; }
    TppUndoableTask* CurrentTask() const { return currentTask_; }
    TppUndoable* CurrentStep() const { return currentStep_; }

    // Opens a task, or one more level of the open one; none while inactive or busy. The
    // outermost one keeps the states of the report's objects as they are.
    TppUndoableTask* BeginTask();
    // The outermost end keeps a task that changed anything on the undo stack and frees one
    // that changed nothing; answers whether it kept one.
    bool EndTask();
    // A point of the open task to go back to (a dialog that may be cancelled).
    struct TMark {
        int Steps = 0;
        TppObjectStates States;
    };
    TMark Mark() const;
    // Gives back what the open task changed since the mark and forgets its steps since then.
    void BackTo(const TMark& mark);
    // A component is about to be freed by the action of the open task: a step brings it
    // back, unless an open step (its band's deletion) brings it back with its own object.
    void RecordFreed(TComponent* component);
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
    // The task ended or cancelled: off the manager, the states after it kept.
    TppUndoableTask* CloseTask();
    void Replay(TppUndoableTaskCollection& from, TppUndoableTaskCollection& to,
                TppCustomReport* report, bool undo);

    TppCustomReport* report_ = nullptr;
    TppObjectStates before_;
    bool active_ = false;
    bool busy_ = false;
    int taskDepth_ = 0;
    int operationDepth_ = 0;
    TppUndoableTask* currentTask_ = nullptr;
    TppUndoable* currentStep_ = nullptr;
    TppUndoableTaskCollection* undoStack_;
    TppUndoableTaskCollection* redoStack_;
};
