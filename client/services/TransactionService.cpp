/*
 * Sends the price, wallet, investment and purchase requests. Operations that give a record go
 * through FetchDataAsync, SendAndFetchDataAsync or InvestmentAsync into ReadReply, where
 * ReportedBadReply turns away unusable replies and Deliver reads the record, checks it and calls
 * onSuccess. Rewards and purchases check their arguments, serialise a request and hand the
 * caller's callbacks to PassThroughRequestAsync, leaving the reply unread here. A Wording travels
 * with each reading call and fixes both its failure texts and how far faults are caught.
 */
#include "client/services/TransactionService.h"

#include <exception>
#include <functional>
#include <stdexcept>

#include "client/records/AlienCoinsTransactionRequest.h"
#include "client/records/AppleTransactionRequest.h"
#include "client/records/BaseCoinsTransactionRequest.h"
#include "client/records/ClaimRewardRequest.h"
#include "client/records/ConfirmShopItemInvestmentPayload.h"
#include "client/records/EggCoinsTransactionRequest.h"
#include "client/records/GoogleTransactionRequest.h"
#include "client/records/InitTransactionRequest.h"
#include "client/records/ShopCoinsTransactionRequest.h"
#include "client/records/ShopItemInvestmentRequest.h"
#include "client/records/StoreTransactionHashRequest.h"
#include "client/records/StoreUserWalletRequest.h"
#include "platform/json/Mapper.h"

