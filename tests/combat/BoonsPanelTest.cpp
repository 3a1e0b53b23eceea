// The boons panel in a live and a tutorial boon round: slots, selection, the timer, the confirm
// and its request, and the once-per-round settlement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/BoonsPanelController.h"
#include "combat/CombatEngine.h"
#include "combat/CombatEvents.h"
#include "combat/TutorialManager.h"
#include "combat/TutorialTemplates.h"
#include "core/assets/BoonTypeIconStorage.h"
#include "core/assets/TutorialMatchDataStorage.h"
#include "engine/ui/UI.h"
#include "tests/combat/CombatFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// Drives a hand-wired boons panel through clicks and timer events, against a scripted server in
// the live rounds and a local combat engine in the tutorial round. Each test prepares the match
// first, then builds the panel and calls Init, which fills the slots and the timer text. Results
// are read from the widgets, from the bodies posted to this path, and from the seconds that
// OnBoonSelectionConfirmed reports. A live confirmation settles on the server's reply or on an
// earlier state change, whichever comes first, while the tutorial one settles within the click.
constexpr char BOON[] = "/matches/m1/boon/";

class BoonsPanelTest : public CombatFixture {
protected:
    BoonsPanelTest() {
        BoonsPanelController::RegisterTemplates();
        TutorialTemplates::Register();
        // Changes a copy and stores it back, so the object that was loaded stays as it was. The
        // two limits differ, 15 s and 20 s, so the timer text shows which one Init took.
        auto time = std::make_shared<TimeData>(*Storage().GameData->GetTimeData());
        time->TurnTimeout = 15;
        time->TutorialTurnTimeout = 20;
        Storage().GameData->SetTimeData(time);
        _confirmed = engine::Subscription(CombatEvents::OnBoonSelectionConfirmed,
                                          [this](int t) { confirmations.push_back(t); });
    }

    // The panel under "Boons": three slots ("Slot<i>" with "Icon", "Title"), their buttons, the
    // confirm button, the timer text and the two chosen-boon lists.
    BoonsPanelController& MakePanel() {
        auto& root = engine::GameObject::Create("Boons");
        auto& panel = root.AddComponent<BoonsPanelController>();
        for (int i = 0; i < 3; ++i) {
            auto& slot = engine::GameObject::Create("Slot" + std::to_string(i), &root, true);
            auto& graphic = slot.AddComponent<engine::Image>();
            auto& button = slot.AddComponent<engine::Button>();
            // The selection colour is read from this Image, so it has to be the graphic that the
            // button tints.
            button.SetTargetGraphic(&graphic);
            // The index is captured by value because the loop variable is gone by the time a click
            // arrives.
            button.onClick.Subscribe([&panel, i] { panel.OnClick_SetSelectedBoon(i); });
            BoonInfo info;
            info._icon = &engine::GameObject::Create("Icon", &slot, true).AddComponent<engine::Image>();
            info._description =
                &engine::GameObject::Create("Title", &slot, true).AddComponent<engine::Text>();
            // The slot's info and its button are added in the same pass, so one index means the
            // same slot in both lists and in the click handler.
            panel._boonsPanel.Boons.push_back(info);
            panel._boonButtons.emplace_back(&button);
        }
        auto& confirm = engine::GameObject::Create("Confirm", &root, true);
        confirm.AddComponent<engine::Image>();
        panel._confirmBtn = &confirm.AddComponent<engine::Button>();
        panel._confirmBtn->onClick.Subscribe([&panel] { panel.OnClick_ConfirmBoon(); });
        panel._turnTimeField = &engine::GameObject::Create("Time", &root, true).AddComponent<engine::Text>();
        panel._mySelectedBoonsContent = &engine::GameObject::Create("MyBoons", &root, true);
        panel._enemySelectedBoonsContent = &engine::GameObject::Create("EnemyBoons", &root, true);
        panel._boonTypeIconStorage = BoonTypeIconStorage::Load();
        return panel;
    }
    // Slots count from 0 but uids from 1, so slot 1 carries HEAL, "b2" and "Boon HEAL". The count
    // must not exceed 3, the length of the type table.
    static Json Offer(int count) {
        Json boons = Json::array();
        const char* types[] = {"DAMAGE", "HEAL", "HEALTH"};
        for (int i = 0; i < count; ++i) {
            boons.push_back({{"type", types[i]},
                             {"uid", "b" + std::to_string(i + 1)},
                             {"title", std::string("Boon ") + types[i]}});
        }
        return boons;
    }
    // Keeps only requests to the boon path, in the order the server lists them, so other traffic
    // of the match does not disturb the comparison.
    std::vector<std::string> Bodies() const {
        std::vector<std::string> bodies;
        for (const auto& request : _server.Requests()) {
            if (request.path == BOON) bodies.push_back(request.body);
        }
        return bodies;
    }

