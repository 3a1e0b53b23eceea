/*
 * Gives the client one static front for its server calls. The first request loads the settings,
 * builds fourteen services on the same base URL, mocking flag and transport, and keeps them in a
 * function-local static that later requests reuse. Each request method then picks its service,
 * moves its arguments on and returns the service's own task. A service that needs data owned by
 * another gets a lambda that comes back through these static methods, so the services are not
 * handed pointers to one another. Set-up also fills the hook tables through which other layers
 * reach these calls. A failed set-up is remembered and thrown again on later requests.
 */
#include "client/api/APIManager.h"

#include <chrono>
#include <string>
#include <utility>

#include "client/services/HttpTransport.h"
#include "core/assets/VXCSettings.h"
#include "core/common/ServerCallHooks.h"
#include "core/timers/TimerServerCalls.h"
#include "platform/http/HttpClient.h"

namespace vxc {

namespace {

// A non-positive time-out would let an attempt hang: the default holds instead.
std::chrono::milliseconds TimeOut(double seconds, std::chrono::milliseconds fallback) {
    // Written as a negated "greater than" instead of "<= 0" so that NaN also takes the fallback:
    // ordered comparisons with NaN are false, and converting NaN to an integer in the cast below
    // would be undefined behaviour.
    if (!(seconds > 0)) return fallback;
    // The cast cuts off the fraction, so adding 0.5 first rounds to the nearest millisecond:
    // 1.2346 s becomes 1234.6 + 0.5 = 1235.1 and ends as 1235 ms, where a bare cast would give
    // 1234.
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

// Turns the two settings, given in seconds as floating-point numbers, into the client's
// millisecond options. Each value falls back on its own, so a bad connect time-out does not
// discard a good total time-out.
platform::http::HttpClientOptions RequestTimeOuts(const VXCSettings& settings) {
    // A default-constructed options object is the source of the fallbacks, so the default
    // durations stay in one place, the HTTP client, and are not repeated here.
    const platform::http::HttpClientOptions defaults;
    // The braces fill the options by position: connect time-out first, total time-out second. Both
    // are milliseconds, so swapping them would still compile and would silently exchange the two
    // limits.
    return {TimeOut(settings.RequestConnectTimeoutSeconds(), defaults.connectTimeout),
            TimeOut(settings.RequestTimeoutSeconds(), defaults.totalTimeout)};
}

}  // namespace

// Holds the one owning pointer to the services. As a function-local static it is created on first
// use, so it does not depend on the initialisation order of other globals. It returns a reference
// because SetUp assigns through it and Close resets through it. Null means that no set-up has
// completed since the start or since the last Close.
std::unique_ptr<APIManager::State>& APIManager::Built() {
    static std::unique_ptr<State> state;
    return state;
}

// Keeps the exception of a failed set-up, or null when none has failed. SetUp reads it before
// trying again and ResetForTesting is the place that empties it; Close leaves it alone.
std::exception_ptr& APIManager::SetUpError() {
    static std::exception_ptr error;
    return error;
}

// Returns the services, building them on the first call. The order is: a built state wins, then a
// remembered failure is thrown again, and only then is the work done. The request methods below
// are plain functions and not coroutines, so an exception from here leaves the request call
// itself, before a task exists, and does not arrive through onError. No lock guards the check and
// the build, so callers must not race through the first request.
const APIManager::State& APIManager::SetUp() {
    if (Built()) return *Built();
    // Makes a failure final: if loading the settings throws on the first request, the second and
    // the hundredth request throw that same exception without loading them again. Without this
    // line every request would repeat the whole failing set-up.
    if (SetUpError()) std::rethrow_exception(SetUpError());
    try {
        const VXCSettings settings = VXCSettings::Load();
        const std::string baseUrl = settings.GetCurrentAPIEndpoint();
        const bool mocking = settings.EnableAPIMocking();
        // One transport, carrying the time-outs from the settings, is passed to all fourteen
        // services below, so a change to the time-outs reaches every kind of request. They are
        // read once here; a settings change afterwards has no effect until the state is closed and
        // built again.
        const HttpTransport transport = MakeHttpTransport(RequestTimeOuts(settings));

        // The services are gathered in a local object and published only when the last one exists.
        // If a constructor throws halfway, this pointer destroys those already made and Built()
        // stays null, so nobody can see a half-filled state.
        auto state = std::make_unique<State>();
        // The lambdas name static methods and not service objects, because the services they lead
        // to, such as the alien inventory and the common service, do not exist yet at this point.
        // They look them up through SetUp when they run. They must therefore not run inside a
        // service constructor: Built() is still null then, and SetUp would start over from within
        // itself. DropResult adapts the calls whose task carries a value; those that already
        // return Task<void> are passed on as they are.
        state->_onboardingService = std::make_unique<OnboardingService>(
            baseUrl, mocking, transport,
            OnboardingService::Refreshes{
                [] { return FetchAliens(); }, [] { return engine::DropResult(GetTimerVariables()); },
                [] { return engine::DropResult(GetDailyTasks()); }, [] { return GetBattleArenaData(); }});
        // The after-login steps are matched by position, and many of them have the same shape, a
        // call without arguments that returns a task. Exchanging two of those lines would compile
        // and quietly run the wrong request in a slot, so check the order against the
        // AfterLoginSteps declaration when adding or moving one. Unlike the other services, this
        // one also takes the deep-link schema from the settings.
        state->_registrationService = std::make_unique<RegistrationService>(
            baseUrl, mocking, transport, settings.DeepLinkSchema(),
            RegistrationService::AfterLoginSteps{
                [] { return FetchAliens(); }, [] { return FetchEggs(); },
                [] { return engine::DropResult(GetTimerVariables()); },
                [] { return engine::DropResult(GetDailyTasks()); }, [] { return GetBattleArenaData(); },
                [] { return GetShop(); }, [] { return GetShopCoinPacks(); },
                [](int page, int pageSize, std::string next) {
                    // The ordinary leaderboard returns its data in the task, so the result has to
                    // be dropped to fit a step without one. The arena leaderboard further down
                    // returns Task<void> and needs no adapter.
                    return engine::DropResult(GetLeaderboard(page, pageSize, std::move(next)));
                },
                [] { return engine::DropResult(GetProfile()); },
                [](int page, int pageSize, std::string next) {
                    // The cursor string belongs to the lambda, which took it by value, so it can
                    // be moved on. The two page numbers are plain integers and are simply passed.
                    return GetBattleArenaLeaderboard(page, pageSize, std::move(next));
                },
                [] { return GetShopUserItems(); }});
        state->_transactionService = std::make_unique<TransactionService>(baseUrl, mocking, transport);
        state->_referralService = std::make_unique<ReferralService>(baseUrl, mocking, transport);
        state->_matchmakingService = std::make_unique<MatchmakingService>(baseUrl, mocking, transport);
        // Combat gets four refreshes: aliens, eggs, daily tasks and arena data. They are owned by
        // three other services (inventory, common and battle arena), which is why they are passed
        // in as calls and not reached from inside the combat service.
        state->_combatService = std::make_unique<CombatService>(
            baseUrl, mocking, transport,
            CombatService::Refreshes{[] { return FetchAliens(); }, [] { return FetchEggs(); },
                                     [] { return engine::DropResult(GetDailyTasks()); },
                                     [] { return GetBattleArenaData(); }});
        // This service and the battle arena service need each other: the inventory is given the
        // arena refresh, and the arena below is given the egg fetch, which the inventory serves.
        // Passing lambdas breaks that circle, since neither object has to exist before the other
        // is constructed.
        state->_alienInventoryService = std::make_unique<AlienInventoryService>(
            baseUrl, mocking, transport, [] { return GetBattleArenaData(); });
        state->_commonService = std::make_unique<CommonService>(baseUrl, mocking, transport);
        state->_battleArenaService =
            std::make_unique<BattleArenaService>(baseUrl, mocking, transport, [] { return FetchEggs(); });
        state->_shopService = std::make_unique<ShopService>(baseUrl, mocking, transport);
        // The wheel gets two helpers: one to refetch the eggs and one that reports the player's
        // current coins by asking the registration service for the user details.
        state->_luckyWheelService = std::make_unique<LuckyWheelService>(
            baseUrl, mocking, transport,
            LuckyWheelService::Refreshes{[] { return FetchEggs(); },
                                         []() -> engine::Task<std::optional<int>> {
                                             // Captureless: the coroutine keeps nothing of the lambda.
                                             const auto details = co_await GetUserDetails();
                                             // A null reply means that the details could not be
                                             // had, and it is passed on as nullopt. That keeps an
                                             // unknown balance apart from a real one of zero:
                                             // details with Coins equal to 0 give an optional that
                                             // holds 0. The test must also come before the
                                             // dereference in the next line.
                                             if (!details) co_return std::nullopt;
                                             co_return details->Coins;
                                         }});
        state->_discountService = std::make_unique<DiscountService>(baseUrl, mocking, transport);
        state->_skillTreeService = std::make_unique<SkillTreeService>(baseUrl, mocking, transport);
        state->_playerProfileService = std::make_unique<PlayerProfileService>(baseUrl, mocking, transport);
        // From here on SetUp returns at its first line. The state is published before the hooks
        // are installed, so a hook that runs as soon as it is set finds the services ready and
        // does not start a second build.
        Built() = std::move(state);
        // Runs after each successful build, so a build that follows Close assigns the hooks again.
        // Doing so is harmless, as the lambdas hold no state and each assignment replaces the one
        // before.
        InstallServerCallHooks();
    } catch (...) {
        // Stored before it is thrown on, so the caller of this first request sees the original
        // exception and later callers get the same one from the check at the top.
        SetUpError() = std::current_exception();
        throw;
    }
    return *Built();
}

// Lists every service in the order in which SetUp creates them, building them first if needed. The
// pointers do not own anything: they dangle once Close or ResetForTesting has destroyed the state,
// so they should not be kept. A service added to State has to be added here as well, because
// nothing derives this list from the struct.
std::vector<const BaseService*> APIManager::Services() {
    const State& s = SetUp();
    return {s._onboardingService.get(),     s._registrationService.get(), s._transactionService.get(),
            s._referralService.get(),       s._matchmakingService.get(),  s._combatService.get(),
            s._alienInventoryService.get(), s._commonService.get(),       s._battleArenaService.get(),
            s._shopService.get(),           s._luckyWheelService.get(),   s._discountService.get(),
            s._skillTreeService.get(),      s._playerProfileService.get()};
}

// Destroys the services, and does nothing if there are none. The hooks stay installed, and neither
// they nor the request methods are switched off: the next request through either path loads the
// settings again and builds a new state. A remembered set-up failure also survives, so Close is
// not a way to retry after an error.
void APIManager::Close() { Built().reset(); }

// Puts the static state back to where it was before the first request, so that one test does not
// see the services, error or hooks of another. It must undo all that SetUp and
// InstallServerCallHooks leave behind: a new hook assigned there needs its own line here, or it
// would outlive the reset and could build the services again when called.
void APIManager::ResetForTesting() {
    Close();
    // Needed beside Close, which keeps the error. Without it, a test that made set-up fail would
    // make every later test in the process fail with the same exception.
    SetUpError() = nullptr;
    // The timer calls are emptied by their own Clear, while the five general hooks have no such
    // helper and are set to null one by one.
    TimerServerCalls::Clear();
    ServerCallHooks::PatchOnboardingInfo = nullptr;
    ServerCallHooks::InitTwitterLogin = nullptr;
    ServerCallHooks::FetchEggs = nullptr;
    ServerCallHooks::GetProfile = nullptr;
    ServerCallHooks::AckShopUserItems = nullptr;
}

// Connects code that only knows the hook tables to the request methods here. Inside these lambdas
// an unqualified name such as FetchEggs means the APIManager method, since the lambdas stand in
// one of its member functions; it does not mean the hook of the same name, so a hook never calls
// itself. The lambdas capture nothing and go through SetUp on each call, which is why they remain
// usable after the state has been closed and rebuilt.
void APIManager::InstallServerCallHooks() {
    // The tutorial marks the account onboarded and wants no answer.
    ServerCallHooks::PatchOnboardingInfo = [] { PatchOnboardingInfo(); };
    // The sign-in screen opens the reply's redirect; an empty one counts as none.
    ServerCallHooks::InitTwitterLogin = [](ServerCallHooks::TwitterRedirectCallback onSuccess,
                                           ServerCallHooks::ErrorCallback onError) {
        // Stays empty when the caller gave no success callback. Wrapping it regardless would
        // produce a callable that looks present and then calls an empty function, so the absence
        // is passed on as an absence.
        OnResult<TwitterInitResponse> onReply;
        if (onSuccess) {
            // The callback is moved into the wrapper because the reply may arrive after this outer
            // lambda has returned and its parameters are gone. The wrapper reads the reply without
            // a null test, so it counts on being called only with a real one.
            onReply = [onSuccess = std::move(onSuccess)](const std::shared_ptr<TwitterInitResponse>& reply) {
                // Both branches need a common type, and nullopt and a plain string have none, so
                // the string is wrapped in an optional explicitly. An empty redirect reaches the
                // callback as nullopt, a filled one as an optional that holds it.
                onSuccess(reply->Redirect.empty() ? std::nullopt
                                                  : std::optional<std::string>(reply->Redirect));
            };
        }
        (void)InitTwitterLogin(std::move(onReply), std::move(onError));
    };
    // The reward popups refresh the eggs and the profile and acknowledge shop rewards.
    ServerCallHooks::FetchEggs = [](ServerCallHooks::ErrorCallback onError) {
        // The hook offers only an error callback, so the success callback is given as null. The
        // caller learns that the call has ended by awaiting the returned task.
        return FetchEggs(nullptr, std::move(onError));
    };
    // The profile request returns its data in the task, while the hook is meant for callers that
    // only wait for the refresh, so the value is dropped. FetchEggs above needs no such step,
    // because its task carries none.
    ServerCallHooks::GetProfile = [](ServerCallHooks::ErrorCallback onError) {
        return engine::DropResult(GetProfile(nullptr, std::move(onError)));
    };
    // Takes the id by value so that it can be moved into the request. It ends at the shop
    // service's AckUserItems, by way of the method of this class that bears the hook's name.
    ServerCallHooks::AckShopUserItems = [](std::string uid, ServerCallHooks::ErrorCallback onError) {
        return AckShopUserItems(std::move(uid), nullptr, std::move(onError));
    };
    // The four timer calls pass on both callbacks, unlike the hooks above, so the timer side can
    // receive the fetched data directly. Nothing is dropped here either: each lambda returns the
    // very task the request method gives, with or without a value.
    TimerServerCalls::GetTimerVariables = [](TimerServerCalls::OnResult<TimeData> onSuccess,
                                             TimerServerCalls::OnError onError) {
        return GetTimerVariables(std::move(onSuccess), std::move(onError));
    };
    TimerServerCalls::FetchAliens = [](TimerServerCalls::OnResult<AlienData> onSuccess,
                                       TimerServerCalls::OnError onError) {
        return FetchAliens(std::move(onSuccess), std::move(onError));
    };
    TimerServerCalls::GetBattleArenaData =
        [](TimerServerCalls::OnResult<std::vector<BattleArenaData>> onSuccess,
           TimerServerCalls::OnError onError) {
            return GetBattleArenaData(std::move(onSuccess), std::move(onError));
        };
    // Together with the time variables this is one of the two timer calls whose task carries data.
    // The alien and arena calls deliver theirs through the success callback alone.
    TimerServerCalls::GetDailyTasks = [](TimerServerCalls::OnResult<DailyTaskData> onSuccess,
                                         TimerServerCalls::OnError onError) {
        return GetDailyTasks(std::move(onSuccess), std::move(onError));
    };
}

// Shows the pattern of all the request methods below: a plain function gets the service from
// SetUp, moves its by-value parameters on and returns the service's task unchanged. As it is no
// coroutine, it adds no frame of its own and has no code that runs after the request. The return
// type tells where the data goes: with Task<void>, as here, it reaches the caller only through
// onSuccess, while a task with a value hands it to an awaiting caller too.
engine::Task<void> APIManager::FetchAliens(OnResult<AlienData> onSuccess, OnError onError) {
    return SetUp()._alienInventoryService->FetchAliens(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<DailyTaskData>> APIManager::GetDailyTasks(OnResult<DailyTaskData> onSuccess,
                                                                       OnError onError) {
    return SetUp()._commonService->GetDailyTasks(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<TimeData>> APIManager::GetTimerVariables(OnResult<TimeData> onSuccess,
                                                                      OnError onError) {
    return SetUp()._commonService->GetTimerVariables(std::move(onSuccess), std::move(onError));
}

// Served by the common service, not by the player profile service, which answers only the win-rate
// request in this class.
engine::Task<std::shared_ptr<PlayerProfileData>> APIManager::GetProfile(OnResult<PlayerProfileData> onSuccess,
                                                                        OnError onError) {
    return SetUp()._commonService->GetProfile(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<MaintenanceData>> APIManager::GetMaintenanceInfo(
    OnResult<MaintenanceData> onSuccess, OnError onError) {
    return SetUp()._commonService->GetMaintenanceInfo(std::move(onSuccess), std::move(onError));
}

// Takes a page, a page size and a cursor string, all handed over unchecked; any limits on them are
// a matter for the service. The task carries the data, unlike that of the arena leaderboard, which
// has the same parameters.
engine::Task<std::shared_ptr<LeaderboardData>> APIManager::GetLeaderboard(int page, int pageSize,
                                                                          std::string next,
                                                                          OnResult<LeaderboardData> onSuccess,
                                                                          OnError onError) {
    return SetUp()._commonService->GetLeaderboard(page, pageSize, std::move(next), std::move(onSuccess),
                                                  std::move(onError));
}

// Used in several refreshes built by SetUp. The data comes only through onSuccess, and those
// refreshes give no callback, so they can wait for the call but do not see its data.
engine::Task<void> APIManager::GetBattleArenaData(OnResult<std::vector<BattleArenaData>> onSuccess,
                                                  OnError onError) {
    return SetUp()._battleArenaService->GetBattleArenaData(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<OwnedAlien>> APIManager::GetAlienData(std::string alienId,
                                                                   OnResult<OwnedAlien> onSuccess,
                                                                   OnError onError) {
    return SetUp()._alienInventoryService->GetAlienData(std::move(alienId), std::move(onSuccess),
                                                        std::move(onError));
}

engine::Task<void> APIManager::DeleteAlien(std::string alienUID, std::function<void()> onSuccess,
                                           OnError onError) {
    return SetUp()._alienInventoryService->DeleteAlien(std::move(alienUID), std::move(onSuccess),
                                                       std::move(onError));
}

// Eggs belong to the inventory service together with the aliens, although the battle arena, combat
// and lucky wheel services ask for them through the lambdas from SetUp.
engine::Task<void> APIManager::FetchEggs(OnResult<EggData> onSuccess, OnError onError) {
    return SetUp()._alienInventoryService->FetchEggs(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<Egg>> APIManager::ClaimHatchedEgg(std::string eggId, OnResult<Egg> onSuccess,
                                                               OnError onError) {
    return SetUp()._alienInventoryService->ClaimHatchedEgg(std::move(eggId), std::move(onSuccess),
                                                           std::move(onError));
}

engine::Task<std::shared_ptr<Egg>> APIManager::StartIncubating(std::string eggId, OnResult<Egg> onSuccess,
                                                               OnError onError) {
    return SetUp()._alienInventoryService->StartIncubating(std::move(eggId), std::move(onSuccess),
                                                           std::move(onError));
}

// Same parameters and data type as GetLeaderboard, but another service and a task without a value:
// a caller that only awaits it gets no leaderboard and has to pass onSuccess.
engine::Task<void> APIManager::GetBattleArenaLeaderboard(int page, int pageSize, std::string next,
                                                         OnResult<LeaderboardData> onSuccess,
                                                         OnError onError) {
    return SetUp()._battleArenaService->GetBattleArenaLeaderboard(page, pageSize, std::move(next),
                                                                  std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetBattleArenaReward(OnResult<std::vector<BattleArenaRewards>> onSuccess,
                                                    OnError onError) {
    return SetUp()._battleArenaService->GetBattleArenaReward(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::AckBattleArenaReward(std::string uid, std::function<void()> onSuccess,
                                                    OnError onError) {
    return SetUp()._battleArenaService->AckBattleArenaReward(std::move(uid), std::move(onSuccess),
                                                             std::move(onError));
}

// The task gives a bool and the callback carries no data. The flag that selects battle arenas is
// passed straight on, so this method makes no difference between the two kinds of match.
engine::Task<bool> APIManager::StartLookingForMatch(bool battleArenas, std::function<void()> onSuccess,
                                                    OnError onError) {
    return SetUp()._matchmakingService->StartLookingForMatch(battleArenas, std::move(onSuccess),
                                                             std::move(onError));
}

engine::Task<bool> APIManager::StopLookingForMatch(std::function<void()> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->StopLookingForMatch(std::move(onSuccess), std::move(onError));
}

// Splits its answer: the task holds only a bool, and the waitlist data goes to onSuccess. A caller
// that needs the data cannot get it by awaiting.
engine::Task<bool> APIManager::GetOngoingMatch(OnResult<WaitlistData> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->GetOngoingMatch(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetMatchStatus(OnResult<GameStatusData> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->GetMatchStatus(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::SendMatchAcceptedRequest(std::string matchId, std::function<void()> onSuccess,
                                                        OnError onError) {
    return SetUp()._matchmakingService->SendMatchAcceptedRequest(std::move(matchId), std::move(onSuccess),
                                                                 std::move(onError));
}

// Takes the alien first and the match second, whereas the combat requests put the match id first.
// Both are strings, so the compiler does not notice an exchange.
engine::Task<std::optional<std::string>> APIManager::PickAlien(
    std::string alienId, std::string matchId, std::function<void(const std::string&)> onSuccess,
    OnError onError) {
    return SetUp()._matchmakingService->PickAlien(std::move(alienId), std::move(matchId),
                                                  std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::SendBetAcceptRequest(std::string matchId, std::function<void()> onSuccess,
                                                    OnError onError) {
    return SetUp()._matchmakingService->SendBetAcceptRequest(std::move(matchId), std::move(onSuccess),
                                                             std::move(onError));
}

engine::Task<void> APIManager::SendBetDeclineRequest(std::string matchId, std::function<void()> onSuccess,
                                                     OnError onError) {
    return SetUp()._matchmakingService->SendBetDeclineRequest(std::move(matchId), std::move(onSuccess),
                                                              std::move(onError));
}

engine::Task<void> APIManager::GetBetDetail(std::string matchId, OnResult<BetDetail> onSuccess,
                                            OnError onError) {
    return SetUp()._matchmakingService->GetBetDetail(std::move(matchId), std::move(onSuccess),
                                                     std::move(onError));
}

// Differs from GetUserDetails by one letter but not in that alone: this one goes to the
// matchmaking service, gives UserDetails and returns nothing in its task. The coin lookup in SetUp
// has to use the other, because it reads the awaited result.
engine::Task<void> APIManager::GetUserDetail(OnResult<UserDetails> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->GetUserDetail(std::move(onSuccess), std::move(onError));
}

// The boon id is optional, and a missing one travels on as nullopt. An empty string would be a
// different value, so do not substitute one for "no boon".
engine::Task<void> APIManager::PostSelectBoonRequest(std::string matchId, std::optional<std::string> boonUID,
                                                     std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->PostSelectBoonRequest(std::move(matchId), std::move(boonUID),
                                                         std::move(onSuccess), std::move(onError));
}

// The action type is passed by value without a move, while the match id and both callbacks are
// handed over.
engine::Task<void> APIManager::PostCombatActionRequest(std::string matchId,
                                                       GlobalConstants::CombatActionType combatActionType,
                                                       std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->PostCombatActionRequest(std::move(matchId), combatActionType,
                                                           std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PostMatchesFwdRequest(std::string matchId, std::string state,
                                                     std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->PostMatchesFwdRequest(std::move(matchId), std::move(state),
                                                         std::move(onSuccess), std::move(onError));
}

// Takes the combat route and not the matchmaking one, so it shares the service that was given the
// alien, egg, task and arena refreshes.
engine::Task<void> APIManager::Surrender(std::string matchId, std::function<void()> onSuccess,
                                         OnError onError) {
    return SetUp()._combatService->Surrender(std::move(matchId), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<MatchResultData>> APIManager::GetMatchResult(std::string matchId,
                                                                          OnResult<MatchResultData> onSuccess,
                                                                          OnError onError) {
    return SetUp()._combatService->GetMatchResult(std::move(matchId), std::move(onSuccess),
                                                  std::move(onError));
}

// ShopService.
engine::Task<void> APIManager::GetShop(OnResult<std::vector<ShopRaritySection>> onSuccess, OnError onError) {
    return SetUp()._shopService->GetShop(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetShopCoinPacks(OnResult<std::vector<CoinPackItem>> onSuccess,
                                                OnError onError) {
    // The service knows this request as GetCoinPacks; the longer name exists only in this class.
    // Searching for the caller's name will therefore not lead to the implementation.
    return SetUp()._shopService->GetCoinPacks(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetShopUserItems(OnResult<ShopRewards> onSuccess, OnError onError) {
    return SetUp()._shopService->GetShopUserItems(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::AckShopUserItems(std::string uid, std::function<void()> onSuccess,
                                                OnError onError) {
    // Forwards to AckUserItems on the shop service. The reward popups reach this method through
    // the hook of the same name, and direct callers may pass a success callback, which the hook
    // does not offer.
    return SetUp()._shopService->AckUserItems(std::move(uid), std::move(onSuccess), std::move(onError));
}

// TransactionService.
engine::Task<std::shared_ptr<DynamicTimePriceResponse>> APIManager::GetAlienRevivePrice(
    std::string alienId, OnResult<DynamicTimePriceResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->GetAlienRevivePrice(std::move(alienId), std::move(onSuccess),
                                                            std::move(onError));
}

engine::Task<std::shared_ptr<EggChancePriceResponse>> APIManager::GetEggChancePrice(
    std::string eggId, OnResult<EggChancePriceResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->GetEggChancePrice(std::move(eggId), std::move(onSuccess),
                                                          std::move(onError));
}

engine::Task<std::shared_ptr<DynamicTimePriceResponse>> APIManager::GetEggTimePrice(
    std::string eggId, OnResult<DynamicTimePriceResponse> onSuccess, OnError onError) {
    // The name changes on the way: the egg's time price is GetEggPrice in the service. The chance
    // price above is a separate request with its own response type, while this one shares its type
    // with the alien revive price.
    return SetUp()._transactionService->GetEggPrice(std::move(eggId), std::move(onSuccess),
                                                    std::move(onError));
}

engine::Task<std::shared_ptr<PriceResponse>> APIManager::GetIncubatorSlotPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->GetIncubatorSlotPrice(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PriceResponse>> APIManager::GetSeasonPassPrice(OnResult<PriceResponse> onSuccess,
                                                                            OnError onError) {
    return SetUp()._transactionService->GetSeasonPassPrice(std::move(onSuccess), std::move(onError));
}

// Wallet address and signature are both strings, so their order is the only thing that tells them
// apart. The same holds for the other requests here that take several strings in a row.
engine::Task<void> APIManager::ClaimUserReward(std::string wallet, std::string signature,
                                               std::function<void()> onSuccess, OnError onError) {
    return SetUp()._transactionService->ClaimUserReward(std::move(wallet), std::move(signature),
                                                        std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::DeclineUserReward(std::function<void()> onSuccess, OnError onError) {
    return SetUp()._transactionService->DeclineUserReward(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<TransactionHashResponse>> APIManager::GetTransactionHash(
    std::string uid, OnResult<TransactionHashResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->GetTransactionHash(std::move(uid), std::move(onSuccess),
                                                           std::move(onError));
}

engine::Task<std::shared_ptr<TransactionHashResponse>> APIManager::PatchStoreTransactionHash(
    std::string uid, std::string txHash, OnResult<TransactionHashResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->PatchStoreTransactionHash(std::move(uid), std::move(txHash),
                                                                  std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<StoreUserWalletResponse>> APIManager::PatchStoreUserWallet(
    std::string walletAddress, OnResult<StoreUserWalletResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->PatchStoreUserWallet(std::move(walletAddress), std::move(onSuccess),
                                                             std::move(onError));
}

// Three ids follow one another as plain strings: alien, egg, shop item. None is optional, so a
// caller fills all three positions, and a value put in the wrong one still compiles.
engine::Task<std::shared_ptr<InitTransactionResponse>> APIManager::PostInitTransactionRequest(
    std::string txType, int multiplier, std::string alienUid, std::string eggUid, std::string shopUid,
    OnResult<InitTransactionResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->PostInitTransactionRequest(
        std::move(txType), multiplier, std::move(alienUid), std::move(eggUid), std::move(shopUid),
        std::move(onSuccess), std::move(onError));
}

// Becomes PurchaseGooglePlay in the service, without the "On". The store's token goes first and
// the product second.
engine::Task<void> APIManager::PurchaseOnGooglePlay(std::string purchaseToken, std::string productId,
                                                    std::function<void()> onSuccess, OnError onError) {
    return SetUp()._transactionService->PurchaseGooglePlay(std::move(purchaseToken), std::move(productId),
                                                           std::move(onSuccess), std::move(onError));
}

// Has one parameter more than the Google Play request: a transaction id that may be missing and is
// then passed on as nullopt. The receipt takes the place of the purchase token.
engine::Task<void> APIManager::PurchaseOnAppStore(std::string receiptData, std::string productId,
                                                  std::optional<std::string> transactionId,
                                                  std::function<void()> onSuccess, OnError onError) {
    return SetUp()._transactionService->PurchaseAppStore(std::move(receiptData), std::move(productId),
                                                         std::move(transactionId), std::move(onSuccess),
                                                         std::move(onError));
}

// The item id comes before the transaction type here. The revive and egg boost purchases below
// take the type first and the id second, so a call copied from one to the other compiles with the
// two strings exchanged.
engine::Task<void> APIManager::PurchaseShopItemWithCoins(std::string shopItemId, std::string txType,
                                                         int multiplier, std::function<void()> onSuccess,
                                                         OnError onError) {
    return SetUp()._transactionService->PurchaseShopItemWithCoins(
        std::move(shopItemId), std::move(txType), multiplier, std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PurchaseSeasonPassWithCoins(std::string txType,
                                                           std::function<void()> onSuccess, OnError onError) {
    return SetUp()._transactionService->PurchaseSeasonPassWithCoins(std::move(txType), std::move(onSuccess),
                                                                    std::move(onError));
}

engine::Task<void> APIManager::PurchaseIncubatorSlotWithCoins(std::string txType,
                                                              std::function<void()> onSuccess,
                                                              OnError onError) {
    return SetUp()._transactionService->PurchaseIncubatorSlotWithCoins(
        std::move(txType), std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PurchaseLuckyWheelSpinWithCoins(std::string txType,
                                                               std::function<void()> onSuccess,
                                                               OnError onError) {
    return SetUp()._transactionService->PurchaseLuckyWheelSpinWithCoins(
        std::move(txType), std::move(onSuccess), std::move(onError));
}

// Type, alien id and multiplier, in that order; the two egg boosts below follow the same order
// with an egg id. The multiplier is passed on as it is, including zero or a negative number.
engine::Task<void> APIManager::PurchaseReviveAlienPaymentWithCoins(std::string txType, std::string alienUid,
                                                                   int multiplier,
                                                                   std::function<void()> onSuccess,
                                                                   OnError onError) {
    return SetUp()._transactionService->PurchaseReviveAlienPaymentWithCoins(
        std::move(txType), std::move(alienUid), multiplier, std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PurchaseBoostEggHatchTimeWithCoins(std::string txType, std::string eggUid,
                                                                  int multiplier,
                                                                  std::function<void()> onSuccess,
                                                                  OnError onError) {
    return SetUp()._transactionService->PurchaseBoostEggHatchTimeWithCoins(
        std::move(txType), std::move(eggUid), multiplier, std::move(onSuccess), std::move(onError));
}

// Has exactly the signature of the hatch-time boost above, so only the method name decides which
// of the two the player pays for.
engine::Task<void> APIManager::PurchaseBoostEggChanceTimeWithCoins(std::string txType, std::string eggUid,
                                                                   int multiplier,
                                                                   std::function<void()> onSuccess,
                                                                   OnError onError) {
    return SetUp()._transactionService->PurchaseBoostEggChanceTimeWithCoins(
        std::move(txType), std::move(eggUid), multiplier, std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PriceResponse>> APIManager::GetLuckyWheelPrice(OnResult<PriceResponse> onSuccess,
                                                                            OnError onError) {
    return SetUp()._transactionService->GetLuckyWheelPrice(std::move(onSuccess), std::move(onError));
}

// First of a pair: this one takes the wallet address and the purchase, while the confirming
// request below takes a message, a signature and a uid, and no wallet.
engine::Task<std::shared_ptr<CreateShopItemInvestmentResponse>> APIManager::CreateShopItemInvestment(
    std::string walletAddress, std::string tx_type, int multiplier, std::string shopItem,
    OnResult<CreateShopItemInvestmentResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->CreateShopItemInvestment(std::move(walletAddress), std::move(tx_type),
                                                                 multiplier, std::move(shopItem),
                                                                 std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<ConfirmShopItemInvestmentResponse>> APIManager::ConfirmShopItemInvestment(
    std::string message, std::string signature, std::string uid,
    OnResult<ConfirmShopItemInvestmentResponse> onSuccess, OnError onError) {
    return SetUp()._transactionService->ConfirmShopItemInvestment(
        std::move(message), std::move(signature), std::move(uid), std::move(onSuccess), std::move(onError));
}

// OnboardingService.
engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> APIManager::SetUsername(
    std::string username, OnResult<SetUsernameSuccessResponse> onSuccess, OnError onError) {
    return SetUp()._onboardingService->SetUsername(std::move(username), std::move(onSuccess),
                                                   std::move(onError));
}

engine::Task<std::shared_ptr<UserSetRegion>> APIManager::SetRegion(std::string region,
                                                                   OnResult<UserSetRegion> onSuccess,
                                                                   OnError onError) {
    return SetUp()._onboardingService->SetRegion(std::move(region), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<std::vector<Alien>>> APIManager::GetOnboardingAliens(
    OnResult<std::vector<Alien>> onSuccess, OnError onError) {
    return SetUp()._onboardingService->GetOnboardingAliens(std::move(onSuccess), std::move(onError));
}

// The task yields an optional string, yet the success callback takes no argument, so that string
// is to be had only by awaiting.
engine::Task<std::optional<std::string>> APIManager::SetFirstAlien(std::string alien,
                                                                   std::function<void()> onSuccess,
                                                                   OnError onError) {
    return SetUp()._onboardingService->SetFirstAlien(std::move(alien), std::move(onSuccess),
                                                     std::move(onError));
}

engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> APIManager::GetOnboardingInfo(
    OnResult<UserOnboardingInfoResponse> onSuccess, OnError onError) {
    return SetUp()._onboardingService->GetOnboardingInfo(std::move(onSuccess), std::move(onError));
}

// Ends at PatchOnboardingInformation in the service. The tutorial calls it through its hook,
// without callbacks and without keeping the task.
engine::Task<void> APIManager::PatchOnboardingInfo(std::function<void()> onSuccess, OnError onError) {
    return SetUp()._onboardingService->PatchOnboardingInformation(std::move(onSuccess), std::move(onError));
}

// ReferralService.
engine::Task<std::shared_ptr<ReferrerRequest>> APIManager::PatchReferralCode(
    std::string userWalletAddress, OnResult<ReferrerRequest> onSuccess, OnError onError) {
    return SetUp()._referralService->PatchReferralCode(std::move(userWalletAddress), std::move(onSuccess),
                                                       std::move(onError));
}

// Here callback and task both have room for a string: the callback gets it by reference, and the
// task wraps it in an optional so that it can also say there is none.
engine::Task<std::optional<std::string>> APIManager::PostReferrerCode(
    std::string code, std::function<void(const std::string&)> onSuccess, OnError onError) {
    return SetUp()._referralService->PostReferrerCode(std::move(code), std::move(onSuccess),
                                                      std::move(onError));
}

// PlayerProfileService.
engine::Task<std::shared_ptr<PlayerWinrateResponse>> APIManager::GetPlayerWinrate(
    OnResult<PlayerWinrateResponse> onSuccess, OnError onError) {
    // The one request that goes to the player profile service, where it is called GetWinRate.
    return SetUp()._playerProfileService->GetWinRate(std::move(onSuccess), std::move(onError));
}

// SkillTreeService.
engine::Task<std::shared_ptr<SkillTreeResponse>> APIManager::GetSkillTree(
    std::string ownedAlienId, OnResult<SkillTreeResponse> onSuccess, OnError onError) {
    return SetUp()._skillTreeService->GetSkillTree(std::move(ownedAlienId), std::move(onSuccess),
                                                   std::move(onError));
}

engine::Task<void> APIManager::BuySkill(std::string ownedAlienId, std::string boonId,
                                        std::function<void()> onSuccess, OnError onError) {
    return SetUp()._skillTreeService->BuySkill(std::move(ownedAlienId), std::move(boonId),
                                               std::move(onSuccess), std::move(onError));
}

// The first id is the owned alien, and the vector holds the aliens given up for the transmutation.
// The service's method has the singular name TransmuteAlien. An empty vector is not filtered out
// here.
engine::Task<void> APIManager::TransmuteAliens(std::string ownedAlienId,
                                               std::vector<std::string> transmutedAlienIds,
                                               std::function<void()> onSuccess, OnError onError) {
    return SetUp()._skillTreeService->TransmuteAlien(std::move(ownedAlienId), std::move(transmutedAlienIds),
                                                     std::move(onSuccess), std::move(onError));
}

// LuckyWheelService.
engine::Task<std::shared_ptr<FreeSpinResponse>> APIManager::CheckFreeSpin(
    OnResult<FreeSpinResponse> onSuccess, OnError onError) {
    return SetUp()._luckyWheelService->CheckFreeSpin(std::move(onSuccess), std::move(onError));
}

// Same signature and response type as CheckFreeSpin, so the compiler cannot tell when the wrong
// platform variant is called.
engine::Task<std::shared_ptr<FreeSpinResponse>> APIManager::CheckMobileFreeSpin(
    OnResult<FreeSpinResponse> onSuccess, OnError onError) {
    return SetUp()._luckyWheelService->CheckMobileFreeSpin(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<WheelSpinResponse>> APIManager::SpinWheel(std::string uid,
                                                                       OnResult<WheelSpinResponse> onSuccess,
                                                                       OnError onError) {
    return SetUp()._luckyWheelService->SpinWheel(std::move(uid), std::move(onSuccess), std::move(onError));
}

// Unlike SpinWheel it takes no uid, although both give a WheelSpinResponse.
engine::Task<std::shared_ptr<WheelSpinResponse>> APIManager::MobileSpinWheel(
    OnResult<WheelSpinResponse> onSuccess, OnError onError) {
    return SetUp()._luckyWheelService->MobileSpinWheel(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<WheelSpinResponse>> APIManager::FreeSpin(OnResult<WheelSpinResponse> onSuccess,
                                                                      OnError onError) {
    return SetUp()._luckyWheelService->FreeSpin(std::move(onSuccess), std::move(onError));
}

// Returns the same response type as DiscountCheckAvailablePoints, but asks the lucky wheel service
// and requires a wallet address, which is optional there.
engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> APIManager::CheckWheelAvailablePoints(
    std::string walletAddress, OnResult<DiscountPtsAvailableResponse> onSuccess, OnError onError) {
    return SetUp()._luckyWheelService->CheckWheelAvailablePoints(std::move(walletAddress),
                                                                 std::move(onSuccess), std::move(onError));
}

// One of two overloads that lead to different services. With a wallet and callbacks the call comes
// here, to the lucky wheel; with a wallet followed by a number of points, as in
// CreateInvestment(wallet, 50.0, uid), it goes to the discount service. The response types differ
// too, so picking the wrong one usually shows when the result is used.
engine::Task<std::shared_ptr<CreateInvestmentResponse>> APIManager::CreateInvestment(
    std::string walletAddress, OnResult<CreateInvestmentResponse> onSuccess, OnError onError) {
    return SetUp()._luckyWheelService->CreateInvestment(std::move(walletAddress), std::move(onSuccess),
                                                        std::move(onError));
}

engine::Task<std::shared_ptr<WheelSpinResponse>> APIManager::ConfirmInvestment(
    std::string walletAddress, std::string message, std::string signature,
    OnResult<WheelSpinResponse> onSuccess, OnError onError) {
    return SetUp()._luckyWheelService->ConfirmInvestment(std::move(walletAddress), std::move(message),
                                                         std::move(signature), std::move(onSuccess),
                                                         std::move(onError));
}

// DiscountService.
engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> APIManager::DiscountCheckAvailablePoints(
    std::optional<std::string> walletAddress, std::function<void()> onSuccess, OnError onError) {
    // The discount requests take a success callback without arguments. The response itself is
    // carried by the task, so a caller that needs it must await the task, not rely on the
    // callback.
    return SetUp()._discountService->CheckAvailablePoints(std::move(walletAddress), std::move(onSuccess),
                                                          std::move(onError));
}

engine::Task<std::shared_ptr<DiscountEstimateResponse>> APIManager::EstimateDiscount(
    std::optional<std::string> uid, double points, std::function<void()> onSuccess, OnError onError) {
    return SetUp()._discountService->EstimateDiscount(std::move(uid), points, std::move(onSuccess),
                                                      std::move(onError));
}

engine::Task<std::shared_ptr<DiscountEstimateResponse>> APIManager::EstimateDiscountMobile(
    std::optional<std::string> uid, double points, std::function<void()> onSuccess, OnError onError) {
    return SetUp()._discountService->EstimateDiscountMobile(std::move(uid), points, std::move(onSuccess),
                                                            std::move(onError));
}

// The mobile estimate above and this creation take the same arguments in the same order. Only the
// name and the response type separate a mere calculation from a discount that is created.
engine::Task<std::shared_ptr<MobileDiscountCreateResponse>> APIManager::CreateDiscountMobile(
    std::optional<std::string> uid, double points, std::function<void()> onSuccess, OnError onError) {
    return SetUp()._discountService->CreateDiscountMobile(std::move(uid), points, std::move(onSuccess),
                                                          std::move(onError));
}

// The discount overload of CreateInvestment, chosen by its points argument. Wallet and uid are
// both optional strings with the points between them, so their positions matter.
engine::Task<std::shared_ptr<DiscountCreateInvestmentResponse>> APIManager::CreateInvestment(
    std::optional<std::string> walletAddress, double points, std::optional<std::string> uid,
    std::function<void()> onSuccess, OnError onError) {
    return SetUp()._discountService->CreateInvestment(std::move(walletAddress), points, std::move(uid),
                                                      std::move(onSuccess), std::move(onError));
}

// Wallet, message, signature and uid are each optional and are passed on without checking which
// are present. The prefix in the name keeps this apart from the lucky wheel's ConfirmInvestment,
// which requires its three strings.
engine::Task<std::shared_ptr<DiscountConfirmInvestmentResponse>> APIManager::DiscountConfirmInvestment(
    std::optional<std::string> walletAddress, std::optional<std::string> message,
    std::optional<std::string> signature, double investedPoints, std::optional<std::string> uid,
    std::function<void()> onSuccess, OnError onError) {
    return SetUp()._discountService->DiscountConfirmInvestment(
        std::move(walletAddress), std::move(message), std::move(signature), investedPoints, std::move(uid),
        std::move(onSuccess), std::move(onError));
}

// The answer is the bool in the task. The success callback has no argument and so cannot tell
// whether the discount exists.
engine::Task<bool> APIManager::DiscountExists(std::optional<std::string> uid, std::function<void()> onSuccess,
                                              OnError onError) {
    return SetUp()._discountService->DiscountExists(std::move(uid), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<std::vector<ActiveDiscountItem>>> APIManager::GetActiveDiscountsList(
    std::function<void()> onSuccess, OnError onError) {
    return SetUp()._discountService->GetActiveDiscountsList(std::move(onSuccess), std::move(onError));
}

// RegistrationService.
engine::Task<void> APIManager::ResetPasswordRequest(std::string email, std::function<void()> onSuccess,
                                                    OnError onError) {
    return SetUp()._registrationService->ResetPasswordRequest(std::move(email), std::move(onSuccess),
                                                              std::move(onError));
}

engine::Task<void> APIManager::ResetPasswordSubmit(std::string code, std::string password,
                                                   std::function<void()> onSuccess, OnError onError) {
    return SetUp()._registrationService->ResetPasswordSubmit(std::move(code), std::move(password),
                                                             std::move(onSuccess), std::move(onError));
}

// The coin lookup that SetUp gives to the lucky wheel awaits this call and treats a null result as
// an unknown balance. Changing it to a task without a value would break that lookup.
engine::Task<std::shared_ptr<UserDetailsResponse>> APIManager::GetUserDetails(
    OnResult<UserDetailsResponse> onSuccess, OnError onError) {
    return SetUp()._registrationService->GetUserDetails(std::move(onSuccess), std::move(onError));
}

// Code, email and password are three strings in a row, and their order is not checked by the
// compiler.
engine::Task<std::shared_ptr<PlayerOnboardData>> APIManager::RegisterUser(
    std::string code, std::string email, std::string password, OnResult<PlayerOnboardData> onSuccess,
    OnError onError) {
    return SetUp()._registrationService->RegisterUser(std::move(code), std::move(email), std::move(password),
                                                      std::move(onSuccess), std::move(onError));
}

engine::Task<std::optional<std::string>> APIManager::RegisterUserRequest(
    std::string email, std::function<void(const std::string&)> onSuccess, OnError onError) {
    return SetUp()._registrationService->RegisterUserRequest(std::move(email), std::move(onSuccess),
                                                             std::move(onError));
}

engine::Task<std::optional<std::string>> APIManager::UserEmailVerificationRequest(
    std::string email, std::string password, std::function<void(const std::string&)> onSuccess,
    OnError onError) {
    return SetUp()._registrationService->UserEmailVerificationRequest(
        std::move(email), std::move(password), std::move(onSuccess), std::move(onError));
}

engine::Task<std::optional<std::string>> APIManager::UserEmailVerification(
    std::string code, std::function<void(const std::string&)> onSuccess, OnError onError) {
    return SetUp()._registrationService->UserEmailVerification(std::move(code), std::move(onSuccess),
                                                               std::move(onError));
}

// The time point is a system_clock value, thus wall-clock time, and it is passed on without being
// compared with the present here.
engine::Task<std::shared_ptr<PlayerOnboardData>> APIManager::LoginWithRefreshToken(
    std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
    OnResult<PlayerOnboardData> onSuccess, OnError onError) {
    return SetUp()._registrationService->LoginWithRefreshToken(std::move(refreshToken), bannedUntil,
                                                               std::move(onSuccess), std::move(onError));
}

// Has the same parameters and result as LoginWithRefreshToken, but is a separate request of the
// service, so the two cannot be exchanged just because the types fit.
engine::Task<std::shared_ptr<PlayerOnboardData>> APIManager::GetDetailsWithRefreshToken(
    std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
    OnResult<PlayerOnboardData> onSuccess, OnError onError) {
    return SetUp()._registrationService->GetDetailsWithRefreshToken(std::move(refreshToken), bannedUntil,
                                                                    std::move(onSuccess), std::move(onError));
}

// Gives the whole response. The sign-in screen comes here through its hook, which reduces that
// response to an optional redirect string.
engine::Task<std::shared_ptr<TwitterInitResponse>> APIManager::InitTwitterLogin(
    OnResult<TwitterInitResponse> onSuccess, OnError onError) {
    return SetUp()._registrationService->InitTwitterLogin(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PlayerOnboardData>> APIManager::LoginUser(std::string email,
                                                                       std::string password,
                                                                       OnResult<PlayerOnboardData> onSuccess,
                                                                       OnError onError) {
    return SetUp()._registrationService->LoginUser(std::move(email), std::move(password),
                                                   std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PlayerOnboardData>> APIManager::LoginUserWithTwitter(
    std::string authToken, std::string authVerifier, OnResult<PlayerOnboardData> onSuccess, OnError onError) {
    return SetUp()._registrationService->LoginUserWithTwitter(std::move(authToken), std::move(authVerifier),
                                                              std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<PlayerOnboardData>> APIManager::LoginUserWithTelegram(
    std::string queryString, OnResult<PlayerOnboardData> onSuccess, OnError onError) {
    return SetUp()._registrationService->LoginUserWithTelegram(std::move(queryString), std::move(onSuccess),
                                                               std::move(onError));
}

// The registration service got its after-login steps from SetUp, so whichever of them it starts
// comes back through the static methods of this class and reaches the service that owns the data.
// The task's bool is the overall answer; the callback carries no data.
engine::Task<bool> APIManager::GetEverythingAfterLogin(std::function<void()> onSuccess, OnError onError) {
    return SetUp()._registrationService->GetEverythingAfterLogin(std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
