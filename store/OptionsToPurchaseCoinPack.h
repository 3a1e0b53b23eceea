#pragma once
// OptionsToPurchaseCoinPack: a server coin pack (CoinPackItem) with its price and free coins; the
// buy button opens PurchaseCoinsPackPopUp with the pack's price and this popup closes.
//
// Template "OptionsToPurchaseCoinPack": "HeaderText", "CoinPackImage", "CoinPackFreeAmount",
// "CoinPackPrice", "BuyButton", "CloseButton".

#include <optional>
#include <string>

#include "core/gamedata/CoinPackItem.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class ShopScreen;

class OptionsToPurchaseCoinPack : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "OptionsToPurchaseCoinPack";

    // The amount argument is not used.
    void Init(ShopScreen* shopScreen, const CoinPackItem& coinPackItem,
              engine::GameObject* popupSpawnTransform, std::optional<float> amount = std::nullopt);
    void ShowPurchaseCoinsPackPopUp();

    static void RegisterTemplate();

private:
    std::string purchaseCoinsPackPopUp;
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Image> _coinPackImage;
    engine::Ref<engine::Text> _coinPackFreeAmount;
    engine::Ref<engine::Text> _coinPackPrice;
    engine::Ref<ShopScreen> _shopScreen;
    CoinPackItem _coinPackItem;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
};

}  // namespace vxc
