#pragma once
// DevServerMailbox: the codes the development server "mailed", read through its control route
// GET /control/mailbox?email=... (the server must run with --control). A scripted session types
// the code a person would read in the mail.

#include <chrono>
#include <optional>
#include <string>

namespace vxc::app {

class DevServerMailbox {
public:
    // A registration's code may still be on its way when the script asks for it.
    static constexpr std::chrono::milliseconds WAIT{3000};

    // "http://127.0.0.1:PORT"
    explicit DevServerMailbox(std::string baseUrl) : _baseUrl(std::move(baseUrl)) {}

    // The last code sent to `email`, waiting up to `wait` for one; none when the server has
    // none for it, has no control routes or does not answer.
    std::optional<std::string> Code(const std::string& email, std::chrono::milliseconds wait = WAIT) const;

private:
    std::string _baseUrl;
};

}  // namespace vxc::app
