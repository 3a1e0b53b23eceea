#pragma once
// APIManager: the one entry point through which the rest of the client reaches the game server.
// A static facade: each operation forwards its arguments unchanged (absent callbacks stay
// absent) to one operation of one of the fourteen services and hands back that operation's task,
// so the caller gets its result (the very record), or its failure, as it is. The facade checks,
// retries, logs and stores nothing of its own.
//
// Set-up, run once, at the first call of any operation (or of Services()): loads the settings
// asset VXCSettings and builds the fourteen services, each with the APIEndpoints entry of the
// asset's CurrentEnvironment as base URL and its EnableAPIMocking as switch, over one HTTP
// client whose attempts are bounded by the asset's request time-outs, in this order:
// onboarding, registration, transaction, referral, matchmaking, combat, alien inventory, common,
// battle arena, shop, lucky wheel, discount, skill tree, player profile. They are never rebuilt:
// a changed asset takes effect at the next start. When the asset cannot be read or has no base
// URL for its environment, no service is built, and that call and every later one throw the
// set-up's error (AssetError or std::out_of_range) before returning a task; the set-up is not
// tried again.
//
// The set-up also installs the server calls that core makes (InstallServerCallHooks).
//
// Main thread only. Any number of calls may be in flight; they share the fourteen services.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/services/AlienInventoryService.h"
#include "client/services/BaseService.h"
#include "client/services/BattleArenaService.h"
#include "client/services/CombatService.h"
#include "client/services/CommonService.h"
#include "client/services/DiscountService.h"
#include "client/services/LuckyWheelService.h"
#include "client/services/MatchmakingService.h"
#include "client/services/OnboardingService.h"
#include "client/services/PlayerProfileService.h"
#include "client/services/ReferralService.h"
#include "client/services/RegistrationService.h"
#include "client/services/ShopService.h"
#include "client/services/SkillTreeService.h"
#include "client/services/TransactionService.h"
#include "core/AlienData.h"
#include "core/BattleArenaData.h"
#include "core/DailyTaskData.h"
#include "core/TimeData.h"
#include "engine/Task.h"

namespace vxc {

class APIManager final {
public:
    APIManager() = delete;

    template <class T>
    using OnResult = std::function<void(const std::shared_ptr<T>&)>;
    using OnError = std::function<void(const std::string& errorMessage)>;

