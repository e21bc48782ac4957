#pragma once
// The registry of classes by name, for the component stream and by-name lookups.
// Names compare without regard to case.

#include "platform/core/object.h"

#include <initializer_list>

void RegisterClass(TClass cls);
void RegisterClasses(std::initializer_list<TClass> classes);
void UnRegisterClass(TClass cls);
// The registered class of that name, or none.
TClass GetClass(const QString& name);
// The registered class of that name; raises EClassNotFound "Class %s not found".
TClass FindClass(const QString& name);
