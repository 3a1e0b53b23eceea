/*
 * Builds a stats-only copy of one of the player's aliens, starting from an empty record and
 * filling in the chosen members one by one.
 */
#include "core/records/OwnedAlien.h"

namespace vxc {

OwnedAlien OwnedAlien::CopyStatsOf(const OwnedAlien* source) {
    OwnedAlien copy;
    if (source == nullptr) return copy;
    // Members left out of this list keep their empty defaults, which is how the health state stays
    // behind. A stat added to the record must be added here too, or the copy silently shows its
    // default, such as 0 for a number.
    copy.Key = source->Key;
    copy.Name = source->Name;
    copy.FirstAttackName = source->FirstAttackName;
    copy.FirstAttackType = source->FirstAttackType;
    copy.FirstAttackDamage = source->FirstAttackDamage;
    copy.SecondAttackName = source->SecondAttackName;
    copy.SecondAttackType = source->SecondAttackType;
    copy.SecondAttackDamage = source->SecondAttackDamage;
    copy.SpecialAttackName = source->SpecialAttackName;
    copy.SpecialAttackType = source->SpecialAttackType;
    copy.SpecialAttackDamage = source->SpecialAttackDamage;
    copy.SpecialAttackCooldown = source->SpecialAttackCooldown;
    copy.DefenseAttackName = source->DefenseAttackName;
    copy.DefenseDamageReduction = source->DefenseDamageReduction;
    copy.DefenseCooldown = source->DefenseCooldown;
    copy.ResistancePhysical = source->ResistancePhysical;
    copy.ResistanceElectric = source->ResistanceElectric;
    copy.ResistancePoison = source->ResistancePoison;
    copy.ResistanceFire = source->ResistanceFire;
    copy.Health = source->Health;
    copy.SkillPoints = source->SkillPoints;
    copy.ActiveSkills = source->ActiveSkills;
    return copy;
}

}  // namespace vxc
