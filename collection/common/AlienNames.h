#pragma once
// The species of GlobalConstants::Alien by their names.

#include <optional>
#include <string_view>

#include "core/common/GlobalConstants.h"

namespace vxc {

class AlienNames final {
public:
    AlienNames() = delete;

    // The member whose name equals the species name, ignoring letter case; none for any other.
    static std::optional<GlobalConstants::Alien> FromName(std::string_view name);
};

}  // namespace vxc
