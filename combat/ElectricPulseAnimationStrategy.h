#pragma once
// ElectricPulseAnimationStrategy: A pulse that starts at the attacker and travels to the defender on its
// second step, then waits for the effect's end. Steps after the second are not played. Data of a
// single step plays that step and ends with it, leaving the effect to end itself.

#include "combat/AnimationStrategyBase.h"

namespace vxc {

class ElectricPulseAnimationStrategy : public AnimationStrategyBase {
public:
    engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                         engine::Transform& opponent, const AttackData& attackData) override;
};

}  // namespace vxc
