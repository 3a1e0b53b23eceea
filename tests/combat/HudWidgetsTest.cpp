// The combat HUD widgets as the player reads them: the two alien panels filled from the match
// record, the health bar gliding and the damage numbers rising, the surrender confirmation
// against the loopback server, and the alien detail popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/ConfirmSurrender.h"
#include "combat/FloatingComponent.h"
#include "combat/PlayerAlienInfoPanel.h"
#include "combat/PlayerDetail.h"
#include "combat/TutorialManager.h"
#include "core/assets/AttackTypeIconStorage.h"
#include "engine/Templates.h"
#include "engine/ui/UI.h"
#include "tests/combat/CombatFixture.h"

namespace vxc::testing {
namespace {

using engine::UI;

// Runs the panel's bar routine.
class PanelHost : public engine::Component {};

// The tests build widgets in a real scene and then look them up by path, so an object's name and
// parent are part of what is checked. Renaming a child in MakePanel breaks the lookups below.
class HudWidgetsTest : public CombatFixture {
protected:
    HudWidgetsTest() {
        // Instantiate finds a template by name, so the three must be registered before a test
        // opens a popup or a panel spawns a number.
        FloatingText::RegisterTemplate();
        ConfirmSurrender::RegisterTemplate();
        PlayerDetail::RegisterTemplate();
    }

