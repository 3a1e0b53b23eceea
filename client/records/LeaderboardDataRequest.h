#pragma once
// The page asked of a leaderboard: {"page":2,"page_size":100}. The leaderboard fetches are GETs,
// which carry no body, so the server learns the page from the address alone.

#include <cstdint>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct LeaderboardDataRequest {
    std::int32_t Page = 0;
    std::int32_t PageSize = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("page", &LeaderboardDataRequest::Page),
                          Field("page_size", &LeaderboardDataRequest::PageSize)};
    }
};

}  // namespace vxc
