#pragma once
// Steps that keep one property value: any published property (as text, or as a copy of an
// object value), a property of a sub-object ("Border.Color"), and the font, pen, brush,
// anchors and border values that the designer's toolbars change. Everything is read and
// written by name, so the steps serve every component class. The registry names them; a
// task gives such a value back with its object's whole state instead.

#include "designer/core/undo/undoable.h"
#include "platform/core/typeinfo.h"
#include "platform/graphics/colors.h"

#include <cstdint>

class TFont;
class TPersistent;

class TppSetPropUndoable : public TppUndoable {
    RL_CLASS(TppSetPropUndoable, TppUndoable)
public:
    TppSetPropUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    const QString& Value() const { return value_; }
    bool Holds(TObject* object) const override;

protected:
    // The object whose property changes and the property's name.
    virtual TObject* Target(TObject* object) const { return object; }
    virtual QString PropName() const { return OperationName(); }

private:
    QString value_;
};

// "Sub.Prop": Prop of the object held in the property Sub; "Sub.Inner.Prop" goes one object
// further in.
class TppSetEmbeddedPropUndoable : public TppSetPropUndoable {
    RL_CLASS(TppSetEmbeddedPropUndoable, TppSetPropUndoable)
public:
    TppSetEmbeddedPropUndoable();
    QString SubObjectName() const;

protected:
    TObject* Target(TObject* object) const override;
    QString PropName() const override;
};

// An object-valued property, kept as a copy of its own class.
class TppSetPersistentPropUndoable : public TppUndoable {
    RL_CLASS(TppSetPersistentPropUndoable, TppUndoable)
public:
    TppSetPersistentPropUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    // Only texts (lines, page lists) are compared; any other value may differ.
    bool Holds(TObject* object) const override;
    TPersistent* Copy() const { return copy_; }
    ~TppSetPersistentPropUndoable() override;

private:
    TPersistent* copy_ = nullptr;
};

class TppSetFontUndoable : public TppUndoable {
    RL_CLASS(TppSetFontUndoable, TppUndoable)
public:
    TppSetFontUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    ~TppSetFontUndoable() override;

private:
    TFont* font_ = nullptr;
};

// One ordinal value (a size, a style set, a colour) of an object reached by name.
class TppSetOrdinalUndoable : public TppUndoable {
    RL_CLASS(TppSetOrdinalUndoable, TppUndoable)
public:
    TppSetOrdinalUndoable();
    void CaptureState(TObject* object) override;
    void Swap(TObject* object) override;
    std::int64_t Value() const { return value_; }

protected:
    // False when the object has no such value.
    virtual bool Read(TObject* object, std::int64_t& value) const = 0;
    virtual void Write(TObject* object, std::int64_t value) const = 0;

private:
    std::int64_t value_ = 0;
    bool captured_ = false;
};

#define RL_ORDINAL_UNDOABLE(Name)                                                                  \
    class Name : public TppSetOrdinalUndoable {                                                    \
        RL_CLASS(Name, TppSetOrdinalUndoable)                                                      \
    public:                                                                                        \
        Name();                                                                                    \
                                                                                                   \
    protected:                                                                                     \
        bool Read(TObject* object, std::int64_t& value) const override;                            \
        void Write(TObject* object, std::int64_t value) const override;                            \
    }

RL_ORDINAL_UNDOABLE(TppSetFontSizeUndoable);
RL_ORDINAL_UNDOABLE(TppSetFontStyleUndoable);
RL_ORDINAL_UNDOABLE(TppSetFontColorUndoable);
RL_ORDINAL_UNDOABLE(TppSetPenStyleUndoable);
RL_ORDINAL_UNDOABLE(TppSetPenColorUndoable);
RL_ORDINAL_UNDOABLE(TppSetBrushStyleUndoable);
RL_ORDINAL_UNDOABLE(TppSetBrushColorUndoable);
RL_ORDINAL_UNDOABLE(TppSetAnchorsUndoable);
RL_ORDINAL_UNDOABLE(TppSetBorderPositionsUndoable);

#undef RL_ORDINAL_UNDOABLE

// By-name access as the steps use it.
// The object held in obj's property of that name; none when there is no such property.
TObject* ppGetObjectPropValue(TObject* obj, const QString& name);
// For "A.B.Prop": the object held in B of the object held in A of obj; none without a point
// or when one of them holds none.
TObject* ppGetHeldObject(TObject* obj, const QString& path);
// Writes an object into obj's property of that name; false when it cannot.
bool ppSetObjectPropValue(TObject* obj, const QString& name, TObject* value);
