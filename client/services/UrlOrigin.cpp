/*
 * Splits an absolute web address into scheme, host and port so that two addresses can be compared
 * by origin. Parse works from front to back: it accepts the scheme, cuts out the authority, splits
 * host from port and checks both, giving up at the first part that does not fit. Letters are
 * lowered and a missing port is filled in, so different spellings of one origin compare equal.
 */
#include "client/services/UrlOrigin.h"

#include <cctype>

namespace vxc {

namespace {

std::string Lower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

bool IsIpv6Char(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

std::optional<int> ReadPort(std::string_view digits) {
    // At most five digits keep the sum within 99999, far from int overflow; 70000 passes here and
    // fails the range check below.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    int port = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port > 65535) return std::nullopt;
    return port;
}

}  // namespace

std::optional<UrlOrigin> UrlOrigin::Parse(std::string_view url) {
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    UrlOrigin origin;
    origin.Scheme = Lower(url.substr(0, schemeEnd));
    int defaultPort = 0;
    if (origin.Scheme == "http") {
        defaultPort = 80;
    } else if (origin.Scheme == "https") {
        defaultPort = 443;
    } else {
        return std::nullopt;
    }

    std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    std::string_view host;
    std::string_view portText;
    bool hasPort = false;
    // Brackets are handled first, because the colons inside an IPv6 address would otherwise be
    // taken for the port separator.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        for (char c : host.substr(1, host.size() - 2)) {
            if (!IsIpv6Char(c)) return std::nullopt;
        }
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            hasPort = true;
            portText = after.substr(1);
        }
    } else {
        // The first colon splits, so "a:b:80" leaves "b:80" as the port text, which ReadPort turns
        // down.
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
        for (char c : host) {
            if (!IsNameChar(c)) return std::nullopt;
        }
    }
    if (host.empty() || host == "[]") return std::nullopt;
    origin.Host = Lower(host);
    if (hasPort) {
        // A trailing colon with no digits gives an empty text and so no origin; the default port
        // serves only addresses without a port separator.
        auto port = ReadPort(portText);
        if (!port) return std::nullopt;
        origin.Port = *port;
    } else {
        origin.Port = defaultPort;
    }
    return origin;
}

}  // namespace vxc
