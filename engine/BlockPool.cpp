#include "engine/BlockPool.h"

#include <atomic>
#include <thread>

namespace vxc::engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool USE_HEAP = true;
#else
constexpr bool USE_HEAP = false;
#endif

constexpr std::size_t STEP = 16;  // the heap's alignment, so every block keeps it
constexpr std::size_t CLASSES = BlockPool::MAX_SIZE / STEP;
constexpr std::size_t SLAB_BYTES = 32 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* next = nullptr;  // uncarved rest of the newest slab
    char* end = nullptr;
};

struct Pool {
    std::atomic_flag busy;
    SizeClass classes[CLASSES];
};

// Constant-initialised and trivially destructible: usable from any static constructor or
// destructor. Slabs are never returned, so nothing needs tearing down.
constinit Pool g_pool;

class Lock {
public:
    Lock() {
        while (g_pool.busy.test_and_set(std::memory_order_acquire)) {
            while (g_pool.busy.test(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    ~Lock() { g_pool.busy.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / STEP; }

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (USE_HEAP || size > MAX_SIZE) return ::operator new(size);
    std::size_t index = ClassOf(size);
    std::size_t blockBytes = (index + 1) * STEP;
    {
        Lock lock;
        SizeClass& sizeClass = g_pool.classes[index];
        if (FreeBlock* block = sizeClass.free) {
            sizeClass.free = block->next;
            return block;
        }
        if (sizeClass.next && sizeClass.next + blockBytes <= sizeClass.end) {
            void* block = sizeClass.next;
            sizeClass.next += blockBytes;
            return block;
        }
    }
    // A new slab, allocated outside the lock (two threads racing here waste part of one).
    char* slab = static_cast<char*>(::operator new(SLAB_BYTES / blockBytes * blockBytes));
    Lock lock;
    SizeClass& sizeClass = g_pool.classes[index];
    sizeClass.next = slab + blockBytes;
    sizeClass.end = slab + SLAB_BYTES / blockBytes * blockBytes;
    return slab;
}

void BlockPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (USE_HEAP || size > MAX_SIZE) {
        ::operator delete(block);
        return;
    }
    Lock lock;
    SizeClass& sizeClass = g_pool.classes[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = sizeClass.free;
    sizeClass.free = freed;
}

}  // namespace vxc::engine::detail