namespace vxc {
namespace {

// How a reply routine words its failures, and how far its guard reaches.
struct Wording {
    // Reported when the body is missing or empty, whatever the status.
    std::string Invalid;
    // Followed by the detail of the failed exchange.
    std::string Failed;
    // Reported when the body reads without a fault but holds no record.
    std::string Null;
    // Reported for a caught fault: an unreadable body, a failed check or a throwing onSuccess.
    std::string Unexpected;
    // Appends the fault's message to Unexpected.
    bool WithMessage = true;
    // Also catches faults of the exchange and of the reports before the reply is read.
    bool GuardsExchange = true;
};

// True after reporting a reply that cannot be read as a record.
bool ReportedBadReply(const ServiceReply& reply, const Wording& wording,
                      const BaseService::OnError& onError) {
    // Tested before the status, so a 500 with an empty body reports Invalid, while a 500 with a
    // body goes on to the Failed text below.
    if (!reply.Body || reply.Body->empty()) {
        BaseService::HandleError(wording.Invalid, onError);
        return true;
    }
    // An error body never reads as a price of 0 or a transaction without its id.
    if (!reply.Succeeded) {
        BaseService::HandleError(wording.Failed + BaseService::RequestFailed(reply), onError);
        return true;
    }
    return false;
}

// Reads the body, checks the record and calls onSuccess, in that order. Faults are thrown and not
// reported here; ReadReply calls this inside a try and words them as Unexpected. A null result
// means the Null text has already been reported.
template <class T>
std::shared_ptr<T> Deliver(const std::string& body, const Wording& wording,
                           const std::function<void(const T&)>& check,
                           const std::function<void(const std::shared_ptr<T>&)>& onSuccess,
                           const BaseService::OnError& onError) {
    auto read = platform::json::Read<T>(body);
    // An unreadable body is raised as a fault so that it takes the same route as a throwing check
    // or onSuccess. An empty value is no fault and gets its own text below.
    if (read.Failed()) throw std::runtime_error(read.Error());
    if (!read.HasValue()) {
        BaseService::HandleError(wording.Null, onError);
        return nullptr;
    }
    auto record = std::make_shared<T>(std::move(read).Value());
    // Runs before onSuccess, so a record that the check refuses never reaches the caller.
    if (check) check(*record);
    // If onSuccess throws, the record is not returned: the caller has seen it in the callback, yet
    // ReadReply reports the fault and the task gives null.
    if (onSuccess) onSuccess(record);
    return record;
}

// Awaits the exchange and turns its reply into the record, or into null after a report. The
// parameters are taken by value because the coroutine needs them after its caller has returned.
template <class T>
engine::Task<std::shared_ptr<T>> ReadReply(engine::Task<ServiceReply> exchange, Wording wording,
                                           std::function<void(const T&)> check,
                                           std::function<void(const std::shared_ptr<T>&)> onSuccess,
                                           BaseService::OnError onError) {
    std::shared_ptr<T> record;
    std::exception_ptr fault;
    // Both branches do the same work and differ in what the try covers. Here the await and the
    // bad-reply reports are inside it, so a fault in them ends as an Unexpected report.
    if (wording.GuardsExchange) {
        try {
            const ServiceReply reply = co_await exchange;
            if (!ReportedBadReply(reply, wording, onError))
                record = Deliver<T>(*reply.Body, wording, check, onSuccess, onError);
        } catch (...) {
            fault = std::current_exception();
        }
    } else {
        // Outside the try, a fault of the exchange, or of onError during the bad-reply report,
        // leaves through the task to whoever awaits it. Only reading the record, its check and
        // onSuccess are guarded in this branch.
        const ServiceReply reply = co_await exchange;
        if (ReportedBadReply(reply, wording, onError)) co_return nullptr;
        try {
            record = Deliver<T>(*reply.Body, wording, check, onSuccess, onError);
        } catch (...) {
            fault = std::current_exception();
        }
    }
    // The fault is reported after the try blocks, so an onError that throws here is not caught and
    // reported again. WithMessage decides whether the fault's own message follows the text.
    if (fault) {
        BaseService::HandleError(
            wording.Unexpected + (wording.WithMessage ? BaseService::FaultMessage(fault) : std::string()),
            onError);
        co_return nullptr;
    }
    co_return record;
}

// Starts the exchange inside the guard, so that a fault while serialising or sending is reported.
template <class T>
engine::Task<std::shared_ptr<T>> GuardedExchange(std::function<engine::Task<ServiceReply>()> start,
                                                 Wording wording, std::function<void(const T&)> check,
                                                 std::function<void(const std::shared_ptr<T>&)> onSuccess,
                                                 BaseService::OnError onError) {
    // The optional lets the task be created inside the try and awaited after it.
    std::optional<engine::Task<ServiceReply>> exchange;
    std::exception_ptr fault;
    try {
        // start builds the request as well as sending it, so a fault while the body is written
        // lands in this catch too.
        exchange.emplace(start());
    } catch (...) {
        fault = std::current_exception();
    }
    // Nothing has been awaited yet at this point. The message is appended without asking
    // WithMessage; both callers leave that at its default of true.
    if (fault) {
        BaseService::HandleError(wording.Unexpected + BaseService::FaultMessage(fault), onError);
        co_return nullptr;
    }
    // From here ReadReply does the reporting. Its guard covers the await, because the callers of
    // this routine leave GuardsExchange at true.
    co_return co_await ReadReply<T>(std::move(*exchange), std::move(wording), std::move(check),
                                    std::move(onSuccess), std::move(onError));
}

}  // namespace

// The reading route for GET requests: the price lookups and GetTransactionHash. The exchange is
// given null callbacks, and the caller's own go to GuardedExchange, which calls them once the
// reply has been judged.
template <class T>
TransactionService::Result<T> TransactionService::FetchDataAsync(std::string endpoint, OnResult<T> onSuccess,
                                                                 OnError onError,
                                                                 std::string errorMessage) const {
    static constexpr char ROUTINE[] = "FetchDataAsync";
    // The texts follow the field order of Wording: Invalid, Failed, Null, Unexpected. Failed is
    // built with an empty detail, because ReportedBadReply appends the description of the failed
    // exchange. Reports carry this routine's name, so a failed GetEggPrice is logged under
    // FetchDataAsync.
    Wording wording{FailureText(ROUTINE, DETAIL_FETCH_INVALID), FailureText(ROUTINE, ""),
                    FailureText(ROUTINE, DETAIL_NULL_RECORD), FailureText(ROUTINE, DETAIL_UNEXPECTED)};
    return GuardedExchange<T>(
        [&] {
            return SendRequestAsync(std::move(endpoint), "", std::string(MethodName(Method::GET)), nullptr,
                                    nullptr, std::move(errorMessage));
        },
        std::move(wording), nullptr, std::move(onSuccess), std::move(onError));
}

// The route for requests with a body whose reply is read. Request is the record that is serialised
// and T the record expected back. Its wording follows the same pattern as FetchDataAsync, with its
// own text for a missing or empty reply.
template <class Request, class T>
TransactionService::Result<T> TransactionService::SendAndFetchDataAsync(std::string endpoint, Request payload,
                                                                        Method method, OnResult<T> onSuccess,
                                                                        OnError onError) const {
    static constexpr char ROUTINE[] = "SendAndFetchDataAsync";
    Wording wording{FailureText(ROUTINE, DETAIL_SEND_INVALID), FailureText(ROUTINE, ""),
                    FailureText(ROUTINE, DETAIL_NULL_RECORD), FailureText(ROUTINE, DETAIL_UNEXPECTED)};
    std::function<void(const T&)> check;
    // Chosen at compile time, so other reply types get an empty check, which Deliver skips. A new
    // transaction without a uid is of no use, since the later requests for a single transaction
    // put a uid in their path. The thrown text reaches the caller as an Unexpected report.
    if constexpr (std::is_same_v<T, InitTransactionResponse>) {
        check = [](const InitTransactionResponse& record) {
            if (!record.Uid || record.Uid->empty()) throw std::runtime_error(DETAIL_NO_TRANSACTION_UID);
        };
    }
    return GuardedExchange<T>(
        [&] {
            // The payload is serialised inside the function that GuardedExchange calls, so a fault
            // of the writer is reported and does not escape.
            return SendRequestAsync(std::move(endpoint), platform::json::WriteText(payload),
                                    std::string(MethodName(method)), nullptr, nullptr, "");
        },
        std::move(wording), std::move(check), std::move(onSuccess), std::move(onError));
}

// Shared by the create and confirm operations. It goes straight to ReadReply without
// GuardedExchange. The payload reference is needed only until this function returns, because the
// body text is written before ReadReply is called.
template <class Request, class T>
TransactionService::Result<T> TransactionService::InvestmentAsync(std::string operation, std::string endpoint,
                                                                  const Request& payload, Method method,
                                                                  std::string errorMessage,
                                                                  OnResult<T> onSuccess,
                                                                  OnError onError) const {
    // Compared with the literal name, so it must stay equal to OPERATION in
    // CreateShopItemInvestment; if one is renamed alone, creation failures take the confirm
    // wording.
    const bool create = operation == "CreateShopItemInvestment";
    // The last two values are WithMessage and GuardsExchange. Creating reports one fixed text
    // without the fault's message, while confirming reports its prefix, the Unexpected text and
    // the message. Neither guards the exchange itself.
    Wording wording{
        FailureText(operation, DETAIL_RESPONSE_INVALID),
        FailureText(operation, ""),
        FailureText(operation, DETAIL_NULL_RECORD),
        create ? std::string(CREATE_INVESTMENT_FAILED) : FailureText(operation, DETAIL_UNEXPECTED),
        !create,
        false};
    // A fault while serialising or sending faults the task.
    return ReadReply<T>(
        SendRequestAsync(std::move(endpoint), platform::json::WriteText(payload),
                         std::string(MethodName(method)), nullptr, nullptr, std::move(errorMessage)),
        std::move(wording), nullptr, std::move(onSuccess), std::move(onError));
}

// Prices.

TransactionService::Result<DynamicTimePriceResponse> TransactionService::GetAlienRevivePrice(
    std::string alienId, OnResult<DynamicTimePriceResponse> onSuccess, OnError onError) const {
    // The id is not checked here or in FetchDataAsync, so supplying a usable one is up to the
    // caller. The same holds for the two egg prices below.
    return FetchDataAsync<DynamicTimePriceResponse>(WithId(ENDPOINT_PRICE_ALIEN_REVIVE, alienId),
                                                    std::move(onSuccess), std::move(onError),
                                                    ERROR_ALIEN_REVIVE_PRICE);
}

TransactionService::Result<DynamicTimePriceResponse> TransactionService::GetEggPrice(
    std::string eggId, OnResult<DynamicTimePriceResponse> onSuccess, OnError onError) const {
    return FetchDataAsync<DynamicTimePriceResponse>(WithId(ENDPOINT_PRICE_EGG_TIME, eggId),
                                                    std::move(onSuccess), std::move(onError),
                                                    ERROR_EGG_TIME_PRICE);
}

TransactionService::Result<EggChancePriceResponse> TransactionService::GetEggChancePrice(
    std::string eggId, OnResult<EggChancePriceResponse> onSuccess, OnError onError) const {
    return FetchDataAsync<EggChancePriceResponse>(WithId(ENDPOINT_PRICE_EGG_CHANCE, eggId),
                                                  std::move(onSuccess), std::move(onError),
                                                  ERROR_EGG_CHANCE_PRICE);
}

// This price and the two after it belong to no single item, so their endpoints are used as they
// stand, without WithId.
TransactionService::Result<PriceResponse> TransactionService::GetIncubatorSlotPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) const {
    return FetchDataAsync<PriceResponse>(ENDPOINT_PRICE_INCUBATOR_SLOT, std::move(onSuccess),
                                         std::move(onError), ERROR_INCUBATOR_SLOT_PRICE);
}

