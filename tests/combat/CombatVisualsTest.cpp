// The combat scene as the player sees it: a whole live match played through the scene (the HUD,
// the bottom panels, the buttons pressed by name path, the damage numbers, the result popup and
// the way back to the menu), the other player's view, the background, the boon round, and a
// surrender that arrives during the match.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatEvents.h"
#include "combat/CombatVisualsController.h"
#include "combat/ConfirmSurrender.h"
#include "combat/PlayerDetail.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "core/records/OwnedAlien.h"
#include "engine/ui/AudioLog.h"
#include "tests/combat/CombatSceneFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// Relative to SCREEN and ending in a slash, so a widget's name can be appended. ShownOnScreen
// drops the slash, which lets the same constants name the panels themselves.
const std::string ACTIONS = "CombatPanel/ActionsPanel/";
const std::string WAITING = "CombatPanel/WaitingForEnemyPanel/";
// A full path from the canvas, unlike the two above, so it goes to UI directly and not through
// Read or ShownOnScreen.
constexpr char POPUP[] = "Canvas/Spawn/SurrenderPopup/";

// Plays the match by writing the server's document: Push delivers the fields to the live record,
// the engine raises its combat events, and Await finds them in the inherited event log. Only then
// are the widgets read, because an event can come well after the snapshot that led to it.
class CombatVisualsTest : public CombatSceneFixture {
protected:
    CombatVisualsTest() {
        // Sets the timeout both in the stored time record and in the server's scripted reply, so a
        // later refresh brings the same 30 seconds.
        SetTurnTimeout(30);
        // The audio log is static, so sounds of an earlier test would otherwise add to the exact
        // count checked after a win.
        engine::AudioLog::Clear();
    }

    // The prefix makes every move name tell whose alien it belongs to: "Mama" gives "Mama Punch",
    // "Mama Zap", "Mama Blaze" and "Mama Shell". Damage and resistances are left for the tests
    // that need them.
    static std::shared_ptr<OwnedAlien> Alien(const std::string& name, const std::string& prefix) {
        auto alien = std::make_shared<OwnedAlien>();
        alien->Name = name;
        alien->FirstAttackName = prefix + " Punch";
        alien->FirstAttackType = AttackType::Physical;
        alien->SecondAttackName = prefix + " Zap";
        alien->SecondAttackType = AttackType::Electric;
        alien->SpecialAttackName = prefix + " Blaze";
        alien->SpecialAttackType = AttackType::Fire;
        alien->DefenseAttackName = prefix + " Shell";
        return alien;
    }
    // Follows the match as `player` with both aliens fetched, then enters the scene.
    void Play(const std::string& player, Json fields = Json::object()) {
        Follow(player, std::move(fields));
        // The aliens go onto the live record after Follow, which brings that record in, and before
        // Enter, so the scene finds them when it sets itself up.
        Live()->AlienChallengerData = Alien("Yomamma", "Mama");
        Live()->AlienOpponentData = Alien("Grunt", "Grunt");
        Enter();
    }
    void Press(const std::string& button) { ASSERT_TRUE(UI::Click(SCREEN + ACTIONS + button)) << UI::Dump(); }
    // Searches the whole log since the fixture was built, so it returns at once for an event that
    // was raised earlier. For a repeated event use AwaitCount.
    void Await(const std::string& event) {
        ASSERT_TRUE(engine().RunUntil(
            [&] {
                return std::find(_events.events.begin(), _events.events.end(), event) != _events.events.end();
            },
            3000))
            << "never raised: " << event;
    }
    // The count is a total since the start of the test, not a number of further events: 2 waits
    // for the second turn of a side.
    void AwaitCount(const std::string& event, long count) {
        ASSERT_TRUE(engine().RunUntil(
            [&] { return std::count(_events.events.begin(), _events.events.end(), event) >= count; }, 3000))
            << event << " x" << count;
    }
    static float Bar(const std::string& panel) {
        return UI::Find<engine::Image>(SCREEN + panel + "/HpBar").fillAmount();
    }
    static bool Arrow(const std::string& panel) {
        return UI::Find<engine::Image>(SCREEN + panel + "/TurnArrow").enabled();
    }
    // Gives null while no number is floating over that panel, so the tests check the pointer
    // before reading through it.
    static engine::GameObject* DamageNumber(const std::string& panel) {
        return UI::TryFindObject(SCREEN + panel + "/Damage/FloatingText");
    }
    template <class T>
    static int Popups() {
        auto* spawn = UI::TryFindObject("Canvas/Spawn");
        int count = 0;
        for (int i = 0; spawn && i < spawn->childCount(); ++i) {
            // A closed popup can remain a child of the spawn object until its destruction is
            // carried out, so those already asked to go are not counted.
            if (!spawn->GetChild(i).IsDestroyRequested() && spawn->GetChild(i).GetComponent<T>()) ++count;
        }
        return count;
    }
    // The aliens and the background are sprites below the scene's main object, not widgets of the
    // canvas, so SCREEN is not part of their path.
    static const engine::SpriteRenderer& Renderer(const char* name) {
        return UI::Find<engine::SpriteRenderer>(std::string(CombatScenes::MAIN_OBJECT) + "/" + name);
    }
};

