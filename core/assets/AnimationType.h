#pragma once
// The kind of an attack effect: which animation strategy plays it. Designer assets store it by
// number; the numbers are fixed, never renumber.

#include <cstdint>

namespace vxc {

enum class AnimationType : std::int32_t {
    None = 0,
    Bite = 1,
    Defense = 2,
    EggLightning = 3,
    ElectricPulse = 4,
    Explode = 5,
    FuryClaw = 6,
    Laser = 7,
    PlasmaShot = 8,
    PoisonSting = 9,
    Pummel = 10,
    Slash = 11,
    SporeCloud = 12,
    Venom = 13,
    WaterCannon = 14,
    Whip = 15,
    Flamethrower = 16,
    Slap = 17,
    typeElectric = 101,
    typeFire = 102,
    typeGrass = 103,
    typePoison = 104,
    typePsychic = 105,
    typeWater = 106,
};

}  // namespace vxc
