/*
 * Turns each move between scenes into a SceneLoader request paired with a music function.
 * Transition passes that function on as the load-done handler, so the old track plays until the
 * target scene is reported loaded. The set-up methods call the same functions directly, which
 * switches the music without a load.
 */
#include "core/flow/LoadSceneManager.h"

#include "core/audio/AudioManager.h"
#include "core/screens/ScreenManager.h"
#include "engine/Log.h"

namespace vxc {
namespace {

using Scenes = SceneLoader::Scenes;

void MenuMusic() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    if (audio->IsPlaying(SoundType::MusicMatch)) audio->Stop(SoundType::MusicMatch);
    if (!audio->IsPlaying(SoundType::MusicMenu)) audio->Play(SoundType::MusicMenu);
}

// Both other tracks are checked, because the match can follow either of them; MenuMusic leaves
// MusicLobby as it is.
void MatchMusic() {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    if (audio->IsPlaying(SoundType::MusicLobby)) audio->Stop(SoundType::MusicLobby);
    if (audio->IsPlaying(SoundType::MusicMenu)) audio->Stop(SoundType::MusicMenu);
    if (!audio->IsPlaying(SoundType::MusicMatch)) audio->Play(SoundType::MusicMatch);
}

// The music step runs even when this manager is gone by then: it only needs the audio.
void Transition(Scenes target, std::optional<Scenes> source, void (*musicStep)()) {
    SceneLoader::LoadScene(target, true, true, source, {}, [musicStep](Scenes) { musicStep(); });
}

}  // namespace

void LoadSceneManager::GoBootToMenu() { Transition(Scenes::MenuScene_Mobile, std::nullopt, MenuMusic); }

void LoadSceneManager::GoBootToTutorial() {
    // The source is the menu, not the boot scene, which stays loaded; if the menu is not loaded,
    // the unload does nothing.
    Transition(Scenes::TutorialCombatScene_Mobile, Scenes::MenuScene_Mobile, MatchMusic);
}

void LoadSceneManager::GoMenuToCombat() {
    Transition(Scenes::CombatScene_Mobile, Scenes::MenuScene_Mobile, MatchMusic);
}

void LoadSceneManager::GoCombatToMenu() {
    Transition(Scenes::MenuScene_Mobile, Scenes::CombatScene_Mobile, MenuMusic);
}

void LoadSceneManager::GoTutorialToMenu() {
    Transition(Scenes::MenuScene_Mobile, Scenes::TutorialCombatScene_Mobile, MenuMusic);
}

void LoadSceneManager::GoSplashToBoot() {
    engine::Debug::Log(LOG_SPLASH_TO_BOOT);
    // Single mode replaces the loaded scenes, so no source is named.
    SceneLoader::LoadScene(Scenes::BootScene, false, true);
}

void LoadSceneManager::SetUpMenuScene() { MenuMusic(); }

void LoadSceneManager::PlayAmbience() { MatchMusic(); }

void LoadSceneManager::SetUpMatchScene() { MatchMusic(); }

bool LoadSceneManager::IsSceneLoaded(SceneLoader::Scenes sceneToCheck) const {
    return SceneLoader::IsSceneLoaded(sceneToCheck);
}

void LoadSceneManager::Init() {
    ScreenManager* screens = ScreenManager::Instance();
    // Without a ScreenManager the device counts as no tablet and goes to the menu.
    if (screens && screens->IsTablet()) return;
    GoBootToMenu();
}

}  // namespace vxc
