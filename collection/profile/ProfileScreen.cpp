/*
 * Builds the profile screen and fills it from locally stored data. The template creates the header
 * texts, the tab buttons and the four panels, then links them through the screen's references.
 * Start writes the header once from storage and requests the winrate, which arrives later by
 * itself. While the screen is enabled it swaps panels as tabs change, answers their full-screen
 * query from one shared flag, and redraws the battle arena texts when a season timer ends.
 */
#include "collection/profile/ProfileScreen.h"

#include <cstdio>

#include "client/api/APIManager.h"
#include "collection/common/CollectionUi.h"
#include "collection/profile/CollectiblePanel.h"
#include "collection/profile/MatchHistoryPanel.h"
#include "collection/profile/ReferralPanel.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TimerEvents.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/ui/Button.h"

namespace vxc {
namespace {

// Timer ids that OnBattleArenaTimerEnded compares with; an id equal to neither leaves the arena
// texts alone.
constexpr char SEASON_START[] = "BattleArenaSeasonStart";
constexpr char SEASON_END[] = "BattleArenaSeasonEnd";
// AddPanel uses this both for the first size and for the height restored on collapse, so a panel
// returns to the size it started with.
constexpr float PREVIEW_HEIGHT = 600.0f;
constexpr float FULL_SCREEN_HEIGHT = 1400.0f;
constexpr float PANEL_TOP = 0.0f;
constexpr float FULL_SCREEN_TOP = 800.0f;

// A missing value becomes an empty string, so the label keeps its prefix or suffix without a
// number, whereas a real 0 is shown as "0".
std::string Optional(const std::optional<int>& value) { return value ? std::to_string(*value) : ""; }

// Makes a button whose tap selects its toggler. The toggler is a component of the button's own
// object, so the button has to exist first: it starts with an empty handler, which is cleared and
// replaced once there is a toggler to call.
template <class Toggler, class Type>
Toggler& AddToggler(engine::GameObject& parent, const char* name, const char* label, Type type) {
    auto& button = ScreenTemplates::AddButton(parent, name, label, [] {});
    auto& toggler = button.gameObject().template AddComponent<Toggler>();
    toggler.Type = type;
    auto& selected = engine::GameObject::Create("Selected", &button.gameObject(), true);
    auto& unselected = engine::GameObject::Create("Unselected", &button.gameObject(), true);
    toggler.SetVisuals(&selected, &unselected);
    // The handler holds a checked reference, so a tap after the toggler is gone does nothing.
    engine::Ref<Toggler> target(toggler);
    button.onClick.Clear();
    button.onClick.Subscribe([target] {
        if (target) target->Select();
    });
    return toggler;
}

// A full-screen panel of the profile: its rectangle (top edge anchored), its full-screen button.
template <class Panel>
Panel& AddPanel(engine::GameObject& parent, const char* name, engine::GameObject& upperPart) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    // With pivot y 1 the anchored y is the top edge itself. Changing the height then moves only
    // the bottom edge, which ToggleFullScreen depends on when it sets the top first and the height
    // second.
    object.rectTransform()->SetPivot({0.5f, 1.0f});
    object.rectTransform()->SetSizeDelta({600.0f, PREVIEW_HEIGHT});
    object.rectTransform()->SetAnchoredPosition({0.0f, PANEL_TOP});
    auto& panel = object.template AddComponent<Panel>();
    // The type is None because this button stands for no tab: ProfilePanel ignores the type passed
    // with the press and just toggles.
    auto& fullScreen =
        AddToggler<ProfileButtonToggler>(object, "FullScreenButton", "FULL SCREEN", ProfilePanelType::None);
    panel.SetUp(&fullScreen, &object, &upperPart, FULL_SCREEN_HEIGHT, PREVIEW_HEIGHT, FULL_SCREEN_TOP);
    return panel;
}

// Puts the tiles in a child grid and keeps the sub-panel component on the outer object, so tile
// counting sees nothing but the grid's children.
template <class Subpanel>
Subpanel& AddSubpanel(engine::GameObject& parent, const char* name, const char* tile, int columns) {
    auto& object = engine::GameObject::Create(name, &parent, true);
    auto& grid = engine::GameObject::Create("Grid", &object, true);
    // The grid starts 0 high, so its height comes from the rows alone: 7 tiles in 3 columns take 3
    // rows of 100 + 10, which makes 330.
    grid.rectTransform()->SetSizeDelta({500.0f, 0.0f});
    auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout.SetCellSize({100.0f, 100.0f});
    layout.SetSpacing({10.0f, 10.0f});
    layout.SetConstraintCount(columns);
    auto& subpanel = object.template AddComponent<Subpanel>();
    subpanel.SetUp(tile, &grid, &layout);
    return subpanel;
}

}  // namespace

