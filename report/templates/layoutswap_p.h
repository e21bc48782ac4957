#pragma once
// The exchange of contents behind a template load: the live object hands its contents
// (relatives: bands, groups, components, modules) to a back-up of its class outside its
// window, the stream is read beside it, and the live object then takes over the contents
// of the object read, or its own back when anything failed.

#include "platform/core/object.h"

#include <exception>
#include <vector>

class TComponent;
class TppRelative;

class TppLayoutSwap {
public:
    TppLayoutSwap();
    TppLayoutSwap(const TppLayoutSwap&) = delete;
    TppLayoutSwap& operator=(const TppLayoutSwap&) = delete;
    ~TppLayoutSwap();

    // The contents of live go to a new object of its class without owner, and out of
    // live's window, so that their names are free for what is read. Both carry the
    // design state of a template load. A failure gives live its contents back.
    void Begin(TppRelative* live);
    bool Active() const { return backup_ != nullptr; }
    // A top object read: the new object when it is of cls (the last one wins), else a
    // stray to free.
    void Read(TComponent* component, TClass cls);
    bool HasRead() const { return read_ != nullptr; }
    TppRelative* ObjectRead() const { return read_; }
    // On success live takes over the contents of the object read, else (or when that
    // fails) its own back; what was read and the back-up are freed. Answers the failure
    // of the take-over, for the caller to raise once it is done.
    std::exception_ptr Finish(TppRelative* live, bool success);

private:
    class TWatcher;
    // An object read was freed elsewhere: a read that fails frees all it made.
    void Forget(TComponent* component);
    void DiscardRead();
    void TakeBack(TppRelative* live);
    void KeepPlace(TppRelative* live);

    TppRelative* backup_ = nullptr;
    TppRelative* read_ = nullptr;
    // Where live stands in the object tree: a take-over brings the other's parent along.
    TppRelative* parent_ = nullptr;
    int position_ = -1;
    std::vector<TComponent*> strays_;
    TOwned<TWatcher> watcher_;
};
