#pragma once
// The four attack types of aliens and their attacks. Travels by member name (EnumRule::Camel):
// "physical", "electric", "poison", "fire".

#include <cstdint>

#include "platform/json/EnumTable.h"

namespace vxc {

enum class AttackType : std::int32_t {
    Physical = 0,
    Electric = 1,
    Poison = 2,
    Fire = 3,
};

constexpr auto EnumMembers(AttackType) {
    using enum AttackType;
    return platform::json::EnumTable<AttackType>(
        {{Physical, "Physical"}, {Electric, "Electric"}, {Poison, "Poison"}, {Fire, "Fire"}});
}

}  // namespace vxc
