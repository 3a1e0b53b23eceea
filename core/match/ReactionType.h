#pragma once
// The in-match reactions a player can send. Written with the first letter lowered (Lfg as
// "lfg"), read by name without regard to letter case or as the number.

#include <cstdint>

#include "platform/json/EnumTable.h"

namespace vxc {

enum class ReactionType : std::int32_t {
    None = 0,
    Yd = 1,
    Lfg = 2,
    Ha = 3,
    Devil = 4,
    Cry = 5,
    Swear = 6,
};

constexpr auto EnumMembers(ReactionType) {
    using enum ReactionType;
    return platform::json::EnumTable<ReactionType>({{None, "None"},
                                                    {Yd, "Yd"},
                                                    {Lfg, "Lfg"},
                                                    {Ha, "Ha"},
                                                    {Devil, "Devil"},
                                                    {Cry, "Cry"},
                                                    {Swear, "Swear"}});
}

}  // namespace vxc
