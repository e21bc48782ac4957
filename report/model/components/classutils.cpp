/*
 * Serves the report designer: it creates components, reads numbered user names, fills name lists
 * for dialogs and passes palette registrations on. The list routines take a plain TComponent, cast
 * it, and return without a word when the cast fails or the list is null; otherwise they add to
 * what the list already holds. ppGetShiftRelativeToNames filters through ppCanShiftRelativeTo, so
 * its list follows the same rule against cycles. The palette routines are not silent: they throw
 * when their hook is null.
 */
#include "report/model/components/classutils.h"

#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "report/foundation/communicator.h"
#include "report/foundation/registries.h"
#include "report/model/bands/band.h"
#include "report/model/bands/bandobject.h"
#include "report/model/components/regionintf.h"
#include "report/model/components/stretchable.h"
#include "report/model/data/datapipeline.h"
#include "report/model/report/customreport.h"

TComponent* ppCreateReportComponent(TComponent* report, TClass cls) {
    auto* communicator = dynamic_cast<TppCommunicator*>(report);
    if (!communicator || !cls) return nullptr;
    // Holds the object until InsertComponent has given it an owner; an object that is no
    // TComponent is freed by the return below.
    TOwned<TObject> made(cls->Create(nullptr));
    auto* component = dynamic_cast<TComponent*>(made.get());
    if (!component) return nullptr;
    component->SetName(communicator->GetDefaultName(component));
    TComponent* owner = report->Owner() ? report->Owner() : report;
    owner->InsertComponent(component);
    made.release();
    // A component that is no communicator is still inserted and returned, but gets no user name.
    if (auto* c = dynamic_cast<TppCommunicator*>(component))
        c->SetUserName(communicator->GetUniqueUserName(component));
    return component;
}

bool ppParseUserNameNumber(const QString& base, const TppCommunicator* communicator, int& number) {
    if (!communicator) return false;
    const QString userName = communicator->GetUserName();
    if (!userName.startsWith(base)) return false;
    const QStringView rest = QStringView(userName).mid(base.size());
    // Plain digits, as nearly every name has them, without the general conversion: a new
    // component's user name reads every other one of its class.
    if (!rest.isEmpty() && rest.size() <= 9) {
        int value = 0;
        bool digits = true;
        for (QChar c : rest) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - '0');
        }
        if (digits) {
            // With base "Label", "Label007" gives 7 and true, "Label0" gives 0 and false.
            number = value;
            return number > 0;
        }
    }
    bool ok = false;
    int value = rest.toInt(&ok, 10);
    number = ok ? value : 0;
    return number > 0;
}

void ppConvertTabStopSeparators(TComponent* report) {
    auto* r = dynamic_cast<TppCustomReport*>(report);
    if (!r) return;
    for (int i = 0; i < r->BandCount(); ++i) {
        TppBand* band = r->Bands(i);
        for (int j = 0; j < band->GetObjectCount(); ++j)
            band->GetObjects(j)->ConvertDecimalSeparators();
    }
}

// --- names for the designer ---------------------------------------------------------------------

bool ppCanShiftRelativeTo(const TppComponent* component, const TppComponent* candidate) {
    if (!candidate) return true;
    // With a candidate but no component the answer is no, while no candidate at all was accepted
    // above.
    if (!component || component == candidate) return false;
    // A region may not shift relative to a component inside it.
    if (dynamic_cast<const IppRegion*>(component) && candidate->Region() == component) return false;
    auto* target = dynamic_cast<const TppStretchable*>(candidate);
    // The chain is bounded: a damaged layout may already hold a cycle.
    for (int steps = 0; target && steps < 100000; ++steps) {
        // If A shifts relative to B and B to C, asking whether C may follow A walks A, B, C and
        // meets the component, so the answer is false.
        if (target == component) return false;
        target = target->ShiftRelativeTo();
    }
    return true;
}

namespace {
QString NameOf(const TppComponent* component, bool userNames) {
    return userNames ? component->GetUserName() : component->Name();
}
} // namespace

void ppGetBandComponentNames(TComponent* component, TStrings* list, bool userNames) {
    auto* self = dynamic_cast<TppComponent*>(component);
    if (!self || !list || !self->Band()) return;
    TppBand* band = self->Band();
    for (int i = 0; i < band->GetObjectCount(); ++i) {
        TppComponent* other = band->GetObjects(i);
        if (other == self || dynamic_cast<IppSubReport*>(other)) continue;
        // The component goes along as the entry's object, so a dialog can get from a chosen name
        // back to it without a search by name.
        list->AddObject(NameOf(other, userNames), other);
    }
}

void ppGetShiftRelativeToNames(TComponent* component, TStrings* list, bool userNames) {
    auto* self = dynamic_cast<TppComponent*>(component);
    if (!self || !list || !self->Band()) return;
    const bool selfStretches = dynamic_cast<TppStretchable*>(self) != nullptr;
    TppBand* band = self->Band();
    for (int i = 0; i < band->GetObjectCount(); ++i) {
        auto* other = dynamic_cast<TppStretchable*>(band->GetObjects(i));
        if (!other) continue;
        // The chain holds stretchables, so another kind of component cannot be a link in it and
        // skips the test. For a stretchable one the test also keeps the component itself out of
        // the list.
        if (selfStretches && !ppCanShiftRelativeTo(self, other)) continue;
        list->AddObject(NameOf(other, userNames), other);
    }
}

namespace {
void AppendFieldNames(TppDataPipeline* pipeline, TStrings* list, bool aliases) {
    if (!pipeline) return;
    TStringList names;
    pipeline->GetFieldNames(&names);
    for (int i = 0; i < names.Count(); ++i) {
        QString entry = names.Strings(i);
        // The alias is looked up by the field name just read. A pipeline with user name Orders and
        // a field with alias Customer give "Orders.Customer".
        if (aliases)
            entry = pipeline->GetUserName() + QLatin1Char('.') + pipeline->GetFieldAlias(entry);
        list->AddObject(entry, pipeline);
    }
}
} // namespace

void ppGetDataFieldNames(TComponent* report, TStrings* list, bool aliases) {
    auto* r = dynamic_cast<TppCustomReport*>(report);
    if (!r || !list) return;
    AppendFieldNames(r->DataPipeline(), list, aliases);
    // The report's own fields are already in the list here; a missing detail band or one without a
    // pipeline adds nothing more.
    if (TppBand* detail = r->GetBand(ppbtDetail, 0))
        AppendFieldNames(detail->DataPipeline(), list, aliases);
}

// --- palette ------------------------------------------------------------------------------------

void ppRegisterComponent(TClass componentClass, const QString& paletteName, int position,
                         std::uintptr_t moduleInstance, const QString& hint, int hintIndex) {
    // Tested before the call because calling through an empty hook would crash, whereas a caller
    // can catch the exception.
    if (!ppRegisterComponentHook)
        throw EComponentError(QStringLiteral("Unable to register component classes."));
    ppRegisterComponentHook(componentClass, paletteName, position, moduleInstance, hint, hintIndex);
}

void ppUnRegisterComponent(TClass componentClass) {
    if (!ppUnRegisterComponentHook)
        throw EComponentError(QStringLiteral("Unable to unregister component classes."));
    ppUnRegisterComponentHook(componentClass);
}
