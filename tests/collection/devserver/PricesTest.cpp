// The price rule end to end: the captions of the revive and the two hatch boosts, read on the
// popups as the development server prices them, against the coins the same server then takes
// for the payment the popup sends.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "collection/aliens/MyAliensScreen.h"
#include "collection/incubator/HatchBoostPopup.h"
#include "store/AndroidTransactionPlatform.h"
#include "tests/collection/CollectionFixture.h"
// Only the in-process server and the plain caller of these helpers are used, not the server as
// a process of its own, so no executable path is needed.
#ifndef VXC_DEVSERVER_EXE
#define VXC_DEVSERVER_EXE ""
#endif
#include "tests/devserver/DevServerTestSupport.h"

namespace vxc::testing {
namespace {

using devserver::testing::Caller;
using devserver::testing::InProcessServer;
using engine::UI;
using Json = nlohmann::ordered_json;
using T = GameScreenType;

const std::string SCREEN = "Canvas/Spawn/MyAliensScreen";
const std::string BOOST = SCREEN + "/HatchBoostPopup";
const std::string HEALING = SCREEN + "/AlienHealingPopup";

class PricesTest : public CollectionFixture {
protected:
    PricesTest() : caller(devserver.BaseUrl()) {
        caller.Call("POST", "/control/player-side", {{"player_side", "challenger"}});
        caller.Call("POST", "/control/durations", {{"opponent_think_ms", 0}, {"incubation_seconds", 3600}});
        account = devserver::testing::SignUp(caller, "ann@example.com", "ann");
        // The client talks to the development server from here on, signed in as that player.
        std::ofstream(Assets::Directory() / "VXCSettings.json")
            << R"({"_currentEnvironment":0,"_enableAPIMocking":false,"APIEndpoints":[{"Key":0,"Value":")"
            << devserver.BaseUrl() << R"("}],"EnvironmentDomains":[],"RequestTimeoutSeconds":10.0})";
        APIManager::ResetForTesting();
        auto read = platform::json::Read<PlayerOnboardData>(
            R"({"access":")" + account.access + R"(","name":"ann","uid":")" + account.uid + R"("})");
        Player().SetPlayerOnboardData(std::make_shared<PlayerOnboardData>(std::move(read).Value()));
        TransactionManager::SetInstance(AndroidTransactionPlatform::Create(AlienRarityStorage::Load()));
        Timers();
    }
    int Coins() { return caller.Call("GET", "/user/detail/").body.value("coins", -1); }
    std::string State(const std::string& match) {
        return caller.Call("GET", "/control/state").body["matches"].value(match, "");
    }
    bool Reaches(const std::string& match, const std::string& state) {
        for (int i = 0; i < 2000 && State(match) != state; ++i) caller.Call("GET", "/maintenance/");
        return State(match) == state;
    }
    // A match lost by surrender: the player's alien heals afterwards.
    void LoseAMatch() {
        const std::string alien = caller.Call("GET", "/matches/aliens/").body["owned_aliens"][0]["alien_uid"];
        const std::string match = caller.Call("POST", "/matches/", {{"value", "d"}}).body.value("match", "");
        ASSERT_EQ(caller.Call("POST", "/matches/" + match + "/accept/").status, 200);
        ASSERT_TRUE(Reaches(match, "Challenger_Choose"));
        ASSERT_EQ(caller.Call("POST", "/matches/" + match + "/alien/", {{"alien", alien}}).status, 200);
        ASSERT_TRUE(Reaches(match, "Ready"));
        ASSERT_EQ(caller.Call("POST", "/matches/" + match + "/surrender/").status, 200);
    }
    // The balance the client reads again after a payment is the server's.
    void ExpectClientBalance() {
        const int coins = Coins();
        EXPECT_TRUE(Until([&] { return Player().GetPlayerOnboardData()->Coins() == coins; })) << coins;
        engine().RunFrames(3);
    }
    // Runs frames until the client's call has ended.
    template <class Task>
    void Await(Task task) {
        ASSERT_TRUE(Until([&] { return task.IsDone(); }));
    }
    void OpenMyAliens() {
        ASSERT_NE(OpenScreen<MyAliensScreen>(T::MyAliens), nullptr) << UI::Dump();
        engine().RunFrames(2);
    }
    // The coins inside a caption's colour tag: "... = <coins> ...".
    static int CaptionCoins(const std::string& caption) {
        const auto equals = caption.find(" = ");
        return equals == std::string::npos ? -1 : std::stoi(caption.substr(equals + 3));
    }

    InProcessServer devserver;
    Caller caller;
    devserver::testing::Account account;
};

