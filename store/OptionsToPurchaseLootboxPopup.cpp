/*
 * Shows a lootbox with its price and contents and leads on to the purchase or discount popup. Init
 * waits for a platform price reply if there is a platform, then stores the item, fills the widgets
 * and has SetUpLootBoxContent add one line per item held. The buttons work on the stored item: two
 * pass a different unit price to the same purchase popup, and the third passes on the recorded
 * discount. Each of them closes this popup afterwards.
 */
#include "store/OptionsToPurchaseLootboxPopup.h"

#include "core/common/StringUtils.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "store/DiscountLootboxPopup.h"
#include "store/LootboxContent.h"
#include "store/PurchaseLootboxPopup.h"
#include "store/ShopScreen.h"
#include "store/StoreUi.h"
#include "store/TransactionPlatform.h"

namespace vxc {

// A coroutine that takes its item by reference, so the item is copied before the first wait; the
// caller's object may be gone when it resumes. The fields and widgets are filled only after that
// wait, and without a platform there is nothing to wait for.
engine::Task<void> OptionsToPurchaseLootboxPopup::Init(ShopScreen* shopScreen, const ShopItem& shopItem,
                                                       engine::GameObject* popupSpawnTransform,
                                                       std::optional<float>) {
    // Kept as handles: the awaited price may arrive after either is gone.
    ShopItem item = shopItem;
    engine::Ref<ShopScreen> screen(shopScreen);
    engine::Ref<engine::GameObject> parent(popupSpawnTransform);
    if (TransactionPlatform* platform = StoreUi::Platform()) {
        // Both callbacks do nothing: the prices shown are the item's own.
        engine::Task<std::shared_ptr<PriceResponse>> price = platform->GetLootboxPrice(item);
        _priceResponse = co_await price.BoundTo(Lifetime());
    }
    _shopScreen = screen;
    _shopItem = std::move(item);
    _popupSpawnTransform = parent;
    if (_headerText)
        _headerText->SetText(HEADER_PREFIX + StoreUi::LootboxName(_shopItem.Title) + HEADER_SUFFIX);
    if (_lootboxCurrencyPrice) {
        // A discount recorded for this item's uid replaces the coin price shown; otherwise
        // MobilePrice is shown.
        const std::optional<DiscountData> discount = StoreUi::RecordedDiscount(_shopItem.Uid);
        _lootboxCurrencyPrice->SetText(
            discount ? StringUtils::GetFormattedCurrencyString(discount->DiscountedPrice)
                     : StringUtils::GetFormattedCurrencyString(_shopItem.MobilePrice));
    }
    if (_lootboxImage) _lootboxImage->SetSprite(StoreUi::Icon(ScreenTemplates::ToUpper(_shopItem.Title)));
    // Must follow the assignment of _shopItem above, as the lines are read from that field.
    SetUpLootBoxContent();
}

// Adds the lines in a fixed order: aliens, borders, arenas, emotes, trophies. It only appends, so
// a second call would list everything twice.
void OptionsToPurchaseLootboxPopup::SetUpLootBoxContent() {
    for (const Alien& alien : _shopItem.Aliens) {
        // An alien without a sprite still gets its line, with an empty picture name.
        auto sprite = _eggSpriteStorage.GetSprite(alien.Name, SpriteSize::Default);
        AddLootBoxContent(sprite ? sprite->Name : "", alien.Name + EGG_SUFFIX);
    }
    // These three lists share one element type, so a loop over pointers handles them without
    // copying. Trophies have a type of their own and need a separate loop.
    for (const auto* list : {&_shopItem.Borders, &_shopItem.Arenas, &_shopItem.Emotes})
        for (const CollectibleDataBase& collectible : *list)
            AddLootBoxContent(StoreUi::Icon(collectible.Key), collectible.Title);
    for (const TrophyCollectibleData& trophy : _shopItem.Trophies)
        AddLootBoxContent(StoreUi::Icon(trophy.Key), trophy.Title);
}

void OptionsToPurchaseLootboxPopup::AddLootBoxContent(const std::string& sprite, const std::string& name) {
    if (!_contentSpawnTransform) return;
    // Lines are named by the number already there: the first is "Content0", the next "Content1".
    // The names stay unique as long as no line is removed.
    const std::string lineName = "Content" + std::to_string(_contentSpawnTransform->childCount());
    if (auto* line =
            StoreUi::SpawnComponent<LootboxContent>(_contentTemplate, _contentSpawnTransform.Get(), lineName))
        line->Init(sprite, std::to_string(_currentLootboxCount) + "X", name);
}

// The common end of both purchase buttons, which differ only in the unit price. The popup is made
// first, because Close comes after the last use of the stored fields.
void OptionsToPurchaseLootboxPopup::ShowPurchasePopup(float unitPrice) {
    if (auto* popup =
            StoreUi::SpawnComponent<PurchaseLootboxPopup>(_purchaseLootboxPopup, _popupSpawnTransform.Get()))
        popup->Init(_shopScreen.Get(), _shopItem, _popupSpawnTransform.Get(), unitPrice);
    Close();
}

// Passes the item's MobilePrice, while the KWLT button below passes its Price.
void OptionsToPurchaseLootboxPopup::ShowPurchaseWithCurrency() {
    ShowPurchasePopup(static_cast<float>(_shopItem.MobilePrice));
}

void OptionsToPurchaseLootboxPopup::ShowPurchaseWithKWLT() {
    ShowPurchasePopup(static_cast<float>(_shopItem.Price));
}

// Looks the discount up again at the tap, so one recorded since the popup opened still counts.
// With none, the popup opens all the same, with a false flag and zeros for price and amount.
void OptionsToPurchaseLootboxPopup::ShowDiscountPopup() {
    const std::optional<DiscountData> discount = StoreUi::RecordedDiscount(_shopItem.Uid);
    if (auto* popup =
            StoreUi::SpawnComponent<DiscountLootboxPopup>(_discountLootboxPopup, _popupSpawnTransform.Get()))
        popup->Init(_shopItem, _popupSpawnTransform.Get(), discount.has_value(),
                    discount ? discount->DiscountedPrice : 0.0f, discount ? discount->DiscountAmount : 0.0);
    Close();
}

// Finds the entry for the item on show. The first match wins and is returned as a copy, so it does
// not depend on the list staying alive; no match gives an empty optional.
std::optional<ActiveDiscountItem> OptionsToPurchaseLootboxPopup::GetItem(
    const std::vector<ActiveDiscountItem>& items) const {
    for (const ActiveDiscountItem& item : items)
        if (item.ItemUid == _shopItem.Uid) return item;
    return std::nullopt;
}

void OptionsToPurchaseLootboxPopup::OnErrorEstimate(const std::string& message) {
    ScreenManager::ShowError(message);
}

void OptionsToPurchaseLootboxPopup::OnErrorActiveList(const std::string& message) {
    ScreenManager::ShowError(message);
}

void OptionsToPurchaseLootboxPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<OptionsToPurchaseLootboxPopup>();
        popup._purchaseLootboxPopup = PurchaseLootboxPopup::TEMPLATE_NAME;
        popup._discountLootboxPopup = DiscountLootboxPopup::TEMPLATE_NAME;
        popup._contentTemplate = LootboxContent::TEMPLATE_NAME;
        popup._headerText = &ScreenTemplates::AddText(root, "HeaderText");
        popup._lootboxImage = &ScreenTemplates::AddImage(root, "LootboxImage");
        popup._lootboxKWLTPrice = &ScreenTemplates::AddText(root, "KWLTPrice");
        popup._lootboxCurrencyPrice = &ScreenTemplates::AddText(root, "CurrencyPrice");
        // The parent of the content lines. AddLootBoxContent adds nothing without it.
        popup._contentSpawnTransform = &engine::GameObject::Create("Contents", &root, true);
        // A failed load costs only the egg pictures' source: it is logged, and the buttons below
        // are still added.
        try {
            popup._eggSpriteStorage = SpriteStorage::Load("EggIconStorage");
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("[OptionsToPurchaseLootboxPopup] ") + error.what());
        }
        engine::Ref<OptionsToPurchaseLootboxPopup> target(popup);
        ScreenTemplates::AddButton(root, "PurchaseWithCurrencyButton", "COINS", [target] {
            if (target) target->ShowPurchaseWithCurrency();
        });
        ScreenTemplates::AddButton(root, "PurchaseWithKWLTButton", "KWLT", [target] {
            if (target) target->ShowPurchaseWithKWLT();
        });
        ScreenTemplates::AddButton(root, "DiscountButton", "DISCOUNT", [target] {
            if (target) target->ShowDiscountPopup();
        });
        ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
