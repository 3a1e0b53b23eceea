// Where the server must answer as the client reads it: the opponent's alien, the lucky wheel's
// spin check, the season pass, a cancelled search, the refusal shapes of sign-up and reset, the
// request log.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::devserver::testing {
namespace {

// The match document as a player's database session reads it.
Json MatchDocument(Caller& caller, const Account& account, const std::string& match) {
    const std::string session =
        caller.Call("POST", "/docdb/signin", {{"token", account.databaseToken}}).body.value("session", "");
    return caller.Send("GET", "/docdb/documents/matches/" + match, "", session).body.value("data", Json());
}

std::string State(Caller& caller, const std::string& match) {
    return caller.Call("GET", "/control/state").body["matches"].value(match, "");
}

bool Reaches(Caller& caller, const std::string& match, const std::string& state) {
    for (int i = 0; i < 2000 && State(caller, match) != state; ++i) caller.Call("GET", "/maintenance/");
    return State(caller, match) == state;
}

class AgreementTest : public ::testing::Test {
protected:
    AgreementTest() : caller(server.BaseUrl()) {
        caller.Call("POST", "/control/player-side", {{"player_side", "challenger"}});
        caller.Call("POST", "/control/durations", {{"opponent_think_ms", 0}});
        ann = SignUp(caller, "ann@example.com", "ann");
    }
    int Coins() { return caller.Call("GET", "/user/detail/").body.value("coins", -1); }

