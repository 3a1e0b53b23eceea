// The tutorial match: the local rules the engine plays in place of the server (damage with
// defence, the scripted opponent, boons, cooldowns, rounds, idle turns), the overlays driven by
// taps and buttons as a player would, the tutorial record, and the return to the menu.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "combat/CombatEngine.h"
#include "combat/CombatEvents.h"
#include "combat/CombatRandom.h"
#include "combat/TutorialManager.h"
#include "combat/TutorialTemplates.h"
#include "core/assets/StringStorage.h"
#include "core/assets/TutorialMatchDataStorage.h"
#include "core/flow/LoadSceneManager.h"
#include "engine/ui/Input.h"
#include "engine/ui/UI.h"
#include "tests/combat/CombatFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using State = CombatEngine::CombatState;

// Both helpers are checked as plain static functions, with no engine built. Rounding goes up, so a
// fraction of a point counts as a whole one, while an exact product must stay as it is.
TEST(TutorialRulesTest, DamageAndHealsRoundUpExactly) {
    struct Damage {
        // For a defended hit, reduction is the percentage that still lands, not the part taken
        // off: 25 at 20 leaves 5, and 7 at 0 leaves nothing. The result is attack times reduction
        // over 100, rounded up, so 1 at 1 still costs a point.
        int attack, reduction;
        bool defended;
        int taken;
    };
    for (const Damage& row : std::vector<Damage>{
             {23, 50, true, 12},   // 11.5 up
             {23, 50, false, 23},  // undefended: all of it
             {25, 20, true, 5},
             {50, 30, true, 15},  // single precision would give 16
             {40, 50, true, 20},
             {0, 50, true, 0},
             {7, 0, true, 0},
             {1, 1, true, 1},
         }) {
        EXPECT_EQ(CombatEngine::DefendedDamage(row.attack, row.reduction, row.defended), row.taken)
            << row.attack << " at " << row.reduction;
    }
    struct Heal {
        // The heal is 28% of the missing health, rounded up: 100 of 170 misses 70, and 19.6
        // becomes 20. The row with 0 of 100 must give exactly 28; a product taken as 0.28 times
        // 100 in double precision lands just above 28 and would round up to 29.
        int health, max, heal;
    };
    for (const Heal& row :
         std::vector<Heal>{{100, 170, 20}, {130, 170, 12}, {170, 170, 0}, {0, 100, 28}, {99, 100, 1}}) {
        EXPECT_EQ(CombatEngine::HealOf(row.health, row.max, CombatEngine::HEAL_BOON_PERCENT), row.heal)
            << row.health << " of " << row.max;
    }
}

// Draws what the test scripts, in order; zero once the script is used up.
class ScriptedRandom : public CombatRandom {
public:
    // Waits feed the double overload and draws the int one, so the argument types of the engine's
    // call decide which script is consumed. Scripted values are returned without a check against
    // the bounds, and an empty script gives the lower bound, which keeps unscripted calls
    // repeatable.
    std::deque<double> waits;
    std::deque<int> draws;
    int Range(int low, int) override {
        if (draws.empty()) return low;
        const int value = draws.front();
        draws.pop_front();
        return value;
    }
    double Range(double low, double) override {
        if (waits.empty()) return low;
        const double value = waits.front();
        waits.pop_front();
        return value;
    }
};

class TutorialTest : public CombatFixture {
protected:
    TutorialTest() {
        TutorialTemplates::Register();
        SignInAs(CHALLENGER);
        // The current settings are copied and only the turn timeout is changed, so the other
        // timings stay as the fixture set them. Five seconds lets the idle-turn test run out whole
        // turns within its frame limits.
        auto time = std::make_shared<TimeData>(*Storage().GameData->GetTimeData());
        time->TutorialTurnTimeout = 5;
        Storage().GameData->SetTimeData(time);
    }

