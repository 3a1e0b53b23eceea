// The combat engine following a live match: sequences of match-document snapshots written by
// the "server" into the in-memory document database, the engine run on the manual clock, the
// player's presses on the action buttons, and what reached the loopback game server.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "combat/AnimationController.h"
#include "combat/AttackEffectTemplates.h"
#include "combat/CombatEngine.h"
#include "combat/CombatEvents.h"
#include "core/timers/TimerManager.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "tests/combat/CombatFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using State = CombatEngine::CombatState;

// Feeds match records to the combat engine step by step and compares three traces: the requests
// that reached the server, the events raised and the final state. Most cases are rows of one
// table, run by a shared body that starts the match, lets the row play its steps and then compares
// the complete lists, so a missing or extra entry fails as surely as a wrong one. Rows wait for an
// event or request before pushing the next record, which fixes the order of player and server. A
// separate fixture swaps in the real animation data to check how long the engine waits.
constexpr char ATTACK[] = "/matches/m1/attack/";
constexpr char FWD[] = "/matches/m1/fwd/";
constexpr char RESULT[] = "/matches/m1/result/";

// Shared base of the scenario table and the animation case.
class CombatEngineTest : public CombatFixture {
protected:
    CombatEngineTest() {
        // Attacks and nudges are accepted by default, so the match moves only when a case pushes a
        // new record.
        _server.Script("POST", ATTACK, Reply(200, "{}"));
        _server.Script("POST", FWD, Reply(200, "{}"));
        SetTurnTimeout(30);
    }

    // Searches the whole list, so an event raised earlier in the match counts too. Waiting for the
    // second occurrence of an event would therefore return at once.
    bool Seen(const std::string& event) const {
        return std::find(_events.events.begin(), _events.events.end(), event) != _events.events.end();
    }
    void RunUntilSeen(const std::string& event) {
        // The message names the event that never came, as the failed condition alone would not
        // tell.
        ASSERT_TRUE(engine().RunUntil([&] { return Seen(event); }, 2000)) << "never raised: " << event;
    }
    // No further match request reaches the server within a short real-time bound.
    void ExpectNoMoreRequests(std::size_t count) {
        EXPECT_FALSE(MoreMatchRequestsThan(count)) << ::testing::PrintToString(MatchRequests());
    }
};

// Declared early because the types refer to each other: a scenario's steps take the test class,
// and the test class is parameterised by the scenario.
class CombatScenarioTest;

struct Scenario;
// GoogleTest finds this function by argument lookup when it prints a parameter; without it the
// report would show the object's raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out);

