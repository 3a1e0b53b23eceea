/*
 * Plays the configured sound, or does nothing while no AudioManager instance exists.
 */
#include "core/SoundPlayer.h"

#include "core/AudioManager.h"

namespace vxc {

void SoundPlayer::PlaySound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(_soundType);
}

}  // namespace vxc
