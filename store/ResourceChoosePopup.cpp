/*
 * Offers two ways to pay for a wheel spin, an egg or coins, and enables each button by what the
 * player owns. StartRoutine fetches the price, writes it, and then leaves AddressRoutine waiting
 * for the user's address in the background. DelayedStaking is a separate path that needs that
 * address: it creates an investment, asks the bridge to sign its message and passes the signature
 * on through OnAfterSignature. The members _userAddress, _priceResponse and
 * _createInvestmentResponse carry results between these steps, which are coroutines and may be far
 * apart in time.
 */
#include "store/ResourceChoosePopup.h"

#include "client/api/APIManager.h"
#include "core/bridge/PlatformBridgeManager.h"
#include "core/common/StringUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "core/state/ScreenEvents.h"
#include "core/state/TransactionEvents.h"
#include "engine/Templates.h"
#include "store/LuckyWheelScreen.h"
#include "store/StoreUi.h"
#include "store/TransactionPlatform.h"

namespace vxc {

namespace {
int AvailableEggs() {
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Data that is not loaded yet counts as no eggs, so the egg button stays off instead of a null
    // pointer being followed.
    if (!storage || !storage->PlayerData || !storage->PlayerData->GetEggData()) return 0;
    const auto& eggs = storage->PlayerData->GetEggData()->EggsAvailable;
    return eggs ? static_cast<int>(eggs->size()) : 0;
}
}  // namespace

void ResourceChoosePopup::Awake() {
    Popup::Awake();
    // Both callbacks capture this, which is why OnDestroy clears the subscriptions.
    _addressSubscription =
        engine::Subscription(TransactionEvents::OnReceivedUserAddress,
                             [this](const std::string& address) { OnReceivedUserAddress(address); });
    _mobileSuccessSubscription =
        engine::Subscription(TransactionEvents::OnMobileTransactionSucceeded, [this] { OnMobileSuccess(); });
}

void ResourceChoosePopup::OnDestroy() {
    // Unsubscribes from the bridge the listener was added to, remembered in _signingBridge, and
    // not from whichever bridge is current now.
    if (_signingBridge && _signatureListener)
        _signingBridge->OnSignatureSuccess.Unsubscribe(*_signatureListener);
    _signatureListener.reset();
    _addressSubscription = {};
    _mobileSuccessSubscription = {};
    if (OnClosed.HasSubscribers()) OnClosed.Invoke();
}

engine::Routine ResourceChoosePopup::StartRoutine() {
    if (_eggButton) _eggButton->SetInteractable(AvailableEggs() > 0);
    if (_eggsNeeded) _eggsNeeded->SetText(EGGS_NEEDED);
    TransactionPlatform* platform = StoreUi::Platform();
    // Leaving here, or below without a price, keeps the coin button off, as the template created
    // it; only WritePrice can turn it on.
    if (!platform) co_return;
    engine::Task<std::shared_ptr<PriceResponse>> price = platform->GetLuckyWheelPrice(
        nullptr, [](const std::string& message) { ScreenManager::ShowError(message); });
    _priceResponse = co_await price;
    if (!_priceResponse) co_return;
    WritePrice();
    if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->RequestUserAddress();
    // The handle is kept so that DelayedStaking can stop this wait and run its own.
    _addressRoutine = StartCoroutine(AddressRoutine());
}

engine::Routine ResourceChoosePopup::DelayedStaking() {
    if (_userAddress.empty()) {
        // With the address still empty, the background routine cannot have got past its wait. Left
        // running, it would wake together with the one awaited below, and the available points
        // would be requested twice.
        if (_addressRoutine) StopCoroutine(*_addressRoutine);
        _addressRoutine.reset();
        if (PlatformBridge* bridge = PlatformBridgeManager::Instance()) bridge->RequestUserAddress();
        co_await AddressRoutine();
    }
    engine::Task<std::shared_ptr<CreateInvestmentResponse>> investment = APIManager::CreateInvestment(
        _userAddress, nullptr, [](const std::string& message) { ScreenManager::ShowError(message); });
    _createInvestmentResponse = co_await investment;
    if (!_createInvestmentResponse) co_return;
    PlatformBridge* bridge = PlatformBridgeManager::Instance();
    if (!bridge) co_return;
    // The listener is in place before the signature is requested, so an answer given during the
    // request itself is still received.
    _signingBridge = bridge;
    _signatureListener =
        bridge->OnSignatureSuccess.Subscribe([this](const std::string& text) { OnSignatureSuccess(text); });
    bridge->GetCustomMessageSign(_createInvestmentResponse->Message);
}

// Takes the part after the first comma, up to the next space: "abc,def ok" gives "def". Without a
// comma the search starts at the beginning, so "def ok" also gives "def", and without a space the
// rest is taken whole. A space right after the comma gives an empty string.
std::string ResourceChoosePopup::SignatureOf(const std::string& text) {
    const auto comma = text.find(',');
    std::string part = comma == std::string::npos ? text : text.substr(comma + 1);
    return part.substr(0, part.find(' '));
}

void ResourceChoosePopup::OnSignatureSuccess(const std::string& text) {
    // The listener is removed on the first signature, so one request leads to one
    // OnAfterSignature.
    if (_signingBridge && _signatureListener)
        _signingBridge->OnSignatureSuccess.Unsubscribe(*_signatureListener);
    _signatureListener.reset();
    const std::string message = _createInvestmentResponse ? _createInvestmentResponse->Message : "";
    if (OnAfterSignature.HasSubscribers()) OnAfterSignature.Invoke(_userAddress, message, SignatureOf(text));
    engine::Object::Destroy(gameObject());
}

void ResourceChoosePopup::WritePrice() {
    // Reads _priceResponse without a test; both callers make sure it is set first.
    if (_totemNeeded) _totemNeeded->SetText(StoreUi::PriceText(_priceResponse->MobilePrice, "\nGlimb-X"));
    const std::optional<int> coins = StoreUi::Coins();
    if (_totemAmount) _totemAmount->SetText(StringUtils::GetFormattedCurrencyString(coins));
    // An unknown balance leaves the button off. At a price of 50, a balance of 49 keeps it off and
    // 50 turns it on.
    if (_totemButton)
        _totemButton->SetInteractable(coins.has_value() &&
                                      static_cast<float>(*coins) >= _priceResponse->MobilePrice);
    if (_eggAmount) _eggAmount->SetText(std::to_string(AvailableEggs()));
}

engine::Routine ResourceChoosePopup::AddressRoutine() {
    // Waits for the hosting page's answer; on the phone none comes.
    co_await engine::WaitUntil([this] { return !_userAddress.empty(); });
    engine::Task<std::shared_ptr<DiscountPtsAvailableResponse>> points =
        APIManager::CheckWheelAvailablePoints(
            _userAddress, nullptr, [](const std::string& message) { ScreenManager::ShowError(message); });
    // The reply itself is not used; the wait only delays the rewrite below, which picks up coin
    // and egg counts that may have changed meanwhile.
    co_await points;
    if (_priceResponse) WritePrice();
}

void ResourceChoosePopup::Egg() {
    Close();
    ScreenEvents::OnGameScreenOpenedInvoke(GameScreenType::EggInsert);
}

void ResourceChoosePopup::Staking() {
    // Switches the wheel to a coin spin if one is in the scene; no payment is made here. The popup
    // goes away either way.
    if (auto* wheel = engine::GameObject::FindFirstObjectByType<LuckyWheelScreen>()) wheel->SetCoinsSpin();
    engine::Object::Destroy(gameObject());
}

void ResourceChoosePopup::OnMobileSuccess() {
    // Subscribers hear of the success before the popup begins to close.
    if (OnMobileTransactionSucceeded.HasSubscribers()) OnMobileTransactionSucceeded.Invoke();
    if (OnClosed.HasSubscribers()) OnClosed.Invoke();
    Close();
}

void ResourceChoosePopup::OnError(const std::string& errorMessage) { ScreenManager::ShowError(errorMessage); }

void ResourceChoosePopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<ResourceChoosePopup>();
        engine::Ref<ResourceChoosePopup> target(popup);
        popup._eggButton = &ScreenTemplates::AddButton(root, "EggButton", "EGG", [target] {
            if (target) target->Egg();
        });
        popup._totemButton = &ScreenTemplates::AddButton(root, "TotemButton", "COINS", [target] {
            if (target) target->Staking();
        });
        // Off until WritePrice has both a price and a large enough balance, so a coin spin cannot
        // be chosen while the price is still loading.
        popup._totemButton->SetInteractable(false);
        popup._eggsNeeded = &ScreenTemplates::AddText(root, "EggsNeeded");
        popup._totemNeeded = &ScreenTemplates::AddText(root, "TotemNeeded");
        popup._eggAmount = &ScreenTemplates::AddText(root, "EggAmount");
        popup._totemAmount = &ScreenTemplates::AddText(root, "TotemAmount");
        ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
