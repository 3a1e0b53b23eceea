#pragma once
// Runs main-thread work posted by worker threads (HTTP replies, document snapshots) until a
// condition holds, waiting on the queue rather than sleeping. For tests without an Engine.

#include <chrono>
#include <functional>

namespace vxc::testing {

// True when `done` held before `timeout` passed.
bool PumpMainThreadUntil(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace vxc::testing
