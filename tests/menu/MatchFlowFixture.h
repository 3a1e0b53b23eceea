#pragma once
// Fixture of the match-flow screens: MatchFixture on the main menu, the pick and accept time-outs
// of the server, the player's aliens, a stand-in of the combat screens' match result popup (the
// combat folder's own is not linked here), and the replies of the refreshes a match result
// starts. The match document "matches/m1" is written as the game server would and followed by
// the phone's listener.

#include <memory>
#include <string>

#include "core/gamedata/BattleArenasData.h"
#include "core/gamedata/TimeData.h"
#include "core/records/AlienData.h"
#include "core/screens/IMatchResultPopup.h"
#include "core/state/ScreenEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UI.h"
#include "tests/menu/MatchFixture.h"

namespace vxc::testing {

// The result popup as the combat folder's: filled from the stored result by Init.
class ResultPopupStandIn : public engine::Component, public IMatchResultPopup {
public:
    void Init() override {
        LocalDataStorage* storage = LocalDataStorage::Instance();
        const auto& result = storage->PlayerData->GetMatchResultData();
        engine::UI::Find<engine::Text>(gameObject(), "HeadingText")
            .SetText(result && result->Surrender ? "SURRENDER RESULT" : "RESULT");
        ++inits;
    }
    void Close() override { engine::Object::Destroy(&gameObject()); }
    int inits = 0;
};

class MatchFlowFixture : public MatchFixture {
protected:
    static constexpr char ALIENS_JSON[] =
        R"({"aliens_slots":6,"owned_aliens":[)"
        R"({"name":"Zorg","key":"zorg","alien_uid":"a1","is_healthy":"true","in_match":"false","health":90},)"
        R"({"name":"Blip","key":"blip","alien_uid":"a2","is_healthy":"true","in_match":"false","health":70},)"
        R"({"name":"Hurt","key":"hurt","alien_uid":"a3","is_healthy":"false","in_match":"false","health":10}]})";

    MatchFlowFixture() {
        engine::Templates::Register(
            IMatchResultPopup::TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
                auto& root = engine::GameObject::Create(IMatchResultPopup::TEMPLATE_NAME, &holder, true);
                root.AddComponent<ResultPopupStandIn>();
                ScreenTemplates::AddText(root, "HeadingText");
                ScreenTemplates::AddButton(root, IMatchResultPopup::CLOSE_BUTTON, "CLOSE", [] {});
                return root;
            });
        Canvas()->ShowScreen(GameScreenType::MainMenu);
        engine().RunFrames(2);
        SetTimes(10, 30);
        SetAliens(ALIENS_JSON);
        _server.Script("GET", "/matches/aliens/", Reply(200, ALIENS_JSON));
        _server.Script("GET", "/matches/eggs/", Reply(200, R"({"eggs":[],"eggs_progress":[]})"));
        _server.Script("GET", "/daily-tasks/", Reply(200, R"({"time":0,"items":[]})"));
        _server.Script("GET", "/matches/battle-arenas/", Reply(200, "[]"));
        _server.Script("GET", "/matches/m1/bet/detail/",
                       Reply(200, R"({"bet_amount":25,"user_can_bet":true,"opponent_can_bet":true})"));
        _server.Script("GET", "/user/detail/", Reply(200, R"({"username":"Ann","coins":300})"));
        _server.Script("POST", "/matches/m1/fwd/", Reply(200, "{}"));
        _server.Script("POST", "/matches/m1/bet/accept/", Reply(200, "{}"));
        _server.Script("POST", "/matches/m1/bet/decline/", Reply(200, "{}"));
        _server.Script("POST", "/matches/m1/surrender/", Reply(200, "{}"));
        _server.Script("GET", "/matches/alien/a1/", Reply(200, AlienJson("Zorg", "zorg", "a1")));
        _server.Script("GET", "/matches/alien/b1/", Reply(200, AlienJson("Grum", "grum", "b1")));
    }

