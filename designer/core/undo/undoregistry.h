#pragma once
// Which step an announced operation makes: a registry of operation names with their step
// classes, and, for any other name, the object's published property of that name.

#include "platform/core/object.h"

#include <QString>

class TppUndoable;

// The step classes are made through their class's virtual constructor.
struct TppUndoableClassInfo {
    QString OperationName;
    TClass StepClass = nullptr;
};

// Appends a row; names are not checked for duplicates, the first matching row wins.
void RegisterUndoable(const QString& operationName, TClass stepClass);
int ppUndoableClassCount();
TppUndoableClassInfo ppUndoableClassInfo(int index);

class TppUndoableClassFactory {
public:
    // The step for a name and object, having captured the old value; none when neither a
    // row nor a property of the object answers to the name.
    static TppUndoable* CreateUndoable(const QString& operationName, TObject* object);
    // The step class for a name and object, none when the change cannot be recorded.
    static TClass FindUndoableClass(const QString& operationName, TObject* object);
};

// The designer's start-up: the 29 rows, and the string-list classes for streaming.
void ppRegisterUndoables();
// Shutdown: frees the registry.
void ppFreeUndoables();
