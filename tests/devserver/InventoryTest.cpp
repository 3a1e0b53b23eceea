// State changes a session makes, shown by the later replies: healing and revives, incubation and
// hatching with shortened durations, slots, rewards that are reported until acknowledged.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::devserver::testing {
namespace {

// Test fixture with its own in-process server and one signed-up player. GoogleTest builds a new
// fixture for each test, so coins, eggs and aliens changed in one test do not reach the next.
class InventoryTest : public ::testing::Test {
protected:
    // The two control requests go out before the sign-up and before a match exists. With the
    // player as challenger, Challenger_Choose is the player's own turn to pick, and an opponent
    // that thinks for 0 ms keeps the polling in Reaches short.
    InventoryTest() : caller(server.BaseUrl()) {
        caller.Call("POST", "/control/player-side", {{"player_side", "challenger"}});
        caller.Call("POST", "/control/durations", {{"opponent_think_ms", 0}});
        ann = SignUp(caller, "ann@example.com", "ann");
    }
    // A reply without the field gives -1, which cannot be mistaken for an empty purse.
    int Coins() { return caller.Call("GET", "/user/detail/").body.value("coins", -1); }
    // Fetches the list anew on every call, so the health and match flags are current. It takes the
    // first alien, so the account must own at least one.
    Json Alien() { return caller.Call("GET", "/matches/aliens/").body["owned_aliens"][0]; }
    // A match the server does not list gives an empty string, which equals no state name used
    // here.
    std::string State(const std::string& match) {
        return caller.Call("GET", "/control/state").body["matches"].value(match, "");
    }
    // Until the server's state of the match is `state`, polling the server (its own clock runs).
    bool Reaches(const std::string& match, const std::string& state) {
        // The limit of 2000 polls turns a state that never comes into a failed expectation instead
        // of a hanging test.
        for (int i = 0; i < 2000 && State(match) != state; ++i) {
            caller.Call("GET", "/maintenance/");
        }
        // Asks the server once more, so true means that the match is in the state now, not that it
        // passed through it.
        return State(match) == state;
    }
    // A match lost by surrender, with the player's alien in it.
    std::string LoseAMatch(const std::string& path = "/matches/") {
        // A refused creation leaves the name empty, and the requests below then fail their checks.
        // The checks are EXPECT because GoogleTest's ASSERT macros need a function that returns
        // void.
        const std::string match = caller.Call("POST", path, {{"value", "d"}}).body.value("match", "");
        EXPECT_EQ(caller.Call("POST", "/matches/" + match + "/accept/").status, 200);
        // The wait is needed because the scripted opponent accepts on the server's clock; the
        // alien is sent when the match has come to the challenger's choice.
        EXPECT_TRUE(Reaches(match, "Challenger_Choose"));
        EXPECT_EQ(
            caller.Call("POST", "/matches/" + match + "/alien/", {{"alien", Alien()["alien_uid"]}}).status,
            200);
        EXPECT_TRUE(Reaches(match, "Ready"));
        // Surrendering from Ready ends the match before an attack is made, so the loss does not
        // depend on damage or on the opponent's moves.
        EXPECT_EQ(caller.Call("POST", "/matches/" + match + "/surrender/").status, 200);
        return match;
    }