    InProcessServer server;
    Caller caller;
    Account ann;
};

// The waiting screen and combat show the other side's alien: it is served to the match's two
// players, and refused to everybody else.
TEST_F(AgreementTest, TheOpponentsAlienIsServedToThePlayersOfTheMatchAndToNobodyElse) {
    const std::string alien = caller.Call("GET", "/matches/aliens/").body["owned_aliens"][0]["alien_uid"];
    const std::string match = caller.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
    ASSERT_EQ(caller.Call("POST", "/matches/" + match + "/accept/").status, 200);
    ASSERT_TRUE(Reaches(caller, match, "Challenger_Choose"));
    ASSERT_EQ(caller.Call("POST", "/matches/" + match + "/alien/", {{"alien", alien}}).status, 200);
    ASSERT_TRUE(Reaches(caller, match, "Ready"));

    const Json document = MatchDocument(caller, ann, match);
    const std::string enemy = document.value("alien_opponent_uid", "");
    ASSERT_FALSE(enemy.empty()) << document.dump();
    Answer served = caller.Call("GET", "/matches/alien/" + enemy + "/");
    ASSERT_EQ(served.status, 200) << served.text;
    EXPECT_EQ(served.body.value("alien_uid", ""), enemy);
    EXPECT_EQ(served.body.value("key", ""), document.value("alien_opponent", "")) << "the species the match names";
    EXPECT_GT(served.body.value("health", 0), 0);
    EXPECT_EQ(caller.Call("GET", "/matches/alien/" + alien + "/").status, 200) << "and the player's own";

    Caller other(server.BaseUrl());
    SignUp(other, "bea@example.com", "bea");
    EXPECT_EQ(other.Call("GET", "/matches/alien/" + enemy + "/").status, 404) << "not a player of that match";
    EXPECT_EQ(other.Call("GET", "/matches/alien/" + alien + "/").status, 404) << "nor another player's alien";
}

// The wheel asks the free-spin check, then the paid one, and opens the payment choice only when
// the paid check allows a spin: it allows one while the player can pay with coins or an egg.
TEST_F(AgreementTest, AfterTheFreeSpinThePaidCheckAllowsASpinWhileThePlayerCanPayForIt) {
    EXPECT_TRUE(caller.Call("GET", "/lucky-wheel/check-free-spin/").body.value("can_spin", false));
    ASSERT_EQ(caller.Call("POST", "/lucky-wheel/free-spin/").status, 200);
    EXPECT_FALSE(caller.Call("GET", "/lucky-wheel/check-free-spin/").body.value("can_spin", true));
    Json check = caller.Call("GET", "/lucky-wheel/check-mob-spin/").body;
    EXPECT_TRUE(check.value("can_spin", false)) << "coins pay for it: " << check.dump();

    // Paid with coins: the price the check names.
    const int price = check.value("mobile_price", 0);
    const int coins = Coins();
    ASSERT_EQ(caller.Call("POST", "/lucky-wheel/mob-spin/").status, 200);
    EXPECT_EQ(Coins(), coins - price);

    // Paid with an egg: the egg is given up.
    Json eggs = caller.Call("GET", "/matches/eggs/").body["eggs_available"];
    ASSERT_FALSE(eggs.empty());
    const std::string egg = eggs[0]["uid"];
    const int eggsBefore = static_cast<int>(caller.Call("GET", "/matches/eggs/").body["eggs_available"].size());
    ASSERT_EQ(caller.Call("POST", "/lucky-wheel/spin/", {{"uid", egg}}).status, 200);
    Json after = caller.Call("GET", "/matches/eggs/").body["eggs_available"];
    for (const Json& e : after) EXPECT_NE(e.value("uid", ""), egg) << "the egg paid for the spin";
    EXPECT_LE(static_cast<int>(after.size()), eggsBefore) << "a won egg may come back, the paid one not";
    EXPECT_EQ(caller.Call("POST", "/lucky-wheel/spin/", {{"uid", egg}}).status, 404) << "paid once";

}

TEST(LuckyWheelCheckTest, WithNeitherCoinsNorAnEggToGiveThePaidCheckAllowsNoSpin) {
    InProcessServer server(42, Json{{"starting_coins", 0}});
    Caller caller(server.BaseUrl());
    SignUp(caller, "ann@example.com", "ann");
    ASSERT_EQ(caller.Call("POST", "/lucky-wheel/free-spin/").status, 200);
    // Its eggs incubating (or, when the free spin won none, only the first one), none is left to give.
    const Json eggs = caller.Call("GET", "/matches/eggs/").body["eggs_available"];
    for (const Json& egg : eggs) caller.Call("PATCH", "/matches/eggs/" + egg.value("uid", "") + "/");
    const bool eggToGive = !caller.Call("GET", "/matches/eggs/").body["eggs_available"].empty();
    Json check = caller.Call("GET", "/lucky-wheel/check-mob-spin/").body;
    if (!eggToGive)
        EXPECT_FALSE(check.value("can_spin", true))
            << check.dump();
    EXPECT_EQ(caller.Call("POST", "/lucky-wheel/mob-spin/").status, 400) << "no coins to pay with";
}

// A search the player cancelled never costs a match: the stop calls the match off before
// acceptance, also once the scripted opponent has accepted, and no result or loss is recorded.
TEST_F(AgreementTest, ACancelledSearchCostsNoMatchAndRecordsNoLoss) {
    const Json before = caller.Call("GET", "/control/state").body["accounts"][ann.uid];
    for (int opponentAccepted : {0, 1}) {
        const std::string match = caller.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
        ASSERT_FALSE(match.empty());
        if (opponentAccepted) {
            for (int i = 0; i < 50; ++i) caller.Call("GET", "/maintenance/");  // the opponent's acceptance
        }
        EXPECT_EQ(caller.Call("DELETE", "/matches/").status, 200);
        EXPECT_TRUE(caller.Call("GET", "/matches/").body["match"].is_null());
        EXPECT_EQ(State(caller, match), "") << "called off";
        EXPECT_EQ(caller.Call("GET", "/matches/" + match + "/result/").status, 404) << "no result";
        EXPECT_TRUE(MatchDocument(caller, ann, match).is_null()) << "no document left";
    }
    EXPECT_EQ(caller.Call("GET", "/matches/winrate/").body.value("winrate", -1.0), 0.0);
    const Json after = caller.Call("GET", "/control/state").body["accounts"][ann.uid];
    EXPECT_EQ(after["aliens"], before["aliens"]) << "no alien left in a match or healing";
    EXPECT_EQ(after["coins"], before["coins"]);
    // A search after it is a new match.
    EXPECT_FALSE(caller.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "").empty());
}

