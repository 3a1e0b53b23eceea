#pragma once
// How many players are in each game mode right now. Plain data, constructed with 0; a missing
// key keeps the member's value.

#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct GameStatusData {
    int PlayersBattleArena = 0;
    int PlayersOpenUniverse = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("players_battle_arenas", &GameStatusData::PlayersBattleArena),
                          Field("players_open_universe", &GameStatusData::PlayersOpenUniverse)};
    }
};

}  // namespace vxc
