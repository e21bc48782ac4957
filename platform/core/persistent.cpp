/*
 * Copies and names persistent objects and announces their end. Assign hands the work to the
 * source's AssignTo, whose base version ends in an exception raised by the destination. On
 * destruction, an object marked as watched is passed to a process-wide list of hooks.
 */
#include "platform/core/persistent.h"

#include "platform/core/exceptions.h"

#include <mutex>
#include <vector>

RL_DEFINE_CLASS(TPersistent) {}

namespace {

struct FreeHooks {
    std::mutex lock;
    std::vector<TPersistentFreeHook> hooks;
};

FreeHooks& Hooks() {
    // Never deleted, so objects freed during static destruction can still reach the list.
    static auto* hooks = new FreeHooks;
    return *hooks;
}

} // namespace

void AddPersistentFreeHook(TPersistentFreeHook hook) {
    FreeHooks& h = Hooks();
    std::lock_guard guard(h.lock);
    h.hooks.push_back(hook);
}

void TPersistent::BeforeDestruction() {
    TObject::BeforeDestruction();
    if (!freeWatched_) return;
    std::vector<TPersistentFreeHook> hooks;
    {
        FreeHooks& h = Hooks();
        std::lock_guard guard(h.lock);
        // The hooks run from a copy, outside the lock, so a hook may add another without deadlock.
        hooks = h.hooks;
    }
    for (TPersistentFreeHook hook : hooks)
        hook(this);
}

void TPersistent::Assign(TPersistent* source) {
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) {
    // The destination raises the error, so the message can name both classes.
    dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* source) {
    QString sourceName = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() const {
    QString result = ClassName();
    if (TPersistent* owner = GetOwner()) {
        QString ownerPath = owner->GetNamePath();
        if (!ownerPath.isEmpty()) result = ownerPath + QLatin1Char('.') + result;
    }
    return result;
}

void TPersistent::DefineProperties(TFiler*) {}