TransactionService::Result<PriceResponse> TransactionService::GetSeasonPassPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) const {
    return FetchDataAsync<PriceResponse>(ENDPOINT_PRICE_SEASON_PASS, std::move(onSuccess), std::move(onError),
                                         ERROR_SEASON_PASS_PRICE);
}

TransactionService::Result<PriceResponse> TransactionService::GetLuckyWheelPrice(
    OnResult<PriceResponse> onSuccess, OnError onError) const {
    return FetchDataAsync<PriceResponse>(ENDPOINT_MOBILE_LUCKY_WHEEL_PRICE, std::move(onSuccess),
                                         std::move(onError), ERROR_LUCKY_WHEEL);
}

// The wallet payment chain.

TransactionService::Result<StoreUserWalletResponse> TransactionService::PatchStoreUserWallet(
    std::string walletAddress, OnResult<StoreUserWalletResponse> onSuccess, OnError onError) const {
    // A refused argument still has to give a task, so NoRecord supplies one without a record.
    // RequireText has reported by then and nothing is sent.
    if (!RequireText("PatchStoreUserWallet", "walletAddress", walletAddress, onError))
        return NoRecord<StoreUserWalletResponse>();
    return SendAndFetchDataAsync<StoreUserWalletRequest, StoreUserWalletResponse>(
        ENDPOINT_USER_WALLET, StoreUserWalletRequest{std::move(walletAddress)}, Method::PATCH,
        std::move(onSuccess), std::move(onError));
}

