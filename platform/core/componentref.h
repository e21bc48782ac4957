#pragma once
// A reference to a component that becomes none when the component is freed, for holders
// that are not components themselves or that would otherwise keep a pointer past its end
// (shared timers, lists of floating windows).

#include "platform/core/component.h"

class TComponentRefLink : public TComponent {
    RL_CLASS(TComponentRefLink, TComponent)
public:
    TComponentRefLink();

    TComponent* Target() const { return target_; }
    void SetTarget(TComponent* target);
    void Notification(TComponent* component, TOperation operation) override;

protected:
    ~TComponentRefLink() override;

private:
    TComponent* target_ = nullptr;
};

template <class T> class TComponentRef {
public:
    TComponentRef() = default;
    explicit TComponentRef(T* component) { Set(component); }
    TComponentRef(const TComponentRef& other) { Set(other.Get()); }
    TComponentRef& operator=(const TComponentRef& other) {
        Set(other.Get());
        return *this;
    }
    TComponentRef& operator=(T* component) {
        Set(component);
        return *this;
    }
    ~TComponentRef() {
        if (link_) link_->Free();
    }

    T* Get() const { return link_ ? static_cast<T*>(link_->Target()) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Set(T* component) {
        if (!link_) {
            if (!component) return;
            link_ = NewObject<TComponentRefLink>();
        }
        link_->SetTarget(component);
    }
    void Clear() { Set(nullptr); }

private:
    TComponentRefLink* link_ = nullptr;
};
