#pragma once
// Fixture of the combat tests: the client state of StateFixture, the facade pointed at a
// scripted loopback server (the settings asset of a fixture folder), the phone cloud solution
// over an in-memory document database that plays the server's match document, a plain canvas
// for the popups, and a combat engine with its four action buttons, the idle warning and an
// animation controller that logs what it plays and plays for ANIMATION_SECONDS of game time
// (unless told otherwise).
//
// Object paths: "Combat/Buttons/<AttackOne|AttackTwo|AttackSpecial|Defense>" with children
// "Protector" and "Arrow"; "Combat/AFKWarning".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/api/APIManager.h"
#include "combat/AnimationController.h"
#include "combat/CombatEngine.h"
#include "combat/CombatEvents.h"
#include "core/assets/Assets.h"
#include "core/match/FirebaseAndroidSolution.h"
#include "core/match/FirebaseWebglSolution.h"
#include "core/match/FirestoreManager.h"
#include "core/records/AlienData.h"
#include "core/screens/ErrorPopup.h"
#include "core/screens/PlainCanvasController.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "platform/docdb/InMemoryDocumentDatabase.h"
#include "tests/core/match/MatchTestSupport.h"
#include "tests/core/state/StateFixture.h"
#include "tests/support/LoopbackServer.h"

namespace vxc::testing {

using Json = nlohmann::ordered_json;

// Logs every action it is asked to play; each plays for `seconds` of game time.
class ProbeAnimationController : public AnimationController {
public:
    static constexpr double ANIMATION_SECONDS = 0.5;
    std::vector<std::string>* log = nullptr;
    double seconds = ANIMATION_SECONDS;

    engine::Routine PlayAnimation(std::string alienName, std::string attackName, bool isChallengerAttacking,
                                  bool challengerHadDefense, bool opponentHadDefense,
                                  std::shared_ptr<MatchData>) override {
        if (log) {
            log->push_back("Animation(" + alienName + "," + attackName + "," +
                           (isChallengerAttacking ? "mine" : "theirs") + "," +
                           (challengerHadDefense ? "D" : "-") + (opponentHadDefense ? "D" : "-") + ")");
        }
        co_await engine::WaitForSeconds(seconds);
    }
};

// Records the combat events in order, by name (the timer's readings apart).
struct CombatEventLog {
    std::vector<std::string> events;
    std::vector<float> times;
    std::vector<engine::Subscription> subscriptions;

    CombatEventLog() {
        auto add = [this](engine::Event<>& event, std::string name) {
            subscriptions.emplace_back(event, [this, name] { events.push_back(name); });
        };
        add(CombatEvents::OnBeginChallengerTurn, "BeginChallengerTurn");
        add(CombatEvents::OnBeginOpponentTurn, "BeginOpponentTurn");
        add(CombatEvents::OnEndTurnEnded, "RoundEnd");
        add(CombatEvents::OnChallengerDamageReceived, "ChallengerDamage");
        add(CombatEvents::OnOpponentDamageReceived, "OpponentDamage");
        add(CombatEvents::OnCombatWon, "CombatWon");
        add(CombatEvents::OnCombatLost, "CombatLost");
        add(CombatEvents::OnBeginBoonSelectionRound, "BeginBoonRound");
        subscriptions.emplace_back(CombatEvents::OnTimeChanged, [this](float t) { times.push_back(t); });
    }
};

class CombatFixture : public StateFixture {
protected:
    static constexpr char MATCH_ID[] = "m1";
    static constexpr char CHALLENGER[] = "alice";
    static constexpr char OPPONENT[] = "bob";

