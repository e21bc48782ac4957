/*
 * Keeps one property value of an object and swaps it with the current one, so that the same run
 * undoes and redoes. The value is held as text, as a copied object or as a 64-bit integer, and is
 * mostly reached through the type information registered for the object's class. CaptureState has
 * to run before the change; each Swap reads the current value before it writes the kept one, then
 * keeps what it read. The steps for object values, fonts and ordinals do nothing when no value was
 * captured.
 */
#include "designer/core/undo/propertyundoables.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/foundation/borders.h"
#include "report/foundation/fonts.h"
#include "report/foundation/rtti.h"
#include "report/foundation/utils.h"

#include <variant>

RL_DEFINE_CLASS(TppSetPropUndoable) {}
RL_DEFINE_CLASS(TppSetEmbeddedPropUndoable) {}
RL_DEFINE_CLASS(TppSetPersistentPropUndoable) {}
RL_DEFINE_CLASS(TppSetFontUndoable) {}
RL_DEFINE_CLASS(TppSetOrdinalUndoable) {}
RL_DEFINE_CLASS(TppSetFontSizeUndoable) {}
RL_DEFINE_CLASS(TppSetFontStyleUndoable) {}
RL_DEFINE_CLASS(TppSetFontColorUndoable) {}
RL_DEFINE_CLASS(TppSetPenStyleUndoable) {}
RL_DEFINE_CLASS(TppSetPenColorUndoable) {}
RL_DEFINE_CLASS(TppSetBrushStyleUndoable) {}
RL_DEFINE_CLASS(TppSetBrushColorUndoable) {}
RL_DEFINE_CLASS(TppSetAnchorsUndoable) {}
RL_DEFINE_CLASS(TppSetBorderPositionsUndoable) {}

// --- by name ---------------------------------------------------------------------------------

namespace {

// Null for a null object as well as for a class without registered type information, so callers
// need to test only the result.
const TraRTTI* RTTIOf(const TObject* obj) {
    return obj ? TraRTTIClassRegistry::GetRTTIClass(obj->ClassType()) : nullptr;
}

// A new empty object of the class of value, for keeping a copy of it.
TPersistent* NewCopyOf(TObject* value) {
    auto* source = dynamic_cast<TPersistent*>(value);
    // An abstract class cannot be instantiated, so its value gets no copy and the step that asked
    // for one stays without effect.
    if (!source || source->ClassType()->IsAbstract()) return nullptr;
    auto* copy = dynamic_cast<TPersistent*>(source->ClassType()->Create(nullptr));
    if (!copy) return nullptr;
    copy->AfterConstruction();
    copy->Assign(source);
    return copy;
}

} // namespace

TObject* ppGetObjectPropValue(TObject* obj, const QString& name) {
    const TraRTTI* rtti = RTTIOf(obj);
    TraValue value;
    if (!rtti || !rtti->GetPropValue(obj, name, value)) return nullptr;
    // A property of another kind, such as a number or a text, holds a different alternative of the
    // variant and so reads as no object.
    auto* object = std::get_if<TObject*>(&value);
    return object ? *object : nullptr;
}

TObject* ppGetHeldObject(TObject* obj, const QString& path) {
    const QStringList names = path.split(QLatin1Char('.'));
    // The last name is the property itself and is not followed: "Border.Color" takes one round and
    // gives the object in Border, "A.B.Prop" takes two and gives the one in B. A null on the way
    // ends the loop and is the result.
    for (qsizetype i = 0; obj && i + 1 < names.size(); ++i)
        obj = ppGetObjectPropValue(obj, names.at(i));
    return names.size() > 1 ? obj : nullptr;
}

bool ppSetObjectPropValue(TObject* obj, const QString& name, TObject* value) {
    const TraRTTI* rtti = RTTIOf(obj);
    return rtti && rtti->SetPropValue(obj, name, TraValue(value));
}

// --- any property, as text -------------------------------------------------------------------

TppSetPropUndoable::TppSetPropUndoable() = default;

void TppSetPropUndoable::CaptureState(TObject* object) {
    TObject* target = Target(object);
    if (const TraRTTI* rtti = RTTIOf(target))
        value_ = rtti->GetPropValueAsString(target, PropName());
}

bool TppSetPropUndoable::Holds(TObject* object) const {
    TObject* target = Target(object);
    const TraRTTI* rtti = RTTIOf(target);
    // Both sides are texts made by the same conversion, so equal values compare equal however they
    // are stored.
    return rtti && rtti->GetPropValueAsString(target, PropName()) == value_;
}