TEST_F(PricesTest, TheHatchBoostsTakeTheCoinsTheirCaptionsShow) {
    const std::string egg = caller.Call("GET", "/matches/eggs/").body["eggs_available"][0]["uid"];
    ASSERT_EQ(caller.Call("PATCH", "/matches/eggs/" + egg + "/", {{"uid", egg}}).status, 200);
    Await(APIManager::FetchEggs(nullptr, nullptr));
    OpenMyAliens();
    ASSERT_EQ(UI::Find<IncubatorSlot>(SCREEN + "/Incubator/Slots/Slot0").SlotType(),
              IncubatorSlotType::Hatching);
    ASSERT_TRUE(UI::Click(SCREEN + "/Incubator/Slots/Slot0"));
    ASSERT_TRUE(Until([] { return UI::TryFindObject(BOOST) && Interactable(BOOST + "/BuyTimeButton"); }))
        << UI::Dump();

    // The chance: one step.
    const std::string chanceCaption = UI::ReadText(BOOST + "/ChanceBoostText");
    int coins = Coins();
    if (Interactable(BOOST + "/BuyChanceButton")) {
        ASSERT_TRUE(UI::Click(BOOST + "/BuyChanceButton"));
        ASSERT_TRUE(Until([&] { return Coins() != coins; }));
        EXPECT_EQ(coins - Coins(), CaptionCoins(chanceCaption)) << chanceCaption;
        ASSERT_TRUE(Until([] { return UI::TryFindObject(BOOST) && Interactable(BOOST + "/BuyTimeButton"); }));
    }

    // The time: every minute left.
    const std::string timeCaption = UI::ReadText(BOOST + "/TimeBoostText");
    EXPECT_NE(timeCaption.find("60m = 300 GLIMB-X"), std::string::npos) << timeCaption;
    coins = Coins();
    ASSERT_TRUE(UI::Click(BOOST + "/BuyTimeButton"));
    ASSERT_TRUE(Until([&] { return Coins() != coins; }));
    EXPECT_EQ(coins - Coins(), CaptionCoins(timeCaption)) << timeCaption;
    EXPECT_EQ(caller.Call("GET", "/matches/eggs/").body["eggs_progress"][0]["hatched_at_seconds"], "0");
    ExpectClientBalance();
}

TEST_F(PricesTest, TheReviveTakesTheCoinsItsCaptionShows) {
    LoseAMatch();
    Await(APIManager::FetchAliens(nullptr, nullptr));
    ASSERT_EQ(Player().GetAlienData()->Aliens.at(0).IsHealthy, "false");
    OpenMyAliens();
    ASSERT_TRUE(UI::Click(SCREEN + "/Aliens/Content/Grid/AlienSlot"));
    ASSERT_TRUE(Until([] {
        return UI::TryFindObject(HEALING) && UI::ReadText(HEALING + "/BuyButton") != "REVIVE";
    })) << UI::Dump();
    // Ten minutes of healing at 20 coins a minute.
    const std::string caption = UI::ReadText(HEALING + "/BuyButton");
    EXPECT_NE(caption.find("10m = 200"), std::string::npos) << caption;
    const int coins = Coins();
    ASSERT_TRUE(UI::Click(HEALING + "/BuyButton"));
    ASSERT_TRUE(Until([&] { return Coins() != coins; }));
    EXPECT_EQ(coins - Coins(), CaptionCoins(caption)) << caption;
    EXPECT_EQ(caller.Call("GET", "/matches/aliens/").body["owned_aliens"][0]["is_healthy"], "true");
    ExpectClientBalance();
}

}  // namespace
}  // namespace vxc::testing
