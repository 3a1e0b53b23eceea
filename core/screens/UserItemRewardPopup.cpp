/*
 * Builds the popup for one purchased item and carries its claim to the server. RegisterTemplate
 * hands the engine a builder that creates the widgets and wires them in through SetWidgets and
 * SetLootboxRewardPopup; Init then fills them from the reward, so the wiring has to come first. A
 * button press starts the acknowledgement and closes the popup, while the coroutine goes on with
 * its own copy of the uid.
 */
#include "core/screens/UserItemRewardPopup.h"

#include "core/assets/IconStorage.h"
#include "core/common/ServerCallHooks.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

namespace {
// Takes the uid by value: the popup may be gone before the server answers.
engine::Task<void> AcknowledgeThenRefresh(std::string uid) {
    // An unset hook only skips its own step: without an acknowledgement hook the profile is still
    // requested.
    if (ServerCallHooks::AckShopUserItems) {
        engine::Task<void> ack = ServerCallHooks::AckShopUserItems(std::move(uid), ScreenManager::ShowError);
        // Awaited before the profile request is made, so that the two never overlap.
        co_await ack;
    }
    if (ServerCallHooks::GetProfile) {
        engine::Task<void> profile = ServerCallHooks::GetProfile(ScreenManager::ShowError);
        co_await profile;
    }
}
}  // namespace

void UserItemRewardPopup::SetWidgets(engine::Text* receivedText, engine::Image* icon,
                                     engine::Text* countText) {
    _receivedText = receivedText;
    _icon = icon;
    _countText = countText;
}

void UserItemRewardPopup::SetLootboxRewardPopup(LootboxRewardPopup* popup) { _lootboxRewardPopup = popup; }

void UserItemRewardPopup::Init(const ShopReward& reward) {
    _reward = reward;
    // Each widget is optional here; a missing one is passed over and the rest are still filled.
    if (_lootboxRewardPopup) _lootboxRewardPopup->Init(reward.ShopItem, REWARD_COUNT);
    std::string title = ScreenTemplates::ToUpper(reward.ShopItem.Title);
    if (_receivedText) _receivedText->SetText(title);
    if (_countText) _countText->SetText(std::to_string(REWARD_COUNT));
    if (_icon) {
        IconStorage* icons = IconStorage::Instance();
        // The lookup key is the upper-cased title, so "Rare Egg" is looked up as "RARE EGG".
        // Without an icon storage or a match, the sprite name is set to empty.
        auto sprite = icons ? icons->GetIcon(title, SpriteSize::Default) : std::nullopt;
        _icon->SetSprite(sprite ? sprite->Name : "");
    }
}

engine::Task<void> UserItemRewardPopup::AckShopReward() const { return AcknowledgeThenRefresh(_reward.Uid); }

void UserItemRewardPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<UserItemRewardPopup>();
        auto& received = ScreenTemplates::AddText(root, "ReceivedText");
        auto& icon = ScreenTemplates::AddImage(root, "Icon");
        auto& count = ScreenTemplates::AddText(root, "CountText");
        popup.SetWidgets(&received, &icon, &count);
        auto& contents = engine::GameObject::Create(LootboxRewardPopup::TEMPLATE_NAME, &root, true);
        popup.SetLootboxRewardPopup(&LootboxRewardPopup::Build(contents));
        // The button handler holds a Ref, not a plain reference, because it has to test whether
        // the popup still exists.
        engine::Ref<UserItemRewardPopup> target(popup);
        // The claim: acknowledge, and close.
        ScreenTemplates::AddButton(root, "AcknowledgeButton", "OK", [target] {
            if (!target) return;
            // Must come before Close: the uid is read from this popup's stored reward.
            target->AckShopReward();
            target->Close();
        });
        return root;
    });
}

}  // namespace vxc