void TppSetPropUndoable::Swap(TObject* object) {
    TObject* target = Target(object);
    const TraRTTI* rtti = RTTIOf(target);
    if (!rtti) return;
    // Has to be read before the write below, which replaces the only other copy of the current
    // value.
    const QString current = rtti->GetPropValueAsString(target, PropName());
    rtti->SetPropValueFromString(target, PropName(), value_);
    value_ = current;
}

TppSetEmbeddedPropUndoable::TppSetEmbeddedPropUndoable() = default;

QString TppSetEmbeddedPropUndoable::SubObjectName() const {
    // The first name only: "Sub.Inner.Prop" gives "Sub", although Target goes on to the object in
    // Inner.
    return OperationName().section(QLatin1Char('.'), 0, 0);
}

TObject* TppSetEmbeddedPropUndoable::Target(TObject* object) const {
    return ppGetHeldObject(object, OperationName());
}

QString TppSetEmbeddedPropUndoable::PropName() const {
    // The last name, to match Target: for "Sub.Inner.Prop" the base class reads and writes "Prop"
    // of the object in Inner. Without a point Target is null, so nothing is read or written.
    return OperationName().section(QLatin1Char('.'), -1);
}

// --- an object-valued property, as a copy ----------------------------------------------------

TppSetPersistentPropUndoable::TppSetPersistentPropUndoable() = default;

TppSetPersistentPropUndoable::~TppSetPersistentPropUndoable() {
    FreeAndNil(copy_);
}

namespace {

// By name, else through the class's published property.
TObject* HeldValue(TObject* object, const QString& name) {
    if (TObject* value = ppGetObjectPropValue(object, name)) return value;
    const TPropInfo* prop = object ? object->ClassType()->FindProperty(name) : nullptr;
    // The kind is tested first because GetObjectProp is meant for class-typed properties; one of
    // another kind counts as holding nothing.
    return prop && prop->Kind() == tkClass ? GetObjectProp(object, prop) : nullptr;
}

} // namespace

void TppSetPersistentPropUndoable::CaptureState(TObject* object) {
    copy_ = NewCopyOf(HeldValue(object, OperationName()));
}

bool TppSetPersistentPropUndoable::Holds(TObject* object) const {
    auto* kept = dynamic_cast<TStrings*>(copy_);
    auto* now = dynamic_cast<TStrings*>(HeldValue(object, OperationName()));
    // With no copy, Swap would do nothing, so the step counts as held. A copy that is no TStrings
    // fails the cast and gives false, which keeps the step rather than dropping one that may
    // matter.
    return !copy_ || (kept && now && kept->Equals(*now));
}

void TppSetPersistentPropUndoable::Swap(TObject* object) {
    TObject* current = HeldValue(object, OperationName());
    if (!current || !copy_) return;
    TOwned<TPersistent> previous(NewCopyOf(current));
    // Without a copy of the current value the step could not be run the other way, so nothing is
    // written at all.
    if (!previous) return;
    // The property's setter copies the kept value into the object's own. One that is read
    // only by name (a report's printer setup) takes it through its published setter.
    if (!ppSetObjectPropValue(object, OperationName(), copy_)) {
        const TPropInfo* prop = object->ClassType()->FindProperty(OperationName());
        // Nothing was written, so copy_ keeps its value and the step stays as it was.
        if (!prop || prop->IsReadOnly() || prop->Kind() != tkClass) return;
        SetObjectProp(object, prop, copy_);
    }
    // The content moves into the existing copy, so the pointer Copy() hands out stays the same;
    // previous is freed on return.
    copy_->Assign(previous.get());
}

// --- the font --------------------------------------------------------------------------------

namespace {

TFont* FontOf(TObject* object) {
    // Null both when there is no Font property and when it holds something other than a TFont;
    // capture and swap then do nothing.
    return dynamic_cast<TFont*>(ppGetObjectPropValue(object, QStringLiteral("Font")));
}

} // namespace

TppSetFontUndoable::TppSetFontUndoable() = default;

TppSetFontUndoable::~TppSetFontUndoable() {
    FreeAndNil(font_);
}

void TppSetFontUndoable::CaptureState(TObject* object) {
    TFont* font = FontOf(object);
    if (!font) return;
    font_ = NewObject<TppFont>();
    font_->Assign(font);
}

