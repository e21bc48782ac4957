/*
 * Keeps one record of answers per class in a process-wide map behind a mutex. Description, picture
 * and CanExecute are looked up from the class towards its root, member by member, so one record
 * may supply the picture and an ancestor's the description. Callbacks are copied out and called
 * after the lock is released, because the mutex is not recursive and a callback may use the
 * registry itself.
 */
#include "report/foundation/classtraits.h"

#include "platform/core/component.h"

#include <map>
#include <mutex>
#include <optional>

namespace {

struct TTraitsRegistry {
    std::mutex lock;
    std::map<TClass, TppClassTraits> records;
};

// Built on first use, so registrations from other files' static initialisers find it ready.
TTraitsRegistry& Registry() {
    static TTraitsRegistry registry;
    return registry;
}

// The first answer up the class line that has picks; the record is copied out under the
// lock, so a registration on another thread cannot change it while it runs.
template <class T, class Pick> T Inherited(TClass cls, Pick pick, T none) {
    TTraitsRegistry& r = Registry();
    for (TClass c = cls; c; c = c->ClassParent()) {
        // Locked anew for each class, not for the whole climb.
        std::lock_guard guard(r.lock);
        auto it = r.records.find(c);
        if (it == r.records.end()) continue;
        if (auto answer = pick(it->second)) return *answer;
    }
    return none;
}

} // namespace

void ppRegisterClassTraits(TClass cls, TppClassTraits traits) {
    if (!cls) return;
    std::lock_guard guard(Registry().lock);
    // The old record goes as a whole: members unset in the new one are inherited again, not kept.
    Registry().records[cls] = std::move(traits);
}

void ppUnRegisterClassTraits(TClass cls) {
    std::lock_guard guard(Registry().lock);
    Registry().records.erase(cls);
}

QString ppClassDescription(TClass cls) {
    auto description = Inherited(
        cls,
        [](const TppClassTraits& t) {
            // An unset callback yields no answer and the climb goes on; a set one ends it, even if
            // it returns an empty text.
            return t.Description ? std::optional(t.Description) : std::nullopt;
        },
        std::function<QString()>());
    return description ? description() : QString();
}

QString ppClassBitmapName(TClass cls) {
    return Inherited(
        cls,
        [](const TppClassTraits& t) {
            return t.BitmapName.isEmpty() ? std::nullopt : std::optional(t.BitmapName);
        },
        QString());
}

bool ppClassCanExecute(TClass cls, bool def) {
    auto canExecute = Inherited(
        cls,
        [](const TppClassTraits& t) {
            return t.CanExecute ? std::optional(t.CanExecute) : std::nullopt;
        },
        std::function<bool()>());
    // def counts only when no class in the line has a callback; it never overrides an answer.
    return canExecute ? canExecute() : def;
}

TObject* ppCreateClassInstance(TClass cls, TComponent* owner) {
    // A constructor makes its own class: an ancestor's would make the ancestor.
    std::function<TObject*(TComponent*)> create;
    {
        std::lock_guard guard(Registry().lock);
        auto it = Registry().records.find(cls);
        if (it != Registry().records.end()) create = it->second.Create;
    }
    if (create) return create(owner);
    // cls must not be null here, since the call goes through it.
    return cls->Create(owner);
}
