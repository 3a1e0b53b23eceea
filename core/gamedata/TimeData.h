#pragma once
// The server's timer variables, refreshed by every clock poll: the time limits of a match and
// the server's current time, the reference of the server clock (a text without a zone stands for
// device-local time: TimeUtils::LocalToUniversal). Constructed empty except
// the tutorial's turn limit, 20 s, which the server never sends: it travels under its own name
// "TutorialTurnTimeout", so a reply without that key keeps 20.

#include <tuple>

#include "platform/json/DateTime.h"
#include "platform/json/Field.h"

namespace vxc {

struct TimeData {
    static constexpr int DEFAULT_TUTORIAL_TURN_TIMEOUT = 20;

    // Seconds to accept a match, to pick an alien and for one combat turn.
    int AcceptTimeout = 0;
    int SelectAlienTimeout = 0;
    int TurnTimeout = 0;
    platform::json::DateTime CurrentTime{};
    // Seconds per turn in the tutorial match.
    int TutorialTurnTimeout = DEFAULT_TUTORIAL_TURN_TIMEOUT;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("accept_timeout", &TimeData::AcceptTimeout),
                          Field("select_alien_timeout", &TimeData::SelectAlienTimeout),
                          Field("turn_timeout", &TimeData::TurnTimeout),
                          Field("current_time", &TimeData::CurrentTime),
                          Field("TutorialTurnTimeout", &TimeData::TutorialTurnTimeout)};
    }
};

}  // namespace vxc
