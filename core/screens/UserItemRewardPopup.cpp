#include "core/screens/UserItemRewardPopup.h"

#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {
void UserItemRewardPopup::SetWidgets(engine::Text* receivedText, engine::Image* icon,
                                     engine::Text* countText) {
    _receivedText = receivedText;
    _icon = icon;
    _countText = countText;
}

void UserItemRewardPopup::Init(const ShopReward& reward) {
    _reward = reward;
    std::string title = ScreenTemplates::ToUpper(reward.ShopItem.Title);
    if (_receivedText) _receivedText->SetText(title);
    if (_countText) _countText->SetText(std::to_string(REWARD_COUNT));
    if (_icon) {
        IconStorage* icons = IconStorage::Instance();
        auto sprite = icons ? icons->GetIcon(title, SpriteSize::Default) : std::nullopt;
        _icon->SetSprite(sprite ? sprite->Name : "");
    }
}

void UserItemRewardPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<UserItemRewardPopup>();
        auto& received = ScreenTemplates::AddText(root, "ReceivedText");
        auto& icon = ScreenTemplates::AddImage(root, "Icon");
        auto& count = ScreenTemplates::AddText(root, "CountText");
        popup.SetWidgets(&received, &icon, &count);
        engine::Ref<UserItemRewardPopup> target(popup);
        ScreenTemplates::AddButton(root, "AcknowledgeButton", "OK", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
