#pragma once
// Fixture of the store tests: the client state of StateFixture, the server-call facade pointed at
// a scripted loopback server (real HTTP), a plain canvas for the popups, a signed-in player with
// a coin balance, and a device app store (Google Play unless a test installs another) whose
// ledger lives in the data directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "platform/json/Mapper.h"
#include "platform/purchasing/DeviceStore.h"
#include "platform/purchasing/OnlineServices.h"
#include "platform/purchasing/Purchasing.h"
#include "store/TransactionManager.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {

class StoreFixture : public StateFixture {
protected:
    static constexpr char SIGNING_KEY[] = "store-tests-receipt-key";
    static constexpr char USER_DETAILS[] = "/user/detail/";
    static constexpr char GOOGLE_PLAY[] = "/transactions/purchase/googleplay/";
    static constexpr char APP_STORE[] = "/transactions/purchase/appstore/";
    static constexpr char COINS[] = "/transactions/coins/";

    StoreFixture() {
        _assets = dataDir() / "assets";
        std::filesystem::copy(Assets::Directory(), _assets);
        Assets::SetDirectory(_assets);
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << server.BaseUrl()
            << R"("}],"EnvironmentDomains":[],"RequestConnectTimeoutSeconds":2.0,"RequestTimeoutSeconds":5.0})";
        APIManager::ResetForTesting();
        APIManager::Services();
        ScreenTemplates::Register();
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);

        SignIn();

        platform::purchasing::OnlineServices::ResetForTesting();
        InstallStore(platform::purchasing::StoreKind::GooglePlay);
        TransactionManager::SetInstance(nullptr);
    }
    void TearDown() override {
        TransactionManager::SetInstance(nullptr);
        platform::purchasing::Purchasing::SetDeviceStore(nullptr);
        StateFixture::TearDown();
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
    }

    // A signed-in player (an access token) with 100 coins; SignOut leaves a record without a token.
    static void SignIn() {
        auto read =
            platform::json::Read<PlayerOnboardData>(R"({"access":"access-1","name":"Ann","coins":100})");
        auto player = std::make_shared<PlayerOnboardData>(std::move(read).Value());
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(player);
    }
    static void SignOut() {
        auto player = std::make_shared<PlayerOnboardData>();
        player->UpdateCoins(100);
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(player);
    }

    // A new device store on the fixture's ledger file: what a restart of the phone finds.
    platform::purchasing::DeviceStore& InstallStore(platform::purchasing::StoreKind kind) {
        platform::purchasing::DeviceStoreOptions options;
        options.Kind = kind;
        options.SigningKey = SIGNING_KEY;
        options.LedgerPath = dataDir() / "store-ledger.json";
        _store = std::make_shared<platform::purchasing::DeviceStore>(options);
        platform::purchasing::Purchasing::SetDeviceStore(_store);
        return *_store;
    }
    platform::purchasing::DeviceStore& store() { return *_store; }

    static std::optional<int> Coins() {
        return LocalDataStorage::Instance()->PlayerData->GetPlayerOnboardData()->Coins();
    }

    static ScriptedReply Reply(int status, std::string body) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }

    // The paths the server saw, in order.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const RecordedRequest& request : server.Requests()) paths.push_back(request.path);
        return paths;
    }
    std::vector<RecordedRequest> RequestsTo(const std::string& path) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.Requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    // The message popups on the canvas, as the player reads them.
    static std::vector<std::string> PopupTexts() {
        std::vector<std::string> texts;
        engine::GameObject& spawn = engine::UI::FindObject("Canvas/Spawn");
        for (int i = 0; i < spawn.childCount(); ++i) {
            engine::GameObject& child = spawn.GetChild(i);
            const ErrorPopup* popup = child.GetComponent<ErrorPopup>();
            if (popup == nullptr || child.IsDestroyRequested() || popup->TextWidget() == nullptr) continue;
            texts.push_back(popup->TextWidget()->PlainText());
        }
        return texts;
    }

    // Closes every message popup, as the player would.
    void ClearPopups() {
        engine::GameObject& spawn = engine::UI::FindObject("Canvas/Spawn");
        for (int i = 0; i < spawn.childCount(); ++i) engine::Object::Destroy(spawn.GetChild(i));
        engine().RunFrame();
    }

    LoopbackServer server;

private:
    std::filesystem::path _assets;
    std::shared_ptr<platform::purchasing::DeviceStore> _store;
};

}  // namespace vxc::testing
