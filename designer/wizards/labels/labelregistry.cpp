/*
 * Keeps one process-wide list of label sets behind a mutex and answers the wizard's queries from
 * it. Registering and unregistering change the list under the lock. The two queries copy it under
 * the lock and walk the copy, so asking the sets and filling the caller's list happen with the
 * lock released.
 */
#include "designer/wizards/labels/labelregistry.h"

#include "platform/core/lists.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
struct Registry {
    std::mutex lock;
    std::vector<TppLabelSetClass> sets;

    Registry() {
        // The order the modules register in: the international tables, then the standard.
        sets = {
            ppLabelSetOf<TppAveryA4A5LaserJetLabels>(), ppLabelSetOf<TppAveryUKDotMatrixLabels>(),
            ppLabelSetOf<TppAveryFranceDotMatrixLabels>(),
            ppLabelSetOf<TppAveryStdDotMatrixLabels>(), ppLabelSetOf<TppAveryStdLaserJetLabels>()};
    }
};

// Built on the first call, which C++ guards for function-local statics, so the built-in sets are
// listed before the first caller sees the registry.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::vector<TppLabelSetClass> Snapshot() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.sets;
}
} // namespace

void ppRegisterLabelSet(TppLabelSetClass set) {
    if (!set) return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (std::find(registry.sets.begin(), registry.sets.end(), set) == registry.sets.end())
        registry.sets.push_back(set);
}

void ppUnRegisterLabelSet(TppLabelSetClass set) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    std::erase(registry.sets, set);
}

void ppGetLabelSets(bool dotMatrix, TStrings* list) {
    if (!list) return;
    list->Clear();
    for (TppLabelSetClass set : Snapshot())
        if (set->IsDotMatrix() == dotMatrix && set->GetCount() > 0)
            list->AddObject(set->GetFamilyName(), set);
}

void ppGetLabelEntries(const QString& familyName, bool dotMatrix, TStrings* list) {
    if (!list) return;
    list->Clear();
    for (TppLabelSetClass set : Snapshot()) {
        if (set->IsDotMatrix() != dotMatrix || set->GetCount() == 0 ||
            set->GetFamilyName().compare(familyName, Qt::CaseInsensitive) != 0)
            continue;
        for (int i = 0; i < set->GetCount(); ++i)
            list->AddObject(TppLabelSet::GetEntryCaption(set, i), set);
        // Ends at the first match. The printer type has to be compared too, since two of the
        // built-in tables share the family name "Avery Standard".
        return;
    }
}
