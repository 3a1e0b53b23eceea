/*
 * Flips the global mute and redraws the button from the manager's Muted(), keeping no mute flag of
 * its own that could drift.
 */
#include "core/audio/SoundToggler.h"

#include "core/audio/AudioManager.h"
#include "engine/GameObject.h"

namespace vxc {

void SoundToggler::SetSprites(Sprite soundOn, Sprite soundOff) {
    _soundOn = std::move(soundOn);
    _soundOff = std::move(soundOff);
    ShowState();
}

void SoundToggler::Awake() {
    if (!_soundImage) _soundImage = engine::Ref<engine::Image>(gameObject().GetComponent<engine::Image>());
    ShowState();
}

void SoundToggler::ToggleSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetVolume(!audio->Muted());
    // Must follow SetVolume, since the sprite is chosen from the updated flag.
    ShowState();
}

void SoundToggler::ShowState() {
    engine::Image* image = _soundImage.Get();
    if (image == nullptr) return;
    const AudioManager* audio = AudioManager::Instance();
    // Without a manager the sound counts as on.
    const bool muted = audio != nullptr && audio->Muted();
    image->SetSprite(muted ? _soundOff.Name : _soundOn.Name);
}

}  // namespace vxc
