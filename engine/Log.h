#pragma once
// Engine log: info, warning and error lines that go to every registered sink.
// The console sink is on by default; tests add a LogCapture to read what was logged.
// Nothing may log a password, a code or a token: callers pass only safe text.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vxc::engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveSink. Sinks may be called from any thread.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Turns the standard-error sink on or off (on by default).
    static void SetConsoleEnabled(bool enabled);
};

// Collects every entry logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // True when some entry (of the level, when given) contains the text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // Every message joined by new lines, for failure output.
    std::string Text() const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    int _sinkId;
};

}  // namespace vxc::engine
