#pragma once
// Music and sound effects. Designer assets store these by number; the numbers do not follow
// the groups, so never renumber or reorder.

#include <cstdint>

namespace vxc {

enum class SoundType : std::int32_t {
    None = 0,
    ThemeAlien = 1,
    MusicElevator = 2,
    MusicLobby = 3,
    MusicMatch = 4,
    MusicMenu = 5,
    SFXButtonPress = 6,
    SFXEndWin = 7,
    SFXEndLoss = 8,
    SFXBeamAttack = 9,
    SFXBiteAttack = 10,
    SFXClawAttack = 11,
    SFXCloudAttack = 12,
    SFXPlasmaAttack = 13,
    SFXSlashAttack = 14,
    SFXWaterCannonAttack = 15,
    SFXWhipAttack = 16,
    SFXEggLightning = 17,
    SFXExplode = 18,
    SFXDefense = 19,
    SFXPummel = 20,
    SFXElectroPulse = 21,
    SFXVenom = 22,
    SFXPoisonSting = 23,
    SFXMatchFound = 24,
    SFXMatchFoundCountdown = 25,
    SFXFlamethrower = 26,
    SFXSlap = 27,
};

}  // namespace vxc
