#pragma once
// The server calls that core code makes. Core cannot reach the server-call facade (it sits
// above core), so the facade installs these when it is set up; until then a call does nothing.
// Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/Task.h"

namespace vxc {

struct ServerCallHooks {
    // Marks the signed-in account onboarded on the server, with no callbacks.
    static inline std::function<void()> PatchOnboardingInfo;

    // Starts the Twitter sign-in with the server (the facade's InitTwitterLogin). Exactly one
    // of the callbacks follows, on the main thread: onSuccess with the reply's redirect address
    // (none when the reply has none), or onError with the error text.
    using TwitterRedirectCallback = std::function<void(const std::optional<std::string>& redirect)>;
    using ErrorCallback = std::function<void(const std::string& error)>;
    static inline std::function<void(TwitterRedirectCallback onSuccess, ErrorCallback onError)>
        InitTwitterLogin;

    // The reward popups' refreshes and the acknowledgement of a shop reward: the facade's FetchEggs,
    // GetProfile and AckShopUserItems (with the reward's uid). The records are stored by the
    // facade; the task ends when the call has, and a failure reaches onError.
    static inline std::function<engine::Task<void>(ErrorCallback onError)> FetchEggs;
    static inline std::function<engine::Task<void>(ErrorCallback onError)> GetProfile;
    static inline std::function<engine::Task<void>(std::string uid, ErrorCallback onError)> AckShopUserItems;
};

}  // namespace vxc
