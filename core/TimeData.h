#pragma once
// The server's timer variables. So far only the tutorial's turn limit, which the client needs
// before any fetch.

namespace vxc {

struct TimeData {
    static constexpr int DEFAULT_TUTORIAL_TURN_TIMEOUT = 20;

    // Seconds per turn in the tutorial match.
    int TutorialTurnTimeout = DEFAULT_TUTORIAL_TURN_TIMEOUT;
};

}  // namespace vxc
