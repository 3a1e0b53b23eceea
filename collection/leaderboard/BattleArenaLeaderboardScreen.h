#pragma once
// BattleArenaLeaderboardScreen: the arena season's leaderboard ("BAP") with the season's reward
// bands between the rows (each band once, before the first row whose rank reaches its first
// place) and a countdown to the season's end ("ENDS IN: ") or to the next season's start
// ("STARTS IN: "). The list is covered while no season runs or while the player has no place in
// it. When an arena timer ends, the screen reloads while arena timers remain and goes back to the
// main menu when none is left.
//
// Ranks or first places that are no whole number place no band.
//
// Template "BattleArenaLeaderboardScreen": root with "MyStatsText", "Rows", "NextPageButton",
// "EndsIn", "LockedLeaderboard" (with "LockedHeaderText") and "BackButton".

#include <vector>

#include "collection/leaderboard/LeaderboardScreenBase.h"
#include "core/gamedata/BattleArenaLeaderboardRewards.h"
#include "core/timers/Timer.h"
#include "engine/Event.h"

namespace vxc {

class BattleArenaLeaderboardScreen : public LeaderboardScreenBase {
public:
    static constexpr char TEMPLATE_NAME[] = "BattleArenaLeaderboardScreen";
    static constexpr char REWARD_TEMPLATE[] = "LeaderboardReward";
    static constexpr char TIMER_TEXT_STARTS_IN[] = "STARTS IN: ";
    static constexpr char TIMER_TEXT_ENDS_IN[] = "ENDS IN: ";
    static constexpr char LOCKED_HEADER_ENDS_IN[] = "PARTICIPATE IN THE BATTLE ARENA TO RANK";
    static constexpr char LOCKED_HEADER_STARTS_IN[] = "NEXT BATTLE ARENA COMING SOON";
    static constexpr char POINTS_SUFFIX[] = " BAP";
    static constexpr char SEASON_END_TIMER[] = "BattleArenaSeasonEnd";
    static constexpr char SEASON_START_TIMER[] = "BattleArenaSeasonStart";
    static constexpr char UPDATE_END_TEXT[] = "UpdateEndText";

    BattleArenaLeaderboardScreen();

    engine::Task<bool> FetchLeaderboardData(int page, int pageSize, std::string next) override;
    std::shared_ptr<LeaderboardData> GetLeaderboardData() const override;
    void SpawnRewards(const std::string& rank) override;
    std::string GetPointsSuffix() const override { return POINTS_SUFFIX; }
    engine::Task<void> Init() override;

    void UpdateEndText();
    void OnBattleArenaTimerEnded(const std::string& timerId);

    static void RegisterTemplate();
    // Builds the screen into `root`; used by its own template and by the global leaderboard.
    static BattleArenaLeaderboardScreen& Build(engine::GameObject& root);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetSeasonState();

    std::string _leaderboardRewardTemplate = REWARD_TEMPLATE;
    engine::Ref<engine::Text> _endsIn;
    engine::Ref<engine::GameObject> _lockedLeaderboardObject;
    engine::Ref<engine::Text> _lockedHeaderText;
    std::vector<std::size_t> _usedRewards;
    engine::Ref<Timer> _timer;
    std::string _timerText;
    engine::Subscription _arenaTimerEnded;
};

}  // namespace vxc
