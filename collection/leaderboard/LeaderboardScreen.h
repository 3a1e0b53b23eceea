#pragma once
// LeaderboardScreen: the global leaderboard ("PTS"). While an arena season runs or is scheduled
// it also offers the arena leaderboard as its second page.
//
// Template "LeaderboardScreen": root "LeaderboardScreen" with "MyStatsText", "Rows",
// "NextPageButton", "BattleArenaLeaderboardToggle" (switches to "ArenaPage", which holds a
// "BattleArenaLeaderboardScreen", and back), "PageIndex", "ArenaPage" and "BackButton".

#include "collection/leaderboard/LeaderboardScreenBase.h"

namespace vxc {

class LeaderboardScreen : public LeaderboardScreenBase {
public:
    static constexpr char TEMPLATE_NAME[] = "LeaderboardScreen";
    static constexpr char POINTS_SUFFIX[] = " PTS";

    engine::Task<bool> FetchLeaderboardData(int page, int pageSize, std::string next) override;
    std::shared_ptr<LeaderboardData> GetLeaderboardData() const override;
    void SpawnRewards(const std::string&) override {}
    std::string GetPointsSuffix() const override { return POINTS_SUFFIX; }
    engine::Task<void> Init() override;

    // Shows the arena page, or the global one again.
    void ToggleArenaPage();

    static void RegisterTemplate();

private:
    engine::Ref<engine::GameObject> _battleArenaLeaderboardToggle;
    engine::Ref<engine::GameObject> _pageIndexObject;
    engine::Ref<engine::GameObject> _arenaPage;
};

}  // namespace vxc
