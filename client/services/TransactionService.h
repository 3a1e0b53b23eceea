#pragma once
// TransactionService: the game server's requests for prices, purchases with coins and the store, and wallet
// transactions. Built once by APIManager; keeps no state, writes no client state and decides nothing
// about money: callers refresh balances and show results.
//
// Every operation checks its arguments first; a failing check reports
// "[TransactionService] <Operation>: <message>" to the log and onError, sends nothing and completes at
// once (absent record, or no value). A text argument fails when it is empty. Id arguments are put into
// their path as one percent-escaped segment (an empty id gives an empty segment). Every request goes
// to the base URL with three attempts. No request body (tokens, receipts, signatures, addresses)
// reaches the log.
//
// Generic fetch (the seven GETs) and generic send (PatchStoreUserWallet, PostInitTransactionRequest,
// PatchStoreTransactionHash): the core gets no callbacks; the result is the reply record, handed to
// onSuccess as well, or absent after exactly one report to onError:
//   "[TransactionService] FetchDataAsync: Could not Fetch Data, response invalid" (empty reply),
//   "... FetchDataAsync: Request failed with HTTP status <status>" (status 400 or above, or no reply:
//   an error body never reads as a price or a transaction),
//   "... FetchDataAsync: Deserialized object is null" (JSON null),
//   "... FetchDataAsync: An unexpected error occurred: <message>" (unreadable reply, a fault of the
//   exchange or of onSuccess; onSuccess may then already have run);
// the send routine words them with "SendAndFetchDataAsync" and "Could not Send and Fetch Data,
// response invalid". PostInitTransactionRequest also refuses a reply without a transaction uid
// (DETAIL_NO_TRANSACTION_UID), so a started transaction always carries its id. The task faults only
// when onError itself faults on the last report.
//
// Investments (CreateShopItemInvestment, ConfirmShopItemInvestment) word their failures with their
// own name: "Response invalid", the status failure, "Deserialized object is null"; an unreadable reply
// or a fault of onSuccess gives CreateShopItemInvestment the fixed CREATE_INVESTMENT_FAILED text and
// ConfirmShopItemInvestment "An unexpected error occurred: <message>".
//
// Pass-through operations (reward claim and decline, store receipts, the seven coin payments): the
// caller's callbacks go to the core, which calls onSuccess only for the server's successful reply
// (status below 400) and onError with its failure text otherwise; the reply is not read and the task
// gives no value. Nothing here counts a purchase as done on the client's own word.
//
// Main thread only; calls are independent and may complete in any order.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/records/ConfirmShopItemInvestmentResponse.h"
#include "client/records/CreateShopItemInvestmentResponse.h"
#include "client/records/DynamicTimePriceResponse.h"
#include "client/records/EggChancePriceResponse.h"
#include "client/records/InitTransactionResponse.h"
#include "client/records/PriceResponse.h"
#include "client/records/StoreUserWalletResponse.h"
#include "client/records/TransactionHashResponse.h"
#include "client/services/BaseService.h"
#include "engine/Task.h"

namespace vxc {

class TransactionService : public BaseService {
public:
    static constexpr char SERVICE_NAME[] = "TransactionService";

    // {0} in a path is the operation's id argument.
    static constexpr char ENDPOINT_SINGLE_TRANSACTION[] = "/transactions/{0}/";
    static constexpr char ENDPOINT_TRANSACTIONS[] = "/transactions/";
    static constexpr char ENDPOINT_USER_WALLET[] = "/user/wallet/";
    static constexpr char ENDPOINT_USER_REWARD[] = "/user/reward/";
    static constexpr char ENDPOINT_USER_REWARD_DECLINE[] = "/user/reward/decline/";
    static constexpr char ENDPOINT_MOBILE_LUCKY_WHEEL_PRICE[] = "/lucky-wheel/check-mob-spin/";
    static constexpr char ENDPOINT_PURCHASE_GOOGLE_PLAY[] = "/transactions/purchase/googleplay/";
    static constexpr char ENDPOINT_PURCHASE_APP_STORE[] = "/transactions/purchase/appstore/";
    static constexpr char ENDPOINT_TRANSACTION_WITH_COINS[] = "/transactions/coins/";
    static constexpr char ENDPOINT_PRICE_ALIEN_REVIVE[] = "/transactions/price/alien-revive/{0}/";
    static constexpr char ENDPOINT_PRICE_EGG_CHANCE[] = "/transactions/price/egg-chance/{0}/";
    static constexpr char ENDPOINT_PRICE_EGG_TIME[] = "/transactions/price/egg/{0}/";
    static constexpr char ENDPOINT_PRICE_INCUBATOR_SLOT[] = "/transactions/price/incubator-slot/";
    static constexpr char ENDPOINT_PRICE_SEASON_PASS[] = "/transactions/price/season-pass/";
    static constexpr char ENDPOINT_SHOP_ITEM_CREATE_INVESTMENT[] = "/transactions/investment/";
    // Followed by the investment's uid and "/".
    static constexpr char ENDPOINT_SHOP_ITEM_CONFIRM_INVESTMENT[] = "/transactions/confirm-investment/";

