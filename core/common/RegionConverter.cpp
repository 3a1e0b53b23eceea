/*
 * Converts between Region values and their texts through the shared wire-text table, with the JSON
 * forms delegating to the text forms so that both accept and reject the same spellings.
 */
#include "core/common/RegionConverter.h"

#include <cstdint>
#include <stdexcept>

namespace vxc {

using Region = GlobalConstants::Region;

std::string RegionConverter::ToText(Region value) {
    if (const auto text = platform::json::WireText(value)) return std::string(*text);
    // These digits do not read back: FromText throws for "42".
    return std::to_string(static_cast<std::int32_t>(value));
}

Region RegionConverter::FromText(std::string_view text) {
    if (const auto region = platform::json::FindWireText<Region>(text)) return *region;
    throw std::invalid_argument(std::string(UNKNOWN_REGION_ERROR) + std::string(text));
}

void RegionConverter::WriteJson(platform::json::Json& json, Region value) { json = ToText(value); }

Region RegionConverter::ReadJson(const platform::json::Json& json) {
    if (json.is_string()) return FromText(json.get_ref<const std::string&>());
    // Null adds nothing after the prefix; other values are dumped, so 5 gives "Unknown region: 5".
    throw std::invalid_argument(std::string(UNKNOWN_REGION_ERROR) +
                                (json.is_null() ? std::string() : json.dump()));
}

}  // namespace vxc
