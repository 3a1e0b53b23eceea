#pragma once
// CombatSceneExit: the one way out of a combat scene to the menu. The scene start-up, the
// engine, the visuals and the result popup's close button all leave through it; the first
// call starts the transition and every later one is ignored, so a scene never asks twice. The
// tutorial combat scene leaves with GoTutorialToMenu (GoCombatToMenu would leave it loaded
// under the menu), the live one with GoCombatToMenu.
//
// A component on the scene's main object, set up by the scene builder; it dies with the scene,
// so the next scene leaves anew. Main thread only.

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace vxc {

class CombatSceneExit : public engine::Component {
public:
    // Game-time seconds the error popup shows before LeaveWithError leaves.
    static constexpr double ERROR_SECONDS = 2.0;

    void SetTutorialScene(bool tutorialScene) { _tutorialScene = tutorialScene; }
    bool IsTutorialScene() const { return _tutorialScene; }
    bool HasLeft() const { return _left; }

    // Starts the scene's transition to the menu, once.
    void GoToMenu();

    // Leaves through the exit on `caller`'s object; a caller without one (a part used outside
    // the scene) goes straight to the transition of its kind of scene.
    static void Leave(engine::Component& caller, bool tutorialScene);
    // The error popup with the text, ERROR_SECONDS of game time, then Leave; run on `caller`.
    static engine::Routine LeaveWithError(engine::Component& caller, bool tutorialScene,
                                          std::string errorMessage);

private:
    bool _tutorialScene = false;
    bool _left = false;
};

}  // namespace vxc
