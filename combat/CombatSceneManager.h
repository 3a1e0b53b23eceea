#pragma once
// CombatSceneManager: sets a combat scene going. On the scene's main object beside
// CombatVisualsController and CombatEngine; its start-up runs once, before the object's first
// frame:
//
//   scene / record                                    what happens (requests)
//   tutorial scene                                    the tutorial record is built, combat starts
//                                                     with the tutorial flag, the player as challenger
//   tutorial record cannot be built (no alien)        error popup (TUTORIAL_UNAVAILABLE; the cause
//                                                     goes to the log), menu after 2 s of game time
//   live record in Challenger_ or Opponent_Surrender  one result fetch; storing it opens the
//                                                     popup (the visuals); combat does not start
//   ... and that fetch fails                          error popup, menu after 2 s; the visuals and
//                                                     the engine start but the engine stays still
//   stored surrender result of this match             the popup at once, no request, no combat
//   stored result of another match, or not a surrender  combat starts
//
// The scene chooses the tutorial (the tutorial combat scene is what the tutorial transition
// loads), never the in-memory onboarding flag: a stale flag must not turn a live match into the
// scripted one. Leaving goes through the scene's one exit (CombatSceneExit). Main thread only.

#include <memory>
#include <string>

#include "combat/CombatEngine.h"
#include "combat/CombatVisualsController.h"
#include "core/common/IAPICallback.h"
#include "core/match/MatchData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace vxc {

class CombatSceneManager : public engine::Component, public IAPICallback {
public:
    static constexpr char TUTORIAL_UNAVAILABLE[] = "The tutorial match could not start. Please try again later.";

    // Set by the scene builder: this is the tutorial combat scene.
    void SetTutorialScene(bool tutorialScene) { _tutorialScene = tutorialScene; }
    bool IsTutorialScene() const { return _tutorialScene; }

    // True when the match is over by surrender and its result popup is (being) shown.
    engine::Task<bool> PlayerSurrendered(std::shared_ptr<MatchData> matchData);

    void OnSuccess() override { _success = true; }
    // The error popup with the text, 2 s of game time, then the menu.
    void OnError(const std::string& errorMessage) override;

    // Done once start-up has started combat or decided not to.
    bool HasStartedUp() const { return _startedUp; }
    bool Success() const { return _success; }

protected:
    void Start() override;

private:
    engine::Task<void> StartUp();
    std::string MatchId(const MatchData& matchData) const;

    engine::Ref<CombatVisualsController> _combatVisualsController;
    engine::Ref<CombatEngine> _combatEngine;
    bool _success = false;
    bool _tutorialScene = false;
    bool _startedUp = false;
};

}  // namespace vxc
