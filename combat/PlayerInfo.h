/*
 * Holds a read-only snapshot of one side's names, health and attack types, fixed at construction.
 */
#pragma once
// PlayerInfo: one side of a match as its information panel shows it.

#include <string>
#include <utility>
#include <vector>

#include "core/common/AttackType.h"

namespace vxc {

class PlayerInfo {
public:
    // The strings and the vector are taken by value and moved in, so a caller passing temporaries
    // pays for no copy. Health and maximum are stored as given, without clamping.
    PlayerInfo(std::string name, std::string alienName, int health, int maxHealth,
               std::vector<AttackType> attackTypes)
        : _name(std::move(name)),
          _alienName(std::move(alienName)),
          _health(health),
          _maxHealth(maxHealth),
          _attackTypes(std::move(attackTypes)) {}

    // The reference getters point into this object and must not outlive it.
    const std::string& Name() const { return _name; }
    const std::string& AlienName() const { return _alienName; }
    int Health() const { return _health; }
    int MaxHealth() const { return _maxHealth; }
    const std::vector<AttackType>& AttackTypes() const { return _attackTypes; }

private:
    std::string _name;
    std::string _alienName;
    int _health;
    int _maxHealth;
    std::vector<AttackType> _attackTypes;
};

}  // namespace vxc
