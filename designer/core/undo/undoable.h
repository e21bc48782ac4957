#pragma once
// One undoable step and the task that groups the steps of one user action. A step has
// captured the value before the change; running it swaps that value with the current one,
// so the same run undoes and redoes.

#include "platform/core/object.h"
#include "report/foundation/utils.h"

#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class TComponent;
class TppCustomReport;
class TppPrintable;
class TppUndoableCollection;

// Left, top, width and height in thousandths of a millimetre.
using TppBox = std::array<int, 4>;

// An object's lengths as stored (thousandths of a millimetre), which the values in units
// that steps set round, and which a band's height moves and clamps: a printable's box, a
// band's height and offsets with the boxes of its objects, a stretchable's offsets, a
// group's thresholds.
struct TppStoredLengths {
    bool Kept = false;
    TppBox Box{};
    std::vector<int> Own;
    std::vector<std::pair<QString, TppBox>> Objects;
    bool operator==(const TppStoredLengths&) const = default;
};
TppStoredLengths ppStoredLengthsOf(TObject* object);
// Writes only what differs; each write reports a change.
void ppGiveBackLengths(TObject* object, const TppStoredLengths& lengths);
// The published values in units that stand for the object's stored lengths.
bool ppIsStoredLength(TObject* object, const QString& property);
TppBox ppBoxOf(const TppPrintable* printable);
// One change of all four.
void ppSetBox(TppPrintable* printable, const TppBox& box);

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

    const QString& OperationName() const { return operationName_; }
    const QString& ObjectName() const { return objectName_; }
    void AddSubStep(TppUndoable* step);
    int SubStepCount() const;
    TppUndoable* SubStep(int index) const;

protected:
    ~TppUndoable() override;
    // The component of the kept name owned by the report's owner, or none.
    TComponent* FindObject(TppCustomReport* report) const;
    // A step gives back its object's stored lengths too: a font, a text or a band measures or
    // clamps a box anew, a band's height moves its objects by their anchors, and lengths
    // set in units are rounded, where undo must give back what was stored. Not the steps of
    // the box itself, nor of whole objects.
    virtual bool KeepsBox() const { return true; }
    // Swap, and the lengths kept with it.
    void SwapWithBox(TComponent* object);

private:
    TppStoredLengths lengths_;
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

    // Undo runs the steps newest first, redo oldest first. A step that fails leaves the
    // report as it was before the call: the steps already run are run again, the error
    // passes on.
    virtual void Undo(TppCustomReport* report);
    virtual void Redo(TppCustomReport* report);

protected:
    ~TppUndoableTask() override;

private:
    TppUndoableCollection steps_;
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