    // The tutorial record: the designer's match, the bot, and a player alien of 100 health with
    // attacks 20/30/50 (special every 2 rounds), defence 50% (every 2 rounds).
    std::shared_ptr<MatchData> TutorialRecord() {
        // The opponent's 170 health comes from this asset and is left alone here; the tests count
        // down from it.
        auto match = std::make_shared<MatchData>(TutorialMatchDataStorage::Load().GetMatchData().get());
        TutorialManager::SetBotAlienData(*match);
        auto alien = std::make_shared<OwnedAlien>();
        alien->Name = "Yomamma";
        alien->Health = 100;
        alien->FirstAttackDamage = 20;
        alien->SecondAttackDamage = 30;
        alien->SpecialAttackDamage = 50;
        alien->SpecialAttackCooldown = 2;
        alien->DefenseDamageReduction = 50;
        alien->DefenseCooldown = 2;
        match->AlienChallengerData = alien;
        match->NameChallenger = CHALLENGER;
        match->AlienChallenger = "yomamma";
        // Health and maximum are set together because heals are worked out from the gap between
        // them. They also match the alien's own 100.
        match->HealthChallenger = match->MaxHealthChallenger = 100;
        return match;
    }

    // Builds the engine and starts the match in the order it needs: the scripted random goes in
    // before StartCombat, so no draw comes from the real one. The test keeps the same MatchData
    // object as the engine and reads each result straight from it.
    void StartTutorial(std::shared_ptr<MatchData> match, bool hasPlayedCombatTutorial) {
        _match = std::move(match);
        BuildEngine();
        auto random = std::make_unique<ScriptedRandom>();
        // The raw pointer is taken before ownership moves to the engine. It lets a test refill the
        // scripts mid-match and is valid only as long as the engine keeps this random.
        _random = random.get();
        _engine->SetRandom(std::move(random));
        TutorialManager::Instance()->TutorialMatchData = _match;
        TutorialManager::Instance()->IsTutorialEnabled = true;
        _engine->StartCombat(true, _match, true, hasPlayedCombatTutorial);
        engine().RunFrame();
    }
    // Replaces the completed list with these four ids. Tests about the rules call it before
    // StartTutorial, so the match is not held up by an overlay.
    void MarkOverlaysPlayed() {
        Storage().TutorialsCompleted->CompletedTutorials = {TutorialID::GameRules, TutorialID::Combat,
                                                            TutorialID::BoonFirst, TutorialID::BoonSecond};
    }

    // Counts over the whole recorded list, not since the last look, so callers pass running
    // totals: the third turn is awaited as count 3.
    std::size_t Count(const std::string& event) const {
        return std::count(_events.events.begin(), _events.events.end(), event);
    }
    // Returns at once if the count has already been reached. A failed ASSERT in a helper leaves
    // only the helper, so the test itself goes on; the printed event list shows how far the match
    // got.
    void RunUntilCount(const std::string& event, std::size_t count, int maxFrames = 3000) {
        ASSERT_TRUE(engine().RunUntil([&] { return Count(event) >= count; }, maxFrames))
            << event << " x" << count << "\n"
            << ::testing::PrintToString(_events.events);
    }
    void Press(const std::string& button) {
        ASSERT_TRUE(UI::Click("Combat/Buttons/" + button)) << UI::Dump();
    }
    // The press is only queued as input; the frame after it is what lets the overlay see it.
    void Tap() {
        engine::Input::PressMouseButton(0);
        engine().RunFrame();
    }
    // Stands in for the boon screen: the choice has to be set before the confirmation event, which
    // applies it. The handlers run inside the call, so tests read the new health on the next line,
    // and any draw for the bot's own boon must be scripted beforehand.
    void ConfirmBoon(const Boon& boon, int timeLeft = 10) {
        _engine->ChooseTutorialBoon(boon);
        CombatEvents::OnBoonSelectionConfirmedInvoke(timeLeft);
    }
    // Looks boons up by type, so the tests do not depend on their order in the list. A missing
    // type throws, which fails the test instead of going on with a wrong boon.
    static const Boon& BoonOf(GlobalConstants::BoonType type) {
        for (const auto& boon : CombatEngine::TutorialBoons()) {
            if (boon.Type == type) return boon;
        }
        throw std::logic_error("no such boon");
    }

    std::shared_ptr<MatchData> _match;
    ScriptedRandom* _random = nullptr;
};

