#pragma once
// MenuCanvasController: the canvas controller of the menu scene. It builds each menu screen from
// its template when its GameScreenType is first opened, names the screen that comes back when one
// closes, signs the player in when the menu scene starts, walks the signed-in player through the
// gates that follow sign-in, and keeps the account record stored.
//
// Screen registry (GetRelevantScreen): each kind MainMenu to AccountLink from its own template
// (default names: ScreenTemplates::DefaultScreenTemplate), created under SpawnTransform; None and
// other values give no screen. Back table (GetActiveGameScreen): MainMenu, SkillTree, None and
// other values give None; Matchmaking, AcceptGame and AvailableAliens go back to ChooseMode,
// Incubator to MyAliens, BattleArenaLeaderboard to AvailableAliens, GameRules to SettingsScreen,
// LuckyWheel to Shop, EggInsert to LuckyWheel, Transmute to SkillTree, the rest to MainMenu.
//
// At start (the frame after creation), in this order: every later change of the account record
// (DataEvents.OnPlayerOnboardedDataChanged) is stored under "PlayerOnboardData"; a refresh token
// handed over by the hosting page (AuthEvents.OnReceivedRefreshToken) is taken once; after 1 s of
// real time TryAutoLogin runs; a token stored under "RefreshTokenData" is signed in with at once.
//
// Sign-in runs never overlap: a run (TryAutoLogin, or the hand-over's request) that would start
// while another is in flight waits for it, in order. After a hand-over's request, whatever its
// outcome, "RefreshTokenData" is deleted and TryAutoLogin runs.
//
// Failures: a failed sign-in request opens Auth and shows its text in the Error popup. Only a
// refusal by the server (FailureKind::Refused) signs the player out (an empty account record
// replaces the held one, which stores it without tokens), and a refused hand-over token only
// when it is the stored account's own; an unreachable server or a server error keeps the stored
// account for the next start. No token reaches the log.
//
// Gates after the onboarding reply: the reply's is_onboarded becomes
// TutorialsCompleted.IsTutorialOnboarded; a player without username goes to Auth (the gates route
// on the reply itself); an unverified e-mail opens the verification popup, which continues once
// the address is verified; then the game-rules overlay unless onboarded or played (when none can
// be spawned, the routing goes on at once); then the tutorial match scene unless onboarded or
// BoonSecond was played; else the main menu.
//
// Template "MenuCanvas": root "Canvas" with the controller and "Spawn", the parent of every
// screen and popup of the menu. Main thread only.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "client/records/UserOnboardingInfoResponse.h"
#include "core/common/TutorialID.h"
#include "core/screens/BaseCanvasController.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Task.h"

namespace vxc {

class MenuCanvasController : public BaseCanvasController {
public:
    static constexpr char TEMPLATE_NAME[] = "MenuCanvas";
    static constexpr char EMAIL_VERIFICATION_POPUP[] = "EmailVerificationPopup";
    static constexpr double AUTO_LOGIN_DELAY_SECONDS = 1.0;

    static constexpr char LOG_EMPTY_REFRESH_TOKEN[] =
        "[MenuCanvasController] Refresh token is null or empty in OnReceivedRefreshToken";
    static constexpr char LOG_ALREADY_LOGGED_IN[] =
        "[MenuCanvasController] Trying to login when already logged in.";
    static constexpr char LOG_NO_VERIFICATION_POPUP[] =
        "[MenuCanvasController] ShowEmailVerification: the verification popup template is missing";

    MenuCanvasController();

    BaseScreen* GetRelevantScreen(GameScreenType gameScreenType) override;
    GameScreenType GetActiveGameScreen(GameScreenType gameScreenType) override;

    // Designer set-up: the template of a kind (MainMenu to AccountLink), and the verification
    // popup's template.
    void SetScreenTemplate(GameScreenType gameScreenType, std::string templateName);
    void SetEmailVerificationPopupTemplate(std::string templateName) {
        _emailVerificationPopup = std::move(templateName);
    }

    // Opens a screen: builds it when it is not alive, then activates it.
    void ShowScreen(GameScreenType gameScreenType);
    // Unverified: the verification popup, initialised with the action (run once verified); when
    // its template is missing, the sign-in screen instead. Verified: nothing (callers run the action).
    void ShowEmailVerification(bool isVerified, std::function<void()> action);

    // Sign-in with the stored account record; see the top of this file.
    engine::Task<void> TryAutoLogin();
    // Sign-in with a refresh token handed over by the hosting page.
    engine::Task<void> OnReceivedRefreshToken(std::string refreshToken);

    // The onboarding reply of the last automatic sign-in; null until it arrived.
    const std::shared_ptr<UserOnboardingInfoResponse>& UserDetails() const { return _userDetails; }
    // A sign-in run is in flight.
    bool IsSigningIn() const { return _signInRunning; }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    enum class TokenSource { StoredAccount, HandOver };

    engine::Routine AutoLoginAfterDelay();
    // The async turn of the sign-in runs.
    engine::Task<void> AcquireSignInTurn();
    void ReleaseSignInTurn();

    engine::Task<void> RunHandOver(std::string refreshToken);
    engine::Task<void> RunAutoLogin();

    void OnLoginWithRefreshTokenSuccess();
    void OnUserDetailsError(const std::string& errorMessage, TokenSource source, const std::string& token);
    void OnGetEverythingAfterLoginError(const std::string& errorMessage);
    void OnGetUserDetailsSuccess(const UserOnboardingInfoResponse& reply);
    void ShowGameRulesInTutorial(std::shared_ptr<const UserOnboardingInfoResponse> reply);
    void OnAfterSuccessLogin(const UserOnboardingInfoResponse& reply);

    bool IsMainMenuActive() const;

    std::map<GameScreenType, std::string> _screenTemplates;
    std::string _emailVerificationPopup = EMAIL_VERIFICATION_POPUP;
    std::shared_ptr<UserOnboardingInfoResponse> _userDetails;
    std::function<void(TutorialID)> _tutorialEndAction;

    engine::Subscription _saveAccount;
    engine::Subscription _handOver;
    bool _signInRunning = false;
    std::deque<engine::TaskCompletionSource<void>> _waitingRuns;
};

}  // namespace vxc
