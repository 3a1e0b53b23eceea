#pragma once
// The read-only view of an alien's fighting stats, offered by both the species record (Alien)
// and the player's own alien (OwnedAlien), so the stats widget can show either.

#include "core/AttackType.h"

namespace vxc {

class IAlienStats {
public:
    virtual ~IAlienStats() = default;

    virtual int GetActiveSkills() const = 0;
    virtual AttackType GetFirstAttackType() const = 0;
    virtual int GetFirstAttackDamage() const = 0;
    virtual AttackType GetSecondAttackType() const = 0;
    virtual int GetSecondAttackDamage() const = 0;
    virtual AttackType GetSpecialAttackType() const = 0;
    virtual int GetSpecialAttackDamage() const = 0;
    // The percentage of an attack that the defender takes when defended.
    virtual int GetDefenseDamageReduction() const = 0;
    virtual int GetHealth() const = 0;
    // Resistances in percent.
    virtual int GetResistancePhysical() const = 0;
    virtual int GetResistanceElectric() const = 0;
    virtual int GetResistancePoison() const = 0;
    virtual int GetResistanceFire() const = 0;

protected:
    IAlienStats() = default;
    IAlienStats(const IAlienStats&) = default;
    IAlienStats(IAlienStats&&) = default;
    IAlienStats& operator=(const IAlienStats&) = default;
    IAlienStats& operator=(IAlienStats&&) = default;
};

}  // namespace vxc
