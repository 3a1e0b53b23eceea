#pragma once
// WaterCannonAnimationStrategy: Placed as the laser; waits step 0, then for the effect's end.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class WaterCannonAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
