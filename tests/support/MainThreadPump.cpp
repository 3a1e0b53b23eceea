/*
 * Alternates draining the queue with testing the condition, all against one fixed deadline.
 */
#include "tests/support/MainThreadPump.h"

#include "engine/MainThreadQueue.h"

namespace vxc::testing {

bool PumpMainThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto& queue = engine::MainThreadQueue::Instance();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        queue.Drain();
        if (done()) return true;
        auto now = std::chrono::steady_clock::now();
        // Tested after done(), so even a zero timeout drains and checks once.
        if (now >= deadline) return false;
        // Rounds down: 0.4 ms left becomes 0.
        queue.WaitForWork(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    }
}

}  // namespace vxc::testing
