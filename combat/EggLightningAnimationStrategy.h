#pragma once
// EggLightningAnimationStrategy: The effect starts on the attacker, travels to the defender during step 1 and
// is destroyed after the last step.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class EggLightningAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
