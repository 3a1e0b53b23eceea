#include "combat/CombatSceneExit.h"

#include "core/flow/LoadSceneManager.h"

namespace vxc {
namespace {

void Transition(bool tutorialScene) {
    LoadSceneManager* scenes = LoadSceneManager::Instance();
    if (!scenes) return;
    if (tutorialScene) {
        scenes->GoTutorialToMenu();
    } else {
        scenes->GoCombatToMenu();
    }
}

}  // namespace

void CombatSceneExit::GoToMenu() {
    if (_left) return;
    _left = true;
    Transition(_tutorialScene);
}

void CombatSceneExit::Leave(engine::Component& caller, bool tutorialScene) {
    if (auto* exit = caller.GetComponent<CombatSceneExit>()) {
        exit->GoToMenu();
        return;
    }
    Transition(tutorialScene);
}

}  // namespace vxc
