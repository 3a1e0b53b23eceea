/*
 * Shows the outcome of one wheel spin and decides on closing what follows it. Init keeps the reply
 * and, for an egg, the egg itself; Close reads both to choose between raising OnClosed and
 * spawning the lootbox reward popup, so Init has to run before Close. The template's builder wires
 * the widgets, and Init skips those that are not set.
 */
#include "store/SpinResultPopup.h"

#include "client/api/APIManager.h"
#include "core/screens/LootboxRewardPopup.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "store/StoreUi.h"

namespace vxc {

engine::Task<void> SpinResultPopup::Init(bool won, const WheelSpinResponse& response) {
    _won = won;
    _wheelSpinResponse = response;
    const LuckyWheelRewardType reward = response.RewardType;
    if (_amount) {
        _amount->gameObject().SetActive(reward != LuckyWheelRewardType::EGG_LOOTBOX);
        std::string suffix;
        if (reward == LuckyWheelRewardType::GLIMB_TOKENS) suffix = REWARD_GLIMB;
        if (reward == LuckyWheelRewardType::PTS) suffix = REWARD_PTS;
        if (reward == LuckyWheelRewardType::XP) suffix = REWARD_XP;
        // Each suffix starts with its own space, so value and unit join without a separator.
        _amount->SetText(std::to_string(response.Value) + suffix);
        if (!won) _amount->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (reward == LuckyWheelRewardType::EGG_LOOTBOX && response.Egg) {
        _egg = *response.Egg;
        if (_lootboxImage) {
            // The sprite is found by name: an alien called "Zed" is looked up as "LOOTBOX ZED".
            auto sprite = _shopItemIconStorage.GetSprite(
                LOOTBOX_PREFIX + ScreenTemplates::ToUpper(_egg->Alien.Name), SpriteSize::Default);
            _lootboxImage->SetSprite(sprite ? sprite->Name : "");
            _lootboxImage->gameObject().SetActive(true);
        }
    }
    if (_wonSection) _wonSection->SetActive(won);
    if (_lostSection) _lostSection->SetActive(!won);
    // The spin may have moved the daily tasks on. Not bound to the popup: it only stores records.
    engine::Task<std::shared_ptr<DailyTaskData>> tasks =
        APIManager::GetDailyTasks(nullptr, ScreenManager::ShowError);
    // Everything visible is set before this wait. `response` is a reference, so code added after
    // it should read `_wheelSpinResponse` instead.
    co_await tasks;
}

void SpinResultPopup::Close() {
    // Read before the base Close runs, so the reward popup gets the same parent whatever closing
    // does to this object.
    engine::GameObject* parent = gameObject().parent();
    Popup::Close();
    if (_wheelSpinResponse.RewardType != LuckyWheelRewardType::EGG_LOOTBOX) {
        if (OnClosed.HasSubscribers()) OnClosed.Invoke();
        return;
    }
    // An egg reply without its egg has nothing to show.
    if (!_egg) {
        if (OnClosed.HasSubscribers()) OnClosed.Invoke();
        return;
    }
    if (auto* popup = StoreUi::SpawnComponent<LootboxRewardPopup>(_lootboxRewardPopup, parent)) {
        // The reward popup takes a ShopItem, so the won egg is wrapped as an item that holds just
        // its alien.
        ShopItem item;
        item.Title = "Lootbox " + _egg->Alien.Name;
        item.Aliens = {_egg->Alien};
        popup->Init(item, 1);
        if (OnLootboxPopupInited.HasSubscribers()) OnLootboxPopupInited.Invoke(*popup);
    }
}

void SpinResultPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<SpinResultPopup>();
        popup._lootboxRewardPopup = LootboxRewardPopup::TEMPLATE_NAME;
        auto& won = engine::GameObject::Create("WonSection", &root, true);
        ScreenTemplates::AddText(won, "Text", "YOU WON!");
        // Both sections start inactive; Init switches on exactly one of them.
        won.SetActive(false);
        popup._wonSection = &won;
        auto& lost = engine::GameObject::Create("LostSection", &root, true);
        ScreenTemplates::AddText(lost, "Text", "NO LUCK THIS TIME");
        lost.SetActive(false);
        popup._lostSection = &lost;
        popup._amount = &ScreenTemplates::AddText(root, "Amount");
        popup._amount->SetColor({1.0f, 0.84f, 0.0f, 1.0f});
        popup._lootboxImage = &ScreenTemplates::AddImage(root, "LootboxImage");
        popup._lootboxImage->gameObject().SetActive(false);
        try {
            // If loading throws, the storage stays default-constructed and the popup is still
            // built.
            popup._shopItemIconStorage = SpriteStorage::Load("ShopItemIconStorage");
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("[SpinResultPopup] ") + error.what());
        }
        engine::Ref<SpinResultPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "OK", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
