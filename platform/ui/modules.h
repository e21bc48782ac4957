#pragma once
// The library's modules: each registers a start-up and a shutdown step. Start-up runs in
// module order (lower first, then registration order); shutdown in the reverse order of
// the start-ups that ran.

#include <QString>
#include <functional>

void RegisterModule(const QString& name, int order, std::function<void()> startup,
                    std::function<void()> shutdown);
// Runs the start-up steps not yet run. When one raises, the modules already started are
// shut down again and the exception goes on to the caller.
void StartModules();
void StopModules();
bool ModulesStarted();
// Forgets every registration (tests).
void ClearModules();
