#pragma once
// UserItemRewardPopup: shows one shop purchase that the player has not acknowledged yet; made
// by ScreenManager once the main menu is in front. It stays until the player presses its
// acknowledge button.
//
// Template "UserItemRewardPopup": root "UserItemRewardPopup" with "ReceivedText" (the item's
// title in upper case), "Icon" (the icon found under that title), "CountText" (the count, 1)
// and "AcknowledgeButton".

#include <string>

#include "core/gamedata/ShopReward.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class UserItemRewardPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "UserItemRewardPopup";
    static constexpr int REWARD_COUNT = 1;

    // Remembers the reward and shows it. Called once on a fresh copy of the template.
    void Init(const ShopReward& reward);
    const ShopReward& Reward() const { return _reward; }

    // Designer set-up.
    void SetWidgets(engine::Text* receivedText, engine::Image* icon, engine::Text* countText);

    static void RegisterTemplate();

private:
    ShopReward _reward;
    engine::Ref<engine::Text> _receivedText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _countText;
};

}  // namespace vxc
