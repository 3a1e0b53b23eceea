// State changes a session makes, shown by the later replies: healing and revives, incubation and
// hatching with shortened durations, slots, rewards that are reported until acknowledged.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::devserver::testing {
namespace {

class InventoryTest : public ::testing::Test {
protected:
    InventoryTest() : caller(server.BaseUrl()) {
        caller.Call("POST", "/control/player-side", {{"player_side", "challenger"}});
        caller.Call("POST", "/control/durations", {{"opponent_think_ms", 0}});
        ann = SignUp(caller, "ann@example.com", "ann");
    }
    int Coins() { return caller.Call("GET", "/user/detail/").body.value("coins", -1); }
    Json Alien() { return caller.Call("GET", "/matches/aliens/").body["owned_aliens"][0]; }
    std::string State(const std::string& match) {
        return caller.Call("GET", "/control/state").body["matches"].value(match, "");
    }
    // Until the server's state of the match is `state`, polling the server (its own clock runs).
    bool Reaches(const std::string& match, const std::string& state) {
        for (int i = 0; i < 2000 && State(match) != state; ++i) {
            caller.Call("GET", "/maintenance/");
        }
        return State(match) == state;
    }
    // A match lost by surrender, with the player's alien in it.
    std::string LoseAMatch(const std::string& path = "/matches/") {
        const std::string match = caller.Call("POST", path, {{"value", "d"}}).body.value("match", "");
        EXPECT_EQ(caller.Call("POST", "/matches/" + match + "/accept/").status, 200);
        EXPECT_TRUE(Reaches(match, "Challenger_Choose"));
        EXPECT_EQ(
            caller.Call("POST", "/matches/" + match + "/alien/", {{"alien", Alien()["alien_uid"]}}).status,
            200);
        EXPECT_TRUE(Reaches(match, "Ready"));
        EXPECT_EQ(caller.Call("POST", "/matches/" + match + "/surrender/").status, 200);
        return match;
    }

    InProcessServer server;
    Caller caller;
    Account ann;
};

TEST_F(InventoryTest, ALostMatchLeavesTheAlienHealingUntilARevivePaysItOff) {
    const std::string match = LoseAMatch();
    Json result = caller.Call("GET", "/matches/" + match + "/result/").body;
    EXPECT_FALSE(result.value("won", true));
    EXPECT_TRUE(result.value("surrender", false));
    Json alien = Alien();
    EXPECT_EQ(alien["is_healthy"], "false");
    EXPECT_EQ(alien["in_match"], "false");
    EXPECT_GT(alien.value("healty_timeout", 0), 0);
    EXPECT_EQ(caller.Call("POST", "/matches/", {{"value", "d"}}).status, 400)
        << "no healthy alien to fight with";
    const int coins = Coins();
    // 600 s of healing; ten minutes a unit at 20 coins.
    ASSERT_EQ(caller
                  .Call("POST", "/transactions/coins/",
                        {{"tx_type", "alien_revive"}, {"alien", alien["alien_uid"]}, {"multiplier", 1}})
                  .status,
              200);
    EXPECT_EQ(Coins(), coins - 20);
    EXPECT_EQ(Alien()["is_healthy"], "true");
}

TEST_F(InventoryTest, IncubationFollowsTheShortenedDurationAndAClaimHatchesTheEggOnce) {
    caller.Call("POST", "/control/durations", {{"incubation_seconds", 0}});
    Json eggs = caller.Call("GET", "/matches/eggs/").body;
    ASSERT_EQ(eggs["eggs_available"].size(), 1u);
    const std::string egg = eggs["eggs_available"][0]["uid"];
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
    ASSERT_TRUE(claimed.body["success"].is_boolean());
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
    ASSERT_EQ(items["results"].size(), 1u);
    const std::string uid = items["results"][0]["uid"];
    EXPECT_EQ(caller.Call("PATCH", "/shop/user-items/" + uid + "/ack/").status, 200);
    EXPECT_TRUE(caller.Call("GET", "/shop/user-items/").body["results"].empty());
}

}  // namespace
}  // namespace vxc::devserver::testing
