/*
 * Translates a boon's type between the enum and JSON, and keeps a value it cannot match so that it
 * is written back unchanged. A null _unknownType marks the type as known, so both setters update
 * it together with Type.
 */
#include "core/match/Boon.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/json/EnumTable.h"
#include "platform/json/ReadError.h"

namespace vxc {

namespace json = platform::json;

void Boon::SetType(GlobalConstants::BoonType type) {
    Type = type;
    // Assigning Type alone would leave an earlier unknown value in force.
    _unknownType = nullptr;
}

json::Json Boon::GetTypeJson() const {
    if (!IsKnownType()) return _unknownType;
    const auto name = json::MemberName(Type);
    if (!name) return json::Json(static_cast<std::int64_t>(Type));
    return json::Json(json::CamelCase(*name));
}

void Boon::SetTypeJson(json::Json value) {
    if (value.is_null()) return;
    std::optional<GlobalConstants::BoonType> known;
    if (value.is_string()) {
        known = json::FindMember<GlobalConstants::BoonType>(value.get_ref<const std::string&>());
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        const auto candidate = static_cast<GlobalConstants::BoonType>(number);
        // The range test uses the 64-bit number, because narrowing to 32 bits would turn
        // 4294967296 into 0.
        if (number >= INT32_MIN && number <= INT32_MAX && json::MemberName(candidate)) known = candidate;
    } else if (!value.is_number()) {
        throw json::ReadError(std::string("expected a boon type name or number, got ") + value.type_name());
    }
    if (known) {
        SetType(*known);
    } else {
        // Fractions such as 1.5 also end here.
        Type = GlobalConstants::BoonType::DAMAGE;
        _unknownType = std::move(value);
    }
}

}  // namespace vxc
