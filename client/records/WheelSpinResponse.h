#pragma once
// The server's outcome of one lucky-wheel spin: the reward's kind, the amount won and, for an
// egg, the egg. A "reward_type" that names no LuckyWheelRewardType member fails the read.

#include <memory>
#include <string>
#include <tuple>

#include "client/records/LuckyWheelRewardType.h"
#include "core/records/Egg.h"
#include "platform/json/Field.h"

namespace vxc {

struct WheelSpinResponse {
    LuckyWheelRewardType RewardType{};
    std::string DisplayName;
    int Value = 0;
    // Qualified: the member has the record's name. Only for an egg reward.
    std::shared_ptr<::vxc::Egg> Egg;
    std::string Uid;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("reward_type", &WheelSpinResponse::RewardType, EnumRule::Camel),
                          Field("display_name", &WheelSpinResponse::DisplayName),
                          Field("value", &WheelSpinResponse::Value), Field("egg", &WheelSpinResponse::Egg),
                          Field("uid", &WheelSpinResponse::Uid)};
    }
};

}  // namespace vxc
