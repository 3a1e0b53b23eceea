#include "client/api/APIManager.h"

#include <chrono>
#include <string>
#include <utility>

#include "client/services/HttpTransport.h"
#include "core/TimerServerCalls.h"
#include "core/VXCSettings.h"
#include "platform/http/HttpClient.h"

namespace vxc {

namespace {

// A non-positive time-out would let an attempt hang: the default holds instead.
std::chrono::milliseconds TimeOut(double seconds, std::chrono::milliseconds fallback) {
    if (!(seconds > 0)) return fallback;
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5));
}

platform::http::HttpClientOptions RequestTimeOuts(const VXCSettings& settings) {
    const platform::http::HttpClientOptions defaults;
    return {TimeOut(settings.RequestConnectTimeoutSeconds(), defaults.connectTimeout),
            TimeOut(settings.RequestTimeoutSeconds(), defaults.totalTimeout)};
}

// The refresh chain awaits the fetch and wants no value.
template <class T>
engine::Task<void> DropResult(engine::Task<T> task) {
    co_await task;
}

}  // namespace

std::unique_ptr<APIManager::State>& APIManager::Built() {
    static std::unique_ptr<State> state;
    return state;
}

std::exception_ptr& APIManager::SetUpError() {
    static std::exception_ptr error;
    return error;
}

const APIManager::State& APIManager::SetUp() {
    if (Built()) return *Built();
    if (SetUpError()) std::rethrow_exception(SetUpError());
    try {
        const VXCSettings settings = VXCSettings::Load();
        const std::string baseUrl = settings.GetCurrentAPIEndpoint();
        const bool mocking = settings.EnableAPIMocking();
        const HttpTransport transport = MakeHttpTransport(RequestTimeOuts(settings));

        auto state = std::make_unique<State>();
        state->_onboardingService = std::make_unique<OnboardingService>(baseUrl, mocking, transport);
        state->_registrationService = std::make_unique<RegistrationService>(baseUrl, mocking, transport);
        state->_transactionService = std::make_unique<TransactionService>(baseUrl, mocking, transport);
        state->_referralService = std::make_unique<ReferralService>(baseUrl, mocking, transport);
        state->_matchmakingService = std::make_unique<MatchmakingService>(baseUrl, mocking, transport);
        state->_combatService = std::make_unique<CombatService>(
            baseUrl, mocking, transport,
            CombatService::Refreshes{[] { return FetchAliens(); }, [] { return FetchEggs(); },
                                     [] { return DropResult(GetDailyTasks()); },
                                     [] { return GetBattleArenaData(); }});
        state->_alienInventoryService = std::make_unique<AlienInventoryService>(
            baseUrl, mocking, transport, [] { return GetBattleArenaData(); });
        state->_commonService = std::make_unique<CommonService>(baseUrl, mocking, transport);
        state->_battleArenaService =
            std::make_unique<BattleArenaService>(baseUrl, mocking, transport, [] { return FetchEggs(); });
        state->_shopService = std::make_unique<ShopService>(baseUrl, mocking, transport);
        state->_luckyWheelService = std::make_unique<LuckyWheelService>(baseUrl, mocking, transport);
        state->_discountService = std::make_unique<DiscountService>(baseUrl, mocking, transport);
        state->_skillTreeService = std::make_unique<SkillTreeService>(baseUrl, mocking, transport);
        state->_playerProfileService = std::make_unique<PlayerProfileService>(baseUrl, mocking, transport);
        Built() = std::move(state);
        InstallServerCallHooks();
    } catch (...) {
        SetUpError() = std::current_exception();
        throw;
    }
    return *Built();
}

std::vector<const BaseService*> APIManager::Services() {
    const State& s = SetUp();
    return {s._onboardingService.get(),     s._registrationService.get(), s._transactionService.get(),
            s._referralService.get(),       s._matchmakingService.get(),  s._combatService.get(),
            s._alienInventoryService.get(), s._commonService.get(),       s._battleArenaService.get(),
            s._shopService.get(),           s._luckyWheelService.get(),   s._discountService.get(),
            s._skillTreeService.get(),      s._playerProfileService.get()};
}

void APIManager::ResetForTesting() {
    Built().reset();
    SetUpError() = nullptr;
    TimerServerCalls::Clear();
}

