#pragma once

#include "platform/core/object.h"

class TFiler; // the component stream's filer (platform/streaming)

// An object that can be copied with Assign and stored in the component stream.
class TPersistent : public TObject {
    RL_CLASS(TPersistent, TObject)
public:
    TPersistent() = default;

    // Copies source into this object; the platform asks the source to assign itself
    // when this class does not know it, and fails when neither knows the other.
    virtual void Assign(TPersistent* source);
    // The dotted name by which the designer and the stream refer to this object.
    virtual QString GetNamePath() const;
    // Extra values that the object stores in the stream beside its published properties.
    virtual void DefineProperties(TFiler* filer);
    // The object that owns this one for naming (a collection's owner, a sub-object's holder).
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* dest);
    // Raises EConvertError "Cannot assign a %s to a %s".
    [[noreturn]] void AssignError(TPersistent* source);
};
