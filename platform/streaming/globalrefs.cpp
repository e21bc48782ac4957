// Global components (top-level forms) and the pending references to their components,
// resolved as soon as a form of that name exists.

#include "platform/core/threads.h"
#include "platform/streaming/filer_p.h"

#include <algorithm>
#include <mutex>

using namespace rl_filer;

namespace {

// Hears of every watched global component and every object with a pending reference
// that is freed, on whatever thread frees it: its lists change only under the lock.
class TGlobalWatcher : public TFreeWatcher {
public:
    TGlobalWatcher(std::recursive_mutex& lock, std::function<void(TComponent*)> onFree)
        : TFreeWatcher(std::move(onFree)), lock_(lock) {}
    void Notification(TComponent* component, TOperation operation) override {
        std::lock_guard guard(lock_);
        TFreeWatcher::Notification(component, operation);
    }

private:
    std::recursive_mutex& lock_;
};

struct GlobalState {
    std::recursive_mutex lock;
    std::vector<TComponent*> globals;
    std::vector<PendingReference> pending;
    TGlobalWatcher* watcher = nullptr;

    GlobalState() { AddPersistentFreeHook(&GlobalState::InstanceFreed); }

    // Under the lock.
    TGlobalWatcher& Watcher() {
        if (!watcher)
            watcher = NewObject<TGlobalWatcher>(lock, [this](TComponent* gone) {
                globals.erase(std::remove(globals.begin(), globals.end(), gone), globals.end());
                Drop(gone);
            });
        return *watcher;
    }

    // Under the lock: the references held by an object, or read with one, that is gone.
    void Drop(TPersistent* gone) {
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [gone](const PendingReference& p) {
                                         return p.component == gone || p.instance == gone;
                                     }),
                      pending.end());
    }

    // A collection item or other sub-object that holds a pending reference is freed.
    static void InstanceFreed(TPersistent* gone);
};

GlobalState& Globals() {
    static GlobalState* state = new GlobalState;
    return *state;
}

void GlobalState::InstanceFreed(TPersistent* gone) {
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    g.Drop(gone);
}

// The first segment of a dotted name and the rest after its separator.
void SplitFirst(const QString& path, QString& first, QString& rest) {
    qsizetype dot = path.indexOf(QLatin1Char('.'));
    qsizetype arrow = path.indexOf(QLatin1String("->"));
    if (dot < 0 && arrow < 0) {
        first = path;
        rest.clear();
    } else if (arrow < 0 || (dot >= 0 && dot < arrow)) {
        first = path.left(dot);
        rest = path.mid(dot + 1);
    } else {
        first = path.left(arrow);
        rest = path.mid(arrow + 2);
    }
}

// The component a pending reference names, once its global component exists.
TComponent* PendingTarget(const PendingReference& p) {
    QString first, rest;
    SplitFirst(p.name, first, rest);
    TComponent* global = FindGlobalComponent(first);
    if (!global) return nullptr;
    return rest.isEmpty() ? global : FindNestedComponent(global, rest);
}

} // namespace

namespace rl_filer {

bool IsDottedName(const QString& name) {
    return name.contains(QLatin1Char('.')) || name.contains(QLatin1String("->"));
}

void AddPendingReference(const PendingReference& ref) {
    TNameSpaceWriteLock nameLock;
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    if (TComponent* target = PendingTarget(ref)) {
        SetObjectProp(ref.instance, ref.prop, target);
        return;
    }
    g.Watcher().FreeNotification(ref.component);
    ref.instance->WatchFree();
    g.pending.push_back(ref);
}

} // namespace rl_filer

void RegisterGlobalComponent(TComponent* component) {
    if (!component) return;
    {
        GlobalState& g = Globals();
        std::lock_guard guard(g.lock);
        if (std::find(g.globals.begin(), g.globals.end(), component) != g.globals.end()) return;
        g.globals.push_back(component);
        g.Watcher().FreeNotification(component);
    }
    GlobalFixupReferences();
}

void UnregisterGlobalComponent(TComponent* component) {
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    g.globals.erase(std::remove(g.globals.begin(), g.globals.end(), component), g.globals.end());
}

TComponent* FindGlobalComponent(const QString& name) {
    if (name.isEmpty()) return nullptr;
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    for (TComponent* c : g.globals)
        if (c->Name().compare(name, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void GlobalFixupReferences() {
    TNameSpaceWriteLock nameLock;
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    // One at a time: a setter may free objects and so shrink the list under us.
    bool progress = true;
    while (progress) {
        progress = false;
        for (size_t i = 0; i < g.pending.size(); ++i) {
            TComponent* target = PendingTarget(g.pending[i]);
            if (!target) continue;
            PendingReference p = g.pending[i];
            g.pending.erase(g.pending.begin() + static_cast<std::ptrdiff_t>(i));
            SetObjectProp(p.instance, p.prop, target);
            progress = true;
            break;
        }
    }
}

int PendingGlobalReferenceCount() {
    GlobalState& g = Globals();
    std::lock_guard guard(g.lock);
    return static_cast<int>(g.pending.size());
}

TComponent* FindNestedComponent(TComponent* root, const QString& namePath) {
    if (!root || namePath.isEmpty()) return nullptr;
    TComponent* current = root;
    QString rest = namePath;
    while (!rest.isEmpty()) {
        QString segment, after;
        SplitFirst(rest, segment, after);
        if (segment.isEmpty()) return nullptr;
        if (segment.compare(QLatin1String("Owner"), Qt::CaseInsensitive) != 0)
            current = current->FindComponent(segment);
        if (!current) return nullptr;
        if (after.isEmpty() && rest.size() > segment.size()) return nullptr; // trailing dot
        rest = after;
    }
    return current;
}
