/*
 * Works out once per class how its published properties are streamed and turns their names and
 * enumeration values into finished bytes. WritePlanOf looks in a table of the calling thread, then
 * in a shared one under a lock, where MakePlan builds a missing plan with one StepOf per property
 * kept. The bytes come from CaptureWrite, which runs a real TWriter over a memory stream, so they
 * have the form the writer itself gives. Plans are not removed from the shared table, so the
 * pointers that threads keep stay valid.
 */
#include "platform/streaming/writeplan_p.h"

#include "platform/core/collection.h"
#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace rl_filer {

// Size holds the true length in both cases and is what IsShort goes by: 64 bytes stay in Data, 65
// go to Long.
void TShortBytes::Set(const QByteArray& bytes) {
    if (bytes.size() <= kRoom) {
        std::memcpy(Data, bytes.constData(), static_cast<size_t>(bytes.size()));
        Size = static_cast<int>(bytes.size());
    } else {
        Long = bytes;
        Size = static_cast<int>(bytes.size());
    }
}

namespace {

TShortBytes Captured(const std::function<void(TWriter&)>& write) {
    TShortBytes bytes;
    bytes.Set(CaptureWrite(write));
    return bytes;
}

TWriteStep StepOf(const TPropInfo* prop) {
    TWriteStep step;
    step.Prop = prop;
    step.NameStr = Captured([prop](TWriter& w) { w.WriteStr(prop->Name); });
    const TTypeInfo* type = prop->PropType;
    switch (prop->Kind()) {
    case tkInteger:
        step.Kind = type->IntToIdent ? TWriteStep::NamedInteger : TWriteStep::Integer;
        break;
    case tkEnumeration:
        step.Kind = TWriteStep::Enumeration;
        // The position in Values is the ordinal value. WriteIdent turns a name such as True into a
        // bare tag, so that entry holds no text.
        for (const QString& name : type->EnumNames)
            step.Values.push_back(Captured([&](TWriter& w) { w.WriteIdent(name); }));
        break;
    case tkSet:
        step.Kind = TWriteStep::Set;
        // A bit number indexes Values directly, so there are 32 entries however few members the
        // type has. A nameless one stays without bytes, because a zero length byte would read as
        // the end of the set.
        for (int i = 0; i < 32; ++i) {
            const QString name = type->CompType ? type->CompType->EnumName(i) : QString();
            step.Values.push_back(name.isEmpty() ? TShortBytes()
                                                 : Captured([&](TWriter& w) { w.WriteStr(name); }));
        }
        break;
    case tkFloat:
        step.Kind = TWriteStep::Float;
        break;
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        step.Kind = TWriteStep::String;
        break;
    case tkInt64:
        step.Kind = TWriteStep::Int64;
        break;
    case tkClass:
        step.Kind = TWriteStep::Object;
        break;
    default:
        step.Kind = TWriteStep::Other;
        break;
    }
    const bool ordinal = step.Kind == TWriteStep::Integer ||
                         step.Kind == TWriteStep::NamedInteger ||
                         step.Kind == TWriteStep::Enumeration || step.Kind == TWriteStep::Set ||
                         step.Kind == TWriteStep::Int64;
    // Without a stored function the answer is the same for each instance, so the writer's loop
    // need not ask IsStored.
    if (ordinal && prop->ReadOrd && !prop->StoredFn && prop->StoredConst) {
        step.ReadOrd = prop->ReadOrd;
        // A 64-bit integer is left out at zero, whatever its default.
        step.HasSkip = step.Kind == TWriteStep::Int64 || prop->HasDefault;
        step.Skip = step.Kind == TWriteStep::Int64 ? 0 : prop->Default;
    }
    return step;
}

std::unique_ptr<TWritePlan> MakePlan(TClass cls) {
    auto plan = std::make_unique<TWritePlan>();
    plan->ClassName = Captured([cls](TWriter& w) { w.WriteStr(cls->ClassName()); });
    plan->IsPersistent = cls->InheritsFrom(TPersistent::StaticClass());
    plan->IsComponent = cls->InheritsFrom(TComponent::StaticClass());
    plan->IsCollection = cls->InheritsFrom(TCollection::StaticClass());
    plan->IsStrings = cls->InheritsFrom(TStrings::StaticClass());
    for (const TPropInfo* prop : cls->Properties()) {
        // Only a sub-component is written through a read-only property.
        if (prop->IsReadOnly() && prop->Kind() != tkClass) continue;
        if (!prop->StoredFn && !prop->StoredConst) continue;
        plan->Steps.push_back(StepOf(prop));
    }
    plan->IsPlainStrings = (cls == TStrings::StaticClass() || cls == TStringList::StaticClass()) &&
                           plan->Steps.empty();
    return plan;
}

} // namespace

const TWritePlan& WritePlanOf(TClass cls) {
    // Each thread keeps what it found, so that the shared table's lock is taken once per
    // class and thread.
    thread_local std::unordered_map<TClass, const TWritePlan*> found;
    if (auto it = found.find(cls); it != found.end()) return *it->second;
    static std::mutex mutex;
    static std::unordered_map<TClass, std::unique_ptr<TWritePlan>> plans;
    std::lock_guard lock(mutex);
    std::unique_ptr<TWritePlan>& plan = plans[cls];
    // Built under the lock, so that two threads do not build the same plan. The mutex is not
    // recursive: nothing MakePlan calls may ask for a plan. If it throws, the slot stays null and
    // the next caller tries again.
    if (!plan) plan = MakePlan(cls);
    found.emplace(cls, plan.get());
    return *plan;
}

QByteArray CaptureWrite(const std::function<void(TWriter&)>& write) {
    TMemoryStream stream;
    {
        TWriter writer(stream, 256);
        write(writer);
        // Flushed here because the destructor swallows a failed write, and the bytes must be in
        // the stream before they are read below.
        writer.FlushBuffer();
    }
    return stream.Bytes();
}

} // namespace rl_filer
