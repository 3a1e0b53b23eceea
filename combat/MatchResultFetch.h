#pragma once
// MatchResultFetch: the one fetch of the match result of a combat scene. The engine's end of the
// match and the visuals' surrender path both ask for the result; the first ask sends
// APIManager.GetMatchResult for the current match (CachedAPIData.MatchUid), every later ask
// gets the same task, so the scene sends one request however many callers ask. The task's
// record is null when the fetch failed; ErrorMessage then holds the request's text.
//
// A scene component (on the combat scene's main object); a new scene fetches anew. Main
// thread only.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/records/MatchResultData.h"
#include "engine/Component.h"
#include "engine/Task.h"

namespace vxc {

class MatchResultFetch : public engine::Component {
public:
    // The result task of this scene, started at the first call.
    engine::Task<std::shared_ptr<MatchResultData>> Fetch();
    bool HasStarted() const { return _task.has_value(); }
    // The failed fetch's error text; empty while none failed.
    const std::string& ErrorMessage() const { return _errorMessage; }
    // True for the first caller only: that one shows the failure and leaves the scene, so a
    // failure that several callers await is shown once.
    bool ClaimErrorReport() { return !std::exchange(_errorReported, true); }

    // The fetch of the component on `host`'s object, added there when missing.
    static MatchResultFetch& On(engine::Component& host);

private:
    std::optional<engine::Task<std::shared_ptr<MatchResultData>>> _task;
    std::string _errorMessage;
    bool _errorReported = false;
};

}  // namespace vxc
