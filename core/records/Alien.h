#pragma once
// A species as the server describes it: its attacks, defence, resistances, health and skill
// points. Plain data, constructed empty (texts empty, numbers 0, attack types Physical); a copy
// copies every member. Every member is written, in this order; a missing key keeps the member's
// value. The keys are the server's, misspellings included: the defence keys begin with
// "defence_" and the active skills travel as "spent_skill_points". Attack types travel as
// "physical", "electric", "poison", "fire" (read in any letter case or as their numbers).

#include <string>
#include <tuple>

#include "core/common/AttackType.h"
#include "core/records/IAlienStats.h"
#include "platform/json/Field.h"

namespace vxc {

struct Alien : AlienStatsOf<Alien> {
    std::string Key;
    std::string Rarity;
    // Names a member of GlobalConstants::Alien (letter case aside) and keys the species' icons.
    std::string Name;
    std::string Description;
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
    int Health = 0;
    int SkillPoints = 0;
    int ActiveSkills = 0;
    int MaxRespawnTime = 0;
    int EggDropPriority = 0;
    int HatchingChance = 0;
    int TimeToIncubate = 0;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{
            Field("key", &Alien::Key),
            Field("rarity", &Alien::Rarity),
            Field("name", &Alien::Name),
            Field("description", &Alien::Description),
            Field("first_attack_name", &Alien::FirstAttackName),
            Field("first_attack_type", &Alien::FirstAttackType, EnumRule::Camel),
            Field("first_attack_damage", &Alien::FirstAttackDamage),
            Field("second_attack_name", &Alien::SecondAttackName),
            Field("second_attack_type", &Alien::SecondAttackType, EnumRule::Camel),
            Field("second_attack_damage", &Alien::SecondAttackDamage),
            Field("special_attack_name", &Alien::SpecialAttackName),
            Field("special_attack_type", &Alien::SpecialAttackType, EnumRule::Camel),
            Field("special_attack_damage", &Alien::SpecialAttackDamage),
            Field("special_attack_cooldown", &Alien::SpecialAttackCooldown),
            Field("defence_attack_name", &Alien::DefenseAttackName),
            Field("defence_damage_reduction", &Alien::DefenseDamageReduction),
            Field("defence_cooldown", &Alien::DefenseCooldown),
            Field("resistance_physical", &Alien::ResistancePhysical),
            Field("resistance_electric", &Alien::ResistanceElectric),
            Field("resistance_poison", &Alien::ResistancePoison),
            Field("resistance_fire", &Alien::ResistanceFire),
            Field("health", &Alien::Health),
            Field("skill_points", &Alien::SkillPoints),
            Field("spent_skill_points", &Alien::ActiveSkills),
            Field("max_respawn_time", &Alien::MaxRespawnTime),
            Field("egg_drop_priority", &Alien::EggDropPriority),
            Field("hatching_chance", &Alien::HatchingChance),
            Field("time_to_incubate", &Alien::TimeToIncubate),
        };
    }
};

}  // namespace vxc
