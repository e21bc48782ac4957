#pragma once
// One undoable step and the task that groups the steps of one user action. A task gives
// back the stored state of every object its action changed (TppObjectStates); its steps
// keep only what an object's own state does not hold: that it was made or freed, and its
// band, region and place in its band's drawing order. A step has captured that before the
// change; running it swaps it with the current one, so the same run undoes and redoes.

#include "designer/core/undo/objectstates.h"
#include "platform/core/object.h"
#include "report/foundation/utils.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TComponent;
class TppCustomReport;
class TppUndoableCollection;

class TppUndoable : public TObject {
    RL_CLASS(TppUndoable, TObject)
public:
    TppUndoable();

    // The virtual constructor's body: keeps the operation name and the object's name, then
    // captures the state before the change.
    void Init(TObject* object, const QString& operationName);

    virtual QString GetDescription() const { return ClassName(); }
    virtual void CaptureState(TObject*) {}
    // Puts back the kept value and keeps the one it replaced.
    virtual void Swap(TObject* object) = 0;
    // Finds the object among the components of the report's owner; there, the sub-steps
    // first, then this step. Nothing when the object is gone.
    virtual void Run(TppCustomReport* report);
    virtual void RunSingle(TppCustomReport* report);
    // The object holds the kept value already: running the step would change nothing.
    virtual bool Holds(TObject*) const { return false; }
    // Running the step, its sub-steps included, would change nothing in report.
    bool ChangesNothing(TppCustomReport* report) const;
    // A task keeps the step: it makes or frees an object or moves it in the report's tree,
    // which no object's state holds. A value comes back with its object's state.
    virtual bool KeptByTask() const { return false; }

    const QString& OperationName() const { return operationName_; }
    const QString& ObjectName() const { return objectName_; }
    void AddSubStep(TppUndoable* step);
    int SubStepCount() const;
    TppUndoable* SubStep(int index) const;

protected:
    ~TppUndoable() override;
    // The component of the kept name owned by the report's owner, or none.
    TComponent* FindObject(TppCustomReport* report) const;

private:
    QString operationName_;
    QString objectName_;
    std::unique_ptr<TppUndoableCollection> subSteps_;
};

// Steps in the order they were recorded; frees them.
class TppUndoableCollection {
public:
    TppUndoableCollection() = default;
    TppUndoableCollection(const TppUndoableCollection&) = delete;
    TppUndoableCollection& operator=(const TppUndoableCollection&) = delete;
    ~TppUndoableCollection();

    void Add(TppUndoable* step) { steps_.push_back(step); }
    // At index, those from there on one further.
    void Insert(int index, TppUndoable* step) {
        steps_.insert(steps_.begin() + std::clamp(index, 0, Count()), step);
    }
    int Count() const { return static_cast<int>(steps_.size()); }
    // The newest taken off, not freed.
    void RemoveLast() { steps_.pop_back(); }
    // Those that match taken off and freed.
    void FreeWhere(const std::function<bool(TppUndoable*)>& matches);
    TppUndoable* Items(int index) const { return steps_.at(static_cast<size_t>(index)); }
    void Clear();

private:
    std::vector<TppUndoable*> steps_;
};

class TppUndoableTask : public TObject {
    RL_CLASS(TppUndoableTask, TObject)
public:
    TppUndoableTask();

    TppUndoableCollection& Steps() { return steps_; }
    int StepCount() const { return steps_.Count(); }

    // The states of the objects the action changed, made or freed: before it (of those it
    // changed or freed) and after it (of those it changed or made).
    void SetStates(TppObjectStates before, TppObjectStates after);
    const TppObjectStates& Before() const { return before_; }
    const TppObjectStates& After() const { return after_; }
    // Nothing to give back.
    bool Empty() const { return StepCount() == 0 && before_.Empty() && after_.Empty(); }

    // Undo runs the steps newest first, redo oldest first; then every object of the report
    // takes the state it had before (after) the action, and any other keeps the one it had:
    // given back as Open reads, so no value depends on the order of the steps. A step that
    // fails leaves the report as it was before the call; the error passes on.
    virtual void Undo(TppCustomReport* report);
    virtual void Redo(TppCustomReport* report);

protected:
    ~TppUndoableTask() override;

private:
    void Replay(TppCustomReport* report, bool undo);

    TppUndoableCollection steps_;
    TppObjectStates before_;
    TppObjectStates after_;
};

// A stack of tasks, oldest first, that keeps at most Capacity of them; frees them.
class TppUndoableTaskCollection : public TppCollectionBase {
    RL_CLASS(TppUndoableTaskCollection, TppCollectionBase)
public:
    TppUndoableTaskCollection();
    ~TppUndoableTaskCollection() override;

    // At capacity (and holding at least one), the oldest goes first; so with capacity 0
    // the newest task is still kept.
    void Push(TppUndoableTask* task);
    // The newest task, taken off; none when empty.
    TppUndoableTask* Pop();
    TppUndoableTask* Peek() const;
    void Clear() override;
    int Capacity() const { return capacity_; }
    // A negative capacity is ignored; the oldest tasks beyond it are freed.
    void SetCapacity(int value);

private:
    TppUndoableTask* Task(int index) const;
    void DropOldest();

    int capacity_ = 50;
};