void APIManager::InstallServerCallHooks() {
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
    TimerServerCalls::GetDailyTasks = [](TimerServerCalls::OnResult<DailyTaskData> onSuccess,
                                         TimerServerCalls::OnError onError) {
        return GetDailyTasks(std::move(onSuccess), std::move(onError));
    };
}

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

engine::Task<void> APIManager::GetBattleArenaData(OnResult<std::vector<BattleArenaData>> onSuccess,
                                                  OnError onError) {
    return SetUp()._battleArenaService->GetBattleArenaData(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<OwnedAlien>> APIManager::GetAlienData(std::string alienId,
                                                                   OnResult<OwnedAlien> onSuccess, OnError onError) {
    return SetUp()._alienInventoryService->GetAlienData(std::move(alienId), std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::DeleteAlien(std::string alienUID, std::function<void()> onSuccess, OnError onError) {
    return SetUp()._alienInventoryService->DeleteAlien(std::move(alienUID), std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::FetchEggs(OnResult<EggData> onSuccess, OnError onError) {
    return SetUp()._alienInventoryService->FetchEggs(std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<Egg>> APIManager::ClaimHatchedEgg(std::string eggId, OnResult<Egg> onSuccess,
                                                               OnError onError) {
    return SetUp()._alienInventoryService->ClaimHatchedEgg(std::move(eggId), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<Egg>> APIManager::StartIncubating(std::string eggId, OnResult<Egg> onSuccess,
                                                               OnError onError) {
    return SetUp()._alienInventoryService->StartIncubating(std::move(eggId), std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetBattleArenaLeaderboard(int page, int pageSize, std::string next,
                                                         OnResult<LeaderboardData> onSuccess, OnError onError) {
    return SetUp()._battleArenaService->GetBattleArenaLeaderboard(page, pageSize, std::move(next),
                                                                  std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetBattleArenaReward(OnResult<std::vector<BattleArenaRewards>> onSuccess,
                                                    OnError onError) {
    return SetUp()._battleArenaService->GetBattleArenaReward(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::AckBattleArenaReward(std::string uid, std::function<void()> onSuccess, OnError onError) {
    return SetUp()._battleArenaService->AckBattleArenaReward(std::move(uid), std::move(onSuccess), std::move(onError));
}

engine::Task<bool> APIManager::StartLookingForMatch(bool battleArenas, std::function<void()> onSuccess,
                                                    OnError onError) {
    return SetUp()._matchmakingService->StartLookingForMatch(battleArenas, std::move(onSuccess), std::move(onError));
}

engine::Task<bool> APIManager::StopLookingForMatch(std::function<void()> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->StopLookingForMatch(std::move(onSuccess), std::move(onError));
}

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

engine::Task<std::optional<std::string>> APIManager::PickAlien(std::string alienId, std::string matchId,
                                                               std::function<void(const std::string&)> onSuccess,
                                                               OnError onError) {
    return SetUp()._matchmakingService->PickAlien(std::move(alienId), std::move(matchId), std::move(onSuccess),
                                                  std::move(onError));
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

engine::Task<void> APIManager::GetBetDetail(std::string matchId, OnResult<BetDetail> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->GetBetDetail(std::move(matchId), std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::GetUserDetail(OnResult<UserDetails> onSuccess, OnError onError) {
    return SetUp()._matchmakingService->GetUserDetail(std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PostSelectBoonRequest(std::string matchId, std::optional<std::string> boonUID,
                                                     std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->PostSelectBoonRequest(std::move(matchId), std::move(boonUID),
                                                         std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PostCombatActionRequest(std::string matchId,
                                                       GlobalConstants::CombatActionType combatActionType,
                                                       std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->PostCombatActionRequest(std::move(matchId), combatActionType,
                                                           std::move(onSuccess), std::move(onError));
}

engine::Task<void> APIManager::PostMatchesFwdRequest(std::string matchId, std::string state,
                                                     std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->PostMatchesFwdRequest(std::move(matchId), std::move(state), std::move(onSuccess),
                                                         std::move(onError));
}

engine::Task<void> APIManager::Surrender(std::string matchId, std::function<void()> onSuccess, OnError onError) {
    return SetUp()._combatService->Surrender(std::move(matchId), std::move(onSuccess), std::move(onError));
}

engine::Task<std::shared_ptr<MatchResultData>> APIManager::GetMatchResult(std::string matchId,
                                                                          OnResult<MatchResultData> onSuccess,
                                                                          OnError onError) {
    return SetUp()._combatService->GetMatchResult(std::move(matchId), std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