    // A panel under "Hud/<name>" with its texts, four type slots, a bar and a spawn point.
    PlayerAlienInfoPanel MakePanel(const char* name) {
        // A test may build two panels. The second call reuses the existing Hud, so both become its
        // children and paths such as "Hud/Mine" and "Hud/Theirs" resolve under one root.
        auto& hud = UI::TryFindObject("Hud") ? UI::FindObject("Hud") : engine::GameObject::Create("Hud");
        auto& root = engine::GameObject::Create(name, &hud, true);
        auto text = [&root](const char* child) {
            return &engine::GameObject::Create(child, &root, true).AddComponent<engine::Text>();
        };
        // The panel is a plain object that holds pointers to components owned by the scene
        // objects. Returning it by value copies those pointers, and they stay good as long as the
        // objects under root exist.
        PlayerAlienInfoPanel panel;
        panel._playerNameField = text("PlayerName");
        panel._alienNameField = text("AlienName");
        panel._currentAlienHealthField = text("Health");
        panel._maxAlienHealthField = text("MaxHealth");
        // The four slots share the name "Type", so a path cannot tell them apart. A test has to
        // walk the images in child order and filter by that name.
        for (int i = 0; i < 4; ++i) {
            panel._alienTypeIcons.push_back(
                &engine::GameObject::Create("Type", &root, true).AddComponent<engine::Image>());
        }
        panel._hpBar = &engine::GameObject::Create("HpBar", &root, true).AddComponent<engine::Image>();
        panel._floatingTextTemplate = FloatingText::TEMPLATE_NAME;
        // Damage numbers are created under this object, which gives them the path
        // "Hud/<name>/Damage/FloatingText".
        panel._floatingTextSpawnPosition = &engine::GameObject::Create("Damage", &root, true);
        return panel;
    }
    static std::string Read(const std::string& path) { return UI::ReadText(path); }
    // The fill is a fraction of the maximum from 0 to 1, so 150 of 170 reads as about 0.88.
    static float Bar(const char* panel) {
        return UI::Find<engine::Image>(std::string("Hud/") + panel + "/HpBar").fillAmount();
    }
};

TEST_F(HudWidgetsTest, BothPanelsFollowTheRecordFromTheLocalPlayersSide) {
    StartLive(OPPONENT,
              {{"state", "Challenger_Choose_Attack"}, {"health_opponent", 150}, {"max_health_opponent", 170}},
              false);
    auto resisting = std::make_shared<OwnedAlien>();
    // Resistances are set on the opponent's alien here, so the two icons expected in "Mine" can
    // come only from that side of the record.
    resisting->ResistancePhysical = 20;
    resisting->ResistancePoison = 20;
    Live()->AlienOpponentData = resisting;
    auto mine = MakePanel("Mine");
    auto theirs = MakePanel("Theirs");
    const auto icons = AttackTypeIconStorage::Load();
    // The first panel belongs to the local player and the second to the other one, whichever side
    // of the record each is on. With the opponent signed in, "Mine" must take health_opponent,
    // 150, and max_health_opponent, 170.
    PlayerAlienInfoPanel::SetAllInfoPanels(mine, theirs, *Live(), &icons);

    // The local player is player two: its panel shows the record's opponent side.
    EXPECT_EQ(Read("Hud/Mine/PlayerName"), OPPONENT);
    EXPECT_EQ(Read("Hud/Mine/AlienName"), "GRUNT");
    EXPECT_EQ(Read("Hud/Mine/Health"), "150");
    // The slash is part of the maximum's own text, so a maximum of 170 is stored as "170/" and the
    // current health stays a bare number.
    EXPECT_EQ(Read("Hud/Mine/MaxHealth"), "170/");
    EXPECT_EQ(Read("Hud/Theirs/PlayerName"), CHALLENGER);
    EXPECT_EQ(Read("Hud/Theirs/AlienName"), "YOMAMMA");
    // Physical and Poison resisted: two icons in that order, the other slots hidden.
    auto& slots = UI::FindObject("Hud/Mine");
    std::vector<std::string> shown;
    // The search also returns the bar's image, hence the name check. Hidden slots are not
    // returned, so the list holds just the icons the player sees, in slot order.
    for (const auto* slot : slots.GetComponentsInChildren<engine::Image>()) {
        if (slot->gameObject().name() == "Type") shown.push_back(slot->sprite());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{icons.GetIcon(AttackType::Physical)->Name,
                                               icons.GetIcon(AttackType::Poison)->Name}));
    // Without a storage the icons stay as they are.
    PlayerAlienInfoPanel::SetAllInfoPanels(theirs, mine, *Live(), nullptr);
    // The call above passes the panels the other way round, so "Hud/Mine" is filled from the other
    // side this time. Its two visible slots from the first call must still be there, which makes
    // three images with the bar.
    EXPECT_EQ(slots.GetComponentsInChildren<engine::Image>().size(), 3u) << "two slots and the bar";
}

TEST_F(HudWidgetsTest, DamageGlidesTheBarAndRaisesANumberThatRisesFadesAndGoes) {
    SignInAs(CHALLENGER);
    auto panel = MakePanel("Mine");
    panel.SetPanelInfo("alice", "YOMAMMA", 170, 170, std::nullopt);
    panel.SetHealthBar();
    // A coroutine has to be started on a component, and the panel is not one, so this host on the
    // Hud runs it.
    auto& host = UI::FindObject("Hud").AddComponent<PanelHost>();
    EXPECT_EQ(Bar("Mine"), 1.0f);

    // The routine takes the health before the hit, so CurrentHealth() must be read before
    // SetCurrentHealth changes it. It picks up the new value after it has started and shows the
    // difference: 150 - 170 = -20.
    host.StartCoroutine(panel.UpdateHealthBarRoutine(panel.CurrentHealth()));
    panel.SetCurrentHealth(150);
    EXPECT_EQ(Read("Hud/Mine/Health"), "150") << "the numbers change at once";
    // Two frames are enough for the number to appear but too few for the bar to arrive, so the
    // fill is still above 150/170, about 0.882.
    engine().RunFrames(2);
    auto* label = UI::TryFindObject("Hud/Mine/Damage/FloatingText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "-20");
    EXPECT_EQ(label->GetComponent<engine::Text>()->color(), engine::Color::White());
    EXPECT_GT(Bar("Mine"), 150.0f / 170.0f) << "still gliding";
    // By now the glide is over and the bar must rest exactly on the new fraction, neither short of
    // it nor past it.
    engine().RunFor(0.6);
    EXPECT_FLOAT_EQ(Bar("Mine"), 150.0f / 170.0f);

    // The number waits 1.2 s, then rises while it fades for 0.5 s, and goes.
    const float startY = label->transform().position().y;
    // The number is 0.6 + 0.5 = 1.1 s old, still inside its 1.2 s wait, so its height must be
    // exactly unchanged.
    engine().RunFor(0.5);  // 1.1 s in
    EXPECT_EQ(label->transform().position().y, startY);
    // At about 1.45 s it is some 0.25 s into the 0.5 s fade: higher than before and partly
    // transparent.
    engine().RunFor(0.35);
    EXPECT_GT(label->transform().position().y, startY);
    EXPECT_LT(label->GetComponent<engine::Text>()->color().a, 1.0f);
    // The wait and the fade end at 1.2 + 0.5 = 1.7 s. The object is looked up by path again
    // because the label pointer must not be used once it is gone.
    engine().RunFor(0.3);  // about 1.75 s in
    EXPECT_EQ(UI::TryFindObject("Hud/Mine/Damage/FloatingText"), nullptr);

    // A heal rises without a sign; a critical hit is orange.
    host.StartCoroutine(panel.UpdateHealthBarRoutine(100));
    // The routine was given 100 although the panel stood at 150. The number is 116 - 100 = 16, so
    // it is counted from the argument and not from the panel's earlier health.
    panel.SetCurrentHealth(116);
    engine().RunFrames(2);
    EXPECT_EQ(UI::Find<engine::Text>("Hud/Mine/Damage/FloatingText").text(), "16");
    // This lets the heal's number finish and disappear. Otherwise the next lookup, which uses the
    // same path, could find the old label.
    engine().RunFor(3);
    // The critical flag is read from the live match record and is not passed to ShowDamageAmount,
    // so it has to be set before the call.
    Live()->IsCriticalDamage = true;
    panel.ShowDamageAmount(-7, false);
    EXPECT_EQ(UI::Find<engine::Text>("Hud/Mine/Damage/FloatingText").color(), FloatingText::CRITICAL_COLOR);

    // A maximum of 0 shows an empty bar.
    panel.SetMaxHealth(0);
    // The fill is health divided by maximum, here 116 over 0, so the zero maximum needs its own
    // case and must give an empty bar.
    panel.SetHealthBar();
    EXPECT_EQ(Bar("Mine"), 0.0f);
}

TEST_F(HudWidgetsTest, TheSurrenderConfirmationSendsTheSurrenderAndStaysOpenOnAFailure) {
    StartLive(CHALLENGER, {{"state", "Challenger_Choose_Attack"}});
    _server.Script("POST", "/matches/m1/surrender/", Reply(500, R"({"detail":"busy"})"));
    engine::Templates::Instantiate(ConfirmSurrender::TEMPLATE_NAME, &UI::FindObject("Canvas/Spawn"));
    engine().RunFrame();
    const std::string popup = "Canvas/Spawn/ConfirmSurrender/";
    ASSERT_TRUE(UI::Click(popup + "ConfirmButton"));
    // No frame has run since the click, so the reply cannot have been handled yet. Cancelling must
    // already be blocked at this point, or the popup could close under a running request.
    EXPECT_FALSE(UI::Find<engine::Button>(popup + "CancelButton").interactable()) << "off while it runs";
    // Frames run until the error popup appears. The status and the body sent by the server both
    // end up in its text.
    ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 500));
    EXPECT_EQ(
        PopupTexts()[0],
        R"(API call attempt 1 failed: Error Message: HTTP 500 Internal Server Error - Response Body: {"detail":"busy"})");
    // After a failure the buttons work again and the popup is still there, so the player can retry
    // from the same window.
    EXPECT_TRUE(UI::Find<engine::Button>(popup + "ConfirmButton").interactable());
    EXPECT_NE(UI::TryFindObject("Canvas/Spawn/ConfirmSurrender"), nullptr);

