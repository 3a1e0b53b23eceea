#pragma once
// FwdStateConverter: the JSON converter of a MatchState for the forward requests that nudge a
// stalled match on. It writes the declared member name as a JSON string ("Waiting_Accept") and
// reads a member name with exact letter case, or a decimal numeral of a member's number
// (given as a JSON string or number). The screens strip the quotes and lower the case of what
// it writes, so the forward request carries "waiting_accept".

#include <typeinfo>

#include "core/match/MatchState.h"
#include "platform/json/Json.h"

namespace vxc {

class FwdStateConverter final {
public:
    FwdStateConverter() = delete;

    // Throws std::invalid_argument for a value that names no member.
    static platform::json::Json WriteJson(MatchState value);
    // Throws std::invalid_argument for a token that is neither, or that names no member.
    static MatchState ReadJson(const platform::json::Json& token);
    // True for MatchState only.
    static bool CanConvert(const std::type_info& objectType);
};

}  // namespace vxc
