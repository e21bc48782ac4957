#include "designer/core/undo/undoable.h"

#include "platform/core/classcast.h"
#include "platform/core/component.h"
#include "report/model/report/customreport.h"

RL_DEFINE_CLASS(TppUndoable) {}
RL_DEFINE_CLASS(TppUndoableTask) {}
RL_DEFINE_CLASS(TppUndoableTaskCollection) {}

// --- step ------------------------------------------------------------------------------------

TppUndoable::TppUndoable() = default;

TppUndoable::~TppUndoable() = default;

void TppUndoable::Init(TObject* object, const QString& operationName) {
    operationName_ = operationName;
    if (auto* component = ClassCast<TComponent>(object)) objectName_ = component->Name();
    CaptureState(object);
}

void TppUndoable::AddSubStep(TppUndoable* step) {
    if (!subSteps_) subSteps_ = std::make_unique<TppUndoableCollection>();
    subSteps_->Add(step);
}

int TppUndoable::SubStepCount() const {
    return subSteps_ ? subSteps_->Count() : 0;
}

TppUndoable* TppUndoable::SubStep(int index) const {
    return subSteps_->Items(index);
}

void TppUndoableCollection::FreeWhere(const std::function<bool(TppUndoable*)>& matches) {
    std::vector<TppUndoable*> kept;
    for (TppUndoable* step : steps_) {
        if (matches(step))
            step->Free();
        else
            kept.push_back(step);
    }
    steps_.swap(kept);
}

bool TppUndoable::ChangesNothing(TppCustomReport* report) const {
    return SubStepCount() == 0 && Holds(FindObject(report));
}

TComponent* TppUndoable::FindObject(TppCustomReport* report) const {
    if (!report || !report->Owner() || objectName_.isEmpty()) return nullptr;
    return report->Owner()->FindComponent(objectName_);
}

void TppUndoable::Run(TppCustomReport* report) {
    TComponent* object = FindObject(report);
    if (!object) return;
    for (int i = 0; i < SubStepCount(); ++i)
        SubStep(i)->Run(report);
    Swap(object);
}

void TppUndoable::RunSingle(TppCustomReport* report) {
    if (TComponent* object = FindObject(report)) Swap(object);
}

// --- steps of a task -------------------------------------------------------------------------

TppUndoableCollection::~TppUndoableCollection() {
    Clear();
}

void TppUndoableCollection::Clear() {
    std::vector<TppUndoable*> steps;
    steps.swap(steps_);
    for (TppUndoable* step : steps)
        step->Free();
}

// --- task ------------------------------------------------------------------------------------

TppUndoableTask::TppUndoableTask() = default;

TppUndoableTask::~TppUndoableTask() = default;

namespace {

// Runs the steps in the given order of indexes. When one fails, those run before it are
// run once more, latest first, so each swaps its value back; the error then passes on.
void RunInOrder(TppUndoableCollection& steps, TppCustomReport* report,
                const std::vector<int>& order) {
    size_t done = 0;
    try {
        for (; done < order.size(); ++done)
            steps.Items(order[done])->Run(report);
    } catch (...) {
        while (done > 0) {
            --done;
            try {
                steps.Items(order[done])->Run(report);
            } catch (...) {
                // The first error is the one the user must see.
            }
        }
        throw;
    }
}

std::vector<int> Indexes(int count, bool newestFirst) {
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = newestFirst ? count - 1 - i : i;
    return order;
}

} // namespace

void TppUndoableTask::SetStates(TppObjectStates before, TppObjectStates after) {
    before_ = std::move(before);
    after_ = std::move(after);
}

void TppUndoableTask::Replay(TppCustomReport* report, bool undo) {
    TppCustomReport* main = report ? report->GetMainReport() : nullptr;
    // What every object holds now: an object the action did not change keeps it, whatever
    // a step that makes or moves objects did to it on the way.
    const TppObjectStates now = TppObjectStates::Of(main);
    RunInOrder(steps_, report, Indexes(steps_.Count(), undo));
    try {
        now.Under(undo ? before_ : after_).GiveBack(main);
    } catch (...) {
        // As it was before the call: the steps swapped back, then the states read again.
        try {
            RunInOrder(steps_, report, Indexes(steps_.Count(), !undo));
            now.GiveBack(main);
        } catch (...) {
            // The first error is the one the user must see.
        }
        throw;
    }
}

void TppUndoableTask::Undo(TppCustomReport* report) {
    Replay(report, true);
}

void TppUndoableTask::Redo(TppCustomReport* report) {
    Replay(report, false);
}

// --- task stack ------------------------------------------------------------------------------

TppUndoableTaskCollection::TppUndoableTaskCollection() = default;

TppUndoableTaskCollection::~TppUndoableTaskCollection() {
    Clear();
}

TppUndoableTask* TppUndoableTaskCollection::Task(int index) const {
    return static_cast<TppUndoableTask*>(InnerList()->Items(index));
}

void TppUndoableTaskCollection::DropOldest() {
    TppUndoableTask* oldest = Task(0);
    InnerList()->Delete(0);
    oldest->Free();
}

void TppUndoableTaskCollection::Push(TppUndoableTask* task) {
    if (!task) return;
    if (Count() >= capacity_ && Count() > 0) DropOldest();
    InnerList()->Add(task);
}

TppUndoableTask* TppUndoableTaskCollection::Pop() {
    if (Count() == 0) return nullptr;
    TppUndoableTask* task = Task(Count() - 1);
    InnerList()->Delete(Count() - 1);
    return task;
}

TppUndoableTask* TppUndoableTaskCollection::Peek() const {
    return Count() == 0 ? nullptr : Task(Count() - 1);
}

void TppUndoableTaskCollection::Clear() {
    while (Count() > 0)
        DropOldest();
}

void TppUndoableTaskCollection::SetCapacity(int value) {
    if (value < 0) return;
    capacity_ = value;
    while (Count() > capacity_)
        DropOldest();
}
