// The action buttons as the player finds them at the start of a turn, what each press sends,
// a refused action, and a stored surrender result belonging (or not) to the match.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatEngine.h"
#include "core/timers/TimerManager.h"
#include "engine/ui/UI.h"
#include "tests/combat/CombatFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;
using State = CombatEngine::CombatState;

// Plays a live match as one player and compares what the buttons show, which events were raised
// and what the loopback server received. A case scripts the server's reply, starts the match on a
// record and opens the turn before it presses anything, because the buttons are judged from the
// start of the player's own turn. Replies arrive asynchronously, so steps wait for a request, an
// event or a popup before the next press. A case that starts several matches destroys the Combat
// object between them, while the server's request log carries on.
constexpr char ATTACK[] = "/matches/m1/attack/";

class CombatActionsTest : public CombatFixture {
protected:
    // Thirty seconds keeps the turn from running out while a case waits for replies. The accepting
    // reply is a default: cases that need a refusal or a delay script the same path again before
    // pressing.
    CombatActionsTest() {
        SetTurnTimeout(30);
        _server.Script("POST", ATTACK, Reply(200, "{}"));
    }

    // The three visible signs of a button, compared together so that a mismatch in one of them
    // fails the check. The defaulted comparison is what lets EXPECT_EQ take whole values.
    struct Look {
        bool interactable;
        bool protector;
        bool arrow;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const std::string& button) {
        const std::string path = "Combat/Buttons/" + button;
        return {UI::Find<engine::Button>(path).interactable(), Shown(path + "/Protector"),
                Shown(path + "/Arrow")};
    }
    // Asks the button's own IsEnabled, whereas LookOf reads the interactable flag and the two
    // child objects.
    static bool Enabled(const std::string& button) {
        return UI::Find<engine::Button>("Combat/Buttons/" + button).IsEnabled();
    }
    // Works only when the record gives the first turn to the local player, as the expected event
    // is chosen by the side that player is on. The wait ends once the event list holds anything. A
    // failed assertion here leaves this helper but not the calling test.
    void OpenTurn() {
        ASSERT_TRUE(engine().RunUntil([&] { return !_events.events.empty(); }, 100));
        ASSERT_EQ(_events.events.back(), Live()->IsPlayerOne() ? "BeginChallengerTurn" : "BeginOpponentTurn");
    }
    // Keeps the bodies in arrival order and drops requests to other paths, so a nudge cannot
    // disturb the comparison.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : _server.Requests()) {
            if (request.path == ATTACK) bodies.push_back(request.body);
        }
        return bodies;
    }
};

// Each row starts its own match and checks both cooldown buttons. The third row has a special
// cooldown of 3 on the opponent's side, yet alice's special stays usable; only her defence, at 2,
// is locked.
TEST_F(CombatActionsTest, CooldownLocksAtTheStartOfTheOwnTurn) {
    struct Row {
        std::string player;
        Json record;
        Look special;
        Look defense;
    };
    const Look usable{true, false, true};
    const Look locked{false, true, false};
    const std::vector<Row> rows = {
        {"alice", {{"state", "Challenger_Choose_Attack"}}, usable, usable},
        {"alice",
         {{"state", "Challenger_Choose_Attack"}, {"cooldown_special_challenger", 1}},
         locked,
         usable},
        {"alice",
         {{"state", "Challenger_Choose_Attack"},
          {"cooldown_defense_challenger", 2},
          {"cooldown_special_opponent", 3}},
         usable,
         locked},
        // Player two reads its own side's cooldowns.
        {"bob",
         {{"state", "Opponent_Choose_Attack"},
          {"cooldown_defense_opponent", 1},
          {"cooldown_special_challenger", 2}},
         usable,
         locked},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.record.dump());
        StartLive(row.player, row.record);
        OpenTurn();
        // No cooldown in the table concerns the two plain attacks, so they must be usable in every
        // row.
        for (const char* attack : {"AttackOne", "AttackTwo"}) {
            EXPECT_EQ(LookOf(attack), usable) << attack;
            EXPECT_TRUE(Enabled(attack));
        }
        EXPECT_EQ(LookOf("AttackSpecial"), row.special);
        EXPECT_EQ(LookOf("Defense"), row.defense);
        // A locked button cannot be pressed.
        EXPECT_EQ(UI::Click("Combat/Buttons/AttackSpecial"), row.special.interactable);
        engine::GameObject::DestroyImmediate(&UI::FindObject("Combat"));
        // OpenTurn stops waiting at the first recorded event, so one left from this row could pass
        // for the next row's start.
        _events.events.clear();
    }
}

