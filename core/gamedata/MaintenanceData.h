#pragma once
// The server's maintenance notice: when it starts and for how long, the oldest application
// version still allowed, and custom texts for before and during the maintenance. Plain data,
// constructed empty; a missing key keeps the member's value.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/DateTime.h"
#include "platform/json/Field.h"

namespace vxc {

struct MaintenanceData {
    // None when no maintenance is planned. A text without a zone stands for that clock time on the
    // device (TimeUtils::LocalToUniversal, TimeUtils::LocalClock).
    std::optional<platform::json::DateTime> Start;
    // Minutes.
    int Duration = 0;
    // Three dot-separated whole numbers.
    std::string MinVersion;
    std::string CustomMessageBefore;
    std::string CustomMessageAfter;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("start", &MaintenanceData::Start),
                          Field("duration", &MaintenanceData::Duration),
                          Field("min_version", &MaintenanceData::MinVersion),
                          Field("custom_message_before", &MaintenanceData::CustomMessageBefore),
                          Field("custom_message_after", &MaintenanceData::CustomMessageAfter)};
    }
};

}  // namespace vxc