// One row of the table. The requests and events are full expected lists in order, not samples.
struct Scenario {
    std::string name;
    std::string player;
    // The record fields the match starts with; a row can begin in the middle of a round to play a
    // re-entry.
    Json start;
    // Runs after the match has started, so it can script replies or change timeouts only for what
    // the engine has not yet used.
    std::function<void(CombatScenarioTest&)> play;
    // Each entry is method, path and, where there is one, body, separated by spaces.
    std::vector<std::string> requests;
    std::vector<std::string> events;
    State finalState;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// The table of Must-show scenarios; each row starts a fresh engine on the live record.
class CombatScenarioTest : public CombatEngineTest, public ::testing::WithParamInterface<Scenario> {
public:
    // Helpers for the rows.
    void Press(const std::string& button) {
        // A button that cannot be pressed fails here with a dump of the interface. The row's
        // remaining steps still run, as the assertion leaves only this helper.
        ASSERT_TRUE(UI::Click("Combat/Buttons/" + button)) << UI::Dump();
    }
    void Run(double seconds) { engine().RunFor(seconds); }
    // The state given here wins over one in the extra fields, because it is written last.
    void PushState(const char* state, Json more = Json::object()) {
        more["state"] = state;
        Push(std::move(more));
    }
    void Await(const std::string& event) { RunUntilSeen(event); }
    void AwaitRequests(std::size_t count) {
        ASSERT_TRUE(WaitForMatchRequests(count)) << ::testing::PrintToString(MatchRequests());
    }
    void NoRequestsBeyond(std::size_t count) { ExpectNoMoreRequests(count); }
    // Replaces the winning result that the shared body scripts, so a row must call it before the
    // server ends the match.
    void ScriptResult(const std::string& body) { _server.Script("GET", RESULT, Reply(200, body)); }
    // Has to be set before the attack is shown for its length to apply.
    void SetAnimationSeconds(double seconds) { _animations->seconds = seconds; }
    using CombatEngineTest::Seen;
    using CombatFixture::SetTurnTimeout;
};

// The requests are awaited first and only then compared, since they travel to the server in real
// time and may arrive after the last step. With an empty list the first wait is met at once, and
// the second check proves that nothing was sent.
TEST_P(CombatScenarioTest, FollowsTheRecord) {
    const Scenario& row = GetParam();
    // The default result is a win for the player who asks. Rows that never reach the end leave it
    // unused.
    _server.Script("GET", RESULT, Reply(200, R"({"won":true,"surrender":false})"));
    StartLive(row.player, row.start);
    row.play(*this);
    AwaitRequests(row.requests.size());
    NoRequestsBeyond(row.requests.size());
    EXPECT_EQ(MatchRequests(), row.requests);
    EXPECT_EQ(_events.events, row.events);
    EXPECT_EQ(_engine->CurrentState(), row.finalState);
}

const std::string ATTACK_FIRST = std::string("POST ") + ATTACK + R"( {"attack":"first"})";
const std::string ATTACK_SECOND = std::string("POST ") + ATTACK + R"( {"attack":"second"})";
// Builds the expected nudge. The body carries the state in lower case, so the record's
// Challenger_Attack becomes challenger_attack.
std::string Fwd(const std::string& state) {
    return std::string("POST ") + FWD + R"( {"state":")" + state + R"("})";
}
const std::string GET_RESULT = std::string("GET ") + RESULT;

using T = CombatScenarioTest;

// The last argument names each test after its row, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Live, CombatScenarioTest,
    ::testing::Values(
        Scenario{"ChallengerWins",
                 "alice",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) {
                     t.Await("BeginChallengerTurn");
                     t.Press("AttackOne");
                     t.AwaitRequests(1);
                     // The record jumps straight to the win, with the final move inside it. The
                     // engine still shows that attack and its damage before it fetches the result.
                     t.PushState("Challenger_Won", {{"attack_move", "first"}, {"health_opponent", 0}});
                     t.Await("CombatWon");
                 },
                 {ATTACK_FIRST, GET_RESULT},
                 {"BeginChallengerTurn", "Animation(yomamma,first,mine,--)", "OpponentDamage", "CombatWon"},
                 State::BattleWon},
        Scenario{"RoundFromTheChallengersSide",
                 "alice",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) {
                     t.Await("BeginChallengerTurn");
                     t.Press("AttackTwo");
                     t.AwaitRequests(1);
                     t.PushState("Challenger_Attack", {{"attack_move", "second"}, {"health_opponent", 80}});
                     t.Await("OpponentDamage");
                     // The challenger nudges 1 s after the damage state while the record stays.
                     t.Run(0.9);
                     // Only the attack has been sent at 0.9 s. The 0.2 s that follow bring the
                     // total to 1.1 s, past the one-second delay.
                     t.NoRequestsBeyond(1);
                     t.Run(0.2);
                     t.AwaitRequests(2);
                     // The record moves on as if in answer to the nudge, which lets the opponent's
                     // turn begin.
                     t.PushState("Opponent_Choose_Attack");
                     t.Await("BeginOpponentTurn");
                     t.PushState("Opponent_Attack", {{"attack_move", "first"}, {"health_challenger", 90}});
                     t.Await("RoundEnd");
                     // The state moves on before the nudge is due: no nudge.
                     t.PushState("Challenger_Choose_Attack");
                     // Runs past the one-second delay to show that no nudge follows. Waiting for
                     // the challenger's turn would not do, as that event was already seen at the
                     // start of the match.
                     t.Run(1.5);
                 },
                 {ATTACK_SECOND, Fwd("challenger_attack")},
                 {"BeginChallengerTurn", "Animation(yomamma,second,mine,--)", "OpponentDamage",
                  "BeginOpponentTurn", "Animation(grunt,first,theirs,--)", "ChallengerDamage", "RoundEnd",
                  "BeginChallengerTurn"},
                 State::ChallengerTurn},
        Scenario{"RoundFromTheOpponentsSide",
                 "bob",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) {
                     // Bob only watches this turn, so the attack is reported as theirs and nothing
                     // is sent for it.
                     t.Await("BeginChallengerTurn");
                     t.PushState("Challenger_Attack", {{"attack_move", "second"}, {"health_opponent", 80}});
                     t.Await("OpponentDamage");
                     // Player two nudges 3 s after the damage state.
                     t.Run(2.9);
                     // Nothing at 2.9 s and one nudge at 3.1 s place the delay at about three
                     // seconds.
                     t.NoRequestsBeyond(0);
                     t.Run(0.2);
                     t.AwaitRequests(1);
                     t.PushState("Opponent_Choose_Attack");
                     t.Await("BeginOpponentTurn");
                     // Now it is bob's own turn: his attack is the second request, and its
                     // animation is reported as mine.
                     t.Press("AttackOne");
                     t.AwaitRequests(2);
                     t.PushState("Opponent_Attack", {{"attack_move", "first"}, {"health_challenger", 90}});
                     t.Await("RoundEnd");
                     t.PushState("Challenger_Choose_Attack");
                     // Longer than player two's three-second delay, so a nudge left over from the
                     // finished round would be caught.
                     t.Run(3.5);
                 },
                 {Fwd("challenger_attack"), ATTACK_FIRST},
                 {"BeginChallengerTurn", "Animation(yomamma,second,theirs,--)", "OpponentDamage",
                  "BeginOpponentTurn", "Animation(grunt,first,mine,--)", "ChallengerDamage", "RoundEnd",
                  "BeginChallengerTurn"},
                 State::ChallengerTurn},
        Scenario{"AnAttackTheNudgeSeesIsShownOnce",
                 "alice",
                 {{"state", "Opponent_Choose_Attack"}},
                 [](T& t) {
                     // Two seconds outlasts the one-second nudge delay, so the nudge falls due
                     // while the next attack is still on screen.
                     t.SetAnimationSeconds(2.0);
                     t.Await("BeginOpponentTurn");
                     t.PushState("Opponent_Attack", {{"attack_move", "first"}, {"health_challenger", 90}});
                     t.Await("RoundEnd");
                     // The challenger's attack arrives before the nudge is due; the nudge finds it
                     // while it is being shown.
                     t.PushState("Challenger_Attack", {{"attack_move", "second"}, {"health_opponent", 80}});
                     // The record never passed through Challenger_Choose_Attack, yet the turn's
                     // opening event is expected before the attack. A second animation entry would
                     // mean the attack was played twice.
                     t.Await("OpponentDamage");
                 },
                 {},
                 {"BeginOpponentTurn", "Animation(grunt,first,theirs,--)", "ChallengerDamage", "RoundEnd",
                  "BeginChallengerTurn", "Animation(yomamma,second,mine,--)", "OpponentDamage"},
                 State::OpponentTurn},
        Scenario{"BoonRoundConfirmedThenNudged",
                 "alice",
                 {{"state", "Opponent_Choose_Attack"}},
                 [](T& t) {
                     t.Await("BeginOpponentTurn");
                     t.PushState("Opponent_Attack", {{"attack_move", "first"}, {"health_challenger", 90}});
                     t.Await("RoundEnd");
                     t.PushState("Choose_Boon");
                     t.Await("BeginBoonRound");
                     // Stands in for the boon popup and reports five seconds left on the
                     // selection.
                     CombatEvents::OnBoonSelectionConfirmedInvoke(5);
                     // 5 s left + 2 s: the record still waits for the boons.
                     t.Run(6.9);
                     // The nudge is due at seven seconds: none at 6.9, one at 7.1.
                     t.NoRequestsBeyond(0);
                     t.Run(0.2);
                     t.AwaitRequests(1);
                     t.PushState("Challenger_Choose_Attack");
                     t.Await("BeginChallengerTurn");
                 },
                 {Fwd("choose_boon")},
                 {"BeginOpponentTurn", "Animation(grunt,first,theirs,--)", "ChallengerDamage", "RoundEnd",
                  "BeginBoonRound", "BeginChallengerTurn"},
                 State::ChallengerTurn},
        Scenario{"BoonRoundConfirmedAfterTheStateMoved",
                 "alice",
                 {{"state", "Choose_Boon"}},
                 [](T& t) {
                     t.Await("BeginBoonRound");
                     // Pushed before the confirmation, so the engine has nothing left to wait for
                     // when the player confirms.
                     t.PushState("Challenger_Choose_Attack");
                     CombatEvents::OnBoonSelectionConfirmedInvoke(5);
                     t.Await("BeginChallengerTurn");
                     // Eight seconds is more than the seven after which a nudge would be due, so a
                     // wrongly started wait would show up as a request.
                     t.Run(8);
                 },
                 {},
                 {"BeginBoonRound", "BeginChallengerTurn"},
                 State::ChallengerTurn},
        Scenario{"TurnTimesOut",
                 "alice",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) {
                     // The match is already started but the turn is not yet open, so the shorter
                     // time still applies to it.
                     t.SetTurnTimeout(3);
                     t.Await("BeginChallengerTurn");
                     // Half a second short of the timeout, so the turn must still be open.
                     t.Run(2.5);
                     EXPECT_FALSE(t.Seen("OpponentDamage"));
                     t.Await("OpponentDamage");
                     // Covers the one-second nudge delay. The nudge names the choosing state
                     // because the record never moved, although the engine itself has gone on to
                     // the opponent's turn. No animation is expected, as no attack was made.
                     t.Run(1.2);
                 },
                 {Fwd("challenger_choose_attack")},
                 {"BeginChallengerTurn", "OpponentDamage"},
                 State::OpponentTurn},
        Scenario{"SurrenderDuringTheTurn",
                 "alice",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) {
                     t.SetTurnTimeout(3);
                     t.Await("BeginChallengerTurn");
                     t.PushState("Challenger_Surrender");
                     // Two seconds beyond the timeout: after a surrender the turn must neither
                     // time out into damage nor send a nudge.
                     t.Run(5);
                 },
                 {},
                 {"BeginChallengerTurn"},
                 State::ChallengerTurn},
        Scenario{"ReentryInChooseAttack",
                 "alice",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) { t.Run(0.5); },
                 {},
                 {"BeginChallengerTurn"},
                 State::ChallengerTurn},
        Scenario{"ReentryDuringAnAttack",
                 "alice",
                 {{"state", "Challenger_Attack"}, {"attack_move", "special"}, {"health_opponent", 60}},
                 [](T& t) {
                     // The match is joined with the attack already in the record. The engine opens
                     // the turn first and then shows the attack, as it would have done live.
                     t.Await("OpponentDamage");
                     t.Run(1.2);
                 },
                 {Fwd("challenger_attack")},
                 {"BeginChallengerTurn", "Animation(yomamma,special,mine,--)", "OpponentDamage"},
                 State::OpponentTurn},
        Scenario{"ReentryInABoonRound",
                 "alice",
                 {{"state", "Choose_Boon"}},
                 [](T& t) { t.Run(0.5); },
                 {},
                 {"BeginBoonRound"},
                 State::BoonSelection},
        Scenario{"ReentryWhenReady",
                 "alice",
                 {{"state", "Ready"}},
                 [](T& t) {
                     t.Run(0.9);
                     // No nudge at 0.9 s, one at 1.1 s. The engine already reports the
                     // challenger's turn here, though no opening event was raised.
                     t.NoRequestsBeyond(0);
                     t.Run(0.2);
                 },
                 {Fwd("ready")},
                 {},
                 State::ChallengerTurn},
        Scenario{"ServerEndsWithOpponentWon",
                 "alice",
                 {{"state", "Challenger_Choose_Attack"}},
                 [](T& t) {
                     // Must precede the final record, since the engine asks for the result once it
                     // sees the match has ended.
                     t.ScriptResult(R"({"won":false})");
                     t.Await("BeginChallengerTurn");
                     // There is no attack in this record, so the damage event comes without an
                     // animation before the loss.
                     t.PushState("Opponent_Won");
                     t.Await("CombatLost");
                 },
                 {GET_RESULT},
                 {"BeginChallengerTurn", "OpponentDamage", "CombatLost"},
                 State::BattleLost},
        Scenario{"ServerEndsWithOpponentWonAtTheRoundsEnd",
                 "alice",
                 {{"state", "Opponent_Choose_Attack"}},
                 [](T& t) {
                     // Alice loses here, so the default winning result is replaced.
                     t.ScriptResult(R"({"won":false})");
                     t.Await("BeginOpponentTurn");
                     t.PushState("Opponent_Attack", {{"attack_move", "first"}, {"health_challenger", 90}});
                     t.Await("RoundEnd");
                     // The server ends the match with health left while the round closes.
                     t.PushState("Opponent_Won");
                     // The round has already closed with its own damage event, so the loss follows
                     // without a second one.
                     t.Await("CombatLost");
                 },
                 {GET_RESULT},
                 {"BeginOpponentTurn", "Animation(grunt,first,theirs,--)", "ChallengerDamage", "RoundEnd",
                  "CombatLost"},
                 State::BattleLost},
        Scenario{"ServerEndsWithChallengerWon",
                 "alice",
                 {{"state", "Opponent_Choose_Attack"}},
                 [](T& t) {
                     t.Await("BeginOpponentTurn");
                     // Arrives during the opponent's turn, so the damage step passed on the way is
                     // the challenger's, even though the challenger wins.
                     t.PushState("Challenger_Won");
                     t.Await("CombatWon");
                 },
                 {GET_RESULT},
                 {"BeginOpponentTurn", "ChallengerDamage", "CombatWon"},
                 State::BattleWon},
        Scenario{"ServerEndsWithADefaultLoss",
                 "bob",
                 {{"state", "Opponent_Choose_Attack"}},
                 [](T& t) {
                     // Player two's result: it won, so the challenger lost.
                     t.Await("BeginOpponentTurn");
                     // The result is read from the asking player's side. Bob's reply says won,
                     // which makes the challenger the loser and gives the same event and state as
                     // a loss for alice.
                     t.PushState("Default_Loss");
                     t.Await("CombatLost");
                 },
                 {GET_RESULT},
                 {"BeginOpponentTurn", "ChallengerDamage", "CombatLost"},
                 State::BattleLost}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
}  // namespace vxc::testing