TEST_F(CombatActionsTest, EachPressSendsItsActionAndADefenceLeavesTheAttacksUsable) {
    // The opponent's defence is already pending in the record. It accounts for one D in the
    // expected animation text, and the defence alice is about to send accounts for the other.
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}, {"pending_defense_opponent", true}});
    OpenTurn();
    ASSERT_TRUE(UI::Click("Combat/Buttons/Defense"));
    ASSERT_TRUE(WaitForMatchRequests(1));
    // The turn's opening event is the first entry, so a second one means the shield animation was
    // requested.
    ASSERT_TRUE(engine().RunUntil([&] { return _events.events.size() > 1; }, 200));
    // The local alien's shield, with both sides' defences for this turn.
    EXPECT_EQ(_events.events.back(), "Animation(yomamma,defense,mine,DD)");
    EXPECT_FALSE(Enabled("Defense"));
    EXPECT_TRUE(Enabled("AttackOne"));
    // This press comes after the defence and still has to work, since a defence does not use up
    // the turn's attack.
    EXPECT_TRUE(UI::Click("Combat/Buttons/AttackSpecial"));
    ASSERT_TRUE(WaitForMatchRequests(2));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{R"({"attack":"defense"})", R"({"attack":"special"})"}));
    // After the press every button is off until the next turn: further presses send nothing.
    for (const char* button : {"AttackOne", "AttackTwo", "AttackSpecial", "Defense"}) {
        EXPECT_FALSE(UI::Click(std::string("Combat/Buttons/") + button)) << button;
    }
    // The refused clicks could still have sent something in the background, so the server is
    // watched a little longer.
    EXPECT_FALSE(MoreMatchRequestsThan(2));

    // The other buttons send the other two actions.
    engine::GameObject::DestroyImmediate(&UI::FindObject("Combat"));
    // The server's log is not reset between matches. The two requests above stay counted, and the
    // loop waits for a third and then a fourth.
    std::size_t sent = 2;
    for (const char* button : {"AttackOne", "AttackTwo"}) {
        // An attack switches all buttons off for its turn, so the second attack button needs a new
        // match.
        StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
        OpenTurn();
        ASSERT_TRUE(UI::Click(std::string("Combat/Buttons/") + button));
        ASSERT_TRUE(WaitForMatchRequests(++sent));
        engine::GameObject::DestroyImmediate(&UI::FindObject("Combat"));
    }
    EXPECT_EQ(Bodies(), (std::vector<std::string>{R"({"attack":"defense"})", R"({"attack":"special"})",
                                                  R"({"attack":"first"})", R"({"attack":"second"})"}));
}