    // Declared before the subscription whose callback writes to it: members are destroyed in
    // reverse order, so the listener goes first.
    std::vector<int> confirmations;
    engine::Subscription _confirmed;
};

TEST_F(BoonsPanelTest, ALiveChoiceIsSentAndSettledOnce) {
    _server.Script("POST", BOON, Reply(200, "{}"));
    StartLive(
        CHALLENGER,
        {{"state", "Choose_Boon"}, {"boons_challenger", Offer(3)}, {"upgrades_opponent", {"Attack +2"}}},
        false);
    auto& panel = MakePanel();
    panel.Init(Live(), false);
    EXPECT_EQ(UI::ReadText("Boons/Time"), "(15s)");
    EXPECT_EQ(UI::ReadText("Boons/Slot1/Title"), "Boon HEAL");
    engine().RunFrame();
    EXPECT_EQ(UI::ReadText("Boons/EnemyBoons/SelectedBoonInfo"), "Attack +2");

    ASSERT_TRUE(UI::Click("Boons/Slot1"));
    EXPECT_EQ(UI::Find<engine::Image>("Boons/Slot1").color(), panel._boonPressedBtnColor);
    EXPECT_EQ(UI::Find<engine::Image>("Boons/Slot0").color(), engine::Color::White());
    // The fraction is cut, not rounded: 9.5 shows as 9, and the confirmation below reports the
    // same 9.
    CombatEvents::OnTimeChangedInvoke(9.5f);
    EXPECT_EQ(UI::ReadText("Boons/Time"), "(9s)");
    ASSERT_TRUE(UI::Click("Boons/Confirm"));
    // Checked before any further frame runs: the button is locked by the click itself, not by the
    // reply, so a second click cannot send the choice again.
    EXPECT_FALSE(UI::Find<engine::Button>("Boons/Confirm").interactable());
    ASSERT_TRUE(engine().RunUntil([&] { return !confirmations.empty(); }, 500));
    EXPECT_EQ(Bodies(), std::vector<std::string>{R"({"boon":"b2"})"});
    EXPECT_EQ(confirmations, std::vector<int>{9});
    // The server's next state after the reply raises nothing more.
    Push({{"state", "Challenger_Choose_Attack"}});
    EXPECT_EQ(confirmations.size(), 1u);
}

TEST_F(BoonsPanelTest, TheTimerConfirmsTheFirstBoonAndAStateChangeSettlesBeforeTheReply) {
    ScriptedReply slow = Reply(200, "{}");
    // The delay holds the request open long enough for the state change below to arrive ahead of
    // its reply.
    slow.delay = std::chrono::milliseconds(300);
    _server.Script("POST", BOON, slow);
    StartLive(CHALLENGER, {{"state", "Choose_Boon"}, {"boons_challenger", Offer(3)}}, false);
    auto& panel = MakePanel();
    panel.Init(Live(), false);
    // Time running out confirms without a click. Nothing was selected, so slot 0 is sent, whose
    // uid is "b1".
    CombatEvents::OnTimeChangedInvoke(0.0f);
    // The request must have reached the server before the new state is pushed, or the test would
    // not cover a round that ends with a reply still pending.
    ASSERT_TRUE(WaitForMatchRequests(1));
    EXPECT_EQ(Bodies(), std::vector<std::string>{R"({"boon":"b1"})"}) << "slot 0 unless another was chosen";
    // The server ends the round before the reply: settled now, the reply adds nothing.
    Push({{"state", "Challenger_Choose_Attack"}});
    EXPECT_EQ(confirmations, std::vector<int>{0});
    // Runs for longer than the 300 ms delay, so a second settlement caused by the late reply would
    // show in the count.
    engine().RunFor(1.0);
    EXPECT_EQ(confirmations.size(), 1u);
    // After the automatic confirmation the panel no longer follows the timer.
    CombatEvents::OnTimeChangedInvoke(0.0f);
    EXPECT_FALSE(MoreMatchRequestsThan(1));
}

