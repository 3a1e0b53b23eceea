#pragma once
// One of the player's aliens: the species' stats plus its health state. Plain data, constructed
// empty (texts empty, numbers 0, attack types Physical); a C++ copy copies every member, while
// CopyStatsOf copies the stats only. Every member is written, in this order; a missing key keeps
// the member's value. Keys as the server spells them: "healty_timeout", the "defence_" keys, and
// the active skills under "active_skills" (not "spent_skill_points" as in Alien).

#include <string>
#include <tuple>

#include "core/common/AttackType.h"
#include "core/records/IAlienStats.h"
#include "platform/json/Field.h"

namespace vxc {

struct OwnedAlien : AlienStatsOf<OwnedAlien> {
    std::string Name;
    // The text "true" or "false".
    std::string IsHealthy;
    // Seconds from now until the alien is healthy again; above 0 the alien has a heal timer.
    int HealthyTimeout = 0;
    // The whole healing time in seconds.
    int UnhealthyDuration = 0;
    // The alien's id; names its heal timer.
    std::string AlienUID;
    // The species key.
    std::string Key;
    std::string UnhealthyUntil;
    int Health = 0;
    // The text "true" or "false".
    std::string InMatch;
    std::string FirstAttackName;
    AttackType FirstAttackType = AttackType::Physical;
    int FirstAttackDamage = 0;
    std::string SecondAttackName;
    AttackType SecondAttackType = AttackType::Physical;
    int SecondAttackDamage = 0;
    std::string SpecialAttackName;
    AttackType SpecialAttackType = AttackType::Physical;
    int SpecialAttackDamage = 0;
    int SpecialAttackCooldown = 0;
    std::string DefenseAttackName;
    int DefenseDamageReduction = 0;
    int DefenseCooldown = 0;
    int ResistancePhysical = 0;
    int ResistanceElectric = 0;
    int ResistancePoison = 0;
    int ResistanceFire = 0;
    int SkillPoints = 0;
    int ActiveSkills = 0;

    // A record with the source's Key, Name, attacks, defence, resistances, Health, SkillPoints
    // and ActiveSkills, and an empty health state (no AlienUID, IsHealthy, HealthyTimeout,
    // UnhealthyDuration, UnhealthyUntil or InMatch): how a match record takes its two aliens.
    // A null source gives an empty record.
    static OwnedAlien CopyStatsOf(const OwnedAlien* source);

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("name", &OwnedAlien::Name),
            Field("is_healthy", &OwnedAlien::IsHealthy),
            Field("healty_timeout", &OwnedAlien::HealthyTimeout),
            Field("unhealthy_duration", &OwnedAlien::UnhealthyDuration),
            Field("alien_uid", &OwnedAlien::AlienUID),
            Field("key", &OwnedAlien::Key),
            Field("unhealthy_until", &OwnedAlien::UnhealthyUntil),
            Field("health", &OwnedAlien::Health),
            Field("in_match", &OwnedAlien::InMatch),
            Field("first_attack_name", &OwnedAlien::FirstAttackName),
            Field("first_attack_type", &OwnedAlien::FirstAttackType, EnumRule::Camel),
            Field("first_attack_damage", &OwnedAlien::FirstAttackDamage),
            Field("second_attack_name", &OwnedAlien::SecondAttackName),
            Field("second_attack_type", &OwnedAlien::SecondAttackType, EnumRule::Camel),
            Field("second_attack_damage", &OwnedAlien::SecondAttackDamage),
            Field("special_attack_name", &OwnedAlien::SpecialAttackName),
            Field("special_attack_type", &OwnedAlien::SpecialAttackType, EnumRule::Camel),
            Field("special_attack_damage", &OwnedAlien::SpecialAttackDamage),
            Field("special_attack_cooldown", &OwnedAlien::SpecialAttackCooldown),
            Field("defence_attack_name", &OwnedAlien::DefenseAttackName),
            Field("defence_damage_reduction", &OwnedAlien::DefenseDamageReduction),
            Field("defence_cooldown", &OwnedAlien::DefenseCooldown),
            Field("resistance_physical", &OwnedAlien::ResistancePhysical),
            Field("resistance_electric", &OwnedAlien::ResistanceElectric),
            Field("resistance_poison", &OwnedAlien::ResistancePoison),
            Field("resistance_fire", &OwnedAlien::ResistanceFire),
            Field("skill_points", &OwnedAlien::SkillPoints),
            Field("active_skills", &OwnedAlien::ActiveSkills),
        };
    }
};

}  // namespace vxc