// Plays three full rounds and the start of a fourth with every draw fixed. The bot's health goes
// 170, 150, 166 (boon), 151, 101; the player's goes 100, 60, 72 (heal), 47, 35. Each figure builds
// on the one before, so a changed number early on shifts the later checks.
TEST_F(TutorialTest, TheScriptedMatchAppliesDamageBoonsAndCooldowns) {
    MarkOverlaysPlayed();
    StartTutorial(TutorialRecord(), true);
    RunUntilCount("BeginChallengerTurn", 1);

    // Round 1: the player's first attack on the undefended bot; the bot answers at once with
    // its special (b = 0, ready) and defends for later.
    _random->waits = {0.0};
    // The first draw picks between the first attack (0) and the second (1). A 0 as the second draw
    // asks for the special, which replaces that pick only if its cooldown is 0.
    _random->draws = {0, 0};
    Press("AttackOne");
    RunUntilCount("OpponentDamage", 1);
    EXPECT_EQ(_match->HealthOpponent, 150);
    RunUntilCount("ChallengerDamage", 1);
    // The record holds one AttackMove for both sides, so it must be read after the bot has
    // answered to show the bot's move. Its special deals 40, taking 100 to 60.
    EXPECT_EQ(_match->AttackMove, "special");
    EXPECT_EQ(_match->HealthChallenger, 60);
    RunUntilCount("BeginBoonRound", 1);
    EXPECT_EQ(_engine->RoundsPassed(), 1);
    EXPECT_EQ(_match->State, MatchState::Choose_Boon);
    EXPECT_EQ(_match->CooldownSpecialOpponent, 1) << "2, lowered at the round's end";
    EXPECT_EQ(_match->CooldownDefenseOpponent, 1);

    // Boons: the player heals 28% of 40 missing (11.2 up: 12); the bot draws Health +16.
    _random->draws = {1};
    ConfirmBoon(BoonOf(GlobalConstants::BoonType::HEAL));
    EXPECT_EQ(_match->HealthChallenger, 72);
    EXPECT_EQ(_match->HealthOpponent, 166);
    // The Health boon raises current health and maximum by the same 16: 150 to 166, and 170 to
    // 186.
    EXPECT_EQ(_match->MaxHealthOpponent, 186);
    EXPECT_EQ(*_match->UpgradesChallenger, (std::vector<std::string>{"Heals 28% missing HP"}));
    EXPECT_EQ(*_match->UpgradesOpponent, (std::vector<std::string>{"Health +16"}));
    RunUntilCount("BeginChallengerTurn", 2);

    // Round 2: 30 on the defended bot (15); the bot's special is cooling down: second (25).
    _random->waits = {1.5};
    // Draw 1 picks the second attack, and the 0 asks for a special that is still cooling down, so
    // the pick stands. 72 less 25 leaves 47.
    _random->draws = {1, 0};
    Press("AttackTwo");
    RunUntilCount("OpponentDamage", 2);
    EXPECT_EQ(_match->HealthOpponent, 151);
    RunUntilCount("ChallengerDamage", 2);
    EXPECT_EQ(_match->AttackMove, "second");
    EXPECT_EQ(_match->HealthChallenger, 47);
    RunUntilCount("BeginChallengerTurn", 3);
    // Waiting for turn 3 first is what gives this check its meaning: the next turn has begun, so a
    // boon round after round 2 would already have been counted.
    EXPECT_EQ(Count("BeginBoonRound"), 1u) << "no boon round after round 2";
    EXPECT_EQ(_match->CooldownSpecialOpponent, 0);

    // Round 3: the player defends, then uses the special; the bot's first attack is halved.
    _random->waits = {0.0};
    _random->draws = {0, 1};
    // Defending does not end the turn; the attack can still be pressed afterwards. Each use sets
    // its cooldown to 2 at once, and the round's end lowers both to 1.
    ASSERT_TRUE(UI::Click("Combat/Buttons/Defense"));
    EXPECT_EQ(_match->CooldownDefenseChallenger, 2);
    Press("AttackSpecial");
    EXPECT_EQ(_match->CooldownSpecialChallenger, 2);
    RunUntilCount("OpponentDamage", 3);
    // The special lands in full, 151 less 50, because a defence covers one hit and is then spent.
    EXPECT_EQ(_match->HealthOpponent, 101) << "the bot's defence was used in round 2";
    RunUntilCount("ChallengerDamage", 3);
    EXPECT_EQ(_match->AttackMove, "first");
    EXPECT_EQ(_match->HealthChallenger, 35) << "23 halved, up: 12";
    RunUntilCount("BeginBoonRound", 2);
    EXPECT_EQ(_match->CooldownSpecialChallenger, 1);
    EXPECT_EQ(_match->CooldownDefenseChallenger, 1);

    // A Damage boon for the player: +2 on every later attack.
    _random->draws = {0};
    ConfirmBoon(BoonOf(GlobalConstants::BoonType::DAMAGE));
    RunUntilCount("BeginChallengerTurn", 4);
    // The wait of 3 holds back the bot's answer, and the damage is read right after the press: 20
    // plus the boon's 2 gives 22.
    _random->waits = {3.0};
    Press("AttackOne");
    EXPECT_EQ(_match->AttackDamage, 22);
}

