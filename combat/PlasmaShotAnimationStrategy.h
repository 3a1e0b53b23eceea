#pragma once
// PlasmaShotAnimationStrategy: A shot from the attacker, aimed and travelling to the defender during step 0,
// then destroyed.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class PlasmaShotAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
