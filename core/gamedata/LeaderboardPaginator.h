#pragma once
// One page of a leaderboard with the server's paging: the rows, the page numbers and the links
// to the neighbouring pages. Plain data, constructed empty; a missing key keeps the member's
// value.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/gamedata/LeaderboardResult.h"
#include "platform/json/Field.h"

namespace vxc {

struct LeaderboardPaginator {
    int Count = 0;
    // The complete address of the next page as the server gives it; none on the last page.
    std::optional<std::string> Next;
    // The same for the previous page; none on the first.
    std::optional<std::string> Previous;
    int Current = 0;
    int PageCount = 0;
    int PageSize = 0;
    std::string PageSizeQueryParam;
    std::string PageQueryParam;
    std::vector<LeaderboardResult> Results;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("count", &LeaderboardPaginator::Count),
                          Field("next", &LeaderboardPaginator::Next),
                          Field("previous", &LeaderboardPaginator::Previous),
                          Field("current", &LeaderboardPaginator::Current),
                          Field("pages_count", &LeaderboardPaginator::PageCount),
                          Field("page_size", &LeaderboardPaginator::PageSize),
                          Field("page_size_query_param", &LeaderboardPaginator::PageSizeQueryParam),
                          Field("page_query_param", &LeaderboardPaginator::PageQueryParam),
                          Field("results", &LeaderboardPaginator::Results)};
    }
};

}  // namespace vxc
