// The app's own scenes, booted as the vxc executable boots them: the managers of the boot scene,
// the menu with its canvas, a sign-in that survives a restart from the same data directory, and
// the shop reached from the menu.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientScenes.h"
#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "core/persistence/RefreshTokenData.h"
#include "core/persistence/SecureStorage.h"
#include "core/records/PlayerOnboardData.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "menu/MenuCanvasController.h"
#include "platform/credentials/FileCredentialStore.h"
#include "platform/purchasing/DeviceStore.h"
#include "platform/purchasing/Purchasing.h"
#include "store/TransactionManager.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {
namespace {

using app::ClientScenes;

ScriptedReply Reply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

class AppBootTest : public ::testing::Test {
protected:
    AppBootTest() {
        engine::Device::Reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "vxc-app-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _dataDir = pattern;
        _assets = _dataDir / "assets";
        std::filesystem::copy(Assets::Directory(), _assets, std::filesystem::copy_options::recursive);
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"APIEndpoints":[{"Key":0,"Value":")" << _server.BaseUrl()
            << R"("}],"EnvironmentDomains":[{"Key":0,"Value":"https://test.example.test"}],)"
            << R"("DeviceTokenSigningKey":"0123456789abcdef0123456789ABCDEF","DeepLinkSchema":"vxctest",)"
            << R"("StoreReceiptSigningKey":"shop-test-key"})";
        Assets::SetDirectory(_assets);
        engine::Application::SetPersistentDataPath(_dataDir);
        platform::purchasing::Purchasing::SetDeviceStore(nullptr);
    }
    ~AppBootTest() override {
        Stop();
        TransactionManager::SetInstance(nullptr);
        platform::purchasing::Purchasing::SetDeviceStore(nullptr);
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        engine::DeviceClock::UseSystemClock();
        engine::Device::Reset();
        std::filesystem::remove_all(_dataDir);
    }

    // Starts the client as main() does: a new engine, the credential file of the data directory,
    // the app's scenes, the boot scene.
    void Start() {
        _engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
        engine::DeviceClock::Set(engine::DeviceClock::TimePoint(std::chrono::seconds(1735689600)));
        APIManager::ResetForTesting();
        SecureStorage::Set(std::make_unique<platform::credentials::FileCredentialStore>(
            _dataDir / platform::credentials::FileCredentialStore::FILE_NAME));
        ClientScenes::Register();
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(ClientScenes::BOOT_SCENE));
    }
    void Stop() {
        if (!_engine) return;
        _engine.reset();
        SecureStorage::Set(nullptr);
    }
    bool RunUntil(const std::function<bool()>& done) { return _engine->RunUntil(done, 5000); }
    static bool Shown(const std::string& path) {
        auto* object = engine::UI::TryFindObject(path);
        return object && object->activeInHierarchy();
    }
    bool RunUntilShown(const std::string& screen) {
        return RunUntil([&] { return Shown("Canvas/Spawn/" + screen); });
    }

    std::filesystem::path _dataDir;
    std::filesystem::path _assets;
    LoopbackServer _server;
    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(AppBootTest, TheBootSceneHoldsTheManagersAndMovesOnToTheMenu) {
    Start();
    ASSERT_TRUE(_engine->RunUntil(
        [] { return engine::SceneManager::GetSceneByName(ClientScenes::MENU_SCENE).isLoaded(); }, 500));

    // Kept across scenes, so found wherever they now are; each once.
    for (const char* manager : ClientScenes::BOOT_MANAGERS) {
        EXPECT_NE(engine::UI::TryFindObject(manager), nullptr) << manager << "\n" << engine::UI::Dump();
    }
    EXPECT_NE(engine::UI::TryFind<MenuCanvasController>("Canvas"), nullptr);
    EXPECT_TRUE(RunUntilShown("AuthScreen")) << "no account stored: the sign-in screen\n"
                                             << engine::UI::Dump();
    // No sign-in is tried: the sign-in screen asks only for the onboarding information.
    for (const auto& request : _server.Requests()) EXPECT_EQ(request.path, "/user/detail/");
}

