/*
 * Tracks sounds in two maps: Play sets the playing flag and raises the count, while Stop clears
 * only the flag.
 */
#include "core/AudioManager.h"

namespace vxc {

bool AudioManager::IsPlaying(SoundType sound) const {
    // Uses find because operator[] would add an entry, which a const method cannot do.
    auto it = _playing.find(sound);
    return it != _playing.end() && it->second;
}

void AudioManager::Play(SoundType sound) {
    _playing[sound] = true;
    ++_plays[sound];
}

void AudioManager::Stop(SoundType sound) { _playing[sound] = false; }

int AudioManager::PlayCount(SoundType sound) const {
    auto it = _plays.find(sound);
    return it == _plays.end() ? 0 : it->second;
}

}  // namespace vxc
