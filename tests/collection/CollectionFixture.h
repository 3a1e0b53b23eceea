#pragma once
// Fixture of the collection screens' tests: the client state of StateFixture, a scripted
// loopback game server that the facade reaches (the settings asset of a copy of the shipped
// assets points the Test environment at it), a signed-in account, a menu canvas with every
// template registered (the collection's over the stand-ins), and helpers to read and press
// widgets by name path as a player would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "collection/CollectionTemplates.h"
#include "core/assets/Assets.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/BaseCanvasController.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TransactionEvents.h"
#include "core/timers/TimerManager.h"
#include "core/widgets/WidgetTemplates.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "platform/json/Json.h"
#include "platform/json/JsonText.h"
#include "platform/json/Mapper.h"
#include "store/TransactionManager.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {

inline ScriptedReply Reply(int status, std::string body) {
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

// The menu's screen factory and back table without its sign-in: a canvas that builds each screen
// kind from its default template under "Canvas/Spawn".
class TestMenuCanvas : public BaseCanvasController {
public:
    static constexpr char TEMPLATE_NAME[] = "CollectionTestCanvas";

    BaseScreen* GetRelevantScreen(GameScreenType type) override {
        engine::GameObject* object =
            engine::Templates::Instantiate(ScreenTemplates::DefaultScreenTemplate(type), &SpawnTransform());
        return object ? object->GetComponent<BaseScreen>() : nullptr;
    }
    GameScreenType GetActiveGameScreen(GameScreenType type) override {
        using T = GameScreenType;
        switch (type) {
            case T::MainMenu:
            case T::SkillTree:
            case T::None:
                return T::None;
            case T::Incubator:
                return T::MyAliens;
            case T::BattleArenaLeaderboard:
                return T::AvailableAliens;
            case T::GameRules:
                return T::SettingsScreen;
            case T::Transmute:
                return T::SkillTree;
            default:
                return T::MainMenu;
        }
    }

    static void RegisterTemplate() {
        engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
            auto& root = engine::GameObject::Create("Canvas", &holder, true);
            auto& canvas = root.AddComponent<TestMenuCanvas>();
            canvas.SetSpawnTransform(&engine::GameObject::Create("Spawn", &root, true));
            return root;
        });
    }
};

class CollectionFixture : public StateFixture {
protected:
    static constexpr char SPAWN[] = "Canvas/Spawn";
    static constexpr char TOKEN[] = "collection-token";

