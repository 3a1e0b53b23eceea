/*
 * Builds the main menu, prepares it in one coroutine and leaves it through OpenScreen.
 * RegisterTemplate creates the widgets and handlers, gives the ban, maintenance and match handlers
 * the same button handler, and passes everything to the screen, which must happen before Start for
 * SetUp to find it. SetUp then works through the handlers in order, awaiting the two maintenance
 * requests and the two account requests one after another. The buttons are off meanwhile, so the
 * order of the steps decides when the player can act.
 */
#include "menu/MainMenuScreen.h"

#include "client/api/APIManager.h"
#include "core/records/UserDetails.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"

namespace vxc {

void MainMenuScreen::SetHandlers(MainMenuBanHandler* ban, MainMenuButtonHandler* buttons,
                                 SeasonPassVisualsHandler* seasonPass, UserInfoDisplay* userInfo,
                                 MainMenuMaintenanceHandler* maintenance,
                                 OngoingMatchChecker* ongoingMatchChecker,
                                 UserRewardChecker* userRewardChecker) {
    // Each handler is optional: SetUp tests the Ref and skips the step of one that is null or
    // destroyed.
    _banHandler = ban;
    _buttonHandler = buttons;
    _seasonPassVisualsHandler = seasonPass;
    _userInfoDisplay = userInfo;
    _maintenanceHandler = maintenance;
    _ongoingMatchChecker = ongoingMatchChecker;
    _userRewardChecker = userRewardChecker;
}

void MainMenuScreen::OpenScreen(vxc::GameScreenType gameScreenType) {
    // The menu closes before the event goes out, and after that only the parameter is used, so no
    // member is read from a closed screen.
    CloseScreen();
    ScreenEvents::OnGameScreenOpenedInvoke(gameScreenType);
}

void MainMenuScreen::Awake() {
    // The template adds this component before it calls SetHandlers, so an Awake that runs at once
    // finds no button handler. Start repeats the call for that case.
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) buttons->SetAllButtonsInteractable(false);
}

void MainMenuScreen::Start() {
    if (MainMenuButtonHandler* buttons = _buttonHandler.Get()) buttons->SetAllButtonsInteractable(false);
    // The task is not kept, so nothing waits for the set-up; IsSetUp tells when it is done.
    engine::DropResult(SetUp());
}

void MainMenuScreen::OnDestroy() {
    if (OngoingMatchChecker* checker = _ongoingMatchChecker.Get())
        checker->OnAcceptMatch.Unsubscribe(_acceptMatch);
    // Zero stands for no subscription, which is also the state before SetUp has reached the
    // checker.
    _acceptMatch = 0;
    BaseScreen::OnDestroy();
}