// Storage, player data and game data can each be absent; every step is checked, and a missing
// record shows as an empty or zero value instead of stopping the rest of the screen.
void ProfileScreen::Start() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    auto player = storage && storage->PlayerData ? storage->PlayerData->GetPlayerOnboardData() : nullptr;
    auto game = storage ? storage->GameData : nullptr;
    if (_username) {
        _username->SetRichText(false);  // a name from the server shows as typed
        _username->SetText(player && player->Name() ? *player->Name() : "");
    }
    auto tasks = game ? game->GetDailyTaskData() : nullptr;
    if (_playerXp) _playerXp->SetText(XP_PREFIX + std::to_string(tasks ? tasks->XP : 0));
    auto leaderboard = game ? game->GetLeaderboardData() : nullptr;
    if (_openUniversePosition) {
        _openUniversePosition->SetText(LEADERBOARD_POSITION_PREFIX +
                                       (leaderboard ? Optional(leaderboard->Rank) : ""));
    }
    if (_openUniversePoints) {
        _openUniversePoints->SetText((leaderboard ? Optional(leaderboard->Score) : "") +
                                     OU_LEADERBOARD_POINTS_PREFIX);
    }
    auto arenas = game ? game->GetBattleArenasData() : nullptr;
    // The arena counts as running when the stored list has at least one entry; a missing list and
    // an empty one both give the disabled look.
    SetArenaTexts(arenas && arenas->BattleArenas && !arenas->BattleArenas->empty());
    // Start does not wait for the reply; the winrate text is filled in when it comes.
    LoadWinrate();
}

// Reads the leaderboard again on each call, so a season timer that ends later shows the rank and
// score stored at that moment. When not running, fixed placeholder texts in the disabled colour
// replace the numbers.
void ProfileScreen::SetArenaTexts(bool running) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    auto board = storage && storage->GameData ? storage->GameData->GetBattleArenaLeaderboardData() : nullptr;
    const engine::Color color = running ? engine::Color::White() : _disabledColor;
    if (_battleArenaPosition) {
        _battleArenaPosition->SetColor(color);
        _battleArenaPosition->SetText(running
                                          ? LEADERBOARD_POSITION_PREFIX + (board ? Optional(board->Rank) : "")
                                          : LEADERBOARD_POSITION_TEMPLATE);
    }
    if (_battleArenaPoints) {
        _battleArenaPoints->SetColor(color);
        _battleArenaPoints->SetText(running
                                        ? (board ? Optional(board->Score) : "") + BA_LEADERBOARD_POINTS_PREFIX
                                        : BA_LEADERBOARD_POINTS_TEMPLATE);
    }
}

engine::Task<void> ProfileScreen::LoadWinrate() {
    // The result is held jointly by this coroutine and the callback, so a reply that comes after
    // the coroutine has ended still writes to live memory.
    auto winrate = std::make_shared<std::optional<double>>();
    auto onSuccess = [winrate](const std::shared_ptr<PlayerWinrateResponse>& reply) {
        if (reply) *winrate = reply->Winrate;
    };
    engine::Task<void> fetch = engine::DropResult(APIManager::GetPlayerWinrate(onSuccess, nullptr));
    co_await fetch.BoundTo(Lifetime());
    // After a failed request or a reply without a value, the template's "--" and its disabled
    // colour stay.
    if (!*winrate || !_playerWinrate) co_return;
    char text[32];
    // The value is taken as a percentage already and is not scaled: 54.27 becomes "54.3%", and 0.5
    // would become "0.5%".
    std::snprintf(text, sizeof(text), "%.1f%%", **winrate);
    _playerWinrate->SetText(text);
    _playerWinrate->SetColor(engine::Color::White());
}

void ProfileScreen::OnEnable() {
    engine::Ref<ProfileScreen> self(this);
    for (auto& [type, panel] : _panels) {
        // Gives each panel the shared flag to ask instead of its own. ToggleFullScreen calls this
        // once per press, and each call flips the flag, so it must not be used merely to read the
        // state.
        if (panel) panel->OnFullScreenChanged = [self] { return self ? self->OnFullScreenChanged() : false; };
    }
    if (_profilePanelbuttons) {
        _switched = _profilePanelbuttons->OnPanelSwitched.Subscribe([self](ProfilePanelType type) {
            if (self) self->OnPanelSwitched(type);
        });
    }
    // This handler captures the bare this, unlike the checked references above, so it relies on
    // OnDisable resetting the subscription.
    _arenaTimerEnded =
        engine::Subscription(TimerEvents::OnBattleArenaTimerEnded,
                             [this](const std::string& timerId) { OnBattleArenaTimerEnded(timerId); });
}

