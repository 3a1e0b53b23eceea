/*
 * Checks HMAC-SHA256, Base64 in both alphabets and hex against fixed expected values. Digests are
 * compared as text through ToHex, so a fault in the hex encoder also shows up in the HMAC test.
 * Decoders report malformed input through an empty optional, which the refusal tests rely on.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"

namespace vxc::platform::crypto {
namespace {

// Parentheses choose the constructor for count copies of one byte; braces would ask for a
// two-element list.
Bytes Repeat(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }
Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// The digest is 64 lower-case hex digits for 32 bytes, the form ToHex gives.
struct HmacCase {
    const char* name;
    Bytes key;
    Bytes message;
    const char* digest;
};

// RFC 4231 test cases 1-4, 6 and 7 (case 5 tests truncated output, which we do not offer).
TEST(CryptoHmacSha256, MatchesThePublishedVectors) {
    Bytes counting;
    // Builds the 25-byte key 0x01, 0x02 and so on up to 0x19.
    for (std::uint8_t i = 1; i <= 25; ++i) counting.push_back(i);
    // SHA-256 works on 64-byte blocks: the 131-byte keys are longer and get hashed to 32 bytes
    // first, while shorter keys, the empty one included, are padded with zeros.
    const HmacCase cases[] = {
        {"case 1", Repeat(0x0b, 20), FromText("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"case 2", FromText("Jefe"), FromText("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"case 3", Repeat(0xaa, 20), Repeat(0xdd, 50),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"case 4", counting, Repeat(0xcd, 50),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"case 6", Repeat(0xaa, 131), FromText("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"case 7", Repeat(0xaa, 131),
         FromText(
             "This is a test using a larger than block-size key and a larger than block-size data. The key "
             "needs to be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"empty key and message", {}, {}, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHex(HmacSha256(c.key, c.message)), c.digest) << c.name;
}

// RFC 4648 section 10.
TEST(CryptoBase64, EncodesAndDecodesThePublishedVectors) {
    // The lengths cover each remainder modulo 3: one byte left over gives two padding signs, two
    // give one, none gives none.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        const auto decoded = Base64Decode(encoded);
        // Stops the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, FromText(plain));
    }
}

TEST(CryptoBase64, UsesBothHalvesOfTheAlphabet) {
    // The first three bytes split into the six-bit values 62, 63, 62, 63, where the two alphabets
    // differ; the last three give 0, 1, 2, 3, where they agree.
    const Bytes data{0xfb, 0xff, 0xbf, 0x00, 0x10, 0x83};
    EXPECT_EQ(Base64Encode(data), "+/+/ABCD");
    EXPECT_EQ(Base64UrlEncode(data), "-_-_ABCD");
    EXPECT_EQ(Base64Decode("+/+/ABCD"), data);
    EXPECT_EQ(Base64UrlDecode("-_-_ABCD"), data);
}

TEST(CryptoBase64, RefusesBadInput) {
    // "Zh==" has correct padding, but h is 33, binary 100001, and its last four bits belong to no
    // byte. They must be zero, as in "Zg==", so that each byte string has one encoding.
    for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "Zg==Zg==", "Zm9v\n", " Zm9v", "Zm9v!A==", "Zm=v",
                             "-_-_", "Zh==", "Zm9=", "=", "===="}) {
        EXPECT_FALSE(Base64Decode(text).has_value()) << text;
    }
}

TEST(CryptoBase64Url, OmitsPaddingAndDecodesWithOrWithoutIt) {
    EXPECT_EQ(Base64UrlEncode(std::string_view(R"({"alg":"HS256","typ":"JWT"})")),
              "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9");
    EXPECT_EQ(Base64UrlEncode(std::string_view("f")), "Zg");
    EXPECT_EQ(Base64UrlEncode(std::string_view("fo")), "Zm8");
    for (const char* text : {"Zg", "Zg=="}) EXPECT_EQ(Base64UrlDecode(text), FromText("f")) << text;
    for (const char* text : {"Zm8", "Zm8="}) EXPECT_EQ(Base64UrlDecode(text), FromText("fo")) << text;
    EXPECT_EQ(Base64UrlDecode(""), Bytes{});
    // Padding may be absent or complete, not partial. A lone last character, as in "Z" or "Zm9vY",
    // carries six bits, too few for a byte.
    for (const char* text : {"Z", "Zg=", "Zm8==", "+/+/", "Zh", "Zg===", "Zm9vY"}) {
        EXPECT_FALSE(Base64UrlDecode(text).has_value()) << text;
    }
}

TEST(CryptoHex, EncodesLowerCaseAndDecodesEitherCase) {
    EXPECT_EQ(ToHex(Bytes{0x00, 0xab, 0xff}), "00abff");
    // The extra parentheses keep the commas of the list from being read as macro arguments.
    EXPECT_EQ(FromHex("00ABff"), (Bytes{0x00, 0xab, 0xff}));
    EXPECT_FALSE(FromHex("abc").has_value());
    EXPECT_FALSE(FromHex("zz").has_value());
}

}  // namespace
}  // namespace vxc::platform::crypto
