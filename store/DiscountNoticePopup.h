#pragma once
// DiscountNoticePopup: the notice shown before a staking-points discount goes on to the purchase
// options, with a do-not-show-again toggle. Continue stores the toggle in the player settings,
// records the discount and opens the options; back opens a fresh discount popup.
//
// Template "DiscountNoticePopup": "RewardsToggle" (with "Background"), "ObtainButton",
// "ContinueButton", "BackButton".

#include <string>

#include "core/gamedata/ShopItem.h"
#include "core/screens/Popup.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace vxc {

class DiscountNoticePopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "DiscountNoticePopup";
    static constexpr engine::Color DEFAULT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color TOGGLE_ON_COLOR{0.49f, 0.15f, 0.70f, 1.0f};

    void Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform, float price,
              const std::string& walletAddress, double stakingPoints);
    void Continue();
    void ChangeLabelColor();
    void ShowDiscountsPopup();

    static void RegisterTemplate();

private:
    std::string _optionsToPurchaseLootboxPopup;
    std::string _discountLootboxPopup;
    engine::Ref<engine::Image> _toggleBackground;
    engine::Ref<engine::Button> _obtainButton;
    engine::Ref<engine::Toggle> _rewardsToggle;
    engine::Color _toggleBackgroundColor = TOGGLE_ON_COLOR;
    engine::Color _defaultColor = DEFAULT_COLOR;
    engine::Ref<engine::GameObject> _popupSpawnTransform;
    ShopItem _shopItem;
    float _amount = 0;
    std::string _walletAddr;
    double _stakingPts = 0;
};

}  // namespace vxc
