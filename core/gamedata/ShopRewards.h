#pragma once
// One page of the shop items granted to the player, with the server's paging as in a leaderboard
// page. Plain data, constructed empty; a missing key keeps the member's value.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/gamedata/ShopReward.h"
#include "platform/json/Field.h"

namespace vxc {

struct ShopRewards {
    int Count = 0;
    int Current = 0;
    int PageCount = 0;
    int PageSize = 0;
    // The complete addresses of the neighbouring pages; none at either end.
    std::optional<std::string> Next;
    std::optional<std::string> Previous;
    std::string PageSizeQueryParam;
    std::string PageQueryParam;
    std::vector<ShopReward> Results;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("count", &ShopRewards::Count),
                          Field("current", &ShopRewards::Current),
                          Field("pages_count", &ShopRewards::PageCount),
                          Field("page_size", &ShopRewards::PageSize),
                          Field("next", &ShopRewards::Next),
                          Field("previous", &ShopRewards::Previous),
                          Field("page_size_query_param", &ShopRewards::PageSizeQueryParam),
                          Field("page_query_param", &ShopRewards::PageQueryParam),
                          Field("results", &ShopRewards::Results)};
    }
};

}  // namespace vxc