TEST_F(CombatActionsTest, ARefusedActionShowsItsErrorAndTheTurnGoesOn) {
    // Replaces the accepting reply from the constructor, so every action in this case is refused.
    _server.Script("POST", ATTACK, Reply(400, R"({"detail":"not your turn"})"));
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}, {"cooldown_special_challenger", 1}});
    OpenTurn();
    ASSERT_TRUE(UI::Click("Combat/Buttons/Defense"));
    // The popup is the sign that the refusal has been handled. Popups accumulate, so the later
    // waits look for two and then three.
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 500));
    ASSERT_TRUE(UI::Click("Combat/Buttons/AttackOne"));
    ASSERT_TRUE(engine().RunUntil([&] { return PopupTexts().size() == 2; }, 500));
    // The request's own error text.
    EXPECT_EQ(
        PopupTexts()[1],
        R"(API call attempt 1 failed: Error Message: HTTP 400 Bad Request - Response Body: {"detail":"not your turn"})");

    // All four are usable again, the refused defence too (it never went through); the special
    // keeps its cooldown cover.
    EXPECT_TRUE(Enabled("AttackOne"));
    EXPECT_EQ(LookOf("AttackOne"), (Look{true, false, true}));
    // Differs from a cooldown at the start of a turn, where the arrow is hidden: after a refusal
    // the arrow is back although the cover stays and the button cannot be pressed.
    EXPECT_EQ(LookOf("AttackSpecial"), (Look{false, true, true}));
    EXPECT_TRUE(Enabled("Defense"));
    EXPECT_EQ(LookOf("Defense"), (Look{true, false, true}));
    // Pressing it proves more than its look does: a third popup shows that the request was sent
    // and refused again.
    ASSERT_TRUE(UI::Click("Combat/Buttons/Defense"));
    ASSERT_TRUE(engine().RunUntil([&] { return PopupTexts().size() == 3; }, 500));

    // The turn timer still runs.
    const float before = _engine->TurnTimeLeft();
    // Two seconds out of thirty must lower the reading without bringing it to zero.
    engine().RunFor(2.0);
    EXPECT_LT(_engine->TurnTimeLeft(), before);
    EXPECT_GT(_engine->TurnTimeLeft(), 0);
    EXPECT_NE(TimerManager::Instance()->GetTimerById(TimerType::Combat, TimerManager::COMBAT_TIMER_ID),
              nullptr);
    EXPECT_EQ(_engine->CurrentState(), State::ChallengerTurn);
    EXPECT_EQ(Bodies(), (std::vector<std::string>{R"({"attack":"defense"})", R"({"attack":"first"})",
                                                  R"({"attack":"defense"})"}));
}

TEST_F(CombatActionsTest, ADefenceThatWentThroughBlocksASecondOneInItsTurnOnly) {
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    OpenTurn();
    ASSERT_TRUE(UI::Click("Combat/Buttons/Defense"));
    ASSERT_TRUE(WaitForMatchRequests(1));
    // Waiting for the animation ensures the defence was accepted before the reply is switched to a
    // refusal.
    ASSERT_TRUE(engine().RunUntil([&] { return _events.events.back().starts_with("Animation("); }, 200));
    // A refused attack after it gives the attacks back, not the defence.
    _server.Script("POST", ATTACK, Reply(400, R"({"detail":"busy"})"));
    ASSERT_TRUE(UI::Click("Combat/Buttons/AttackOne"));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 500));
    EXPECT_TRUE(Enabled("AttackOne"));
    // The contrast with the previous case: there the defence itself was refused and came back,
    // here it was accepted and stays spent.
    EXPECT_FALSE(Enabled("Defense"));
    EXPECT_FALSE(UI::Click("Combat/Buttons/Defense"));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{R"({"attack":"defense"})", R"({"attack":"first"})"}));
}

TEST_F(CombatActionsTest, ALateDefenceRefusalAfterAnAttackWentOutGivesNothingBack) {
    ScriptedReply late = Reply(400, R"({"detail":"no defence now"})");
    // Holds the refusal back long enough for the attack to be pressed while the defence is still
    // unanswered.
    late.delay = std::chrono::milliseconds(300);
    // Replies are given in order of arrival: the first request, the defence, gets the late refusal
    // and the second, the attack, is accepted.
    _server.ScriptSequence("POST", ATTACK, {late, Reply(200, "{}")});
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    OpenTurn();
    ASSERT_TRUE(UI::Click("Combat/Buttons/Defense"));
    // The defence must reach the server before the attack is pressed, or the two could take each
    // other's replies.
    ASSERT_TRUE(WaitForMatchRequests(1));
    ASSERT_TRUE(UI::Click("Combat/Buttons/AttackOne"));
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{R"({"attack":"defense"})", R"({"attack":"first"})"}));
    // The turn's move is made: no second attack.
    for (const char* button : {"AttackOne", "AttackTwo", "AttackSpecial", "Defense"}) {
        EXPECT_FALSE(Enabled(button)) << button;
    }
}

