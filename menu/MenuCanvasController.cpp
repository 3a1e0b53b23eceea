/*
 * Signs the player in when the menu scene starts and builds the menu screens from named templates.
 * Sign-in work goes through one turn, a flag with a queue behind it, so a handed-over token and
 * the automatic sign-in take their requests one after the other. A hand-over ends by starting the
 * automatic sign-in, whose onboarding reply passes through the e-mail, game-rules and tutorial
 * gates to a screen or scene. Callbacks given to requests, popups and tutorials hold a Ref to the
 * canvas and do nothing once it is gone. The sign-in requests that fail or throw lead to the Auth
 * screen.
 */
#include "menu/MenuCanvasController.h"

#include <exception>
#include <optional>
#include <utility>

#include "client/api/APIManager.h"
#include "core/flow/LoadSceneManager.h"
#include "core/persistence/RefreshTokenData.h"
#include "core/records/PlayerOnboardData.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/AuthEvents.h"
#include "core/state/DataEvents.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/TutorialsCompleted.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Templates.h"
#include "menu/EmailVerificationPrompt.h"
#include "menu/TutorialGate.h"

namespace vxc {
namespace {

using T = GameScreenType;

// The two bounds are compared and counted through as integers, so a kind gets a template only if
// its enum value lies between them.
constexpr T FIRST_SCREEN = T::MainMenu;
constexpr T LAST_SCREEN = T::AccountLink;

bool IsScreen(T type) {
    return static_cast<int>(type) >= static_cast<int>(FIRST_SCREEN) &&
           static_cast<int>(type) <= static_cast<int>(LAST_SCREEN);
}

// Null when there is no storage, no player data or no record. A non-null record can still be
// signed out, because a refused token leaves an empty record in place; callers therefore test its
// fields too.
std::shared_ptr<PlayerOnboardData> HeldAccount() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage == nullptr || !storage->PlayerData) return nullptr;
    return storage->PlayerData->GetPlayerOnboardData();
}

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// Gives each kind in the range an entry, so GetRelevantScreen works without any set-up;
// SetScreenTemplate then replaces single entries.
MenuCanvasController::MenuCanvasController() {
    for (int kind = static_cast<int>(FIRST_SCREEN); kind <= static_cast<int>(LAST_SCREEN); ++kind) {
        _screenTemplates[static_cast<T>(kind)] = ScreenTemplates::DefaultScreenTemplate(static_cast<T>(kind));
    }
}

void MenuCanvasController::SetScreenTemplate(GameScreenType gameScreenType, std::string templateName) {
    // A kind outside the range is ignored, which keeps GetRelevantScreen returning null for it.
    if (IsScreen(gameScreenType)) _screenTemplates[gameScreenType] = std::move(templateName);
}

// Null when the kind has no entry, when the template gives no object, or when that object carries
// no BaseScreen.
BaseScreen* MenuCanvasController::GetRelevantScreen(GameScreenType gameScreenType) {
    auto found = _screenTemplates.find(gameScreenType);
    if (found == _screenTemplates.end()) return nullptr;
    engine::GameObject* object = engine::Templates::Instantiate(found->second, &SpawnTransform());
    if (!object) return nullptr;
    auto* screen = object->GetComponent<BaseScreen>();
    if (!screen) {
        engine::Debug::LogError("[MenuCanvasController] GetRelevantScreen: the template '" + found->second +
                                "' holds no screen");
        // Without this the object would stay under the spawn transform with nobody holding it.
        engine::Object::Destroy(object);
    }
    return screen;
}

// Each answer is one step back, so repeated closing walks a chain: EggInsert gives LuckyWheel,
// then Shop, then MainMenu, then None.
GameScreenType MenuCanvasController::GetActiveGameScreen(GameScreenType gameScreenType) {
    switch (gameScreenType) {
        case T::Leaderboard:
        case T::MyAliens:
        case T::EquippingOne:
        case T::WaitingForOpponent:
        case T::EquippingTwo:
        case T::Auth:
        case T::Profile:
        case T::SeasonPass:
        case T::DailyTasks:
        case T::ChooseMode:
        case T::SettingsScreen:
        case T::Shop:
        case T::AccountLink:
            return T::MainMenu;
        case T::Matchmaking:
        case T::AcceptGame:
        case T::AvailableAliens:
            return T::ChooseMode;
        case T::Incubator:
            return T::MyAliens;
        case T::BattleArenaLeaderboard:
            return T::AvailableAliens;
        case T::GameRules:
            return T::SettingsScreen;
        case T::LuckyWheel:
            return T::Shop;
        case T::EggInsert:
            return T::LuckyWheel;
        case T::Transmute:
            return T::SkillTree;
        // MainMenu and SkillTree end their chains here. A newly added kind also lands here until
        // it gets a case of its own.
        default:
            return T::None;
    }
}

