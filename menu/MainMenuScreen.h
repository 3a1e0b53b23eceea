#pragma once
// MainMenuScreen: the hub screen (vxc::GameScreenType MainMenu) the player reaches after sign-in and
// after every match. Its buttons start off; the set-up, run when the screen is created (the
// frame after), in order: the "Logged in as" label; the menu music; the ban gate (a banned
// player gets the Banned popup, every button but the play group, and nothing more); the
// maintenance request of the update check; the acceptance hand-over of the ongoing-match checker;
// the season-pass button; the reward check (which opens nothing here); the maintenance check
// (staff skip it); the ongoing-match check (which turns the buttons back on); the battle-arena
// rewards; the user details, which show whether the account is linked. Failures of the last two show the Error popup; the set-up goes on.
//
// Each navigation operation closes the main menu (nothing comes back for it) and opens its screen;
// both account-link buttons open the account link screen.
//
// Template "MainMenuScreen": "UserInfo", "PlayButton" (the play group), "ShopButton",
// "SettingsButton", "LeaderboardButton", "AliensButton", "ProfileButton", "SeasonPassButton"
// (with its "Label"), "DailyTasksButton", "AccountLinkButton", "AccountNotLinkButton", and the
// "OngoingMatchChecker" object; the handlers sit on the root.

#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "menu/MainMenuAudioHandler.h"
#include "menu/MainMenuBanHandler.h"
#include "menu/MainMenuButtonHandler.h"
#include "menu/MainMenuMaintenanceHandler.h"
#include "menu/OngoingMatchChecker.h"
#include "menu/SeasonPassVisualsHandler.h"
#include "menu/UserInfoDisplay.h"
#include "menu/UserRewardChecker.h"

namespace vxc {

class MainMenuScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "MainMenuScreen";

    void OpenAcceptGameScreen() { OpenScreen(vxc::GameScreenType::AcceptGame); }
    void OpenScreen(vxc::GameScreenType gameScreenType);
    void OpenShop() { OpenScreen(vxc::GameScreenType::Shop); }
    void OpenSettings() { OpenScreen(vxc::GameScreenType::SettingsScreen); }
    void OpenLeaderboard() { OpenScreen(vxc::GameScreenType::Leaderboard); }
    void OpenAliensStash() { OpenScreen(vxc::GameScreenType::MyAliens); }
    void OpenChooseMode() { OpenScreen(vxc::GameScreenType::ChooseMode); }
    void OpenProfileScreen() { OpenScreen(vxc::GameScreenType::Profile); }
    void OpenSeasonPassScreen() { OpenScreen(vxc::GameScreenType::SeasonPass); }
    void OpenDailyTasks() { OpenScreen(vxc::GameScreenType::DailyTasks); }
    void OpenAccountLinkScreen() { OpenScreen(vxc::GameScreenType::AccountLink); }

    // Designer set-up.
    void SetHandlers(MainMenuBanHandler* ban, MainMenuButtonHandler* buttons,
                     SeasonPassVisualsHandler* seasonPass, UserInfoDisplay* userInfo,
                     MainMenuMaintenanceHandler* maintenance, OngoingMatchChecker* ongoingMatchChecker,
                     UserRewardChecker* userRewardChecker);
    void SetAccountLinkObjects(engine::GameObject* linked, engine::GameObject* notLinked) {
        _accountLinkButton = linked;
        _accountNotLinkButton = notLinked;
    }

    // The set-up has run to its end (or stopped at the ban).
    bool IsSetUp() const { return _setUpDone; }

    static void RegisterTemplate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Task<void> SetUp();

    engine::Ref<MainMenuBanHandler> _banHandler;
    engine::Ref<MainMenuButtonHandler> _buttonHandler;
    engine::Ref<SeasonPassVisualsHandler> _seasonPassVisualsHandler;
    engine::Ref<UserInfoDisplay> _userInfoDisplay;
    engine::Ref<MainMenuMaintenanceHandler> _maintenanceHandler;
    engine::Ref<OngoingMatchChecker> _ongoingMatchChecker;
    engine::Ref<UserRewardChecker> _userRewardChecker;
    engine::Ref<engine::GameObject> _accountLinkButton;
    engine::Ref<engine::GameObject> _accountNotLinkButton;
    MainMenuAudioHandler _audioHandler;
    engine::SubscriptionId _acceptMatch = 0;
    bool _setUpDone = false;
};

}  // namespace vxc