    static constexpr char ERROR_CREATE_INVESTMENT[] = "Unable to Create Investment.";
    static constexpr char ERROR_CONFIRM_INVESTMENT[] = "Unable to Confirm Investment.";
    static constexpr char ERROR_ALIEN_REVIVE_PRICE[] =
        "Unable to load alien revive prices. Please refresh the game or try again later.";
    static constexpr char ERROR_EGG_CHANCE_PRICE[] =
        "Unable to load the hatch boost prices. Please refresh the game or try again later.";
    static constexpr char ERROR_EGG_TIME_PRICE[] =
        "Unable to load egg time boost prices. Please refresh the game or try again later.";
    static constexpr char ERROR_INCUBATOR_SLOT_PRICE[] =
        "Unable to load incubator prices. Please refresh the game or try again later.";
    static constexpr char ERROR_SEASON_PASS_PRICE[] =
        "Unable to load season pass price. Please refresh the game or try again later.";
    static constexpr char ERROR_CLAIM_USER_REWARD[] =
        "Temporarily unable to claim your rewards. Please refresh the game or try again later.";
    static constexpr char ERROR_DECLINE_USER_REWARD[] =
        "Temporarily unable to decline your rewards. Please refresh the game or try again later.";
    static constexpr char ERROR_PURCHASE[] =
        "Unable to process your transaction. Please refresh the game or try again later.";
    static constexpr char ERROR_LUCKY_WHEEL[] =
        "Unable to process your transaction. Please refresh the game or try again later.";

    // Reported as is, without the operation's prefix.
    static constexpr char CREATE_INVESTMENT_FAILED[] =
        "We are unable to process your request. Please check your balance and try again later.";
    static constexpr char DETAIL_FETCH_INVALID[] = "Could not Fetch Data, response invalid";
    static constexpr char DETAIL_SEND_INVALID[] = "Could not Send and Fetch Data, response invalid";
    static constexpr char DETAIL_RESPONSE_INVALID[] = "Response invalid";
    // Followed by the fault's message.
    static constexpr char DETAIL_UNEXPECTED[] = "An unexpected error occurred: ";
    // A started transaction is useless without the id that its later requests name.
    static constexpr char DETAIL_NO_TRANSACTION_UID[] = "Transaction uid is missing from the response";
    static constexpr char DETAIL_TX_TYPE_REQUIRED[] = "Transaction type is required.";
    static constexpr char DETAIL_MULTIPLIER_POSITIVE[] = "Multiplier must be greater than 0.";
    static constexpr char DETAIL_TX_HASH_REQUIRED[] = "TxHash type is required.";
    static constexpr char DETAIL_ALIEN_UID_REQUIRED[] = "Alien UID is required.";
    static constexpr char DETAIL_EGG_UID_REQUIRED[] = "Egg UID is required.";
    static constexpr char DETAIL_SHOP_UID_REQUIRED[] = "Shop UID is required.";

    TransactionService(std::string baseUrl, bool enableAPIMocking, HttpTransport transport)
        : BaseService(SERVICE_NAME, std::move(baseUrl), enableAPIMocking, std::move(transport)) {}

    template <class T>
    using Result = engine::Task<std::shared_ptr<T>>;