    CollectionFixture() {
        // The shipped assets, wherever the build put them.
        const std::filesystem::path shipped = Assets::Directory();
        _assets = dataDir() / "assets";
        std::filesystem::create_directories(_assets);
        for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
            if (entry.path().filename() != "VXCSettings.json") {
                std::filesystem::copy_file(entry.path(), _assets / entry.path().filename());
            }
        }
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << server.BaseUrl()
            << R"("}],"EnvironmentDomains":[{"Key":0,"Value":"127.0.0.1"}],"GameWebsiteUrl":"https://play.example.test",)"
            << R"("RequestConnectTimeoutSeconds":2.0,"RequestTimeoutSeconds":10.0})";
        Assets::SetDirectory(_assets);
        APIManager::ResetForTesting();
        // The server clock's poll finds an answer.
        server.Script("GET", "/maintenance/variables/", Reply(200, R"({"current_time":null})"));
        // A successful coin payment reads the balance again.
        server.Script("GET", "/user/detail/", Reply(200, R"({"username":"Ann","coins":90})"));

        SignIn();
        ScreenTemplates::Register();
        WidgetTemplates::Register();
        CollectionTemplates::Register();
        KeepErrorPopups();
        TestMenuCanvas::RegisterTemplate();
        canvas = engine::Templates::Instantiate(TestMenuCanvas::TEMPLATE_NAME);
        controller = canvas->GetComponent<TestMenuCanvas>();
        engine().RunFrame();
    }
    void TearDown() override {
        TransactionManager::SetInstance(nullptr);
        StateFixture::TearDown();
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
    }

    // The error popup without its automatic close: a slow reply on a busy machine runs many
    // frames, and the tests read the popups after it.
    static void KeepErrorPopups() {
        engine::Templates::Register(
            ErrorPopup::TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
                auto& root = engine::GameObject::Create(ErrorPopup::TEMPLATE_NAME, &holder, true);
                auto& popup = root.AddComponent<ErrorPopup>();
                popup.SetAutoHide(false);
                popup.SetTextWidget(&ScreenTemplates::AddText(root, "Text"));
                return root;
            });
    }

    static PlayerData& Player() { return *LocalDataStorage::Instance()->PlayerData; }
    static GameData& Game() { return *LocalDataStorage::Instance()->GameData; }

    void SignIn(const std::string& extra = "") {
        std::string json =
            std::string(R"({"access":")") + TOKEN + R"(","name":"Ann","uid":"user-1")" + extra + "}";
        auto read = platform::json::Read<PlayerOnboardData>(json);
        Player().SetPlayerOnboardData(std::make_shared<PlayerOnboardData>(std::move(read).Value()));
    }

    // The record of a JSON text, as the server would send it.
    template <class T>
    static T Parse(const std::string& json) {
        auto read = platform::json::Read<T>(json);
        EXPECT_TRUE(read.HasValue()) << read.Error() << "\n" << json;
        return read.HasValue() ? std::move(read).Value() : T{};
    }

    // The timer manager (and its server clock), made on first use.
    TimerManager& Timers() { return *TimerManager::Instance(); }

    // Opens a screen as the menu does and returns it when it is of the class.
    template <class S>
    S* OpenScreen(GameScreenType type) {
        ScreenEvents::OnGameScreenOpenedInvoke(type);
        return dynamic_cast<S*>(ScreenManager::Instance()->ActiveGameScreen());
    }
    static std::string ScreenPath(GameScreenType type) {
        return std::string(SPAWN) + "/" + ScreenTemplates::DefaultScreenTemplate(type);
    }

    // Runs frames until the condition holds (real HTTP replies arrive on the main thread).
    bool Until(const std::function<bool()>& condition) { return engine().RunUntil(condition); }
    // Runs frames until the server has seen `count` requests in all and their replies are in.
    void WaitForRequests(std::size_t count) {
        ASSERT_TRUE(server.WaitForRequests(count)) << server.RequestCount();
        engine().RunFrames(5);
    }
    std::vector<RecordedRequest> RequestsTo(const std::string& verb, const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.Requests()) {
            if (request.verb == verb && request.path == path) found.push_back(request);
        }
        return found;
    }

    // The texts of the error popups on the canvas, oldest first.
    static std::vector<std::string> ErrorTexts() {
        std::vector<std::string> texts;
        engine::GameObject& spawn = engine::UI::FindObject(SPAWN);
        for (int i = 0; i < spawn.childCount(); ++i) {
            engine::GameObject& child = spawn.GetChild(i);
            if (child.IsDestroyRequested()) continue;
            if (auto* popup = child.GetComponent<ErrorPopup>()) {
                texts.push_back(popup->TextWidget() ? popup->TextWidget()->text() : "");
            }
        }
        return texts;
    }
    // Whether an error popup shows a text containing `part`.
    static bool HasError(const std::string& part) {
        for (const std::string& text : ErrorTexts()) {
            if (text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    static bool Interactable(const std::string& path) {
        return engine::UI::Find<engine::Button>(path).interactable();
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* object = engine::UI::TryFindObject(path);
        return object && object->activeInHierarchy() && !object->IsDestroyRequested();
    }
    static std::string Raw(const std::string& path) { return engine::UI::Find<engine::Text>(path).text(); }

    LoopbackServer server;
    engine::GameObject* canvas = nullptr;
    TestMenuCanvas* controller = nullptr;

private:
    std::filesystem::path _assets;
};

}  // namespace vxc::testing
