#pragma once
// In-memory caches of server state, never stored.

#include <string>
#include <vector>

#include "core/gamedata/DiscountData.h"

namespace vxc {

struct CachedAPIData {
    // The current match id; written only by MatchData.SetUid, with each non-empty id.
    std::string MatchUid;
    // Discounts applied since start, at most one per shop item (the discount popups replace
    // an entry of the same ShopItemId).
    std::vector<vxc::DiscountData> DiscountData;
};

}  // namespace vxc