TEST_F(AppBootTest, ASignInSurvivesARestartFromTheSameDataDirectory) {
    const std::string account =
        R"({"access":"acc-1","refresh":"ref-1","firebase_token":"fb-1","name":"Ann","onboarded":true,)"
        R"("is_email_verified":true})";
    _server.Script("POST", "/user/auth/refresh/", Reply(200, account));
    _server.Script("GET", "/user/detail/", Reply(200, R"({"username":"Ann","is_onboarded":true})"));

    // First run: the hosting page hands a token over to the splash.
    Start();
    RefreshTokenData::SaveRefreshTokenData({"handover-1"});
    ASSERT_TRUE(RunUntilShown("MainMenuScreen")) << engine::UI::Dump();
    Stop();

    // Second run: the stored account signs in by itself.
    const std::size_t firstRun = _server.RequestCount();
    Start();
    ASSERT_TRUE(RunUntilShown("MainMenuScreen")) << engine::UI::Dump();
    const auto requests = _server.Requests();
    ASSERT_GT(requests.size(), firstRun);
    EXPECT_EQ(requests[firstRun].path, "/user/auth/refresh/");
    EXPECT_NE(requests[firstRun].body.find(R"("refresh_token":"ref-1")"), std::string::npos)
        << "the stored account's own token: " << requests[firstRun].body;
}

// The shop as the app boots it: the main menu's shop button opens the shop, whose coin packs
// come from the development app store, and a bought pack is credited by the server.
TEST_F(AppBootTest, TheMenuOpensTheShopWhoseCoinPacksTheServerCredits) {
    _server.Script("POST", "/user/auth/refresh/",
                   Reply(200, R"({"access":"acc-1","refresh":"ref-1","firebase_token":"fb-1","name":"Ann",)"
                              R"("onboarded":true,"is_email_verified":true,"coins":100})"));
    _server.Script("GET", "/user/detail/",
                   Reply(200, R"({"username":"Ann","is_onboarded":true,"coins":100})"));
    _server.Script("GET", "/maintenance/", Reply(200, "{}"));
    _server.Script("GET", "/matches/status/", Reply(200, "{}"));
    _server.Script("POST", "/transactions/purchase/googleplay/",
                   Reply(200, R"({"detail":"Purchase credited"})"));

    Start();
    RefreshTokenData::SaveRefreshTokenData({"handover-1"});
    ASSERT_TRUE(RunUntil([] { return Shown("Canvas/Spawn/MainMenuScreen"); })) << engine::UI::Dump();

    // The menu's buttons come on once its checks have answered.
    ASSERT_TRUE(RunUntil([] {
        return engine::UI::Find<engine::Button>("Canvas/Spawn/MainMenuScreen/ShopButton").interactable();
    })) << engine::UI::Dump();
    ASSERT_TRUE(engine::UI::Click("Canvas/Spawn/MainMenuScreen/ShopButton"));
    const std::string packs = "Canvas/Spawn/ShopScreen/Sections/CurrencySection/Rows/";
    ASSERT_TRUE(RunUntil([&] { return Shown(packs + "Row0/Item0"); })) << engine::UI::Dump();
    EXPECT_EQ(engine::UI::ReadText(packs + "Row0/Item0/Name"), "60 Coins ");
    EXPECT_TRUE(Shown(packs + "Row2/Item0")) << "five packs in rows of two";

    // The player buys the smallest pack; the server confirms it and names the balance.
    _server.Script("GET", "/user/detail/",
                   Reply(200, R"({"username":"Ann","is_onboarded":true,"coins":160})"));
    ASSERT_TRUE(engine::UI::Click(packs + "Row0/Item0/PurchaseButton"));
    ASSERT_TRUE(RunUntil([] { return engine::UI::ReadText("Canvas/Spawn/ShopScreen/CoinsAmount") == "160"; }))
        << engine::UI::Dump();
    auto store = platform::purchasing::Purchasing::GetDeviceStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->UnfinishedPurchases().empty())
        << "finished with the store once the server confirmed it";
    EXPECT_EQ(store->ConfirmedPurchases().size(), 1u);
}

}  // namespace
}  // namespace vxc::testing
