#pragma once
// Fixture of the combat scene tests: the combat fixture's client state, loopback server and
// in-memory match document, with the two combat scenes built by their real builders and entered
// through the scene transitions, as the menu enters them. The fixture's own canvas goes: the
// scene brings its own ("Canvas/Spawn" for the popups, "Canvas/CombatScreen" for the screen).

#include <string>
#include <vector>

#include "combat/CombatEngine.h"
#include "combat/CombatSceneExit.h"
#include "combat/CombatSceneManager.h"
#include "combat/CombatScenes.h"
#include "combat/MatchResultFetch.h"
#include "combat/SurrenderPopup.h"
#include "core/flow/LoadSceneManager.h"
#include "engine/SceneManager.h"
#include "engine/ui/UI.h"
#include "tests/combat/CombatFixture.h"
#include "tests/support/ClientScenes.h"

namespace vxc::testing {

class CombatSceneFixture : public CombatFixture {
protected:
    static constexpr char RESULT[] = "/matches/m1/result/";
    static constexpr char SCREEN[] = "Canvas/CombatScreen/";

    CombatSceneFixture() {
        engine::Object::DestroyImmediate(&engine::UI::FindObject("Canvas"));
        CombatScenes::RegisterTemplates();
        RegisterClientScenes({{COMBAT_SCENE, [] { CombatScenes::BuildCombatScene(); }},
                              {TUTORIAL_SCENE, [] { CombatScenes::BuildTutorialCombatScene(); }}});
        _server.Script("POST", "/matches/m1/attack/", Reply(200, "{}"));
        _server.Script("POST", "/matches/m1/fwd/", Reply(200, "{}"));
    }

    // Signs in as `player` and follows the match document, as the menu leaves it before combat.
    void Follow(const std::string& player, Json fields = Json::object()) {
        SignInAs(player, player == CHALLENGER ? "p1" : "p2");
        Json document = Document(std::move(fields));
        if (!document.contains("player_challenger")) document["player_challenger"] = "p1";
        if (!document.contains("player_opponent")) document["player_opponent"] = "p2";
        (void)_db->ServerSetDocument(std::string("matches/") + MATCH_ID, std::move(document));
        FirestoreManager::Instance()->StartListening("matches", MATCH_ID);
        auto flush = _db->Flush();
        ASSERT_TRUE(engine().RunUntil([&] { return flush.IsDone(); }));
        ASSERT_EQ(Live()->GetUid(), MATCH_ID);
    }

    // Loads the combat scene (or the tutorial's) and runs until its start-up has decided.
    void Enter(bool tutorial = false) {
        if (tutorial) {
            LoadSceneManager::Instance()->GoBootToTutorial();
        } else {
            LoadSceneManager::Instance()->GoMenuToCombat();
        }
        ASSERT_TRUE(engine().RunUntil(
            [] {
                auto* manager = engine::UI::TryFind<CombatSceneManager>(CombatScenes::MAIN_OBJECT);
                return manager && manager->HasStartedUp();
            },
            500))
            << engine::UI::Dump();
    }

    // Runs until the scene's result fetch, with the refreshes of the player's records that
    // follow it, has ended, so that nothing of it is still on its way when the engine goes.
    bool AwaitResultFetch() {
        auto* fetch = engine::UI::TryFind<MatchResultFetch>(CombatScenes::MAIN_OBJECT);
        if (!fetch || !fetch->HasStarted()) return false;
        auto task = fetch->Fetch();
        return engine().RunUntil([&] { return task.IsDone(); }, 5000);
    }

    static bool Loaded(const char* scene) { return engine::SceneManager::GetSceneByName(scene).isLoaded(); }
    static CombatEngine* Engine() { return engine::UI::TryFind<CombatEngine>(CombatScenes::MAIN_OBJECT); }
    static int ResultPopups() {
        auto* spawn = engine::UI::TryFindObject("Canvas/Spawn");
        int count = 0;
        for (int i = 0; spawn && i < spawn->childCount(); ++i) {
            if (spawn->GetChild(i).GetComponent<SurrenderPopup>()) ++count;
        }
        return count;
    }
    static std::string Read(const std::string& path) { return engine::UI::ReadText(SCREEN + path); }
    static bool ShownOnScreen(std::string path) {
        if (path.ends_with('/')) path.pop_back();
        return Shown(SCREEN + path);
    }
    // Runs until the scene has gone and the menu is there.
    bool BackInTheMenu(const char* scene = COMBAT_SCENE) {
        return engine().RunUntil([scene] { return !Loaded(scene) && Loaded(MENU_SCENE); }, 50);
    }

    // Every request the server saw, "VERB path", the timer variables apart.
    std::vector<std::string> Requests() const {
        std::vector<std::string> seen;
        for (const auto& request : _server.Requests()) {
            if (request.path == "/maintenance/variables/") continue;
            seen.push_back(request.verb + " " + request.path);
        }
        return seen;
    }
};

}  // namespace vxc::testing
