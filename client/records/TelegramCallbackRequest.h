#pragma once
// The body of the Telegram sign-in callback: the query string of the sign-in result; the ban message is
// always sent empty and the e-mail as verified.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct TelegramCallbackRequest {
    std::string QueryString;
    std::string BanCustomMessage;
    bool IsEmailVerified = true;

    static constexpr auto Fields() {
        using namespace platform::json;
        using R = TelegramCallbackRequest;
        return std::tuple{Field("query_string", &R::QueryString),
                          Field("ban_custom_message", &R::BanCustomMessage),
                          Field("is_email_verified", &R::IsEmailVerified)};
    }
};

}  // namespace vxc
