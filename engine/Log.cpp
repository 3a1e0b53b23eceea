/*
 * Delivers each log entry to standard error, when that is on, and then to the registered sinks, on
 * the thread that logged it. One registry, shared by the whole process, holds the sinks under a
 * mutex. LogCapture works through such a sink: it adds one on construction, removes it on
 * destruction and guards its entries with its own mutex.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace vxc::engine {
namespace {

struct SinkRegistry {
    std::mutex mutex;
    // Keyed by rising id, so sinks are called in the order they were added.
    std::map<int, Debug::Sink> sinks;
    int nextId = 1;
    std::atomic<bool> console{true};
};

SinkRegistry& Registry() {
    // Built on first use, so logging works even from another file's static initializer.
    static SinkRegistry registry;
    return registry;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    auto& registry = Registry();
    LogEntry entry{level, std::string(message)};
    if (registry.console) {
        // The entry's own copy is null-terminated, which a string_view need not be.
        std::fprintf(stderr, "%s%s\n", Prefix(level), entry.message.c_str());
    }
    std::vector<Sink> sinks;
    {
        // Sinks are copied out here and called after the lock is released, because a sink that
        // logs or adds a sink would otherwise lock this non-recursive mutex a second time.
        std::lock_guard lock(registry.mutex);
        for (auto& [id, sink] : registry.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(entry);
}

int Debug::AddSink(Sink sink) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    int id = registry.nextId++;
    registry.sinks.emplace(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    auto& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.sinks.erase(id);
}

void Debug::SetConsoleEnabled(bool enabled) { Registry().console = enabled; }

// The sink id is the last member, so the mutex and the entries exist before the first entry can
// arrive.
LogCapture::LogCapture()
    : _sinkId(Debug::AddSink([this](const LogEntry& entry) {
          std::lock_guard lock(_mutex);
          _entries.push_back(entry);
      })) {}

LogCapture::~LogCapture() { Debug::RemoveSink(_sinkId); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& entry : _entries)
        if (entry.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& entry : _entries)
        if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::Text() const {
    std::lock_guard lock(_mutex);
    std::string text;
    for (auto& entry : _entries) {
        text += Prefix(entry.level);
        text += entry.message;
        text += '\n';
    }
    return text;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace vxc::engine