TEST_F(TutorialTest, BoonRoundsFollowRoundsOneThreeSixAndNine) {
    MarkOverlaysPlayed();
    auto match = TutorialRecord();
    // With their usual health the sides could fall before round 9: nine undefended attacks of 20
    // make 180, more than the bot's 170, and the bot's specials would finish the player sooner
    // still.
    match->HealthOpponent = match->MaxHealthOpponent = 1000;
    match->HealthChallenger = match->MaxHealthChallenger = 1000;
    StartTutorial(match, true);
    std::vector<int> boonRounds;
    std::vector<std::string> botMoves;
    for (int round = 1; round <= 9; ++round) {
        RunUntilCount("BeginChallengerTurn", static_cast<std::size_t>(round));
        // Assigned anew each round, after the turn has begun, so nothing left from the last round
        // or its boon can shift the bot's choice.
        _random->draws = {0, 0};  // the special whenever it is ready
        Press("AttackOne");
        RunUntilCount("ChallengerDamage", static_cast<std::size_t>(round));
        botMoves.push_back(_match->AttackMove);
        // RoundsPassed changes before the boon round is announced, so the loop waits for the count
        // and then lets another 1.1 seconds pass. Only then does a missing event mean that no boon
        // round follows.
        ASSERT_TRUE(engine().RunUntil([&] { return _engine->RoundsPassed() == round; }, 200));
        engine().RunFor(1.1);
        // One entry is stored per boon round seen, so a total above the list's size means this
        // round opened a new one. It must be confirmed, or the next turn would not begin.
        if (Count("BeginBoonRound") > boonRounds.size()) {
            boonRounds.push_back(round);
            ConfirmBoon(BoonOf(GlobalConstants::BoonType::HEALTH));
        }
    }
    EXPECT_EQ(boonRounds, (std::vector<int>{1, 3, 6, 9}));
    // A special with cooldown 2 is ready again two round ends later; cooldowns stop at 0.
    EXPECT_EQ(botMoves, (std::vector<std::string>{"special", "first", "special", "first", "special", "first",
                                                  "special", "first", "special"}));
    EXPECT_EQ(_match->CooldownSpecialChallenger, 0);
}

