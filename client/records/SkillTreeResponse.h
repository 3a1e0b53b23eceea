#pragma once
// An owned alien's skill tree with its unspent skill points. The screens draw the first branch
// on the left and the second on the right.

#include <tuple>
#include <vector>

#include "client/records/SkillTreeBranch.h"
#include "platform/json/Field.h"

namespace vxc {

struct SkillTreeResponse {
    int SkillPoints = 0;
    std::vector<SkillTreeBranch> SkillTreeBranches;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("skill_points", &SkillTreeResponse::SkillPoints),
                          Field("enhance_boon_trees", &SkillTreeResponse::SkillTreeBranches)};
    }
};

}  // namespace vxc
