/*
 * Takes a snapshot of a report as one byte record per named object, compares and merges such
 * snapshots, and reads records back into the living objects. Of walks the tree from the report
 * down; Unlike and Under combine two snapshots without touching an object; GiveBack finds each
 * object by name and reads only the records that differ. order_ and states_ hold the same names,
 * so looking up a name from order_ always finds its record.
 */
#include "designer/core/undo/objectstates.h"

#include "platform/core/classcast.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "report/foundation/eventids.h"
#include "report/model/report/customreport.h"

#include <QScopeGuard>
#include <unordered_set>

namespace {

// The object's record without its children, every value written. Written as a copy to the
// clipboard is: a getter that would tidy a value on the way must not change the object.
QByteArray StateOf(TComponent* object, TComponent* root) {
    auto* communicator = ClassCast<TppCommunicator>(object);
    // Set only when the object is not in the writing state yet, so the guard does not clear a
    // state that a caller put there.
    const bool marked = communicator && !communicator->InDesignState(pppcWriting);
    if (marked) communicator->IncludeDesignState(pppcWriting);
    auto unmark = qScopeGuard([communicator, marked] {
        if (marked) communicator->ExcludeDesignState(pppcWriting);
    });
    TMemoryStream stream;
    TWriter writer(stream, 1024);
    writer.SetRoot(root);
    // Children have records of their own, so a change in a child does not make its parent's record
    // differ.
    writer.IgnoreChildren = true;
    writer.Everything = true;
    writer.WriteComponent(object);
    writer.FlushBuffer();
    return stream.Bytes();
}

void Collect(TComponent* object, TComponent* root, std::unordered_set<TComponent*>& seen,
             std::vector<TComponent*>& tree) {
    // An object reached by two ways is listed once, and a cycle ends here. Parents come before
    // their children.
    if (!seen.insert(object).second) return;
    tree.push_back(object);
    object->GetChildren([&](TComponent* child) { Collect(child, root, seen, tree); }, root);
}

} // namespace

void TppObjectStates::Add(const QString& name, QByteArray state) {
    // The first state under a name wins and a repeated name is not listed twice, which Under
    // relies on.
    if (states_.emplace(name, std::move(state)).second) order_.push_back(name);
}

TppObjectStates TppObjectStates::Of(TppCustomReport* report) {
    TppObjectStates states;
    if (!report || !report->Owner()) return states;
    TComponent* root = report->Owner();
    std::unordered_set<TComponent*> seen;
    std::vector<TComponent*> tree;
    Collect(report, root, seen, tree);
    for (TComponent* object : tree)
        // An object without a name could not be found again.
        if (!object->Name().isEmpty()) states.Add(object->Name(), StateOf(object, root));
    return states;
}

TppObjectStates TppObjectStates::Unlike(const TppObjectStates& other) const {
    TppObjectStates unlike;
    for (const QString& name : order_) {
        const QByteArray& state = states_.at(name);
        auto there = other.states_.find(name);
        // A=1, B=2 against A=1, B=3, C=4 gives B=2; names that only other has are left out.
        if (there == other.states_.end() || there->second != state) unlike.Add(name, state);
    }
    return unlike;
}

TppObjectStates TppObjectStates::Under(const TppObjectStates& other) const {
    TppObjectStates under;
    for (const QString& name : order_) {
        auto there = other.states_.find(name);
        under.Add(name, there != other.states_.end() ? there->second : states_.at(name));
    }
    // Add ignores the names taken above, so only the missing ones are appended: A=1, B=2 under
    // B=3, C=4 gives A=1, B=3, C=4.
    for (const QString& name : other.order_)
        under.Add(name, other.states_.at(name));
    return under;
}

std::vector<TComponent*> TppObjectStates::GiveBack(TppCustomReport* report) const {
    std::vector<TComponent*> objects;
    TComponent* owner = report ? report->Owner() : nullptr;
    if (!owner) return objects;
    TMemoryStream stream;
    {
        TWriter writer(stream, 1024);
        for (const QString& name : order_) {
            TComponent* object = owner->FindComponent(name);
            if (!object) continue;
            const QByteArray& state = states_.at(name);
            // An object that holds its state already is not read and gets no events.
            if (StateOf(object, owner) == state) continue;
            writer.Write(state.constData(), state.size());
            objects.push_back(object);
        }
        writer.WriteListEnd();
        writer.FlushBuffer();
    }
    // Nothing differed, so no pipelines are resolved either.
    if (objects.empty()) return objects;
    stream.Seek(0, soBeginning);
    {
        TReader reader(stream, 1024);
        reader.Everything = true;
        // Handlers the owner no longer has are dropped without an error.
        reader.OnFindMethod = [](TReader&, const QString&, TMethod&, bool& error) {
            error = false;
        };
        reader.ReadIntoComponents(
            owner, [owner](const QString& name) { return owner->FindComponent(name); });
    }
    // Runs once, after all the records have been read.
    report->ResolveDataPipelines();
    // What shows an object follows what it holds now.
    for (TComponent* object : objects)
        if (auto* communicator = ClassCast<TppCommunicator>(object)) {
            communicator->SendEventToSubscribers(communicator, ppevBoundsChange, nullptr);
            communicator->SendEventToSubscribers(communicator, ppevDesignRepaint, nullptr);
        }
    return objects;
}