TEST_F(CombatVisualsTest, AWholeLiveMatchPlayedThroughTheScene) {
    // Scripted up front because the scene asks for the result by itself once the match is won.
    _server.Script("GET", RESULT, Reply(200, R"({"won":true,"surrender":false,"points":"25"})"));
    Play(CHALLENGER);

    // The HUD and the buttons from the local player's side.
    EXPECT_EQ(Read("MyInfoPanel/PlayerName"), CHALLENGER);
    // The record's name is "Yomamma"; the HUD shows it in capitals.
    EXPECT_EQ(Read("MyInfoPanel/AlienName"), "YOMAMMA");
    EXPECT_EQ(Read("MyInfoPanel/Health"), "100");
    EXPECT_EQ(Read("MyInfoPanel/MaxHealth"), "100/");
    EXPECT_EQ(Read("EnemyInfoPanel/PlayerName"), OPPONENT);
    EXPECT_EQ(Read("EnemyInfoPanel/AlienName"), "GRUNT");
    EXPECT_EQ(Read(ACTIONS + "AttackOne/Name"), "Mama Punch");
    EXPECT_EQ(Read(ACTIONS + "AttackTwo/Name"), "Mama Zap");
    EXPECT_EQ(Read(ACTIONS + "AttackSpecial/Name"), "Mama Blaze");
    EXPECT_EQ(Read(ACTIONS + "Defense/Name"), "Mama Shell");
    const auto icons = AttackTypeIconStorage::Load();
    // The expected sprite comes from the icon storage, so the test checks the choice of Electric
    // for the second attack and not a fixed picture name.
    EXPECT_EQ(UI::Find<engine::Image>(SCREEN + ACTIONS + "AttackTwo/TypeIcon").sprite(),
              icons.GetIcon(AttackType::Electric)->Name);
    EXPECT_EQ(Renderer("ChallengerAlien").sprite(), "alien_icon_yomamma_unique");
    EXPECT_EQ(Renderer("OpponentAlien").sprite(), "alien_icon_grunt");
    EXPECT_EQ(Renderer("Background").sprite(), CombatScenes::OPEN_UNIVERSE_BACKGROUND);

    // The own turn: actions with the timer, the own arrow.
    Await("BeginChallengerTurn");
    EXPECT_TRUE(ShownOnScreen(ACTIONS));
    EXPECT_FALSE(ShownOnScreen(WAITING));
    EXPECT_TRUE(Arrow("MyInfoPanel"));
    EXPECT_FALSE(Arrow("EnemyInfoPanel"));
    engine().RunFor(1.0);
    // Only the unit is checked, as the number depends on how many frames have run since the turn
    // began.
    EXPECT_EQ(Read(ACTIONS + "Timer").back(), 's');
    Press("AttackOne");
    // The attack has to reach the server before the test plays the server's answer to it.
    ASSERT_TRUE(WaitForMatchRequests(1));
    // Only the changed fields are written; the others keep their values in the document. Health
    // falls from 100 to 80, which gives the "-20" below.
    Push({{"state", "Challenger_Attack"}, {"attack_move", "first"}, {"health_opponent", 80}});
    Await("OpponentDamage");
    EXPECT_EQ(Read("EnemyInfoPanel/Health"), "80");
    engine().RunFrames(2);
    ASSERT_NE(DamageNumber("EnemyInfoPanel"), nullptr);
    EXPECT_EQ(DamageNumber("EnemyInfoPanel")->GetComponent<engine::Text>()->text(), "-20");
    // Kept to compare with the height 1.5 seconds later, which also proves that the number lasts
    // at least that long.
    const float startY = DamageNumber("EnemyInfoPanel")->transform().position().y;
    engine().RunFor(1.5);
    ASSERT_NE(DamageNumber("EnemyInfoPanel"), nullptr);
    EXPECT_GT(DamageNumber("EnemyInfoPanel")->transform().position().y, startY) << "it rises";
    // The fill is health over maximum health: 80 / 100 = 0.8. It is read only after the 1.5
    // seconds above, while the health text is checked as soon as the damage event is in.
    EXPECT_FLOAT_EQ(Bar("EnemyInfoPanel"), 0.8f);

    // The other side's turn: the waiting panel.
    Push({{"state", "Opponent_Choose_Attack"}});
    Await("BeginOpponentTurn");
    EXPECT_FALSE(ShownOnScreen(ACTIONS));
    EXPECT_TRUE(ShownOnScreen(WAITING));
    EXPECT_EQ(Read(WAITING + "Heading"), "ENEMY'S TURN");
    EXPECT_FALSE(Arrow("MyInfoPanel"));
    EXPECT_TRUE(Arrow("EnemyInfoPanel"));
    Push({{"state", "Opponent_Attack"}, {"attack_move", "second"}, {"health_challenger", 75}});
    Await("ChallengerDamage");
    EXPECT_EQ(Read("MyInfoPanel/Health"), "75");
    engine().RunFrames(2);
    // From 100 down to 75, shown over the local player's own panel this time.
    EXPECT_EQ(DamageNumber("MyInfoPanel")->GetComponent<engine::Text>()->text(), "-25");

    // The winning blow, one result fetch, one popup; its close button goes back to the menu.
    Push({{"state", "Challenger_Choose_Attack"}});
    // The first turn's event is still in the log, so a plain Await would return before the second
    // turn had begun.
    AwaitCount("BeginChallengerTurn", 2);
    EXPECT_TRUE(ShownOnScreen(ACTIONS));
    Press("AttackTwo");
    Push({{"state", "Challenger_Won"}, {"attack_move", "second"}, {"health_opponent", 0}});
    Await("CombatWon");
    ASSERT_TRUE(engine().RunUntil([] { return ResultPopups() == 1; }, 100));
    EXPECT_EQ(engine::AudioLog::Count("SFXEndWin"), 1);
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "HeadingText"), "VICTORY");
    EXPECT_EQ(UI::ReadText(std::string(POPUP) + "PointsText"), "25PTS");
    EXPECT_FLOAT_EQ(UI::FindObject("Canvas/Spawn/SurrenderPopup").transform().localScale().x, 0.7f);
    // Leaves time for a second popup to appear, should the end of the match be handled twice.
    engine().RunFor(2);
    EXPECT_EQ(ResultPopups(), 1);
    std::vector<std::string> results;
    for (const auto& request : Requests()) {
        // The list of requests also holds the attacks and the refreshes that follow the result, so
        // the fetch is picked out by its path.
        if (request == std::string("GET ") + RESULT) results.push_back(request);
    }
    EXPECT_EQ(results.size(), 1u);
    // The refreshes after the fetch must be over before the scene is left, so that no request is
    // still under way when the engine goes.
    EXPECT_TRUE(AwaitResultFetch());
    ASSERT_TRUE(UI::Click(std::string(POPUP) + "CloseButton"));
    EXPECT_TRUE(BackInTheMenu());
}

