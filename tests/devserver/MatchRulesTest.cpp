// The server's match rules on a match of its own, stepped with a clock of the test's.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "devserver/HttpError.h"
#include "devserver/Match.h"

namespace vxc::devserver {
namespace {

using namespace std::chrono_literals;

// Builds a fighter whose other attacks follow from the first: 20 gives a second attack of 18 and a
// special of 60. Special and defence both have a cooldown of 2.
Fighter Alien(std::string key, int health, int first, int reduction) {
    Fighter f;
    // Must come before the next line, which moves the key away.
    f.alienUid = key + "-1";
    f.speciesKey = std::move(key);
    f.health = f.maxHealth = health;
    f.firstDamage = first;
    f.secondDamage = first - 2;
    f.specialDamage = first * 3;
    f.specialCooldown = 2;
    f.defenceReduction = reduction;
    f.defenceCooldown = 2;
    return f;
}

// Every timed call on a match receives the fixture's `now`, so half a minute of play passes
// without real waiting and each run sees the same times.
class MatchRulesTest : public ::testing::Test {
protected:
    // The player is the challenger; the scripted opponent thinks for 100 ms.
    Match Make(Durations durations = {}) {
        durations.opponentThinkMs = 100;
        // A dwell equal to the default counts as not chosen and becomes 1000 ms; another value set
        // by a test is kept. The opponent's thinking time and the turn timeout are overwritten in
        // any case.
        if (durations.attackDwellMs == Durations{}.attackDwellMs) durations.attackDwellMs = 1000;
        durations.turnTimeout = 30;
        MatchSide player;
        player.playerId = "p1";
        player.name = "ann";
        player.fallback = Alien("gatear", 100, 20, 50);
        MatchSide bot;
        bot.playerId = "bot";
        bot.name = "Sam";
        bot.scripted = true;
        bot.fallback = Alien("hoveye", 100, 10, 50);
        std::vector<Json> boons = {{{"type", "DAMAGE"}, {"uid", "b-d"}, {"title", "Attack +2"}},
                                   {{"type", "HEALTH"}, {"uid", "b-h"}, {"title", "Health +16"}},
                                   {{"type", "HEAL"}, {"uid", "b-x"}, {"title", "Heal"}}};
        return Match("m1", false, {player, bot}, boons, 50, 5, 7, durations, now);
    }
    // Steps the match in small steps up to `span`.
    void Run(Match& match, std::chrono::milliseconds span) {
        // Ticks first and advances afterwards: a span of 200 ms ticks at 0, 10 and so on to 190,
        // and leaves `now` at 200 for the next call. The small steps let several timed changes
        // follow one another within a single span.
        for (auto end = now + span; now < end; now += 10ms) match.Tick(now);
    }
    // From acceptance to the challenger's first turn.
    void Start(Match& match) {
        match.Accept(Match::CHALLENGER, now);
        // 200 ms is enough for the scripted opponent, which answers after 100.
        Run(match, 200ms);
        // An ASSERT in this helper leaves the helper, not the test that called it; the calling
        // test goes on after the failure.
        ASSERT_EQ(match.State(), MatchState::Challenger_Choose);
        match.Pick(Match::CHALLENGER, Alien("gatear", 100, 20, 50), now);
        Run(match, 200ms);
        ASSERT_EQ(match.State(), MatchState::Ready);
        // Ready began during the run above, so its full length counted from here reaches past its
        // end.
        Run(match, std::chrono::seconds(Durations{}.readySeconds));
        ASSERT_EQ(match.State(), MatchState::Challenger_Choose_Attack);
    }

