/*
 * Polls a development server's mailbox for the code sent to an email address, until it arrives,
 * the wait runs out or a reply rules it out.
 */
#include "app/DevServerMailbox.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <thread>

namespace vxc::app {

namespace {

constexpr std::chrono::milliseconds RETRY{100};

}  // namespace

std::optional<std::string> DevServerMailbox::Code(const std::string& email, std::chrono::milliseconds wait) const {
    httplib::Client client(_baseUrl);
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        auto reply = client.Get("/control/mailbox", httplib::Params{{"email", email}}, httplib::Headers{});
        if (reply && reply->status == 200) {
            // The false argument turns parse errors into a discarded value, which fails is_object,
            // instead of an exception.
            auto body = nlohmann::json::parse(reply->body, nullptr, false);
            if (body.is_object() && body.contains("code") && body["code"].is_string())
                return body["code"].get<std::string>();
            return std::nullopt;
        }
        // No mail yet is a 404; anything else will not change by waiting.
        if (!reply || reply->status != 404 || std::chrono::steady_clock::now() + RETRY > deadline)
            return std::nullopt;
        // With a wait of 250 ms and instant replies, tries fall at 0, 100 and 200 ms; a fourth
        // would pass the deadline.
        std::this_thread::sleep_for(RETRY);
    }
}

}  // namespace vxc::app
