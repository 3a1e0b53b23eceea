#pragma once
// Internal: free lists of small blocks for the engine's per-object bookkeeping (objects,
// components, transforms, the anchors behind Refs, component lists, invocables, routine and
// invocation records, routine frames).
//
// Blocks are carved from slabs that are kept for the life of the process and go back to a
// list per size when released. So creating and destroying many objects neither splits nor
// coalesces heap chunks: the heap's deferred coalescing of many small frees otherwise falls
// on whichever frame next releases a large buffer, and makes destroying N objects cost more
// per object as N grows. Any thread may allocate and release. Sizes above MAX_SIZE, over-
// aligned types, and builds with the address sanitizer (so that it still sees every block)
// use the heap.

#include <cstddef>
#include <limits>
#include <new>

namespace vxc::engine::detail {

class BlockPool {
public:
    static constexpr std::size_t MAX_SIZE = 512;

    static void* Allocate(std::size_t size);
    // `size` is the size that was asked of Allocate.
    static void Release(void* block, std::size_t size) noexcept;
};

// A standard allocator over BlockPool, for containers and allocate_shared.
template <class T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
        } else {
            return static_cast<T*>(BlockPool::Allocate(count * sizeof(T)));
        }
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete(block, std::align_val_t(alignof(T)));
        } else {
            BlockPool::Release(block, count * sizeof(T));
        }
    }

    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace vxc::engine::detail
