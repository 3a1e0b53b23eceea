#pragma once
// Ref<T>: the handle code keeps to a game object or component across frames. It reads as
// empty (false, Get() == nullptr) once the target has been destroyed, so a destroyed object
// counts as none. Two Refs are equal when they point to the same live target; every empty
// or destroyed Ref equals nullptr and every other empty one.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/Object.h"

namespace vxc::engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _anchor(target ? static_cast<const Object*>(target)->_anchor : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : _anchor(other._anchor) {}

    T* Get() const { return _anchor && _anchor->target ? static_cast<T*>(_anchor->target) : nullptr; }
    // Throws std::logic_error when empty, instead of dereferencing a destroyed target.
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { _anchor.reset(); }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(static_cast<const Object*>(Get())) ==
               static_cast<const void*>(static_cast<const Object*>(other.Get()));
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class>
    friend class Ref;

    T& Require() const {
        T* target = Get();
        if (!target) throw std::logic_error("Ref: the target is destroyed or was never set");
        return *target;
    }

    std::shared_ptr<detail::Anchor> _anchor;
};

// A Ref of a derived type when the target is one, else an empty Ref.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.Get()));
}

}  // namespace vxc::engine
