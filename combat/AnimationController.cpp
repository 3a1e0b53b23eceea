#include "combat/AnimationController.h"

#include <utility>

namespace vxc {

engine::Routine AnimationController::PlayAnimation(std::string, std::string, bool, bool, bool,
                                                   std::shared_ptr<MatchData>) {
    co_return;
}

engine::RoutineHandle AnimationController::StartAnimation(std::string alienName, std::string attackName,
                                                          bool isChallengerAttacking,
                                                          bool challengerHadDefense, bool opponentHadDefense,
                                                          std::shared_ptr<MatchData> matchData) {
    if (!IsActiveAndEnabled()) return {};
    return StartCoroutine(PlayAnimation(std::move(alienName), std::move(attackName), isChallengerAttacking,
                                        challengerHadDefense, opponentHadDefense, std::move(matchData)));
}

void AnimationController::StopAnimations() { StopAllCoroutines(); }

}  // namespace vxc
