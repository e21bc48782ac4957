#pragma once
// Event handlers as method records: a callable bound to a target object, which can be
// compared, named (by the published method it came from) and copied like the
// platform's method pointers.

#include <QString>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>

class TObject;

// The untyped form of a handler, as property access and streaming see it.
struct TMethod {
    TObject* Data = nullptr;                 // the object the handler runs on
    QString Name;                            // published method name, empty when unknown
    std::shared_ptr<const void> Code;        // holds the std::function of the signature
    std::type_index Signature{typeid(void)}; // the function type, e.g. void(TObject*)
    std::array<unsigned char, 16> Key{};     // bytes of the bound member pointer

    bool Assigned() const { return Code != nullptr; }
    // Same target and same member function; handlers made from plain functions compare
    // by the identity of their callable.
    bool operator==(const TMethod& other) const {
        if (!Assigned() || !other.Assigned()) return Assigned() == other.Assigned();
        if (Data != other.Data || Signature != other.Signature) return false;
        static constexpr std::array<unsigned char, 16> none{};
        if (Key != none || other.Key != none) return Key == other.Key;
        return Code == other.Code;
    }
};

template <class Sig> class TEvent;

template <class R, class... A> class TEvent<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    // Binds a member function of obj, like assigning obj.Method to an event property.
    template <class T, class U> TEvent(T* obj, R (U::*member)(A...)) {
        static_assert(sizeof(member) <= sizeof(TMethod::Key));
        method_.Data = static_cast<TObject*>(obj);
        method_.Code = std::make_shared<const Function>(
            [obj, member](A... args) -> R { return (obj->*member)(std::forward<A>(args)...); });
        method_.Signature = typeid(R(A...));
        std::memcpy(method_.Key.data(), &member, sizeof(member));
    }
    // A handler from any callable; data is the object it stands for, if any.
    static TEvent FromFunction(Function fn, TObject* data = nullptr) {
        TEvent e;
        if (fn) {
            e.method_.Data = data;
            e.method_.Code = std::make_shared<const Function>(std::move(fn));
            e.method_.Signature = typeid(R(A...));
        }
        return e;
    }
    // Accepts an untyped handler of the same signature; any other gives an unset event.
    static TEvent FromMethod(const TMethod& m) {
        TEvent e;
        if (m.Assigned() && m.Signature == std::type_index(typeid(R(A...)))) e.method_ = m;
        return e;
    }

    const TMethod& Method() const { return method_; }
    bool Assigned() const { return method_.Assigned(); }
    explicit operator bool() const { return Assigned(); }
    TObject* Target() const { return method_.Data; }
    const QString& Name() const { return method_.Name; }

    R operator()(A... args) const {
        // A handler may clear or replace its own event: the running function stays alive.
        const std::shared_ptr<const void> code = method_.Code;
        return (*static_cast<const Function*>(code.get()))(std::forward<A>(args)...);
    }
    bool operator==(const TEvent& other) const { return method_ == other.method_; }

private:
    TMethod method_;
};

using TNotifyEvent = TEvent<void(TObject* Sender)>;