void MenuCanvasController::ShowScreen(GameScreenType gameScreenType) { ShowGameScreen(gameScreenType); }

void MenuCanvasController::ShowEmailVerification(bool isVerified, std::function<void()> action) {
    if (isVerified) return;
    engine::GameObject* object = engine::Templates::Instantiate(_emailVerificationPopup, &SpawnTransform());
    auto* popup = object ? object->GetComponent<EmailVerificationPrompt>() : nullptr;
    if (!popup) {
        // No way to verify here: the sign-in screen is where the player can go on.
        engine::Debug::LogError(LOG_NO_VERIFICATION_POPUP);
        // The template may have produced an object that merely lacks the prompt component; it is
        // removed before the sign-in screen opens.
        if (object) engine::Object::Destroy(object);
        ShowScreen(T::Auth);
        return;
    }
    popup->Init(std::move(action));
}

void MenuCanvasController::Start() {
    BaseCanvasController::Start();
    // Subscribed before any sign-in starts, so that the account changes those runs cause are
    // stored as well. A null account deletes the stored record.
    _saveAccount = engine::Subscription(DataEvents::OnPlayerOnboardedDataChanged,
                                        [](const std::shared_ptr<PlayerOnboardData>& account) {
                                            if (account) {
                                                PlayerOnboardData::SavePlayerOnboardData(*account);
                                            } else {
                                                PlayerOnboardData::DeletePlayerOnboardData();
                                            }
                                        });
    _handOver = engine::Subscription(AuthEvents::OnReceivedRefreshToken, [this](const std::string& token) {
        engine::DropResult(OnReceivedRefreshToken(token));
    });
    // The timer and a stored token can both start a run. If the token's request takes 3 s, the
    // timer's run queues at 1 s and gets the turn at 3 s, and the hand-over's own automatic
    // sign-in lines up behind it if that run is still going.
    StartCoroutine(AutoLoginAfterDelay());
    const RefreshTokenData handedOver = RefreshTokenData::LoadRefreshTokenData();
    if (!handedOver.RefreshToken.empty()) engine::DropResult(OnReceivedRefreshToken(handedOver.RefreshToken));
}

void MenuCanvasController::OnDestroy() {
    // The hand-over callback captures this directly, so its subscription has to end before the
    // canvas does.
    _saveAccount.Reset();
    _handOver.Reset();
    BaseCanvasController::OnDestroy();
}

engine::Routine MenuCanvasController::AutoLoginAfterDelay() {
    co_await engine::WaitForSecondsRealtime(AUTO_LOGIN_DELAY_SECONDS);
    engine::DropResult(TryAutoLogin());
}

// Hands out the turn: a completed task when it is free, otherwise a task that ReleaseSignInTurn
// completes in arrival order. Each acquired turn needs exactly one release, or the later runs wait
// forever.
engine::Task<void> MenuCanvasController::AcquireSignInTurn() {
    if (!_signInRunning) {
        _signInRunning = true;
        return engine::Task<void>::FromResult();
    }
    _waitingRuns.emplace_back();
    return _waitingRuns.back().GetTask();
}

// The flag stays set while the turn moves between runs. With A running and B and C waiting, A's
// release resumes B, B's resumes C, and C's finds the queue empty and clears the flag.
void MenuCanvasController::ReleaseSignInTurn() {
    if (_waitingRuns.empty()) {
        _signInRunning = false;
        return;
    }
    // The turn passes straight to the next run; it resumes inline.
    engine::TaskCompletionSource<void> next = std::move(_waitingRuns.front());
    // Removed before it is completed, because the resumed run can release the turn or queue
    // another run and so change the deque inside SetResult.
    _waitingRuns.pop_front();
    next.SetResult();
}

