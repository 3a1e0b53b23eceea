#pragma once
// AudioSource: plays one clip at a time on its object.
// - Play starts the clip from the beginning (restarting it when it plays) and records the
//   start in AudioLog; without a clip nothing plays. Stop ends it; Pause holds it where it
//   is (IsPlaying false) until UnPause.
// - The play position moves with game time times |pitch| every Update while the listener
//   is not paused; a clip that does not loop stops when the position reaches its length; a
//   looping one wraps round.
// - Disabling the source, or deactivating its object, stops it.
// - volume (0 to 1) and pitch (-3 to 3) are clamped; mute silences without stopping.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ui/AudioClip.h"

namespace vxc::engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip() const { return _clip; }
    // Changing the clip stops what plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    // Name of the mixer group the source outputs to ("" for the master).
    const std::string& outputGroup() const { return _outputGroup; }
    void SetOutputGroup(std::string group) { _outputGroup = std::move(group); }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(static_cast<double>(_time) / 1e6); }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    float _spatialBlend = 0.0f;
    std::string _outputGroup;
    bool _playOnAwake = false;
    bool _playing = false;
    bool _paused = false;
    std::int64_t _time = 0;  // microseconds
};

}  // namespace vxc::engine
