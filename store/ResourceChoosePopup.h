#pragma once
// ResourceChoosePopup: how to pay the next spin: with an egg (opens the egg grid) or with coins
// (the spin price from the store platform). The egg button needs an available egg; the coin button
// a known balance of at least the price. Whatever ends it raises OnClosed when it is destroyed,
// which makes the wheel's spin button usable again.
//
// Template "ResourceChoosePopup": "EggButton", "TotemButton", "EggsNeeded", "TotemNeeded",
// "EggAmount", "TotemAmount", "CloseButton".

#include <memory>
#include <optional>
#include <string>

#include "client/records/CreateInvestmentResponse.h"
#include "client/records/PriceResponse.h"
#include "core/common/IAPICallback.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace vxc {

class ResourceChoosePopup : public Popup, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "ResourceChoosePopup";
    static constexpr char PRICE_SUFFIX[] = " TOTEM POINTS";
    static constexpr char EGGS_NEEDED[] = "1<br>EGG";

    engine::Event<const std::string&, const std::string&, const std::string&> OnAfterSignature;
    engine::Event<> OnMobileTransactionSucceeded;
    engine::Event<> OnClosed;

    void Egg();
    void Staking();
    void OnReceivedUserAddress(const std::string& address) { _userAddress = address; }
    void OnMobileSuccess();
    // The wallet path (the web build's; nothing starts it on the phone): the address, a staking
    // investment, the hosting page's signature of its message, then OnAfterSignature.
    engine::Routine DelayedStaking();
    void OnSignatureSuccess(const std::string& text);
    // The signature in a signing result: after its first comma, up to the first blank of that part
    // (the whole text when it has no comma).
    static std::string SignatureOf(const std::string& text);

    void OnSuccess() override {}
    void OnError(const std::string& errorMessage) override;

    const std::shared_ptr<PriceResponse>& Price() const { return _priceResponse; }

    static void RegisterTemplate();

protected:
    void Awake() override;
    engine::Routine StartRoutine() override;
    void OnDestroy() override;

private:
    void WritePrice();
    engine::Routine AddressRoutine();

    engine::Ref<engine::Button> _eggButton;
    engine::Ref<engine::Button> _totemButton;
    engine::Ref<engine::Text> _eggsNeeded;
    engine::Ref<engine::Text> _totemNeeded;
    engine::Ref<engine::Text> _eggAmount;
    engine::Ref<engine::Text> _totemAmount;
    std::shared_ptr<PriceResponse> _priceResponse;
    std::string _userAddress;
    std::shared_ptr<CreateInvestmentResponse> _createInvestmentResponse;
    std::optional<engine::RoutineHandle> _addressRoutine;
    engine::Ref<class PlatformBridge> _signingBridge;
    std::optional<engine::SubscriptionId> _signatureListener;
    engine::Subscription _addressSubscription;
    engine::Subscription _mobileSuccessSubscription;
};

}  // namespace vxc
