/*
 * Keeps one process-wide map from lower-cased class name to class. Registration, removal and
 * lookup fold the name alike and hold the registry's mutex while they touch the map.
 */
#include "platform/core/classes.h"

#include "platform/core/exceptions.h"

#include <QHash>
#include <mutex>

namespace {
struct Registry {
    std::mutex lock;
    QHash<QString, TClass> byName; // key: lower-case name
};
// Allocated on first use and never deleted, so destructors of static objects can still reach it at
// exit.
Registry& TheRegistry() {
    static Registry* r = new Registry;
    return *r;
}
} // namespace

void RegisterClass(TClass cls) {
    if (!cls) return;
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // The first registration of a name stays, as on the platform.
    QString key = cls->ClassName().toLower();
    if (!r.byName.contains(key)) r.byName.insert(key, cls);
}

void RegisterClasses(std::initializer_list<TClass> classes) {
    for (TClass c : classes)
        RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
    if (!cls) return;
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    QString key = cls->ClassName().toLower();
    auto it = r.byName.find(key);
    // A second class of the same name was never entered, so unregistering it must leave the first
    // one's entry alone.
    if (it != r.byName.end() && it.value() == cls) r.byName.erase(it);
}

TClass GetClass(const QString& name) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    return r.byName.value(name.toLower(), nullptr);
}

TClass FindClass(const QString& name) {
    TClass cls = GetClass(name);
    if (!cls) throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return cls;
}
