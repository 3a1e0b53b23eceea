#include "combat/CombatSceneExit.h"

#include "combat/TutorialManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/screens/ScreenManager.h"

namespace vxc {
namespace {

void Transition(bool tutorialScene) {
    // Leaving the tutorial scene, however it ends, ends the tutorial match: the next scene reads
    // the live record again (the alien detail, the reactions, the surrender).
    if (tutorialScene && TutorialManager::Exist()) TutorialManager::Instance()->IsTutorialEnabled = false;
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

engine::Routine CombatSceneExit::LeaveWithError(engine::Component& caller, bool tutorialScene,
                                                std::string errorMessage) {
    ScreenManager::ShowError(errorMessage);
    co_await engine::WaitForSeconds(ERROR_SECONDS);
    Leave(caller, tutorialScene);
}

}  // namespace vxc
