#pragma once
// MonkeyGuard: what the random player watches for beyond the screen, while it lives:
// - a crash (a fatal signal) or a sanitizer's report: the last screen is printed and the
//   process ends with exit status 1;
// - a hang: a watchdog thread ends the process the same way when the frame loop has not moved
//   (Beat) for `hangSeconds`;
// - a fault that reached the top of a task, a routine or a job of the main-thread queue: the
//   engine logs it as an error, and TakeFault hands it over.
// At most one guard lives at a time.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace vxc::player {

class MonkeyGuard {
public:
    explicit MonkeyGuard(double hangSeconds);
    ~MonkeyGuard();
    MonkeyGuard(const MonkeyGuard&) = delete;
    MonkeyGuard& operator=(const MonkeyGuard&) = delete;

    // The frame loop moved.
    void Beat();
    // What a crash or a hang report shows as the screen (already written as comment lines).
    void SetScreen(const std::string& text);
    // The first fault logged since the last call; "" when none.
    std::string TakeFault();

    // Whether an engine log line reports a fault that reached the top.
    static bool IsFault(const std::string& message);

private:
    void Watch();

    double _hangSeconds;
    std::atomic<long long> _lastBeatMillis;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::string _fault;
    int _sink = -1;
    std::thread _watchdog;
};

}  // namespace vxc::player
