#pragma once
// One way of playing an attack effect between the two aliens. `challenger` is always the local
// player's alien, `opponent` the other one; `isChallengerAttacking` tells the direction. The
// routine ends when the effect is over.

#include "core/assets/AttackData.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace vxc {

class IAnimationStrategy {
public:
    virtual ~IAnimationStrategy() = default;
    virtual engine::Routine Play(bool isChallengerAttacking, engine::Transform& challenger,
                                 engine::Transform& opponent, const AttackData& attackData) = 0;
};

}  // namespace vxc
