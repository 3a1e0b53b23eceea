/*
 * Converts a MatchState to and from JSON by looking it up in the enum's member table. Both
 * directions throw when the lookup finds nothing, so an unknown state is never passed on.
 */
#include "core/match/FwdStateConverter.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/json/EnumTable.h"

namespace vxc {

namespace json = platform::json;

json::Json FwdStateConverter::WriteJson(MatchState value) {
    const auto name = json::MemberName(value);
    if (!name) {
        throw std::invalid_argument("[FwdStateConverter] WriteJson: " +
                                    std::to_string(static_cast<std::int32_t>(value)) + " is no match state");
    }
    return json::Json(std::string(*name));
}

MatchState FwdStateConverter::ReadJson(const json::Json& token) {
    std::string text;
    if (token.is_string()) {
        text = token.get<std::string>();
    } else if (token.is_number_integer()) {
        // An integer becomes its decimal text, so one lookup serves both token kinds: 3 and "3"
        // give the same result. A fractional token such as 3.0 is not an integer and is refused
        // below.
        text = token.dump();
    } else {
        throw std::invalid_argument(std::string("[FwdStateConverter] ReadJson: expected a state name, got ") +
                                    token.type_name());
    }
    const auto state = json::FindMember<MatchState>(text, json::LetterCase::Exact);
    if (!state)
        throw std::invalid_argument("[FwdStateConverter] ReadJson: \"" + text + "\" is no match state");
    return *state;
}

bool FwdStateConverter::CanConvert(const std::type_info& objectType) {
    return objectType == typeid(MatchState);
}

}  // namespace vxc