TransactionService::Result<InitTransactionResponse> TransactionService::PostInitTransactionRequest(
    std::string txType, int multiplier, std::string alienUid, std::string eggUid, std::string shopUid,
    OnResult<InitTransactionResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "PostInitTransactionRequest";
    if (!RequireText(OPERATION, "txType", txType, onError, DETAIL_TX_TYPE_REQUIRED))
        return NoRecord<InitTransactionResponse>();
    // The smallest multiplier accepted is 1; 0 or -3 is reported and nothing is sent.
    if (multiplier <= 0) {
        HandleError(FailureText(OPERATION, DETAIL_MULTIPLIER_POSITIVE), onError);
        return NoRecord<InitTransactionResponse>();
    }
    // Turns an empty uid into an absent one, so the request tells "not given" from a value. With
    // alienUid "a1" and the other two empty, the request holds "a1" followed by two absent values.
    // A uid that is present is moved out, so the parameters must not be read afterwards.
    auto present = [](std::string& uid) -> std::optional<std::string> {
        if (uid.empty()) return std::nullopt;
        return std::move(uid);
    };
    // Filled by position. The three uids have the same type, so swapping two of them would still
    // compile and would pay for the wrong kind of thing.
    InitTransactionRequest request{std::move(txType), multiplier, present(alienUid), present(eggUid),
                                   present(shopUid)};
    return SendAndFetchDataAsync<InitTransactionRequest, InitTransactionResponse>(
        ENDPOINT_TRANSACTIONS, std::move(request), Method::POST, std::move(onSuccess), std::move(onError));
}

TransactionService::Result<TransactionHashResponse> TransactionService::PatchStoreTransactionHash(
    std::string uid, std::string txHash, OnResult<TransactionHashResponse> onSuccess, OnError onError) const {
    // Only the hash is checked. The uid goes into the path as given, so it has to name an existing
    // transaction.
    if (!RequireText("PatchStoreTransactionHash", "txHash", txHash, onError, DETAIL_TX_HASH_REQUIRED))
        return NoRecord<TransactionHashResponse>();
    return SendAndFetchDataAsync<StoreTransactionHashRequest, TransactionHashResponse>(
        WithId(ENDPOINT_SINGLE_TRANSACTION, uid), StoreTransactionHashRequest{std::move(txHash)},
        Method::PATCH, std::move(onSuccess), std::move(onError));
}

