#pragma once
// The read-only view of an alien's fighting stats, offered by both the species record (Alien)
// and the player's own alien (OwnedAlien), so the stats widget can show either.

#include "core/common/AttackType.h"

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

// Implements the view for a record that holds the stats as members of the same names
// (ActiveSkills, FirstAttackType, ..., ResistanceFire): `struct Alien : AlienStatsOf<Alien>`.
template <class Record>
class AlienStatsOf : public IAlienStats {
public:
    int GetActiveSkills() const override { return Self().ActiveSkills; }
    AttackType GetFirstAttackType() const override { return Self().FirstAttackType; }
    int GetFirstAttackDamage() const override { return Self().FirstAttackDamage; }
    AttackType GetSecondAttackType() const override { return Self().SecondAttackType; }
    int GetSecondAttackDamage() const override { return Self().SecondAttackDamage; }
    AttackType GetSpecialAttackType() const override { return Self().SpecialAttackType; }
    int GetSpecialAttackDamage() const override { return Self().SpecialAttackDamage; }
    int GetDefenseDamageReduction() const override { return Self().DefenseDamageReduction; }
    int GetHealth() const override { return Self().Health; }
    int GetResistancePhysical() const override { return Self().ResistancePhysical; }
    int GetResistanceElectric() const override { return Self().ResistanceElectric; }
    int GetResistancePoison() const override { return Self().ResistancePoison; }
    int GetResistanceFire() const override { return Self().ResistanceFire; }

private:
    const Record& Self() const { return static_cast<const Record&>(*this); }
};

}  // namespace vxc
