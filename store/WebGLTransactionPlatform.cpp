/*
 * Takes payments through the wallet of the web page around the game and reports each step to the
 * game server. One wallet operation runs at a time: a contract method begins it, and a coroutine
 * on the host component asks the page, waits for answers and sends them to the server. The page
 * answers through events, whose handlers only store values in members that the coroutine polls,
 * except that a transaction error ends a payment directly. Each operation has its own id, which
 * tells late code whether the operation it belongs to is still the current one. Coin payments for
 * shop items skip all this and go straight to the server.
 */
#include "store/WebGLTransactionPlatform.h"

#include <exception>

#include "client/api/APIManager.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/screens/ScreenManager.h"
#include "core/state/TransactionEvents.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "store/TransactionTypeConverter.h"

namespace vxc {

namespace {

constexpr char LOG_PREFIX[] = "[WebGLTransactionPlatform] ";
using Type = GlobalConstants::TransactionType;

// What one awaited server request came to.
template <class T>
struct Reply {
    // Stays null when the request delivers nothing, which Ok() counts as a failure even without an
    // error text.
    std::shared_ptr<T> record;
    std::optional<std::string> error;
    // Set when an exception ended the request; its text goes to the log and not to the player.
    bool faulted = false;

    bool Ok() const { return record && !error && !faulted; }
    // What a failure shows: the server's text; nothing for a fault.
    std::optional<std::string> Popup() const { return faulted ? std::nullopt : error; }
};

// Awaits the request that `send` makes with the error handler it is given; a fault (of the task
// or of the facade itself) is caught, never thrown on.
template <class T, class Send>
engine::Task<Reply<T>> AwaitRequest(Send send) {
    // The sender is a by-value parameter, so it lives in this coroutine's frame. Whatever it
    // captures by reference must outlive the awaited task.
    Reply<T> reply;
    // Shared between this frame and the error handler, because the request may hold its copy of
    // the handler longer than this coroutine lives.
    auto error = std::make_shared<std::optional<std::string>>();
    APIManager::OnError onError = [error](const std::string& message) {
        // The first message is kept; later ones for the same request do not replace it.
        if (!*error) *error = message;
    };
    // The call is inside the block as well as the await, so an exception thrown before any task
    // exists is handled the same way.
    try {
        engine::Task<std::shared_ptr<T>> task = send(onError);
        reply.record = co_await task;
    } catch (const std::exception& fault) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "request faulted: " + fault.what());
        reply.faulted = true;
    }
    // Read only now, since the handler runs while the request is awaited.
    reply.error = *error;
    co_return reply;
}

// Waits, once per frame, until `ready` holds or `seconds` of real time have passed.
engine::Routine WaitAtMost(std::function<bool()> ready, double seconds) {
    // Real time is used so that a paused or slowed game clock cannot stretch the wait. The
    // condition is tested before the first frame is awaited, and the routine does not say which of
    // the two ended it, so the caller must look at the state itself.
    const double deadline = engine::Time::realtimeSinceStartup() + seconds;
    while (!ready() && engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
}

}  // namespace

// Runs whenever the routine's frame goes, be it by co_return, an exception or a stop by the host,
// and frees the platform for the next operation. If the operation was already ended, the id is no
// longer current and nothing happens, so a newer operation is left alone. No event is raised here.
WebGLTransactionPlatform::OperationGuard::~OperationGuard() {
    if (auto self = platform.lock())
        if (self->IsCurrent(id)) self->EndOperation();
}

WebGLTransactionPlatform::WebGLTransactionPlatform(engine::Ref<engine::Component> routineHost,
                                                   AlienRarityStorage alienRarityStorage)
    : ServerTransactionPlatform(std::move(alienRarityStorage)), _routineHost(std::move(routineHost)) {}

std::shared_ptr<WebGLTransactionPlatform> WebGLTransactionPlatform::Create(
    engine::Ref<engine::Component> routineHost, AlienRarityStorage alienRarityStorage) {
    std::shared_ptr<WebGLTransactionPlatform> platform(
        new WebGLTransactionPlatform(std::move(routineHost), std::move(alienRarityStorage)));
    platform->BindTransactionEvents();
    return platform;
}

