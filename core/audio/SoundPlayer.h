#pragma once
// SoundPlayer: plays its designer-set sound; bound to buttons.

#include "core/audio/SoundType.h"
#include "engine/Component.h"

namespace vxc {

class SoundPlayer : public engine::Component {
public:
    void SetSoundType(SoundType soundType) { _soundType = soundType; }
    SoundType soundType() const { return _soundType; }

    // AudioManager::Play with the set sound.
    void PlaySound();

private:
    SoundType _soundType = SoundType::None;
};

}  // namespace vxc
