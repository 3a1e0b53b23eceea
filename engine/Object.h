#pragma once
// Base of everything the engine destroys: game objects and components.
//
// Destruction is two-staged. `Destroy` only marks the target; the engine destroys it at the
// end of the current frame (or of the next frame, when called between frames): first the
// disable hooks, then the destroy hooks, then every Ref to it and its children reads empty.
// `DestroyImmediate` does all of that at once. Memory is released at the end of the frame
// (after a quit: when the engine goes), so code that destroys itself or its sender inside a
// callback may finish running safely.

#include <cstddef>
#include <memory>
#include <new>

namespace vxc::engine {

class GameObject;
class Object;

namespace detail {
// Shared between an object and its Refs; `target` is cleared when the object is destroyed.
struct Anchor {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // True once the engine destroyed it (its Refs read empty).
    bool IsDestroyed() const { return _anchor->target == nullptr; }
    // True from the Destroy call on (also while the deferred destruction still waits).
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Deferred destruction of a game object (with its children) or a component. Null and
    // already destroyed targets are ignored.
    static void Destroy(Object* target);
    static void Destroy(Object& target) { Destroy(&target); }
    static void DestroyImmediate(Object* target);
    static void DestroyImmediate(Object& target) { DestroyImmediate(&target); }
    // Moves a root object to the keep-across-scenes pseudo-scene; for a child object it
    // logs a warning and does nothing. A component stands for its object.
    static void DontDestroyOnLoad(Object& target);

    // Objects and components come from the engine's block pool (see BlockPool.h).
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

protected:
    Object();

private:
    template <class>
    friend class Ref;
    friend struct EngineState;

    // First, next to the vtable pointer: the per-frame loop reads it for every component
    // and should not touch a second cache line to do so. True for a started component that
    // is active and enabled.
    bool _ticking = false;
    bool _destroyRequested = false;
    bool _dying = false;  // destruction hooks are running or ran
    std::shared_ptr<detail::Anchor> _anchor;
};

}  // namespace vxc::engine