// The listeners capture a bare this, so they must be gone before the platform is; the members hold
// the subscriptions for UnBindTransactionEvents to drop.
void WebGLTransactionPlatform::BindTransactionEvents() {
    _addressSubscription =
        engine::Subscription(TransactionEvents::OnReceivedUserAddress,
                             [this](const std::string& address) { OnReceivedUserAddress(address); });
    _hashSubscription =
        engine::Subscription(TransactionEvents::OnReceivedTransactionHash,
                             [this](const std::string& hash) { OnReceivedTransactionHash(hash); });
    _errorSubscription =
        engine::Subscription(TransactionEvents::OnReceivedTransactionError,
                             [this](const std::string& error) { OnReceivedTransactionError(error); });
}

void WebGLTransactionPlatform::UnBindTransactionEvents() {
    _addressSubscription.Reset();
    _hashSubscription.Reset();
    _errorSubscription.Reset();
}

// Covers both groups of listeners: the three standing ones, and the pair that exists while an
// investment waits for its signature.
void WebGLTransactionPlatform::Dispose() {
    UnBindTransactionEvents();
    RemoveSignatureListener();
}

// ------------------------------------------------------------------ page answers

void WebGLTransactionPlatform::OnReceivedUserAddress(const std::string& address) {
    _userAddress = address;
    // The operation keeps its own copy, so clearing _userAddress from outside cannot take the
    // address away from a running routine. An empty address does not count as an answer, and the
    // routine goes on waiting.
    if (IsBusy() && !address.empty()) _operationAddress = address;
}

// Only stored: the payment routine picks it up when it reaches its wait, also when the hash came
// earlier.
void WebGLTransactionPlatform::OnReceivedTransactionHash(const std::string& hash) { _transactionHash = hash; }

void WebGLTransactionPlatform::OnReceivedTransactionError(const std::string&) {
    // Investments are not ended here; the page refuses those through the signature error.
    if (_operation != Operation::Payment) return;
    // Copied because a listener of the event below may begin a new operation and overwrite the
    // member. The operation is stopped first for the same reason: the platform must be free by
    // then.
    const TransactionType type = _operationType;
    StopOperation();
    TransactionEvents::OnTransactionFailedInvoke(type);
}

// Takes the text between the first and second comma, cut at its first space: "ok,0xab cd,x" gives
// "0xab". Without a second comma the piece runs to the end. No comma, or nothing before the space,
// gives none.
std::optional<std::string> WebGLTransactionPlatform::SignatureOf(const std::string& result) {
    const auto comma = result.find(',');
    if (comma == std::string::npos) return std::nullopt;
    const auto next = result.find(',', comma + 1);
    std::string piece =
        result.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
    // When there is no space, find returns npos and the whole piece is kept.
    piece = piece.substr(0, piece.find(' '));
    if (piece.empty()) return std::nullopt;
    return piece;
}

void WebGLTransactionPlatform::OnSignatureSuccess(const std::string& result) {
    // Removed first, so only the first answer of the page counts.
    RemoveSignatureListener();
    if (std::optional<std::string> signature = SignatureOf(result)) {
        _signature = std::move(signature);
    } else {
        // Ends the routine's wait at once, where it would otherwise run until the timeout.
        _signatureUnreadable = true;
    }
}

void WebGLTransactionPlatform::OnSignatureError(const std::string& message) {
    RemoveSignatureListener();
    // The page's text is its own; the log keeps it.
    engine::Debug::LogWarning("[WebGLTransactionPlatform] OnSignatureError: " + message);
    // Only a flag: the waiting routine sees it, fails the operation and chooses the text for the
    // player.
    _signatureRefused = true;
}

// Unsubscribes from the bridge that was asked to sign, which need not be the one
// PlatformBridgeManager returns now. The ids are reset, so calling it again does nothing.
void WebGLTransactionPlatform::RemoveSignatureListener() {
    if (_signingBridge && _signatureListener)
        _signingBridge->OnSignatureSuccess.Unsubscribe(*_signatureListener);
    if (_signingBridge && _signatureErrorListener)
        _signingBridge->OnSignatureError.Unsubscribe(*_signatureErrorListener);
    _signatureListener.reset();
    _signatureErrorListener.reset();
    _signingBridge = nullptr;
}

// ------------------------------------------------------------------ operation state

