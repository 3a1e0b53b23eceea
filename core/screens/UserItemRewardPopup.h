#pragma once
// UserItemRewardPopup: shows one shop purchase that the player has not acknowledged yet; made
// by ScreenManager once the main menu is in front. It lists what the item holds (its own
// LootboxRewardPopup, count 1) and stays until the player claims it: the claim acknowledges the
// reward to the server (PATCH of the user item's ack), then refreshes the profile, and closes the
// popup. The acknowledgement runs on after the popup is gone; its errors show in the error popup.
// Without an acknowledgement the server would hand the reward out again at every sign-in.
//
// Template "UserItemRewardPopup": root "UserItemRewardPopup" with "ReceivedText" (the item's
// title in upper case), "Icon" (the icon found under that title), "CountText" (the count, 1),
// "LootboxRewardPopup" (the contents, with its "Slots") and "AcknowledgeButton".

#include <string>

#include "core/gamedata/ShopReward.h"
#include "core/screens/Popup.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class LootboxRewardPopup;

class UserItemRewardPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "UserItemRewardPopup";
    static constexpr int REWARD_COUNT = 1;

    // Remembers the reward and shows it. Called once on a fresh copy of the template.
    void Init(const ShopReward& reward);
    const ShopReward& Reward() const { return _reward; }

    // Acknowledges the reward, then refreshes the profile (see the top of the file).
    engine::Task<void> AckShopReward() const;

    // Designer set-up.
    void SetWidgets(engine::Text* receivedText, engine::Image* icon, engine::Text* countText);
    void SetLootboxRewardPopup(LootboxRewardPopup* popup);

    static void RegisterTemplate();

private:
    ShopReward _reward;
    engine::Ref<engine::Text> _receivedText;
    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _countText;
    engine::Ref<LootboxRewardPopup> _lootboxRewardPopup;
};

}  // namespace vxc
