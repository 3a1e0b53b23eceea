// The combat scenes as the menu enters them: the start-up's routing (the tutorial chosen by the
// scene, surrender results of this match only, the failures that return to the menu), and the
// one exit every caller leaves through.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatVisualsController.h"
#include "combat/TutorialManager.h"
#include "tests/combat/CombatSceneFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

enum class Stored { None, ThisMatchSurrender, OtherMatchSurrender, EmptyAfterClose };

struct Route {
    std::string name;
    bool tutorial = false;
    std::string state = "Challenger_Choose_Attack";
    Stored stored = Stored::None;
    bool hasAlien = true;
    int resultStatus = 200;
    // What follows.
    std::vector<std::string> requests;
    bool combatStarts = false;
    int resultPopups = 0;
    std::optional<std::string> error;  // the error popup, then the menu after 2 s of game time
};

void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

class CombatSceneRoutingTest : public CombatSceneFixture, public ::testing::WithParamInterface<Route> {};

const std::string GET_RESULT = std::string("GET ") + "/matches/m1/result/";

const char SURRENDER_RESULT[] = R"({"won":true,"surrender":true,"reason":"OpponentSurrendered"})";

TEST_P(CombatSceneRoutingTest, StartUpRoutesTheScene) {
    const Route& row = GetParam();
    _server.Script("GET", RESULT,
                   row.resultStatus == 200 ? Reply(200, SURRENDER_RESULT)
                                           : Reply(row.resultStatus, R"({"detail":"down"})"));
    // A stale "not onboarded" flag: only the loaded scene chooses the tutorial.
    Storage().TutorialsCompleted->IsTutorialOnboarded = false;
    if (row.tutorial) {
        SignInAs(CHALLENGER, "p1");
    } else {
        Follow(CHALLENGER, {{"state", row.state}});
    }
    if (row.hasAlien) GiveFirstAlien();
    auto surrender = std::make_shared<MatchResultData>();
    surrender->Surrender = true;
    switch (row.stored) {
        case Stored::None:
            break;
        case Stored::ThisMatchSurrender:
            Storage().PlayerData->SetMatchResultData(surrender, MATCH_ID);
            break;
        case Stored::OtherMatchSurrender:
            Storage().PlayerData->SetMatchResultData(surrender, "m0");
            break;
        case Stored::EmptyAfterClose:
            Storage().PlayerData->SetMatchResultData(std::make_shared<MatchResultData>());
            break;
    }
    const std::size_t before = _server.RequestCount();

    Enter(row.tutorial);
    const char* scene = row.tutorial ? TUTORIAL_SCENE : COMBAT_SCENE;
    ASSERT_TRUE(
        engine().RunUntil([&] { return _server.RequestCount() >= before + row.requests.size(); }, 200));
    engine().RunFrames(3);
    std::vector<std::string> requests = Requests();
    requests.erase(requests.begin(),
                   requests.begin() + static_cast<std::ptrdiff_t>(std::min(before, requests.size())));
    // The result fetch refreshes the player's collections after it; those are not the start-up's.
    if (!row.requests.empty() && requests.size() > row.requests.size()) requests.resize(row.requests.size());
    EXPECT_EQ(requests, row.requests);

    ASSERT_NE(Engine(), nullptr);
    EXPECT_EQ(Engine()->Match() != nullptr, row.combatStarts);
    if (row.combatStarts) {
        EXPECT_EQ(Engine()->Match()->IsPlayerOne(), true);
        EXPECT_EQ(TutorialManager::Instance()->IsTutorialEnabled, row.tutorial);
        EXPECT_EQ(Engine()->Match() == Live(), !row.tutorial) << "the live record, or the tutorial's own";
        if (row.tutorial) {
            // The combat overlay first, as the combat tutorial has not been played.
            TutorialPlayer* overlay = TutorialManager::Instance()->CurrentTutorial();
            ASSERT_NE(overlay, nullptr);
            EXPECT_EQ(overlay->TutorialID, TutorialID::Combat);
        }
    }
    EXPECT_EQ(ResultPopups(), row.resultPopups);
    if (!row.requests.empty() && row.requests.front() == GET_RESULT) {
        EXPECT_TRUE(AwaitResultFetch());
    }
    if (!row.error) {
        engine().RunFor(3);
        EXPECT_TRUE(Loaded(scene)) << "stays in the scene";
        EXPECT_TRUE(PopupTexts().empty()) << ::testing::PrintToString(PopupTexts());
        return;
    }
    EXPECT_EQ(PopupTexts(), std::vector<std::string>{*row.error});
    if (!row.tutorial) {
        // A later snapshot asks the scene's one fetch again: no second request, no second popup.
        Push({{"state", row.state}, {"health_opponent", 90}});
        EXPECT_EQ(PopupTexts().size(), 1u);
        EXPECT_EQ(MatchRequests(), std::vector<std::string>{GET_RESULT});
    }
    // The frames run since the popup showed already moved the clock a little: leave a margin.
    engine().RunFor(1.5);
    EXPECT_TRUE(Loaded(scene)) << "the error shows for 2 s first";
    engine().RunFor(0.6);
    EXPECT_TRUE(BackInTheMenu(scene));
}