engine::Task<void> MenuCanvasController::OnReceivedRefreshToken(std::string refreshToken) {
    // At most one hand-over per canvas.
    _handOver.Reset();
    if (refreshToken.empty()) engine::Debug::Log(LOG_EMPTY_REFRESH_TOKEN);
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Task<void> turn = AcquireSignInTurn();
    co_await turn.BoundTo(lifetime);
    std::exception_ptr fault;
    bool attempted = false;
    // Read only after the turn has come: the run waited for may have signed the player in
    // meanwhile.
    const std::shared_ptr<PlayerOnboardData> account = HeldAccount();
    // With an access token held, attempted and fault both stay unset, so no automatic sign-in
    // follows either.
    if (account && HasText(account->AccessToken())) {
        engine::Debug::Log(LOG_ALREADY_LOGGED_IN);
    } else {
        try {
            engine::Task<void> handOver = RunHandOver(refreshToken);
            co_await handOver.BoundTo(lifetime);
            // Says that the request ended without an exception, not that the server accepted the
            // token; both outcomes go on to the automatic sign-in.
            attempted = true;
        } catch (...) {
            fault = std::current_exception();
        }
    }
    // Released before TryAutoLogin is awaited below, since that method takes a turn itself and
    // would otherwise wait for this one forever.
    ReleaseSignInTurn();
    // Auth opened here may be brief: the automatic sign-in that follows closes it again before
    // trying the stored account.
    if (fault) {
        engine::Debug::LogError("[MenuCanvasController] OnReceivedRefreshToken: " +
                                BaseService::FaultMessage(fault));
        ShowScreen(T::Auth);
    }
    if (attempted || fault) {
        engine::Task<void> autoLogin = TryAutoLogin();
        co_await autoLogin.BoundTo(lifetime);
    }
}

engine::Task<void> MenuCanvasController::RunHandOver(std::string refreshToken) {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<MenuCanvasController> self(*this);
    // Named, not temporaries of the awaited expression: the compiler mishandles those.
    APIManager::OnResult<PlayerOnboardData> onSuccess = [self](const std::shared_ptr<PlayerOnboardData>&) {
        if (MenuCanvasController* canvas = self.Get()) canvas->OnLoginWithRefreshTokenSuccess();
    };
    APIManager::OnError onError = [self, refreshToken](const std::string& error) {
        if (MenuCanvasController* canvas = self.Get())
            canvas->OnUserDetailsError(error, TokenSource::HandOver, refreshToken);
    };
    // Kept instead of leaving at once, so that the token is deleted on failure too; it is rethrown
    // afterwards for OnReceivedRefreshToken to log.
    std::exception_ptr fault;
    try {
        engine::Task<std::shared_ptr<PlayerOnboardData>> login = APIManager::LoginWithRefreshToken(
            refreshToken, engine::DeviceClock::UtcNow(), std::move(onSuccess), std::move(onError));
        co_await login.BoundTo(lifetime);
    } catch (...) {
        fault = std::current_exception();
    }
    // Tried once, whatever came of it: a stale token must not sign the player out at every start.
    RefreshTokenData::DeleteRefreshTokenData();
    if (fault) std::rethrow_exception(fault);
}

void MenuCanvasController::OnLoginWithRefreshTokenSuccess() {
    RefreshTokenData::DeleteRefreshTokenData();
    engine::Ref<MenuCanvasController> self(*this);
    // Started without being awaited, so the hand-over's turn does not wait for this fetch; its
    // errors come back through the callback alone.
    engine::DropResult(APIManager::GetEverythingAfterLogin(nullptr, [self](const std::string& error) {
        if (MenuCanvasController* canvas = self.Get()) canvas->OnGetEverythingAfterLoginError(error);
    }));
}

// Wraps RunAutoLogin in a turn. An exception from the run is kept until the turn is released, so a
// failed run cannot block those waiting, and then leads to Auth.
engine::Task<void> MenuCanvasController::TryAutoLogin() {
    const engine::LifetimeToken lifetime = Lifetime();
    engine::Task<void> turn = AcquireSignInTurn();
    co_await turn.BoundTo(lifetime);
    std::exception_ptr fault;
    try {
        engine::Task<void> run = RunAutoLogin();
        co_await run.BoundTo(lifetime);
    } catch (...) {
        fault = std::current_exception();
    }
    ReleaseSignInTurn();
    if (fault) {
        engine::Debug::LogError("[MenuCanvasController] TryAutoLogin: " + BaseService::FaultMessage(fault));
        ShowScreen(T::Auth);
    }
}

