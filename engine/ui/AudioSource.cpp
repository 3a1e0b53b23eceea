/*
 * Simulates playback by moving a position in whole microseconds; no sound is produced here. Play
 * resets the position and logs the start, Update moves it on and wraps or stops it at the clip's
 * end, and disabling goes through Stop.
 */
#include "engine/ui/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/AudioListener.h"
#include "engine/ui/AudioLog.h"
#include "engine/ui/UI.h"

namespace vxc::engine {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Compares the pointers before the new one is moved in; setting the same clip again lets it
    // play on.
    if (clip != _clip) Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    _pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::isnan(blend) ? 0.0f : std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::Play() {
    if (!_clip) return;
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("[AudioSource] Play: " + UI::PathOf(gameObject()) + " is not active and enabled");
        return;
    }
    _playing = true;
    _paused = false;
    _time = 0;
    AudioLogEntry entry;
    entry.clip = _clip->Name();
    entry.source = UI::PathOf(gameObject());
    entry.volume = _volume;
    entry.pitch = _pitch;
    entry.loop = _loop;
    entry.mute = _mute;
    entry.listenerVolume = AudioListener::volume();
    // Without a running engine there is no game time to ask for, so the start is logged at 0.
    entry.time = Engine::HasCurrent() ? Time::time() : 0.0;
    AudioLog::Add(std::move(entry));
}

void AudioSource::Stop() {
    _playing = false;
    _paused = false;
    _time = 0;
}

void AudioSource::Pause() {
    // Pausing a stopped source does nothing.
    if (_playing) _paused = true;
}

void AudioSource::UnPause() { _paused = false; }

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::Update() {
    if (!IsPlaying() || AudioListener::pause() || !_clip) return;
    // The sign of the pitch is dropped, so -1 moves forward like 1, and 0 stands still. At pitch
    // 1.5 a frame of 16667 microseconds adds 25001 (25000.5 rounded).
    _time += static_cast<std::int64_t>(
        std::llround(static_cast<double>(Time::deltaTimeMicros()) * std::fabs(_pitch)));
    std::int64_t length = SecondsToMicros(_clip->Length());
    if (_time < length) return;
    // The length check keeps the modulo from dividing by zero; a looping clip of length 0 stops
    // instead.
    if (_loop && length > 0) {
        // Keeps the overshoot, even over several rounds: 2300000 in a clip of 1000000 goes on at
        // 300000.
        _time %= length;
    } else {
        Stop();
    }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace vxc::engine
