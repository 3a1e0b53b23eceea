/*
 * Takes a player from sign-in to the menu or the tutorial by opening one panel after another and
 * waiting for server replies in between. Start runs Route for the first choice; after that the
 * continue buttons drive the flow, each running its panel's checks before anything moves. The last
 * panel goes through OnClick_MoveToMainMenu and ContinueAfterGameRules to OpenMainMenuScreen and
 * OpenRelevantMenu. The paths share _userDetails, the latest onboarding reply, and the locally
 * stored onboarding data, which is loaded afresh at each decision. The routing coroutines bind
 * their waits to the screen's lifetime.
 */
#include "account/AuthScreen.h"

#include "account/AuthButtonHighlight.h"
#include "account/CreateAccountPanel.h"
#include "account/EmailLoginAccountPanel.h"
#include "account/ReferralCompletedPopup.h"
#include "account/SetFirstAlienPanel.h"
#include "account/SetReferralCode.h"
#include "account/SetRegionPanel.h"
#include "account/SetUsernamePanel.h"
#include "account/SetVerificationPanel.h"
#include "account/WebViewSignInManager.h"
#include "client/api/APIManager.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TutorialsCompleted.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "menu/MenuCanvasController.h"
#include "menu/TutorialGate.h"

namespace vxc {
namespace {

using P = AuthScreen::Panel;

// Reads the flag that the success callback of RequestOnboardingInfo stores, so it is only as fresh
// as the last reply. A missing storage or record counts as not onboarded.
bool IsTutorialOnboarded() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    return storage && storage->TutorialsCompleted && storage->TutorialsCompleted->IsTutorialOnboarded;
}

// Names the panels' child objects in the template, so a changed string here renames the object.
// Each enum value has its case.
const char* PanelName(P panel) {
    switch (panel) {
        case P::LoginOptions:
            return "LoginOptions";
        case P::LoginWithEmail:
            return "LoginWithEmail";
        case P::NewAccount:
            return "NewAccount";
        case P::AccountExists:
            return "AccountExists";
        case P::SetUsername:
            return "SetUsername";
        case P::SetRegion:
            return "SetRegion";
        case P::SelectFirstAlien:
            return "SelectFirstAlien";
        case P::ReferralCode:
            return "ReferralCode";
        case P::ReferralCodeConfirm:
            return "ReferralCodeConfirm";
        case P::SplashScreens:
            return "SplashScreens";
        case P::VerificationCodeScreen:
            return "VerificationCodeScreen";
    }
    // Reached only by a value outside the enum.
    return "";
}

}  // namespace

// Sets the active state of each panel in one pass, which keeps at most one open. An empty argument
// matches none and so hides them all.
void AuthScreen::OpenPanel(std::optional<Panel> panelToOpen) {
    for (auto& [panel, object] : _panels)
        if (object) object->SetActive(panelToOpen && panel == *panelToOpen);
}

// Derived from the objects' own active flags instead of a remembered value, so it stays right when
// a panel is switched from elsewhere.
std::optional<AuthScreen::Panel> AuthScreen::OpenedPanel() const {
    for (const auto& [panel, object] : _panels)
        if (object && object->activeSelf()) return panel;
    return std::nullopt;
}

// A flag that was never stored counts as not onboarded.
bool AuthScreen::IsPlayerOnboarded() {
    return PlayerOnboardData::LoadPlayerOnboardData().Onboarded().value_or(false);
}

void AuthScreen::OnClick_RequestLoginWithTwitter() {
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->RequestLoginWithTwitter();
}

void AuthScreen::OnClick_RequestLoginWithTelegram() {
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->RequestLoginWithTelegram();
}

void AuthScreen::Start() { engine::DropResult(Route()); }

void AuthScreen::OnDisable() {
    if (WebViewSignInManager::Exist())
        WebViewSignInManager::Instance()->WebViewSignInEvent.Unsubscribe(_webViewSignedIn);
    _webViewSignedIn = 0;
}