    _server.Script("POST", "/matches/m1/surrender/", Reply(200, "{}"));
    ASSERT_TRUE(UI::Click(popup + "ConfirmButton"));
    ASSERT_TRUE(engine().RunUntil(
        [&] { return UI::TryFindObject("Canvas/Spawn/ConfirmSurrender") == nullptr; }, 500));
    // Two clicks give exactly two requests, so the failed call was not repeated by itself even
    // though the error text speaks of attempt 1.
    EXPECT_EQ(MatchRequests(),
              (std::vector<std::string>{"POST /matches/m1/surrender/", "POST /matches/m1/surrender/"}));
}

TEST_F(HudWidgetsTest, TheSurrenderConfirmationSendsNothingWithoutALiveMatchOfItsOwn) {
    StartLive(CHALLENGER, {{"state", "Challenger_Choose_Attack"}});
    // Both ids have a successful answer ready. A request sent by mistake would then go through and
    // close the popup instead of looking like the refusal the test expects.
    _server.Script("POST", "/matches/m0/surrender/", Reply(200, "{}"));
    _server.Script("POST", "/matches/m1/surrender/", Reply(200, "{}"));
    const std::string popup = "Canvas/Spawn/ConfirmSurrender/";
    // Each row breaks one condition. The last one keeps the right match id, so the tutorial flag
    // alone has to stop the request.
    struct Row {
        const char* name;
        std::string cachedId;
        bool tutorial;
    };
    const Row rows[] = {
        {"no match id", "", false},
        {"an earlier match's id", "m0", false},
        {"the tutorial match", MATCH_ID, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Storage().CachedAPIData->MatchUid = row.cachedId;
        TutorialManager::Instance()->IsTutorialEnabled = row.tutorial;
        engine::Templates::Instantiate(ConfirmSurrender::TEMPLATE_NAME, &UI::FindObject("Canvas/Spawn"));
        engine().RunFrame();
        ASSERT_TRUE(UI::Click(popup + "ConfirmButton"));
        ASSERT_TRUE(engine().RunUntil([&] { return !PopupTexts().empty(); }, 100));
        // The comparison is with a list of one, so a second popup fails it as well as a different
        // text.
        EXPECT_EQ(PopupTexts(), std::vector<std::string>{ConfirmSurrender::NO_MATCH});
        EXPECT_FALSE(MoreMatchRequestsThan(0));
        // Still open and usable: the player cancels.
        EXPECT_TRUE(UI::Find<engine::Button>(popup + "CancelButton").interactable());
        ASSERT_TRUE(UI::Click(popup + "CancelButton"));
        engine().RunFrame();
        EXPECT_EQ(UI::TryFindObject("Canvas/Spawn/ConfirmSurrender"), nullptr);
        // Error popups left from this row would satisfy the next row's RunUntil at once and add to
        // its list of texts, so they are removed before it starts.
        for (const auto& error : UI::FindObject("Canvas/Spawn").GetComponentsInChildren<ErrorPopup>())
            engine::Object::DestroyImmediate(&error->gameObject());
    }
    // The manager is a shared instance, so the flag is put back for whatever runs next.
    TutorialManager::Instance()->IsTutorialEnabled = false;
    const auto requests = _server.Requests();
    // Matching the end of the path catches a surrender for any match id, over the requests of all
    // three rows.
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(),
                             [](const auto& request) { return request.path.ends_with("/surrender/"); }));
}

