#pragma once
// StaticAnimationStrategy: The effect stays on the defender: made at its world position as its child, placed
// at step 0's start by direction, scaled by direction; waits for its end. Serves every type without a
// strategy of its own.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class StaticAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
