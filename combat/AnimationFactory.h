#pragma once
// AnimationFactory: the strategy that plays an attack data of a given AnimationType, a new one
// per call. EggLightning, ElectricPulse, Laser, PlasmaShot, PoisonSting, Venom, WaterCannon and
// Flamethrower have their own; every other type from 1 to 17 and 101 to 106 is played by the
// static strategy; None (and any other number) has none: nothing is played.

#include <memory>

#include "combat/IAnimationStrategy.h"
#include "core/assets/AnimationType.h"

namespace vxc {

class AnimationFactory {
public:
    std::unique_ptr<IAnimationStrategy> GetAnimationStrategy(AnimationType animationType) const;
};

}  // namespace vxc