// The reply travels two ways: the caller gets it and keeps it in _userDetails, while the success
// callback copies IsOnboarded into the tutorial record for IsTutorialOnboarded. The error text is
// cleared first, so it can only describe the latest request.
engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> AuthScreen::RequestOnboardingInfo() {
    engine::Ref<AuthScreen> self(*this);
    _userDetailsError.clear();
    APIManager::OnResult<UserOnboardingInfoResponse> onSuccess =
        [](const std::shared_ptr<UserOnboardingInfoResponse>& reply) {
            LocalDataStorage* storage = LocalDataStorage::Instance();
            if (reply && storage && storage->TutorialsCompleted)
                storage->TutorialsCompleted->IsTutorialOnboarded = reply->IsOnboarded;
        };
    // Kept, not shown: only a routing that cannot go on without the reply shows it.
    APIManager::OnError onError = [self](const std::string& error) {
        if (AuthScreen* screen = self.Get()) screen->_userDetailsError = error;
    };
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> request =
        APIManager::GetOnboardingInfo(onSuccess, onError);
    co_return co_await request;
}

// The answer is read from the stored player data after the fetch, not from the reply. The failure
// flag is shared between this coroutine and the error callback, so it stays valid for whichever of
// them lives longer.
engine::Task<std::optional<bool>> AuthScreen::HasZeroAliens() {
    auto failed = std::make_shared<bool>(false);
    APIManager::OnResult<AlienData> onSuccess = [](const std::shared_ptr<AlienData>&) {};
    APIManager::OnError onError = [failed](const std::string& error) {
        *failed = true;
        ScreenManager::ShowError(error);
    };
    engine::Task<void> fetch = APIManager::FetchAliens(onSuccess, onError);
    co_await fetch;
    // Must come before the storage is read: aliens left from an earlier fetch, or none at all,
    // would otherwise pass for an answer.
    if (*failed) co_return std::nullopt;
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const auto aliens = storage && storage->PlayerData ? storage->PlayerData->GetAlienData() : nullptr;
    // After a fetch without error, missing alien data means the same as an empty list.
    co_return !aliens || aliens->Aliens.empty();
}

engine::Task<void> AuthScreen::Route() {
    const engine::LifetimeToken lifetime = Lifetime();
    // Sent even when no access token is stored; the token is checked only after the wait.
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> info = RequestOnboardingInfo();
    _userDetails = co_await info.BoundTo(lifetime);
    const PlayerOnboardData stored = PlayerOnboardData::LoadPlayerOnboardData();
    if (!stored.AccessToken() || stored.AccessToken()->empty()) {
        OpenPanel(Panel::LoginOptions);
    } else {
        engine::Task<void> route = RouteSignedIn(true);
        co_await route.BoundTo(lifetime);
    }
    engine::Ref<AuthScreen> self(*this);
    if (WebViewSignInManager* manager = WebViewSignInManager::Instance()) {
        // Dropping the earlier subscription first keeps this screen at one, so a sign-in is not
        // handled twice. Subscribing only after the routing above also keeps a sign-in event from
        // starting a second routing while the first still waits.
        manager->WebViewSignInEvent.Unsubscribe(_webViewSignedIn);
        _webViewSignedIn = manager->WebViewSignInEvent.Subscribe([self] {
            if (AuthScreen* screen = self.Get()) screen->OnWebViewSignedIn();
        });
    }
    _routed = true;
}

// Either source is enough to ask for a name. With a stored name and no reply the result is false;
// with a stored name and a reply whose Username is empty it is true, so the server's view wins
// over the local one.
bool AuthScreen::HasNoUsername() const {
    const std::optional<std::string> name = PlayerOnboardData::LoadPlayerOnboardData().Name();
    return !name || name->empty() || (_userDetails && _userDetails->Username.empty());
}

