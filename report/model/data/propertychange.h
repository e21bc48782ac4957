#pragma once
// The property-change protocol of report objects' setters: an unchanged value leaves;
// otherwise the change is announced by name, stored and reported.

#include "report/foundation/communicator.h"

template <class T>
bool ppChangeProperty(TppCommunicator* object, T& field, const T& value, const char* name) {
    if (field == value) return false;
    object->PropertyChanging(QLatin1String(name));
    field = value;
    object->PropertyChanged();
    return true;
}
