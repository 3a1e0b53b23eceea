#pragma once
// AudioManager: the one music and sound-effect player, kept across scenes, playing by
// SoundType.
//
// - Designer values: the sound list, the mixer group every channel outputs to, and the sounds
//   whose channels loop. A manager made without them (the usual case: Instance() creates it)
//   reads them from the asset "AudioManager" and the clip lengths from the asset "AudioClips";
//   an asset that cannot be read is logged and leaves the manager silent.
// - Init (once, at creation): for each sound in order, NumberOfSource channels (AudioSource
//   components on the manager's object), not playing, looping exactly when listed, with the
//   sound's clip, volume, pitch, spatial blend and the mixer group.
// - Play: None, or a type without a configured sound, plays nothing. Otherwise the first
//   channel of the first matching sound that is not playing starts; when all play, the first
//   one restarts. Stop stops every channel of that sound; IsPlaying: whether any plays.
// - SetVolume(mute): the global mute. The listener volume becomes 0 (muted) or 1, silencing
//   music and effects alike; the live "UserSettings" record gets IsMusicOn = !mute with the
//   stored DiscountPopupNoticeTurnedOff (read afresh), and is saved.
// - Start applies the stored setting: SetVolume(!IsMusicOn), so a muted player stays muted
//   after a restart, and a fresh install starts unmuted.
// Main thread only.

#include <map>
#include <string>
#include <vector>

#include "core/audio/Sound.h"
#include "core/audio/SoundType.h"
#include "core/flow/SceneSingleton.h"

namespace vxc {

class AudioManager : public SceneSingleton<AudioManager> {
public:
    static constexpr char ASSET_NAME[] = "AudioManager";
    static constexpr char CLIPS_ASSET_NAME[] = "AudioClips";
    static constexpr char LOG_ASSET_FAILED[] = "[AudioManager] Init: the sound list could not be read: ";

    // The sound list from the assets.
    explicit AudioManager(bool keepAcrossScenes = true);
    // Designer-given sound list.
    AudioManager(std::vector<Sound> sounds, std::string mixer, std::vector<SoundType> loopingSounds,
                 bool keepAcrossScenes = true);

    void Play(SoundType name);
    void Stop(SoundType name);
    bool IsPlaying(SoundType name) const;
    void SetVolume(bool mute);
    bool Muted() const { return _muted; }

    const std::vector<Sound>& Sounds() const { return _sounds; }
    // How many times Play started the sound (for the scene flow's checks).
    int PlayCount(SoundType name) const;

protected:
    void Init() override;
    void Start() override;

private:
    // The first configured sound of that type, or null.
    const Sound* Find(SoundType name) const;
    void LoadFromAssets();

    std::vector<Sound> _sounds;
    std::string _mixer;
    std::vector<SoundType> _loopingSounds;
    bool _fromAssets;
    bool _muted = false;
    std::map<SoundType, int> _plays;
};

}  // namespace vxc