// Route passes true for gameRulesFirst, RouteAfterWebSignIn passes false. _userDetails has to be
// requested before the call, as it is only read here.
engine::Task<void> AuthScreen::RouteSignedIn(bool gameRulesFirst) {
    // What the server already holds decides: a name first, then the onboarding up to the first
    // alien; a player who has it goes on to the tutorial or the main menu.
    if (HasNoUsername()) {
        OpenPanel(Panel::SetUsername);
        co_return;
    }
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Task<std::optional<bool>> zero = HasZeroAliens();
    const std::optional<bool> noAliens = co_await zero.BoundTo(lifetime);
    // Two cases end here: the alien fetch failed, and its error was shown by HasZeroAliens, or the
    // player has aliens but the onboarding reply is missing, and the error kept from that request
    // is shown now. No aliens and no reply is not among them and goes on below.
    if (!noAliens || (!*noAliens && !_userDetails)) {
        // Nothing to route on (the error shows): the sign-in options are a way on.
        if (noAliens && !_userDetailsError.empty()) ScreenManager::ShowError(_userDetailsError);
        OpenPanel(Panel::LoginOptions);
        co_return;
    }
    if (*noAliens) {
        // A missing reply counts as not onboarded.
        const bool onboarded = _userDetails && _userDetails->IsOnboarded;
        // The overlay gets no callback here because the panel opens right away and does not wait
        // for it, unlike in OnClick_MoveToMainMenu.
        if (gameRulesFirst && !onboarded && !TutorialGate::HasTutorialBeenPlayed(TutorialID::GameRules))
            TutorialGate::InstantiateTutorial(TutorialID::GameRules, nullptr);
        // The region too: whether the server holds one, the client cannot tell.
        OpenPanel(GetNextPanel());
    } else {
        OpenMainMenuScreen();
    }
}

// Looks at the stored name alone. RouteSignedIn and ContinueAfterGameRules call it after
// HasNoUsername returned false, so with the name unchanged they get the region.
AuthScreen::Panel AuthScreen::GetNextPanel() {
    const std::optional<std::string> name = PlayerOnboardData::LoadPlayerOnboardData().Name();
    return !name || name->empty() ? Panel::SetUsername : Panel::SetRegion;
}

void AuthScreen::GoToMainMenu(AuthCondition* panel) {
    OpenMainMenuScreen();
    if (panel) panel->SetContinueBtn(true);
}

// Common path of the simple moves. The button goes off before the wait, so a second tap cannot
// send the panel's request twice. It comes on again whether or not the checks passed, so the panel
// is usable when the player returns to it.
engine::Task<void> AuthScreen::GuardedMove(AuthCondition* panel, Panel target) {
    if (!panel) co_return;
    const engine::LifetimeToken lifetime = Lifetime();
    // The panel can go during the wait independently of the raw pointer, so the button is reached
    // through this Ref afterwards.
    engine::Ref<AuthCondition> guarded(*panel);
    panel->SetContinueBtn(false);
    engine::Task<bool> check = panel->AreConditionsMet();
    const bool met = co_await check.BoundTo(lifetime);
    if (met) OpenPanel(target);
    if (AuthCondition* still = guarded.Get()) still->SetContinueBtn(true);
}

engine::Task<void> AuthScreen::OnClick_MoveToSetVerificationCode(AuthCondition* panel) {
    return GuardedMove(panel, Panel::VerificationCodeScreen);
}

engine::Task<void> AuthScreen::OnClick_MoveToSetUserName(AuthCondition* panel) {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Task<void> move = GuardedMove(panel, Panel::SetUsername);
    co_await move.BoundTo(lifetime);
    // GuardedMove returns no result, so the open panel tells whether the checks passed. After a
    // failed check the earlier panel is still open and the attempts stay as they were.
    if (OpenedPanel() == Panel::SetUsername) {
        if (LocalDataStorage* storage = LocalDataStorage::Instance();
            storage && storage->EmailVerificationData)
            storage->EmailVerificationData->ResetAttemptsAndSaveData();
    }
}

