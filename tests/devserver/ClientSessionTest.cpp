// The client's own services against vxc-devserver in a process of its own, as a session of play:
// sign-up with the mailed code, sign-in, onboarding, a match played to its result through the
// loopback document database from either side, a bet, purchases, and refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/match/FwdStateConverter.h"
#include "tests/devserver/ClientSessionFixture.h"

namespace vxc::testing {
namespace {

using Action = GlobalConstants::CombatActionType;

// Plays a whole match through the services as the player's client would, answering every state
// the feed shows; returns the states in the order the feed showed them.
struct MatchDriver {
    // Set only once the search has returned its match, and before the first Step, because each
    // request Step sends carries it.
    std::string matchId;
    std::string alienUid;
    // When true, the answer to Waiting_Accept also reads the bet and accepts it.
    bool bet = false;
    // States in feed order, with None left out and runs of the same state folded into one entry.
    std::vector<MatchState> seen;
    // Counts the feed's events, including those that leave the state unchanged.
    std::size_t snapshots = 0;
    // The value of snapshots when Step last acted. While the two are equal there is nothing new to
    // answer, which also keeps Step idle before the first event.
    std::size_t actedOn = 0;
    std::vector<engine::Task<void>> calls;
    // The answer-once states already met; Step sends nothing for one of them a second time.
    std::set<MatchState> answered;
    engine::Subscription watch;

    // True while a started request has not ended. Finished tasks stay in the list, so each call
    // scans all of them until it meets an open one.
    bool Busy() const {
        for (const auto& c : calls) {
            if (!c.IsDone()) return true;
        }
        return false;
    }

