#pragma once
// AuthScreen (GameScreenType Auth): the sign-in screen. It shows one panel at a time and decides
// at start which, from what the server already holds: no stored access token: the login options;
// no name: the username; no alien: the game-rules overlay (unless onboarded or played) and then
// the region (whether the server holds one cannot be read, and asking again is harmless); an
// alien (the first one was chosen): on to the main menu or the tutorial match as after the
// onboarding, never the onboarding panels again. A failed alien fetch is no "zero aliens": the
// error shows and the login options open, so the screen always has a way on.
// Guarded moves disable the panel's continue button while its checks run, move on when they pass,
// and enable the button again (it stays off after the hand-off to the main menu). The hand-off
// resets the tutorial record, asks the onboarding information again, shows the game rules unless
// onboarded, then the username or the region (no aliens) or the main menu: the e-mail
// verification popup first when the e-mail is not verified, then the main menu when onboarded,
// else the tutorial match (or a fresh sign-in screen when there is no username). When the alien
// fetch of the hand-off fails, the continue button retries that fetch alone: the panel's request
// (a first alien, a login) is not sent twice. A finished Telegram or Twitter sign-in continues
// the same way (onboarded) or routes as at start.
//
// Template "AuthScreen": one child object per panel, named after the panel ("LoginOptions"
// with "EmailLoginButton", "NewAccountButton", "TwitterButton", "TelegramButton"; the e-mail and
// onboarding panels' widgets are listed in their headers: "LoginWithEmail" EmailLoginAccountPanel,
// "NewAccount" CreateAccountPanel, "VerificationCodeScreen" SetVerificationPanel, "SetUsername"
// SetUsernamePanel, "SetRegion" SetRegionPanel, "ReferralCode" SetReferralCode,
// "ReferralCodeConfirm" ReferralCompletedPopup, "SelectFirstAlien" SetFirstAlienPanel;
// "AccountExists": the notice "Text" with "LoginButton" and "BackButton"). The login-option
// buttons grow under the pointer (AuthButtonHighlight).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "account/AuthCondition.h"
#include "client/records/UserOnboardingInfoResponse.h"
#include "core/common/TutorialID.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace vxc {

class AuthScreen : public BaseScreen {
public:
    enum class Panel : int {
        LoginOptions = 0,
        LoginWithEmail = 1,
        NewAccount = 2,
        AccountExists = 3,
        SetUsername = 4,
        SetRegion = 5,
        SelectFirstAlien = 6,
        ReferralCode = 7,
        ReferralCodeConfirm = 8,
        SplashScreens = 9,
        VerificationCodeScreen = 10,
    };
    static constexpr char TEMPLATE_NAME[] = "AuthScreen";
    static constexpr char LOG_OPEN_RELEVANT_MENU[] = "[AuthScreen] OpenRelevantMenu";
    static constexpr char LOG_NOT_PLAYED[] = "[AuthScreen] !HasTutorialBeenPlayed";
    static constexpr char LOG_NO_USERNAME[] = "[AuthScreen] !Username";
    static constexpr char ACCOUNT_EXISTS_TEXT[] =
        "AN ACCOUNT WITH THIS E-MAIL ALREADY EXISTS.<br>LOG IN WITH ITS E-MAIL AND PASSWORD.";

    // Designer set-up.
    void SetPanel(Panel panel, engine::GameObject* object) { _panels[panel] = object; }

    void OpenPanel(std::optional<Panel> panelToOpen);
    // The panel shown now, or none.
    std::optional<Panel> OpenedPanel() const;

    void OnClick_LoginOptions() { OpenPanel(Panel::LoginOptions); }
    void OnClick_LoginWithEmail() { OpenPanel(Panel::LoginWithEmail); }
    void OnClick_NewAccount() { OpenPanel(Panel::NewAccount); }
    void OnClick_AccountExists() { OpenPanel(Panel::AccountExists); }
    void OnClick_MoveToSelectFirstAlien() { OpenPanel(Panel::SelectFirstAlien); }
    void OnClick_RequestLoginWithTwitter();
    void OnClick_RequestLoginWithTelegram();
    engine::Task<void> OnClick_MoveToSetVerificationCode(AuthCondition* panel);
    engine::Task<void> OnClick_MoveToSetUserName(AuthCondition* panel);
    engine::Task<void> OnClick_MoveToSetRegion(AuthCondition* panel);
    engine::Task<void> OnClick_MoveToSetReferral(AuthCondition* panel);
    engine::Task<void> OnClick_MoveToConfirmReferralSent(AuthCondition* panel);
    engine::Task<void> OnClick_MoveToMainMenu(AuthCondition* panel);
    engine::Task<void> OnClick_GoToMainMenu(AuthCondition* panel);
    // OpenMainMenuScreen, then the panel's continue button on again.
    void GoToMainMenu(AuthCondition* panel);
    // The first onboarding panel: the username while the stored name is empty, else the region.
    static Panel GetNextPanel();

    // True with no owned alien, false with some, none when the fetch failed.
    engine::Task<std::optional<bool>> HasZeroAliens();
    void OnWebViewSignedIn();
    void OpenMainMenuScreen();
    engine::Task<void> OpenRelevantMenu();
    static bool IsPlayerOnboarded();

    const std::shared_ptr<UserOnboardingInfoResponse>& UserDetails() const { return _userDetails; }
    // The routing at creation has run.
    bool IsRouted() const { return _routed; }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnDisable() override;

private:
    engine::Task<void> Route();
    engine::Task<void> RouteSignedIn(bool gameRulesFirst);
    engine::Task<void> RouteAfterWebSignIn();
    bool HasNoUsername() const;
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> RequestOnboardingInfo();
    engine::Task<void> GuardedMove(AuthCondition* panel, Panel target);
    void ShowSplashOnNextAction(TutorialID tutorial);
    engine::Task<void> ContinueAfterGameRules();

    std::map<Panel, engine::Ref<engine::GameObject>> _panels;
    engine::Ref<AuthCondition> _lastAuthCondition;
    std::shared_ptr<UserOnboardingInfoResponse> _userDetails;
    std::string _userDetailsError;
    // The last panel's checks passed and the hand-off has not got past the alien fetch.
    bool _handOffPending = false;
    engine::SubscriptionId _webViewSignedIn = 0;
    bool _routed = false;
};

}  // namespace vxc
