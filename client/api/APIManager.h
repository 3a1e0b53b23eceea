/*
 * Gives client code static functions for the game's server work and keeps the shared state behind
 * them private. A call first goes through SetUp, which yields the State with the owned services,
 * and then to one service with the caller's arguments. Answers return by two routes, the task and
 * the optional callbacks, and the signature shows which of them carries the data. Built and
 * SetUpError refer to the outcome of the set-up, which later calls share until Close or
 * ResetForTesting drops it.
 */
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
#include "core/gamedata/BattleArenaData.h"
#include "core/gamedata/DailyTaskData.h"
#include "core/gamedata/TimeData.h"
#include "core/records/AlienData.h"
#include "engine/Task.h"

namespace vxc {

// Where an operation returns Task<void> but takes an OnResult, the record reaches the caller
// through onSuccess alone; awaiting the task tells that the call ended, not what came back. Where
// the task carries a value and onSuccess takes no argument, as in the discount group, the reverse
// holds and the caller must await.
class APIManager final {
public:
    // With no instances there can be no per-object state, so the callers cannot end up with
    // separate sets of services.
    APIManager() = delete;

    // T is spelled out by each operation, not deduced, so a plain lambda converts to the wrapper.
    // The pointer arrives by const reference: a handler that needs the record after it returns
    // must copy the shared_ptr, not keep the reference. Calling an empty std::function throws
    // std::bad_function_call, which is why an absent callback has to be tested for before use.
    template <class T>
    using OnResult = std::function<void(const std::shared_ptr<T>&)>;
    using OnError = std::function<void(const std::string& errorMessage)>;

    // AlienInventoryService.
    static engine::Task<void> FetchAliens(OnResult<AlienData> onSuccess = nullptr, OnError onError = nullptr);
    // CommonService.
    static engine::Task<std::shared_ptr<DailyTaskData>> GetDailyTasks(
        OnResult<DailyTaskData> onSuccess = nullptr, OnError onError = nullptr);
    // Callbacks are positional. To hear of failures alone, pass nullptr in the first place, as in
    // GetTimerVariables(nullptr, onFail); a lambda taking a string and given alone is matched
    // against onSuccess and does not compile.
    static engine::Task<std::shared_ptr<TimeData>> GetTimerVariables(OnResult<TimeData> onSuccess = nullptr,
                                                                     OnError onError = nullptr);
    // The profile is offered both by the task and by onSuccess. A caller that uses both should
    // update its own state from one of them, or the same work runs twice.
    static engine::Task<std::shared_ptr<PlayerProfileData>> GetProfile(
        OnResult<PlayerProfileData> onSuccess = nullptr, OnError onError = nullptr);
    // This query needs the set-up as well. If the settings asset cannot be read, the call throws
    // before it is forwarded, so onError does not hear of it and the caller has to catch the
    // exception.
    static engine::Task<std::shared_ptr<MaintenanceData>> GetMaintenanceInfo(
        OnResult<MaintenanceData> onSuccess = nullptr, OnError onError = nullptr);
    // The three paging arguments have no defaults and no range is enforced here: GetLeaderboard(0,
    // 50, next) hands CommonService exactly 0, 50 and next.
    static engine::Task<std::shared_ptr<LeaderboardData>> GetLeaderboard(
        int page, int pageSize, std::string next, OnResult<LeaderboardData> onSuccess = nullptr,
        OnError onError = nullptr);
    // BattleArenaService.
    static engine::Task<void> GetBattleArenaData(OnResult<std::vector<BattleArenaData>> onSuccess = nullptr,
                                                 OnError onError = nullptr);