    // Called again and again from the engine loop. It acts at most once per snapshot and only when
    // the earlier requests have ended. If snapshots goes from 3 to 5 while a request runs, the
    // next Step reads the state as it is then and marks 5 as handled, so the state in between gets
    // no answer.
    void Step() {
        const auto& m = *Storage().FirestoreData->GetMatchData();
        // Returning here leaves actedOn as it was, so a snapshot that comes while a request is
        // open is looked at again on a later call.
        if (actedOn == snapshots || Busy() || m.State == MatchState::None) return;
        actedOn = snapshots;
        const bool challenger = m.IsPlayerOne();
        auto send = [&](engine::Task<void> t) { calls.push_back(std::move(t)); };
        auto lower = [](std::string s) {
            // The cast matters because tolower is undefined for negative values, which a plain
            // char may hold.
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        };
        // Acceptance, the bet and the pick are answered once; the other states once per snapshot.
        if (m.State == MatchState::Waiting_Accept || m.State == MatchState::Challenger_Choose ||
            m.State == MatchState::Opponent_Choose) {
            // insert reports false in second when the state was already there. The snapshot still
            // counts as handled, since actedOn has been updated above.
            if (!answered.insert(m.State).second) return;
        }
        switch (m.State) {
            case MatchState::Waiting_Accept:
                // The requests are started one after another without waiting in between; Busy then
                // holds back the next step until all of them have ended.
                if (bet) {
                    send(APIManager::GetBetDetail(matchId));
                    send(APIManager::SendBetAcceptRequest(matchId));
                }
                send(APIManager::SendMatchAcceptedRequest(matchId));
                break;
            case MatchState::Challenger_Choose:
            case MatchState::Opponent_Choose:
                // True only for the side whose turn it is to pick. For the opponent's client,
                // challenger is false: at Opponent_Choose this is false == false, so it picks, and
                // at Challenger_Choose it is false == true, so it waits.
                if (challenger == (m.State == MatchState::Challenger_Choose)) {
                    // DropResult makes a Task<void> of the pick, the one type the calls list
                    // holds.
                    send(engine::DropResult(APIManager::PickAlien(alienUid, matchId)));
                }
                break;
            // These states are sent on by the player's client whichever side it plays. The fixture
            // sets the attack dwell to 20000 ms, so a match that waited for it would run far too
            // long for this test.
            case MatchState::Ready:
            case MatchState::Challenger_Attack:
            case MatchState::Opponent_Attack:
                send(APIManager::PostMatchesFwdRequest(
                    matchId, lower(FwdStateConverter::WriteJson(m.State).get<std::string>())));
                break;
            case MatchState::Challenger_Choose_Attack:
            case MatchState::Opponent_Choose_Attack: {
                // Only the side to move chooses an action; the other waits for the next snapshot.
                if (challenger != (m.State == MatchState::Challenger_Choose_Attack)) break;
                const int special = challenger ? m.CooldownSpecialChallenger : m.CooldownSpecialOpponent;
                const int defence = challenger ? m.CooldownDefenseChallenger : m.CooldownDefenseOpponent;
                const bool raised = challenger ? m.PendingDefenseChallenger : m.PendingDefenseOpponent;
                // Defence comes first when its cooldown is 0 and none is raised, then the special,
                // then the basic attack. With defence 0 but already raised and special 0 the
                // choice is SPECIAL; with defence 2 and special 1 it is FIRST.
                Action action = defence == 0 && !raised ? Action::DEFENSE
                                : special == 0          ? Action::SPECIAL
                                                        : Action::FIRST;
                send(APIManager::PostCombatActionRequest(matchId, action));
                break;
            }
            case MatchState::Choose_Boon: {
                const auto& boons = challenger ? m.BoonsChallenger : m.BoonsOpponent;
                // With no boons listed nothing is sent. Choose_Boon is not an answer-once state,
                // so a later snapshot that does list them is still answered.
                if (boons && !boons->empty())
                    send(APIManager::PostSelectBoonRequest(matchId, boons->front().Uid));
                break;
            }
            default:
                break;
        }
    }
};

// Gives the converter's text for a state, for readable failure messages.
std::string Name(MatchState s) { return FwdStateConverter::WriteJson(s).get<std::string>(); }

// Tells the play loop when to stop. It includes the loss by default and the surrenders, so that
// such a match ends the loop at once and fails on the later check for a winner instead of running
// into the timeout.
bool Ended(MatchState s) {
    return s == MatchState::Challenger_Won || s == MatchState::Opponent_Won ||
           s == MatchState::Default_Loss || s == MatchState::Challenger_Surrender ||
           s == MatchState::Opponent_Surrender;
}

// The moves a match may make, as the clients see them.
bool Allowed(MatchState from, MatchState to) {
    using enum MatchState;
    // A state followed by itself is refused too, but that pair cannot come up because the driver
    // folds repeats.
    switch (from) {
        case Waiting_Accept:
            return to == Challenger_Choose || to == Default_Loss;
        case Challenger_Choose:
            return to == Opponent_Choose;
        case Opponent_Choose:
            return to == Ready;
        // The challenger moves first after the opening and after each boon choice.
        case Ready:
        case Choose_Boon:
            return to == Challenger_Choose_Attack;
        case Challenger_Choose_Attack:
            // The attack state may be left out: the turn can pass straight to the opponent, and a
            // win is accepted only directly from the choosing state.
            return to == Challenger_Attack || to == Challenger_Won || to == Opponent_Choose_Attack;
        case Challenger_Attack:
            return to == Opponent_Choose_Attack;
        case Opponent_Choose_Attack:
            // The opponent's turn closes the round, so either a boon choice or the challenger's
            // next turn follows.
            return to == Opponent_Attack || to == Opponent_Won || to == Choose_Boon ||
                   to == Challenger_Choose_Attack;
        case Opponent_Attack:
            return to == Choose_Boon || to == Challenger_Choose_Attack;
        // Nothing may follow an end state, so a feed that moved on after the result would fail
        // here.
        default:
            return false;
    }
}

// WithParamInterface adds GetParam to the shared fixture, which itself stays without a parameter
// so that the plain TEST_F tests can use it.
class MatchSessionTest : public ClientSessionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MatchSessionTest, SignsUpOnboardsAndPlaysAMatchToItsResultThroughTheFeed) {
    const std::string side = GetParam();
    // The side is chosen before the search, as the match is made during it.
    control.Call("POST", "/control/player-side", {{"player_side", side}});
    SignUpAndIn("ann-" + side + "@example.com");
    Onboard("ann-" + side);
    // Read after onboarding, so the later difference comes from the match and its bet alone.
    const int coinsBefore = Coins();

