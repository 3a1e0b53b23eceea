#pragma once
// Where an arena background belongs. Travels by member name with the first letter lowered
// ("profiles", "open_Universe", "battle_Arenas"); read in any letter case or as its number.

#include <cstdint>

#include "platform/json/EnumTable.h"

namespace vxc {

enum class ArenaCollectibleCategory : std::int32_t {
    None = 0,
    Profiles = 1,
    Open_Universe = 2,
    Battle_Arenas = 3,
};

constexpr auto EnumMembers(ArenaCollectibleCategory) {
    using enum ArenaCollectibleCategory;
    return platform::json::EnumTable<ArenaCollectibleCategory>({{None, "None"},
                                                                {Profiles, "Profiles"},
                                                                {Open_Universe, "Open_Universe"},
                                                                {Battle_Arenas, "Battle_Arenas"}});
}

}  // namespace vxc