TransactionService::Result<TransactionHashResponse> TransactionService::GetTransactionHash(
    std::string uid, OnResult<TransactionHashResponse> onSuccess, OnError onError) const {
    // Reads the same address that PatchStoreTransactionHash writes to, and expects the same record
    // type back.
    return FetchDataAsync<TransactionHashResponse>(WithId(ENDPOINT_SINGLE_TRANSACTION, uid),
                                                   std::move(onSuccess), std::move(onError), "");
}

// Investments.

TransactionService::Result<CreateShopItemInvestmentResponse> TransactionService::CreateShopItemInvestment(
    std::string walletAddress, std::string tx_type, int multiplier, std::string shopItem,
    OnResult<CreateShopItemInvestmentResponse> onSuccess, OnError onError) const {
    // The checks run in the order written and stop at the first empty argument, so a call reports
    // at most one of them. The multiplier is sent as given.
    static constexpr char OPERATION[] = "CreateShopItemInvestment";
    if (!RequireText(OPERATION, "walletAddress", walletAddress, onError) ||
        !RequireText(OPERATION, "tx_type", tx_type, onError) ||
        !RequireText(OPERATION, "shopItem", shopItem, onError))
        co_return nullptr;
    const ShopItemInvestmentRequest request{std::move(walletAddress), std::move(tx_type), multiplier,
                                            std::move(shopItem)};
    // Since this is a coroutine, a fault that InvestmentAsync lets through while serialising or
    // sending reaches the caller when the task is awaited, not at the call.
    co_return co_await InvestmentAsync<ShopItemInvestmentRequest, CreateShopItemInvestmentResponse>(
        OPERATION, ENDPOINT_SHOP_ITEM_CREATE_INVESTMENT, request, Method::POST, ERROR_CREATE_INVESTMENT,
        std::move(onSuccess), std::move(onError));
}

TransactionService::Result<ConfirmShopItemInvestmentResponse> TransactionService::ConfirmShopItemInvestment(
    std::string message, std::string signature, std::string uid,
    OnResult<ConfirmShopItemInvestmentResponse> onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "ConfirmShopItemInvestment";
    if (!RequireText(OPERATION, "message", message, onError) ||
        !RequireText(OPERATION, "signature", signature, onError) ||
        !RequireText(OPERATION, "uid", uid, onError))
        co_return nullptr;
    const ConfirmShopItemInvestmentPayload payload{std::move(message), std::move(signature)};
    // The endpoint constant has no placeholder of its own, so "{0}/" is appended for WithId to
    // fill: uid "u7" makes the address end in "u7/". The uid travels only in the path; the body
    // holds the message and the signature.
    co_return co_await InvestmentAsync<ConfirmShopItemInvestmentPayload, ConfirmShopItemInvestmentResponse>(
        OPERATION, WithId(std::string(ENDPOINT_SHOP_ITEM_CONFIRM_INVESTMENT) + "{0}/", uid), payload,
        Method::PATCH, ERROR_CONFIRM_INVESTMENT, std::move(onSuccess), std::move(onError));
}

// Pass-through.

engine::Task<void> TransactionService::ClaimUserReward(std::string walletAddress, std::string signature,
                                                       OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "ClaimUserReward";
    if (!RequireText(OPERATION, "walletAddress", walletAddress, onError) ||
        !RequireText(OPERATION, "signature", signature, onError))
        co_return;
    const ClaimRewardRequest request{std::move(walletAddress), std::move(signature)};
    // The Call is a named local and not a temporary inside the co_await, following the rule noted
    // in ShopService::AckUserItems.
    Call call{ENDPOINT_USER_REWARD, platform::json::WriteText(request), Method::PATCH,
              ERROR_CLAIM_USER_REWARD};
    co_await PassThroughRequestAsync(std::move(call), std::move(onSuccess), std::move(onError));
}