void ProfileScreen::OnDisable() {
    for (auto& [type, panel] : _panels) {
        // Without the query a panel falls back to flipping its own FullScreen flag.
        if (panel) panel->OnFullScreenChanged = nullptr;
    }
    if (_profilePanelbuttons && _switched) _profilePanelbuttons->OnPanelSwitched.Unsubscribe(*_switched);
    _switched.reset();
    _arenaTimerEnded.Reset();
}

bool ProfileScreen::OnFullScreenChanged() {
    _fullscreen = !_fullscreen;
    return _fullscreen;
}

void ProfileScreen::OnPanelSwitched(ProfilePanelType type) {
    for (auto& [key, panel] : _panels) {
        if (!panel) continue;
        // The flag is set before the panel is activated, because a panel's Start draws its
        // full-screen button from FullScreen.
        panel->FullScreen = _fullscreen;
        panel->gameObject().SetActive(key == type);
    }
}

void ProfileScreen::OnBattleArenaTimerEnded(const std::string& timerId) {
    if (timerId == SEASON_START) SetArenaTexts(true);
    if (timerId == SEASON_END) SetArenaTexts(false);
}

void ProfileScreen::ChangeUsername() { engine::Templates::Instantiate(_changeUsernamePopup, &gameObject()); }

void ProfileScreen::Referral() { engine::Templates::Instantiate(_referralPopup, &gameObject()); }