engine::Task<void> AuthScreen::OnClick_MoveToSetRegion(AuthCondition* panel) {
    return GuardedMove(panel, Panel::SetRegion);
}

engine::Task<void> AuthScreen::OnClick_MoveToSetReferral(AuthCondition* panel) {
    // Only the exact text "true" leads to the referral panel; an unset value, "false" or "True"
    // goes to the first alien. It is read at the tap, before the panel's checks run.
    const bool canApply =
        PlayerOnboardData::LoadPlayerOnboardData().CanApplyReferrer().value_or("") == "true";
    return GuardedMove(panel, canApply ? Panel::ReferralCode : Panel::SelectFirstAlien);
}

engine::Task<void> AuthScreen::OnClick_MoveToConfirmReferralSent(AuthCondition* panel) {
    return GuardedMove(panel, Panel::ReferralCodeConfirm);
}

// Works in two stages: the panel's own request, then the hand-off. _handOffPending marks that the
// first stage is done, so a later tap can resume at the second.
engine::Task<void> AuthScreen::OnClick_MoveToMainMenu(AuthCondition* panel) {
    if (!panel) co_return;
    const engine::LifetimeToken lifetime = Lifetime();
    panel->SetContinueBtn(false);
    // Both parts matter: a different panel has not sent its own request yet and must run its
    // checks.
    if (_handOffPending && _lastAuthCondition == panel) {
        // The panel's request went through already; only what failed after it runs again.
        engine::Task<void> retry = ContinueAfterGameRules();
        co_await retry.BoundTo(lifetime);
        co_return;
    }
    engine::Task<bool> check = panel->AreConditionsMet();
    if (!co_await check.BoundTo(lifetime)) {
        panel->SetContinueBtn(true);
        co_return;
    }
    // Kept because the hand-off can continue from the overlay's callback, after this coroutine
    // ended, and still has to switch this panel's button.
    _lastAuthCondition = panel;
    _handOffPending = true;
    // The reset has to come before the request below: the reply's callback writes
    // IsTutorialOnboarded into the new record, and the other order would throw that flag away.
    if (LocalDataStorage* storage = LocalDataStorage::Instance()) {
        engine::Debug::Log("[TutorialManager] Reseting tutorial");
        storage->TutorialsCompleted = std::make_shared<TutorialsCompleted>();
    }
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> info = RequestOnboardingInfo();
    _userDetails = co_await info.BoundTo(lifetime);
    // The reply has just set this flag; an onboarded player skips the overlay and continues at
    // once.
    if (IsTutorialOnboarded()) {
        ShowSplashOnNextAction(TutorialID::GameRules);
        co_return;
    }
    engine::Ref<AuthScreen> self(*this);
    const bool waiting = TutorialGate::InstantiateTutorial(TutorialID::GameRules, [self](TutorialID id) {
        if (AuthScreen* screen = self.Get()) screen->ShowSplashOnNextAction(id);
    });
    // No overlay to wait for: go on, so the player is never left without a way forward.
    if (!waiting) ShowSplashOnNextAction(TutorialID::GameRules);
}

// The tutorial id plays no part: the overlay's callback and the direct calls lead to the same
// continuation.
void AuthScreen::ShowSplashOnNextAction(TutorialID) { engine::DropResult(ContinueAfterGameRules()); }

