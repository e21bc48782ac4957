#pragma once
// A callable handed down a call and called, if at all, before that call returns: kept by
// reference, so that passing a lambda costs no copy and no allocation (an object streams
// a handful of them per object, and an archive streams every object of every page).

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature> class TCallRef;

template <class R, class... A> class TCallRef<R(A...)> {
public:
    TCallRef() = default;
    TCallRef(std::nullptr_t) {} // NOLINT(google-explicit-constructor): stands for "none"
    // The callable must outlive every call through this reference.
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TCallRef> &&
                                                std::is_invocable_r_v<R, F&, A...>>>
    TCallRef(F&& f) // NOLINT(google-explicit-constructor,bugprone-forwarding-reference-overload)
        : target_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* target, A... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(target),
                                 std::forward<A>(args)...);
          }) {
        // An empty function or a null pointer stands for "none" as well.
        if constexpr (std::is_constructible_v<bool, const std::remove_reference_t<F>&>)
            if (!static_cast<bool>(f)) call_ = nullptr;
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(A... args) const { return call_(target_, std::forward<A>(args)...); }

private:
    void* target_ = nullptr;
    R (*call_)(void*, A...) = nullptr;
};