    // AlienInventoryService and BattleArenaService: the rest of their operations.
    static engine::Task<std::shared_ptr<OwnedAlien>> GetAlienData(std::string alienId,
                                                                  OnResult<OwnedAlien> onSuccess = nullptr,
                                                                  OnError onError = nullptr);
    // onSuccess carries nothing, so a handler that must know which alien it concerns has to
    // capture the UID. Capture it by value: a reference to a local string dangles once the calling
    // function has returned.
    static engine::Task<void> DeleteAlien(std::string alienUID, std::function<void()> onSuccess = nullptr,
                                          OnError onError = nullptr);
    // The EggData comes through onSuccess alone, unlike the Egg of ClaimHatchedEgg and
    // StartIncubating, which their tasks yield too.
    static engine::Task<void> FetchEggs(OnResult<EggData> onSuccess = nullptr, OnError onError = nullptr);
    // The id is taken by value, so the caller may pass a temporary or change its own string once
    // the call has returned. The other string, optional and vector parameters of the operations
    // follow the same rule.
    static engine::Task<std::shared_ptr<Egg>> ClaimHatchedEgg(std::string eggId,
                                                              OnResult<Egg> onSuccess = nullptr,
                                                              OnError onError = nullptr);
    // Has the same parameters and result type as ClaimHatchedEgg, so the compiler does not notice
    // when one is called in place of the other.
    static engine::Task<std::shared_ptr<Egg>> StartIncubating(std::string eggId,
                                                              OnResult<Egg> onSuccess = nullptr,
                                                              OnError onError = nullptr);
    // Takes the same paging arguments and gives the same record type as GetLeaderboard, but its
    // task is void. Code moved from that call to this one must read the record in onSuccess
    // instead of from the task.
    static engine::Task<void> GetBattleArenaLeaderboard(int page, int pageSize, std::string next,
                                                        OnResult<LeaderboardData> onSuccess = nullptr,
                                                        OnError onError = nullptr);
    // The handler receives a pointer to a list, so there are two ways of getting nothing: a null
    // pointer and an empty vector. Test the pointer before asking for the size.
    static engine::Task<void> GetBattleArenaReward(
        OnResult<std::vector<BattleArenaRewards>> onSuccess = nullptr, OnError onError = nullptr);
    // Fetching rewards and acknowledging one are separate operations which the facade does not
    // link, so the caller must hold the uid and make this call itself.
    static engine::Task<void> AckBattleArenaReward(std::string uid, std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);

