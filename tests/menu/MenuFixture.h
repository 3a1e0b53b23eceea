#pragma once
// Fixture of the menu tests: the client state of StateFixture, the shipped assets with a settings
// asset whose Test environment is a scripted loopback server, the framework's and the menu's
// templates, the screen manager and a published phone bridge (the after-login chain needs it), and
// a capture of the log that must never show a secret of the tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "core/bridge/MobileBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/BaseScreen.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "menu/MenuCanvasController.h"
#include "menu/MenuTemplates.h"
#include "menu/TutorialGate.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/ClientScenes.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {

inline ScriptedReply Reply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

class MenuFixture : public StateFixture {
protected:
    // Never to be seen in a log line or on a screen.
    static constexpr const char* SECRETS[] = {"acc-SECRET",      "ref-SECRET",   "fb-SECRET",
                                              "handover-SECRET", "oauth-SECRET", "verifier-SECRET",
                                              "tg-SECRET"};
    static constexpr char PRODUCTION_DOMAIN[] = "https://play.example.test";
    static constexpr char DEEP_LINK_SCHEMA[] = "vxctest";

    MenuFixture() {
        _assets = dataDir() / "assets";
        std::filesystem::copy(Assets::Directory(), _assets, std::filesystem::copy_options::recursive);
        WriteSettings();
        Assets::SetDirectory(_assets);
        APIManager::ResetForTesting();
        ScreenTemplates::Register();
        MenuTemplates::Register();
        RegisterClientScenes(
            {{MENU_SCENE, [] { engine::Templates::Instantiate(MenuCanvasController::TEMPLATE_NAME); }}});
        LocalDataStorage::Instance();
        ScreenManager::Instance();
        auto& bridges = engine::GameObject::Create("PlatformBridgeManager");
        auto& phone = engine::GameObject::Create("MobileBridge").AddComponent<MobileBridge>();
        bridges.AddComponent<PlatformBridgeManager>().SetMobileBridge(engine::Ref<PlatformBridge>(&phone));
    }
    void TearDown() override {
        for (const auto& entry : _log.Entries()) {
            for (const char* secret : SECRETS) {
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << "logged: " << entry.message;
            }
        }
        const std::string shown = engine::UI::Dump();
        for (const char* secret : SECRETS)
            EXPECT_EQ(shown.find(secret), std::string::npos) << "shown: " << shown;
        TutorialGate::Spawn = nullptr;
        StateFixture::TearDown();
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
    }

    void WriteSettings() const {
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << _server.BaseUrl()
            << R"("}],"EnvironmentDomains":[{"Key":0,"Value":"https://test.example.test"},)"
            << R"({"Key":2,"Value":")" << PRODUCTION_DOMAIN << R"("}],)"
            << R"("DeviceTokenSigningKey":"0123456789abcdef0123456789ABCDEF","RequestConnectTimeoutSeconds":2.0,)"
            << R"("RequestTimeoutSeconds":5.0,"TelegramBotName":"7012345678",)"
            << R"("TelegramAuthServiceUrl":"https://signin.example.test","GameWebsiteUrl":")"
            << PRODUCTION_DOMAIN << R"(","DeepLinkSchema":")" << DEEP_LINK_SCHEMA << R"("})";
    }

    // The account record a sign-in reply carries.
    static std::string AccountJson(bool onboarded = true, bool verified = true) {
        platform::json::Json account{{"access", "acc-SECRET"},
                                     {"refresh", "ref-SECRET"},
                                     {"firebase_token", "fb-SECRET"},
                                     {"uid", "u1"},
                                     {"name", "Ann"},
                                     {"onboarded", onboarded},
                                     {"is_email_verified", verified}};
        return platform::json::Dump(account);
    }
    static std::string OnboardingJson(const std::string& username = "Ann", bool isOnboarded = true) {
        return platform::json::Dump(
            platform::json::Json{{"username", username}, {"is_onboarded", isOnboarded}});
    }
    // A signed-in player of an earlier run: the account record stored with its tokens.
    static void StoreAccount(const std::string& json = AccountJson()) {
        auto read = platform::json::Read<PlayerOnboardData>(json);
        ASSERT_TRUE(read.HasValue()) << read.Error();
        PlayerOnboardData::SavePlayerOnboardData(read.Value());
    }
    void ScriptSignIn(const std::string& account = AccountJson(),
                      const std::string& onboarding = OnboardingJson()) {
        _server.Script("POST", "/user/auth/refresh/", Reply(200, account));
        _server.Script("GET", "/user/detail/", Reply(200, onboarding));
    }

    // The first time through the scene loader's start-up (so its later transitions work), then
    // as an additive load.
    void LoadMenu() {
        if (!LoadSceneManager::Exist()) {
            LoadSceneManager::Instance();
        } else {
            ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(MENU_SCENE, engine::LoadSceneMode::Additive));
        }
        ASSERT_TRUE(engine().RunUntil([&] { return MenuLoaded() && Canvas() != nullptr; }));
    }
    // Unloads whatever of the menu and tutorial scenes is loaded.
    void UnloadScenes() {
        for (const char* scene : {MENU_SCENE, TUTORIAL_SCENE}) {
            if (engine::SceneManager::GetSceneByName(scene).isLoaded())
                engine::SceneManager::UnloadSceneAsync(scene);
        }
        engine().RunUntil([&] { return !MenuLoaded() && !TutorialSceneLoaded(); });
        engine().RunFrames(2);
    }
    static bool MenuLoaded() { return engine::SceneManager::GetSceneByName(MENU_SCENE).isLoaded(); }
    static bool TutorialSceneLoaded() {
        return engine::SceneManager::GetSceneByName(TUTORIAL_SCENE).isLoaded();
    }
    static MenuCanvasController* Canvas() { return engine::UI::TryFind<MenuCanvasController>("Canvas"); }

    // The screen of the kind as the player sees it: present and shown.
    static bool Shown(GameScreenType type) {
        engine::GameObject* object =
            engine::UI::TryFindObject("Canvas/Spawn/" + ScreenTemplates::DefaultScreenTemplate(type));
        return object && object->activeInHierarchy() && !object->IsDestroyRequested();
    }
    // Runs frames until the kind shows; false when it does not within the frame budget.
    bool RunUntilShown(GameScreenType type, int maxFrames = 5000) {
        return engine().RunUntil([&] { return Shown(type); }, maxFrames);
    }
    // Runs until no sign-in is in flight and nothing arrives for a few frames.
    void Settle() {
        engine().RunUntil([&] { return !Canvas() || !Canvas()->IsSigningIn(); }, 5000);
        engine().RunFrames(5);
    }

    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); }, 5000)) << "the task did not end";
        return task.Result();
    }

    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& request : _server.Requests()) paths.push_back(request.verb + " " + request.path);
        return paths;
    }

    std::filesystem::path _assets;
    LoopbackServer _server;
    engine::LogCapture _log;
};

}  // namespace vxc::testing
