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

    // Objects that are not components have no free notification of their own: a holder of
    // a plain pointer to one marks it, and the free hooks hear of it when it goes.
    void WatchFree() { freeWatched_ = true; }
    void BeforeDestruction() override;

protected:
    virtual void AssignTo(TPersistent* dest);
    // Raises EConvertError "Cannot assign a %s to a %s".
    [[noreturn]] void AssignError(TPersistent* source);

private:
    bool freeWatched_ = false;
};

// Called, on the freeing thread, with every object marked by WatchFree as it is freed.
using TPersistentFreeHook = void (*)(TPersistent* gone);
void AddPersistentFreeHook(TPersistentFreeHook hook);
