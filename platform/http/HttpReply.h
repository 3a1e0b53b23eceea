#pragma once
// The outcome of one HttpClient::Send.
//
// `completed` means a whole HTTP exchange took place, whatever its status: a 404 or a 500
// is a completed exchange with its body kept whole, and `failure` stays None. Only when
// the exchange itself broke is `completed` false and `failure` names the kind; `status`
// and `body` then hold what had arrived (often nothing).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vxc::platform::http {

enum class HttpFailure {
    None,
    Connection,      // refused, reset, dropped before a reply, TLS failure, garbled reply
    NameResolution,  // host or proxy name not found
    Timeout,         // connect or total time-out passed
    Body,            // reply body cut short or undecodable
    InvalidRequest,  // refused before sending: bad scheme, URL, verb or header
    Cancelled,       // the client shut down with the request in flight
};

// "None", "Connection", ... for logs and test output.
std::string_view HttpFailureName(HttpFailure failure);

struct HttpReply {
    bool completed = false;
    long status = 0;
    std::string body;
    HttpFailure failure = HttpFailure::None;
    // Empty on a completed exchange below 400; "HTTP 401 Unauthorized" style on 400 and
    // above; otherwise what went wrong. Never carries header values or bodies.
    std::string description;
    // Reply headers of the final response, in arrival order.
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace vxc::platform::http