TEST_F(CombatActionsTest, AnErrorAfterTheTurnClosedLeavesTheButtonsOff) {
    // The refusal comes late: by then the server has moved on and the attack is being shown.
    ScriptedReply late = Reply(400, R"({"detail":"too late"})");
    late.delay = std::chrono::milliseconds(300);
    _server.Script("POST", ATTACK, late);
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    // A very long animation keeps the engine in ActionAnimation until the delayed refusal has
    // arrived.
    _animations->seconds = 100;
    OpenTurn();
    ASSERT_TRUE(UI::Click("Combat/Buttons/AttackTwo"));
    ASSERT_TRUE(WaitForMatchRequests(1));
    // Sent while the press is still unanswered, so the turn closes before its error comes in.
    Push({{"state", "Challenger_Attack"}, {"attack_move", "second"}, {"health_opponent", 80}});
    ASSERT_EQ(_engine->CurrentState(), State::ActionAnimation);
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 2000));
    for (const char* button : {"AttackOne", "AttackTwo", "AttackSpecial", "Defense"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(Enabled(button));
        EXPECT_TRUE(Shown(std::string("Combat/Buttons/") + button + "/Protector"));
        EXPECT_FALSE(Shown(std::string("Combat/Buttons/") + button + "/Arrow"));
    }
}

// The player presses nothing here: a match in Ready makes the engine send the nudge by itself.
TEST_F(CombatActionsTest, AFailedNudgeShowsItsErrorOnceAndIsNotRetried) {
    _server.Script("POST", "/matches/m1/fwd/", Reply(500, R"({"detail":"stalled"})"));
    StartLive("alice", {{"state", "Ready"}});
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 500));
    ASSERT_EQ(PopupTexts().size(), 1u);
    EXPECT_NE(PopupTexts()[0].find(R"({"detail":"stalled"})"), std::string::npos) << PopupTexts()[0];
    // The count is taken after the error, then compared seven seconds later, so a retry within
    // that time would show.
    const std::size_t sent = MatchRequests().size();
    engine().RunFor(2.0);
    EXPECT_EQ(PopupTexts().size(), 1u);
    engine().RunFor(5.0);
    EXPECT_EQ(MatchRequests().size(), sent);
}

TEST_F(CombatActionsTest, LiveTurnTimerPublishesTheSharedTimersReadings) {
    // Overrides the fixture's thirty seconds and has to come before the match starts, so the whole
    // countdown fits in the four seconds run below.
    SetTurnTimeout(3);
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    OpenTurn();
    engine().RunFor(4.0);
    ASSERT_FALSE(_events.times.empty());
    EXPECT_EQ(_events.times.front(), 3.0f) << "the full time at the start";
    EXPECT_EQ(_events.times.back(), 0.0f);
    // Sorted when read backwards means the readings never rise from one to the next.
    EXPECT_TRUE(std::is_sorted(_events.times.rbegin(), _events.times.rend()));
    // One reading every 0.5 s: about 2 per second.
    EXPECT_GE(_events.times.size(), 6u);
    // Counting 3.0, 2.5 and so on down to 0 gives seven readings; the bounds leave room for one
    // fewer or two more.
    EXPECT_LE(_events.times.size(), 9u);
    // The clock runs a second past the end, so a routine that kept publishing would add further
    // zeros.
    EXPECT_EQ(std::count(_events.times.begin(), _events.times.end(), 0.0f), 1) << "the routine ends at 0";
}

TEST_F(CombatActionsTest, ASurrenderResultBlocksOnlyItsOwnMatch) {
    auto surrender = std::make_shared<MatchResultData>();
    surrender->Surrender = true;
    // A result of an earlier match: this match starts.
    Storage().PlayerData->SetMatchResultData(surrender, "m0");
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    OpenTurn();
    engine::GameObject::DestroyImmediate(&UI::FindObject("Combat"));
    // Must be emptied here, because the next part expects no event at all.
    _events.events.clear();

    // A result of this match: the engine changes no state.
    Storage().PlayerData->SetMatchResultData(surrender, MATCH_ID);
    StartLive("alice", {{"state", "Challenger_Choose_Attack"}});
    // A second is enough for a started turn to have raised its opening event, so an empty list
    // means the match was held back.
    engine().RunFor(1.0);
    EXPECT_TRUE(_events.events.empty());
    // A result stored without its match (the closed popup's empty record) blocks nothing either.
    Storage().PlayerData->SetMatchResultData(surrender);
    EXPECT_FALSE(Storage().PlayerData->HasSurrenderResultOf(MATCH_ID));
}

}  // namespace
}  // namespace vxc::testing
