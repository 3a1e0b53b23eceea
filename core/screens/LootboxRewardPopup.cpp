/*
 * Shows the contents of a lootbox as slots and starts a data refresh when the popup is disabled.
 * Build creates the slot parent and sets the slot template names, both of which Init needs before
 * it can add anything. Init copies the item and adds one slot per content; OnDisable raises
 * OnClosed and then starts the refresh.
 */
#include "core/screens/LootboxRewardPopup.h"

#include "core/common/ServerCallHooks.h"
#include "core/screens/LootboxRewardSlot.h"
#include "core/screens/ScreenManager.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Application.h"
#include "engine/Templates.h"

namespace vxc {

namespace {
// Not bound to the popup: it runs on after the popup is gone.
engine::Task<void> RefreshEggsAndProfile() {
    // An unset hook is skipped. The eggs call is awaited to its end before the profile is
    // requested, so the two never overlap.
    if (ServerCallHooks::FetchEggs) {
        engine::Task<void> eggs = ServerCallHooks::FetchEggs(ScreenManager::ShowError);
        co_await eggs;
    }
    if (ServerCallHooks::GetProfile) {
        engine::Task<void> profile = ServerCallHooks::GetProfile(ScreenManager::ShowError);
        co_await profile;
    }
}
}  // namespace

LootboxRewardSlot* LootboxRewardPopup::AddSlot(const std::string& templateName) {
    if (!_spawnTransform) return nullptr;
    engine::GameObject* object = engine::Templates::Instantiate(templateName, _spawnTransform.Get());
    if (!object) return nullptr;
    // The new object is already counted as a child, hence the minus one: the first slot becomes
    // "Slot0", the second "Slot1".
    object->SetName("Slot" + std::to_string(_spawnTransform->childCount() - 1));
    return object->GetComponent<LootboxRewardSlot>();
}

void LootboxRewardPopup::Init(const ShopItem* shopItem, int amount) {
    if (shopItem == nullptr) return;
    // The loops below read this copy, so the caller's item need not outlive the call.
    _shopItem = *shopItem;
    // Pointers keep the three lists from being copied. A slot that could not be made is skipped
    // and the rest still appear, each with the same amount.
    for (const auto* list : {&_shopItem.Emotes, &_shopItem.Arenas, &_shopItem.Borders})
        for (const CollectibleDataBase& collectible : *list)
            if (auto* slot = AddSlot(_lootboxRewardSlotTemplate))
                slot->Init(collectible.Key, collectible.Title, amount);
    for (const TrophyCollectibleData& trophy : _shopItem.Trophies)
        if (auto* slot = AddSlot(_lootboxRewardRaritySlotTemplate))
            slot->Init(trophy.Key, trophy.Title, trophy.Rarity, amount);
    for (const Alien& alien : _shopItem.Aliens)
        if (auto* slot = AddSlot(_lootboxRewardSlotTemplate)) slot->Init(alien.Name, amount);
}

// Counts the children of the slot parent, not the contents of the item, so failed slots are left
// out.
int LootboxRewardPopup::SlotCount() const { return _spawnTransform ? _spawnTransform->childCount() : 0; }

void LootboxRewardPopup::OnDisable() {
    Popup::OnDisable();
    // Quitting tears every popup down; nothing is left to refresh for.
    if (engine::Application::IsQuitting()) return;
    // Subscribers are told before the refresh starts, so they cannot count on fresh eggs or
    // profile data here.
    if (OnClosed.HasSubscribers()) OnClosed.Invoke();
    RefreshEggsAndProfile();
}

// Adds no close button: the caller supplies its own way to close, as RegisterTemplate does.
LootboxRewardPopup& LootboxRewardPopup::Build(engine::GameObject& root) {
    auto& popup = root.AddComponent<LootboxRewardPopup>();
    popup.SetSpawnTransform(&engine::GameObject::Create("Slots", &root, true));
    popup.SetSlotTemplates(LootboxRewardSlot::TEMPLATE_NAME, LootboxRewardSlot::RARITY_TEMPLATE_NAME);
    return popup;
}

void LootboxRewardPopup::RegisterTemplate() {
    // AddSlot instantiates these templates by name, so they are registered along with the popup
    // that needs them.
    LootboxRewardSlot::RegisterTemplates();
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = Build(root);
        engine::Ref<LootboxRewardPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "OK", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
