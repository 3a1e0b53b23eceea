/*
 * Checks the signed token that the bridges return from CollectMetadata. Tests place a bridge on a
 * game object, give it settings with a known key or leave it on the shipped ones, set the
 * SystemInfo values, and compare the token with fixed vectors or with a signature recomputed here.
 * The failure cases expect no token and a logged reason. Settings and SystemInfo values must be in
 * place before CollectMetadata is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/assets/VXCSettings.h"
#include "core/bridge/MobileBridge.h"
#include "core/bridge/WebGLBridge.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SystemInfo.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hmac.h"
#include "platform/json/Mapper.h"
#include "tests/core/state/StateFixture.h"

namespace vxc {
namespace {

using engine::SystemInfo;

constexpr char KEY[] = "0123456789abcdef0123456789ABCDEF";

// The key is spliced into the JSON unescaped, so it must hold no quotation mark, reverse solidus
// or control character.
std::shared_ptr<const VXCSettings> SettingsWithKey(const std::string& key) {
    auto read = platform::json::Read<VXCSettings>(R"({"DeviceTokenSigningKey":")" + key + R"("})");
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return std::make_shared<const VXCSettings>(std::move(read).Value());
}

class DeviceTokenTest : public testing::StateFixture {
protected:
    template <class Bridge>
    Bridge& MakeBridge(const std::string& key = KEY) {
        // The game object owns the component; the test only borrows the reference, which dies with
        // that object.
        auto& bridge = engine::GameObject::Create("Bridge").AddComponent<Bridge>();
        bridge.SetSettings(SettingsWithKey(key));
        return bridge;
    }
};

// The expected tokens were computed outside this code, in the shell:
//   b64u() { base64 -w0 | tr '+/' '-_' | tr -d '='; }
//   H=$(printf '%s' '{"alg":"HS256","typ":"JWT"}' | b64u)
//   P=$(printf '%s' '{"metadata":"<metadata as a JSON string>"}' | b64u)
//   S=$(printf '%s' "$H.$P" | openssl dgst -sha256 -hmac "$KEY" -binary | b64u)
TEST_F(DeviceTokenTest, TheTokenMatchesAnIndependentlyComputedVector) {
    struct Row {
        const char* userAgent;
        const char* vendor;
        const char* renderer;
        const char* token;
    };
    const Row rows[] = {
        // The default phone: "<OS>|Android|False|Qualcomm|Adreno (TM) 740"; the "/" stays as it is.
        {SystemInfo::DEFAULT_OPERATING_SYSTEM, SystemInfo::DEFAULT_GRAPHICS_DEVICE_VENDOR,
         SystemInfo::DEFAULT_GRAPHICS_DEVICE_NAME,
         "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
         "eyJtZXRhZGF0YSI6IkFuZHJvaWQgT1MgMTQgLyBBUEktMzQgKFVQMUEuMjMxMDA1LjAwNy8yMDI0MDEwNSl8QW5kcm9pZHxGYWx"
         "zZXxR"
         "dWFsY29tbXxBZHJlbm8gKFRNKSA3NDAifQ."
         "yDyiuddy5izRGEzOFQuUBhs0DmFnF_B5m9L2ORyvEug"},
        // Quotation mark, tab and reverse solidus are escaped in the payload JSON.
        {"Say \"hi\"\tok\\", "V", "R",
         "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9."
         "eyJtZXRhZGF0YSI6IlNheSBcImhpXCJcdG9rXFx8QW5kcm9pZHxGYWxzZXxWfFIifQ."
         "cOyevYG3RbrZKXWGa4WVU9QAXvQHo41a4_wtttTP-O8"},
    };
    // One bridge serves both rows, so the token has to follow the SystemInfo values current at
    // each call; a token kept from the first row would fail the second.
    auto& bridge = MakeBridge<MobileBridge>();
    for (const Row& row : rows) {
        SystemInfo::SetOperatingSystem(row.userAgent);
        SystemInfo::SetGraphicsDeviceVendor(row.vendor);
        SystemInfo::SetGraphicsDeviceName(row.renderer);
        EXPECT_EQ(bridge.CollectMetadata(), std::optional<std::string>(row.token)) << row.userAgent;
    }
}

// Five metadata fields are joined by four bars. With the other four empty, what remains is
// "||False||", so empty fields must keep their bars.
TEST_F(DeviceTokenTest, TheWebBridgeTokenCarriesFourBarsAroundFalse) {
    auto& bridge = MakeBridge<WebGLBridge>();
    EXPECT_EQ(
        bridge.CollectMetadata(),
        std::optional<std::string>("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJtZXRhZGF0YSI6Inx8RmFsc2V8fCJ9."
                                   "S9E6ukLBOHxMKoc2T9_wgmE1L-KMvb9XSdg6YUTHwo4"));
}

TEST_F(DeviceTokenTest, WithTheShippedSettingsTheTokenVerifiesUnderTheirKeyAndTheKeyIsNeverLogged) {
    engine::LogCapture log;
    // MakeBridge is avoided here because it would inject a test key; without SetSettings the
    // bridge has to find the shipped settings by itself.
    auto& bridge = engine::GameObject::Create("Bridge").AddComponent<MobileBridge>();
    const auto token = bridge.CollectMetadata();
    ASSERT_TRUE(token);
    const std::string key = VXCSettings::Load().DeviceTokenSigningKey();

    const auto firstDot = token->find('.');
    // If there is no dot at all, firstDot is npos, adding 1 wraps to 0, and this search gives npos
    // again, so the one assertion below covers both missing dots.
    const auto secondDot = token->find('.', firstDot + 1);
    ASSERT_NE(secondDot, std::string::npos);
    EXPECT_EQ(token->find('='), std::string::npos);
    // The signature covers the first two parts and the dot between them, but not the second dot.
    const std::string signingInput = token->substr(0, secondDot);
    const auto digest =
        platform::crypto::HmacSha256(platform::crypto::AsBytes(key), platform::crypto::AsBytes(signingInput));
    EXPECT_EQ(token->substr(secondDot + 1),
              platform::crypto::Base64UrlEncode(platform::crypto::ByteView(digest)));
    EXPECT_FALSE(log.Contains(key));
}

TEST_F(DeviceTokenTest, AFailureGivesNoTokenAndLogsTheReasonWithoutTheKey) {
    {
        // Each block has its own capture, so a message from one failure cannot satisfy the other's
        // check.
        engine::LogCapture log;
        auto& bridge = MakeBridge<MobileBridge>("");
        EXPECT_EQ(bridge.CollectMetadata(), std::nullopt);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, PlatformBridge::LOG_NO_KEY)) << log.Text();
    }
    {
        engine::LogCapture log;
        auto& bridge = MakeBridge<MobileBridge>();
        // The byte 0xff occurs nowhere in valid UTF-8, so the metadata cannot be written as JSON
        // text; the key is valid here, which separates this failure from the one above.
        SystemInfo::SetOperatingSystem("broken \xff text");  // not UTF-8
        EXPECT_EQ(bridge.CollectMetadata(), std::nullopt);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, PlatformBridge::LOG_ENCODE_FAILED)) << log.Text();
        EXPECT_FALSE(log.Contains(KEY));
    }
}

}  // namespace
}  // namespace vxc
