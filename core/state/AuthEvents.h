#pragma once
// Carries a refresh token that the hosting page hands to the client (from the bridge callback
// SetRefreshToken). Main thread only; the event semantics are those of TransactionEvents.
// The token is a secret: handlers must not log it.

#include <string>

#include "engine/Event.h"

namespace vxc {

class AuthEvents final {
public:
    AuthEvents() = delete;

    static inline engine::Event<const std::string&> OnReceivedRefreshToken;

    // Does nothing without subscribers.
    static void OnReceivedRefreshTokenInvoke(const std::string& refreshToken);
};

}  // namespace vxc
