#pragma once
// The steps that keep what objects hold before a change whose setters may announce nothing
// of it: their plain published values and stored lengths (TppSetValuesUndoable), their texts
// (lines, page lists), the report objects they refer to, and a report's page with its
// columns. A step whose object still holds its value afterwards is not needed (Holds).

#include "designer/core/undo/undoable.h"
#include "platform/core/typeinfo.h"

#include <QString>
#include <functional>
#include <vector>

class TComponent;

// Appends the steps of the object's texts, references and page; the caller frees those it
// does not keep.
void ppAddValueSteps(TObject* object, std::vector<TppUndoable*>& steps);

// Whether a step made before a change for object has something to give back after it: the
// object of its name among owner's components is still that object and holds another value;
// for a deletion step, its object went.
bool ppStepStillNeeded(TComponent* owner, TppUndoable* step, TObject* object);

// The plain values and stored lengths of several objects, given back together: every value
// is read before any is written, and the values are written again while a setter changed
// one written before (a stretching memo makes its band dynamic; a group kept together starts
// no new page), so a task gives back the same whichever way it last ran.
class TppSetValuesUndoable : public TppUndoable {
    RL_CLASS(TppSetValuesUndoable, TppUndoable)
public:
    TppSetValuesUndoable();
    // Keeps what the object holds now.
    void Keep(TComponent* object);
    // Forgets the values that the objects of owner hold still, that another step keeps
    // (taken(object name, property name)), or whose object went; false when none is left.
    bool Prune(TComponent* owner, const std::function<bool(const QString&, const QString&)>& taken);
    int Count() const { return static_cast<int>(values_.size() + lengths_.size()); }
    // The objects found beside object (a report object of the same owner) hold every value
    // still; one that went comes back with a step of its own.
    bool Holds(TObject* object) const override;

    void Swap(TObject*) override {}
    void Run(TppCustomReport* report) override;
    void RunSingle(TppCustomReport* report) override { Run(report); }

protected:
    bool KeepsBox() const override { return false; }

private:
    struct TValue {
        TComponent* Object; // when kept; found by name when run
        QString ObjectName;
        QString Property;
        TPropValue Value;
    };
    struct TLengths {
        TComponent* Object;
        QString ObjectName;
        TppStoredLengths Lengths;
    };
    // Each value whose object is there holds: all when pruning is to leave none.
    bool Held(const TValue& value, TComponent* object) const;
    bool Held(const TLengths& lengths, TComponent* object) const;

    std::vector<TValue> values_;
    std::vector<TLengths> lengths_;
};