// Makes three requests in order: account details for the stored token, then the player's other
// data, then the onboarding info. Each needs the one before it to succeed.
engine::Task<void> MenuCanvasController::RunAutoLogin() {
    // Ends a queued run that has become needless because an earlier one already reached the main
    // menu.
    if (IsMainMenuActive()) co_return;
    DestroyGameScreen(T::Auth);

    const std::string refreshToken = PlayerOnboardData::LoadPlayerOnboardData().RefreshToken().value_or("");
    if (refreshToken.empty()) {
        ShowScreen(T::Auth);
        co_return;
    }

    const engine::LifetimeToken lifetime = Lifetime();
    engine::Ref<MenuCanvasController> self(*this);
    // The callbacks and tasks are named, not temporaries of the awaited expressions: the compiler
    // mishandles those.
    const APIManager::OnError onUserDetailsError = [self, refreshToken](const std::string& error) {
        if (MenuCanvasController* canvas = self.Get())
            canvas->OnUserDetailsError(error, TokenSource::StoredAccount, refreshToken);
    };
    const APIManager::OnError onEverythingError = [self](const std::string& error) {
        if (MenuCanvasController* canvas = self.Get()) canvas->OnGetEverythingAfterLoginError(error);
    };
    const APIManager::OnResult<UserOnboardingInfoResponse> onUserDetails =
        [self](const std::shared_ptr<UserOnboardingInfoResponse>& reply) {
            MenuCanvasController* canvas = self.Get();
            if (canvas && reply) canvas->OnGetUserDetailsSuccess(*reply);
        };

    engine::Task<std::shared_ptr<PlayerOnboardData>> detailsTask = APIManager::GetDetailsWithRefreshToken(
        refreshToken, engine::DeviceClock::UtcNow(), nullptr, onUserDetailsError);
    const std::shared_ptr<PlayerOnboardData> details = co_await detailsTask.BoundTo(lifetime);
    // The details reply only shows that the request succeeded; the flag itself is read from the
    // held account. No reply, no account and an unset flag all count as not onboarded and lead to
    // Auth.
    std::optional<bool> onboarded;
    if (details) {
        if (const std::shared_ptr<PlayerOnboardData> account = HeldAccount())
            onboarded = account->Onboarded();
    }
    if (!onboarded.value_or(false)) {
        ShowScreen(T::Auth);
        co_return;
    }

    engine::Task<bool> everythingTask = APIManager::GetEverythingAfterLogin(nullptr, onEverythingError);
    const bool refreshed = co_await everythingTask.BoundTo(lifetime);
    if (!refreshed) {
        ShowScreen(T::Auth);
        co_return;
    }

    // Cleared so that UserDetails() does not show an earlier reply while this request runs. The
    // gates are driven by the onUserDetails callback, which passes on the reply itself and does
    // not read this field.
    _userDetails.reset();
    engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> onboardingTask =
        APIManager::GetOnboardingInfo(onUserDetails, onUserDetailsError);
    std::shared_ptr<UserOnboardingInfoResponse> reply = co_await onboardingTask.BoundTo(lifetime);
    _userDetails = std::move(reply);
}

void MenuCanvasController::OnUserDetailsError(const std::string& errorMessage, TokenSource source,
                                              const std::string& token) {
    // Only the server's refusal of the token signs the player out; a handed-over token only
    // when it is the stored account's own.
    if (BaseService::CurrentFailureKind() == FailureKind::Refused) {
        const std::string stored = PlayerOnboardData::LoadPlayerOnboardData().RefreshToken().value_or("");
        // With "A" stored, a refused hand-over of "B" keeps the account and a refused "A" clears
        // it. The empty test stops an empty token from matching an empty stored one.
        const bool ownToken = source == TokenSource::StoredAccount || (!token.empty() && token == stored);
        LocalDataStorage* storage = LocalDataStorage::Instance();
        if (ownToken && storage != nullptr && storage->PlayerData)
            storage->PlayerData->SetPlayerOnboardData(std::make_shared<PlayerOnboardData>());
    }
    ShowScreen(T::Auth);
    ScreenManager::ShowError(errorMessage);
}

// Shows the text only. In the automatic sign-in, RunAutoLogin opens Auth itself when the fetch
// returns false.
void MenuCanvasController::OnGetEverythingAfterLoginError(const std::string& errorMessage) {
    ScreenManager::ShowError(errorMessage);
}