// Second stage of the hand-off. _handOffPending stays set only when the alien fetch fails.
// Example: the fetch gives no value, the button comes on, the next tap on the same panel comes
// straight back here, the fetch now gives false, and the main menu opens.
engine::Task<void> AuthScreen::ContinueAfterGameRules() {
    const engine::LifetimeToken lifetime = Lifetime();
    if (HasNoUsername()) {
        // The flow goes back to an earlier panel, so the last one has to run its checks again when
        // the player reaches it.
        _handOffPending = false;
        OpenPanel(Panel::SetUsername);
        if (AuthCondition* last = _lastAuthCondition.Get()) last->SetContinueBtn(true);
        co_return;
    }
    engine::Task<std::optional<bool>> zero = HasZeroAliens();
    const std::optional<bool> noAliens = co_await zero.BoundTo(lifetime);
    if (!noAliens) {
        // The error shows; the continue button tries the alien fetch again, and only that.
        if (AuthCondition* last = _lastAuthCondition.Get()) last->SetContinueBtn(true);
        co_return;
    }
    _handOffPending = false;
    if (*noAliens) {
        // The button is enabled after the move because the player will come back to this panel at
        // the end of the onboarding.
        OpenPanel(GetNextPanel());
        if (AuthCondition* last = _lastAuthCondition.Get()) last->SetContinueBtn(true);
    } else if (AuthCondition* last = _lastAuthCondition.Get()) {
        // The hand-off itself: the last panel's request is not sent again.
        last->SetContinueBtn(false);
        OpenMainMenuScreen();
    }
}

// The short way to the menu: unlike OnClick_MoveToMainMenu it neither resets the tutorial record
// nor fetches the onboarding information or the aliens. After success the button stays off.
engine::Task<void> AuthScreen::OnClick_GoToMainMenu(AuthCondition* panel) {
    if (!panel) co_return;
    const engine::LifetimeToken lifetime = Lifetime();
    panel->SetContinueBtn(false);
    engine::Task<bool> check = panel->AreConditionsMet();
    if (!co_await check.BoundTo(lifetime)) {
        panel->SetContinueBtn(true);
        co_return;
    }
    OpenMainMenuScreen();
}

// With a verified e-mail the flow goes on directly at the end; otherwise it goes on when the
// canvas runs the callback it was given.
void AuthScreen::OpenMainMenuScreen() {
    auto* canvas = engine::GameObject::FindFirstObjectByType<MenuCanvasController>();
    const bool verified = PlayerOnboardData::LoadPlayerOnboardData().IsEmailVerified();
    engine::Ref<AuthScreen> self(*this);
    if (canvas) {
        canvas->ShowEmailVerification(verified, [self] {
            if (AuthScreen* screen = self.Get()) engine::DropResult(screen->OpenRelevantMenu());
        });
    }
    if (verified) engine::DropResult(OpenRelevantMenu());
}

engine::Task<void> AuthScreen::OpenRelevantMenu() {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Debug::Log(LOG_OPEN_RELEVANT_MENU);
    // A reply kept from an earlier step is reused. When none is kept, the new request also
    // refreshes the flag tested next.
    if (!_userDetails) {
        engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> info = RequestOnboardingInfo();
        _userDetails = co_await info.BoundTo(lifetime);
    }
    if (IsTutorialOnboarded()) {
        CloseScreen();
        co_return;
    }
    engine::Debug::Log(LOG_NOT_PLAYED);
    // Worked out before DestroyScreen, so that no member is read once the screen is being taken
    // down. A missing reply counts as no username and leads to a new sign-in screen.
    const bool noUsername = !_userDetails || _userDetails->Username.empty();
    DestroyScreen();
    if (noUsername) {
        engine::Debug::Log(LOG_NO_USERNAME);
        if (auto* canvas = engine::GameObject::FindFirstObjectByType<MenuCanvasController>())
            canvas->ShowScreen(vxc::GameScreenType::Auth);
    } else if (LoadSceneManager* scenes = LoadSceneManager::Instance()) {
        scenes->GoBootToTutorial();
    }
}

void AuthScreen::OnWebViewSignedIn() {
    // The locally stored flag decides here; an onboarded player skips the name and alien checks.
    if (IsPlayerOnboarded()) {
        engine::DropResult(OpenRelevantMenu());
    } else {
        engine::DropResult(RouteAfterWebSignIn());
    }
}