void TppSetFontUndoable::Swap(TObject* object) {
    TFont* font = FontOf(object);
    if (!font || !font_) return;
    // A separate copy, since font is the object's own and may take on the kept values in the write
    // below.
    TOwned<TppFont> previous(NewObject<TppFont>());
    previous->Assign(font);
    ppSetObjectPropValue(object, QStringLiteral("Font"), font_);
    font_->Assign(previous.get());
}

// --- one ordinal value -----------------------------------------------------------------------

TppSetOrdinalUndoable::TppSetOrdinalUndoable() = default;

void TppSetOrdinalUndoable::CaptureState(TObject* object) {
    // Remembers whether the read worked, because value_ alone cannot tell a captured 0 from its
    // initial 0.
    captured_ = Read(object, value_);
}

void TppSetOrdinalUndoable::Swap(TObject* object) {
    std::int64_t current = 0;
    // The second read also proves that the object still has the value, so Write is reached only
    // where Read has just succeeded.
    if (!captured_ || !Read(object, current)) return;
    Write(object, value_);
    value_ = current;
}

namespace {

template <class T> T* SubObject(TObject* object, const char* name) {
    return dynamic_cast<T*>(ppGetObjectPropValue(object, QLatin1String(name)));
}

} // namespace

// Defines the constructor, Read and Write of one ordinal step. Get and Set are pasted in as
// expressions, so they must use the macro's own names: sub for the object found, and in Set also
// value. A missing sub-object makes Read false and Write do nothing.
#define RL_ORDINAL_STEP(Name, Type, Sub, Get, Set)                                                 \
    Name::Name() = default;                                                                        \
    bool Name::Read(TObject* object, std::int64_t& value) const {                                  \
        Type* sub = SubObject<Type>(object, Sub);                                                  \
        if (!sub) return false;                                                                    \
        value = static_cast<std::int64_t>(Get);                                                    \
        return true;                                                                               \
    }                                                                                              \
    void Name::Write(TObject* object, std::int64_t value) const {                                  \
        if (Type* sub = SubObject<Type>(object, Sub)) Set;                                         \
    }

// Each Set undoes the conversion made by its Get. Sets travel as their bit mask: a style set with
// bits 0 and 2 is kept as 5, and FromBits(5) builds the same set again. Enumerations and colours
// are cast to the integer and back.
RL_ORDINAL_STEP(TppSetFontSizeUndoable, TFont, "Font", sub->Size(),
                sub->SetSize(static_cast<int>(value)))
RL_ORDINAL_STEP(TppSetFontStyleUndoable, TFont, "Font", sub->Style().Bits(),
                sub->SetStyle(TFontStyles::FromBits(static_cast<std::uint32_t>(value))))
RL_ORDINAL_STEP(TppSetFontColorUndoable, TFont, "Font", sub->Color(),
                sub->SetColor(static_cast<TColor>(value)))
RL_ORDINAL_STEP(TppSetPenStyleUndoable, TPen, "Pen", sub->Style(),
                sub->SetStyle(static_cast<TPenStyle>(value)))
RL_ORDINAL_STEP(TppSetPenColorUndoable, TPen, "Pen", sub->Color(),
                sub->SetColor(static_cast<TColor>(value)))
RL_ORDINAL_STEP(TppSetBrushStyleUndoable, TBrush, "Brush", sub->Style(),
                sub->SetStyle(static_cast<TBrushStyle>(value)))
RL_ORDINAL_STEP(TppSetBrushColorUndoable, TBrush, "Brush", sub->Color(),
                sub->SetColor(static_cast<TColor>(value)))
RL_ORDINAL_STEP(
    TppSetBorderPositionsUndoable, TppBorder, "Border", sub->BorderPositions().Bits(),
    sub->SetBorderPositions(TppBorderPositions::FromBits(static_cast<std::uint32_t>(value))))

#undef RL_ORDINAL_STEP

TppSetAnchorsUndoable::TppSetAnchorsUndoable() = default;

// Anchors belongs to the object itself, not to a sub-object, so this step is written by hand
// instead of with the macro. The test comes first so that an object without the property gives
// false and is left alone by the base class.
bool TppSetAnchorsUndoable::Read(TObject* object, std::int64_t& value) const {
    if (!ppHasProperty(object, QStringLiteral("Anchors"))) return false;
    value = ppGetOrdPropValue(object, QStringLiteral("Anchors"));
    return true;
}

void TppSetAnchorsUndoable::Write(TObject* object, std::int64_t value) const {
    ppSetOrdPropValue(object, QStringLiteral("Anchors"), value);
}
