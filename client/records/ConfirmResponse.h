#pragma once
// The details of a confirmed discount investment; the server sends the points as texts and
// these two keys in camel case: {"message":..,"subtractedPoints":"5","pointsLeft":"95"}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct ConfirmResponse {
    std::string Message;
    std::string SubtractedPoints;
    std::string PointsLeft;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("message", &ConfirmResponse::Message),
                          Field("subtractedPoints", &ConfirmResponse::SubtractedPoints),
                          Field("pointsLeft", &ConfirmResponse::PointsLeft)};
    }
};

}  // namespace vxc