engine::Task<void> MainMenuScreen::SetUp() {
    // Taken before the first await and used for each one below. The code after an await reads
    // members again, so it must not go on for a screen that is gone.
    const engine::LifetimeToken lifetime = Lifetime();
    if (UserInfoDisplay* userInfo = _userInfoDisplay.Get()) userInfo->SetUserInfo();
    _audioHandler.PlayMenuMusic();
    // IsBanned shows the popup and sets the buttons itself, so one call is enough. Returning here
    // also skips the ongoing-match check, which would otherwise act on those buttons.
    if (MainMenuBanHandler* ban = _banHandler.Get(); ban && ban->IsBanned()) {
        _setUpDone = true;
        co_return;
    }
    if (MainMenuMaintenanceHandler* maintenance = _maintenanceHandler.Get()) {
        engine::Task<bool> update = maintenance->CheckForUpdate();
        co_await update.BoundTo(lifetime);
    }
    // The listener must be in place before CheckOngoingMatch starts further down, or an acceptance
    // raised by that check would reach nobody.
    if (OngoingMatchChecker* checker = _ongoingMatchChecker.Get()) {
        // A set-up that runs again never subscribes twice.
        checker->OnAcceptMatch.Unsubscribe(_acceptMatch);
        engine::Ref<MainMenuScreen> self(*this);
        _acceptMatch = checker->OnAcceptMatch.Subscribe([self] {
            if (MainMenuScreen* screen = self.Get()) screen->OpenAcceptGameScreen();
        });
    }
    if (SeasonPassVisualsHandler* seasonPass = _seasonPassVisualsHandler.Get())
        seasonPass->SetSeasonPassBtnVisuals();
    if (UserRewardChecker* rewards = _userRewardChecker.Get()) rewards->CheckReward();
    if (MainMenuMaintenanceHandler* maintenance = _maintenanceHandler.Get()) {
        engine::Task<bool> check = maintenance->CheckMaintenance();
        co_await check.BoundTo(lifetime);
    }
    // Started on this screen and not awaited, so the requests below go out without waiting for the
    // match check to finish.
    if (OngoingMatchChecker* checker = _ongoingMatchChecker.Get())
        StartCoroutine(checker->CheckOngoingMatch());

    // The screen itself does nothing with the rewards. onError is passed as a copy, not moved,
    // because the user-details request needs it again.
    APIManager::OnResult<std::vector<BattleArenaRewards>> onRewards = [](const auto&) {};
    APIManager::OnError onError = [](const std::string& error) { ScreenManager::ShowError(error); };
    engine::Task<void> rewards = APIManager::GetBattleArenaReward(onRewards, onError);
    co_await rewards.BoundTo(lifetime);

    engine::Ref<MainMenuScreen> self(*this);
    // The details are stored first and then decide which of the two account-link buttons shows. An
    // empty reply changes neither the storage nor the buttons.
    APIManager::OnResult<UserDetails> onDetails = [self](const std::shared_ptr<UserDetails>& details) {
        MainMenuScreen* screen = self.Get();
        if (!screen || !details) return;
        if (LocalDataStorage* storage = LocalDataStorage::Instance(); storage && storage->PlayerData)
            storage->PlayerData->SetUserDetails(details);
        if (engine::GameObject* linked = screen->_accountLinkButton.Get())
            linked->SetActive(details->IsConnected);
        if (engine::GameObject* notLinked = screen->_accountNotLinkButton.Get())
            notLinked->SetActive(!details->IsConnected);
    };
    engine::Task<void> userDetail = APIManager::GetUserDetail(onDetails, onError);
    co_await userDetail.BoundTo(lifetime);
    // Says that the steps have been run, not that the requests succeeded or that the match check
    // has ended.
    _setUpDone = true;
}

void MainMenuScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<MainMenuScreen>();
        screen.GameScreenType = vxc::GameScreenType::MainMenu;
        auto& buttons = root.AddComponent<MainMenuButtonHandler>();
        auto& ban = root.AddComponent<MainMenuBanHandler>();
        auto& maintenance = root.AddComponent<MainMenuMaintenanceHandler>();
        auto& seasonPass = root.AddComponent<SeasonPassVisualsHandler>();
        auto& userInfo = root.AddComponent<UserInfoDisplay>();
        auto& rewardChecker = root.AddComponent<UserRewardChecker>();
        auto& checker = engine::GameObject::Create("OngoingMatchChecker", &root, true)
                            .AddComponent<OngoingMatchChecker>();

        userInfo.SetWidgets(&ScreenTemplates::AddText(root, "UserInfo"),
                            engine::Color{0.0f, 1.0f, 0.53f, 1.0f});
        engine::Ref<MainMenuScreen> target(screen);
        // Makes a press handler from a member function, so that each button below names just its
        // operation. The inner lambda copies target and operation because open itself is gone by
        // the time of a press; once the menu is destroyed, a press does nothing.
        auto open = [target](void (MainMenuScreen::*operation)()) {
            return [target, operation] {
                if (MainMenuScreen* menu = target.Get()) (menu->*operation)();
            };
        };
        auto& play =
            ScreenTemplates::AddButton(root, "PlayButton", "PLAY", open(&MainMenuScreen::OpenChooseMode));
        auto& shop = ScreenTemplates::AddButton(root, "ShopButton", "SHOP", open(&MainMenuScreen::OpenShop));
        auto& settings = ScreenTemplates::AddButton(root, "SettingsButton", "SETTINGS",
                                                    open(&MainMenuScreen::OpenSettings));
        auto& leaderboard = ScreenTemplates::AddButton(root, "LeaderboardButton", "LEADERBOARD",
                                                       open(&MainMenuScreen::OpenLeaderboard));
        auto& aliens = ScreenTemplates::AddButton(root, "AliensButton", "ALIENS",
                                                  open(&MainMenuScreen::OpenAliensStash));
        auto& profile = ScreenTemplates::AddButton(root, "ProfileButton", "PROFILE",
                                                   open(&MainMenuScreen::OpenProfileScreen));
        auto& seasonPassButton = ScreenTemplates::AddButton(root, "SeasonPassButton", "",
                                                            open(&MainMenuScreen::OpenSeasonPassScreen));
        // The Image has to be added before SetWidgets below looks it up on this button, or the
        // lookup would find none.
        seasonPassButton.gameObject().AddComponent<engine::Image>();
        auto& tasks = ScreenTemplates::AddButton(root, "DailyTasksButton", "DAILY TASKS",
                                                 open(&MainMenuScreen::OpenDailyTasks));
        auto& linked = ScreenTemplates::AddButton(root, "AccountLinkButton", "ACCOUNT LINKED",
                                                  open(&MainMenuScreen::OpenAccountLinkScreen));
        auto& notLinked = ScreenTemplates::AddButton(root, "AccountNotLinkButton", "LINK ACCOUNT",
                                                     open(&MainMenuScreen::OpenAccountLinkScreen));
        // The link state is not known yet, so both stay hidden until the user details switch one
        // on. After a failed request neither shows.
        linked.gameObject().SetActive(false);
        notLinked.gameObject().SetActive(false);

        using ButtonRef = engine::Ref<engine::Button>;
        // Play is in both lists. When a ban or a maintenance turns the full list on and then the
        // first list off, play ends up off and the other nine buttons stay usable.
        buttons.SetButtons(
            {ButtonRef(play)},
            {ButtonRef(play), ButtonRef(shop), ButtonRef(settings), ButtonRef(leaderboard), ButtonRef(aliens),
             ButtonRef(profile), ButtonRef(seasonPassButton), ButtonRef(tasks), ButtonRef(linked),
             ButtonRef(notLinked)});
        ban.SetButtonHandler(&buttons);
        maintenance.SetButtonHandler(&buttons);
        checker.SetButtonHandler(&buttons);
        engine::Ref<MainMenuMaintenanceHandler> maintenanceRef(maintenance);
        // The checker gets a question to ask later, not an answer fixed now, because BlocksPlay
        // can change with each maintenance reply. A destroyed maintenance handler counts as not
        // blocking.
        checker.SetPlayBlocked([maintenanceRef] { return maintenanceRef && maintenanceRef->BlocksPlay(); });
        // This relies on the button's first child carrying its Text; an object placed ahead of the
        // label would give the handler the wrong widget.
        seasonPass.SetWidgets(seasonPassButton.gameObject().GetComponent<engine::Image>(),
                              seasonPassButton.gameObject().GetChild(0).GetComponent<engine::Text>());
        seasonPass.SetColors(engine::Color{1.0f, 0.8f, 0.0f, 1.0f}, engine::Color::Black(),
                             engine::Color{0.3f, 0.3f, 0.3f, 1.0f}, engine::Color::White());
        screen.SetHandlers(&ban, &buttons, &seasonPass, &userInfo, &maintenance, &checker, &rewardChecker);
        screen.SetAccountLinkObjects(&linked.gameObject(), &notLinked.gameObject());
        return root;
    });
}

}  // namespace vxc
