/*
 * Keeps what objects hold before a change and gives it back afterwards. Texts, references and a
 * report's page get a step each, while plain values and stored lengths of many objects share one
 * TppSetValuesUndoable. That step is filled by Keep before the change, cut down by Prune after it,
 * and then exchanges its values with the objects on each Run, so the same call serves undo and
 * redo.
 */
#include "designer/core/undo/valuesteps.h"

#include "designer/core/undo/componentundoables.h"
#include "designer/core/undo/pagelayoutundoable.h"
#include "designer/core/undo/propertyundoables.h"
#include "platform/core/classcast.h"
#include "platform/core/component.h"
#include "platform/core/lists.h"
#include "report/model/report/customreport.h"

#include <QStringList>

RL_DEFINE_CLASS(TppSetValuesUndoable) {}

namespace {

template <class S>
void AddStep(TObject* object, const QString& name, std::vector<TppUndoable*>& steps) {
    // The step joins the list only once Init has read the value; until then TOwned holds it.
    TOwned<S> step(NewObject<S>());
    step->Init(object, name);
    steps.push_back(step.release());
}

bool IsTextList(const TPropInfo* prop) {
    // PropType is asked for its class only when the property is of a class kind. Read-only lists
    // are left out.
    const TClass cls = prop->Kind() == tkClass ? prop->PropType->ClassType() : nullptr;
    return cls && cls->InheritsFrom(TStrings::StaticClass()) && !prop->IsReadOnly();
}

// A report's page and columns, which its page step gives back together.
bool IsPageValue(TObject* object, const QString& name) {
    static const QStringList names = {QStringLiteral("Columns"), QStringLiteral("ColumnWidth"),
                                      QStringLiteral("ColumnPositions"),
                                      QStringLiteral("PrinterSetup")};
    // The names count as page values only on a report; a Columns property of another object is
    // kept like its other properties.
    return ClassCast<TppCustomReport>(object) && names.contains(name, Qt::CaseInsensitive);
}

} // namespace

void ppAddValueSteps(TObject* object, std::vector<TppUndoable*>& steps) {
    if (!object) return;
    if (ClassCast<TppCustomReport>(object))
        AddStep<TppSetPageLayoutUndoable>(object, QStringLiteral("PageLayout"), steps);
    for (const TPropInfo* prop : object->ClassType()->Properties()) {
        // Already covered by the page step added above, so a second step would keep the same value
        // twice.
        if (IsPageValue(object, prop->Name)) continue;
        if (IsTextList(prop))
            AddStep<TppSetPersistentPropUndoable>(object, prop->Name, steps);
        else if (TppSetReferenceUndoable::Keeps(prop))
            AddStep<TppSetReferenceUndoable>(object, prop->Name, steps);
    }
}

// --- values of several objects -----------------------------------------------------------------

TppSetValuesUndoable::TppSetValuesUndoable() = default;

void TppSetValuesUndoable::Keep(TComponent* object) {
    if (!object) return;
    // Stored lengths and page values are passed over here because lengths_ and the page step keep
    // them.
    for (const TPropInfo* prop : object->ClassType()->Properties())
        if (TppSetPublishedValueUndoable::Keeps(prop) && !ppIsStoredLength(object, prop->Name) &&
            !IsPageValue(object, prop->Name))
            values_.push_back({object, object->Name(), prop->Name, GetPropValue(object, prop)});
    if (TppStoredLengths lengths = ppStoredLengthsOf(object); lengths.Kept)
        lengths_.push_back({object, object->Name(), std::move(lengths)});
}

bool TppSetValuesUndoable::Held(const TValue& value, TComponent* object) const {
    // A missing object or property counts as held: there is nothing to write to, so Prune drops
    // the entry and Run passes it by.
    const TPropInfo* prop = object ? object->ClassType()->FindProperty(value.Property) : nullptr;
    return !prop || ppSamePropValue(GetPropValue(object, prop), value.Value);
}

bool TppSetValuesUndoable::Held(const TLengths& lengths, TComponent* object) const {
    return !object || ppStoredLengthsOf(object) == lengths.Lengths;
}

