#pragma once
// The tiers of a trophy, lowest first. Travels by member name with the first letter lowered
// ("iron" ... "mythical"); read in any letter case or as its number.

#include <cstdint>

#include "platform/json/EnumTable.h"

namespace vxc {

enum class TrophyRarity : std::int32_t {
    None = 0,
    Iron = 1,
    Copper = 2,
    Steel = 3,
    Bronze = 4,
    Silver = 5,
    Gold = 6,
    Platinum = 7,
    Diamond = 8,
    Legendary = 9,
    Mythical = 10,
};

constexpr auto EnumMembers(TrophyRarity) {
    using enum TrophyRarity;
    return platform::json::EnumTable<TrophyRarity>({{None, "None"},
                                                    {Iron, "Iron"},
                                                    {Copper, "Copper"},
                                                    {Steel, "Steel"},
                                                    {Bronze, "Bronze"},
                                                    {Silver, "Silver"},
                                                    {Gold, "Gold"},
                                                    {Platinum, "Platinum"},
                                                    {Diamond, "Diamond"},
                                                    {Legendary, "Legendary"},
                                                    {Mythical, "Mythical"}});
}

}  // namespace vxc
