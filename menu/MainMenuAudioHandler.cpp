/*
 * Switches music by asking the AudioManager first: a stop acts only on a sound that plays, a start
 * only on one that does not. Calling PlayMenuMusic twice therefore leaves the running track alone
 * instead of starting it over.
 */
#include "menu/MainMenuAudioHandler.h"

#include "core/audio/AudioManager.h"

namespace vxc {

void MainMenuAudioHandler::StopSound(SoundType sound) {
    AudioManager* audio = AudioManager::Instance();
    if (audio != nullptr && audio->IsPlaying(sound)) audio->Stop(sound);
}

void MainMenuAudioHandler::PlaySound(SoundType sound) {
    AudioManager* audio = AudioManager::Instance();
    if (audio != nullptr && !audio->IsPlaying(sound)) audio->Play(sound);
}

void MainMenuAudioHandler::PlayMenuMusic() const {
    StopSound(SoundType::MusicMatch);
    StopSound(SoundType::MusicLobby);
    PlaySound(SoundType::MusicMenu);
}

void MainMenuAudioHandler::PlayMatchMusic() const {
    StopSound(SoundType::MusicMenu);
    StopSound(SoundType::MusicLobby);
    PlaySound(SoundType::MusicMatch);
}

}  // namespace vxc
