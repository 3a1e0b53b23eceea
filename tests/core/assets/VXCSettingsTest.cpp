/*
 * Checks how the settings asset resolves an environment to its API endpoint and domain, and what
 * happens when either is absent. An absent endpoint throws, while an absent domain logs an error
 * and answers an empty text. Endpoints can also be overridden in memory for the whole process,
 * which takes precedence over the asset and leaves its file unchanged. Tests that redirect the
 * asset directory or set an override have to put it back, because both outlast the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/assets/Assets.h"
#include "core/assets/VXCSettings.h"
#include "engine/Log.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

using Environment = VXCSettings::Environment;

// A failed read marks the test as failed and hands back default settings, so the caller's later
// checks still run.
VXCSettings FromText(const std::string& text) {
    auto read = platform::json::Read<VXCSettings>(text);
    EXPECT_TRUE(read.HasValue()) << read.Error();
    return read.HasValue() ? std::move(read).Value() : VXCSettings{};
}

TEST(VXCSettingsTest, TheShippedAssetPointsTheTestEnvironmentAtLoopback) {
    engine::LogCapture log;
    const auto settings = VXCSettings::Load();
    EXPECT_EQ(settings.CurrentEnvironment(), Environment::Test);
    EXPECT_FALSE(settings.EnableAPIMocking());
    EXPECT_EQ(settings.GetCurrentAPIEndpoint(), "http://127.0.0.1:8080");
    // The domain is the bare host, without the scheme and port that the endpoint carries.
    EXPECT_EQ(settings.GetCurrentDomain(), "127.0.0.1");
    // The deployment addresses are not set here.
    EXPECT_THROW(settings.GetAPIEndpoint(Environment::Production), std::out_of_range);
    // Unlike the endpoint above, a missing domain does not throw, so callers have to check for the
    // empty text.
    EXPECT_EQ(settings.GetDomainByEnvironment(Environment::Stage), "");

    const std::string& key = settings.DeviceTokenSigningKey();
    EXPECT_EQ(key.size(), 32u);
    // Accepts codes 33 to 126, which leaves out the space, control characters and DEL. A byte
    // above 127 fails too, whether char is signed or not.
    for (char c : key) EXPECT_TRUE(c > ' ' && c < 127) << "printable ASCII";
}

// The key reaches no log line: neither a settings look-up that logs its miss, nor the failure of
// an asset that cannot be read, whose text the callers log.
TEST(VXCSettingsTest, TheSigningKeyIsNeverLogged) {
    // A distinctive text, so that finding it anywhere in the log can only mean that the key
    // leaked.
    constexpr char KEY[] = "SIGNING-KEY-4b1d";
    engine::LogCapture log;
    const auto settings = FromText(std::string(R"({"DeviceTokenSigningKey":")") + KEY + R"("})");
    // These settings hold nothing but the key, so the look-up misses and logs. The next check
    // makes sure that it did log, as otherwise the key's absence would prove nothing.
    EXPECT_EQ(settings.GetCurrentDomain(), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not configured")) << log.Text();

    const auto folder = std::filesystem::temp_directory_path() / "vxc-settings-test";
    std::filesystem::create_directories(folder);
    // Two ways to break the asset around the key: the first has an invalid escape inside the key's
    // own string, the second ends after the comma, once the key has been read whole. A parser that
    // quoted the text near the error could show the key in either case.
    for (const std::string& text : {std::string(R"({"DeviceTokenSigningKey":")") + KEY + R"(\q"})",
                                    std::string(R"({"DeviceTokenSigningKey":")") + KEY + R"(",)"}) {
        std::ofstream(folder / "VXCSettings.json") << text;
        Assets::SetDirectory(folder);
        try {
            (void)VXCSettings::Load();
            ADD_FAILURE() << "a broken asset loads: " << text;
        } catch (const std::exception& error) {
            // Does what the callers do with the error text, so that the text itself is covered by
            // the check for the key.
            engine::Debug::LogError(error.what());
        }
        // Reached after a throw as well, since the catch above swallows the exception.
        Assets::SetDirectory({});
    }
    std::filesystem::remove_all(folder);
    // Proves that the load failures reached the log before the key is searched for in everything
    // captured.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "VXCSettings")) << log.Text();
    EXPECT_FALSE(log.Contains(KEY)) << log.Text();
}

TEST(VXCSettingsTest, AMissingEnvironmentIsReportedByItsMemberName) {
    // Only environment 2 has an address with content. Number 1 has an entry with no text, and the
    // last environment has no entry at all; Test and Stage both end up as not configured.
    const auto settings =
        FromText(R"({"_currentEnvironment":2,"_enableAPIMocking":true,)"
                 R"("APIEndpoints":[{"Key":2,"Value":"https://api.example.test"},{"Key":1,"Value":""}],)"
                 R"("EnvironmentDomains":[{"Key":2,"Value":"example.test"}],"DeviceTokenSigningKey":"k"})");
    EXPECT_EQ(settings.CurrentEnvironment(), Environment::Production);
    EXPECT_TRUE(settings.EnableAPIMocking());
    EXPECT_EQ(settings.GetCurrentAPIEndpoint(), "https://api.example.test");
    EXPECT_EQ(settings.GetCurrentDomain(), "example.test");

    engine::LogCapture log;
    EXPECT_EQ(settings.GetDomainByEnvironment(Environment::Test), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "API endpoint not configured for environment: Test"))
        << log.Text();

    struct Row {
        Environment environment;
        const char* message;
    };
    for (const Row& row : {Row{Environment::Test, "API endpoint not configured for environment: Test"},
                           Row{Environment::Stage, "API endpoint not configured for environment: Stage"}}) {
        try {
            settings.GetAPIEndpoint(row.environment);
            ADD_FAILURE() << row.message;
        } catch (const std::out_of_range& error) {
            // The whole message is compared: it names the environment by its member name, not its
            // number.
            EXPECT_EQ(std::string(error.what()), row.message);
        }
    }
}

TEST(VXCSettingsTest, AFreshAssetHasEmptyTablesAndAWrongTypeFails) {
    const VXCSettings fresh;
    EXPECT_TRUE(fresh.APIEndpoints.empty());
    EXPECT_TRUE(fresh.EnvironmentDomains.empty());
    EXPECT_EQ(platform::json::Read<VXCSettings>(R"({"_enableAPIMocking":"yes"})").Error(),
              "_enableAPIMocking: expected boolean, got string");
    // A number that matches no member is refused while reading, so settings never carry an
    // environment outside the enum.
    EXPECT_EQ(platform::json::Read<VXCSettings>(R"({"_currentEnvironment":3})").Error(),
              "_currentEnvironment: unknown member number 3");
    EXPECT_EQ(platform::json::Read<VXCSettings>(R"({"APIEndpoints":{"Test":"x"}})").Error(),
              "APIEndpoints: expected array, got object");
}

// The app's own development server listens on a port of the moment: its address is held in memory
// over the asset's, which stays as it was.
TEST(VXCSettingsTest, AnEndpointSetInMemoryAnswersInPlaceOfTheAssetsWhichIsNotRewritten) {
    const auto assetFile = Assets::PathOf(VXCSettings::ASSET_NAME);
    std::ifstream before(assetFile);
    // Reads the file byte for byte. The same read at the end of the test has to give an identical
    // text.
    const std::string text((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());

    // The override is static: it is set before any settings object exists and applies to the one
    // loaded next.
    VXCSettings::SetAPIEndpointOverride(Environment::Test, "http://127.0.0.1:40123");
    VXCSettings::SetAPIEndpointOverride(Environment::Stage, "http://127.0.0.1:40124");
    const auto settings = VXCSettings::Load();
    EXPECT_EQ(settings.GetCurrentAPIEndpoint(), "http://127.0.0.1:40123");
    // The asset has no endpoint for Stage, so an override can add an address as well as replace
    // one.
    EXPECT_EQ(settings.GetAPIEndpoint(Environment::Stage), "http://127.0.0.1:40124");
    EXPECT_EQ(settings.GetCurrentDomain(), "127.0.0.1") << "the rest is the asset's";

    // Takes both overrides back, or they would reach later tests in this process. Test then
    // answers from the asset again and Stage throws again, as the next two checks show.
    VXCSettings::SetAPIEndpointOverride(Environment::Test, "");
    VXCSettings::SetAPIEndpointOverride(Environment::Stage, "");
    EXPECT_EQ(VXCSettings::Load().GetCurrentAPIEndpoint(), "http://127.0.0.1:8080");
    EXPECT_THROW(VXCSettings::Load().GetAPIEndpoint(Environment::Stage), std::out_of_range);
    std::ifstream after(assetFile);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), text);
}

}  // namespace
}  // namespace vxc
