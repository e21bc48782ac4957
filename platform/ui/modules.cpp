/*
 * Keeps one list of modules and runs their start-up steps by order and their shutdown steps
 * backwards. Starting copies out what has not run yet and records each success, so that stopping
 * can unwind from the newest. The mutex guards the lists and the flag but is released while a step
 * runs, so a step may call back into these functions.
 */
#include "platform/ui/modules.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct TModule {
    QString Name;
    int Order = 0;
    std::function<void()> Startup;
    std::function<void()> Shutdown;
};

struct TModuleList {
    std::mutex Lock;
    std::vector<TModule> Modules; // in registration order
    std::vector<TModule> Started; // in start-up order
    bool Running = false;
};

TModuleList& List() {
    static TModuleList list;
    return list;
}

} // namespace

void RegisterModule(const QString& name, int order, std::function<void()> startup,
                    std::function<void()> shutdown) {
    auto& l = List();
    std::lock_guard guard(l.Lock);
    l.Modules.push_back(TModule{name, order, std::move(startup), std::move(shutdown)});
}

void StartModules() {
    auto& l = List();
    std::vector<TModule> pending;
    {
        std::lock_guard guard(l.Lock);
        // Set before the steps run, so ModulesStarted already answers true inside a start-up step.
        l.Running = true;
        for (const auto& m : l.Modules)
            if (std::none_of(l.Started.begin(), l.Started.end(),
                             [&](const TModule& s) { return s.Name == m.Name; }))
                pending.push_back(m);
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const TModule& a, const TModule& b) { return a.Order < b.Order; });
    for (auto& m : pending) {
        try {
            if (m.Startup) m.Startup();
        } catch (...) {
            // The module that threw is not in Started yet, so its own shutdown step does not run.
            StopModules();
            throw;
        }
        std::lock_guard guard(l.Lock);
        l.Started.push_back(m);
    }
}

void StopModules() {
    auto& l = List();
    for (;;) {
        TModule m;
        {
            std::lock_guard guard(l.Lock);
            if (l.Started.empty()) {
                l.Running = false;
                return;
            }
            m = std::move(l.Started.back());
            // Taken off before its step runs, so a step that throws is not tried again.
            l.Started.pop_back();
        }
        // A failing shutdown must not keep the others from running.
        try {
            if (m.Shutdown) m.Shutdown();
        } catch (...) {
        }
    }
}

bool ModulesStarted() {
    auto& l = List();
    std::lock_guard guard(l.Lock);
    return l.Running;
}

void ClearModules() {
    auto& l = List();
    std::lock_guard guard(l.Lock);
    // Modules still started are dropped without running their shutdown steps.
    l.Modules.clear();
    l.Started.clear();
    l.Running = false;
}
