#pragma once
// The application version of the last start that found a different one, stored under
// "VersionData" as {"VersionNumber": ...}.

#include <optional>
#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct VersionData {
    // None before the first start.
    std::optional<std::string> VersionNumber;

    // The stored record, or a new one.
    static VersionData LoadVersionData();
    void SaveVersionData() const;
    void DeleteVersionData() const;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("VersionNumber", &VersionData::VersionNumber)};
    }
};

}  // namespace vxc