void WebGLTransactionPlatform::ForgetPageAnswers() {
    // Called both when an operation begins and when it ends, so an answer that arrives in between
    // is never taken for an answer to the next request.
    _userAddress.clear();
    _transactionHash.clear();
    _signature.reset();
    _operationAddress.clear();
    _signatureUnreadable = false;
    _signatureRefused = false;
}

// Raises no event and shows nothing; callers report the outcome themselves. It does not stop the
// coroutine either, so a routine that calls it must return soon after, while outside callers use
// StopOperation.
void WebGLTransactionPlatform::EndOperation() {
    _operation = Operation::None;
    // Makes the old id stale, which disarms the routine's guard and makes pending checks with that
    // id fail.
    ++_operationId;
    _awaitingHash = false;
    _operationRoutine = {};
    RemoveSignatureListener();
    ForgetPageAnswers();
}

void WebGLTransactionPlatform::StopOperation() {
    // The routine holds the platform; it must outlive the routine's frame going.
    auto keep = shared_from_this();
    // Copied because EndOperation clears the member.
    const engine::RoutineHandle routine = _operationRoutine;
    // Must come before StopCoroutine: destroying the frame runs the guard, which then finds its id
    // stale and leaves the state alone.
    EndOperation();
    if (engine::Component* host = _routineHost.Get()) host->StopCoroutine(routine);
}

// The state is cleared before the popup and the event, so a listener can start another payment
// straight away. Without a message the failure is reported by the event alone. The calling routine
// must co_return afterwards, as nothing here stops it.
void WebGLTransactionPlatform::Fail(TransactionType type, const std::optional<std::string>& message) {
    EndOperation();
    if (message) ScreenManager::ShowError(*message);
    TransactionEvents::OnTransactionFailedInvoke(type);
}

// False means that the operation is over and its failure has been reported, so the routine must
// return without reporting again.
bool WebGLTransactionPlatform::AskPage(TransactionType type, std::uint64_t id,
                                       const std::function<void(PlatformBridge&)>& ask) {
    PlatformBridge* bridge = PlatformBridgeManager::Instance();
    if (!bridge) {
        Fail(type, std::string(ERROR_WALLET_UNAVAILABLE));
        return false;
    }
    ask(*bridge);
    // The page may answer inside the call, for example with an error that stops the payment, so
    // the id is checked only afterwards.
    return IsCurrent(id);
}

// Ends with an address or with the timeout; ReceivedAddress tells the two apart.
engine::Routine WebGLTransactionPlatform::WaitForAddress() {
    return WaitAtMost([this] { return !_operationAddress.empty(); }, PAGE_ANSWER_TIMEOUT_SECONDS);
}

// On a timeout this fails the operation itself, so the caller only has to return. The address is
// handed out as a copy because ending the operation clears the member.
std::optional<std::string> WebGLTransactionPlatform::ReceivedAddress(TransactionType type) {
    if (_operationAddress.empty()) {
        Fail(type, std::string(ERROR_WALLET_TIMEOUT));
        return std::nullopt;
    }
    return _operationAddress;
}

// A refused payment gets its popup and failure event here, under its own type, while the operation
// that is already running goes on untouched.
bool WebGLTransactionPlatform::MayStart(TransactionType type) {
    const char* refusal = nullptr;
    engine::Component* host = _routineHost.Get();
    // Tested first, so a second click during a payment is told that the wallet is busy, whatever
    // the state of the host or the bridge.
    if (IsBusy()) {
        refusal = ERROR_WALLET_BUSY;
    } else if (!host || !host->IsActiveAndEnabled() || !PlatformBridgeManager::Instance()) {
        refusal = ERROR_WALLET_UNAVAILABLE;
    }
    if (!refusal) return true;
    ScreenManager::ShowError(refusal);
    TransactionEvents::OnTransactionFailedInvoke(type);
    return false;
}

// Returns the id that the routine and its guard must carry, or none when MayStart has refused and
// already reported it. After success the platform counts as busy, so RunOperation must follow.
std::optional<std::uint64_t> WebGLTransactionPlatform::BeginOperation(Operation operation,
                                                                      TransactionType type) {
    if (!MayStart(type)) return std::nullopt;
    ForgetPageAnswers();
    _operation = operation;
    _operationType = type;
    _awaitingHash = false;
    return ++_operationId;
}

