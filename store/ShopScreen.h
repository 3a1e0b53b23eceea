#pragma once
// ShopScreen: the menu screen (GameScreenType Shop) where the player buys lootboxes with coins and
// coin packs through the app store. It shows the coin balance, one lootbox section per shop rarity
// section the server sent (ordered by the rarity of the aliens they contain, common first; items
// without aliens and sections left empty are not shown), then, when the store platform sells coin
// packs, the app store's coin packs. Built once, when it starts, from the shop data stored then.
//
// From start to destruction it listens to the store platform: SuccessfulStoreTransactionEvent
// redraws the balance, StorePurchaseEndEvent hides the purchase indicator. Both ways out
// (DestroyScreen, LuckyWheel) remove the subscriptions. Opening it confirms the app-store
// purchases still open (TransactionPlatform::ConfirmOpenPurchases).
//
// Template "ShopScreen": "CoinsAmount", "Sections" (the sections, "Section0", ...; the coin-pack
// section "CurrencySection" last), "PopupSpawn" (the parent of every popup of the shop),
// "IAPProgressIndicator", "LuckyWheelButton", "BackButton".

#include <memory>
#include <optional>

#include "core/assets/AlienRarityStorage.h"
#include "core/screens/BaseScreen.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace vxc {

class TransactionPlatform;

class ShopScreen : public BaseScreen {
public:
    static constexpr char TEMPLATE_NAME[] = "ShopScreen";
    static constexpr char LOG_UNKNOWN_ALIEN[] = "Unknown alien \xE2\x80\x9C";
    static constexpr char LOG_UNKNOWN_ALIEN_ITEM[] = "\xE2\x80\x9D in item \xE2\x80\x9C";
    static constexpr char LOG_UNKNOWN_ALIEN_END[] = "\xE2\x80\x9D.";

    void SetCoinsAmount();
    void SpawnSections();
    void ShowMobileCurrencyPacks();
    // The coin packs from the server's list (the web build's); nothing calls it.
    void ShowWebCurrencyPacks();
    void OnStorePurchasingStateChanged() { EnableIAPProgressIndicator(false); }
    void EnableIAPProgressIndicator(bool enable);
    // Leaves for the lucky wheel.
    void LuckyWheel();
    void UnSubscribe();
    void DestroyScreen() override;

    engine::GameObject* PopupSpawnTransform() const { return _popupSpawnTransform.Get(); }

    static void RegisterTemplate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Text> _coinsAmount;
    std::string _shopRaritySectionTemplate;
    std::string _currencySectionUI;
    engine::Ref<engine::GameObject> _spawnTransform;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    std::optional<AlienRarityStorage> _rarityStorage;
    engine::Ref<engine::GameObject> _iapProgressIndicator;

    // The platform subscribed to, kept while the subscriptions live.
    std::shared_ptr<TransactionPlatform> _platform;
    engine::Subscription _successfulStoreTransaction;
    engine::Subscription _storePurchaseEnd;
};

}  // namespace vxc
