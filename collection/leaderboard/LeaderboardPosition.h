#pragma once
// LeaderboardPosition: one row of a leaderboard: "#rank" in the rank's colour (the designer's
// colour of that rank, else the default), the name and the score with the row's points suffix.
//
// Templates "LeaderboardPosition" (" PTS") and "BattleArenaLeaderboardPosition" (" BAP"): root
// with "PlayerPosition", "PlayerName" and "PlayerScore", 75 high.

#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

namespace vxc {

class LeaderboardPosition : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "LeaderboardPosition";
    static constexpr char ARENA_TEMPLATE_NAME[] = "BattleArenaLeaderboardPosition";

    void Init(int rank, const std::string& name, int score);

    static void RegisterTemplates();

private:
    engine::Ref<engine::Text> _playerPosition;
    engine::Ref<engine::Text> _playerName;
    engine::Ref<engine::Text> _playerScore;
    std::map<int, engine::Color> _positionColors;
    engine::Color _defaultColor = engine::Color::White();
    std::string _pointsSuffix;
};

}  // namespace vxc