    MatchDriver driver;
    driver.bet = true;
    driver.alienUid = Storage().PlayerData->GetAlienData()->Aliens.front().AlienUID;
    // Subscribed before the search starts, so that the opening state is not missed. The callback
    // holds the driver by reference, so the driver must stay where it is while the subscription
    // lives.
    driver.watch =
        engine::Subscription(DataEvents::OnMatchDataChanged, [&](const std::shared_ptr<MatchData>& m) {
            ++driver.snapshots;
            if (m->State != MatchState::None && (driver.seen.empty() || driver.seen.back() != m->State))
                driver.seen.push_back(m->State);
        });
    ASSERT_TRUE(Await(APIManager::StartLookingForMatch(false)));
    // A missing match becomes an empty string, which the next check stops on. Events that came
    // during the search are already counted, and the first Step below answers them.
    driver.matchId = Storage().FirestoreData->GetWaitlistData()->Match.value_or("");
    ASSERT_FALSE(driver.matchId.empty());
    // Step runs inside the loop's condition. The loop ends only when an end state was seen and no
    // request is open, so the result is not read while answers are still under way.
    ASSERT_TRUE(engine().RunUntil(
        [&] {
            driver.Step();
            return !driver.seen.empty() && Ended(driver.seen.back()) && !driver.Busy();
        },
        10'000'000, std::chrono::milliseconds(1), std::chrono::seconds(60)))
        << "states so far: " << driver.seen.size();

    // The min keeps the range inside the list: with three states seen, the comparison below fails
    // instead of reading past the end.
    const std::vector<MatchState> opening(driver.seen.begin(),
                                          driver.seen.begin() + std::min<std::size_t>(5, driver.seen.size()));
    EXPECT_EQ(opening, (std::vector<MatchState>{MatchState::Waiting_Accept, MatchState::Challenger_Choose,
                                                MatchState::Opponent_Choose, MatchState::Ready,
                                                MatchState::Challenger_Choose_Attack}));
    for (std::size_t i = 1; i < driver.seen.size(); ++i) {
        EXPECT_TRUE(Allowed(driver.seen[i - 1], driver.seen[i]))
            << Name(driver.seen[i - 1]) << " -> " << Name(driver.seen[i]);
    }
    // The match has to last at least one full round, or the boon choice would go untested.
    EXPECT_NE(std::find(driver.seen.begin(), driver.seen.end(), MatchState::Choose_Boon), driver.seen.end());
    const MatchState last = driver.seen.back();
    ASSERT_TRUE(last == MatchState::Challenger_Won || last == MatchState::Opponent_Won);
    const auto& live = *Storage().FirestoreData->GetMatchData();
    EXPECT_EQ(live.GetHasChallengerBet(), true);
    EXPECT_EQ(live.GetHasOpponentBet(), true);

