#pragma once
// StuckDetector: tells when the player can no longer leave the screen. Fed after every step
// of the random player with the time, what the screen shows and what it offers:
// - nothing can be operated (a tap aside) for longer than the longest wait the game itself
//   shows: the screen waits for something that does not come;
// - the screen has not changed for that long although every thing it offers was operated
//   meanwhile: nothing the player does leads anywhere.
// Any change of the screen (its signature) starts the count again.

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vxc::player {

class StuckDetector {
public:
    explicit StuckDetector(double longestWaitSeconds) : _longestWait(longestWaitSeconds) {}

    // `now` in seconds; `signature` what the screen shows after the step; `offered` the keys of
    // what it offers now; `done` the key of what the step operated ("" for a tap or a wait).
    // Why the player is stuck, or nothing.
    std::optional<std::string> Observe(double now, const std::string& signature,
                                       const std::vector<std::string>& offered, const std::string& done);

private:
    double _longestWait;
    bool _started = false;
    std::string _signature;
    double _unchangedSince = 0;
    std::set<std::string> _tried;
    std::optional<double> _idleSince;
};

}  // namespace vxc::player
