// The shop as the app boots it: the main menu's shop button opens the store's shop screen, whose
// coin packs come from the development app store, and a bought pack is credited by the server.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/ClientScenes.h"
#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "core/persistence/RefreshTokenData.h"
#include "core/persistence/SecureStorage.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "platform/credentials/FileCredentialStore.h"
#include "platform/purchasing/DeviceStore.h"
#include "platform/purchasing/Purchasing.h"
#include "store/TransactionManager.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {
namespace {

using app::ClientScenes;

// Sets only the status and the body; the other fields of the reply keep their defaults.
ScriptedReply Reply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// Boots the client inside the test process against a loopback server. Much of what it touches is
// process-wide (assets folder, secure storage, device store, API manager, device clock), so the
// constructor and destructor put it back to a known state around each test.
class ShopFromMenuTest : public ::testing::Test {
protected:
    // A failed set-up throws, because the ASSERT macros return from the function and cannot be
    // used in a constructor.
    ShopFromMenuTest() {
        engine::Device::Reset();
        std::string pattern = (std::filesystem::temp_directory_path() / "vxc-shop-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _dataDir = pattern;
        _assets = _dataDir / "assets";
        // The assets are copied while Directory() still names the usual folder; the settings can
        // then be overwritten without changing the shared ones.
        std::filesystem::copy(Assets::Directory(), _assets, std::filesystem::copy_options::recursive);
        // Replaces the copied settings so that the current environment, 0, finds its endpoint
        // under key 0: the loopback server's own address.
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"APIEndpoints":[{"Key":0,"Value":")" << _server.BaseUrl()
            << R"("}],"EnvironmentDomains":[{"Key":0,"Value":"https://test.example.test"}],)"
            << R"("DeviceTokenSigningKey":"0123456789abcdef0123456789ABCDEF","DeepLinkSchema":"vxctest",)"
            << R"("StoreReceiptSigningKey":"shop-test-key"})";
        Assets::SetDirectory(_assets);
        engine::Application::SetPersistentDataPath(_dataDir);
        // Starts with no device store, so the one the test reads at its end must have been set
        // while the app ran.
        platform::purchasing::Purchasing::SetDeviceStore(nullptr);
    }
    ~ShopFromMenuTest() override {
        // The engine goes first, while the storage, store and assets its scenes may use are still
        // in place; the data folder goes last.
        _engine.reset();
        SecureStorage::Set(nullptr);
        TransactionManager::SetInstance(nullptr);
        platform::purchasing::Purchasing::SetDeviceStore(nullptr);
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        engine::DeviceClock::UseSystemClock();
        engine::Device::Reset();
        std::filesystem::remove_all(_dataDir);
    }

    bool RunUntil(const std::function<bool()>& done) { return _engine->RunUntil(done, 5000); }
    // A missing object counts as not shown rather than as an error, so this can be polled before a
    // screen exists. An object under a hidden parent is not shown either.
    static bool Shown(const std::string& path) {
        auto* object = engine::UI::TryFindObject(path);
        return object && object->activeInHierarchy();
    }

    LoopbackServer _server;
    std::filesystem::path _dataDir;
    std::filesystem::path _assets;
    std::unique_ptr<engine::Engine> _engine;
};

TEST_F(ShopFromMenuTest, TheMenuOpensTheShopWhoseCoinPacksTheServerCredits) {
    // The replies for the sign-in, the menu and the purchase are scripted before the engine
    // starts. The balance begins at 100 coins in both the refresh and the detail reply.
    _server.Script("POST", "/user/auth/refresh/",
                   Reply(200, R"({"access":"acc-1","refresh":"ref-1","firebase_token":"fb-1","name":"Ann",)"
                              R"("onboarded":true,"is_email_verified":true,"coins":100})"));
    _server.Script("GET", "/user/detail/",
                   Reply(200, R"({"username":"Ann","is_onboarded":true,"coins":100})"));
    _server.Script("GET", "/maintenance/", Reply(200, "{}"));
    _server.Script("GET", "/matches/status/", Reply(200, "{}"));
    _server.Script("POST", "/transactions/purchase/googleplay/",
                   Reply(200, R"({"detail":"Purchase credited"})"));

    _engine = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>(0.02));
    // Pins the device's time to a fixed instant, so the run does not depend on the day it is made;
    // the destructor returns to the system clock.
    engine::DeviceClock::Set(engine::DeviceClock::TimePoint(std::chrono::seconds(1735689600)));
    APIManager::ResetForTesting();
    // Credentials go to a file in the test's own folder, in place before the refresh token is
    // saved below, and are deleted with that folder.
    SecureStorage::Set(std::make_unique<platform::credentials::FileCredentialStore>(
        _dataDir / platform::credentials::FileCredentialStore::FILE_NAME));
    ClientScenes::Register();
    ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(ClientScenes::BOOT_SCENE));
    // Saved before the first RunUntil call, so the token is already stored when the test starts to
    // run the engine.
    RefreshTokenData::SaveRefreshTokenData({"handover-1"});
    ASSERT_TRUE(RunUntil([] { return Shown("Canvas/Spawn/MainMenuScreen"); })) << engine::UI::Dump();

    // The menu's buttons come on once its checks have answered.
    ASSERT_TRUE(RunUntil([] {
        return engine::UI::Find<engine::Button>("Canvas/Spawn/MainMenuScreen/ShopButton").interactable();
    })) << engine::UI::Dump();
    ASSERT_TRUE(engine::UI::Click("Canvas/Spawn/MainMenuScreen/ShopButton"));
    const std::string packs = "Canvas/Spawn/ShopScreen/Sections/CurrencySection/Rows/";
    ASSERT_TRUE(RunUntil([&] { return Shown(packs + "Row0/Item0"); })) << engine::UI::Dump();
    // The space at the end belongs to the expected text; the comparison is exact.
    EXPECT_EQ(engine::UI::ReadText(packs + "Row0/Item0/Name"), "60 Coins ");
    // Five packs fill two rows of two and leave one over, so the fifth is the first item of Row2.
    EXPECT_TRUE(Shown(packs + "Row2/Item0")) << "five packs in rows of two";

    // The player buys the smallest pack; the server confirms it and names the balance.
    _server.Script("GET", "/user/detail/",
                   Reply(200, R"({"username":"Ann","is_onboarded":true,"coins":160})"));
    // The new balance is scripted before the click, so a balance read after the purchase gets 160:
    // the 100 at the start plus the pack's 60. The purchase reply itself carries no balance.
    ASSERT_TRUE(engine::UI::Click(packs + "Row0/Item0/PurchaseButton"));
    ASSERT_TRUE(RunUntil([] { return engine::UI::ReadText("Canvas/Spawn/ShopScreen/CoinsAmount") == "160"; }))
        << engine::UI::Dump();
    auto store = platform::purchasing::Purchasing::GetDeviceStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->UnfinishedPurchases().empty())
        << "finished with the store once the server confirmed it";
    // An empty unfinished list would also hold if nothing had been bought; the count of one proves
    // that a single purchase went through.
    EXPECT_EQ(store->ConfirmedPurchases().size(), 1u);
}

}  // namespace
}  // namespace vxc::testing
