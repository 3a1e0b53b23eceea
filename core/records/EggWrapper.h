#pragma once
// A single rewarded egg, the reply of the referral-code call: {"egg": {...}}. A reply without
// an egg (a validation message, say) reads as a wrapper whose Egg has no value.

#include <optional>
#include <tuple>

#include "core/records/Egg.h"
#include "platform/json/Field.h"

namespace vxc {

struct EggWrapper {
    std::optional<vxc::Egg> Egg;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("egg", &EggWrapper::Egg)};
    }
};

}  // namespace vxc