TEST_F(CombatVisualsTest, PlayerTwoSeesItsOwnSideAndWaitsOnTheChallengersTurn) {
    // Set before the scene is entered, since the background expected below depends on it.
    Storage().FirestoreData->GetBattleArenaModeData()->BattleArenaMode = true;
    // Values unlike the challenger's 100 of 100, so a HUD that reads the wrong side of the record
    // shows up: 150 must appear in the panel of the local player.
    Play(OPPONENT, {{"health_opponent", 150}, {"max_health_opponent", 170}});
    EXPECT_EQ(Read("MyInfoPanel/PlayerName"), OPPONENT);
    EXPECT_EQ(Read("MyInfoPanel/Health"), "150");
    EXPECT_EQ(Read("EnemyInfoPanel/PlayerName"), CHALLENGER);
    EXPECT_EQ(Read(ACTIONS + "AttackOne/Name"), "Grunt Punch");
    // ChallengerAlien is the local player's sprite, whichever role that player has in the match.
    // For player two it shows the opponent's alien, with the "_unique" picture.
    EXPECT_EQ(Renderer("ChallengerAlien").sprite(), "alien_icon_grunt_unique");
    EXPECT_EQ(Renderer("Background").sprite(), CombatScenes::BATTLE_ARENA_BACKGROUND);

    // The events name the roles of the match and not the local side. For player two the
    // challenger's turn is therefore the enemy's, with the waiting panel and the enemy's arrow.
    Await("BeginChallengerTurn");
    EXPECT_TRUE(ShownOnScreen(WAITING));
    EXPECT_FALSE(ShownOnScreen(ACTIONS));
    EXPECT_EQ(Read(WAITING + "Heading"), "ENEMY'S TURN");
    EXPECT_FALSE(Arrow("MyInfoPanel"));
    EXPECT_TRUE(Arrow("EnemyInfoPanel"));
    // The timer shows whole seconds, rounded down.
    CombatEvents::OnTimeChangedInvoke(0.4f);
    // Read straight after the raise with no frame in between: the text is written inside the
    // event's handler.
    EXPECT_EQ(Read(WAITING + "Timer"), "0s");
    CombatEvents::OnTimeChangedInvoke(29.6f);
    EXPECT_EQ(Read(WAITING + "Timer"), "29s");
    // Both panels' timers are written, also that of the hidden actions panel, so the reading is
    // current when the panels change places.
    EXPECT_EQ(Read(ACTIONS + "Timer"), "29s");

    Push({{"state", "Challenger_Attack"}, {"attack_move", "first"}, {"health_opponent", 130}});
    // Pushed without waiting for the attack's damage event; the opponent's turn must still begin
    // afterwards.
    Push({{"state", "Opponent_Choose_Attack"}});
    Await("BeginOpponentTurn");
    EXPECT_TRUE(ShownOnScreen(ACTIONS));
    EXPECT_TRUE(Arrow("MyInfoPanel"));
}

