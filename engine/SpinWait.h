#pragma once
// Short busy waits for a flag another thread is about to set: a hand-off that comes within
// microseconds then costs no thread wake-up. Any thread.

#include <atomic>
#include <chrono>

namespace vxc::engine {

// One step of a busy wait: tells the core it spins (a sleep or a yield would hand the core
// away for far longer than the wait).
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    asm volatile("yield");
#endif
}

// Spins until `flag` is set or `limit` has passed; true when it was seen set.
inline bool SpinUntilSet(const std::atomic<bool>& flag, std::chrono::steady_clock::duration limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!flag.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        SpinPause();
    }
    return true;
}

}  // namespace vxc::engine
