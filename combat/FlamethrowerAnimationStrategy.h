#pragma once
// FlamethrowerAnimationStrategy: A flame between the two aliens, moved by step 0's AttackStartPosition and
// scaled by its AttackScale both ways, turned (180, 0, 90) when the local alien attacks; waits for its end.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class FlamethrowerAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