    // Prices (generic fetch).
    Result<DynamicTimePriceResponse> GetAlienRevivePrice(
        std::string alienId, OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    Result<DynamicTimePriceResponse> GetEggPrice(std::string eggId,
                                                 OnResult<DynamicTimePriceResponse> onSuccess = nullptr,
                                                 OnError onError = nullptr) const;
    Result<EggChancePriceResponse> GetEggChancePrice(std::string eggId,
                                                     OnResult<EggChancePriceResponse> onSuccess = nullptr,
                                                     OnError onError = nullptr) const;
    Result<PriceResponse> GetIncubatorSlotPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                OnError onError = nullptr) const;
    Result<PriceResponse> GetSeasonPassPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                             OnError onError = nullptr) const;
    Result<PriceResponse> GetLuckyWheelPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                             OnError onError = nullptr) const;

    // The wallet payment chain: store the wallet, open the transaction, record its hash, read its state.
    Result<StoreUserWalletResponse> PatchStoreUserWallet(
        std::string walletAddress, OnResult<StoreUserWalletResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    // Empty uids are left out of the body.
    Result<InitTransactionResponse> PostInitTransactionRequest(
        std::string txType, int multiplier, std::string alienUid, std::string eggUid, std::string shopUid,
        OnResult<InitTransactionResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    Result<TransactionHashResponse> PatchStoreTransactionHash(
        std::string uid, std::string txHash, OnResult<TransactionHashResponse> onSuccess = nullptr,
        OnError onError = nullptr) const;
    Result<TransactionHashResponse> GetTransactionHash(std::string uid,
                                                       OnResult<TransactionHashResponse> onSuccess = nullptr,
                                                       OnError onError = nullptr) const;

    // Shop items bought through a signed wallet investment.
    Result<CreateShopItemInvestmentResponse> CreateShopItemInvestment(
        std::string walletAddress, std::string tx_type, int multiplier, std::string shopItem,
        OnResult<CreateShopItemInvestmentResponse> onSuccess = nullptr, OnError onError = nullptr) const;
    Result<ConfirmShopItemInvestmentResponse> ConfirmShopItemInvestment(
        std::string message, std::string signature, std::string uid,
        OnResult<ConfirmShopItemInvestmentResponse> onSuccess = nullptr, OnError onError = nullptr) const;

    // Pass-through.
    engine::Task<void> ClaimUserReward(std::string walletAddress, std::string signature,
                                       OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> DeclineUserReward(OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> PurchaseGooglePlay(std::string purchaseToken, std::string productId,
                                          OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    // An absent transactionId is sent as null.
    engine::Task<void> PurchaseAppStore(std::string receiptData, std::string productId,
                                        std::optional<std::string> transactionId,
                                        OnSuccess onSuccess = nullptr, OnError onError = nullptr) const;
    engine::Task<void> PurchaseReviveAlienPaymentWithCoins(std::string txType, std::string alienUid,
                                                           int multiplier, OnSuccess onSuccess = nullptr,
                                                           OnError onError = nullptr) const;
    engine::Task<void> PurchaseBoostEggHatchTimeWithCoins(std::string txType, std::string eggUid,
                                                          int multiplier, OnSuccess onSuccess = nullptr,
                                                          OnError onError = nullptr) const;
    engine::Task<void> PurchaseBoostEggChanceTimeWithCoins(std::string txType, std::string eggUid,
                                                           int multiplier, OnSuccess onSuccess = nullptr,
                                                           OnError onError = nullptr) const;
    engine::Task<void> PurchaseIncubatorSlotWithCoins(std::string txType, OnSuccess onSuccess = nullptr,
                                                      OnError onError = nullptr) const;
    engine::Task<void> PurchaseSeasonPassWithCoins(std::string txType, OnSuccess onSuccess = nullptr,
                                                   OnError onError = nullptr) const;
    engine::Task<void> PurchaseLuckyWheelSpinWithCoins(std::string txType, OnSuccess onSuccess = nullptr,
                                                       OnError onError = nullptr) const;
    // multiplier is sent unchecked.
    engine::Task<void> PurchaseShopItemWithCoins(std::string shopItemId, std::string txType, int multiplier,
                                                 OnSuccess onSuccess = nullptr,
                                                 OnError onError = nullptr) const;

private:
    template <class T>
    Result<T> FetchDataAsync(std::string endpoint, OnResult<T> onSuccess, OnError onError,
                             std::string errorMessage) const;
    template <class Request, class T>
    Result<T> SendAndFetchDataAsync(std::string endpoint, Request payload, Method method,
                                    OnResult<T> onSuccess, OnError onError) const;
    template <class Request, class T>
    Result<T> InvestmentAsync(std::string operation, std::string endpoint, const Request& payload,
                              Method method, std::string errorMessage, OnResult<T> onSuccess,
                              OnError onError) const;

    // The coin payments: checks done, the record is sent to ENDPOINT_TRANSACTION_WITH_COINS.
    template <class Request>
    engine::Task<void> PayWithCoins(const Request& request, OnSuccess onSuccess, OnError onError) const;
    // False after reporting when the type is empty, the subject empty or the multiplier below 1.
    bool CheckCoinPayment(std::string_view operation, std::string_view txType, std::string_view subject,
                          std::string_view subjectDetail, int multiplier, const OnError& onError) const;
    // The egg boosts differ only in their operation's name.
    engine::Task<void> PayForEgg(std::string_view operation, std::string txType, std::string eggUid,
                                 int multiplier, OnSuccess onSuccess, OnError onError) const;
    // The payments that name only their transaction type.
    engine::Task<void> PayForTxType(std::string_view operation, std::string txType, OnSuccess onSuccess,
                                    OnError onError) const;
};

}  // namespace vxc