TEST_F(BoonsPanelTest, ARefusedChoiceShowsItsErrorAndAnEmptyOfferSendsNothing) {
    _server.Script("POST", BOON, Reply(400, R"({"detail":"late"})"));
    // Two boons for three slots: slots 0 and 1 are filled, and slot 2 has no boon behind it.
    StartLive(CHALLENGER, {{"state", "Choose_Boon"}, {"boons_challenger", Offer(2)}}, false);
    auto& panel = MakePanel();
    panel.Init(Live(), false);
    EXPECT_EQ(UI::Find<engine::Text>("Boons/Slot2/Title").text(), "") << "fewer boons than slots: empty";
    ASSERT_TRUE(UI::Click("Boons/Confirm"));
    // The popup marks the point where the refusal has been handled; only then is the button
    // expected to be usable again, with no confirmation raised.
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 500));
    EXPECT_TRUE(UI::Find<engine::Button>("Boons/Confirm").interactable()) << "usable again";
    EXPECT_TRUE(confirmations.empty());

    // The empty slot selects nothing; an empty offer sends no request.
    ASSERT_TRUE(UI::Click("Boons/Slot2"));
    // Clicking the empty slot replaces the default choice with an empty uid, and confirming that
    // sends nothing, so the refused request remains the only one.
    EXPECT_EQ(panel.SelectedBoonUID(), "");
    ASSERT_TRUE(UI::Click("Boons/Confirm"));
    EXPECT_FALSE(MoreMatchRequestsThan(1));
}

TEST_F(BoonsPanelTest, TheTutorialRoundShowsItsOverlayFirstAndHandsTheBoonsToTheEngine) {
    SignInAs(CHALLENGER);
    // Builds a separate match object, because the lines below set the bot's data and the
    // challenger's name on it and the round adds upgrades to it.
    auto match = std::make_shared<MatchData>(TutorialMatchDataStorage::Load().GetMatchData().get());
    TutorialManager::SetBotAlienData(*match);
    // Matches the signed-in name, which makes the local player the challenger; the chosen boon is
    // therefore expected in UpgradesChallenger.
    match->NameChallenger = CHALLENGER;
    BuildEngine();
    _engine->StartCombat(true, match, true, true);
    auto& panel = MakePanel();
    panel._combatEngine = _engine;
    // Has to be set before Init, which starts the overlay: with these two recorded as completed,
    // BoonFirst is the tutorial expected to play.
    Storage().TutorialsCompleted->CompletedTutorials = {TutorialID::GameRules, TutorialID::Combat};
    panel.Init(match, true);
    engine().RunFrames(3);
    EXPECT_EQ(UI::ReadText("Boons/Time"), "(20s)");
    EXPECT_EQ(UI::ReadText("Boons/Slot0/Title"), "Attack +2");
    EXPECT_EQ(UI::ReadText("Boons/Slot2/Title"), "Heals 28% missing HP");
    ASSERT_TRUE(TutorialManager::Instance()->IsTutorialPlaying(TutorialID::BoonFirst));
    CombatEvents::OnTimeChangedInvoke(12.0f);
    EXPECT_EQ(UI::ReadText("Boons/Time"), "(20s)") << "the timer waits for the overlay";
    ASSERT_TRUE(UI::Click("Canvas/Spawn/TutorialBoonFirst/ConfirmButton"));
    engine().RunFrame();
    // The same 12 s that was ignored under the overlay is raised again, so the changed text shows
    // that closing the overlay is what lets the timer through.
    CombatEvents::OnTimeChangedInvoke(12.0f);
    EXPECT_EQ(UI::ReadText("Boons/Time"), "(12s)");

    ASSERT_TRUE(UI::Click("Boons/Slot2"));
    ASSERT_TRUE(UI::Click("Boons/Confirm"));
    // No waiting is needed here, unlike in the live round: the choice goes straight to the engine,
    // so the confirmation has been raised by the time the click returns.
    EXPECT_EQ(confirmations, std::vector<int>{12});
    ASSERT_EQ(_engine->TutorialPlayerUpgrades.size(), 1u);
    EXPECT_EQ(_engine->TutorialPlayerUpgrades[0].Uid, "third");
    EXPECT_EQ(*match->UpgradesChallenger, std::vector<std::string>{"Heals 28% missing HP"});
    // The opponent's side also holds one upgrade after the round, although only the player clicked
    // a boon.
    EXPECT_EQ(match->UpgradesOpponent->size(), 1u);
    EXPECT_EQ(_server.RequestCount(), 0u) << "no request in the tutorial";
}

}  // namespace
}  // namespace vxc::testing