    auto result = Await(APIManager::GetMatchResult(driver.matchId));
    ASSERT_NE(result, nullptr);
    // True when the winner is the player's side. For the opponent's side and Opponent_Won this is
    // false == false, a win. The test accepts either outcome and checks the payout that belongs to
    // it.
    const bool won = (last == MatchState::Challenger_Won) == (side == "challenger");
    EXPECT_EQ(result->Won, won);
    EXPECT_EQ(result->BetWon, won);
    // A win pays 25 coins and the bet 50 less a commission of 5; a loss costs the stake.
    EXPECT_EQ(Coins(), coinsBefore + (won ? 25 + 45 : -50));
    if (won) {
        EXPECT_TRUE(result->Egg.has_value()) << "a win grants an egg";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, MatchSessionTest, ::testing::Values("challenger", "opponent"));

// Follows one balance through three steps: the box costs 100, the receipt adds 260 once although
// it is sent twice, and the forged receipt changes nothing, which leaves coins + 160.
TEST_F(ClientSessionTest, APurchaseWithCoinsChangesTheInventoryAndAReceiptIsCreditedOnce) {
    SignUpAndIn("bea@example.com");
    Onboard("bea");
    const int coins = Coins();
    AwaitDone(APIManager::FetchEggs());
    // The count before the purchase, since the check below is for one egg more and not for a fixed
    // number.
    const std::size_t eggs = Storage().PlayerData->GetEggData()->EggsAvailable->size();

    std::vector<std::string> errors;
    AwaitDone(APIManager::PurchaseShopItemWithCoins("shop-common-box", "shop_item", 1, nullptr,
                                                    [&](const std::string& e) { errors.push_back(e); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Coins(), coins - 100);
    AwaitDone(APIManager::FetchEggs());
    EXPECT_EQ(Storage().PlayerData->GetEggData()->EggsAvailable->size(), eggs + 1)
        << "the lootbox grants its egg";

    // StoreToken signs with the key from the server's own seed file, so the server accepts the
    // signature.
    const std::string token = StoreToken("currency_pack_260", "order-1");
    int successes = 0;
    // The same token, and so the same order, is sent both times.
    for (int i = 0; i < 2; ++i) {
        AwaitDone(APIManager::PurchaseOnGooglePlay(token, "currency_pack_260", [&] { ++successes; }));
    }
    EXPECT_EQ(successes, 2) << "a repeat is answered with success";
    EXPECT_EQ(Coins(), coins - 100 + 260) << "and credited once";

    std::string forged = token;
    // Changes the last hex digit of the signature and leaves the payload alone. A final 'a'
    // becomes '0' and a final '0' becomes '1', so the result differs from the original in each
    // case.
    forged.back() = forged.back() == '0' ? '1' : '0';
    errors.clear();
    AwaitDone(APIManager::PurchaseOnGooglePlay(forged, "currency_pack_260", nullptr,
                                               [&](const std::string& e) { errors.push_back(e); }));
    EXPECT_EQ(errors.size(), 1u) << "a token whose signature fails is refused";
    EXPECT_EQ(Coins(), coins + 160);
}

TEST_F(ClientSessionTest, ARefusedTokenReachesTheCallerAsAFailureAndStoresNothing) {
    SignUpAndIn("cid@example.com");
    Onboard("cid");
    auto stale =
        platform::json::Read<PlayerOnboardData>(R"({"access":"expired-or-forged","uid":"x","name":"cid"})");
    // Replaces the onboard data that sign-in stored with one whose access value the server did not
    // issue.
    Storage().PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>(std::move(stale).Value()));
    const auto aliens = Storage().PlayerData->GetAlienData();
    std::vector<std::string> errors;
    AwaitDone(APIManager::FetchAliens(nullptr, [&](const std::string& e) { errors.push_back(e); }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("401"), std::string::npos) << errors[0];
    // Compared with what was held before the call: a refused fetch must leave the stored aliens in
    // place.
    EXPECT_EQ(Storage().PlayerData->GetAlienData(), aliens);
}

// What the account panels read from the server's refusals, as the client receives them: the
// sign-up panel shows the first of "non_field_errors"; the reset popup shows "WRONG CODE" when
// the text names "wrong_code".
TEST_F(ClientSessionTest, SignUpAndResetRefusalsReachThePanelsInTheShapesTheyRead) {
    // Registers the address first, so that the request below meets an existing account.
    SignUpAndIn("dee@example.com");
    std::vector<std::string> texts;
    // Passed below as both the success and the error callback, so a count of one shows that
    // exactly one call was made, and the text shows which kind it was.
    auto keep = [&](const std::string& t) { texts.push_back(t); };
    AwaitDone(engine::DropResult(APIManager::RegisterUserRequest("dee@example.com", keep, keep)));
    ASSERT_EQ(texts.size(), 1u);
    const std::string& taken = texts[0];
    // The client may put its own words before the server's JSON, so parsing starts at the first
    // brace. Exceptions are switched off: malformed text gives a discarded value, which the
    // is_object check refuses.
    const auto json = nlohmann::json::parse(taken.substr(taken.find('{')), nullptr, false);
    ASSERT_TRUE(json.is_object()) << taken;
    ASSERT_TRUE(json.contains("non_field_errors")) << taken;
    EXPECT_EQ(json["non_field_errors"][0], "A user with that email already exists.");

    texts.clear();
    AwaitDone(APIManager::ResetPasswordRequest("dee@example.com"));
    // Seven characters, where the sign-up code has six, so it cannot match a code of that form by
    // chance.
    AwaitDone(APIManager::ResetPasswordSubmit("000000x", "a-new-password", nullptr, keep));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("wrong_code"), std::string::npos) << texts[0];
}

}  // namespace
}  // namespace vxc::testing
