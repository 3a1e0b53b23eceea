#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/services/UrlOrigin.h"

namespace vxc {
namespace {

TEST(UrlOriginTest, OnlyPlainHttpAddressesHaveAnOrigin) {
    struct Case {
        std::string url;
        std::optional<UrlOrigin> origin;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/matches/?page=2", UrlOrigin{"http", "127.0.0.1", 8080}},
        {"HTTPS://Api.Example.com/x", UrlOrigin{"https", "api.example.com", 443}},
        {"https://api.example.com:443", UrlOrigin{"https", "api.example.com", 443}},
        {"http://api.example.com#top", UrlOrigin{"http", "api.example.com", 80}},
        {"http://[::1]:9000/a", UrlOrigin{"http", "[::1]", 9000}},
        {"ftp://api.example.com/", std::nullopt},
        {"api.example.com/x", std::nullopt},
        {"http://user:pw@api.example.com/", std::nullopt},
        // A base URL followed by an endpoint that does not begin with "/".
        {"http://127.0.0.1:8080@evil.example/", std::nullopt},
        {"http://127.0.0.1:8080.evil.example/", std::nullopt},
        {"http://api.example.com:99999/", std::nullopt},
        {"http://api.example.com:/", std::nullopt},
        {"http://api%2eexample.com/", std::nullopt},
        {"http://a\\b.example/", std::nullopt},
        {"http:///x", std::nullopt},
        {"http://[::1/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOrigin::Parse(c.url), c.origin) << c.url;
    }
}

}  // namespace
}  // namespace vxc
