/*
 * Checks how the API facade sets itself up: which services it builds, where their settings come
 * from, and what happens when that fails. Each test writes a settings asset into its own data
 * folder and then calls APIManager::Services(), whose first call does the set-up. The outcome,
 * good or bad, is kept until ResetForTesting(), so the asset must be written before that first
 * call. The last test follows a setting through to a real request against a loopback server.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "engine/Log.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {
namespace {

class FacadeSetUpTest : public StateFixture {
protected:
    // Writes no settings asset, unlike a fixture with one fixed server: each test chooses its own,
    // or leaves it out to make the set-up fail.
    FacadeSetUpTest() {
        _assets = dataDir() / "assets";
        std::filesystem::create_directories(_assets);
        Assets::SetDirectory(_assets);
        APIManager::ResetForTesting();
    }
    void TearDown() override {
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        StateFixture::TearDown();
    }

    // The settings asset: Stage is current; Test holds another address that must not be used.
    void WriteSettings(const std::string& stageUrl, bool mocking, double timeoutSeconds = 30.0) const {
        // An empty stageUrl leaves out the entry with Key 1 while the current environment stays 1,
        // which gives an asset that parses but has no address for its environment. Key 0 is
        // present either way, so falling back to the first entry would show as a wrong address.
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":1,"_enableAPIMocking":)" << (mocking ? "true" : "false")
            << R"(,"APIEndpoints":[{"Key":0,"Value":"http://127.0.0.1:1"})"
            << (stageUrl.empty() ? "" : R"(,{"Key":1,"Value":")" + stageUrl + R"("})")
            << R"(],"EnvironmentDomains":[],"RequestConnectTimeoutSeconds":2.0,"RequestTimeoutSeconds":)"
            << timeoutSeconds << "}";
    }

    std::filesystem::path _assets;
};

TEST_F(FacadeSetUpTest, TheFourteenServicesAreBuiltOnceFromTheSettingsAsset) {
    WriteSettings("http://127.0.0.1:9001", true);
    engine::LogCapture log;
    const auto services = APIManager::Services();

    std::vector<std::string> names;
    // Goes through the services in list order, so the comparison of names below checks the order
    // as well as the set. Code that picks a service by index depends on it.
    for (const BaseService* service : services) {
        names.push_back(service->Name());
        EXPECT_EQ(service->BaseUrl(), "http://127.0.0.1:9001");
        EXPECT_TRUE(service->EnableAPIMocking());
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "OnboardingService", "RegistrationService", "TransactionService", "ReferralService",
                         "MatchmakingService", "CombatService", "AlienInventoryService", "CommonService",
                         "BattleArenaService", "ShopService", "LuckyWheelService", "DiscountService",
                         "SkillTreeService", "PlayerProfileService"}));
    EXPECT_TRUE(log.Entries().empty()) << "the set-up logs nothing: " << log.Text();

    // A changed asset takes effect at the next start only.
    WriteSettings("http://127.0.0.1:9002", false);
    // Compares the pointers, so services rebuilt with equal settings would not pass.
    EXPECT_EQ(APIManager::Services(), services) << "the same instances";
    EXPECT_EQ(APIManager::Services()[0]->BaseUrl(), "http://127.0.0.1:9001");
}

TEST_F(FacadeSetUpTest, AFailedSetUpFailsEveryLaterCallAndIsNotTriedAgain) {
    struct Row {
        std::string name;
        bool writeAsset;
        std::string error;
    };
    const std::vector<Row> rows = {
        {"no settings asset", false, "VXCSettings"},
        {"no base URL for the current environment", true,
         "API endpoint not configured for environment: Stage"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Forgets the failure of the previous row, which would otherwise be reported again in
        // place of this row's own.
        APIManager::ResetForTesting();
        // From the second row on, the repaired asset of the row before is still there. Removing a
        // file that does not exist is no error, so the first row passes through here as well.
        std::filesystem::remove(_assets / "VXCSettings.json");
        if (row.writeAsset) WriteSettings("", false);
        std::string first;
        try {
            APIManager::Services();
            ADD_FAILURE() << "the set-up did not fail";
        } catch (const std::exception& error) {
            first = error.what();
        }
        EXPECT_NE(first.find(row.error), std::string::npos) << first;

        WriteSettings("http://127.0.0.1:9001", false);  // repaired, but too late for this run
        try {
            APIManager::Services();
            ADD_FAILURE() << "the set-up was tried again";
        } catch (const std::exception& error) {
            // The whole text must match. A second attempt would find the repaired asset and
            // succeed, so the same message shows that the first failure was kept.
            EXPECT_EQ(std::string(error.what()), first);
        }
    }
}

TEST_F(FacadeSetUpTest, EveryAttemptIsBoundedByTheAssetsTimeOut) {
    LoopbackServer server;
    ScriptedReply never;
    never.delay = LoopbackServer::MAX_DELAY;  // cut short when the server stops
    server.Script("GET", "/slow/", never);
    WriteSettings(server.BaseUrl(), false, 0.2);

    std::vector<std::string> errors;
    // Index 7 is the CommonService; any service would do, as the time-out comes from the shared
    // asset. The server holds its reply back, so the call can only end through the 0.2 seconds set
    // above.
    auto task = APIManager::Services()[7]->SendRequestAsync(
        "/slow/", "", "GET", nullptr, [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(engine().RunUntil([&] { return task.IsDone(); }));
    // A time-out is reported through onError and an empty body, not as a fault of the task, so
    // Result() does not throw here.
    EXPECT_EQ(task.Result().Body, "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("API call attempt 1 failed: Error Message: ")) << errors[0];
    // One recorded request means that the timed-out attempt was not repeated.
    EXPECT_EQ(server.RequestCount(), 1u);
}

}  // namespace
}  // namespace vxc::testing
