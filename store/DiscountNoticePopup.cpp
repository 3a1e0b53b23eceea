/*
 * Holds an item and its discount between the choice of points and the purchase, and remembers
 * whether this notice is wanted again. Init copies the values in and has to come before either way
 * out, since both read them. Continue passes the discount on through the shared in-memory cache
 * and ShowDiscountsPopup leaves that cache alone; both open the next popup first and close this
 * one last.
 */
#include "store/DiscountNoticePopup.h"

#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/Templates.h"
#include "store/DiscountLootboxPopup.h"
#include "store/OptionsToPurchaseLootboxPopup.h"
#include "store/StoreUi.h"

namespace vxc {

void DiscountNoticePopup::Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform, float price,
                               const std::string& walletAddress, double stakingPoints) {
    _shopItem = shopItem;
    _popupSpawnTransform = popupSpawnTransform;
    _amount = price;
    _walletAddr = walletAddress;
    _stakingPts = stakingPoints;
}

void DiscountNoticePopup::Continue() {
    // Recorded first: the options popup shows the discounted price.
    DiscountLootboxPopup::RecordDiscount(_shopItem.Uid, _amount, _stakingPts);
    // OpenOptions takes no price, so the discount reaches the options popup through the record
    // made above.
    DiscountLootboxPopup::OpenOptions(_optionsToPurchaseLootboxPopup, _shopItem, _popupSpawnTransform.Get());
    // A missing toggle counts as off. The flag is written either way, so continuing with the
    // toggle off also overwrites an earlier true.
    const bool turnedOff = _rewardsToggle && _rewardsToggle->isOn();
    LocalDataStorage* storage = LocalDataStorage::Instance();
    if (storage && storage->UserSettingsData) {
        storage->UserSettingsData->DiscountPopupNoticeTurnedOff = turnedOff;
        storage->UserSettingsData->SaveUserSettingsData();
    } else {
        // Without loaded settings in the storage, the saved ones are read, one flag is changed and
        // the whole is written back, which keeps the player's other settings.
        UserSettingsData settings = UserSettingsData::LoadUserSettingsData();
        settings.DiscountPopupNoticeTurnedOff = turnedOff;
        settings.SaveUserSettingsData();
    }
    Close();
}

void DiscountNoticePopup::ChangeLabelColor() {
    if (_toggleBackground)
        _toggleBackground->SetColor(_rewardsToggle && _rewardsToggle->isOn() ? _toggleBackgroundColor
                                                                             : _defaultColor);
}

// The new popup starts with no discount (false, 0, 0), so the price and points held here are not
// carried back.
void DiscountNoticePopup::ShowDiscountsPopup() {
    if (auto* popup =
            StoreUi::SpawnComponent<DiscountLootboxPopup>(_discountLootboxPopup, _popupSpawnTransform.Get()))
        popup->Init(_shopItem, _popupSpawnTransform.Get(), false, 0, 0);
    Close();
}

void DiscountNoticePopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<DiscountNoticePopup>();
        // The callbacks capture a Ref and test it, so a click or toggle change that comes after
        // the popup is gone does nothing.
        engine::Ref<DiscountNoticePopup> target(popup);
        popup._optionsToPurchaseLootboxPopup = OptionsToPurchaseLootboxPopup::TEMPLATE_NAME;
        popup._discountLootboxPopup = DiscountLootboxPopup::TEMPLATE_NAME;
        auto& toggleObject = engine::GameObject::Create("RewardsToggle", &root, true);
        popup._rewardsToggle = &toggleObject.AddComponent<engine::Toggle>();
        popup._toggleBackground = &ScreenTemplates::AddImage(toggleObject, "Background");
        popup._rewardsToggle->onValueChanged.Subscribe([target](bool) {
            if (target) target->ChangeLabelColor();
        });
        popup._obtainButton = &ScreenTemplates::AddButton(root, "ObtainButton", "OBTAIN", [] {});
        ScreenTemplates::AddButton(root, "ContinueButton", "CONTINUE", [target] {
            if (target) target->Continue();
        });
        ScreenTemplates::AddButton(root, "BackButton", "BACK", [target] {
            if (target) target->ShowDiscountsPopup();
        });
        return root;
    });
}

}  // namespace vxc
