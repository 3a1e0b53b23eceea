#pragma once
// The text form of GlobalConstants::Region for the onboarding region list and for code that
// handles region texts itself: "AFRICA", "ANTARCTICA", "ASIA", "AUSTRALIA", "EUROPE",
// "NORTH AMERICA", "SOUTH AMERICA" (the EnumTexts table of GlobalConstants.h, so a record
// member with EnumRule::Text travels the same way).

#include <string>
#include <string_view>

#include "core/common/GlobalConstants.h"
#include "platform/json/Json.h"

namespace vxc {

class RegionConverter final {
public:
    RegionConverter() = delete;

    static constexpr char UNKNOWN_REGION_ERROR[] = "Unknown region: ";

    // Every region with its text, in the enumeration's order (entries have Value and Text).
    static constexpr auto Regions() { return EnumTexts(GlobalConstants::Region{}); }

    // The region's text; a number outside the enumeration gives its decimal digits.
    static std::string ToText(GlobalConstants::Region value);
    // The region whose text equals `text` exactly (letter case and blank included).
    // Throws std::invalid_argument "Unknown region: <text>" for any other text.
    static GlobalConstants::Region FromText(std::string_view text);

    // Writes the region's text as a JSON string.
    static void WriteJson(platform::json::Json& json, GlobalConstants::Region value);
    // Reads a JSON string as FromText does; any other JSON value is an unknown region too.
    static GlobalConstants::Region ReadJson(const platform::json::Json& json);
};

}  // namespace vxc
