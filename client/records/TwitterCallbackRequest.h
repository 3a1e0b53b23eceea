#pragma once
// The body of the Twitter sign-in callback: the OAuth token and verifier of the callback; the ban message is
// always sent empty and the e-mail as verified.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct TwitterCallbackRequest {
    std::string OAuthToken;
    std::string OAuthVerifier;
    std::string BanCustomMessage;
    bool IsEmailVerified = true;

    static constexpr auto Fields() {
        using namespace platform::json;
        using R = TwitterCallbackRequest;
        return std::tuple{Field("oauth_token", &R::OAuthToken), Field("oauth_verifier", &R::OAuthVerifier),
                          Field("ban_custom_message", &R::BanCustomMessage),
                          Field("is_email_verified", &R::IsEmailVerified)};
    }
};

}  // namespace vxc
