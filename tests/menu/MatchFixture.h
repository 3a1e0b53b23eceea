/*
 * Builds the world a menu test starts from and offers helpers to change and observe it. The
 * constructor sets the clock offset and database, wires the Firestore components, signs the player
 * in and scripts the replies, and loads the menu last so that all of this is in place. Tests then
 * alter the account or match document, and read results from the request log and the canvas.
 * TearDown clears the process-wide settings again.
 */
#pragma once
// Fixture of the main-menu and matchmaking tests: MenuFixture with a signed-in player "Ann", the
// cloud document database in memory behind the phone's solution, the menu loaded, and the replies
// of an uneventful main menu scripted.

#include <memory>
#include <string>

#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "engine/DeviceClock.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "tests/menu/MenuFixture.h"

namespace vxc::testing {

class MatchFixture : public MenuFixture {
protected:
    MatchFixture() {
        // A zero offset makes local device time equal UTC, so times in scripted replies mean the
        // same on any machine.
        engine::DeviceClock::SetLocalUtcOffset(std::chrono::minutes(0));
        _db = std::make_shared<platform::docdb::InMemoryDocumentDatabase>();
        // Set before the solution component is created below.
        FirebaseAndroidSolution::SetDefaultDatabase(_db);
        auto& firestore = engine::GameObject::Create("Firestore");
        auto& android = firestore.AddComponent<FirebaseAndroidSolution>();
        auto& webgl = firestore.AddComponent<FirebaseWebglSolution>();
        auto& manager = firestore.AddComponent<FirestoreManager>();
        manager.SetAndroidSolution(&android);
        manager.SetWebglSolution(&webgl);
        SignIn();
        _server.Script("GET", "/maintenance/", Reply(200, "{}"));
        _server.Script("GET", "/maintenance/variables/",
                       Reply(200, R"({"turn_timeout":30,"accept_timeout":10,"select_alien_timeout":30})"));
        // An empty object means no ongoing match, so the menu stays open.
        _server.Script("GET", "/matches/", Reply(200, "{}"));
        _server.Script("GET", "/matches/battle-arenas/results/", Reply(200, "[]"));
        _server.Script("GET", "/user/detail/", Reply(200, R"({"username":"Ann","is_connected":false})"));
        LoadMenu();
    }
    void TearDown() override {
        // Lets pending database work finish while the engine can still run frames, before the base
        // class tears down.
        auto flushed = _db->Flush();
        engine().RunUntil([&] { return flushed.IsDone(); }, 1000);
        MenuFixture::TearDown();
        FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
        engine::DeviceClock::SetLocalUtcOffset(std::nullopt);
    }

    // The player "Ann" (uid p1) in memory; `extra` adds account fields.
    static void SignIn(platform::json::Json extra = platform::json::Json::object()) {
        platform::json::Json account{{"uid", "p1"}, {"name", "Ann"}, {"access", "acc-SECRET"}};
        // Fields in extra win over the defaults of the same name.
        account.update(extra);
        auto read = platform::json::ReadJson<PlayerOnboardData>(account);
        ASSERT_TRUE(read.HasValue()) << read.Error();
        LocalDataStorage::Instance()->PlayerData->SetPlayerOnboardData(
            std::make_shared<PlayerOnboardData>(std::move(*read)));
    }

    // The match document as the game server writes it.
    void WriteMatch(const std::string& state, const std::string& challenger = "Ann",
                    const std::string& opponent = "Bob") {
        auto written =
            _db->ServerSetDocument("matches/m1", platform::json::Json{{"uid", "m1"},
                                                                      {"state", state},
                                                                      {"name_challenger", challenger},
                                                                      {"name_opponent", opponent}});
        // The write completes asynchronously, so waiting here lets callers open the menu right
        // afterwards.
        engine().RunUntil([&] { return written.IsDone(); }, 1000);
    }

    // Matches the path exactly: "/maintenance/" does not count requests to
    // "/maintenance/variables/". The total covers the whole test, so callers compare it with an
    // earlier count.
    int CountSent(const std::string& verb, const std::string& path) const {
        int count = 0;
        for (const auto& request : _server.Requests()) count += request.verb == verb && request.path == path;
        return count;
    }
    // The message popups on the canvas, by the text they show.
    static std::vector<std::string> Popups() {
        // Keeps the canvas order, which callers use to match texts by index.
        std::vector<std::string> texts;
        engine::GameObject& spawn = engine::UI::FindObject("Canvas/Spawn");
        for (int i = 0; i < spawn.childCount(); ++i) {
            engine::GameObject& child = spawn.GetChild(i);
            if (child.name() == "ErrorPopup" && child.activeSelf() && !child.IsDestroyRequested())
                texts.push_back(engine::UI::ReadText(child, "Text"));
        }
        return texts;
    }

    // Shared with the Android solution as its default database, so server-side writes made here
    // reach the client.
    std::shared_ptr<platform::docdb::InMemoryDocumentDatabase> _db;
};

}  // namespace vxc::testing
