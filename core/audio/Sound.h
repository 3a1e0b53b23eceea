#pragma once
// Sound: one configured sound of the AudioManager (designer data): which SoundType it is, its
// clip, how it plays, and how many playback channels it gets so that it can overlap itself.
// `source` is filled by AudioManager::Init, in creation order.

#include <memory>
#include <vector>

#include "core/audio/SoundType.h"
#include "engine/Ref.h"
#include "engine/ui/AudioClip.h"
#include "engine/ui/AudioSource.h"

namespace vxc {

struct Sound {
    SoundType name = SoundType::None;
    std::shared_ptr<const engine::AudioClip> clip;
    float volume = 1.0f;        // 0 to 1
    float pitch = 1.0f;         // 0.1 to 3
    float SpatialBlend = 0.0f;  // 0 flat 2D to 1 fully 3D
    int NumberOfSource = 1;
    std::vector<engine::Ref<engine::AudioSource>> source;
};

}  // namespace vxc