TEST_F(HudWidgetsTest, TheDetailPopupShowsEitherAlienWithItsSidesBoons) {
    StartLive(CHALLENGER,
              {{"state", "Challenger_Choose_Attack"}, {"upgrades_opponent", {"Attack +2", "Health +16"}}},
              false);
    auto mine = std::make_shared<OwnedAlien>();
    mine->Name = "Yomamma";
    auto theirs = std::make_shared<OwnedAlien>();
    theirs->Name = "Grunt";
    Live()->AlienChallengerData = mine;
    Live()->AlienOpponentData = theirs;
    // Init follows Instantiate and chooses the side: true for the opponent's alien, false for the
    // local player's. The returned reference belongs to the scene object and ends with it.
    auto open = [&](bool enemy) -> PlayerDetail& {
        auto* object =
            engine::Templates::Instantiate(PlayerDetail::TEMPLATE_NAME, &UI::FindObject("Canvas/Spawn"));
        auto& detail = *object->GetComponent<PlayerDetail>();
        detail.Init(enemy);
        return detail;
    };
    auto& enemy = open(true);
    const std::string popup = "Canvas/Spawn/PlayerDetail/";
    EXPECT_EQ(Read(popup + "Header"), "OPPONENT");
    EXPECT_EQ(Read(popup + "AlienName"), "GRUNT");
    EXPECT_EQ(Read(popup + "ActiveBoons"), "Attack +2, Health +16");
    // Refreshed from the record while open.
    Push({{"upgrades_opponent", {"Attack +2", "Health +16", "Heals 28% missing HP"}}});
    // Pushing a new record is enough to change the text; Init is not called again.
    EXPECT_EQ(Read(popup + "ActiveBoons"), "Attack +2, Health +16, Heals 28% missing HP");
    enemy.Close();
    // Both popups have the same path, so the first must be gone before the second opens or the
    // reads below could hit the wrong one.
    engine().RunFrame();

    // The local alien; no boons yet: empty.
    open(false);
    EXPECT_EQ(Read(popup + "Header"), "MY ALIEN");
    EXPECT_EQ(Read(popup + "AlienName"), "YOMAMMA");
    EXPECT_EQ(UI::Find<engine::Text>(popup + "ActiveBoons").text(), "");
    ASSERT_TRUE(UI::Click(popup + "CloseButton"));
    engine().RunFrame();

    // While the tutorial match runs, its record is the one shown.
    auto tutorial = std::make_shared<MatchData>(Live().get());
    // The copy gets a challenger boon that the live record lacks, so "Attack +2" can only have
    // come from the tutorial's record.
    tutorial->UpgradesChallenger = std::vector<std::string>{"Attack +2"};
    TutorialManager::Instance()->TutorialMatchData = tutorial;
    TutorialManager::Instance()->IsTutorialEnabled = true;
    open(false);
    EXPECT_EQ(Read(popup + "ActiveBoons"), "Attack +2");
    TutorialManager::Instance()->IsTutorialEnabled = false;
}

}  // namespace
}  // namespace vxc::testing
