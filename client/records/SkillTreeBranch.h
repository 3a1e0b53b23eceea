#pragma once
// One branch of an owned alien's skill tree; the screens treat its first node as the root.

#include <string>
#include <tuple>
#include <vector>

#include "client/records/EnhanceBoon.h"
#include "platform/json/Field.h"

namespace vxc {

struct SkillTreeBranch {
    int Id = 0;
    std::string Name;
    std::vector<EnhanceBoon> EnhanceBoons;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("id", &SkillTreeBranch::Id), Field("name", &SkillTreeBranch::Name),
                          Field("enhance_boons", &SkillTreeBranch::EnhanceBoons)};
    }
};

}  // namespace vxc
