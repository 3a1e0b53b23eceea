/*
 * Passes a received refresh token on to the event's subscribers.
 */
#include "core/state/AuthEvents.h"

namespace vxc {

void AuthEvents::OnReceivedRefreshTokenInvoke(const std::string& refreshToken) {
    OnReceivedRefreshToken.Invoke(refreshToken);
}

}  // namespace vxc