TEST_F(CombatVisualsTest, TheHudButtonsOpenTheSurrenderConfirmationAndTheAlienDetails) {
    _server.Script("POST", "/matches/m1/surrender/", Reply(200, "{}"));
    // Play's steps are written out here so that the stats can be put on the aliens before the
    // scene is entered.
    Follow(CHALLENGER);
    Live()->AlienChallengerData = Alien("Yomamma", "Mama");
    Live()->AlienOpponentData = Alien("Grunt", "Grunt");
    Live()->AlienOpponentData->FirstAttackDamage = 23;
    Live()->AlienOpponentData->DefenseDamageReduction = 50;
    Live()->AlienOpponentData->ResistancePoison = 20;
    Enter();
    // A second press while the detail is open opens no second one.
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "EnemyInfoPanel/DetailButton"));
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "EnemyInfoPanel/DetailButton"));
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "MyInfoPanel/DetailButton"));
    // Three presses, the last on the other panel's button, leave the one detail that the first
    // press opened, so its header stays "OPPONENT".
    EXPECT_EQ(Popups<PlayerDetail>(), 1);
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/PlayerDetail/Header"), "OPPONENT");
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/PlayerDetail/AlienName"), "GRUNT");
    // The alien's stats.
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/PlayerDetail/Stats/AttackOneDamage"), "23");
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/PlayerDetail/Stats/Defense"), "50%");
    // Poison is the only resistance set, so it takes the first slot and the second slot stays
    // hidden.
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/PlayerDetail/Stats/Resistance0/Amount"), "20%");
    EXPECT_FALSE(Shown("Canvas/Spawn/PlayerDetail/Stats/Resistance1"));
    ASSERT_TRUE(UI::Click("Canvas/Spawn/PlayerDetail/CloseButton"));
    // Closing: the next press opens it at once, in the same frame.
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "MyInfoPanel/DetailButton"));
    // Lets the closed detail go, so that the path below finds the new one and the header read is
    // "MY ALIEN".
    engine().RunFrame();
    EXPECT_EQ(Popups<PlayerDetail>(), 1);
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/PlayerDetail/Header"), "MY ALIEN");
    ASSERT_TRUE(UI::Click("Canvas/Spawn/PlayerDetail/CloseButton"));
    engine().RunFrame();

    // One confirmation at a time, so one surrender request.
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "SurrenderButton"));
    ASSERT_TRUE(UI::Click(std::string(SCREEN) + "SurrenderButton"));
    EXPECT_EQ(Popups<ConfirmSurrender>(), 1);
    ASSERT_TRUE(UI::Click("Canvas/Spawn/ConfirmSurrender/ConfirmButton"));
    ASSERT_TRUE(WaitForMatchRequests(1));
    // Runs no frame, so it catches a second request that is already on its way, not one that a
    // later frame would send.
    EXPECT_FALSE(MoreMatchRequestsThan(1));
    EXPECT_EQ(MatchRequests(), std::vector<std::string>{"POST /matches/m1/surrender/"});
}

