#pragma once
// The battle arenas the server announced. GameData keeps one record for the session; the arena
// fetch replaces its list through SetBattleArenas. Before the first fetch there is no list, and
// the queries below answer as for no arenas (empty text, false, empty list).

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/gamedata/BattleArenaData.h"
#include "core/records/OwnedAlien.h"
#include "platform/json/Field.h"

namespace vxc {

struct BattleArenasData {
    // None until the first fetch. The fetch's reply is a JSON array of arenas; this member has no
    // key on the wire (the record itself writes it under "BattleArenas").
    std::optional<std::vector<BattleArenaData>> BattleArenas;

    // Stores the list, then raises DataEvents.OnBattleArenasDataChanged with it.
    void SetBattleArenas(std::vector<BattleArenaData> arenas);

    // The labels of every arena's set flags, arena by arena in list order and, within an arena,
    // "UNCOMMON", "COMMON", "RARE", "EPIC", "LEGENDARY", "MYTHIC", "PHYSICAL RESIST",
    // "ELECTRIC RESIST", "POISON RESIST", "FIRE RESIST", "PHYSICAL ATTACK", "ELECTRIC ATTACK",
    // "POISON ATTACK", "FIRE ATTACK", joined by " + ". A label set by two arenas appears twice.
    std::string GetCurrentConditions() const;

    // True when any arena lists an alien with the same AlienUID, whatever its health.
    bool ContainsAlien(const OwnedAlien& ownedAlien) const;

    // A new list of the listed aliens that may fight now: IsHealthy "true" and InMatch "false"
    // (an empty text is neither), arenas and aliens in list order, the first of a repeated
    // AlienUID only.
    std::vector<OwnedAlien> GetAvailableAliens() const;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("BattleArenas", &BattleArenasData::BattleArenas)};
    }
};

}  // namespace vxc
