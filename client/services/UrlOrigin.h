#pragma once
// The scheme, host and port of an absolute address: what decides whether a request goes to the
// game server, and so may carry the access token.

#include <optional>
#include <string>
#include <string_view>

namespace vxc {

struct UrlOrigin {
    std::string Scheme;  // lower case
    std::string Host;    // lower case; an IPv6 address keeps its brackets
    int Port = 0;        // the scheme's default when the address names none

    // None for anything but a plain "http://" or "https://" address whose authority is a host
    // with an optional port: credentials ("user@"), percent escapes and other odd characters
    // give none, so such an address never counts as the server's.
    static std::optional<UrlOrigin> Parse(std::string_view url);

    bool operator==(const UrlOrigin&) const = default;
};

}  // namespace vxc