    CombatFixture() {
        // The shipped assets, with the settings pointed at the loopback server.
        _assets = dataDir() / "assets";
        Assets::SetDirectory({});
        std::filesystem::copy(Assets::Directory(), _assets, std::filesystem::copy_options::recursive);
        std::ofstream(_assets / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << _server.BaseUrl()
            << R"("}],"EnvironmentDomains":[],"RequestConnectTimeoutSeconds":2.0,"RequestTimeoutSeconds":5.0})";
        Assets::SetDirectory(_assets);
        APIManager::ResetForTesting();
        APIManager::InstallServerCallHooks();
        _server.Script("GET", "/maintenance/variables/", Reply(200, R"({"turn_timeout":30})"));

        _db = std::make_shared<platform::docdb::InMemoryDocumentDatabase>();
        FirebaseAndroidSolution::SetDefaultDatabase(_db);
        auto& cloud = engine::GameObject::Create("Firestore");
        auto& android = cloud.AddComponent<FirebaseAndroidSolution>();
        auto& webgl = cloud.AddComponent<FirebaseWebglSolution>();
        auto& manager = cloud.AddComponent<FirestoreManager>();
        manager.SetAndroidSolution(&android);
        manager.SetWebglSolution(&webgl);

        ScreenTemplates::Register();
        engine::Templates::Instantiate(PlainCanvasController::TEMPLATE_NAME);
        engine().RunFrame();
    }

    void TearDown() override {
        auto flushed = _db->Flush();
        engine().RunUntil([&] { return flushed.IsDone(); }, 1000);
        StateFixture::TearDown();
        APIManager::ResetForTesting();
        Assets::SetDirectory({});
        FirebaseAndroidSolution::SetDefaultDatabase(nullptr);
    }

    static ScriptedReply Reply(int status, std::string body) {
        ScriptedReply reply;
        reply.status = status;
        reply.body = std::move(body);
        return reply;
    }

    void SetTurnTimeout(int seconds) {
        auto time = std::make_shared<TimeData>(*Storage().GameData->GetTimeData());
        time->TurnTimeout = seconds;
        Storage().GameData->SetTimeData(time);
        _server.Script("GET", "/maintenance/variables/",
                       Reply(200, R"({"turn_timeout":)" + std::to_string(seconds) + "}"));
    }

    // The player's collection holds one alien, "a1", whose details the server sends: what the
    // tutorial record is built from.
    void GiveFirstAlien() {
        auto aliens = std::make_shared<AlienData>();
        aliens->Aliens.emplace_back().AlienUID = "a1";
        aliens->Aliens.back().Name = "Yomamma";
        Storage().PlayerData->SetAlienData(aliens);
        _server.Script("GET", "/matches/alien/a1/",
                       Reply(200, R"({"name":"Yomamma","health":120,"alien_uid":"a1"})"));
    }

    // The match document as the server writes it: both players, healths 100 of 100, no
    // cooldowns; `fields` replace these.
    static Json Document(Json fields) {
        Json document = {{"uid", MATCH_ID},
                         {"state", "Challenger_Choose_Attack"},
                         {"name_challenger", CHALLENGER},
                         {"name_opponent", OPPONENT},
                         {"alient_challenger", "yomamma"},
                         {"alien_opponent", "grunt"},
                         {"health_challenger", 100},
                         {"max_health_challenger", 100},
                         {"health_opponent", 100},
                         {"max_health_opponent", 100},
                         {"attack_move", ""}};
        for (auto& [key, value] : fields.items()) document[key] = value;
        return document;
    }

    // The server writes the document's fields; returns once the snapshot reached the live record.
    void Push(Json fields) {
        (void)_db->ServerUpdateDocument(std::string("matches/") + MATCH_ID, std::move(fields));
        auto flush = _db->Flush();
        ASSERT_TRUE(engine().RunUntil([&] { return flush.IsDone(); }));
    }

    // Signs in as `player`, follows the match document, and starts the engine on the live record.
    void StartLive(const std::string& player, Json fields = Json::object(), bool run = true) {
        SignInAs(player);
        (void)_db->ServerSetDocument(std::string("matches/") + MATCH_ID, Document(std::move(fields)));
        FirestoreManager::Instance()->StartListening("matches", MATCH_ID);
        auto flush = _db->Flush();
        ASSERT_TRUE(engine().RunUntil([&] { return flush.IsDone(); }));
        ASSERT_EQ(Live()->GetUid(), MATCH_ID);
        BuildEngine();
        _engine->StartCombat(Live()->IsPlayerOne(), Live(), false, true);
        if (run) engine().RunFrame();
    }

    void BuildEngine() {
        auto& root = engine::GameObject::Create("Combat");
        auto& buttons = engine::GameObject::Create("Buttons", &root, true);
        auto make = [&](const char* name) {
            auto& object = engine::GameObject::Create(name, &buttons, true);
            object.AddComponent<engine::Image>();
            CombatEngine::ActionButton button;
            button.Button = &object.AddComponent<engine::Button>();
            button.Protector =
                &engine::GameObject::Create("Protector", &object, true).AddComponent<engine::Image>();
            button.Arrow = &engine::GameObject::Create("Arrow", &object, true).AddComponent<engine::Image>();
            return button;
        };
        auto one = make("AttackOne");
        auto two = make("AttackTwo");
        auto special = make("AttackSpecial");
        auto defense = make("Defense");
        auto& warning = engine::GameObject::Create("AFKWarning", &root, true);
        warning.AddComponent<engine::Text>().SetText("You were idle");
        warning.SetActive(false);
        _animations = &root.AddComponent<ProbeAnimationController>();
        _animations->log = &_events.events;
        _engine = &root.AddComponent<CombatEngine>();
        _engine->SetActionButtons(one, two, special, defense);
        _engine->SetAnimationController(_animations);
        _engine->SetAFKWarning(&warning);
    }

    // What the game server saw of the match, in order: "VERB path body".
    std::vector<std::string> MatchRequests() const {
        std::vector<std::string> seen;
        for (const auto& request : _server.Requests()) {
            if (!request.path.starts_with(std::string("/matches/") + MATCH_ID)) continue;
            seen.push_back(request.verb + " " + request.path +
                           (request.body.empty() ? "" : " " + request.body));
        }
        return seen;
    }
    // Runs frames (bounded) until the server saw `count` match requests.
    bool WaitForMatchRequests(std::size_t count) {
        for (int i = 0; i < 400 && MatchRequests().size() < count; ++i) {
            _server.WaitForRequests(_server.RequestCount() + 1, std::chrono::milliseconds(5));
            engine().RunFrame();
        }
        return MatchRequests().size() >= count;
    }
    // True when a match request beyond `count` reaches the server within a short real-time
    // bound, without running a frame (game time stands still).
    bool MoreMatchRequestsThan(std::size_t count) {
        for (int i = 0; i < 10 && MatchRequests().size() <= count; ++i) {
            _server.WaitForRequests(_server.RequestCount() + 1, std::chrono::milliseconds(10));
        }
        return MatchRequests().size() > count;
    }

    // The popup texts on the canvas, in order.
    static std::vector<std::string> PopupTexts() {
        std::vector<std::string> texts;
        auto* spawn = engine::UI::TryFindObject("Canvas/Spawn");
        if (!spawn) return texts;
        for (int i = 0; i < spawn->childCount(); ++i) {
            if (auto* popup = spawn->GetChild(i).GetComponent<ErrorPopup>(); popup && popup->TextWidget()) {
                texts.push_back(popup->TextWidget()->text());
            }
        }
        return texts;
    }

    static bool Shown(const std::string& path) { return engine::UI::FindObject(path).activeInHierarchy(); }

    const std::shared_ptr<MatchData>& Live() { return Storage().FirestoreData->GetMatchData(); }

    LoopbackServer _server;
    std::filesystem::path _assets;
    std::shared_ptr<platform::docdb::InMemoryDocumentDatabase> _db;
    CombatEventLog _events;
    CombatEngine* _engine = nullptr;
    ProbeAnimationController* _animations = nullptr;
};

}  // namespace vxc::testing