// Declining needs no arguments and sends an empty body, so there is nothing to check and the
// core's task is returned directly.
engine::Task<void> TransactionService::DeclineUserReward(OnSuccess onSuccess, OnError onError) const {
    return PassThroughRequestAsync(
        Call{ENDPOINT_USER_REWARD_DECLINE, "", Method::PATCH, ERROR_DECLINE_USER_REWARD},
        std::move(onSuccess), std::move(onError));
}

engine::Task<void> TransactionService::PurchaseGooglePlay(std::string purchaseToken, std::string productId,
                                                          OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "PurchaseGooglePlay";
    if (!RequireText(OPERATION, "purchaseToken", purchaseToken, onError) ||
        !RequireText(OPERATION, "productId", productId, onError))
        co_return;
    // The record takes the product first, the reverse of this function's parameters. Both are
    // strings, so a swap would compile and send each under the other's field.
    const GoogleTransactionRequest request{std::move(productId), std::move(purchaseToken)};
    Call call{ENDPOINT_PURCHASE_GOOGLE_PLAY, platform::json::WriteText(request), Method::POST,
              ERROR_PURCHASE};
    co_await PassThroughRequestAsync(std::move(call), std::move(onSuccess), std::move(onError));
}

engine::Task<void> TransactionService::PurchaseAppStore(std::string receiptData, std::string productId,
                                                        std::optional<std::string> transactionId,
                                                        OnSuccess onSuccess, OnError onError) const {
    static constexpr char OPERATION[] = "PurchaseAppStore";
    // transactionId is optional and therefore left out of the checks; an absent one is passed on
    // as absent.
    if (!RequireText(OPERATION, "receiptData", receiptData, onError) ||
        !RequireText(OPERATION, "productId", productId, onError))
        co_return;
    // Here the receipt comes before the product, unlike the Google Play record above.
    const AppleTransactionRequest request{std::move(receiptData), std::move(productId),
                                          std::move(transactionId)};
    Call call{ENDPOINT_PURCHASE_APP_STORE, platform::json::WriteText(request), Method::POST, ERROR_PURCHASE};
    co_await PassThroughRequestAsync(std::move(call), std::move(onSuccess), std::move(onError));
}

// Common checks for coin payments aimed at one alien or egg: the type, then the uid, then the
// multiplier. It stops at the first failure, which has been reported once when false comes back.
// subjectDetail supplies the text for a missing uid, so the report can say whether an alien or an
// egg was meant.
bool TransactionService::CheckCoinPayment(std::string_view operation, std::string_view txType,
                                          std::string_view subject, std::string_view subjectDetail,
                                          int multiplier, const OnError& onError) const {
    if (!RequireText(operation, "txType", txType, onError, DETAIL_TX_TYPE_REQUIRED)) return false;
    if (!RequireText(operation, "uid", subject, onError, subjectDetail)) return false;
    if (multiplier <= 0) {
        HandleError(FailureText(operation, DETAIL_MULTIPLIER_POSITIVE), onError);
        return false;
    }
    return true;
}

// The last step of every coin payment. They share one endpoint and one error message, so only the
// serialised record tells the server what is being bought. This is a plain function: the request
// is written to text before it returns, and the reference is not used after that.
template <class Request>
engine::Task<void> TransactionService::PayWithCoins(const Request& request, OnSuccess onSuccess,
                                                    OnError onError) const {
    return PassThroughRequestAsync(Call{ENDPOINT_TRANSACTION_WITH_COINS, platform::json::WriteText(request),
                                        Method::POST, ERROR_PURCHASE},
                                   std::move(onSuccess), std::move(onError));
}

engine::Task<void> TransactionService::PurchaseReviveAlienPaymentWithCoins(
    std::string txType, std::string alienUid, int multiplier, OnSuccess onSuccess, OnError onError) const {
    // The checks come before the moves below, which leave txType and alienUid in a moved-from
    // state.
    if (!CheckCoinPayment("PurchaseReviveAlienPaymentWithCoins", txType, alienUid, DETAIL_ALIEN_UID_REQUIRED,
                          multiplier, onError))
        co_return;
    AlienCoinsTransactionRequest request;
    request.TxType = std::move(txType);
    request.Multiplier = multiplier;
    request.Alien = std::move(alienUid);
    co_await PayWithCoins(request, std::move(onSuccess), std::move(onError));
}

