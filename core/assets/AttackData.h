#pragma once
// One attack effect as designers made it: the template of the effect object (registered with
// engine::Templates; its root carries the effect's AttackAnimation), the strategy that plays it
// and its steps, in order. The animation type is stored by number.

#include <string>
#include <tuple>
#include <vector>

#include "core/assets/AnimationType.h"
#include "core/assets/AttackAnimationStep.h"
#include "platform/json/Field.h"

namespace vxc {

struct AttackData {
    // The template name; empty for an effect without an object.
    std::string AnimationTemplate;
    vxc::AnimationType AnimationType = vxc::AnimationType::None;
    std::vector<AttackAnimationStep> Steps;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("AnimationTemplate", &AttackData::AnimationTemplate),
                          Field("AnimationType", &AttackData::AnimationType, EnumRule::Number),
                          Field("Steps", &AttackData::Steps)};
    }
};

}  // namespace vxc
