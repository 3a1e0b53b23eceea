#pragma once
// WebGLTransactionPlatform: the store platform of the web build, whose hosting page owns the
// player's crypto wallet. It talks to the page through PlatformBridgeManager::Instance() and
// TransactionEvents, and to the server through APIManager.
//
// Wallet payment: the page is asked to pay (RequestMakePayment) and answers with the wallet
// address; the wallet and a transaction are registered with the server; the page is told the
// transaction exists (SendOnRetrievedTransactionUid) and answers with the wallet transaction's
// hash, which is stored with the server; the server's state of the transaction then decides:
// approved and not failed is a success (a coin pack also reads the balance again).
// Investment (paying with the second token): the page gives the address, the server opens an
// investment whose message the wallet signs ("address,signature[ more]"), the server confirms.
// Coin payment of a shop item: the transaction service's coin purchase, as on the phone.
//
// Rules of this platform:
// - One wallet operation at a time: a payment or an investment started while one runs is
//   refused with OnTransactionFailed of its own type and ERROR_WALLET_BUSY; the running one goes
//   on. Each operation stops only its own routines on the host.
// - The waits for the address and for the signature end after PAGE_ANSWER_TIMEOUT_SECONDS of real
//   time with ERROR_WALLET_TIMEOUT. Once the page was told of the transaction, the payment waits
//   for the hash or the page's error without limit, and nothing else ends it: the wallet may have
//   paid, so a hash that arrives is always stored with the server.
// - A signing result without a comma, or with nothing after it, fails the investment with
//   ERROR_SIGNATURE_UNREADABLE.
// - Every outcome carries the type of the operation it ends. The operation is over (the platform
//   idle again) before its outcome is raised, so a handler may start the next one.
// - A server error shows its text in the error popup; a faulted or cancelled request and a
//   transaction the server did not approve fail without a popup; a page error during a payment
//   fails it without a popup (the page showed the player why).
// - An address the page reports is kept in UserAddress() for whoever asked (ClearUserAddress and
//   ResetTransactionState forget it); a running operation keeps its own copy, so another screen
//   clearing it does not stall the operation.
// - ResetTransactionState stops the running operation (OnTransactionFailed of its type, no popup)
//   and forgets address, hash and signature, except for a payment already waiting for its hash,
//   which goes on.
//
// Main thread only. Made through Create; nothing in the client makes one on the phone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "store/ServerTransactionPlatform.h"

namespace vxc {

class PlatformBridge;

class WebGLTransactionPlatform : public ServerTransactionPlatform {
public:
    static constexpr double PAGE_ANSWER_TIMEOUT_SECONDS = 120.0;
    static constexpr float LUCKY_WHEEL_PRICE = 50.0f;
    static constexpr char ERROR_WALLET_BUSY[] =
        "A wallet payment is already in progress. Please wait until it has finished.";
    static constexpr char ERROR_WALLET_TIMEOUT[] = "The wallet did not answer in time. Please try again.";
    static constexpr char ERROR_SIGNATURE_UNREADABLE[] =
        "The wallet's signature could not be read. Please try again.";
    static constexpr char ERROR_SIGNATURE_REFUSED[] =
        "The wallet did not sign the purchase. Nothing was paid.";
    static constexpr char ERROR_WALLET_UNAVAILABLE[] =
        "The wallet cannot be reached right now. Please try again.";

    // The routines run on `routineHost`; the platform listens to the page's answers at once.
    static std::shared_ptr<WebGLTransactionPlatform> Create(engine::Ref<engine::Component> routineHost,
                                                            AlienRarityStorage alienRarityStorage);

    // The contract.
    void PurchaseCurrencyItem(std::string itemUid, int multiplier, float price) override;
    void PurchaseShopItem(std::string title, std::string itemUid, int amount, float price) override;
    void PurchaseShopItemWithKWLT(std::string itemUid, int amount) override;
    void PurchaseShopItemWithCurrency(std::string title, std::string itemUid, int amount,
                                      float price) override;
    void ReviveAlienPayment(std::string alienUid, float price, int multiplier) override;
    void BuyIncubatorSlotPayment(float price) override;
    void BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) override;
    void BuySeasonPassPayment(float price) override;
    void BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien, int chanceStepIncrease,
                               float price) override;
    void PurchaseLuckyWheelSpin(std::function<void(const std::string&)> onSuccess) override;
    void ResetTransactionState() override;
    void ClearUserAddress() override;
    PriceTask<PriceResponse> GetLuckyWheelPrice(OnResult<PriceResponse> onSuccess = nullptr,
                                                OnError onError = nullptr) override;
    PriceTask<PriceResponse> GetLootboxPrice(const ShopItem& shopItem,
                                             OnResult<PriceResponse> onSuccess = nullptr,
                                             OnError onError = nullptr) override;
    bool PaysWithSecondToken() const override { return true; }

    // Stops listening to the page; the platform's last call.
    void Dispose();

    // The page's answers (through TransactionEvents and the bridge's OnSignatureSuccess).
    void OnReceivedUserAddress(const std::string& address);
    void OnReceivedTransactionHash(const std::string& hash);
    void OnReceivedTransactionError(const std::string& error);
    void OnSignatureSuccess(const std::string& result);
    // The wallet did not sign: the waiting investment ends at once with its failure.
    void OnSignatureError(const std::string& message);

    // The signature in a signing result: the second comma-separated piece, cut at its first
    // blank ("a,b,c" gives "b"); none without a comma or when that piece is empty.
    static std::optional<std::string> SignatureOf(const std::string& result);

    // Readings.
    bool IsBusy() const { return _operation != Operation::None; }
    const std::string& UserAddress() const { return _userAddress; }
    const std::string& TransactionHash() const { return _transactionHash; }
    const std::optional<std::string>& Signature() const { return _signature; }
    TransactionType LastTransactionType() const { return _lastTransactionType; }

