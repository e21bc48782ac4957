#include "designer/core/undo/undoable.h"

#include "platform/core/classcast.h"
#include "platform/core/component.h"
#include "report/model/bands/band.h"
#include "report/model/components/stretchable.h"
#include "report/model/groups/group.h"
#include "report/model/report/customreport.h"

#include <QStringList>

RL_DEFINE_CLASS(TppUndoable) {}
RL_DEFINE_CLASS(TppUndoableTask) {}
RL_DEFINE_CLASS(TppUndoableTaskCollection) {}

// --- step ------------------------------------------------------------------------------------

TppUndoable::TppUndoable() = default;

TppUndoable::~TppUndoable() = default;

TppBox ppBoxOf(const TppPrintable* p) {
    return {p->mmLeft(), p->mmTop(), p->mmWidth(), p->mmHeight()};
}

void ppSetBox(TppPrintable* p, const TppBox& box) {
    // The box it had, exactly: a component's bounds held to its band would not give back a
    // place outside a band too small for it.
    p->TppPrintable::SetBounds(box[0], box[1], box[2], box[3]);
}

namespace {

void SetBoxIfMoved(TppPrintable* printable, const TppBox& box) {
    if (printable && ppBoxOf(printable) != box) ppSetBox(printable, box);
}

} // namespace

TppStoredLengths ppStoredLengthsOf(TObject* object) {
    TppStoredLengths lengths;
    if (auto* printable = ClassCast<TppPrintable>(object)) {
        lengths.Kept = true;
        lengths.Box = ppBoxOf(printable);
    }
    if (auto* stretchable = ClassCast<TppStretchable>(object)) {
        lengths.Kept = true;
        lengths.Own = {stretchable->mmBottomOffset(), stretchable->mmOverFlowOffset(),
                       stretchable->mmStopPosition()};
    } else if (auto* band = ClassCast<TppBand>(object)) {
        lengths.Kept = true;
        lengths.Own = {band->mmHeight(), band->mmBottomOffset(), band->mmPrintPosition()};
        for (int i = 0; i < band->GetObjectCount(); ++i)
            lengths.Objects.emplace_back(band->GetObjects(i)->Name(), ppBoxOf(band->GetObjects(i)));
    } else if (auto* group = ClassCast<TppGroup>(object)) {
        lengths.Kept = true;
        lengths.Own = {group->mmNewPageThreshold(), group->mmNewColumnThreshold()};
    }
    return lengths;
}

void ppGiveBackLengths(TObject* object, const TppStoredLengths& lengths) {
    const std::vector<int>& own = lengths.Own;
    if (auto* stretchable = ClassCast<TppStretchable>(object); stretchable && own.size() == 3) {
        if (stretchable->mmBottomOffset() != own[0]) stretchable->SetmmBottomOffset(own[0]);
        if (stretchable->mmOverFlowOffset() != own[1]) stretchable->SetmmOverFlowOffset(own[1]);
        if (stretchable->mmStopPosition() != own[2]) stretchable->SetmmStopPosition(own[2]);
    } else if (auto* band = ClassCast<TppBand>(object); band && own.size() == 3) {
        // The height first: it moves the objects by their anchors, which then get their boxes.
        if (band->mmHeight() != own[0]) band->ChangeHeight(own[0]);
        band->SetmmBottomOffset(own[1]);
        band->SetmmPrintPosition(own[2]);
        TComponent* owner = band->Owner();
        for (const auto& [name, box] : lengths.Objects)
            SetBoxIfMoved(ClassCast<TppPrintable>(owner ? owner->FindComponent(name) : nullptr),
                          box);
    } else if (auto* group = ClassCast<TppGroup>(object); group && own.size() == 2) {
        group->SetmmNewPageThreshold(own[0]);
        group->SetmmNewColumnThreshold(own[1]);
    }
    if (lengths.Kept) SetBoxIfMoved(ClassCast<TppPrintable>(object), lengths.Box);
}

bool ppIsStoredLength(TObject* object, const QString& property) {
    QStringList names;
    if (ClassCast<TppPrintable>(object))
        names << QStringLiteral("Left") << QStringLiteral("Top") << QStringLiteral("Width")
              << QStringLiteral("Height");
    if (ClassCast<TppStretchable>(object) || ClassCast<TppBand>(object))
        names << QStringLiteral("BottomOffset");
    if (ClassCast<TppStretchable>(object))
        names << QStringLiteral("OverFlowOffset") << QStringLiteral("StopPosition");
    if (ClassCast<TppBand>(object))
        names << QStringLiteral("Height") << QStringLiteral("PrintPosition");
    if (ClassCast<TppGroup>(object))
        names << QStringLiteral("NewPageThreshold") << QStringLiteral("NewColumnThreshold");
    return names.contains(property, Qt::CaseInsensitive);
}

void TppUndoable::Init(TObject* object, const QString& operationName) {
    operationName_ = operationName;
    if (auto* component = ClassCast<TComponent>(object)) objectName_ = component->Name();
    if (KeepsBox()) lengths_ = ppStoredLengthsOf(object);
    CaptureState(object);
}

void TppUndoable::SwapWithBox(TComponent* object) {
    if (!lengths_.Kept) {
        Swap(object);
        return;
    }
    TppStoredLengths current = ppStoredLengthsOf(object);
    Swap(object);
    ppGiveBackLengths(object, lengths_);
    lengths_ = std::move(current);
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

TComponent* TppUndoable::FindObject(TppCustomReport* report) const {
    if (!report || !report->Owner() || objectName_.isEmpty()) return nullptr;
    return report->Owner()->FindComponent(objectName_);
}

void TppUndoable::Run(TppCustomReport* report) {
    TComponent* object = FindObject(report);
    if (!object) return;
    for (int i = 0; i < SubStepCount(); ++i)
        SubStep(i)->Run(report);
    SwapWithBox(object);
}

void TppUndoable::RunSingle(TppCustomReport* report) {
    if (TComponent* object = FindObject(report)) SwapWithBox(object);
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

void TppUndoableTask::Undo(TppCustomReport* report) {
    RunInOrder(steps_, report, Indexes(steps_.Count(), true));
}

void TppUndoableTask::Redo(TppCustomReport* report) {
    RunInOrder(steps_, report, Indexes(steps_.Count(), false));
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
