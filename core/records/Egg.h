#pragma once
// One egg of the player: the species inside, its hatch chance and time, and whether it can be
// claimed. Plain data, constructed empty; every member is written (an empty optional as null),
// a missing key keeps the member's value, and null reads as no value.

#include <optional>
#include <string>
#include <tuple>

#include "core/records/Alien.h"
#include "platform/json/Field.h"

namespace vxc {

struct Egg {
    // The egg's id; names its hatch timer.
    std::string UID;
    // The species inside (an empty record when the server names none).
    vxc::Alien Alien;
    std::optional<bool> Success;
    // Whole seconds from now until the egg hatches, as decimal text; only a whole number above 0
    // means the egg is still hatching (the server may send "0", "" or other text).
    std::string HatchedAtSeconds;
    int HatchingChance = 0;
    // The hatched egg can be claimed.
    std::optional<bool> IsClaimable;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &Egg::UID),
                          Field("alien", &Egg::Alien),
                          Field("success", &Egg::Success),
                          Field("hatched_at_seconds", &Egg::HatchedAtSeconds),
                          Field("hatching_chance", &Egg::HatchingChance),
                          Field("is_claimable", &Egg::IsClaimable)};
    }
};

}  // namespace vxc
