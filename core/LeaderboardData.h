#pragma once
// A leaderboard page. Only its identity is used so far; its members come with the leaderboard fetch.

namespace vxc {

struct LeaderboardData {};

}  // namespace vxc
