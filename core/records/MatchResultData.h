#pragma once
// The result of the player's last match, as the match-result fetch returns it. Constructed empty
// (false, 0, empty texts, no egg, no alien, no task lists); the egg, the alien and the task lists
// may be left out or null, which reads as no value. Every member is written, none as null.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/gamedata/TaskData.h"
#include "core/records/Alien.h"
#include "core/records/Egg.h"
#include "platform/json/Field.h"

namespace vxc {

struct MatchResultData {
    bool Won = false;
    bool BetWon = false;
    int BetWonAmount = 0;
    // The match ended by a surrender.
    bool Surrender = false;
    bool NotAccepted = false;
    // The egg found in the match.
    std::optional<vxc::Egg> Egg;
    // The alien that now needs healing.
    std::optional<vxc::Alien> Alien;
    // Whole numbers as text.
    std::string Points;
    std::string BAPoints;
    // The revive time (minutes and seconds) as text.
    std::string Revive;
    // The local player had accepted the match.
    bool Accepted = false;
    std::optional<std::vector<TaskData>> MatchRelatedTasks;
    std::optional<std::vector<TaskData>> MatchUnrelatedTasks;
    std::optional<std::vector<TaskData>> FinalTask;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("won", &MatchResultData::Won),
                          Field("bet_won", &MatchResultData::BetWon),
                          Field("bet_won_amount", &MatchResultData::BetWonAmount),
                          Field("surrender", &MatchResultData::Surrender),
                          Field("not_accepted", &MatchResultData::NotAccepted),
                          Field("egg", &MatchResultData::Egg),
                          Field("alien", &MatchResultData::Alien),
                          Field("points", &MatchResultData::Points),
                          Field("ba_points", &MatchResultData::BAPoints),
                          Field("revive", &MatchResultData::Revive),
                          Field("accepted", &MatchResultData::Accepted),
                          Field("match_related_tasks", &MatchResultData::MatchRelatedTasks),
                          Field("match_unrelated_tasks", &MatchResultData::MatchUnrelatedTasks),
                          Field("final_task", &MatchResultData::FinalTask)};
    }
};

}  // namespace vxc
