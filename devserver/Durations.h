#pragma once
// The server's durations, in seconds unless named otherwise. Seeded, and shortened by the
// control route so that tests reach time-outs and long timers quickly.

#include <nlohmann/json.hpp>

namespace vxc::devserver {

struct Durations {
    int acceptTimeout = 15;
    int selectAlienTimeout = 20;
    int turnTimeout = 30;
    int tutorialTurnTimeout = 20;
    // How long an attack stays in the match document when no forward request comes.
    int attackDwellMs = 4000;
    // How long Ready lasts: the client's match-start countdown, in which both players bet, is 10 s.
    int readySeconds = 10;
    // How long a search waits in the queue before the scripted opponent joins it (0: at once).
    int pairAfterMs = 0;
    // A search still unpaired after this long is turned away: 400 ["too_long_in_queue"].
    int queueTimeoutSeconds = 300;
    // The scripted opponent's time to think before each of its moves.
    int opponentThinkMs = 600;
    int healSeconds = 600;
    int incubationSeconds = 3600;
    int accessTokenSeconds = 3600;
    int refreshTokenSeconds = 30 * 24 * 3600;
    int databaseTokenSeconds = 3600;

    // Reads the members present; a member of the wrong type or below 0 is refused by the caller.
    void Apply(const nlohmann::ordered_json& values);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace vxc::devserver