engine::Task<void> AuthScreen::RouteAfterWebSignIn() {
    // A returning player signs in too: the onboarding resumes where the server has it.
    const engine::LifetimeToken lifetime = Lifetime();
    // The reply from the start was requested before this sign-in, so it is replaced before the
    // routing relies on it.
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> info = RequestOnboardingInfo();
    _userDetails = co_await info.BoundTo(lifetime);
    // False leaves the game rules out here; OnClick_MoveToMainMenu still shows them at the end of
    // the onboarding if they are due.
    engine::Task<void> route = RouteSignedIn(false);
    co_await route.BoundTo(lifetime);
}

void AuthScreen::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& screen = root.AddComponent<AuthScreen>();
        screen.GameScreenType = vxc::GameScreenType::Auth;
        engine::Ref<AuthScreen> target(screen);
        // Relies on the enum running from 0 to 10 without gaps and on VerificationCodeScreen being
        // last; a panel added behind it needs a new bound. The objects start inactive, so nothing
        // shows until the routing opens one.
        for (int value = 0; value <= static_cast<int>(P::VerificationCodeScreen); ++value) {
            const auto panel = static_cast<P>(value);
            auto& object = engine::GameObject::Create(PanelName(panel), &root, true);
            object.SetActive(false);
            screen.SetPanel(panel, &object);
        }
        // The lookups from here on dereference the entries, so the loop above must have filled
        // them.
        auto& options = *screen._panels[P::LoginOptions];
        // Wraps a member function as a click handler that looks the screen up on each click. It
        // takes only void operations without arguments, so the moves that return a task do not
        // fit.
        auto bind = [target](void (AuthScreen::*operation)()) {
            return [target, operation] {
                if (AuthScreen* self = target.Get()) (self->*operation)();
            };
        };
        auto option = [&options](const char* name, const char* label, std::function<void()> onClick) {
            auto& button = ScreenTemplates::AddButton(options, name, label, std::move(onClick));
            auto& highlight = button.gameObject().AddComponent<AuthButtonHighlight>();
            highlight.SetButtonGraphic(&button.gameObject());
            highlight.SetScales({1.0f, 1.0f}, {AuthButtonHighlight::DEFAULT_HIGHLIGHTED_SCALE,
                                               AuthButtonHighlight::DEFAULT_HIGHLIGHTED_SCALE});
        };
        option("EmailLoginButton", "LOG IN WITH E-MAIL", bind(&AuthScreen::OnClick_LoginWithEmail));
        option("NewAccountButton", "CREATE ACCOUNT", bind(&AuthScreen::OnClick_NewAccount));
        option("TwitterButton", "TWITTER", bind(&AuthScreen::OnClick_RequestLoginWithTwitter));
        option("TelegramButton", "TELEGRAM", bind(&AuthScreen::OnClick_RequestLoginWithTelegram));
        // A notice with no logic of its own: where to go from here.
        auto& exists = *screen._panels[P::AccountExists];
        ScreenTemplates::AddText(exists, "Text", ACCOUNT_EXISTS_TEXT);
        ScreenTemplates::AddButton(exists, "LoginButton", "LOG IN",
                                   bind(&AuthScreen::OnClick_LoginWithEmail));
        ScreenTemplates::AddButton(exists, "BackButton", "BACK", bind(&AuthScreen::OnClick_LoginOptions));
        // Each Build fills one panel's object and gets the screen as well. SplashScreens has no
        // builder here and stays an empty object.
        EmailLoginAccountPanel::Build(*screen._panels[P::LoginWithEmail], screen);
        CreateAccountPanel::Build(*screen._panels[P::NewAccount], screen);
        SetVerificationPanel::Build(*screen._panels[P::VerificationCodeScreen], screen);
        SetUsernamePanel::Build(*screen._panels[P::SetUsername], screen);
        SetRegionPanel::Build(*screen._panels[P::SetRegion], screen);
        SetReferralCode::Build(*screen._panels[P::ReferralCode], screen);
        ReferralCompletedPopup::Build(*screen._panels[P::ReferralCodeConfirm], screen);
        SetFirstAlienPanel::Build(*screen._panels[P::SelectFirstAlien], screen);
        return root;
    });
}

}  // namespace vxc
