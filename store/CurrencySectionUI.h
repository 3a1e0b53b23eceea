#pragma once
// CurrencySectionUI: the coin-pack section: "Currency Packs" and the packs in rows of two, cheapest
// first; from the app store's catalogue (InitMobileVersion: the products whose id contains
// "currency_pack"), or from the server's coin packs (InitWebVersion, by amount).
//
// Template "CurrencySection": "Header", "Rows" (rows "Row0", ...; tiles "Item0", "Item1").

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "platform/purchasing/StoreController.h"

namespace vxc {

class ShopScreen;

class CurrencySectionUI : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "CurrencySection";
    static constexpr char HEADER[] = "Currency Packs";
    static constexpr char PRODUCT_ID_PART[] = "currency_pack";
    static constexpr int ItemsPerGroup = 2;
    static constexpr float OTHER_COMPONENTS_OFFSET = 175.0f;

    void InitMobileVersion(const platform::purchasing::IStoreController& storeController,
                           ShopScreen* shopScreen, engine::GameObject* popupSpawnTransform);
    void InitWebVersion(ShopScreen* shopScreen, engine::GameObject* popupSpawnTransform);

    static void RegisterTemplate();

private:
    // The row for tile i, made at every even index.
    engine::GameObject* RowFor(int index, engine::GameObject*& row);
    void SizeTo(int count, engine::GameObject* lastRow);

    std::string _storeItemUITemplate;
    engine::Ref<engine::GameObject> _spawnTransform;
    std::string _horizontalLayoutGroupTemplate;
    engine::Ref<engine::Text> _header;
};

}  // namespace vxc
