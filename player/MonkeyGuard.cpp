/*
 * Turns crashes, hangs and logged faults into reports. The constructor installs the signal
 * handlers, the sanitizer callback and the log sink, then starts the watchdog; the destructor
 * joins the watchdog before it removes the rest. Signals, sanitizer errors and hangs go to Report,
 * which prints the last screen and ends the process, while a logged fault waits in _fault for
 * TakeFault. The screen buffers and the saved handlers are file-wide because a signal handler
 * receives no object, which is why two guards cannot live together.
 */
#include "player/MonkeyGuard.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <utility>

#include "engine/Log.h"

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace vxc::player {

namespace {

// Searched for anywhere in an error's text, so they must follow the wording of the engine's log:
// an error matching none of them is no fault here.
constexpr std::array<const char*, 5> FAULT_TAGS = {
    "[Task] unobserved fault", "[Routine] ", "[MainThreadQueue] Drain: job threw",
    "[SceneManager] LoadSceneAsync: building", "[Engine] Quit: a quitting handler threw"};

// The screen a report shows: two buffers, the one in use named by `shownScreen`, so that a
// signal arriving while the other is written reads a whole text.
std::array<std::string, 2> screens;
std::atomic<int> shownScreen{0};

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer reports these itself, then dies through the death callback.
constexpr std::array<int, 1> FATAL_SIGNALS = {SIGABRT};
#else
constexpr std::array<int, 5> FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
std::array<struct sigaction, FATAL_SIGNALS.size()> previous{};

// write may take just part of the text, so the loop sends the rest. On an error it gives up, since
// Report must still reach _exit.
void WriteAll(const char* text, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(STDOUT_FILENO, text, size);
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Async-signal-safe: writes the reason and the last screen, ends the process.
[[noreturn]] void Report(const char* why) {
    // The leading newline keeps the report a comment of its own when the output broke off in the
    // middle of a line.
    WriteAll("\n# FAULT: ", 10);
    WriteAll(why, std::strlen(why));
    const char* shown = "; the screen last showed:\n";
    WriteAll(shown, std::strlen(shown));
    const std::string& screen = screens[static_cast<std::size_t>(shownScreen.load())];
    WriteAll(screen.data(), screen.size());
    ::_exit(1);
}

void OnSignal(int signal) {
    // No case needs a break, because Report does not return.
    switch (signal) {
        case SIGSEGV:
            Report("crash: segmentation fault (SIGSEGV)");
        case SIGBUS:
            Report("crash: bus error (SIGBUS)");
        case SIGFPE:
            Report("crash: arithmetic fault (SIGFPE)");
        case SIGILL:
            Report("crash: illegal instruction (SIGILL)");
        default:
            Report("crash: the process aborted (SIGABRT)");
    }
}

void OnSanitizerDeath() { Report("a sanitizer reported an error (see its report above or on stderr)"); }

// The steady clock, so that setting the system time cannot look like a hang.
long long NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool MonkeyGuard::IsFault(const std::string& message) {
    for (const char* tag : FAULT_TAGS)
        if (message.find(tag) != std::string::npos) return true;
    return false;
}

MonkeyGuard::MonkeyGuard(double hangSeconds) : _hangSeconds(hangSeconds), _lastBeatMillis(NowMillis()) {
    for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // The handler is dropped on entry, so a second crash of the same kind inside Report meets
        // the default action instead of starting another report.
        action.sa_flags = SA_RESETHAND;
        sigaction(FATAL_SIGNALS[i], &action, &previous[i]);
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(OnSanitizerDeath);
    _sink = engine::Debug::AddSink([this](const engine::LogEntry& entry) {
        if (entry.level != engine::LogLevel::Error || !IsFault(entry.message)) return;
        std::lock_guard lock(_mutex);
        if (_fault.empty()) _fault = entry.message;
    });
    // Started last, when the fields that Watch reads are set; the time to the first beat counts
    // from construction.
    _watchdog = std::thread([this] { Watch(); });
}

MonkeyGuard::~MonkeyGuard() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so that Watch cannot miss it between testing _stop and going to
        // sleep.
        _stop = true;
    }
    _wake.notify_all();
    _watchdog.join();
    engine::Debug::RemoveSink(_sink);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    for (std::size_t i = 0; i < FATAL_SIGNALS.size(); ++i) sigaction(FATAL_SIGNALS[i], &previous[i], nullptr);
}

void MonkeyGuard::Beat() { _lastBeatMillis.store(NowMillis()); }

void MonkeyGuard::SetScreen(const std::string& text) {
    // Flips between 0 and 1. Calls must come from one thread at a time, as two writers would
    // choose the same spare buffer.
    const int spare = 1 - shownScreen.load();
    screens[static_cast<std::size_t>(spare)] = text;
    shownScreen.store(spare);
}

std::string MonkeyGuard::TakeFault() {
    std::lock_guard lock(_mutex);
    return std::exchange(_fault, std::string());
}

void MonkeyGuard::Watch() {
    const auto hangMillis = static_cast<long long>(_hangSeconds * 1000);
    std::unique_lock lock(_mutex);
    // Wakes every 250 ms to compare, so a limit of 30 s is noticed up to about a quarter of a
    // second late.
    while (!_wake.wait_for(lock, std::chrono::milliseconds(250), [this] { return _stop; })) {
        if (NowMillis() - _lastBeatMillis.load() > hangMillis)
            Report("hang: the frame loop stopped moving");
    }
}

}  // namespace vxc::player
