#pragma once
// LeaderboardReward: a reward band between the rows of the arena leaderboard: its XP, points and
// eggs, each hidden when there is none.
//
// Template "LeaderboardReward": root with "XP", "Points", "Eggs" and "EggsBetter" (EggReward),
// 100 high.

#include "collection/leaderboard/EggReward.h"
#include "core/gamedata/BattleArenaLeaderboardRewards.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class LeaderboardReward : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "LeaderboardReward";
    static constexpr char XP_REWARD_SUFFIX[] = " XP";
    static constexpr char POINT_REWARD_SUFFIX[] = " PTS";

    void Init(const BattleArenaLeaderboardRewards& reward);

    static void RegisterTemplate();

private:
    engine::Ref<engine::Text> _xp;
    engine::Ref<engine::Text> _points;
    engine::Ref<EggReward> _eggs;
    engine::Ref<EggReward> _eggsBetter;
};

}  // namespace vxc