// The builder runs once per instantiated screen. The header is made first because each panel needs
// it as the part to hide in full screen, and the panel map is filled last, when all four panels
// exist.
void ProfileScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<ProfileScreen>();
        screen.GameScreenType = vxc::GameScreenType::Profile;
        // Button handlers share this checked reference, so a tap that outlives the screen is
        // ignored.
        engine::Ref<ProfileScreen> target(screen);

        auto& upper = engine::GameObject::Create("Upper", &root, true);
        screen._username = &ScreenTemplates::AddText(upper, "Username");
        screen._playerXp = &ScreenTemplates::AddText(upper, "PlayerXp");
        screen._openUniversePosition = &ScreenTemplates::AddText(upper, "OpenUniversePosition");
        screen._openUniversePoints = &ScreenTemplates::AddText(upper, "OpenUniversePoints");
        screen._battleArenaPosition = &ScreenTemplates::AddText(upper, "BattleArenaPosition");
        screen._battleArenaPoints = &ScreenTemplates::AddText(upper, "BattleArenaPoints");
        // This text and colour stand until LoadWinrate has a value to show.
        screen._playerWinrate = &ScreenTemplates::AddText(upper, "PlayerWinrate", "--");
        screen._playerWinrate->SetColor(DEFAULT_DISABLED_COLOR);
        ScreenTemplates::AddButton(upper, "ChangeUsernameButton", "CHANGE", [target] {
            if (target) target->ChangeUsername();
        });
        ScreenTemplates::AddButton(upper, "ReferralButton", "REFERRAL", [target] {
            if (target) target->Referral();
        });

        auto& tabs = engine::GameObject::Create("Tabs", &root, true);
        auto& controller = tabs.AddComponent<ProfilePanelController>();
        struct Tab {
            const char* name;
            const char* label;
            ProfilePanelType type;
        };
        for (const Tab& tab : {Tab{"CollectiblesTab", "COLLECTIBLES", ProfilePanelType::Collectibles},
                               Tab{"MatchHistoryTab", "MATCH HISTORY", ProfilePanelType::MatchHistory},
                               Tab{"ReferralsTab", "REFERRALS", ProfilePanelType::Referrals},
                               Tab{"FriendsTab", "FRIENDS", ProfilePanelType::Friends}}) {
            // The controller works from this list, so a button left out of it would be drawn but
            // not be among the controller's togglers.
            controller.ButtonTogglers().emplace_back(
                &AddToggler<ProfileButtonToggler>(tabs, tab.name, tab.label, tab.type));
        }
        screen._profilePanelbuttons = &controller;

        auto& panels = engine::GameObject::Create("Panels", &root, true);
        auto& collectibles = AddPanel<CollectiblePanel>(panels, "Collectibles", upper);
        auto& subTabs = engine::GameObject::Create("SubTabs", &collectibles.gameObject(), true);
        auto& subController = subTabs.AddComponent<CollectiblePanelController>();
        struct SubTab {
            const char* name;
            const char* label;
            CollectiblePanelType type;
        };
        // These types are the keys of the SetPanels map below; a tab whose type is not in the map
        // would hide the sub-panels and show nothing.
        for (const SubTab& tab : {SubTab{"TrophiesTab", "TROPHIES", CollectiblePanelType::Trophies},
                                  SubTab{"EmotesTab", "EMOTES", CollectiblePanelType::Emotes},
                                  SubTab{"BordersTab", "BORDERS", CollectiblePanelType::Borders},
                                  SubTab{"ArenasTab", "ARENAS", CollectiblePanelType::Arenas}}) {
            subController.ButtonTogglers().emplace_back(
                &AddToggler<CollectibleButtonToggler>(subTabs, tab.name, tab.label, tab.type));
        }
        // Five columns fit the ten tiers of a trophy into exactly two rows, so each trophy starts
        // on a new row.
        auto& trophies =
            AddSubpanel<TrophiesPanel>(collectibles.gameObject(), "Trophies", Trophy::TEMPLATE_NAME, 5);
        auto& emotes = AddSubpanel<EmotesPanel>(collectibles.gameObject(), "Emotes", Emote::TEMPLATE_NAME, 3);
        auto& borders =
            AddSubpanel<BordersPanel>(collectibles.gameObject(), "Borders", Border::TEMPLATE_NAME, 4);
        auto& arenasObject = engine::GameObject::Create("Arenas", &collectibles.gameObject(), true);
        auto& arenas = arenasObject.AddComponent<ArenasPanel>();
        std::vector<ArenasSubpanel*> categories;
        for (auto [name, category] : {std::pair{"Profiles", ArenaCollectibleCategory::Profiles},
                                      std::pair{"OpenUniverse", ArenaCollectibleCategory::Open_Universe},
                                      std::pair{"BattleArenas", ArenaCollectibleCategory::Battle_Arenas}}) {
            auto& subpanel = AddSubpanel<ArenasSubpanel>(arenasObject, name, Background::TEMPLATE_NAME, 2);
            // ArenasSubpanel::Awake picks its records by Category, so the value has to be there
            // before Awake runs.
            subpanel.Category = category;
            categories.push_back(&subpanel);
        }
        // The same object holds the three categories and takes their summed height: grids of 220,
        // 110 and 330 make it 660 high.
        arenas.SetSubpanels(categories, &arenasObject);
        collectibles.SetPanels({{CollectiblePanelType::Trophies, &trophies},
                                {CollectiblePanelType::Emotes, &emotes},
                                {CollectiblePanelType::Borders, &borders},
                                {CollectiblePanelType::Arenas, &arenas}},
                               &subController);
        // Trophies stays active, so it is the sub-panel on show until a tab switch.
        for (engine::GameObject* hidden : {&emotes.gameObject(), &borders.gameObject(), &arenasObject})
            hidden->SetActive(false);

        auto& history = AddPanel<MatchHistoryPanel>(panels, "MatchHistory", upper);
        history.SetDayMatchHistorySpawnTransform(
            &engine::GameObject::Create("Days", &history.gameObject(), true));
        auto& referrals = AddPanel<ReferralPanel>(panels, "Referrals", upper);
        engine::Ref<ReferralPanel> referralTarget(referrals);
        referrals.SetReferralButton(&ScreenTemplates::AddButton(referrals.gameObject(), "ReferralButton",
                                                                "REFERRAL",
                                                                [referralTarget] {
                                                                    if (referralTarget)
                                                                        referralTarget->OpenPopup();
                                                                })
                                         .gameObject());
        auto& friends = AddPanel<FriendsPanel>(panels, "Friends", upper);
        // OnPanelSwitched looks panels up by these keys, so a new tab needs an entry here as well
        // as a button above.
        screen._panels = {{ProfilePanelType::Collectibles, &collectibles},
                          {ProfilePanelType::MatchHistory, &history},
                          {ProfilePanelType::Referrals, &referrals},
                          {ProfilePanelType::Friends, &friends}};
        // The collectibles panel is left active as the first one shown. The casts give the
        // differing panel classes the one pointer type that the list needs.
        for (ProfilePanel* hidden :
             {static_cast<ProfilePanel*>(&history), static_cast<ProfilePanel*>(&referrals),
              static_cast<ProfilePanel*>(&friends)}) {
            hidden->gameObject().SetActive(false);
        }
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->CloseScreen();
        });
        return root;
    });
}

}  // namespace vxc
