#pragma once
// PoisonStingAnimationStrategy: A sting from the attacker, pointed 135 degrees past the aim at every step,
// travelling to the defender during step 1 and destroyed after the last step.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class PoisonStingAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