    // MatchmakingService.
    static engine::Task<bool> StartLookingForMatch(bool battleArenas,
                                                   std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    // Takes no counterpart to the battleArenas flag of StartLookingForMatch, so the caller cannot
    // say here which kind of search it means. The bool is available from the task only.
    static engine::Task<bool> StopLookingForMatch(std::function<void()> onSuccess = nullptr,
                                                  OnError onError = nullptr);
    // The two routes carry different things: the task yields a bool, the callback a WaitlistData.
    // A caller that needs both has to await the task and pass onSuccess.
    static engine::Task<bool> GetOngoingMatch(OnResult<WaitlistData> onSuccess = nullptr,
                                              OnError onError = nullptr);
    // Asks for no match id, in contrast to SendMatchAcceptedRequest and PickAlien, and delivers
    // the status through onSuccess alone.
    static engine::Task<void> GetMatchStatus(OnResult<GameStatusData> onSuccess = nullptr,
                                             OnError onError = nullptr);
    // The facade remembers no current match. The caller keeps the id and names it again in each
    // request that acts on that match.
    static engine::Task<void> SendMatchAcceptedRequest(std::string matchId,
                                                       std::function<void()> onSuccess = nullptr,
                                                       OnError onError = nullptr);
    // The alien comes first and the match second, while PostSelectBoonRequest and
    // PostCombatActionRequest begin with the match. Both are strings, so PickAlien(matchId,
    // alienId) compiles and sends them swapped. The task's optional may be empty and has to be
    // tested before it is dereferenced; the callback gets a plain string.
    static engine::Task<std::optional<std::string>> PickAlien(
        std::string alienId, std::string matchId, std::function<void(const std::string&)> onSuccess = nullptr,
        OnError onError = nullptr);
    // Accepting and declining are two operations with identical parameters, not one with a flag,
    // so a button bound to the wrong one still compiles.
    static engine::Task<void> SendBetAcceptRequest(std::string matchId,
                                                   std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    static engine::Task<void> SendBetDeclineRequest(std::string matchId,
                                                    std::function<void()> onSuccess = nullptr,
                                                    OnError onError = nullptr);
    // The detail arrives in onSuccess only. Code that depends on it belongs in that handler, since
    // the call itself returns a task and not the answer.
    static engine::Task<void> GetBetDetail(std::string matchId, OnResult<BetDetail> onSuccess = nullptr,
                                           OnError onError = nullptr);
    // One letter apart from GetUserDetails: this one goes to MatchmakingService and gives a
    // UserDetails by callback only, the other goes to RegistrationService and gives a
    // UserDetailsResponse by task as well.
    static engine::Task<void> GetUserDetail(OnResult<UserDetails> onSuccess = nullptr,
                                            OnError onError = nullptr);
    // CombatService.
    static engine::Task<void> PostSelectBoonRequest(std::string matchId, std::optional<std::string> boonUID,
                                                    std::function<void()> onSuccess = nullptr,
                                                    OnError onError = nullptr);
    // Nothing is queued here. Two actions posted one after the other can both be in flight, so
    // where their order matters the caller awaits the first before posting the second.
    static engine::Task<void> PostCombatActionRequest(std::string matchId,
                                                      GlobalConstants::CombatActionType combatActionType,
                                                      std::function<void()> onSuccess = nullptr,
                                                      OnError onError = nullptr);
    // The state is free text, not an enumeration, so a misspelt value compiles and is passed on
    // like a correct one.
    static engine::Task<void> PostMatchesFwdRequest(std::string matchId, std::string state,
                                                    std::function<void()> onSuccess = nullptr,
                                                    OnError onError = nullptr);
    // Success brings no result with it; a MatchResultData comes from GetMatchResult, called with
    // the same matchId.
    static engine::Task<void> Surrender(std::string matchId, std::function<void()> onSuccess = nullptr,
                                        OnError onError = nullptr);
    static engine::Task<std::shared_ptr<MatchResultData>> GetMatchResult(
        std::string matchId, OnResult<MatchResultData> onSuccess = nullptr, OnError onError = nullptr);
    // ShopService.
    static engine::Task<void> GetShop(OnResult<std::vector<ShopRaritySection>> onSuccess = nullptr,
                                      OnError onError = nullptr);
    // Forwards to GetCoinPacks.
    static engine::Task<void> GetShopCoinPacks(OnResult<std::vector<CoinPackItem>> onSuccess = nullptr,
                                               OnError onError = nullptr);
    // Hands over one ShopRewards record, whereas GetShop and GetShopCoinPacks hand over vectors.
    static engine::Task<void> GetShopUserItems(OnResult<ShopRewards> onSuccess = nullptr,
                                               OnError onError = nullptr);
    // Forwards to AckUserItems.
    static engine::Task<void> AckShopUserItems(std::string uid, std::function<void()> onSuccess = nullptr,
                                               OnError onError = nullptr);
    // TransactionService.
    static engine::Task<std::shared_ptr<DynamicTimePriceResponse>> GetAlienRevivePrice(
        std::string alienId, OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr);
    // Price records come in three types: DynamicTimePriceResponse for GetAlienRevivePrice and
    // GetEggTimePrice, EggChancePriceResponse here, and PriceResponse for the incubator slot, the
    // season pass and the lucky wheel. A handler has to name the one that belongs to its call.
    static engine::Task<std::shared_ptr<EggChancePriceResponse>> GetEggChancePrice(
        std::string eggId, OnResult<EggChancePriceResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Forwards to GetEggPrice.
    static engine::Task<std::shared_ptr<DynamicTimePriceResponse>> GetEggTimePrice(
        std::string eggId, OnResult<DynamicTimePriceResponse> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<PriceResponse>> GetIncubatorSlotPrice(
        OnResult<PriceResponse> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<PriceResponse>> GetSeasonPassPrice(
        OnResult<PriceResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Both arguments are strings, wallet first. DeclineUserReward takes neither, so it can be
    // called without a wallet or signature at hand.
    static engine::Task<void> ClaimUserReward(std::string wallet, std::string signature,
                                              std::function<void()> onSuccess = nullptr,
                                              OnError onError = nullptr);
    static engine::Task<void> DeclineUserReward(std::function<void()> onSuccess = nullptr,
                                                OnError onError = nullptr);
    // Yields the same record type as PatchStoreTransactionHash, so one handler can serve both the
    // reading and the storing call.
    static engine::Task<std::shared_ptr<TransactionHashResponse>> GetTransactionHash(
        std::string uid, OnResult<TransactionHashResponse> onSuccess = nullptr, OnError onError = nullptr);
    // The uid precedes the hash; as both are strings, swapping them is not caught at compile time.
    static engine::Task<std::shared_ptr<TransactionHashResponse>> PatchStoreTransactionHash(
        std::string uid, std::string txHash, OnResult<TransactionHashResponse> onSuccess = nullptr,
        OnError onError = nullptr);
    static engine::Task<std::shared_ptr<StoreUserWalletResponse>> PatchStoreUserWallet(
        std::string walletAddress, OnResult<StoreUserWalletResponse> onSuccess = nullptr,
        OnError onError = nullptr);
    // None of the five leading arguments has a default or is optional, so a call about an egg must
    // still pass strings for alienUid and shopUid. The three uids stand side by side with the same
    // type, in the order alien, egg, shop.
    static engine::Task<std::shared_ptr<InitTransactionResponse>> PostInitTransactionRequest(
        std::string txType, int multiplier, std::string alienUid, std::string eggUid, std::string shopUid,
        OnResult<InitTransactionResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Forwards to PurchaseGooglePlay.
    static engine::Task<void> PurchaseOnGooglePlay(std::string purchaseToken, std::string productId,
                                                   std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    // Forwards to PurchaseAppStore.
    static engine::Task<void> PurchaseOnAppStore(std::string receiptData, std::string productId,
                                                 std::optional<std::string> transactionId,
                                                 std::function<void()> onSuccess = nullptr,
                                                 OnError onError = nullptr);
    // The item id precedes txType here, while the alien and egg purchases below put txType first:
    // PurchaseShopItemWithCoins(item, type, 2), but PurchaseReviveAlienPaymentWithCoins(type,
    // alien, 2).
    static engine::Task<void> PurchaseShopItemWithCoins(std::string shopItemId, std::string txType,
                                                        int multiplier,
                                                        std::function<void()> onSuccess = nullptr,
                                                        OnError onError = nullptr);
    // The facade does not derive txType from the operation that was called. The caller must pass
    // one that suits it, here and in the other coin purchases.
    static engine::Task<void> PurchaseSeasonPassWithCoins(std::string txType,
                                                          std::function<void()> onSuccess = nullptr,
                                                          OnError onError = nullptr);
    static engine::Task<void> PurchaseIncubatorSlotWithCoins(std::string txType,
                                                             std::function<void()> onSuccess = nullptr,
                                                             OnError onError = nullptr);
    static engine::Task<void> PurchaseLuckyWheelSpinWithCoins(std::string txType,
                                                              std::function<void()> onSuccess = nullptr,
                                                              OnError onError = nullptr);
    static engine::Task<void> PurchaseReviveAlienPaymentWithCoins(std::string txType, std::string alienUid,
                                                                  int multiplier,
                                                                  std::function<void()> onSuccess = nullptr,
                                                                  OnError onError = nullptr);
    static engine::Task<void> PurchaseBoostEggHatchTimeWithCoins(std::string txType, std::string eggUid,
                                                                 int multiplier,
                                                                 std::function<void()> onSuccess = nullptr,
                                                                 OnError onError = nullptr);
    // Shares its parameter list with PurchaseBoostEggHatchTimeWithCoins, so picking the wrong one
    // of the pair compiles.
    static engine::Task<void> PurchaseBoostEggChanceTimeWithCoins(std::string txType, std::string eggUid,
                                                                  int multiplier,
                                                                  std::function<void()> onSuccess = nullptr,
                                                                  OnError onError = nullptr);
    // Goes to TransactionService with the other prices, although the spins are forwarded to
    // LuckyWheelService.
    static engine::Task<std::shared_ptr<PriceResponse>> GetLuckyWheelPrice(
        OnResult<PriceResponse> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<CreateShopItemInvestmentResponse>> CreateShopItemInvestment(
        std::string walletAddress, std::string tx_type, int multiplier, std::string shopItem,
        OnResult<CreateShopItemInvestmentResponse> onSuccess = nullptr, OnError onError = nullptr);
    // The order is message, signature, uid, whereas ConfirmInvestment takes walletAddress,
    // message, signature. Arguments copied from here to there compile but land one place off: the
    // message as wallet address, the signature as message, the uid as signature.
    static engine::Task<std::shared_ptr<ConfirmShopItemInvestmentResponse>> ConfirmShopItemInvestment(
        std::string message, std::string signature, std::string uid,
        OnResult<ConfirmShopItemInvestmentResponse> onSuccess = nullptr, OnError onError = nullptr);

    // OnboardingService.
    static engine::Task<std::shared_ptr<SetUsernameSuccessResponse>> SetUsername(
        std::string username, OnResult<SetUsernameSuccessResponse> onSuccess = nullptr,
        OnError onError = nullptr);
    static engine::Task<std::shared_ptr<UserSetRegion>> SetRegion(std::string region,
                                                                  OnResult<UserSetRegion> onSuccess = nullptr,
                                                                  OnError onError = nullptr);
    // A null pointer and an empty vector are distinct outcomes for the caller, so check the
    // pointer first.
    static engine::Task<std::shared_ptr<std::vector<Alien>>> GetOnboardingAliens(
        OnResult<std::vector<Alien>> onSuccess = nullptr, OnError onError = nullptr);
    // onSuccess takes no argument, so the string can be had from the task only, and the optional
    // must be tested before use.
    static engine::Task<std::optional<std::string>> SetFirstAlien(std::string alien,
                                                                  std::function<void()> onSuccess = nullptr,
                                                                  OnError onError = nullptr);
    // Changing the returned record sends nothing to the server, and PatchOnboardingInfo accepts no
    // record to send back.
    static engine::Task<std::shared_ptr<UserOnboardingInfoResponse>> GetOnboardingInfo(
        OnResult<UserOnboardingInfoResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Forwards to PatchOnboardingInformation.
    static engine::Task<void> PatchOnboardingInfo(std::function<void()> onSuccess = nullptr,
                                                  OnError onError = nullptr);

    // ReferralService.
    static engine::Task<std::shared_ptr<ReferrerRequest>> PatchReferralCode(
        std::string userWalletAddress, OnResult<ReferrerRequest> onSuccess = nullptr,
        OnError onError = nullptr);
    // The callback receives a plain string, while the task yields an optional, which lets an
    // awaiting caller tell an absent value from an empty one.
    static engine::Task<std::optional<std::string>> PostReferrerCode(
        std::string code, std::function<void(const std::string&)> onSuccess = nullptr,
        OnError onError = nullptr);

    // PlayerProfileService.
    // Forwards to GetWinRate.
    static engine::Task<std::shared_ptr<PlayerWinrateResponse>> GetPlayerWinrate(
        OnResult<PlayerWinrateResponse> onSuccess = nullptr, OnError onError = nullptr);

    // SkillTreeService.
    static engine::Task<std::shared_ptr<SkillTreeResponse>> GetSkillTree(
        std::string ownedAlienId, OnResult<SkillTreeResponse> onSuccess = nullptr, OnError onError = nullptr);
    // No new tree comes back. A screen that shows it has to call GetSkillTree again with the same
    // ownedAlienId once the purchase has succeeded.
    static engine::Task<void> BuySkill(std::string ownedAlienId, std::string boonId,
                                       std::function<void()> onSuccess = nullptr, OnError onError = nullptr);
    // Forwards to TransmuteAlien.
    static engine::Task<void> TransmuteAliens(std::string ownedAlienId,
                                              std::vector<std::string> transmutedAlienIds,
                                              std::function<void()> onSuccess = nullptr,
                                              OnError onError = nullptr);

    // LuckyWheelService.
    static engine::Task<std::shared_ptr<FreeSpinResponse>> CheckFreeSpin(
        OnResult<FreeSpinResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Has the same signature as CheckFreeSpin but is an operation of its own; the facade does not
    // choose between them by platform, the caller does.
    static engine::Task<std::shared_ptr<FreeSpinResponse>> CheckMobileFreeSpin(
        OnResult<FreeSpinResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Of the three spin calls only this one takes a uid. MobileSpinWheel and FreeSpin take none,
    // and all three yield a WheelSpinResponse, so they can share a handler.
    static engine::Task<std::shared_ptr<WheelSpinResponse>> SpinWheel(
        std::string uid, OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<WheelSpinResponse>> MobileSpinWheel(
        OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<WheelSpinResponse>> FreeSpin(
        OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr);
    // Gives the same record type as DiscountCheckAvailablePoints, but requires an address where
    // that one accepts std::nullopt, and passes the record to onSuccess where that one passes
    // nothing.
    static engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> CheckWheelAvailablePoints(
        std::string walletAddress, OnResult<DiscountPtsAvailableResponse> onSuccess = nullptr,
        OnError onError = nullptr);
    // The one-address overload: the lucky wheel's.
    static engine::Task<std::shared_ptr<CreateInvestmentResponse>> CreateInvestment(
        std::string walletAddress, OnResult<CreateInvestmentResponse> onSuccess = nullptr,
        OnError onError = nullptr);
    // Yields a WheelSpinResponse, as the spin calls do, so the code that shows a spin's outcome
    // can take this result too.
    static engine::Task<std::shared_ptr<WheelSpinResponse>> ConfirmInvestment(
        std::string walletAddress, std::string message, std::string signature,
        OnResult<WheelSpinResponse> onSuccess = nullptr, OnError onError = nullptr);

    // DiscountService. Their tasks fault with DiscountService::ReplyError when the reply is
    // missing or unreadable.
    // Forwards to CheckAvailablePoints.
    static engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> DiscountCheckAvailablePoints(
        std::optional<std::string> walletAddress, std::function<void()> onSuccess = nullptr,
        OnError onError = nullptr);
    // The estimate is in the task only; onSuccess is a bare signal. The uid may be std::nullopt
    // but must be written out, since it has no default.
    static engine::Task<std::shared_ptr<DiscountEstimateResponse>> EstimateDiscount(
        std::optional<std::string> uid, double points, std::function<void()> onSuccess = nullptr,
        OnError onError = nullptr);
    static engine::Task<std::shared_ptr<DiscountEstimateResponse>> EstimateDiscountMobile(
        std::optional<std::string> uid, double points, std::function<void()> onSuccess = nullptr,
        OnError onError = nullptr);
    // Takes the same leading arguments as EstimateDiscountMobile. The facade keeps no estimate, so
    // the caller passes uid and points again.
    static engine::Task<std::shared_ptr<MobileDiscountCreateResponse>> CreateDiscountMobile(
        std::optional<std::string> uid, double points, std::function<void()> onSuccess = nullptr,
        OnError onError = nullptr);
    // The three-argument overload: the discount's.
    static engine::Task<std::shared_ptr<DiscountCreateInvestmentResponse>> CreateInvestment(
        std::optional<std::string> walletAddress, double points, std::optional<std::string> uid,
        std::function<void()> onSuccess = nullptr, OnError onError = nullptr);
    // The prefix sets this apart from the lucky wheel's ConfirmInvestment. The two
    // CreateInvestment overloads share a name and are told apart by their arguments: the address
    // alone selects the wheel's, address, points and uid the discount's.
    static engine::Task<std::shared_ptr<DiscountConfirmInvestmentResponse>> DiscountConfirmInvestment(
        std::optional<std::string> walletAddress, std::optional<std::string> message,
        std::optional<std::string> signature, double investedPoints, std::optional<std::string> uid,
        std::function<void()> onSuccess = nullptr, OnError onError = nullptr);
    // A false result is an answer, while a missing or unreadable reply faults the task. Catch the
    // error apart from the false, or a failed call passes for a discount that does not exist.
    static engine::Task<bool> DiscountExists(std::optional<std::string> uid,
                                             std::function<void()> onSuccess = nullptr,
                                             OnError onError = nullptr);
    static engine::Task<std::shared_ptr<std::vector<ActiveDiscountItem>>> GetActiveDiscountsList(
        std::function<void()> onSuccess = nullptr, OnError onError = nullptr);

    // RegistrationService.
    static engine::Task<void> ResetPasswordRequest(std::string email,
                                                   std::function<void()> onSuccess = nullptr,
                                                   OnError onError = nullptr);
    // The code and the new password travel together in this second call; ResetPasswordRequest
    // takes only the e-mail and its success brings no code back to the caller.
    static engine::Task<void> ResetPasswordSubmit(std::string code, std::string password,
                                                  std::function<void()> onSuccess = nullptr,
                                                  OnError onError = nullptr);
    static engine::Task<std::shared_ptr<UserDetailsResponse>> GetUserDetails(
        OnResult<UserDetailsResponse> onSuccess = nullptr, OnError onError = nullptr);
    // The code comes before e-mail and password, whereas LoginUser starts with the e-mail. All
    // three are strings, so a wrong order compiles.
    static engine::Task<std::shared_ptr<PlayerOnboardData>> RegisterUser(
        std::string code, std::string email, std::string password,
        OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::optional<std::string>> RegisterUserRequest(
        std::string email, std::function<void(const std::string&)> onSuccess = nullptr,
        OnError onError = nullptr);
    // Takes e-mail and password, while UserEmailVerification takes only a code. The facade keeps
    // nothing between the two calls.
    static engine::Task<std::optional<std::string>> UserEmailVerificationRequest(
        std::string email, std::string password, std::function<void(const std::string&)> onSuccess = nullptr,
        OnError onError = nullptr);
    static engine::Task<std::optional<std::string>> UserEmailVerification(
        std::string code, std::function<void(const std::string&)> onSuccess = nullptr,
        OnError onError = nullptr);
    // bannedUntil is a point on the system clock, not a duration, and has no default, so the
    // caller must always supply one.
    static engine::Task<std::shared_ptr<PlayerOnboardData>> LoginWithRefreshToken(
        std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
        OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr);
    // Matches LoginWithRefreshToken in parameters and result type; only the name tells which of
    // the two operations runs.
    static engine::Task<std::shared_ptr<PlayerOnboardData>> GetDetailsWithRefreshToken(
        std::string refreshToken, std::chrono::system_clock::time_point bannedUntil,
        OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<TwitterInitResponse>> InitTwitterLogin(
        OnResult<TwitterInitResponse> onSuccess = nullptr, OnError onError = nullptr);
    static engine::Task<std::shared_ptr<PlayerOnboardData>> LoginUser(
        std::string email, std::string password, OnResult<PlayerOnboardData> onSuccess = nullptr,
        OnError onError = nullptr);
    // The token comes first and the verifier second, both strings. The result is a
    // PlayerOnboardData, as for the other logins, so one success handler can serve them all.
    static engine::Task<std::shared_ptr<PlayerOnboardData>> LoginUserWithTwitter(
        std::string authToken, std::string authVerifier, OnResult<PlayerOnboardData> onSuccess = nullptr,
        OnError onError = nullptr);
    static engine::Task<std::shared_ptr<PlayerOnboardData>> LoginUserWithTelegram(
        std::string queryString, OnResult<PlayerOnboardData> onSuccess = nullptr, OnError onError = nullptr);
    // The facade does not chain this to a login, since each login forwards to one operation only;
    // the caller starts it after a login has succeeded. The bool comes through the task alone.
    static engine::Task<bool> GetEverythingAfterLogin(std::function<void()> onSuccess = nullptr,
                                                      OnError onError = nullptr);

    // Points core's server calls (TimerServerCalls, ServerCallHooks) at the operations above. Run by
    // the set-up; callable earlier (at boot), since each call sets the facade up when it first runs.
    static void InstallServerCallHooks();

    // The services in the order they were built; runs the set-up when it has not run yet.
    static std::vector<const BaseService*> Services();

    // Ends the services and their HTTP client, whose connections to the server close with it:
    // for the app on its way out, once the engine is gone. A later call sets up again.
    static void Close();
    // Tests only: forgets the services, or the failed set-up, and the installed server calls, so
    // that the next call sets up again.
    static void ResetForTesting();

private:
    // Sole owner of the services. Destroying it ends them in reverse order of declaration, player
    // profile first and onboarding last, and pointers obtained from Services() dangle from then
    // on. SetUp hands it out as const, which fixes the pointers but not the services: unique_ptr
    // does not pass constness on, so operations may call non-const service methods.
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

    // Returns a reference to the owning pointer itself, so that it can be filled and emptied in
    // place. A unique_ptr cannot be copied, and moving it out would take the services away from
    // later calls.
    static std::unique_ptr<State>& Built();
    // Holds the exception itself, so a later throw keeps its type. A null exception_ptr means none
    // is recorded and must be ruled out before std::rethrow_exception, for which null is undefined
    // behaviour.
    static std::exception_ptr& SetUpError();
};

}  // namespace vxc