// Relies on BeginOperation having succeeded just before, since MayStart is what checks that the
// host exists.
void WebGLTransactionPlatform::RunOperation(TransactionType type, std::uint64_t id, engine::Routine routine) {
    engine::RoutineHandle handle = _routineHost->StartCoroutine(std::move(routine));
    // The routine may have ended the operation before its first wait.
    if (!IsCurrent(id)) return;
    if (handle.IsRunning()) {
        _operationRoutine = handle;
    } else {
        // Still current but not running means that the routine will never end the operation;
        // without this the platform would stay busy.
        Fail(type, std::string(ERROR_WALLET_UNAVAILABLE));
    }
}

// Three cases: a payment the wallet may already be carrying out goes on, any other running
// operation is stopped and reported as failed, and an idle platform just forgets leftover answers.
void WebGLTransactionPlatform::ResetTransactionState() {
    if (_operation == Operation::Payment && _awaitingHash) {
        // The wallet may have paid: the payment goes on until its hash is stored.
        _userAddress.clear();
        // The transaction hash is left alone, because it may have arrived already and the routine
        // still has to store it.
        _signature.reset();
        return;
    }
    if (IsBusy()) {
        // Taken before the stop so that the event carries the type of the operation that was
        // stopped.
        const TransactionType type = _operationType;
        StopOperation();
        TransactionEvents::OnTransactionFailedInvoke(type);
        return;
    }
    ForgetPageAnswers();
}

void WebGLTransactionPlatform::ClearUserAddress() { _userAddress.clear(); }

// ------------------------------------------------------------------ wallet payment

void WebGLTransactionPlatform::StartCreateTransaction(float price, TransactionType type, std::string alienUid,
                                                      std::string eggUid, std::string shopItemUid,
                                                      int multiplier) {
    // A refusal has already been reported, so returning is enough.
    const std::optional<std::uint64_t> id = BeginOperation(Operation::Payment, type);
    if (!id) return;
    // Set only once the operation is accepted, so a refused request does not change the remembered
    // type.
    _lastTransactionType = type;
    Payment payment{price, multiplier, type, std::move(alienUid), std::move(eggUid), std::move(shopItemUid)};
    // The routine's frame holds this pointer, which keeps the platform alive until the payment
    // ends, even if another platform has replaced it meanwhile.
    auto self = std::static_pointer_cast<WebGLTransactionPlatform>(shared_from_this());
    RunOperation(type, *id, CreateTransactionRoutine(self, std::move(payment), *id));
}

