/*
 * Checks how ServerAddress builds request addresses, with tables of inputs and the exact address
 * expected. Join puts an endpoint behind the base URL, and Rebase moves an absolute link onto it;
 * in both tables no value means the input was refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/services/ServerAddress.h"

namespace vxc {
namespace {

TEST(ServerAddressTest, AnEndpointNamesOnlyAPathAndQueryOnTheBaseHost) {
    struct Row {
        std::string base;
        std::string endpoint;
        std::optional<std::string> address;
    };
    // An accepted endpoint starts with a slash and is appended as it stands, after any path of the
    // base. Without the slash, ".evil.example/x" would lengthen the host name to
    // api.example.com.evil.example.
    const Row rows[] = {
        {"https://api.example.com", "/matches/?a=1", "https://api.example.com/matches/?a=1"},
        {"https://api.example.com/v1", "/user/detail/", "https://api.example.com/v1/user/detail/"},
        {"http://127.0.0.1:8080", "/x/", "http://127.0.0.1:8080/x/"},
        // Stays on the host: the doubled slash is part of the path.
        {"https://api.example.com", "//evil.example/x", "https://api.example.com//evil.example/x"},
        {"https://api.example.com", "@evil.example/x", std::nullopt},
        {"https://api.example.com", ":8443@evil.example/x", std::nullopt},
        {"https://api.example.com", ".evil.example/x", std::nullopt},
        {"https://api.example.com", "", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ServerAddress::Join(row.base, row.endpoint), row.address)
            << row.base << " + " << row.endpoint;
    }
}

TEST(ServerAddressTest, APagingLinkOnTheServersHostMovesOntoTheBaseUrl) {
    struct Row {
        std::string base;
        std::string link;
        std::optional<std::string> address;
    };
    // The result takes scheme and port from the base, and path and query from the link; the
    // fragment is dropped. Host names match without regard to case, and differing ports do not
    // matter. A base path already in the link is not doubled: /v1/lb/ stays /v1/lb/. A link with a
    // user name or without a host is refused.
    const Row rows[] = {
        {"https://api.example.com", "http://api.example.com/matches/leaderboard/?page=2",
         "https://api.example.com/matches/leaderboard/?page=2"},
        {"https://api.example.com:8443", "http://API.example.com:80/lb?page=3&size=10#top",
         "https://api.example.com:8443/lb?page=3&size=10"},
        {"https://api.example.com/v1", "http://api.example.com/v1/lb/", "https://api.example.com/v1/lb/"},
        {"https://api.example.com", "https://elsewhere.example/lb/?page=2", std::nullopt},
        {"https://api.example.com", "https://api.example.com.evil.example/lb/", std::nullopt},
        {"https://api.example.com", "https://user@api.example.com/lb/", std::nullopt},
        {"https://api.example.com", "/lb/?page=2", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ServerAddress::Rebase(row.base, row.link), row.address) << row.base << " <- " << row.link;
    }
}

}  // namespace
}  // namespace vxc