// The bot is given 20 health and takes an undefended 20, so it lands on 0 without passing below
// it. This guards the boundary of the win check.
TEST_F(TutorialTest, AHealthOfExactlyZeroEndsTheMatchAndReturnsToTheMenu) {
    MarkOverlaysPlayed();
    (void)_db->ServerSetDocument("waitlist/p1", Json{{"user", "p1"}});
    auto match = TutorialRecord();
    match->HealthOpponent = 20;
    StartTutorial(match, true);
    RunUntilCount("BeginChallengerTurn", 1);
    Press("AttackOne");
    RunUntilCount("OpponentDamage", 1);
    EXPECT_EQ(_match->HealthOpponent, 0);
    EXPECT_EQ(_engine->CurrentState(), State::BattleWon);
    // The two runs stand on either side of the 1.5 second delay: still enabled at 1.4, reset by
    // 1.6.
    engine().RunFor(1.4);
    EXPECT_TRUE(TutorialManager::Instance()->IsTutorialEnabled) << "1.5 s before the reset";
    engine().RunFor(0.2);
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialEnabled);
    EXPECT_EQ(Live()->State, MatchState::None);
    // Pending database work is finished before the entry is read; otherwise the read could still
    // find the document about to be removed.
    auto flushed = _db->Flush();
    ASSERT_TRUE(engine().RunUntil([&] { return flushed.IsDone(); }));
    auto entry = _db->GetDocument("waitlist/p1");
    ASSERT_TRUE(engine().RunUntil([&] { return entry.IsDone(); }));
    EXPECT_FALSE(entry.Result().exists) << "the waiting-list entry is removed";
    EXPECT_TRUE(engine().RunUntil(
        [] { return LoadSceneManager::Instance()->IsSceneLoaded(SceneLoader::Scenes::MenuScene_Mobile); },
        200));
    EXPECT_FALSE(MoreMatchRequestsThan(0)) << "no result is fetched";
}

TEST_F(TutorialTest, IdleTurnsWarnAfterTwoAndLoseAtTheThird) {
    MarkOverlaysPlayed();
    auto match = TutorialRecord();
    // The player needs enough health to outlast the bot's attacks in every idle turn, so the
    // defeat at the end can only come from idling.
    match->HealthChallenger = match->MaxHealthChallenger = 1000;
    StartTutorial(match, true);
    // A turn left to run out (5 s); the bot answers at once.
    auto idleTurn = [&](std::size_t turn) {
        // A turn that times out still raises OpponentDamage, with no damage dealt, so the event
        // count keeps pace with the turn number. The limit of 400 frames has to cover the 5 second
        // timeout.
        RunUntilCount("BeginChallengerTurn", turn);
        RunUntilCount("OpponentDamage", turn, 400);
        RunUntilCount("ChallengerDamage", turn);
    };
    idleTurn(1);
    EXPECT_EQ(_match->HealthOpponent, 170) << "a timed-out turn deals nothing";
    EXPECT_EQ(_engine->RoundsSinceAFK(), 1);
    RunUntilCount("BeginBoonRound", 1);
    ConfirmBoon(BoonOf(GlobalConstants::BoonType::HEALTH));
    RunUntilCount("BeginChallengerTurn", 2);
    EXPECT_FALSE(Shown("Combat/AFKWarning"));
    idleTurn(2);
    RunUntilCount("BeginChallengerTurn", 3);
    EXPECT_TRUE(Shown("Combat/AFKWarning")) << "after two timed-out turns in a row";

    // An action resets the count; the bot's defence, kept through the idle turns, halves it.
    const int before = _match->HealthOpponent;
    Press("AttackOne");
    RunUntilCount("OpponentDamage", 3);
    EXPECT_FALSE(Shown("Combat/AFKWarning"));
    EXPECT_EQ(_engine->RoundsSinceAFK(), 0);
    EXPECT_EQ(_match->HealthOpponent, before - 10);
    RunUntilCount("BeginBoonRound", 2);
    ConfirmBoon(BoonOf(GlobalConstants::BoonType::HEALTH));

    // Rounds 4 and 5 have no boon round, so these idle turns follow each other without a
    // confirmation. Turn 6 is then the third in a row, counted from the action in turn 3.
    idleTurn(4);
    idleTurn(5);
    RunUntilCount("BeginChallengerTurn", 6);
    ASSERT_TRUE(engine().RunUntil([&] { return _engine->CurrentState() == State::BattleLost; }, 400))
        << "the third timed-out turn in a row loses";
    EXPECT_TRUE(TutorialManager::Instance()->IsTutorialEnabled);
    engine().RunFor(1.6);
    EXPECT_FALSE(TutorialManager::Instance()->IsTutorialEnabled);
}

