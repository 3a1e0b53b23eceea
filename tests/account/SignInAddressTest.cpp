/*
 * Checks how sign-in addresses are read: an address is split into parts and its origin compared
 * with a configured one, a query becomes key-value pairs, and a Base64 payload is decoded to JSON
 * that is turned into a query string. The cases sit in tables whose rows run under a SCOPED_TRACE
 * of their input, so a failure names its row. Unreadable input comes back as an empty result: no
 * value from parsing and decoding, an empty map or string from the two query converters. The tests
 * share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "account/SignInAddress.h"
#include "platform/crypto/Base64.h"

namespace vxc {
namespace {

using Pairs = std::map<std::string, std::string>;

TEST(SignInAddressTest, AddressesAreReadStrictlyAndOriginsComparedExactly) {
    const auto trusted = SignInAddress::TrustedOrigin("https://play.example.test");
    ASSERT_TRUE(trusted);
    struct Row {
        std::string address;
        bool valid;
        bool sameOrigin;
    };
    // Scheme and host compare without regard to case, and a missing port equals the scheme's
    // default, so ":443" matches while ":8443" doesn't. The configured host has to be the whole
    // host: finding its name in a path, a query or as the front of a longer host is no match. User
    // info, an empty host, an empty port and a port above 65535 make the address unreadable.
    const std::vector<Row> rows = {
        {"https://play.example.test/telegram-callback#tgAuthResult=x", true, true},
        {"HTTPS://PLAY.example.test/telegram-callback", true, true},
        {"https://play.example.test:443/telegram-callback", true, true},
        {"https://play.example.test:8443/telegram-callback", true, false},
        {"http://play.example.test/telegram-callback", true, false},
        {"https://evil.example/?x=play.example.test/telegram-callback", true, false},
        {"https://play.example.test.evil.example/telegram-callback", true, false},
        {"https://evil.example/play.example.test/telegram-callback", true, false},
        {"https://play.example.test@evil.example/telegram-callback", false, false},
        {"https://user:pw@play.example.test/telegram-callback", false, false},
        {"javascript:alert(1)//play.example.test", false, false},
        {"play.example.test/telegram-callback", false, false},
        {"https:///telegram-callback", false, false},
        {"https://play.example.test:/x", false, false},
        {"https://play.example.test:99999/x", false, false},
        {"https://play.example.test/a b", false, false},
        {"", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const auto address = SignInAddress::Parse(row.address);
        EXPECT_EQ(address.has_value(), row.valid);
        // For a row that doesn't parse there is nothing to compare, so its sameOrigin value isn't
        // looked at.
        if (address) {
            EXPECT_EQ(trusted->IsSameOrigin(*address), row.sameOrigin);
        }
    }

    // The query comes back without its "?", but the fragment keeps its "#". Code that takes either
    // one apart has to allow for that difference.
    const auto parts = SignInAddress::Parse("vxctest://mylink/path?oauth_token=a&oauth_verifier=b#frag");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->Scheme(), "vxctest");
    EXPECT_EQ(parts->Host(), "mylink");
    EXPECT_EQ(parts->Path(), "/path");
    EXPECT_EQ(parts->Query(), std::optional<std::string>("oauth_token=a&oauth_verifier=b"));
    EXPECT_EQ(parts->Fragment(), "#frag");

    // A bare host setting means its https origin; an unset one admits nothing.
    ASSERT_TRUE(SignInAddress::TrustedOrigin("play.example.test"));
    EXPECT_TRUE(SignInAddress::TrustedOrigin("play.example.test")->IsSameOrigin(*trusted));
    EXPECT_FALSE(SignInAddress::TrustedOrigin(""));
}

TEST(SignInAddressTest, QueryStringsFollowOneSetOfRules) {
    struct Row {
        std::string text;
        Pairs pairs;
    };
    // Pairs are read from behind the question mark, so text without one gives an empty map. Empty
    // pieces and pieces with an empty key are skipped: "?=v&k=" leaves just k with an empty value.
    const std::vector<Row> rows = {
        {"vxctest://mylink?oauth_token=a&oauth_verifier=b", {{"oauth_token", "a"}, {"oauth_verifier", "b"}}},
        {"?x=1=2&y=3", {{"y", "3"}}},                  // a piece with two "=" is dropped
        {"?lone&a=1", {{"lone", ""}, {"a", "1"}}},     // a lone key has the empty value
        {"?a=1&a=2", {{"a", "2"}}},                    // the last repeated key wins
        {"?%6Fauth=%41%20b+c", {{"oauth", "A b+c"}}},  // percent-decoded; "+" stays
        {"?a=%zz&b=%4", {{"a", "%zz"}, {"b", "%4"}}},  // malformed escapes stay as written
        {"?&&a=1&", {{"a", "1"}}},
        {"?=v&k=", {{"k", ""}}},
        {"no question mark", {}},
        {"", {}},
        {"?", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SignInAddress::ParseQueryString(row.text), row.pairs);
    }
}

TEST(SignInAddressTest, TheTelegramResultDecodesWithItsPaddingRestoredAndNothingElseMalformed) {
    // The JSON is 25 bytes, one more than a multiple of three, so its Base64 form has 36
    // characters ending in two "=". The loop strips them to 34, and decoding has to put them back.
    std::string encoded =
        platform::crypto::Base64Encode(platform::crypto::AsBytes(R"({"id":1,"first_name":"A"})"));
    while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
    const auto json = SignInAddress::DecodeBase64String(encoded);
    ASSERT_TRUE(json);
    EXPECT_EQ(SignInAddress::ConvertJsonToQueryString(*json), "id=1&first_name=A");

    struct Row {
        std::string text;
        std::optional<std::string> decoded;
    };
    // A length of 2 or 3 past a multiple of four can be completed with "=", as "YQ" becomes
    // "YQ==". Empty text yields no value rather than an empty string, so a caller need not test
    // for that case separately.
    const std::vector<Row> rows = {
        {"YQ", "a"},
        {"YWI", "ab"},
        {"YWJj", "abc"},
        {"YQ==", "a"},
        {"Y", std::nullopt},       // one past a multiple of four is no Base64
        {"YQ=", "a"},              // a padding cut short is completed too
        {"Y!==", std::nullopt},    // outside the alphabet
        {"YQ==YQ", std::nullopt},  // padding inside
        {"Y Q=", std::nullopt},
        {"/w", std::nullopt},  // the byte 0xFF is not UTF-8
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(SignInAddress::DecodeBase64String(row.text), row.decoded);
    }
}

TEST(SignInAddressTest, AJsonObjectBecomesAQueryStringInDocumentOrder) {
    // The first key of the second row is "z", which a sorted JSON object would move behind "a".
    // Null becomes an empty value, and values are written without percent-encoding, as the photo
    // address shows. An empty object, a non-object and malformed JSON all give the same empty
    // string, so the result alone can't tell them apart.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {R"({"id":1,"first_name":"A","auth_date":1700000000,"hash":"ab12"})",
         "id=1&first_name=A&auth_date=1700000000&hash=ab12"},
        {R"({"z":true,"a":null,"m":1.5,"n":-2})", "z=true&a=&m=1.5&n=-2"},
        {R"({"photo":"https://t.example/p.jpg?x=1"})", "photo=https://t.example/p.jpg?x=1"},
        {R"({})", ""},
        {R"([1,2])", ""},
        {R"("text")", ""},
        {"not json", ""},
        {"", ""},
    };
    for (const auto& [json, query] : rows) {
        SCOPED_TRACE(json);
        EXPECT_EQ(SignInAddress::ConvertJsonToQueryString(json), query);
    }
}

}  // namespace
}  // namespace vxc