bool TppSetValuesUndoable::Prune(TComponent* owner,
                                 const std::function<bool(const QString&, const QString&)>& taken) {
    // Compares addresses without following the kept pointer, which may belong to a freed object.
    // Another object now bearing the name counts as gone too.
    auto gone = [owner](TComponent* object, const QString& name) {
        return !owner || name.isEmpty() || owner->FindComponent(name) != object;
    };
    // The order matters: Held reads through the pointer, so gone must have ruled out a freed
    // object first.
    std::erase_if(values_, [&](const TValue& v) {
        return gone(v.Object, v.ObjectName) || taken(v.ObjectName, v.Property) || Held(v, v.Object);
    });
    std::erase_if(lengths_, [&](const TLengths& l) {
        return gone(l.Object, l.ObjectName) || Held(l, l.Object);
    });
    // Found by name from now on: undo frees and makes objects anew.
    for (TValue& v : values_)
        v.Object = nullptr;
    for (TLengths& l : lengths_)
        l.Object = nullptr;
    return Count() > 0;
}

bool TppSetValuesUndoable::Holds(TObject* object) const {
    auto* beside = ClassCast<TComponent>(object);
    TComponent* owner = beside ? beside->Owner() : nullptr;
    // Without an owner no object can be found by name, so the step reports nothing to give back.
    if (!owner) return true;
    for (const TValue& v : values_)
        if (!Held(v, owner->FindComponent(v.ObjectName))) return false;
    for (const TLengths& l : lengths_)
        if (!Held(l, owner->FindComponent(l.ObjectName))) return false;
    return true;
}

void TppSetValuesUndoable::Run(TppCustomReport* report) {
    TComponent* owner = report ? report->Owner() : nullptr;
    if (!owner) return;
    auto find = [owner](const QString& name) { return owner->FindComponent(name); };
    auto propOf = [](TComponent* object, const QString& name) {
        return object ? object->ClassType()->FindProperty(name) : nullptr;
    };
    // Everything as it is now, before any of it is written.
    std::vector<TPropValue> values;
    for (const TValue& v : values_) {
        TComponent* object = find(v.ObjectName);
        const TPropInfo* prop = propOf(object, v.Property);
        // An entry whose object is absent keeps its old value, so both lists stay the same length
        // and the value is still there for a later run.
        values.push_back(prop ? GetPropValue(object, prop) : v.Value);
    }
    std::vector<TppStoredLengths> lengths;
    for (const TLengths& l : lengths_) {
        TComponent* object = find(l.ObjectName);
        lengths.push_back(object ? ppStoredLengthsOf(object) : l.Lengths);
    }
    // A setter may change a value written before it: written again until all hold.
    for (int pass = 0; pass < 3; ++pass) {
        bool held = true;
        for (const TValue& v : values_) {
            TComponent* object = find(v.ObjectName);
            const TPropInfo* prop = propOf(object, v.Property);
            // Values already right are not written, which spares their setters' side effects.
            if (!prop || ppSamePropValue(GetPropValue(object, prop), v.Value)) continue;
            SetPropValue(object, prop, v.Value);
            held = false;
        }
        if (held) break;
    }
    // Lengths go after the values, so that they overwrite what a setter above did to them.
    for (const TLengths& l : lengths_)
        if (TComponent* object = find(l.ObjectName)) ppGiveBackLengths(object, l.Lengths);
    // The exchange comes last: an error thrown while writing leaves the kept values as they were.
    for (size_t i = 0; i < values_.size(); ++i)
        values_[i].Value = std::move(values[i]);
    for (size_t i = 0; i < lengths_.size(); ++i)
        lengths_[i].Lengths = std::move(lengths[i]);
}

bool ppStepStillNeeded(TComponent* owner, TppUndoable* step, TObject* object) {
    const QString& name = step->ObjectName();
    TObject* now = owner && !name.isEmpty() ? owner->FindComponent(name) : nullptr;
    // A deletion step is needed when the name is no longer found, the reverse of the other steps.
    if (dynamic_cast<TppComponentDestroyUndoable*>(step)) return now == nullptr;
    // The address is compared first, so Holds is not called with an object that has gone or been
    // renamed.
    return now == object && !step->Holds(object);
}
