#pragma once
// AudioListener: the global output volume (0 to 1, clamped) and pause of all audio.
// Reset restores volume 1, unpaused.

namespace vxc::engine {

class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool pause);
    static void Reset();
};

}  // namespace vxc::engine