TEST_F(TutorialTest, TheCombatOverlayTakesTwoTapsOrItsCloseButtonThenStartsTheMatch) {
    const StringStorage texts = StringStorage::Load(TutorialTemplates::TEXTS_ASSET_NAME);
    StartTutorial(TutorialRecord(), false);
    // The match was started with the combat tutorial marked as not played, so the engine holds
    // back its first turn until this overlay has ended.
    TutorialManager::Instance()->InstantiateTutorial(TutorialID::Combat, false);
    engine().RunFrames(2);
    const std::string overlay = "Canvas/Spawn/TutorialCombat/";
    EXPECT_EQ(UI::ReadText(overlay + "NarratorText"), *texts.GetString(2));
    EXPECT_EQ(UI::ReadText(overlay + "AmountText"), "1/2");
    EXPECT_FALSE(Shown(overlay + "CloseButton"));
    engine().RunFor(3);
    EXPECT_TRUE(_events.events.empty()) << "the match waits for the overlay";

    Tap();
    EXPECT_EQ(UI::ReadText(overlay + "AmountText"), "2/2");
    EXPECT_EQ(UI::ReadText(overlay + "NarratorText"), *texts.GetString(3));
    EXPECT_FALSE(Shown(overlay + "NextText"));
    EXPECT_TRUE(Shown(overlay + "CloseButton"));
    // The second tap comes about 0.2 seconds after the first and must not close the overlay.
    // Another 0.5 seconds brings the next one past the limit.
    engine().RunFor(0.2);
    Tap();  // within 0.5 s: ignored
    EXPECT_NE(UI::TryFindObject("Canvas/Spawn/TutorialCombat"), nullptr);
    engine().RunFor(0.5);
    Tap();
    // The closed overlay is looked up one frame later, once its removal has taken effect.
    engine().RunFrame();
    EXPECT_EQ(UI::TryFindObject("Canvas/Spawn/TutorialCombat"), nullptr);
    EXPECT_EQ(Storage().TutorialsCompleted->CompletedTutorials, std::vector<TutorialID>{TutorialID::Combat});
    RunUntilCount("BeginChallengerTurn", 1);
    EXPECT_EQ(_match->State, MatchState::Challenger_Choose_Attack);

    // Played again, closed by its button: the ID stands twice.
    TutorialManager::Instance()->InstantiateTutorial(TutorialID::Combat, false);
    engine().RunFrames(2);
    // The close button is hidden on the first page, so a tap has to turn to the second before it
    // can be clicked.
    Tap();
    ASSERT_TRUE(UI::Click(overlay + "CloseButton"));
    engine().RunFrame();
    EXPECT_EQ(Storage().TutorialsCompleted->CompletedTutorials,
              (std::vector<TutorialID>{TutorialID::Combat, TutorialID::Combat}));
    EXPECT_TRUE(TutorialManager::Instance()->HasTutorialBeenPlayed(TutorialID::Combat));
    EXPECT_FALSE(MoreMatchRequestsThan(0));
}

