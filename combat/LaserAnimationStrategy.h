#pragma once
// LaserAnimationStrategy: A beam between the two aliens, aimed at the defender, scaled by step 0's
// AttackScale both ways; waits for its end.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class LaserAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