// The steps depend on one another: the page is asked to pay and answers with the address, the
// server stores the wallet and opens a transaction, the page is told and answers with a hash, and
// the server stores the hash and is then asked for the result. Each failed step reports through
// Fail or a helper that calls it, and then returns.
engine::Routine WebGLTransactionPlatform::CreateTransactionRoutine(
    std::shared_ptr<WebGLTransactionPlatform> self, Payment payment, std::uint64_t id) {
    // Covers every way out of the routine. The self parameter outlives this local, so the platform
    // still exists when the guard runs.
    OperationGuard guard{self, id};
    const TransactionType type = payment.type;
    const std::string typeText = TransactionTypeConverter::WireText(type);

    // Capturing by reference works here because AskPage calls the function before it returns.
    auto askPayment = [&payment, &typeText](PlatformBridge& bridge) {
        bridge.RequestMakePayment(payment.price, payment.multiplier, typeText, payment.alienUid,
                                  payment.eggUid, payment.shopItemUid);
    };
    if (!AskPage(type, id, askPayment)) co_return;
    // Named: temporaries inside a co_await expression are not safe with this compiler.
    engine::Routine addressWait = WaitForAddress();
    co_await addressWait;
    const std::optional<std::string> address = ReceivedAddress(type);
    if (!address) co_return;

    // No success handler is passed in these requests; the record comes back through the awaited
    // task.
    auto sendWallet = [address = *address](APIManager::OnError onError) {
        return APIManager::PatchStoreUserWallet(address, nullptr, std::move(onError));
    };
    engine::Task<Reply<StoreUserWalletResponse>> walletTask =
        AwaitRequest<StoreUserWalletResponse>(sendWallet);
    const Reply<StoreUserWalletResponse> wallet = co_await walletTask;
    // Popup() gives the server's text if there is one. A fault, or a reply with neither record nor
    // error, fails without a popup.
    if (!wallet.Ok()) {
        Fail(type, wallet.Popup());
        co_return;
    }

    auto sendInit = [&payment, typeText](APIManager::OnError onError) {
        return APIManager::PostInitTransactionRequest(typeText, payment.multiplier, payment.alienUid,
                                                      payment.eggUid, payment.shopItemUid, nullptr,
                                                      std::move(onError));
    };
    engine::Task<Reply<InitTransactionResponse>> initTask = AwaitRequest<InitTransactionResponse>(sendInit);
    const Reply<InitTransactionResponse> init = co_await initTask;
    if (!init.Ok()) {
        Fail(type, init.Popup());
        co_return;
    }
    const std::string transactionUid = init.record->Uid.value_or("");

    // From here on the wallet may pay: only the hash or the page's error ends the wait.
    auto tellTransaction = [this](PlatformBridge& bridge) {
        // Set before the page is told, so a reset that arrives during the call already finds the
        // payment protected. It stays false when there is no bridge to tell.
        _awaitingHash = true;
        bridge.SendOnRetrievedTransactionUid();
    };
    if (!AskPage(type, id, tellTransaction)) co_return;
    // This wait has no time limit. A page error ends it from outside, by stopping this coroutine
    // in OnReceivedTransactionError.
    co_await engine::WaitUntil([this] { return !_transactionHash.empty(); });
    const std::string hash = _transactionHash;

    // The uid and the hash are copied into the sender, so it depends on no member that a reset or
    // the end of the operation could clear.
    auto sendHash = [transactionUid, hash](APIManager::OnError onError) {
        return APIManager::PatchStoreTransactionHash(transactionUid, hash, nullptr, std::move(onError));
    };
    engine::Task<Reply<TransactionHashResponse>> storeTask = AwaitRequest<TransactionHashResponse>(sendHash);
    const Reply<TransactionHashResponse> stored = co_await storeTask;
    if (!stored.Ok()) {
        Fail(type, stored.Popup());
        co_return;
    }

    auto sendState = [transactionUid](APIManager::OnError onError) {
        return APIManager::GetTransactionHash(transactionUid, nullptr, std::move(onError));
    };
    engine::Task<Reply<TransactionHashResponse>> stateTask = AwaitRequest<TransactionHashResponse>(sendState);
    const Reply<TransactionHashResponse> state = co_await stateTask;
    if (!state.Ok()) {
        Fail(type, state.Popup());
        co_return;
    }

    // Success needs an approval time and no failure time. A transaction with both, or with
    // neither, is reported as failed, and without a popup because the server gave no error text.
    const bool succeeded = state.record->ApprovedAt.has_value() && !state.record->FailedAt.has_value();
    if (!succeeded) {
        Fail(type, std::nullopt);
        co_return;
    }
    // Ended before the event, so that a listener may begin the next payment from inside its
    // handler.
    EndOperation();
    // A coin pack changes the balance held by the server, so the user's details are requested
    // again; the other types skip this.
    if (type == Type::TX_TYPE_COINS_PACK) RefreshUserDetails();
    TransactionEvents::OnTransactionSucceededInvoke(type);
}

// ------------------------------------------------------------------ investment

void WebGLTransactionPlatform::StartCreateInvestment(std::string itemUid, int amount) {
    // Investments are reported under the shop-item type, so listeners cannot tell them from other
    // shop-item payments.
    constexpr TransactionType type = Type::TX_TYPE_SHOP_ITEM;
    const std::optional<std::uint64_t> id = BeginOperation(Operation::Investment, type);
    if (!id) return;
    auto self = std::static_pointer_cast<WebGLTransactionPlatform>(shared_from_this());
    RunOperation(type, *id, ShopItemInvestmentRoutine(self, std::move(itemUid), amount, *id));
}

