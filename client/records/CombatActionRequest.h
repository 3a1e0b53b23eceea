#pragma once
// The body of a turn's action, the member name in camel case: {"attack":"special"}.

#include <tuple>

#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

struct CombatActionRequest {
    GlobalConstants::CombatActionType Attack = GlobalConstants::CombatActionType::FIRST;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("attack", &CombatActionRequest::Attack, EnumRule::Camel)};
    }
};

}  // namespace vxc