// The sign-up panel reads the first of "non_field_errors"; the reset popup shows "WRONG CODE" when
// the refusal names "wrong_code".
TEST_F(AgreementTest, SignUpAndResetRefusalsComeInTheShapesThePanelsRead) {
    Caller anon(server.BaseUrl());
    Answer taken = anon.Call("POST", "/user/email/register/request/", {{"email", "ann@example.com"}});
    EXPECT_EQ(taken.status, 400);
    EXPECT_EQ(taken.body, (Json{{"non_field_errors", Json::array({"A user with that email already exists."})}}));
    anon.Call("POST", "/user/password/reset/request/", {{"email", "ann@example.com"}});
    Answer wrong = anon.Call("POST", "/user/password/reset/submit/",
                             {{"code_candidate", "000000x"}, {"password_candidate", "a-new-password"}});
    EXPECT_EQ(wrong.status, 400);
    EXPECT_NE(wrong.text.find("wrong_code"), std::string::npos) << wrong.text;
}

// Bought, the season pass stays bought at the next sign-in (active and ultimate, as the client
// marks it) and brings its slots: 30 alien slots and 2 incubator slots.
TEST(SeasonPassTest, ABoughtPassIsActiveAndUltimateAtTheNextSignInAndBringsItsSlots) {
    InProcessServer server(42, Json{{"starting_coins", 1000}});
    Caller caller(server.BaseUrl());
    Account ann = SignUp(caller, "ann@example.com", "ann");
    const int aliensSlots = caller.Call("GET", "/matches/aliens/").body.value("aliens_slots", 0);
    const Json eggs = caller.Call("GET", "/matches/eggs/").body;
    ASSERT_EQ(caller.Call("POST", "/transactions/coins/", {{"tx_type", "season_pass"}}).status, 200);

    Answer signIn = caller.Call("POST", "/user/auth/refresh/", {{"refresh_token", ann.refresh}});
    ASSERT_EQ(signIn.status, 200);
    EXPECT_EQ(signIn.body["season_pass_active"], true);
    EXPECT_EQ(signIn.body["is_ultimate"], true);
    EXPECT_EQ(caller.Call("GET", "/matches/aliens/").body.value("aliens_slots", 0), aliensSlots + 30);
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body.value("total_extra_incubator_slots", 0),
              eggs.value("total_extra_incubator_slots", 0) + 2);
    EXPECT_EQ(caller.Call("POST", "/transactions/coins/", {{"tx_type", "season_pass"}}).status, 400)
        << "bought once";
}

// The log names each request (method, path, status, time) and never its body, query or token.
TEST(RequestLogTest, EachRequestIsLoggedWithoutItsBodyQueryOrToken) {
    std::mutex mutex;
    std::vector<std::string> lines;
    InProcessServer server(42, Json::object(), [&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    });
    Caller caller(server.BaseUrl());
    Account ann = SignUp(caller, "ann@example.com", "ann");
    caller.Call("GET", "/control/mailbox?email=ann@example.com");
    caller.Call("GET", "/matches/alien/none/");
    // Each line is written once its reply went out: this request's reply comes after them.
    caller.Call("GET", "/maintenance/");

    std::lock_guard lock(mutex);
    auto logged = [&](const std::string& start) {
        for (const std::string& line : lines) {
            if (line.rfind(start, 0) == 0 && line.find(" ms") != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(logged("POST /user/email/register/ 200 "));
    EXPECT_TRUE(logged("PATCH /user/username/ 200 "));
    EXPECT_TRUE(logged("GET /control/mailbox 200 ")) << "the path without its query";
    EXPECT_TRUE(logged("GET /matches/alien/none/ 404 "));
    for (const std::string& line : lines) {
        if (line.rfind("mail to ", 0) == 0) continue;  // the stand-in for mail
        for (const std::string& secret : {ann.access, ann.refresh, ann.databaseToken, std::string("secret-pw-1"),
                                          std::string("ann@example.com")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace vxc::devserver::testing