namespace vxc::testing {
namespace {

// The engine with the shipped animation data and effects on two alien renderers.
class CombatAnimationWaitTest : public CombatEngineTest {
protected:
    void UseRealAnimations() {
        AttackEffectTemplates::Register();
        auto& root = UI::FindObject("Combat");
        auto& me = engine::GameObject::Create("Me", &root);
        // The two aliens stand at different places, so effects that travel between them have a
        // distance to cover.
        me.transform().SetLocalPosition({-2, -1, 0});
        auto& enemy = engine::GameObject::Create("Enemy", &root);
        enemy.transform().SetLocalPosition({2, 1, 0});
        auto& controller = root.AddComponent<AnimationController>();
        controller.SetRenderers(&me.AddComponent<engine::SpriteRenderer>(),
                                &enemy.AddComponent<engine::SpriteRenderer>());
        controller.LoadDesignerData();
        // The engine gets a plain pointer. The controller is a component of the Combat object and
        // lives only as long as that object does.
        _engine->SetAnimationController(&controller);
    }
};

TEST_F(CombatAnimationWaitTest, TheEngineWaitsForTheSequenceAndGoesOnAtOnceWhenNothingPlays) {
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    UseRealAnimations();
    RunUntilSeen("BeginChallengerTurn");
    Push({{"state", "Challenger_Attack"}, {"attack_move", "first"}, {"health_opponent", 80}});
    // One second falls inside the attack's sequence and three seconds in all fall after it, so the
    // damage is tied to the end of the animation without fixing its exact length.
    engine().RunFor(1.0);
    EXPECT_FALSE(Seen("OpponentDamage")) << "the attack is still being shown";
    engine().RunFor(2.0);
    EXPECT_TRUE(Seen("OpponentDamage"));
    // The new health comes from the record's snapshot.
    EXPECT_EQ(_engine->OpponentHealth(), 80);

    // A species without animations: the damage follows at once.
    _events.events.clear();
    Push({{"state", "Opponent_Choose_Attack"}});
    // The opponent's turn has to be open before its attack is pushed, so that the few frames below
    // measure only the attack.
    RunUntilSeen("BeginOpponentTurn");
    Push({{"state", "Opponent_Attack"},
          {"alien_opponent", "nobody"},
          {"attack_move", "first"},
          {"health_challenger", 70}});
    // Three frames are far less than the first attack needed, so the damage can appear in time
    // only if the engine does not wait at all.
    engine().RunFrames(3);
    EXPECT_TRUE(Seen("ChallengerDamage"));
    EXPECT_EQ(_engine->ChallengerHealth(), 70);
}

}  // namespace
}  // namespace vxc::testing
