/*
 * Maps an animation type to a newly made strategy: eight types have a class of their own, and the
 * other numbers in two fixed ranges share the static one.
 */
#include "combat/AnimationFactory.h"

#include "combat/EggLightningAnimationStrategy.h"
#include "combat/ElectricPulseAnimationStrategy.h"
#include "combat/FlamethrowerAnimationStrategy.h"
#include "combat/LaserAnimationStrategy.h"
#include "combat/PlasmaShotAnimationStrategy.h"
#include "combat/PoisonStingAnimationStrategy.h"
#include "combat/StaticAnimationStrategy.h"
#include "combat/VenomAnimationStrategy.h"
#include "combat/WaterCannonAnimationStrategy.h"

namespace vxc {

// The caller owns the result and must test it for null. A strategy keeps the state of its running
// effect, so each effect needs its own object.
std::unique_ptr<IAnimationStrategy> AnimationFactory::GetAnimationStrategy(
    AnimationType animationType) const {
    switch (animationType) {
        case AnimationType::EggLightning:
            return std::make_unique<EggLightningAnimationStrategy>();
        case AnimationType::ElectricPulse:
            return std::make_unique<ElectricPulseAnimationStrategy>();
        case AnimationType::Laser:
            return std::make_unique<LaserAnimationStrategy>();
        case AnimationType::PlasmaShot:
            return std::make_unique<PlasmaShotAnimationStrategy>();
        case AnimationType::PoisonSting:
            return std::make_unique<PoisonStingAnimationStrategy>();
        case AnimationType::Venom:
            return std::make_unique<VenomAnimationStrategy>();
        case AnimationType::WaterCannon:
            return std::make_unique<WaterCannonAnimationStrategy>();
        case AnimationType::Flamethrower:
            return std::make_unique<FlamethrowerAnimationStrategy>();
        default:
            break;
    }
    const auto value = static_cast<int>(animationType);
    // Tested by number, so a type inside the ranges needs no case of its own. At this point 1, 17,
    // 101 and 106 get the static strategy, while 0, 18, 100 and 107 give null; a new type outside
    // the ranges needs a case above.
    if ((value >= 1 && value <= 17) || (value >= 101 && value <= 106)) {
        return std::make_unique<StaticAnimationStrategy>();
    }
    return nullptr;
}

}  // namespace vxc
