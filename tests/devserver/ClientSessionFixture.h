#pragma once
// The fixture of the client-session tests: vxc-devserver as a process of its own, the client's
// settings asset pointing at it, the loopback document database behind the cloud-document
// manager, and helpers that sign up, sign in and onboard through the client's own services.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/api/APIManager.h"
#include "core/assets/Assets.h"
#include "core/bridge/MobileBridge.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/match/FwdStateConverter.h"
#include "core/match/MatchData.h"
#include "core/records/PlayerOnboardData.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/timers/TimerServerCalls.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/Hmac.h"
#include "platform/docdb/LoopbackDocumentDatabase.h"
#include "tests/core/state/StateFixture.h"
#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::testing {

using devserver::testing::Caller;
using devserver::testing::ServerProcess;
using Json = nlohmann::ordered_json;
using Action = GlobalConstants::CombatActionType;

inline constexpr char PASSWORD[] = "secret-pw-1";

inline LocalDataStorage& Storage() { return *LocalDataStorage::Instance(); }

// The store stand-in's signed purchase token for a product.
inline std::string StoreToken(const std::string& productId, const std::string& orderId) {
    std::ifstream seedFile(VXC_DEVSERVER_SEED);
    const std::string key = Json::parse(seedFile)["settings"]["receipt_signing_key"];
    const std::string payload = Json{{"productId", productId}, {"orderId", orderId}}.dump();
    auto signature =
        platform::crypto::HmacSha256(platform::crypto::AsBytes(key), platform::crypto::AsBytes(payload));
    return platform::crypto::Base64UrlEncode(payload) + "." + platform::crypto::ToHex(signature);
}

class ClientSessionTest : public StateFixture {
protected:
    ClientSessionTest() : control(server.FirstLine()) {
        const auto assets = dataDir() / "assets";
        std::filesystem::create_directories(assets);
        Assets::SetDirectory(assets);
        std::ofstream(assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << server.FirstLine() << R"("}],"EnvironmentDomains":[]})";
        APIManager::ResetForTesting();
        // The server clock polls on its own schedule; a poll still in flight when the engine goes
        // away leaks its routine, so the sessions keep it out.
        (void)APIManager::Services();
        TimerServerCalls::GetTimerVariables = nullptr;
        db = std::make_shared<platform::docdb::LoopbackDocumentDatabase>(
            platform::docdb::LoopbackDocumentDatabaseOptions{server.FirstLine()});
        FirebaseAndroidSolution::SetDefaultDatabase(db);
        auto& object = engine::GameObject::Create("Firestore");
        auto& solution = object.AddComponent<FirebaseAndroidSolution>();
        auto& webgl = object.AddComponent<FirebaseWebglSolution>();
        auto& manager = object.AddComponent<FirestoreManager>();
        manager.SetAndroidSolution(&solution);
        manager.SetWebglSolution(&webgl);
        auto& bridge = engine::GameObject::Create("MobileBridge").AddComponent<MobileBridge>();
        engine::GameObject::Create("PlatformBridgeManager")
            .AddComponent<PlatformBridgeManager>()
            .SetMobileBridge(engine::Ref<PlatformBridge>(&bridge));
        engine().RunFrame();
        // A quick opponent; attacks dwell long enough that only the forward requests move them on;
        // a short match-start countdown.
        control.Call("POST", "/control/durations",
                     {{"opponent_think_ms", 20}, {"attack_dwell_ms", 20000}, {"ready_seconds", 1}});
    }
    void TearDown() override {
        // A whole session of play logs no password and no token.
        for (const auto& entry : log.Entries()) {
            for (const char* secret : {PASSWORD, "a-new-password", "Bearer "}) {
                EXPECT_EQ(entry.message.find(secret), std::string::npos) << "logged: " << entry.message;
            }
        }
        // Cloud sign-ins are started and not awaited; let them end while the engine still runs.
        if (db) AwaitDone(db->Flush());
        engine().RunFrames(2);
        APIManager::ResetForTesting();
        StateFixture::TearDown();
        FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
        db.reset();
        Assets::SetDirectory({});
    }

    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); }, 1'000'000, std::chrono::milliseconds(1),
                                      std::chrono::seconds(30)))
            << "the task did not end";
        return task.Result();
    }
    void AwaitDone(const engine::Task<void>& task) {
        EXPECT_TRUE(engine().RunUntil([&] { return task.IsDone(); }, 1'000'000, std::chrono::milliseconds(1),
                                      std::chrono::seconds(30)));
    }

    // Sign-up through the services, the code read from the mailbox route; then sign-in by password
    // and by refresh token, and the cloud sign-in they start.
    void SignUpAndIn(const std::string& email) {
        ASSERT_TRUE(Await(APIManager::RegisterUserRequest(email)).has_value());
        const std::string code =
            control.Call("GET", "/control/mailbox?email=" + email).body.value("code", "");
        ASSERT_EQ(code.size(), 6u);
        std::vector<std::string> errors;
        auto refused =
            Await(APIManager::RegisterUser(code == "000000" ? "111111" : "000000", email, PASSWORD, nullptr,
                                           [&](const std::string& e) { errors.push_back(e); }));
        EXPECT_EQ(refused, nullptr) << "a wrong code is refused";
        EXPECT_EQ(errors, std::vector<std::string>{"Invalid or expired verification code."});
        ASSERT_NE(Await(APIManager::RegisterUser(code, email, PASSWORD)), nullptr);
        auto login = Await(APIManager::LoginUser(email, PASSWORD));
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(login->RefreshToken().has_value());
        auto refreshed = Await(APIManager::LoginWithRefreshToken(*login->RefreshToken(), {}));
        ASSERT_NE(refreshed, nullptr);
        EXPECT_NE(refreshed->AccessToken(), login->AccessToken());
        // The cloud sign-ins were queued before this; once it ends they have run.
        AwaitDone(db->Flush());
    }

    void Onboard(const std::string& name) {
        ASSERT_NE(Await(APIManager::SetUsername(name)), nullptr);
        ASSERT_NE(Await(APIManager::SetRegion("EUROPE")), nullptr);
        auto starters = Await(APIManager::GetOnboardingAliens());
        ASSERT_NE(starters, nullptr);
        ASSERT_FALSE(starters->empty());
        ASSERT_TRUE(Await(APIManager::SetFirstAlien(starters->front().Key)).has_value());
        AwaitDone(APIManager::PatchOnboardingInfo());
        auto info = Await(APIManager::GetOnboardingInfo());
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->IsOnboarded);
        AwaitDone(APIManager::FetchAliens());
        ASSERT_EQ(Storage().PlayerData->GetAlienData()->Aliens.size(), 1u);
    }

    int Coins() {
        AwaitDone(APIManager::GetUserDetail());
        return Storage().PlayerData->GetUserDetails()->Coins;
    }

    ServerProcess server;
    Caller control;
    std::shared_ptr<platform::docdb::LoopbackDocumentDatabase> db;
    engine::LogCapture log;
};

}  // namespace vxc::testing