// The engine, the visuals and the start-up each leave on their own failure; the scene makes one
// transition of them, the tutorial scene's own.
TEST_F(CombatSceneFixture, EveryCallerLeavesTheTutorialSceneThroughItsOneExit) {
    SignInAs(CHALLENGER, "p1");
    GiveFirstAlien();
    Enter(true);
    int menuLoads = 0;
    engine::Subscription loads(SceneLoader::OnSceneLoadDone, [&](SceneLoader::Scenes scene) {
        if (scene == SceneLoader::Scenes::MenuScene_Mobile) ++menuLoads;
    });
    auto& main = UI::FindObject(CombatScenes::MAIN_OBJECT);
    main.GetComponent<CombatEngine>()->OnError("engine");
    engine().RunFor(1.0);
    main.GetComponent<CombatVisualsController>()->OnError("visuals");
    main.GetComponent<CombatSceneManager>()->OnError("start-up");
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"engine", "visuals", "start-up"}));
    engine().RunFor(1.1);  // the engine's 2 s are up
    EXPECT_TRUE(BackInTheMenu(TUTORIAL_SCENE));
    engine().RunFor(3);
    EXPECT_EQ(menuLoads, 1);
    EXPECT_FALSE(Loaded(COMBAT_SCENE));
}

// The tutorial match is the client's own: there is no server match to give up, and leaving the
// scene by an error ends it, so the next live scene reads the live record (and may surrender).
TEST_F(CombatSceneFixture, TheTutorialSceneOffersNoSurrenderAndLeavingItEndsTheTutorialMatch) {
    SignInAs(CHALLENGER, "p1");
    GiveFirstAlien();
    Enter(true);
    ASSERT_TRUE(TutorialManager::Instance()->IsTutorialEnabled);
    EXPECT_FALSE(ShownOnScreen("SurrenderButton"));
    EXPECT_FALSE(UI::Click(std::string(SCREEN) + "SurrenderButton"));
    UI::FindObject(CombatScenes::MAIN_OBJECT).GetComponent<CombatEngine>()->OnError("engine");
    engine().RunFor(2.1);
    ASSERT_TRUE(BackInTheMenu(TUTORIAL_SCENE));
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialEnabled);
    EXPECT_TRUE(MatchRequests().empty());
}

Route Make(std::string name, const std::function<void(Route&)>& set) {
    Route route;
    route.name = std::move(name);
    set(route);
    return route;
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CombatSceneRoutingTest,
    ::testing::Values(Make("LiveInChallengerSurrender",
                           [](Route& r) {
                               r.state = "Challenger_Surrender";
                               r.requests = {GET_RESULT};
                               r.resultPopups = 1;
                           }),
                      Make("LiveInOpponentSurrender",
                           [](Route& r) {
                               r.state = "Opponent_Surrender";
                               r.requests = {GET_RESULT};
                               r.resultPopups = 1;
                           }),
                      Make("StoredSurrenderOfThisMatch",
                           [](Route& r) {
                               r.stored = Stored::ThisMatchSurrender;
                               r.resultPopups = 1;
                           }),
                      Make("StoredSurrenderOfAnotherMatch",
                           [](Route& r) {
                               r.stored = Stored::OtherMatchSurrender;
                               r.combatStarts = true;
                           }),
                      Make("EmptyResultOfAClosedPopup",
                           [](Route& r) {
                               r.stored = Stored::EmptyAfterClose;
                               r.combatStarts = true;
                           }),
                      Make("TutorialRecord",
                           [](Route& r) {
                               r.tutorial = true;
                               r.requests = {"GET /matches/alien/a1/"};
                               r.combatStarts = true;
                           }),
                      Make("TutorialRecordWithoutAnAlien",
                           [](Route& r) {
                               r.tutorial = true;
                               r.hasAlien = false;
                               r.error = CombatSceneManager::TUTORIAL_UNAVAILABLE;
                           }),
                      Make("FailedResultFetch",
                           [](Route& r) {
                               r.state = "Opponent_Surrender";
                               r.resultStatus = 500;
                               r.requests = {GET_RESULT};
                               r.combatStarts = true;
                               r.error =
                                   "[CombatService] GetMatchResult: Request failed with HTTP status 500";
                           })),
    [](const ::testing::TestParamInfo<Route>& info) { return info.param.name; });

}  // namespace
}  // namespace vxc::testing