// Differs from a payment in that the page signs a text instead of sending a transaction: the
// server creates the investment and supplies the message, the page signs it, and the server
// confirms the signature. No hash is awaited, so ResetTransactionState can stop this routine at
// any of its waits.
engine::Routine WebGLTransactionPlatform::ShopItemInvestmentRoutine(
    std::shared_ptr<WebGLTransactionPlatform> self, std::string itemUid, int multiplier, std::uint64_t id) {
    OperationGuard guard{self, id};
    constexpr TransactionType type = Type::TX_TYPE_SHOP_ITEM;

    // Asks for the address alone; no payment is requested from the page.
    auto askAddress = [](PlatformBridge& bridge) { bridge.RequestUserAddress(); };
    if (!AskPage(type, id, askAddress)) co_return;
    // Named: temporaries inside a co_await expression are not safe with this compiler.
    engine::Routine addressWait = WaitForAddress();
    co_await addressWait;
    const std::optional<std::string> address = ReceivedAddress(type);
    if (!address) co_return;

    // Remembered as the last type, as every shop-item payment is.
    _lastTransactionType = type;
    const std::string typeText = TransactionTypeConverter::WireText(type);
    auto sendCreate = [address = *address, typeText, multiplier, &itemUid](APIManager::OnError onError) {
        return APIManager::CreateShopItemInvestment(address, typeText, multiplier, itemUid, nullptr,
                                                    std::move(onError));
    };
    engine::Task<Reply<CreateShopItemInvestmentResponse>> createTask =
        AwaitRequest<CreateShopItemInvestmentResponse>(sendCreate);
    const Reply<CreateShopItemInvestmentResponse> created = co_await createTask;
    if (!created.Ok()) {
        Fail(type, created.Popup());
        co_return;
    }
    const std::string message = created.record->Message.value_or("");
    const std::string investmentUid = created.record->Uid.value_or("");

    auto askSignature = [this, &message](PlatformBridge& bridge) {
        // Remembered so that RemoveSignatureListener reaches the same bridge again.
        _signingBridge = &bridge;
        // Both listeners are in place before the signature is requested, so an answer given inside
        // that call is not lost.
        _signatureListener = bridge.OnSignatureSuccess.Subscribe(
            [this](const std::string& result) { OnSignatureSuccess(result); });
        _signatureErrorListener =
            bridge.OnSignatureError.Subscribe([this](const std::string& error) { OnSignatureError(error); });
        bridge.GetCustomMessageSign(message);
    };
    if (!AskPage(type, id, askSignature)) co_return;
    // Any of the three answers ends the wait early.
    engine::Routine signatureWait =
        WaitAtMost([this] { return _signature.has_value() || _signatureUnreadable || _signatureRefused; },
                   PAGE_ANSWER_TIMEOUT_SECONDS);
    co_await signatureWait;
    // If the time ran out, Fail also removes the listeners, so a late signature changes nothing.
    if (!_signature) {
        // A refusal is named first, then an unreadable answer; with neither flag set the page did
        // not answer in time.
        Fail(type, std::string(_signatureRefused      ? ERROR_SIGNATURE_REFUSED
                               : _signatureUnreadable ? ERROR_SIGNATURE_UNREADABLE
                                                      : ERROR_WALLET_TIMEOUT));
        co_return;
    }
    // Copied out of the member, which is cleared when the operation ends.
    const std::string signature = *_signature;

    // The message goes back exactly as the server sent it, because the signature was made over
    // that very text.
    auto sendConfirm = [message, signature, investmentUid](APIManager::OnError onError) {
        return APIManager::ConfirmShopItemInvestment(message, signature, investmentUid, nullptr,
                                                     std::move(onError));
    };
    engine::Task<Reply<ConfirmShopItemInvestmentResponse>> confirmTask =
        AwaitRequest<ConfirmShopItemInvestmentResponse>(sendConfirm);
    const Reply<ConfirmShopItemInvestmentResponse> confirmed = co_await confirmTask;
    if (!confirmed.Ok()) {
        Fail(type, confirmed.Popup());
        co_return;
    }
    EndOperation();
    TransactionEvents::OnTransactionSucceededInvoke(type);
}

// ------------------------------------------------------------------ the contract

void WebGLTransactionPlatform::PurchaseCurrencyItem(std::string itemUid, int multiplier, float price) {
    // The three uid arguments are alien, egg and shop item, in that order. The wallet payments
    // fill at most one of them and leave the rest empty.
    StartCreateTransaction(price, Type::TX_TYPE_COINS_PACK, "", "", std::move(itemUid), multiplier);
}

