/*
 * Shows one lootbox in a popup: its title, its picture, and the egg whose name is worked out from
 * the title. RegisterTemplate builds the object tree and hands the popup its widgets, and Init
 * later fills them from a ShopItem. Init skips a widget that is not set, so a template may leave
 * some out.
 */
#include "store/LootboxDetailPopup.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "store/StoreUi.h"

namespace vxc {

void LootboxDetailPopup::Init(const ShopItem& shopItem, engine::GameObject* popupSpawnTransform) {
    _shopItem = shopItem;
    _popupSpawnTransform = popupSpawnTransform;
    const std::string title = ScreenTemplates::ToUpper(_shopItem.Title);
    if (_lootboxTitle) _lootboxTitle->SetText(title);
    if (_lootboxImage) _lootboxImage->SetSprite(StoreUi::Icon(title));
    // Starts from Title as written, not from the upper-case copy, because the search below is
    // case-sensitive.
    std::string name = _shopItem.Title;
    constexpr std::string_view WORD = "Lootbox ";
    // The search resumes where the text was cut, so repeats side by side go too, and it ends
    // because each pass shortens the name. "Lootbox Dragon" becomes "Dragon", and the reward line
    // reads "DRAGON EGG".
    for (auto at = name.find(WORD); at != std::string::npos; at = name.find(WORD, at))
        name.erase(at, WORD.size());
    auto sprite = _eggSpriteStorage.GetSprite(name, SpriteSize::Default);
    if (_alienRewardImage) _alienRewardImage->SetSprite(sprite ? sprite->Name : "");
    if (_alienRewardName) _alienRewardName->SetText(ScreenTemplates::ToUpper(name) + REWARD_SUFFIX);
}

void LootboxDetailPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<LootboxDetailPopup>();
        popup._lootboxTitle = &ScreenTemplates::AddText(root, "LootboxTitle");
        popup._shopItemPrice = &ScreenTemplates::AddText(root, "ShopItemPrice");
        popup._lootboxImage = &ScreenTemplates::AddImage(root, "LootboxImage");
        popup._alienRewardImage = &ScreenTemplates::AddImage(root, "AlienRewardImage");
        popup._alienRewardName = &ScreenTemplates::AddText(root, "AlienRewardName");
        // A storage that fails to load is logged and the popup is still built, with its storage
        // left as constructed.
        try {
            popup._eggSpriteStorage = SpriteStorage::Load("EggIconStorage");
        } catch (const std::exception& error) {
            engine::Debug::LogError(std::string("[LootboxDetailPopup] ") + error.what());
        }
        engine::Ref<LootboxDetailPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "X", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
