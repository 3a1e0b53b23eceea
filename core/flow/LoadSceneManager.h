#pragma once
// LoadSceneManager: moves the client between its scenes and switches the music to match.
//
// Every transition loads its target additively on top of the boot scene, makes it active and
// unloads its source (see SceneLoader.h for the timeline and the queueing of requests made
// during a load). When the target's load is reported done, the transition's music step runs:
//
//   GoBootToMenu      MenuScene_Mobile            source none                SetUpMenuScene
//   GoBootToTutorial  TutorialCombatScene_Mobile  source MenuScene_Mobile    PlayAmbience
//   GoMenuToCombat    CombatScene_Mobile          source MenuScene_Mobile    PlayAmbience
//   GoCombatToMenu    MenuScene_Mobile            source CombatScene_Mobile  SetUpMenuScene
//   GoTutorialToMenu  MenuScene_Mobile            source TutorialCombatScene_Mobile  SetUpMenuScene
//   GoSplashToBoot    BootScene, single mode, no music step
//
// The music steps never restart a track that already plays. Init (once, on the boot scene's
// manager) goes to the menu unless the device is a tablet, which stays in the boot scene.

#include "core/flow/SceneLoader.h"
#include "core/flow/SceneSingleton.h"

namespace vxc {

class LoadSceneManager : public SceneSingleton<LoadSceneManager> {
public:
    static constexpr const char* LOG_SPLASH_TO_BOOT = "[LoadSceneManager] in go splash to boot";

    explicit LoadSceneManager(bool keepAcrossScenes = true) : SceneSingleton(keepAcrossScenes) {}

    void GoBootToMenu();
    void GoBootToTutorial();
    void GoMenuToCombat();
    void GoCombatToMenu();
    void GoTutorialToMenu();
    void GoSplashToBoot();

    // Stops MusicMatch if it plays; starts MusicMenu unless it plays.
    void SetUpMenuScene();
    // Stops MusicLobby and MusicMenu if they play; starts MusicMatch unless it plays.
    void PlayAmbience();
    void SetUpMatchScene();

    bool IsSceneLoaded(SceneLoader::Scenes sceneToCheck) const;

protected:
    void Init() override;
};

}  // namespace vxc
