/*
 * Passes the component's set sound to the audio manager, if there is one.
 */
#include "core/audio/SoundPlayer.h"

#include "core/audio/AudioManager.h"

namespace vxc {

void SoundPlayer::PlaySound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(_soundType);
}

}  // namespace vxc