    static std::string AlienJson(const std::string& name, const std::string& key, const std::string& uid) {
        return platform::json::Dump(platform::json::Json{
            {"name", name}, {"key", key}, {"alien_uid", uid}, {"is_healthy", "true"}, {"in_match", "true"}});
    }
    // In memory and in the server's time variables, which the client may fetch again.
    void SetTimes(int accept, int select) {
        _server.Script("GET", "/maintenance/variables/",
                       Reply(200, platform::json::Dump(platform::json::Json{{"accept_timeout", accept},
                                                                            {"select_alien_timeout", select},
                                                                            {"turn_timeout", 30}})));
        auto times = std::make_shared<TimeData>();
        times->AcceptTimeout = accept;
        times->SelectAlienTimeout = select;
        times->TurnTimeout = 30;
        LocalDataStorage::Instance()->GameData->SetTimeData(times);
    }
    static void SetAliens(const std::string& json) {
        auto read = platform::json::Read<AlienData>(json);
        ASSERT_TRUE(read.HasValue()) << read.Error();
        LocalDataStorage::Instance()->PlayerData->SetAlienData(
            std::make_shared<AlienData>(std::move(read).Value()));
    }
    static void SetArenas(const std::string& json) {
        auto read = platform::json::Read<std::vector<BattleArenaData>>(json);
        ASSERT_TRUE(read.HasValue()) << read.Error();
        auto arenas = std::make_shared<BattleArenasData>();
        arenas->BattleArenas = std::move(read).Value();
        LocalDataStorage::Instance()->GameData->SetBattleArenasData(arenas);
        TimerManager::Instance()->CreateBattleArenaTimers(*arenas);
    }
    static void SetArenaMode(bool battleArena) {
        LocalDataStorage::Instance()->FirestoreData->GetBattleArenaModeData()->BattleArenaMode = battleArena;
    }

    // The match document "matches/m1" with these fields (the id and names added), as the server
    // writes it.
    void WriteDoc(platform::json::Json fields, const std::string& challenger = "Ann",
                  const std::string& opponent = "Bob") {
        fields["uid"] = "m1";
        fields["name_challenger"] = challenger;
        fields["name_opponent"] = opponent;
        auto written = _db->ServerSetDocument("matches/m1", fields);
        engine().RunUntil([&] { return written.IsDone(); }, 1000);
        engine().RunFrames(2);
    }
    // Follows "matches/m1" as a found match does, and writes its first snapshot.
    void Follow(platform::json::Json fields, const std::string& challenger = "Ann",
                const std::string& opponent = "Bob") {
        WriteDoc(std::move(fields), challenger, opponent);
        FirestoreManager::Instance()->StartListening("matches", "m1");
        engine().RunUntil([] { return CurrentMatchUid() == "m1"; }, 200);
        engine().RunFrames(2);
    }
    static std::string CurrentMatchUid() { return LocalDataStorage::Instance()->CachedAPIData->MatchUid; }

    // Opens the kind on the canvas, as a screen that hands over does.
    static void Open(GameScreenType type) { ScreenEvents::OnGameScreenOpenedInvoke(type); }
    static std::string Path(GameScreenType type) {
        return "Canvas/Spawn/" + ScreenTemplates::DefaultScreenTemplate(type);
    }

    // Runs frames for that much game (and real) time on the manual clock.
    void RunSeconds(double seconds) {
        const double end = engine::Time::time() + seconds;
        engine().RunUntil([&] { return engine::Time::time() >= end - 1e-9; }, 100000);
    }
    bool Until(const std::function<bool()>& done, int frames = 3000) {
        return engine().RunUntil(done, frames);
    }

    static bool CombatLoaded() { return engine::SceneManager::GetSceneByName(COMBAT_SCENE).isLoaded(); }

    std::vector<RecordedRequest> Sent(const std::string& verb, const std::string& path) const {
        std::vector<RecordedRequest> sent;
        for (const auto& request : _server.Requests())
            if (request.verb == verb && request.path == path) sent.push_back(request);
        return sent;
    }
    static std::string Read(const std::string& path) { return engine::UI::ReadText(path); }
    static bool Visible(const std::string& path) {
        engine::GameObject* object = engine::UI::TryFindObject(path);
        return object && object->activeInHierarchy() && !object->IsDestroyRequested();
    }
};

}  // namespace vxc::testing