    // Declared before the caller, whose initializer needs the server's address. Members are
    // destroyed in reverse order, so the server also outlives the caller.
    InProcessServer server;
    Caller caller;
    Account ann;
};

TEST_F(InventoryTest, ALostMatchLeavesTheAlienHealingUntilARevivePaysItOff) {
    const std::string match = LoseAMatch();
    Json result = caller.Call("GET", "/matches/" + match + "/result/").body;
    // The fallbacks are the opposite of what is expected, here true and below false, so a reply
    // that lacks the field fails too.
    EXPECT_FALSE(result.value("won", true));
    EXPECT_TRUE(result.value("surrender", false));
    Json alien = Alien();
    // These flags arrive as the strings "true" and "false", not as JSON booleans, so the
    // comparison must be with text.
    EXPECT_EQ(alien["is_healthy"], "false");
    EXPECT_EQ(alien["in_match"], "false");
    EXPECT_GT(alien.value("healty_timeout", 0), 0);
    EXPECT_EQ(caller.Call("POST", "/matches/", {{"value", "d"}}).status, 400)
        << "no healthy alien to fight with";
    // 600 s of healing at 20 coins a minute: the price offers the ten minutes left for 200.
    const std::string path =
        "/transactions/price/alien-revive/" + alien["alien_uid"].get<std::string>() + "/";
    Json price = caller.Call("GET", path).body;
    EXPECT_EQ(price["minutes"], 10);
    EXPECT_EQ(price["mobile_unit_amount"], 20.0);
    EXPECT_EQ(price["mobile_price"], 200.0);
    const int coins = Coins();
    // The multiplier is the number of minutes from the price reply, so this payment covers the
    // whole wait: 10 x 20 = 200 coins.
    ASSERT_EQ(caller
                  .Call("POST", "/transactions/coins/",
                        {{"tx_type", "alien_revive"},
                         {"alien", alien["alien_uid"]},
                         {"multiplier", price["minutes"]}})
                  .status,
              200);
    EXPECT_EQ(Coins(), coins - 200) << "the price's coins, no more";
    EXPECT_EQ(Alien()["is_healthy"], "true");
    // The same price route now has no minutes to sell, which shows that the payment ended the wait
    // as well as setting the health flag.
    EXPECT_EQ(caller.Call("GET", path).body["minutes"], 0);
}

// The rule of the time and chance prices: a payment of n units costs n x the unit's coins, and
// units past the end of the wait (or past 100 %) are neither charged nor given.
TEST_F(InventoryTest, TimeAndChanceBoostsChargeThePricesUnitsAndNoUnitThatDoesNothing) {
    // Set before the egg starts to incubate, so that its wait is the 3600 s that the price below
    // reports as 60 minutes.
    caller.Call("POST", "/control/durations", {{"incubation_seconds", 3600}});
    const std::string egg = caller.Call("GET", "/matches/eggs/").body["eggs_available"][0]["uid"];
    ASSERT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/", {{"uid", egg}}).status, 200);
    // Returns the status alone, so that one helper serves both the accepted payments and the
    // refused one.
    auto pay = [&](const std::string& type, int multiplier) {
        return caller
            .Call("POST", "/transactions/coins/",
                  {{"tx_type", type}, {"egg", egg}, {"multiplier", multiplier}})
            .status;
    };

    // The chance: one step's coins, and the steps still short of 100 %.
    const int chance = caller.Call("GET", "/matches/eggs/").body["eggs_progress"][0]["hatching_chance"];
    Json step = caller.Call("GET", "/transactions/price/egg-chance/" + egg + "/").body;
    EXPECT_EQ(step["mobile_price"], 10.0);
    // Integer division rounded up. With a chance of 75 it gives (25 + 9) / 10 = 3 steps: to 85, to
    // 95 and a last one cut off at 100.
    EXPECT_EQ(step["max_steps"], (100 - chance + 9) / 10);
    int coins = Coins();
    ASSERT_EQ(pay("egg_boost_chance_common", 1), 200);
    EXPECT_EQ(Coins(), coins - 10);
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body["eggs_progress"][0]["hatching_chance"],
              std::min(100, chance + 10));
    // If the first step already filled the chance, another payment would be refused with 400, as
    // checked below, so the capped payment is tried only while something is left.
    if (chance + 10 < 100) {
        coins = Coins();
        // The same rounding after one step is paid. From 75 the chance is now 85, so (15 + 9) / 10
        // = 2 steps are left, and a request for 50 costs 20 coins.
        const int left = (100 - chance - 10 + 9) / 10;
        ASSERT_EQ(pay("egg_boost_chance_common", 50), 200);
        EXPECT_EQ(Coins(), coins - 10 * left) << "only the steps up to 100 %";
        EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body["eggs_progress"][0]["hatching_chance"], 100);
    }
    EXPECT_EQ(pay("egg_boost_chance_common", 1), 400) << "a full chance sells nothing";

    // The time: a part paid shortens the wait by its minutes; the rest is charged at most once.
    Json time = caller.Call("GET", "/transactions/price/egg/" + egg + "/").body;
    EXPECT_EQ(time["minutes"], 60);
    EXPECT_EQ(time["mobile_unit_amount"], 5.0);
    EXPECT_EQ(time["mobile_price"], 300.0);
    coins = Coins();
    // 20 minutes at 5 coins cost 100 and leave 60 - 20 = 40.
    ASSERT_EQ(pay("egg_boost_time", 20), 200);
    EXPECT_EQ(Coins(), coins - 100);
    EXPECT_EQ(caller.Call("GET", "/transactions/price/egg/" + egg + "/").body["minutes"], 40);
    coins = Coins();
    // Asks for far more than is left: 40 of the 1000 minutes are charged, 40 x 5 = 200 coins.
    ASSERT_EQ(pay("egg_boost_time", 1000), 200);
    EXPECT_EQ(Coins(), coins - 200) << "forty minutes were left";
    // The wait left is sent as text, and "0" means that it is over.
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body["eggs_progress"][0]["hatched_at_seconds"], "0");
    EXPECT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/result/").status, 200) << "hatched";
}