TEST_F(CombatVisualsTest, AFailedResultFetchAtTheEndShowsTheErrorAndReturnsToTheMenu) {
    _server.Script("GET", RESULT, Reply(500, R"({"detail":"down"})"));
    Play(CHALLENGER);
    Await("BeginChallengerTurn");
    Press("AttackOne");
    ASSERT_TRUE(WaitForMatchRequests(1));
    Push({{"state", "Challenger_Won"}, {"attack_move", "first"}, {"health_opponent", 0}});
    // Waits for the popup and not for CombatWon, which is not raised when the result cannot be
    // fetched.
    ASSERT_TRUE(engine().RunUntil([] { return !PopupTexts().empty(); }, 3000));
    EXPECT_EQ(PopupTexts(),
              std::vector<std::string>{"[CombatService] GetMatchResult: Request failed with HTTP status 500"});
    EXPECT_EQ(ResultPopups(), 0);
    EXPECT_FALSE(std::count(_events.events.begin(), _events.events.end(), "CombatWon"));
    engine().RunFor(1.5);
    EXPECT_TRUE(Loaded(COMBAT_SCENE)) << "the error shows for 2 s first";
    // 1.5 + 0.6 = 2.1 seconds in all, just past the 2 seconds for which the error is shown.
    engine().RunFor(0.6);
    EXPECT_TRUE(BackInTheMenu());
}

TEST_F(CombatVisualsTest, TheIdleWarningFollowsTheRecordsOwnFlag) {
    // Player two's own flag is the opponent's; the challenger's flag is not its own.
    Play(OPPONENT, {{"state", "Opponent_Choose_Attack"}, {"afk_challenger", true}});
    Await("BeginOpponentTurn");
    EXPECT_FALSE(ShownOnScreen("AFKWarning"));
    Push({{"state", "Opponent_Attack"}, {"attack_move", "first"}, {"health_challenger", 90}});
    Await("RoundEnd");
    // The flag is now the right one but the turn is the other side's. It stays in the document, as
    // later pushes leave it alone, and so shows the warning once the own turn begins.
    Push({{"state", "Challenger_Choose_Attack"}, {"afk_opponent", true}});
    Await("BeginChallengerTurn");
    EXPECT_FALSE(ShownOnScreen("AFKWarning")) << "only at the start of the own turn";
    Push({{"state", "Challenger_Attack"}, {"attack_move", "first"}, {"health_opponent", 90}});
    Await("OpponentDamage");
    Push({{"state", "Opponent_Choose_Attack"}});
    AwaitCount("BeginOpponentTurn", 2);
    EXPECT_TRUE(ShownOnScreen("AFKWarning"));
    // The turn's end hides it.
    Push({{"state", "Opponent_Attack"}, {"attack_move", "first"}, {"health_challenger", 80}});
    // One RoundEnd is in the log from the first attack, so the second is awaited before the
    // warning is looked at.
    AwaitCount("RoundEnd", 2);
    EXPECT_FALSE(ShownOnScreen("AFKWarning"));
}

