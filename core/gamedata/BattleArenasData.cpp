/*
 * Holds the announced arenas and answers three questions from that one list: which condition
 * labels are set, whether an alien is listed, and which listed aliens are ready. The setter
 * replaces the list and then notifies listeners. Each query walks the stored list afresh, so no
 * derived result has to be kept in step with it.
 */
#include "core/gamedata/BattleArenasData.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "core/state/DataEvents.h"

namespace vxc {

namespace {

// Pairs an arena flag, held as a pointer to member, with its text, so that one loop can test them
// all. A new condition needs a row in the table and a larger array size.
struct ConditionLabel {
    bool BattleArenaData::*Flag;
    std::string_view Label;
};

// In the order the arena screens show them: "UNCOMMON" before "COMMON".
constexpr std::array<ConditionLabel, 14> CONDITION_LABELS{{
    {&BattleArenaData::RarityUncommon, "UNCOMMON"},
    {&BattleArenaData::RarityCommon, "COMMON"},
    {&BattleArenaData::RarityRare, "RARE"},
    {&BattleArenaData::RarityEpic, "EPIC"},
    {&BattleArenaData::RarityLegendary, "LEGENDARY"},
    {&BattleArenaData::RarityMythic, "MYTHIC"},
    {&BattleArenaData::AllowPhysicalResist, "PHYSICAL RESIST"},
    {&BattleArenaData::AllowElectricResist, "ELECTRIC RESIST"},
    {&BattleArenaData::AllowPoisonResist, "POISON RESIST"},
    {&BattleArenaData::AllowFireResist, "FIRE RESIST"},
    {&BattleArenaData::AllowPhysicalAttack, "PHYSICAL ATTACK"},
    {&BattleArenaData::AllowElectricAttack, "ELECTRIC ATTACK"},
    {&BattleArenaData::AllowPoisonAttack, "POISON ATTACK"},
    {&BattleArenaData::AllowFireAttack, "FIRE ATTACK"},
}};

constexpr std::string_view LABEL_SEPARATOR = " + ";
constexpr std::string_view TRUE_TEXT = "true";
constexpr std::string_view FALSE_TEXT = "false";

}  // namespace

void BattleArenasData::SetBattleArenas(std::vector<BattleArenaData> arenas) {
    BattleArenas = std::move(arenas);
    // Comes after the move, so a listener that queries this record sees the new list. The
    // parameter is moved from by now, hence the member is passed.
    DataEvents::OnBattleArenasDataChangedInvoke(BattleArenas);
}

std::string BattleArenasData::GetCurrentConditions() const {
    std::string text;
    if (!BattleArenas) return text;
    for (const BattleArenaData& arena : *BattleArenas) {
        for (const ConditionLabel& condition : CONDITION_LABELS) {
            if (!(arena.*condition.Flag)) continue;
            // The separator is added only once there is text, so none leads or trails: an arena
            // with RarityCommon and AllowFireAttack gives "COMMON + FIRE ATTACK".
            if (!text.empty()) text += LABEL_SEPARATOR;
            text += condition.Label;
        }
    }
    return text;
}

bool BattleArenasData::ContainsAlien(const OwnedAlien& ownedAlien) const {
    if (!BattleArenas) return false;
    return std::ranges::any_of(*BattleArenas, [&](const BattleArenaData& arena) {
        return std::ranges::any_of(arena.AvailableAliens, [&](const OwnedAlien& alien) {
            return alien.AlienUID == ownedAlien.AlienUID;
        });
    });
}

std::vector<OwnedAlien> BattleArenasData::GetAvailableAliens() const {
    std::vector<OwnedAlien> available;
    if (!BattleArenas) return available;
    for (const BattleArenaData& arena : *BattleArenas) {
        for (const OwnedAlien& alien : arena.AvailableAliens) {
            // Only aliens already kept are searched, so an unready entry does not block a later,
            // ready one with the same AlienUID.
            const bool listed = std::ranges::any_of(
                available, [&](const OwnedAlien& kept) { return kept.AlienUID == alien.AlienUID; });
            if (listed || alien.IsHealthy != TRUE_TEXT || alien.InMatch != FALSE_TEXT) continue;
            available.push_back(alien);
        }
    }
    return available;
}

}  // namespace vxc