void WebGLTransactionPlatform::PurchaseShopItem(std::string, std::string itemUid, int amount, float price) {
    StartCreateTransaction(price, Type::TX_TYPE_SHOP_ITEM, "", "", std::move(itemUid), amount);
}

void WebGLTransactionPlatform::PurchaseShopItemWithKWLT(std::string itemUid, int amount) {
    StartCreateInvestment(std::move(itemUid), amount);
}

void WebGLTransactionPlatform::PurchaseShopItemWithCurrency(std::string, std::string itemUid, int amount,
                                                            float) {
    // An empty uid ends the call without a popup or an event.
    if (itemUid.empty()) return;
    constexpr TransactionType type = Type::TX_TYPE_SHOP_ITEM;
    _lastTransactionType = type;
    // No operation is begun, so this needs neither the wallet nor the host and can run beside a
    // wallet payment. The price argument is ignored. The handlers are made for this type, so the
    // outcome is reported for this very payment.
    APIManager::PurchaseShopItemWithCoins(itemUid, TransactionTypeConverter::WireText(type), amount,
                                          SuccessHandler(type), ErrorHandler(type));
}

void WebGLTransactionPlatform::ReviveAlienPayment(std::string alienUid, float price, int multiplier) {
    StartCreateTransaction(price, Type::TX_TYPE_ALIEN_REVIVE, std::move(alienUid), "", "", multiplier);
}

void WebGLTransactionPlatform::BuyIncubatorSlotPayment(float price) {
    // The multiplier is fixed at 1: one slot is bought for each call.
    StartCreateTransaction(price, Type::TX_TYPE_INCUBATOR_SLOT, "", "", "", 1);
}

void WebGLTransactionPlatform::BoostEggHatchTimePayment(std::string eggUid, float price, int multiplier) {
    StartCreateTransaction(price, Type::TX_TYPE_EGG_BOOST_TIME, "", std::move(eggUid), "", multiplier);
}

void WebGLTransactionPlatform::BuySeasonPassPayment(float price) {
    StartCreateTransaction(price, Type::TX_TYPE_SEASON_PASS, "", "", "", 1);
}

void WebGLTransactionPlatform::BoostEggChancePayment(std::string eggUid, GlobalConstants::Alien alien,
                                                     int chanceStepIncrease, float price) {
    const GlobalConstants::AlienRarity rarity = _alienRarityStorage.GetRarity(alien);
    // A species whose rarity is NONE has no boost to sell, so the call ends with no popup and no
    // event.
    if (rarity == GlobalConstants::AlienRarity::NONE) return;
    auto found = EGG_BOOST_CHANCE_MAP.find(rarity);
    const TransactionType type = found == EGG_BOOST_CHANCE_MAP.end() ? TransactionType{} : found->second;
    // The type depends on the rarity, so a RARE species pays as TX_TYPE_EGG_BOOST_CHANCE_RARE, and
    // the chance steps travel as the multiplier.
    StartCreateTransaction(price, type, "", std::move(eggUid), "", chanceStepIncrease);
}

// Nothing is sent here and the callback is not called.
void WebGLTransactionPlatform::PurchaseLuckyWheelSpin(std::function<void(const std::string&)>) {}

// ------------------------------------------------------------------ prices

TransactionPlatform::PriceTask<PriceResponse> WebGLTransactionPlatform::GetLuckyWheelPrice(
    OnResult<PriceResponse>, OnError) {
    // A fixed price, wrapped in a task that is already complete. The two callbacks are ignored, so
    // a caller must read the task's result.
    auto price = std::make_shared<PriceResponse>();
    price->Price = LUCKY_WHEEL_PRICE;
    return PriceTask<PriceResponse>::FromResult(std::move(price));
}

TransactionPlatform::PriceTask<PriceResponse> WebGLTransactionPlatform::GetLootboxPrice(
    const ShopItem& shopItem, OnResult<PriceResponse>, OnError) {
    auto price = std::make_shared<PriceResponse>();
    // Taken from the item itself without asking the server; here too only the task delivers the
    // price.
    price->Price = static_cast<float>(shopItem.Price);
    return PriceTask<PriceResponse>::FromResult(std::move(price));
}

}  // namespace vxc
