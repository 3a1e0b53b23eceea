#pragma once
// One HTTP request as the callers build it. Sent exactly as given: the verb text is put
// on the request line unchanged, the headers go out in order, and the body is raw bytes.

#include <string>
#include <utility>
#include <vector>

namespace vxc::platform::http {

struct HttpRequest {
    // "GET", "POST", "PATCH", "PUT", "DELETE", ... (case kept).
    std::string verb;
    // Absolute "http://" or "https://" address; any other scheme is refused unsent.
    std::string url;
    // Name and value; a header with an empty value is sent empty, not dropped.
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent when not empty, and always (possibly empty) for POST, PUT and PATCH.
    std::string body;
};

}  // namespace vxc::platform::http
