#pragma once
// AnimationController: plays one action of a match (an attack, or the local player's defence)
// on the two alien sprites of the combat scene. In its names "challenger" is the local player's
// alien and "opponent" the other one, whichever side of the match record the player holds.
//
// PlayAnimation is the routine of one whole action; StartAnimation runs it on this controller
// and hands back its handle, which runs until the action has played (an empty handle when
// nothing plays). StopAnimations ends every action playing. Main thread only.

#include <memory>
#include <string>

#include "core/match/MatchData.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace vxc {

class AnimationController : public engine::Component {
public:
    static constexpr char ATTACK_NAME_FIRST[] = "first";
    static constexpr char ATTACK_NAME_SECOND[] = "second";
    static constexpr char ATTACK_NAME_SPECIAL[] = "special";
    static constexpr char ATTACK_NAME_DEFENSE[] = "defense";

    // alienName: the acting alien's species as the match record names it; attackName: one of
    // the four names above; isChallengerAttacking: the local player's alien acts; the defence
    // flags: whether the record's challenger side and opponent side defended in this turn.
    virtual engine::Routine PlayAnimation(std::string alienName, std::string attackName,
                                          bool isChallengerAttacking, bool challengerHadDefense,
                                          bool opponentHadDefense, std::shared_ptr<MatchData> matchData);

    engine::RoutineHandle StartAnimation(std::string alienName, std::string attackName,
                                         bool isChallengerAttacking, bool challengerHadDefense,
                                         bool opponentHadDefense, std::shared_ptr<MatchData> matchData);
    virtual void StopAnimations();
};

}  // namespace vxc
