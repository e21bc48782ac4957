/*
 * Turns the name of an announced operation into the step object that can take it back. A name is
 * looked up first among the registered rows, then as a published property of the object, then as a
 * property of an object it holds, reached by a dotted name. The two property routes end in a
 * second row lookup, under SetProp, SetPersistentProp or SetEmbeddedProp, so they find nothing
 * until ppRegisterUndoables has run. The rows sit in one shared vector, made on first use and
 * freed at shutdown.
 */
#include "designer/core/undo/undoregistry.h"

#include "designer/core/undo/componentundoables.h"
#include "designer/core/undo/propertyundoables.h"
#include "platform/core/classes.h"
#include "platform/core/lists.h"
#include "platform/core/persistent.h"
#include "report/foundation/rtti.h"

#include <vector>

namespace {

// The pointer lives inside the function, so it is ready whenever the first caller comes, even one
// running during static initialisation. It is returned by reference so that the registry can be
// made and dropped through it.
std::vector<TppUndoableClassInfo>*& UndoableClasses() {
    static std::vector<TppUndoableClassInfo>* rows = nullptr;
    return rows;
}

std::vector<TppUndoableClassInfo>& TheRows() {
    if (!UndoableClasses()) UndoableClasses() = new std::vector<TppUndoableClassInfo>;
    return *UndoableClasses();
}

// Case is ignored, so font.color finds the row Font.Color.
TClass RowClass(const QString& operationName) {
    for (const TppUndoableClassInfo& row : TheRows())
        if (row.OperationName.compare(operationName, Qt::CaseInsensitive) == 0)
            return row.StepClass;
    return nullptr;
}

// The by-name class of obj describes a property (not a method) of that name.
bool DescribesProperty(TObject* obj, const QString& name, TraPropDescription& desc) {
    // Without an object only the row names can give a step.
    if (!obj) return false;
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(obj->ClassType());
    return rtti && ppGetPropDescriptionForObject(rtti, obj, name, desc) && !desc.IsConstructor &&
           !desc.IsArrayProperty && desc.DataType != daNotSupported && desc.DataType != daMethod;
}

} // namespace

void RegisterUndoable(const QString& operationName, TClass stepClass) {
    TheRows().push_back({operationName, stepClass});
}

// Counts without making the registry: 0 before the first row and after the shutdown.
int ppUndoableClassCount() {
    return UndoableClasses() ? static_cast<int>(UndoableClasses()->size()) : 0;
}

TppUndoableClassInfo ppUndoableClassInfo(int index) {
    // A negative index becomes a huge unsigned one, so at() throws for it as it does for one past
    // the end.
    return TheRows().at(static_cast<size_t>(index));
}

TClass TppUndoableClassFactory::FindUndoableClass(const QString& operationName, TObject* object) {
    // Rows come before properties, so Font gets its own step class even where the object publishes
    // a property of that name.
    if (TClass cls = RowClass(operationName)) return cls;
    TraPropDescription desc;
    if (DescribesProperty(object, operationName, desc)) {
        // An object-valued property of a TPersistent class takes a different step from a plain
        // value.
        const bool persistent = desc.DataType == daClass && desc.PropClass &&
                                desc.PropClass->InheritsFrom(TPersistent::StaticClass());
        return RowClass(persistent ? QStringLiteral("SetPersistentProp")
                                   : QStringLiteral("SetProp"));
    }
    // The full dotted name finds the held object and its last part the property there: Pen.Width
    // has no row, so Width is looked for on the object found.
    TObject* sub = ppGetHeldObject(object, operationName);
    if (sub && DescribesProperty(sub, operationName.section(QLatin1Char('.'), -1), desc))
        return RowClass(QStringLiteral("SetEmbeddedProp"));
    return nullptr;
}

TppUndoable* TppUndoableClassFactory::CreateUndoable(const QString& operationName,
                                                     TObject* object) {
    TClass cls = FindUndoableClass(operationName, object);
    if (!cls || !cls->InheritsFrom(TppUndoable::StaticClass())) return nullptr;
    auto* step = static_cast<TppUndoable*>(cls->Create(nullptr));
    try {
        // Create leaves AfterConstruction to the caller. Init reads the old value, so the step has
        // to be made before the change is carried out.
        step->AfterConstruction();
        step->Init(object, operationName);
    } catch (...) {
        // A step whose Init threw belongs to nobody yet, so it is freed here before the error
        // passes on.
        step->Free();
        throw;
    }
    return step;
}

void ppRegisterUndoables() {
    struct Row {
        const char* Name;
        TClass Class;
    };
    // Several names share a class: creating, pasting and adding a band or group are one kind of
    // step, and deleting and cutting another. Moves, creation and drawing order need rows because
    // no property carries those names.
    const Row rows[] = {
        {"SetProp", TppSetPropUndoable::StaticClass()},
        {"SetPersistentProp", TppSetPersistentPropUndoable::StaticClass()},
        {"SetEmbeddedProp", TppSetEmbeddedPropUndoable::StaticClass()},
        {"MoveBounds", TppMoveUnDoable::StaticClass()},
        {"ResizeBounds", TppResizeUnDoable::StaticClass()},
        {"CreateComponent", TppComponentInstanceUndoable::StaticClass()},
        {"DestroyComponent", TppComponentDestroyUndoable::StaticClass()},
        {"PasteComponent", TppComponentInstanceUndoable::StaticClass()},
        {"CutComponent", TppComponentDestroyUndoable::StaticClass()},
        {"DataPipeline", TppSetDataPipelineUndoable::StaticClass()},
        {"Band", TppSetBandUndoable::StaticClass()},
        {"Region", TppSetRegionUndoable::StaticClass()},
        {"CreateBand", TppComponentInstanceUndoable::StaticClass()},
        {"DestroyBand", TppComponentDestroyUndoable::StaticClass()},
        {"CreateGroup", TppComponentInstanceUndoable::StaticClass()},
        {"DestroyGroup", TppComponentDestroyUndoable::StaticClass()},
        {"Font", TppSetFontUndoable::StaticClass()},
        {"Font.Size", TppSetFontSizeUndoable::StaticClass()},
        {"Font.Style", TppSetFontStyleUndoable::StaticClass()},
        {"Font.Color", TppSetFontColorUndoable::StaticClass()},
        {"Pen.Style", TppSetPenStyleUndoable::StaticClass()},
        {"Pen.Color", TppSetPenColorUndoable::StaticClass()},
        {"Brush.Style", TppSetBrushStyleUndoable::StaticClass()},
        {"Brush.Color", TppSetBrushColorUndoable::StaticClass()},
        {"Anchors", TppSetAnchorsUndoable::StaticClass()},
        {"Border.Positions", TppSetBorderPositionsUndoable::StaticClass()},
        {"Border.Color", TppSetEmbeddedPropUndoable::StaticClass()},
        {"BringToFront", TppZOrderUnDoable::StaticClass()},
        {"SendToBack", TppZOrderUnDoable::StaticClass()},
    };
    for (const Row& row : rows)
        RegisterUndoable(QLatin1String(row.Name), row.Class);
    // Objects that the creation and deletion steps save may hold string lists.
    RegisterClasses({TStrings::StaticClass(), TStringList::StaticClass()});
}

void ppFreeUndoables() {
    // Deleting a null registry does nothing, and the reset pointer lets a later registration start
    // with a fresh one.
    delete UndoableClasses();
    UndoableClasses() = nullptr;
}
