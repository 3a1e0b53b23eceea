#pragma once
// The player's aliens, as the aliens fetch returns them: {"owned_aliens": [...],
// "aliens_slots": n}. Constructed with an empty list; a missing key keeps the member's value.

#include <tuple>
#include <vector>

#include "core/records/OwnedAlien.h"
#include "platform/json/Field.h"

namespace vxc {

struct AlienData {
    std::vector<OwnedAlien> Aliens;
    // How many aliens the player may own.
    int MaxAliens = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("owned_aliens", &AlienData::Aliens),
                          Field("aliens_slots", &AlienData::MaxAliens)};
    }
};

}  // namespace vxc
