#pragma once
// A refusal of a request: its status and the text that goes out as {"detail": ...}, or a body of
// its own (the registration's message array, the username validation list).

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace vxc::devserver {

class HttpError : public std::runtime_error {
public:
    HttpError(int status, const std::string& detail) : std::runtime_error(detail), _status(status) {}
    static HttpError WithBody(int status, nlohmann::ordered_json body) {
        HttpError error(status, std::string("refused"));
        error._body = std::move(body);
        return error;
    }

    int Status() const { return _status; }
    nlohmann::ordered_json Body() const {
        return _body ? *_body : nlohmann::ordered_json{{"detail", what()}};
    }

private:
    int _status;
    std::optional<nlohmann::ordered_json> _body;
};

}  // namespace vxc::devserver
