#pragma once
// One battle-arena season: when it runs, which aliens may enter (rarities, resistances, attack
// types, and the player's aliens the server lists as available) and its leaderboard rewards.
// Plain data, constructed empty (both date-times at the clock's epoch); a missing key keeps the
// member's value; date-times travel as ISO 8601 texts, and one without a zone stands for
// device-local time (TimeUtils::LocalToUniversal).

#include <string>
#include <tuple>
#include <vector>

#include "core/gamedata/BattleArenaLeaderboardRewards.h"
#include "core/records/OwnedAlien.h"
#include "platform/json/DateTime.h"
#include "platform/json/Field.h"

namespace vxc {

struct BattleArenaData {
    std::string UID;
    std::vector<OwnedAlien> AvailableAliens;
    platform::json::DateTime StartAt{};
    platform::json::DateTime EndAt{};
    bool RarityUncommon = false;
    bool RarityCommon = false;
    bool RarityRare = false;
    bool RarityEpic = false;
    bool RarityLegendary = false;
    bool RarityMythic = false;
    bool AllowPhysicalResist = false;
    bool AllowElectricResist = false;
    bool AllowPoisonResist = false;
    bool AllowFireResist = false;
    bool AllowPhysicalAttack = false;
    bool AllowElectricAttack = false;
    bool AllowPoisonAttack = false;
    bool AllowFireAttack = false;
    std::vector<BattleArenaLeaderboardRewards> BattleArenaRewards;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &BattleArenaData::UID),
                          Field("available_aliens", &BattleArenaData::AvailableAliens),
                          Field("start_at", &BattleArenaData::StartAt),
                          Field("end_at", &BattleArenaData::EndAt),
                          Field("rarity_uncommon", &BattleArenaData::RarityUncommon),
                          Field("rarity_common", &BattleArenaData::RarityCommon),
                          Field("rarity_rare", &BattleArenaData::RarityRare),
                          Field("rarity_epic", &BattleArenaData::RarityEpic),
                          Field("rarity_legendary", &BattleArenaData::RarityLegendary),
                          Field("rarity_mythic", &BattleArenaData::RarityMythic),
                          Field("allow_physical_resist", &BattleArenaData::AllowPhysicalResist),
                          Field("allow_electric_resist", &BattleArenaData::AllowElectricResist),
                          Field("allow_poison_resist", &BattleArenaData::AllowPoisonResist),
                          Field("allow_fire_resist", &BattleArenaData::AllowFireResist),
                          Field("allow_physical_attack", &BattleArenaData::AllowPhysicalAttack),
                          Field("allow_electric_attack", &BattleArenaData::AllowElectricAttack),
                          Field("allow_poison_attack", &BattleArenaData::AllowPoisonAttack),
                          Field("allow_fire_attack", &BattleArenaData::AllowFireAttack),
                          Field("rewards", &BattleArenaData::BattleArenaRewards)};
    }
};

}  // namespace vxc