// Four cases: with a username, a verified player goes straight on and an unverified one gets the
// popup; without one, an unverified player goes to Auth here, and a verified one gets there
// through OnAfterSuccessLogin.
void MenuCanvasController::OnGetUserDetailsSuccess(const UserOnboardingInfoResponse& reply) {
    const std::shared_ptr<PlayerOnboardData> account = HeldAccount();
    const bool isVerified = account && account->IsEmailVerified();
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Set before the gates run, because both later gates read this flag back from the storage.
    if (storage != nullptr && storage->TutorialsCompleted)
        storage->TutorialsCompleted->IsTutorialOnboarded = reply.IsOnboarded;

    // The popup and the tutorial call back after this method has returned, so they share a copy
    // instead of the caller's reference.
    auto kept = std::make_shared<const UserOnboardingInfoResponse>(reply);
    if (!reply.Username.empty()) {
        engine::Ref<MenuCanvasController> self(*this);
        ShowEmailVerification(isVerified, [self, kept] {
            if (MenuCanvasController* canvas = self.Get()) canvas->ShowGameRulesInTutorial(kept);
        });
    } else if (!isVerified) {
        // Neither gate can go on without a username: the sign-in screen asks for it.
        ShowScreen(T::Auth);
        return;
    }
    // Uses the value read at the top, so either the popup's action or this call continues, not
    // both.
    if (isVerified) ShowGameRulesInTutorial(kept);
}

void MenuCanvasController::ShowGameRulesInTutorial(std::shared_ptr<const UserOnboardingInfoResponse> reply) {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const bool onboarded =
        storage != nullptr && storage->TutorialsCompleted && storage->TutorialsCompleted->IsTutorialOnboarded;
    // Either sign is enough to skip the overlay. A missing storage counts as not onboarded, which
    // leaves the decision to the played check.
    if (onboarded || TutorialGate::HasTutorialBeenPlayed(TutorialID::GameRules)) {
        OnAfterSuccessLogin(*reply);
        return;
    }
    engine::Ref<MenuCanvasController> self(*this);
    _tutorialEndAction = [self, reply](TutorialID) {
        if (MenuCanvasController* canvas = self.Get()) canvas->OnAfterSuccessLogin(*reply);
    };
    if (!TutorialGate::InstantiateTutorial(TutorialID::GameRules, _tutorialEndAction)) {
        // No overlay to wait for: the player must still get a screen.
        _tutorialEndAction = nullptr;
        OnAfterSuccessLogin(*reply);
    }
}

void MenuCanvasController::OnAfterSuccessLogin(const UserOnboardingInfoResponse& reply) {
    if (reply.Username.empty()) {
        ShowScreen(T::Auth);
        return;
    }
    LocalDataStorage* storage = LocalDataStorage::Instance();
    const bool onboarded =
        storage != nullptr && storage->TutorialsCompleted && storage->TutorialsCompleted->IsTutorialOnboarded;
    // A player who is not onboarded but has played BoonSecond goes to the main menu, as does one
    // for whom no scene manager exists.
    if (!onboarded && !TutorialGate::HasTutorialBeenPlayed(TutorialID::BoonSecond)) {
        if (LoadSceneManager* scenes = LoadSceneManager::Instance()) {
            scenes->GoBootToTutorial();
            return;
        }
    }
    ShowScreen(T::MainMenu);
}

// A main menu already marked for destruction, by itself or through its object, does not count;
// otherwise a sign-in run would stop early and leave the player without a screen.
bool MenuCanvasController::IsMainMenuActive() const {
    ScreenManager* screens = ScreenManager::Instance();
    if (screens == nullptr) return false;
    BaseScreen* active = screens->ActiveGameScreen();
    return active != nullptr && !active->IsDestroyRequested() && !active->gameObject().IsDestroyRequested() &&
           active->GameScreenType == T::MainMenu;
}

void MenuCanvasController::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Canvas", &holder, true);
        auto& controller = root.AddComponent<MenuCanvasController>();
        // The spawn object is set while the canvas is being built, so it is there before the first
        // screen or popup needs a parent.
        controller.SetSpawnTransform(&engine::GameObject::Create("Spawn", &root, true));
        return root;
    });
}

}  // namespace vxc
