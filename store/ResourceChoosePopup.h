#pragma once
// ResourceChoosePopup: how to pay the next spin: with an egg (opens the egg grid) or with coins
// (the spin price from the store platform). The egg button needs an available egg; the coin button
// a known balance of at least the price. Whatever ends it raises OnClosed when it is destroyed,
// which makes the wheel's spin button usable again.
//
// Template "ResourceChoosePopup": "EggButton", "TotemButton", "EggsNeeded", "TotemNeeded",
// "EggAmount", "TotemAmount", "CloseButton".

#include <memory>
#include <string>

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
    engine::Subscription _addressSubscription;
    engine::Subscription _mobileSuccessSubscription;
};

}  // namespace vxc
