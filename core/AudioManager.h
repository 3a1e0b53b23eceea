#pragma once
// AudioManager (stand-in until the audio manager lands): the music and sound player the other
// managers call by SoundType. It keeps which sounds play and how often each was started, so
// callers can be checked for starting a track that already plays.

#include <map>

#include "core/SceneSingleton.h"
#include "core/SoundType.h"

namespace vxc {

class AudioManager : public SceneSingleton<AudioManager> {
public:
    explicit AudioManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    bool IsPlaying(SoundType sound) const;
    // Starts the sound from the beginning, also when it plays.
    void Play(SoundType sound);
    void Stop(SoundType sound);

    // How many times Play started the sound.
    int PlayCount(SoundType sound) const;

protected:
    void Init() override {}

private:
    std::map<SoundType, bool> _playing;
    std::map<SoundType, int> _plays;
};

}  // namespace vxc
