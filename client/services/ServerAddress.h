#pragma once
// Addresses on the game server, checked with libcurl's URL parser, so that no endpoint text or
// paging link can steer a request (and the access token with it) to another host.

#include <optional>
#include <string>
#include <string_view>

namespace vxc {

class ServerAddress final {
public:
    ServerAddress() = delete;

    // The base URL followed directly by the endpoint, as the core addresses a request. None when
    // the endpoint does not begin with one "/" (an endpoint such as "@other.host/" or
    // "//other.host/" would name another host), or when the address that results has another
    // scheme, host or port than the base URL, or carries credentials.
    static std::optional<std::string> Join(std::string_view baseUrl, std::string_view endpoint);

    // A paging link moved onto the base URL: the base URL's scheme, host and port with the link's
    // path and query (a server behind a TLS proxy writes "http://" links on its own host). None
    // when the link is no absolute address, names another host than the base URL (compared
    // without regard to case) or carries credentials.
    static std::optional<std::string> Rebase(std::string_view baseUrl, std::string_view link);
};

}  // namespace vxc