    // AlienInventoryService.
    static engine::Task<void> FetchAliens(OnResult<AlienData> onSuccess = nullptr, OnError onError = nullptr);
    // CommonService.
    static engine::Task<std::shared_ptr<DailyTaskData>> GetDailyTasks(
        OnResult<DailyTaskData> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<TimeData>> GetTimerVariables(OnResult<TimeData> onSuccess = nullptr,
                                                                     OnError onError = nullptr);
    // BattleArenaService.
    static engine::Task<void> GetBattleArenaData(OnResult<std::vector<BattleArenaData>> onSuccess = nullptr,
                                                 OnError onError = nullptr);

    // AlienInventoryService and BattleArenaService: the rest of their operations.
    static engine::Task<std::shared_ptr<OwnedAlien>> GetAlienData(std::string alienId,
                                                                  OnResult<OwnedAlien> onSuccess = nullptr,
                                                                  OnError onError = nullptr);
    static engine::Task<void> DeleteAlien(std::string alienUID, std::function<void()> onSuccess = nullptr,
                                          OnError onError = nullptr);
    static engine::Task<void> FetchEggs(OnResult<EggData> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<Egg>> ClaimHatchedEgg(std::string eggId, OnResult<Egg> onSuccess = nullptr,
                                                              OnError onError = nullptr);
    static engine::Task<std::shared_ptr<Egg>> StartIncubating(std::string eggId, OnResult<Egg> onSuccess = nullptr,
                                                              OnError onError = nullptr);
    static engine::Task<void> GetBattleArenaLeaderboard(int page, int pageSize, std::string next,
                                                        OnResult<LeaderboardData> onSuccess = nullptr,
                                                        OnError onError = nullptr);
    static engine::Task<void> GetBattleArenaReward(OnResult<std::vector<BattleArenaRewards>> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    static engine::Task<void> AckBattleArenaReward(std::string uid, std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);

    // MatchmakingService.
    static engine::Task<bool> StartLookingForMatch(bool battleArenas, std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    static engine::Task<bool> StopLookingForMatch(std::function<void()> onSuccess = nullptr,
                                                  OnError onError = nullptr);
    static engine::Task<bool> GetOngoingMatch(OnResult<WaitlistData> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<void> GetMatchStatus(OnResult<GameStatusData> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<void> SendMatchAcceptedRequest(std::string matchId, std::function<void()> onSuccess = nullptr,
                                                       OnError onError = nullptr);
    static engine::Task<std::optional<std::string>> PickAlien(
        std::string alienId, std::string matchId, std::function<void(const std::string&)> onSuccess = nullptr,
        OnError onError = nullptr);
    static engine::Task<void> SendBetAcceptRequest(std::string matchId, std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    static engine::Task<void> SendBetDeclineRequest(std::string matchId, std::function<void()> onSuccess = nullptr,
                                                    OnError onError = nullptr);
    static engine::Task<void> GetBetDetail(std::string matchId, OnResult<BetDetail> onSuccess = nullptr,
                                           OnError onError = nullptr);
    static engine::Task<void> GetUserDetail(OnResult<UserDetails> onSuccess = nullptr, OnError onError = nullptr);
    // CombatService.
    static engine::Task<void> PostSelectBoonRequest(std::string matchId, std::optional<std::string> boonUID,
                                                    std::function<void()> onSuccess = nullptr,
                                                    OnError onError = nullptr);
    static engine::Task<void> PostCombatActionRequest(std::string matchId,
                                                      GlobalConstants::CombatActionType combatActionType,
                                                      std::function<void()> onSuccess = nullptr,
                                                      OnError onError = nullptr);
    static engine::Task<void> PostMatchesFwdRequest(std::string matchId, std::string state,
                                                    std::function<void()> onSuccess = nullptr,
                                                    OnError onError = nullptr);
    static engine::Task<void> Surrender(std::string matchId, std::function<void()> onSuccess = nullptr,
                                        OnError onError = nullptr);
    static engine::Task<std::shared_ptr<MatchResultData>> GetMatchResult(
        std::string matchId, OnResult<MatchResultData> onSuccess = nullptr, OnError onError = nullptr);

    // Points core's server calls (TimerServerCalls) at the operations above. Run by the set-up;
    // callable earlier (at boot), since each call sets the facade up when it first runs.
    static void InstallServerCallHooks();

    // The services in the order they were built; runs the set-up when it has not run yet.
    static std::vector<const BaseService*> Services();

    // Tests only: forgets the services, or the failed set-up, and the installed server calls, so
    // that the next call sets up again.
    static void ResetForTesting();

private:
    struct State {
        std::unique_ptr<OnboardingService> _onboardingService;
        std::unique_ptr<RegistrationService> _registrationService;
        std::unique_ptr<TransactionService> _transactionService;
        std::unique_ptr<ReferralService> _referralService;
        std::unique_ptr<MatchmakingService> _matchmakingService;
        std::unique_ptr<CombatService> _combatService;
        std::unique_ptr<AlienInventoryService> _alienInventoryService;
        std::unique_ptr<CommonService> _commonService;
        std::unique_ptr<BattleArenaService> _battleArenaService;
        std::unique_ptr<ShopService> _shopService;
        std::unique_ptr<LuckyWheelService> _luckyWheelService;
        std::unique_ptr<DiscountService> _discountService;
        std::unique_ptr<SkillTreeService> _skillTreeService;
        std::unique_ptr<PlayerProfileService> _playerProfileService;
    };

    // The built services; throws the set-up's error. Every operation begins with it.
    static const State& SetUp();

    static std::unique_ptr<State>& Built();
    static std::exception_ptr& SetUpError();
};

}  // namespace vxc