TEST_F(InventoryTest, IncubationFollowsTheShortenedDurationAndAClaimHatchesTheEggOnce) {
    // With no incubation time the egg can be claimed in the request after the one that starts it,
    // without waiting on the server's clock.
    caller.Call("POST", "/control/durations", {{"incubation_seconds", 0}});
    Json eggs = caller.Call("GET", "/matches/eggs/").body;
    ASSERT_EQ(eggs["eggs_available"].size(), 1u);
    const std::string egg = eggs["eggs_available"][0]["uid"];
    // An egg that is owned but not started is refused with 400. After the claim the same request
    // gives 404, because the egg is gone.
    EXPECT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/result/").status, 400) << "not incubating yet";
    Answer started = caller.Call("PATCH", "/matches/eggs/" + egg + "/", {{"uid", egg}});
    ASSERT_EQ(started.status, 200);
    EXPECT_EQ(started.body["is_claimable"], true);
    eggs = caller.Call("GET", "/matches/eggs/").body;
    EXPECT_TRUE(eggs["eggs_available"].empty());
    EXPECT_EQ(eggs["eggs_progress"].size(), 1u);
    const std::size_t aliens = caller.Call("GET", "/matches/aliens/").body["owned_aliens"].size();
    Answer claimed = caller.Call("PATCH", "/matches/eggs/" + egg + "/result/");
    ASSERT_EQ(claimed.status, 200);
    // Checked with ASSERT because get<bool> below throws on a value of another type.
    ASSERT_TRUE(claimed.body["success"].is_boolean());
    // Hatching is a matter of chance, so the test follows the reply: one more alien after a
    // success, the same number after a failure.
    EXPECT_EQ(caller.Call("GET", "/matches/aliens/").body["owned_aliens"].size(),
              aliens + (claimed.body["success"].get<bool>() ? 1 : 0));
    EXPECT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/result/").status, 404) << "claimed once";
}

// The client offers the boost and the claim on an incubating egg by its flag; the claim route
// alone decides whether it has hatched.
TEST_F(InventoryTest, AnEggStillIncubatingCanBeActedOnButNotClaimedYet) {
    caller.Call("POST", "/control/durations", {{"incubation_seconds", 3600}});
    const std::string egg = caller.Call("GET", "/matches/eggs/").body["eggs_available"][0]["uid"];
    EXPECT_TRUE(caller.Call("GET", "/matches/eggs/").body["eggs_available"][0]["is_claimable"].is_null());
    ASSERT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/", {{"uid", egg}}).status, 200);
    // The flag is true with an hour still to wait, so it must not be read as "hatched". Before
    // incubation it is null.
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body["eggs_progress"][0]["is_claimable"], true);
    EXPECT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/result/").status, 400);
}

TEST_F(InventoryTest, SlotsAndTheSeasonPassAreBoughtOnceAndEachCostsItsPrice) {
    const int coins = Coins();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(caller.Call("POST", "/transactions/coins/", {{"tx_type", "incubator_slot"}}).status, 200);
    }
    EXPECT_EQ(caller.Call("POST", "/transactions/coins/", {{"tx_type", "incubator_slot"}}).status, 400)
        << "every slot bought";
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body["total_extra_incubator_slots"], 2);
    // Two slots at 150 coins make 300; the refused third request has added nothing to that.
    EXPECT_EQ(Coins(), coins - 2 * 150);
    EXPECT_EQ(caller.Call("POST", "/transactions/coins/", {{"tx_type", "season_pass"}}).status, 400)
        << "not enough coins left (800)";
    EXPECT_EQ(Coins(), coins - 2 * 150) << "a refused payment takes nothing";
}

TEST_F(InventoryTest, ShopRewardsAreReportedUntilAcknowledged) {
    ASSERT_EQ(caller
                  .Call("POST", "/transactions/coins/",
                        {{"tx_type", "shop_item"}, {"shop_item", "shop-common-box"}, {"multiplier", 1}})
                  .status,
              200);
    Json items = caller.Call("GET", "/shop/user-items/").body;
    // Must hold before the first entry is read for its uid, which the acknowledgement below needs.
    ASSERT_EQ(items["results"].size(), 1u);
    const std::string uid = items["results"][0]["uid"];
    EXPECT_EQ(caller.Call("PATCH", "/shop/user-items/" + uid + "/ack/").status, 200);
    EXPECT_TRUE(caller.Call("GET", "/shop/user-items/").body["results"].empty());
}

}  // namespace
}  // namespace vxc::devserver::testing
