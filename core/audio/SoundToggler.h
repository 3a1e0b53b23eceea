#pragma once
// SoundToggler: the mute button. Its image shows the off sprite exactly while the audio
// manager is muted (set when the toggler wakes, and after each toggle); ToggleSound flips the
// mute through AudioManager::SetVolume, which stores it.

#include "core/assets/Sprite.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace vxc {

class SoundToggler : public engine::Component {
public:
    // Designer-set; the image defaults to one on the toggler's own object.
    void SetSoundImage(engine::Ref<engine::Image> image) { _soundImage = std::move(image); }
    void SetSprites(Sprite soundOn, Sprite soundOff);

    void ToggleSound();

protected:
    void Awake() override;

private:
    void ShowState();

    engine::Ref<engine::Image> _soundImage;
    Sprite _soundOn;
    Sprite _soundOff;
};

}  // namespace vxc