// Backs both egg boosts. The operation name appears only in reports; the two requests have the
// same shape, so txType is what must tell a hatch-time purchase from a chance purchase. The name
// is held as a view while the coroutine runs, so callers pass string literals, which outlive it.
engine::Task<void> TransactionService::PayForEgg(std::string_view operation, std::string txType,
                                                 std::string eggUid, int multiplier, OnSuccess onSuccess,
                                                 OnError onError) const {
    if (!CheckCoinPayment(operation, txType, eggUid, DETAIL_EGG_UID_REQUIRED, multiplier, onError)) co_return;
    EggCoinsTransactionRequest request;
    request.TxType = std::move(txType);
    request.Multiplier = multiplier;
    request.Egg = std::move(eggUid);
    co_await PayWithCoins(request, std::move(onSuccess), std::move(onError));
}

engine::Task<void> TransactionService::PurchaseBoostEggHatchTimeWithCoins(std::string txType,
                                                                          std::string eggUid, int multiplier,
                                                                          OnSuccess onSuccess,
                                                                          OnError onError) const {
    return PayForEgg("PurchaseBoostEggHatchTimeWithCoins", std::move(txType), std::move(eggUid), multiplier,
                     std::move(onSuccess), std::move(onError));
}

engine::Task<void> TransactionService::PurchaseBoostEggChanceTimeWithCoins(std::string txType,
                                                                           std::string eggUid, int multiplier,
                                                                           OnSuccess onSuccess,
                                                                           OnError onError) const {
    return PayForEgg("PurchaseBoostEggChanceTimeWithCoins", std::move(txType), std::move(eggUid), multiplier,
                     std::move(onSuccess), std::move(onError));
}

// Backs the purchases that need nothing beyond their type: incubator slot, season pass and lucky
// wheel spin. As in PayForEgg, the operation is a view and has to outlive the task. It serves only
// the report of a missing txType and is not sent.
engine::Task<void> TransactionService::PayForTxType(std::string_view operation, std::string txType,
                                                    OnSuccess onSuccess, OnError onError) const {
    if (!RequireText(operation, "txType", txType, onError, DETAIL_TX_TYPE_REQUIRED)) co_return;
    const BaseCoinsTransactionRequest request{std::move(txType)};
    co_await PayWithCoins(request, std::move(onSuccess), std::move(onError));
}

engine::Task<void> TransactionService::PurchaseIncubatorSlotWithCoins(std::string txType, OnSuccess onSuccess,
                                                                      OnError onError) const {
    return PayForTxType("PurchaseIncubatorSlotWithCoins", std::move(txType), std::move(onSuccess),
                        std::move(onError));
}

engine::Task<void> TransactionService::PurchaseSeasonPassWithCoins(std::string txType, OnSuccess onSuccess,
                                                                   OnError onError) const {
    return PayForTxType("PurchaseSeasonPassWithCoins", std::move(txType), std::move(onSuccess),
                        std::move(onError));
}

engine::Task<void> TransactionService::PurchaseLuckyWheelSpinWithCoins(std::string txType,
                                                                       OnSuccess onSuccess,
                                                                       OnError onError) const {
    return PayForTxType("PurchaseLuckyWheelSpinWithCoins", std::move(txType), std::move(onSuccess),
                        std::move(onError));
}

engine::Task<void> TransactionService::PurchaseShopItemWithCoins(std::string shopItemId, std::string txType,
                                                                 int multiplier, OnSuccess onSuccess,
                                                                 OnError onError) const {
    static constexpr char OPERATION[] = "PurchaseShopItemWithCoins";
    // The type is checked before the item, although the item is the first parameter, so with both
    // empty the report is about txType. This operation makes its own checks without
    // CheckCoinPayment and passes the multiplier on as given.
    if (!RequireText(OPERATION, "txType", txType, onError, DETAIL_TX_TYPE_REQUIRED) ||
        !RequireText(OPERATION, "shopItemId", shopItemId, onError, DETAIL_SHOP_UID_REQUIRED))
        co_return;
    // The fields are set by name, which keeps the two strings from being mixed up; the parameters
    // here come in a different order than in the other coin purchases.
    ShopCoinsTransactionRequest request;
    request.TxType = std::move(txType);
    request.Multiplier = multiplier;
    request.ShopItem = std::move(shopItemId);
    co_await PayWithCoins(request, std::move(onSuccess), std::move(onError));
}

}  // namespace vxc
