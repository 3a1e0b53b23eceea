#pragma once
// StoreItemUI: one coin-pack tile. The app-store version shows the product's localized title (up
// to its first "(") and "<price> <ISO code>", and buys it at once on its button: a tap is ignored
// for CLICK_COOLDOWN_SECONDS of real time after the last accepted one, during which the button is
// off; the shop's purchase indicator shows until the platform ends the purchase. The server
// version shows a CoinPackItem and binds nothing.
//
// Template "StoreItem": "Name", "Price", "Image", "PurchaseButton".

#include <optional>
#include <string>

#include "core/gamedata/CoinPackItem.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/purchasing/Product.h"

namespace vxc {

class ShopScreen;

class StoreItemUI : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "StoreItem";
    static constexpr double CLICK_COOLDOWN_SECONDS = 3.0;

    void InitMobileVersion(const platform::purchasing::Product& product, ShopScreen* shopScreen,
                           engine::GameObject* popupSpawnTransform);
    void InitWebVersion(const CoinPackItem& coinPackItem, ShopScreen* shopScreen,
                        engine::GameObject* popupSpawnTransform);
    void OnPurchaseButtonClicked();

    static void RegisterTemplate();

private:
    engine::Routine ReEnableAfterCooldown();

    std::string _purchaseCoinsPackPopUp;
    engine::Ref<engine::Text> _shopItemName;
    engine::Ref<engine::Text> _shopItemPrice;
    engine::Ref<engine::Image> _shopItemImage;
    engine::Ref<engine::Button> _purchaseButton;
    platform::purchasing::Product _product;
    engine::Ref<ShopScreen> _shopScreen;
    CoinPackItem _coinPackItem;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    double _nextAllowedClickTime = 0;
    std::optional<engine::RoutineHandle> _cooldownRoutine;
    std::optional<engine::SubscriptionId> _clickListener;
};

}  // namespace vxc
