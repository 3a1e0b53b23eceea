#pragma once
// MainMenuAudioHandler: the menu's music switching. PlayMenuMusic stops the match and lobby music
// where they play, then plays the menu music unless it plays; PlayMatchMusic stops the menu and
// lobby music, then plays the match music unless it plays. Without an AudioManager nothing sounds.

#include "core/audio/SoundType.h"

namespace vxc {

class MainMenuAudioHandler {
public:
    void PlayMenuMusic() const;
    void PlayMatchMusic() const;

    static void StopSound(SoundType sound);
    static void PlaySound(SoundType sound);
};

}  // namespace vxc
