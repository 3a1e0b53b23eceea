#pragma once
// LootboxRewardPopup: what a lootbox (a ShopItem) gave, one slot per content with its count: the
// emotes, arenas and borders (plain slots), the trophies (rarity slots), then the aliens (egg
// slots). Every time it is disabled (closed, or destroyed with what holds it) it raises OnClosed,
// then refreshes the player's eggs and then the profile from the server; the refresh outlives the
// popup and shows its errors in the error popup.
//
// Template "LootboxRewardPopup": root "LootboxRewardPopup" with "Slots" (slots named "Slot0",
// "Slot1", ... in order) and "CloseButton".

#include <memory>
#include <string>

#include "core/gamedata/ShopItem.h"
#include "core/screens/Popup.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace vxc {

class LootboxRewardPopup : public Popup {
public:
    static constexpr char TEMPLATE_NAME[] = "LootboxRewardPopup";

    engine::Event<> OnClosed;

    // Fills the slots; nothing for no item. Called once.
    void Init(const ShopItem* shopItem, int amount);
    void Init(const ShopItem& shopItem, int amount) { Init(&shopItem, amount); }
    const ShopItem& Item() const { return _shopItem; }
    int SlotCount() const;

    // Designer set-up.
    void SetSpawnTransform(engine::GameObject* spawn) { _spawnTransform = spawn; }
    void SetSlotTemplates(std::string plain, std::string rarity) {
        _lootboxRewardSlotTemplate = std::move(plain);
        _lootboxRewardRaritySlotTemplate = std::move(rarity);
    }

    // Builds the popup's widgets under `root` (also used by popups that hold one).
    static LootboxRewardPopup& Build(engine::GameObject& root);
    static void RegisterTemplate();

protected:
    void OnDisable() override;

private:
    class LootboxRewardSlot* AddSlot(const std::string& templateName);

    std::string _lootboxRewardSlotTemplate;
    std::string _lootboxRewardRaritySlotTemplate;
    engine::Ref<engine::GameObject> _spawnTransform;
    int _spawnIndex = 0;
    ShopItem _shopItem;
};

}  // namespace vxc
