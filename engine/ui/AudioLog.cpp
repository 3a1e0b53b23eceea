/*
 * Keeps one growing list of started sounds, in the order they were added, until Clear empties it.
 */
#include "engine/ui/AudioLog.h"

#include <algorithm>

namespace vxc::engine {
namespace {

std::vector<AudioLogEntry>& Log() {
    static std::vector<AudioLogEntry> entries;
    return entries;
}

}  // namespace

// This is the live list, not a copy: a later Add or Clear can invalidate references to its
// elements.
const std::vector<AudioLogEntry>& AudioLog::Entries() { return Log(); }

int AudioLog::Count(const std::string& clip) {
    return static_cast<int>(
        std::count_if(Log().begin(), Log().end(), [&](const auto& e) { return e.clip == clip; }));
}

void AudioLog::Clear() { Log().clear(); }
void AudioLog::Add(AudioLogEntry entry) { Log().push_back(std::move(entry)); }

}  // namespace vxc::engine