TEST_F(CombatVisualsTest, ARecordWithoutTheOpponentsNameIsOverAlready) {
    _server.Script("GET", RESULT, Reply(200, R"({"won":false,"surrender":false})"));
    // An empty opponent's name is enough to send the scene to the result fetch, although the state
    // is still Challenger_Choose_Attack.
    Follow(CHALLENGER, {{"name_opponent", ""}});
    Enter();
    ASSERT_TRUE(engine().RunUntil([] { return ResultPopups() == 1; }, 100));
    // The fetch is the only request about the match.
    EXPECT_EQ(MatchRequests(), std::vector<std::string>{std::string("GET ") + RESULT});
    EXPECT_EQ(Read("MyInfoPanel/PlayerName").size(), 0u) << "no scene set-up";
    EXPECT_EQ(Renderer("ChallengerAlien").enabled(), false);
    EXPECT_TRUE(AwaitResultFetch());
}

TEST_F(CombatVisualsTest, MissingPicturesAndAliensShowEmpty) {
    Follow(CHALLENGER, {{"alient_challenger", "nobody"}});
    auto unknown = Alien("Nobody", "No");
    // The two kinds of gap are kept apart: this alien has a record but no picture, so its sprite
    // is empty while its move names still show. The opponent's has no record at all.
    Live()->AlienChallengerData = unknown;
    Live()->AlienOpponentData = nullptr;  // not fetched
    Enter();
    EXPECT_EQ(Renderer("ChallengerAlien").sprite(), "");
    EXPECT_EQ(Renderer("OpponentAlien").sprite(), "");
    EXPECT_EQ(Read(ACTIONS + "AttackOne/Name"), "No Punch");
    // Neither gap stops the match: the first turn starts and offers its actions.
    Await("BeginChallengerTurn");
    EXPECT_TRUE(ShownOnScreen(ACTIONS));
}

