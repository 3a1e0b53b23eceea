#pragma once
// The player's eggs and incubator, as the eggs fetch returns them. Constructed empty: both lists
// none (a reply may leave either out or send null), numbers 0, no EggWrapper. A missing key keeps
// the member's value; every member is written, none as null.

#include <optional>
#include <tuple>
#include <vector>

#include "core/records/Egg.h"
#include "core/records/EggWrapper.h"
#include "platform/json/Field.h"

namespace vxc {

struct EggData {
    // Eggs not yet incubating.
    std::optional<std::vector<Egg>> EggsAvailable;
    // Eggs in the incubator.
    std::optional<std::vector<Egg>> EggsProgress;
    int TotalIncubatorSlots = 0;
    int TotalExtraIncubatorSlots = 0;
    // The egg rewarded for a referral code, kept for the referral-completed popup. The eggs reply
    // never carries it (it travels under the member's own name "EggWrapper"), so the next eggs
    // fetch, which replaces the whole record, drops it.
    std::optional<vxc::EggWrapper> EggWrapper;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("eggs_available", &EggData::EggsAvailable),
                          Field("eggs_progress", &EggData::EggsProgress),
                          Field("total_incubator_slots", &EggData::TotalIncubatorSlots),
                          Field("total_extra_incubator_slots", &EggData::TotalExtraIncubatorSlots),
                          Field("EggWrapper", &EggData::EggWrapper)};
    }
};

}  // namespace vxc