private:
    enum class Operation { None, Payment, Investment };
    struct Payment {
        float price = 0;
        int multiplier = 1;
        TransactionType type{};
        std::string alienUid;
        std::string eggUid;
        std::string shopItemUid;
    };
    // Clears the operation's state when its routine frame goes (ended, stopped, host gone), unless
    // another operation has begun since.
    struct OperationGuard {
        std::weak_ptr<WebGLTransactionPlatform> platform;
        std::uint64_t id;
        ~OperationGuard();
    };

    WebGLTransactionPlatform(engine::Ref<engine::Component> routineHost,
                             AlienRarityStorage alienRarityStorage);
    void BindTransactionEvents();
    void UnBindTransactionEvents();

    void StartCreateTransaction(float price, TransactionType type, std::string alienUid, std::string eggUid,
                                std::string shopItemUid, int multiplier);
    void StartCreateInvestment(std::string itemUid, int amount);
    // False (and the refusal reported) when an operation runs or the page cannot be reached.
    bool MayStart(TransactionType type);
    // Begins an operation of that kind: its id, or none when MayStart refused it.
    std::optional<std::uint64_t> BeginOperation(Operation operation, TransactionType type);
    // Runs the operation's routine on the host; the operation fails when the host refuses it.
    void RunOperation(TransactionType type, std::uint64_t id, engine::Routine routine);
    engine::Routine CreateTransactionRoutine(std::shared_ptr<WebGLTransactionPlatform> self, Payment payment,
                                             std::uint64_t id);
    engine::Routine ShopItemInvestmentRoutine(std::shared_ptr<WebGLTransactionPlatform> self,
                                              std::string itemUid, int multiplier, std::uint64_t id);

    bool IsCurrent(std::uint64_t id) const { return _operationId == id && _operation != Operation::None; }
    // Asks the page through the bridge; false when the operation is over: the bridge cannot be
    // reached (the operation then fails with ERROR_WALLET_UNAVAILABLE) or the asking ended it.
    bool AskPage(TransactionType type, std::uint64_t id, const std::function<void(PlatformBridge&)>& ask);
    // Waits for the page's address, PAGE_ANSWER_TIMEOUT_SECONDS at most.
    engine::Routine WaitForAddress();
    // The address the operation received; none, and the operation failed with
    // ERROR_WALLET_TIMEOUT, when none came.
    std::optional<std::string> ReceivedAddress(TransactionType type);
    // Ends the running operation from inside its routine: state forgotten, nothing stopped.
    void EndOperation();
    // Ends it from outside: its routine stopped too.
    void StopOperation();
    // Ends it and raises the failure (after the popup, when there is a message).
    void Fail(TransactionType type, const std::optional<std::string>& message);
    void ForgetPageAnswers();
    void RemoveSignatureListener();

    engine::Ref<engine::Component> _routineHost;
    // The running operation's routine (one operation at a time).
    engine::RoutineHandle _operationRoutine;
    std::string _userAddress;
    std::string _transactionHash;
    std::optional<std::string> _signature;
    TransactionType _lastTransactionType{};

    Operation _operation = Operation::None;
    TransactionType _operationType{};
    std::uint64_t _operationId = 0;
    // The address the running operation received, whoever clears UserAddress().
    std::string _operationAddress;
    // The signing result could not be read.
    bool _signatureUnreadable = false;
    // The wallet refused to sign.
    bool _signatureRefused = false;
    // The payment has told the page of its transaction: only the hash or a page error ends it.
    bool _awaitingHash = false;

    engine::Subscription _addressSubscription;
    engine::Subscription _hashSubscription;
    engine::Subscription _errorSubscription;
    engine::Ref<PlatformBridge> _signingBridge;
    std::optional<engine::SubscriptionId> _signatureListener;
    std::optional<engine::SubscriptionId> _signatureErrorListener;
};

}  // namespace vxc
