#pragma once
// Down-casts by class metadata for hot paths: a walk up the described parent classes,
// where dynamic_cast compares type names string by string.

#include "platform/core/object.h"

// The object as a T, or null when it is none. T is a described class (RL_CLASS) that
// derives from TObject without virtual inheritance.
template <class T> T* ClassCast(TObject* object) {
    return object && object->InheritsFrom(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}

template <class T> const T* ClassCast(const TObject* object) {
    return object && object->InheritsFrom(T::StaticClass()) ? static_cast<const T*>(object)
                                                            : nullptr;
}
