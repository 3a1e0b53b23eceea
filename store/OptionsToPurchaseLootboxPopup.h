#pragma once
// OptionsToPurchaseLootboxPopup: what a lootbox holds and the two ways to pay for it. Opened by a
// shop tile (or a discount popup, without a shop screen); the chosen way opens
// PurchaseLootboxPopup with the unit price (coins: the item's MobilePrice; the second token: its
// Price) and this popup closes. The coin price shown is the discounted one while the player has
// chosen a discount for this lootbox. The discount button leads to DiscountLootboxPopup (with the
// discount already chosen, if any), the way into the staking-points discount.
//
// Template "OptionsToPurchaseLootboxPopup": "HeaderText", "LootboxImage", "KWLTPrice",
// "CurrencyPrice", "Contents" (lines "Content0", ... from "LootboxContent"),
// "PurchaseWithCurrencyButton", "PurchaseWithKWLTButton", "DiscountButton", "CloseButton".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/records/ActiveDiscountItem.h"
#include "client/records/PriceResponse.h"
#include "core/assets/SpriteStorage.h"
#include "core/common/IAPICallback.h"
#include "core/gamedata/ShopItem.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class ShopScreen;

class OptionsToPurchaseLootboxPopup : public Popup, public IAPICallback {
public:
    static constexpr char TEMPLATE_NAME[] = "OptionsToPurchaseLootboxPopup";
    static constexpr char HEADER_PREFIX[] = "DO YOU WANT TO PURCHASE THE ";
    static constexpr char HEADER_SUFFIX[] = " LOOTBOX?";
    static constexpr char EGG_SUFFIX[] = " EGG";

    // The price argument is not used.
    engine::Task<void> Init(ShopScreen* shopScreen, const ShopItem& shopItem,
                            engine::GameObject* popupSpawnTransform,
                            std::optional<float> price = std::nullopt);

    void ShowPurchaseWithCurrency();
    void ShowPurchaseWithKWLT();
    // Opens the discount popup for this lootbox and closes this one.
    void ShowDiscountPopup();

    void OnSuccess() override {}
    void OnError(const std::string&) override {}

    // The discount helpers (no caller uses them yet): the entry of the list for this lootbox, or
    // none; the two error handlers show the message, the others do nothing.
    std::optional<ActiveDiscountItem> GetItem(const std::vector<ActiveDiscountItem>& items) const;
    void OnSuccessEstimate() {}
    void OnErrorEstimate(const std::string& message);
    void OnSuccessActiveList() {}
    void OnErrorActiveList(const std::string& message);
    void ResetCachedData() {}

    const ShopItem& Item() const { return _shopItem; }
    const std::shared_ptr<PriceResponse>& Price() const { return _priceResponse; }

    static void RegisterTemplate();

private:
    void ShowPurchasePopup(float unitPrice);
    void SetUpLootBoxContent();
    void AddLootBoxContent(const std::string& sprite, const std::string& name);

    std::string _purchaseLootboxPopup;
    std::string _discountLootboxPopup;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Image> _lootboxImage;
    engine::Ref<engine::Text> _lootboxKWLTPrice;
    engine::Ref<engine::Text> _lootboxCurrencyPrice;
    engine::Ref<engine::GameObject> _contentSpawnTransform;
    std::string _contentTemplate;
    SpriteStorage _eggSpriteStorage;
    engine::Ref<ShopScreen> _shopScreen;
    ShopItem _shopItem;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    std::shared_ptr<PriceResponse> _priceResponse;
    int _currentLootboxCount = 1;
};

}  // namespace vxc