TEST_F(TutorialTest, BoonOverlaysOneAtATimeAndTheSecondReportsTheOnboarding) {
    _server.Script("PATCH", "/user/onboarded/", Reply(200, "{}"));
    auto* manager = TutorialManager::Instance();
    manager->InstantiateTutorial(TutorialID::BoonFirst, false);
    engine().RunFrames(2);
    // A request made while another overlay is open is dropped, not queued: once the first closes,
    // no tutorial is current, and the second has to be asked for again.
    manager->InstantiateTutorial(TutorialID::BoonSecond, false);
    engine().RunFrames(2);
    EXPECT_TRUE(manager->IsTutorialPlaying(TutorialID::BoonFirst));
    EXPECT_EQ(UI::TryFindObject("Canvas/Spawn/TutorialBoonSecond"), nullptr) << "one overlay at a time";
    ASSERT_TRUE(UI::Click("Canvas/Spawn/TutorialBoonFirst/ConfirmButton"));
    engine().RunFrame();
    EXPECT_EQ(manager->CurrentTutorial(), nullptr);
    EXPECT_EQ(_server.RequestCount(), 0u) << "nothing reported before the second boon overlay";

    std::vector<TutorialID> ended;
    // Subscribed after the first overlay has closed, so only later endings are recorded. The list
    // is declared before the subscription and therefore outlives it.
    engine::Subscription relay(manager->OnTutorialEnd, [&](TutorialID id) { ended.push_back(id); });
    manager->InstantiateTutorial(TutorialID::BoonSecond, false);
    engine().RunFrames(2);
    EXPECT_EQ(UI::ReadText("Canvas/Spawn/TutorialBoonSecond/NarratorText"),
              *StringStorage::Load(TutorialTemplates::TEXTS_ASSET_NAME).GetString(1));
    Tap();
    engine().RunFrame();
    EXPECT_EQ(ended, std::vector<TutorialID>{TutorialID::BoonSecond});
    ASSERT_TRUE(_server.WaitForRequests(1));
    EXPECT_EQ(_server.Requests()[0].verb + " " + _server.Requests()[0].path, "PATCH /user/onboarded/");

    // The game rules overlay, confirmed by its button; its backdrop is dimmed.
    manager->InstantiateTutorial(TutorialID::GameRules, false);
    engine().RunFrames(2);
    EXPECT_EQ(UI::Find<engine::Image>("Canvas/Spawn/TutorialGameRules/Background").alpha(), 1.0f);
    ASSERT_TRUE(UI::Click("Canvas/Spawn/TutorialGameRules/ConfirmButton"));
    engine().RunFrame();
    // Ids stand in the order the overlays ended. The dropped request for the second boon overlay
    // left no entry of its own.
    EXPECT_EQ(
        Storage().TutorialsCompleted->CompletedTutorials,
        (std::vector<TutorialID>{TutorialID::BoonFirst, TutorialID::BoonSecond, TutorialID::GameRules}));
    manager->ResetTutorial();
    EXPECT_TRUE(Storage().TutorialsCompleted->CompletedTutorials.empty());
}

TEST_F(TutorialTest, TheTutorialRecordTakesThePlayersSideAndTheBot) {
    auto* manager = TutorialManager::Instance();
    // No alien: the record cannot be built.
    auto failed = manager->CreateTutorialMatchData();
    // The failure arrives through the finished task, not as an exception from the call, and
    // tutorial mode must stay off after it.
    ASSERT_TRUE(engine().RunUntil([&] { return failed.IsDone(); }));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_FALSE(manager->IsTutorialEnabled);

    // The first alien of the collection, fetched, with full health and the player's name.
    GiveFirstAlien();
    // A live record whose challenger is someone else does not give the player's side.
    Live()->NameChallenger = "someone";
    auto built = manager->CreateTutorialMatchData();
    ASSERT_TRUE(engine().RunUntil([&] { return built.IsDone(); }));
    ASSERT_FALSE(built.IsFaulted());
    auto record = built.Result();
    EXPECT_EQ(record->NameChallenger, CHALLENGER);
    EXPECT_EQ(record->AlienChallenger, "yomamma");
    EXPECT_EQ(record->HealthChallenger, 120);
    EXPECT_EQ(record->MaxHealthChallenger, 120);
    EXPECT_TRUE(record->IsPlayerOne());
    ASSERT_TRUE(record->AlienOpponentData);
    EXPECT_EQ(record->AlienOpponentData->FirstAttackDamage, 23);
    EXPECT_EQ(record->AlienOpponentData->FirstAttackType, AttackType::Electric);
    EXPECT_EQ(record->AlienOpponentData->SecondAttackType, AttackType::Fire);
    EXPECT_EQ(record->AlienOpponentData->Health, 170);
    EXPECT_EQ(record->HealthOpponent, 170) << "the opponent side from the template";
    EXPECT_TRUE(manager->IsTutorialEnabled);

    // A live record naming the player as challenger gives its side as it is.
    Live()->NameChallenger = CHALLENGER;
    Live()->AlienChallenger = "mariniac";
    Live()->HealthChallenger = 42;
    Live()->MaxHealthChallenger = 90;
    auto copied = manager->CreateTutorialMatchData();
    ASSERT_TRUE(engine().RunUntil([&] { return copied.IsDone(); }));
    EXPECT_EQ(copied.Result()->AlienChallenger, "mariniac");
    EXPECT_EQ(copied.Result()->HealthChallenger, 42);
    EXPECT_EQ(copied.Result()->MaxHealthChallenger, 90);
}

}  // namespace
}  // namespace vxc::testing
