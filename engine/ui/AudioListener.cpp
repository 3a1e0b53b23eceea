/*
 * Holds the volume and pause shared by all audio in one static state, which the setters change and
 * Reset replaces with a fresh default.
 */
#include "engine/ui/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace vxc::engine {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool pause = false;
};

ListenerState& State() {
    static ListenerState state;
    return state;
}

}  // namespace

float AudioListener::volume() { return State().volume; }
void AudioListener::SetVolume(float volume) {
    // NaN is caught first because clamp's comparisons would let it through.
    State().volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
bool AudioListener::pause() { return State().pause; }
void AudioListener::SetPause(bool pause) { State().pause = pause; }
void AudioListener::Reset() { State() = ListenerState{}; }

}  // namespace vxc::engine
