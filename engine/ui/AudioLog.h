#pragma once
// AudioLog: the record of what started playing, for tests and the demo. Each Play of an
// AudioSource adds one entry with what was audible at that moment.

#include <string>
#include <vector>

namespace vxc::engine {

struct AudioLogEntry {
    std::string clip;    // clip name
    std::string source;  // path of the source's object
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    float listenerVolume = 1.0f;
    double time = 0.0;  // game time of the start
    // Whether the player could hear it: not muted and some volume through the listener.
    bool Audible() const { return !mute && volume > 0.0f && listenerVolume > 0.0f; }
};

class AudioLog {
public:
    static const std::vector<AudioLogEntry>& Entries();
    // How many times the clip started.
    static int Count(const std::string& clip);
    static void Clear();
    static void Add(AudioLogEntry entry);
};

}  // namespace vxc::engine
