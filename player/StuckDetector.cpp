/*
 * Runs two clocks over the steps fed to Observe, one for a screen that offers nothing and one for
 * an unchanged signature, and reports the first to pass the limit.
 */
#include "player/StuckDetector.h"

#include <fmt/format.h>

namespace vxc::player {

std::optional<std::string> StuckDetector::Observe(double now, const std::string& signature,
                                                  const std::vector<std::string>& offered,
                                                  const std::string& done) {
    // The step that brought a new signature is not put in _tried, since it was operated on the
    // screen before.
    if (!_started || signature != _signature) {
        _started = true;
        _signature = signature;
        _unchangedSince = now;
        _tried.clear();
    } else if (!done.empty()) {
        _tried.insert(done);
    }

    if (!offered.empty()) {
        _idleSince.reset();
    } else if (!_idleSince) {
        _idleSince = now;
    }
    if (_idleSince && now - *_idleSince > _longestWait)
        return fmt::format("stuck: nothing on the screen could be operated for {:.0f} s", now - *_idleSince);

    // Strictly longer: exactly the longest wait is not yet stuck.
    if (offered.empty() || now - _unchangedSince <= _longestWait) return std::nullopt;
    for (const std::string& key : offered)
        if (!_tried.count(key)) return std::nullopt;
    return fmt::format(
        "stuck: the screen stayed the same for {:.0f} s while each of the {} things it offers was operated",
        now - _unchangedSince, offered.size());
}

}  // namespace vxc::player
