/*
 * Registers the templates of the store's screens, sections, tiles and popups in one call by
 * delegating to each class's own RegisterTemplate. Registration hands the engine a builder under a
 * template name, as SpinResultPopup and StoreItemUI do, so their objects are created when that
 * builder runs and not here.
 */
#include "store/StoreTemplates.h"

#include "store/CoinPackRewardPopup.h"
#include "store/CurrencySectionUI.h"
#include "store/DiscountLootboxPopup.h"
#include "store/DiscountNoticePopup.h"
#include "store/EggInsertScreen.h"
#include "store/LootboxContent.h"
#include "store/LootboxDetailPopup.h"
#include "store/LuckyWheelScreen.h"
#include "store/OptionsToPurchaseCoinPack.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "store/PurchaseCoinsPackPopUp.h"
#include "store/PurchaseLootboxPopup.h"
#include "store/ResourceChoosePopup.h"
#include "store/ShopItemUI.h"
#include "store/ShopRaritySectionUI.h"
#include "store/ShopScreen.h"
#include "store/SimpleWarningUI.h"
#include "store/SpinResultPopup.h"
#include "store/StoreItemUI.h"

namespace vxc {

// A new store class that is spawned by its template name needs a line here, since defining
// RegisterTemplate alone does not make the name known to the engine.
void StoreTemplates::Register() {
    ShopScreen::RegisterTemplate();
    ShopRaritySectionUI::RegisterTemplate();
    ShopItemUI::RegisterTemplate();
    CurrencySectionUI::RegisterTemplate();
    StoreItemUI::RegisterTemplate();
    OptionsToPurchaseLootboxPopup::RegisterTemplate();
    PurchaseLootboxPopup::RegisterTemplate();
    OptionsToPurchaseCoinPack::RegisterTemplate();
    PurchaseCoinsPackPopUp::RegisterTemplate();
    SimpleWarningUI::RegisterTemplate();
    LootboxContent::RegisterTemplate();
    LootboxDetailPopup::RegisterTemplate();
    CoinPackRewardPopup::RegisterTemplate();
    LuckyWheelScreen::RegisterTemplate();
    SpinResultPopup::RegisterTemplate();
    ResourceChoosePopup::RegisterTemplate();
    EggInsertScreen::RegisterTemplate();
    DiscountLootboxPopup::RegisterTemplate();
    DiscountNoticePopup::RegisterTemplate();
}

}  // namespace vxc