    // A fixed start, 1000 s after the clock's epoch, so no time used here equals a default time
    // point.
    Clock::time_point now = Clock::time_point{} + 1000s;
};

// The waiting screen counts "MATCH STARTING IN: 10s" down to 1s while both sides bet: Ready lasts
// those 10 s, whatever the attacks' dwell, and a forward nudge before its end changes nothing.
TEST_F(MatchRulesTest, ReadyLastsTheClientsTenSecondCountdownAndBetsStayOpenThroughIt) {
    // The last dwell is longer than the countdown itself, so a Ready that followed the dwell would
    // be noticed.
    for (int dwellMs : {1000, 1500, 20000}) {
        Durations durations;
        durations.attackDwellMs = dwellMs;
        Match match = Make(durations);
        match.Accept(Match::CHALLENGER, now);
        Run(match, 200ms);
        match.Pick(Match::CHALLENGER, Alien("gatear", 100, 20, 50), now);
        Run(match, 200ms);
        ASSERT_EQ(match.State(), MatchState::Ready) << dwellMs;
        // Ready began somewhere in the last 200 ms, so it is now 9.6 to 9.8 s old. The 600 ms
        // further down bring it to at least 10.2 s, past its end.
        Run(match, 9600ms);
        match.Forward(Match::CHALLENGER, "ready", now);
        EXPECT_EQ(match.State(), MatchState::Ready) << dwellMs;
        // No tick lies between this bet and the check, so the opponent's answer cannot depend on
        // its thinking time.
        match.Bet(Match::CHALLENGER, true, now);
        EXPECT_TRUE(match.BetsPlaced()) << "the opponent follows a bet placed in the countdown's last second";
        Run(match, 600ms);
        EXPECT_EQ(match.State(), MatchState::Challenger_Choose_Attack) << dwellMs;
    }
}

TEST_F(MatchRulesTest, AnAttackStaysUntilItsForwardRequestAndTheDefendedSideTakesItsShareRoundedUp) {
    Match match = Make();
    Start(match);
    match.Act(Match::CHALLENGER, "first", now);
    EXPECT_EQ(match.State(), MatchState::Challenger_Attack);
    // The damage is in the document as soon as Act returns, before a tick: 100 - 20 = 80.
    EXPECT_EQ(match.Document()["health_opponent"], 80);
    Run(match, 500ms);
    EXPECT_EQ(match.State(), MatchState::Challenger_Attack) << "the attack dwells for the clients to see";
    // The text names the state the match is in; here it ends the dwell after half of its 1000 ms.
    match.Forward(Match::CHALLENGER, "challenger_attack", now);
    EXPECT_EQ(match.State(), MatchState::Opponent_Choose_Attack);
    // The opponent defends whenever its defence is ready, then attacks.
    Run(match, 200ms);
    EXPECT_EQ(match.State(), MatchState::Opponent_Attack);
    // The defence waits here until the player's next attack, which meets it after the boon round.
    EXPECT_TRUE(match.Document()["pending_defense_opponent"].get<bool>());
    Run(match, 1100ms);  // the dwell passes without a forward request
    ASSERT_EQ(match.State(), MatchState::Choose_Boon) << "round 1 ends in a boon round";
    EXPECT_EQ(match.Document()["boons_challenger"].size(), 3u);
    match.ChooseBoon(Match::CHALLENGER, "b-d", now);
    Run(match, 200ms);
    ASSERT_EQ(match.State(), MatchState::Challenger_Choose_Attack);
    // 23 (20 + the damage boon) on a 50 % defence: 12.
    match.Act(Match::CHALLENGER, "second", now);
    // The 18 comes from Alien, where the second attack is 2 below the first; the other 2 are the
    // boon chosen above.
    EXPECT_EQ(match.Document()["attack_damage"], 10);  // (18 + 2) x 0.5
    EXPECT_FALSE(match.Document()["pending_defense_opponent"].get<bool>()) << "the defence is spent";
}

TEST_F(MatchRulesTest, CooldownsRefuseTheMoveUntilTheirRoundsHavePassed) {
    Match match = Make();
    Start(match);
    match.Act(Match::CHALLENGER, "defense", now);
    EXPECT_EQ(match.State(), MatchState::Challenger_Choose_Attack) << "a defence leaves the turn open";
    // The turn is still the challenger's, so it is the cooldown that refuses this second defence.
    EXPECT_THROW(match.Act(Match::CHALLENGER, "defense", now), HttpError);
    match.Act(Match::CHALLENGER, "special", now);
    // Using the special sets its cooldown to the full 2 given by Alien.
    EXPECT_EQ(match.Document()["cooldown_special_challenger"], 2);
    EXPECT_THROW(match.Act(Match::OPPONENT, "first", now), HttpError) << "not the opponent's turn";
    EXPECT_THROW(match.Act(Match::CHALLENGER, "kick", now), HttpError);
}

TEST_F(MatchRulesTest, ATurnThatRunsOutPassesTheTurnAndMarksTheSideIdle) {
    Durations quick;
    Match match = Make(quick);
    Start(match);
    // One second more than the 30 s turn that Make sets.
    Run(match, 31s);
    EXPECT_TRUE(match.Document()["afk_challenger"].get<bool>());
    // The test names the state that must be over rather than the one reached, because the
    // opponent's quick moves may already have carried the match further.
    EXPECT_NE(match.State(), MatchState::Challenger_Choose_Attack);
}

TEST_F(MatchRulesTest, AnAcceptanceThatRunsOutIsADefaultLossWithNoWinner) {
    Match match = Make();
    // The player does not accept, so the match ends while it still waits for acceptance.
    Run(match, 16s);
    EXPECT_EQ(match.State(), MatchState::Default_Loss);
    EXPECT_FALSE(match.Winner().has_value());
}

TEST_F(MatchRulesTest, SurrenderEndsTheMatchForTheOtherSideAndBetsFollowThePlayer) {
    Match match = Make();
    match.Bet(Match::CHALLENGER, true, now);
    EXPECT_EQ(match.Document()["has_challenger_bet"], true);
    // The scripted side has bet too when the player's call returns, with no tick in between.
    EXPECT_EQ(match.Document()["has_opponent_bet"], true);
    EXPECT_THROW(match.Bet(Match::CHALLENGER, false, now), HttpError) << "a bet is answered once";
    Start(match);
    EXPECT_THROW(match.Bet(Match::CHALLENGER, true, now), HttpError) << "bets close when the fight starts";
    match.Surrender(Match::CHALLENGER, now);
    EXPECT_EQ(match.State(), MatchState::Challenger_Surrender);
    // Winner is an optional; an empty one compares unequal to a side, so this also checks that
    // there is a winner.
    EXPECT_EQ(match.Winner(), Match::OPPONENT);
    EXPECT_TRUE(match.Document()["opponent_bet_won"].get<bool>());
    // A match that has ended refuses a second surrender.
    EXPECT_THROW(match.Surrender(Match::CHALLENGER, now), HttpError);
}

TEST_F(MatchRulesTest, StateTextsReadInAnyLetterCaseAndAsNumbers) {
    EXPECT_EQ(StateFromText("choose_boon"), MatchState::Choose_Boon);
    EXPECT_EQ(StateFromText("WAITING_ACCEPT"), MatchState::Waiting_Accept);
    // A number in the text stands for the state's numeric value. A name must keep its underscore,
    // and text that fits no state gives an empty optional.
    EXPECT_EQ(StateFromText("14"), MatchState::Waiting_Accept);
    EXPECT_EQ(StateFromText("waiting accept"), std::nullopt);
}

}  // namespace
}  // namespace vxc::devserver