TEST_F(CombatVisualsTest, TheBoonRoundTakesTheBottomAndGivesItBackOnTheNextAttackState) {
    _server.Script("POST", "/matches/m1/boon/", Reply(200, "{}"));
    // Two boons for a panel with at least three slots, with uids that let the request below show
    // which one was chosen.
    Json boons = Json::array({{{"type", "DAMAGE"}, {"uid", "b1"}, {"title", "Attack +2"}},
                              {{"type", "HEAL"}, {"uid", "b2"}, {"title", "Heals 28%"}}});
    Play(CHALLENGER, {{"state", "Opponent_Choose_Attack"}});
    // Set after the scene has been entered, and still shown in the boon panel, which opens later.
    Live()->AlienChallengerData->DefenseDamageReduction = 40;
    Live()->AlienOpponentData->FirstAttackDamage = 23;
    Await("BeginOpponentTurn");
    Push({{"state", "Opponent_Attack"}, {"attack_move", "first"}, {"health_challenger", 90}});
    Await("RoundEnd");
    Push({{"state", "Choose_Boon"}, {"boons_challenger", boons}});
    Await("BeginBoonRound");
    engine().RunFrame();
    const std::string panel = std::string(SCREEN) + "BoonsPanel/";
    ASSERT_TRUE(ShownOnScreen("BoonsPanel"));
    // The boon panel replaces the whole combat panel, not only the actions or the waiting part of
    // it.
    EXPECT_FALSE(ShownOnScreen("CombatPanel"));
    EXPECT_FALSE(Arrow("MyInfoPanel"));
    EXPECT_EQ(UI::ReadText(panel + "Slot0/Title"), "Attack +2");
    EXPECT_EQ(UI::ReadText(panel + "Slot1/Title"), "Heals 28%");
    EXPECT_EQ(UI::Find<engine::Text>(panel + "Slot2/Title").text(), "") << "fewer boons than slots: empty";
    // The 90 left by the opponent's attack above, so the panel shows the current health and not
    // that at the start of the match.
    EXPECT_EQ(UI::ReadText(panel + "MyPanel/Health"), "90");
    // Both aliens' stats beside the choice.
    EXPECT_EQ(UI::ReadText(panel + "MyStats/Defense"), "40%");
    EXPECT_EQ(UI::ReadText(panel + "EnemyStats/AttackOneDamage"), "23");
    // The boon timer counts down on the panel.
    const std::string first = UI::ReadText(panel + "Time");
    // More than two whole seconds, so a text that counts in seconds has to change whatever
    // fraction it started from.
    engine().RunFor(2.1);
    EXPECT_NE(UI::ReadText(panel + "Time"), first);
    EXPECT_EQ(UI::ReadText(panel + "Time").front(), '(');

    // The second boon, confirmed: one request, the panel closes, the bottom stays empty.
    ASSERT_TRUE(UI::Click(panel + "Slot1"));
    // Pressing a slot only selects it; the request is sent on confirmation and carries the uid of
    // the second boon, "b2".
    ASSERT_TRUE(UI::Click(panel + "Confirm"));
    ASSERT_TRUE(WaitForMatchRequests(1));
    EXPECT_EQ(MatchRequests().back(), R"(POST /matches/m1/boon/ {"boon":"b2"})");
    ASSERT_TRUE(engine().RunUntil([&] { return !ShownOnScreen("BoonsPanel"); }, 100));
    // The outer panel is back while both of its inner panels stay hidden: the choice is made, but
    // no turn has begun.
    EXPECT_TRUE(ShownOnScreen("CombatPanel"));
    EXPECT_FALSE(ShownOnScreen(ACTIONS));
    EXPECT_FALSE(ShownOnScreen(WAITING));
    engine().RunFor(1);
    EXPECT_FALSE(ShownOnScreen(ACTIONS)) << "until the record is back in Challenger_Choose_Attack";
    EXPECT_FALSE(UI::Click(panel + "Confirm")) << "once per round";

    Push({{"state", "Challenger_Choose_Attack"}, {"health_challenger", 98}});
    // The health of 98 arrives with the same snapshot that returns the actions, so it is read once
    // they are shown.
    ASSERT_TRUE(engine().RunUntil([] { return ShownOnScreen(ACTIONS); }, 100));
    EXPECT_EQ(Read("MyInfoPanel/Health"), "98");
}

TEST_F(CombatVisualsTest, ASurrenderDuringTheMatchFetchesOnceAndShowsOnePopup) {
    _server.Script(
        "GET", RESULT,
        Reply(200, R"({"won":true,"surrender":true,"reason":"OpponentSurrendered","points":"10"})"));
    Play(CHALLENGER);
    Await("BeginChallengerTurn");
    // The surrender comes in the middle of the own turn, before any attack is sent, so the result
    // fetch is the only match request expected.
    Push({{"state", "Opponent_Surrender"}});
    ASSERT_TRUE(engine().RunUntil([] { return ResultPopups() == 1; }, 200));
    // More snapshots (the blanking after the fetch among them) fetch nothing more.
    Push({{"state", "Opponent_Surrender"}, {"health_opponent", 50}});
    engine().RunFor(3);
    EXPECT_EQ(ResultPopups(), 1);
    EXPECT_EQ(MatchRequests(), std::vector<std::string>{std::string("GET ") + RESULT});
    EXPECT_FLOAT_EQ(UI::FindObject("Canvas/Spawn/SurrenderPopup").transform().localScale().x, 0.7f);
    EXPECT_TRUE(AwaitResultFetch());
    ASSERT_TRUE(UI::Click(std::string(POPUP) + "CloseButton"));
    // Checked with no frame run since the click: the exit is taken inside the button's handler,
    // and the change of scene follows in later frames.
    EXPECT_TRUE(UI::Find<CombatSceneExit>(CombatScenes::MAIN_OBJECT).HasLeft());
    EXPECT_TRUE(BackInTheMenu());
    // A surrender flag left in the store could be taken for a result of the next match; with an
    // empty result, the start-up goes on to combat.
    EXPECT_FALSE(Storage().PlayerData->GetMatchResultData()->Surrender)
        << "the closed popup leaves an empty result";
}

}  // namespace
}  // namespace vxc::testing
