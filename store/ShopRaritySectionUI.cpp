/*
 * Lays out one section of lootbox tiles, two to a row, and sizes the section to fit them. Init
 * writes the header and XP texts, spawns a row whenever the previous one is full, starts each
 * tile's own Init, and finally computes the height from the last row. It depends on the row and
 * tile templates being registered under the names that RegisterTemplate stores.
 */
#include "store/ShopRaritySectionUI.h"

#include "core/common/NumberUtils.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "store/ShopItemUI.h"
#include "store/ShopScreen.h"
#include "store/StoreUi.h"

namespace vxc {

void ShopRaritySectionUI::Init(const ShopRaritySection& section, GlobalConstants::AlienRarity rarity,
                               engine::GameObject* popupSpawnTransform, ShopScreen* shopScreen) {
    _shopRaritySection = section;
    if (_rarityHeader) _rarityHeader->SetText(StoreUi::RarityName(rarity) + RARITY_HEADER_SUFFIX);
    if (_xpText)
        _xpText->SetText(XP_PREFIX + std::to_string(StoreUi::SeasonalXP()) + "/" +
                         std::to_string(section.XP));
    const int count = static_cast<int>(section.Items.size());
    // With no items or no parent for the rows, the texts are already set but the section keeps its
    // template height.
    if (count == 0 || !_spawnTransform) return;
    engine::GameObject* row = nullptr;
    for (int i = 0; i < count; ++i) {
        // Even indexes open a row. Item 3, for example, becomes "Item1" in "Row1": 3 / 2 = 1 and 3
        // % 2 = 1.
        if (i % ItemsPerGroup == 0)
            row = StoreUi::Spawn(_horizontalLayoutGroupTemplate, _spawnTransform.Get(),
                                 "Row" + std::to_string(i / ItemsPerGroup));
        if (!row) return;
        if (auto* tile = StoreUi::SpawnComponent<ShopItemUI>(_shopItemUITemplate, row,
                                                             "Item" + std::to_string(i % ItemsPerGroup)))
            tile->Init(section.Items[static_cast<std::size_t>(i)], popupSpawnTransform, shopScreen);
    }
    // After the loop, row is the last one spawned; as the rows share a template, its height stands
    // for the others. Five items in rows 320 high need three rows, so the section becomes 3 * 320
    // + 175 = 1135 high.
    const float rowHeight = row && row->rectTransform() ? row->rectTransform()->sizeDelta().y : 0.0f;
    if (auto* rect = gameObject().rectTransform())
        rect->SetSizeDelta(
            {0.0f, rowHeight * static_cast<float>(NumberUtils::DivideAndRoundUp(count, ItemsPerGroup)) +
                       OTHER_COMPONENTS_OFFSET});
}

void ShopRaritySectionUI::RegisterRowTemplate() {
    engine::Templates::Register(ROW_TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& row = engine::GameObject::Create(ROW_TEMPLATE_NAME, &holder, true);
        // Init reads this height back from the spawned row, so a change here also changes the
        // section's height.
        row.rectTransform()->SetSizeDelta({0.0f, ROW_HEIGHT});
        return row;
    });
}

void ShopRaritySectionUI::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& section = root.AddComponent<ShopRaritySectionUI>();
        section._shopItemUITemplate = ShopItemUI::TEMPLATE_NAME;
        section._horizontalLayoutGroupTemplate = ROW_TEMPLATE_NAME;
        section._rarityHeader = &ScreenTemplates::AddText(root, "RarityHeader");
        section._xpText = &ScreenTemplates::AddText(root, "XPText");
        section._spawnTransform = &engine::GameObject::Create("Rows", &root, true);
        return root;
    });
}

}  // namespace vxc
