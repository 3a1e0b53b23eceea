#pragma once
// VenomAnimationStrategy: Played exactly as the plasma shot.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class VenomAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
