/*
 * Lays coin packs out as rows of tiles. Both Init methods collect and sort their packs, then walk
 * them by index: RowFor opens a row when one is due, a tile is spawned into it, and SizeTo sets
 * the section's height at the end. They differ in the source, the sort key and the tile's own
 * Init. The header is written first, so it shows even when there are no packs.
 */
#include "store/CurrencySectionUI.h"

#include <algorithm>
#include <vector>

#include "core/common/NumberUtils.h"
#include "core/screens/ScreenTemplates.h"
#include "core/state/LocalDataStorage.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "store/ShopRaritySectionUI.h"
#include "store/ShopScreen.h"
#include "store/StoreItemUI.h"
#include "store/StoreUi.h"

namespace vxc {

namespace {
// Lowers ASCII letters only; bytes of 0x80 and above pass unchanged, so multi-byte UTF-8
// characters stay whole. The unsigned char parameter matters, as std::tolower is undefined for
// negative values.
bool ContainsIgnoringCase(std::string text, std::string part) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
            return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
        });
        return s;
    };
    return lower(std::move(text)).find(lower(std::move(part))) != std::string::npos;
}
}  // namespace

// `row` carries the open row from one call to the next, so calls must come in index order: 0 opens
// Row0, 1 gets it again, 2 opens Row1.
engine::GameObject* CurrencySectionUI::RowFor(int index, engine::GameObject*& row) {
    if (index % ItemsPerGroup == 0)
        row = StoreUi::Spawn(_horizontalLayoutGroupTemplate, _spawnTransform.Get(),
                             "Row" + std::to_string(index / ItemsPerGroup));
    return row;
}

// The last row's height stands for all rows. Five packs in rows 300 high give 3 rows, so 300 x 3 +
// 175 = 1075. Without a row the height is the offset alone.
void CurrencySectionUI::SizeTo(int count, engine::GameObject* lastRow) {
    const float rowHeight =
        lastRow && lastRow->rectTransform() ? lastRow->rectTransform()->sizeDelta().y : 0.0f;
    if (auto* rect = gameObject().rectTransform())
        rect->SetSizeDelta(
            {0.0f, rowHeight * static_cast<float>(NumberUtils::DivideAndRoundUp(count, ItemsPerGroup)) +
                       OTHER_COMPONENTS_OFFSET});
}

void CurrencySectionUI::InitMobileVersion(const platform::purchasing::IStoreController& storeController,
                                          ShopScreen* shopScreen, engine::GameObject* popupSpawnTransform) {
    if (_header) _header->SetText(HEADER);
    std::vector<platform::purchasing::Product> products;
    for (const auto& product : storeController.Products())
        if (ContainsIgnoringCase(product.Definition.Id, PRODUCT_ID_PART)) products.push_back(product);
    // Stable, so products of equal price keep the catalogue's order.
    std::stable_sort(products.begin(), products.end(), [](const auto& a, const auto& b) {
        return a.Metadata.LocalizedPrice < b.Metadata.LocalizedPrice;
    });
    if (products.empty() || !_spawnTransform) return;
    engine::GameObject* row = nullptr;
    const int count = static_cast<int>(products.size());
    for (int i = 0; i < count; ++i) {
        if (!RowFor(i, row)) return;
        if (auto* tile = StoreUi::SpawnComponent<StoreItemUI>(_storeItemUITemplate, row,
                                                              "Item" + std::to_string(i % ItemsPerGroup)))
            tile->InitMobileVersion(products[static_cast<std::size_t>(i)], shopScreen, popupSpawnTransform);
    }
    SizeTo(count, row);
}

void CurrencySectionUI::InitWebVersion(ShopScreen* shopScreen, engine::GameObject* popupSpawnTransform) {
    if (_header) _header->SetText(HEADER);
    LocalDataStorage* storage = LocalDataStorage::Instance();
    // Each of these can be absent; the section then shows its header only.
    if (!storage || !storage->GameData || !storage->GameData->GetCoinPackSectionData()) return;
    // A copy, so that sorting leaves the stored list in its order.
    std::vector<CoinPackItem> packs = *storage->GameData->GetCoinPackSectionData();
    if (packs.empty() || !_spawnTransform) return;
    std::stable_sort(packs.begin(), packs.end(),
                     [](const CoinPackItem& a, const CoinPackItem& b) { return a.Amount < b.Amount; });
    engine::GameObject* row = nullptr;
    const int count = static_cast<int>(packs.size());
    for (int i = 0; i < count; ++i) {
        if (!RowFor(i, row)) return;
        if (auto* tile = StoreUi::SpawnComponent<StoreItemUI>(_storeItemUITemplate, row,
                                                              "Item" + std::to_string(i % ItemsPerGroup)))
            tile->InitWebVersion(packs[static_cast<std::size_t>(i)], shopScreen, popupSpawnTransform);
    }
    SizeTo(count, row);
}

void CurrencySectionUI::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& section = root.AddComponent<CurrencySectionUI>();
        section._storeItemUITemplate = StoreItemUI::TEMPLATE_NAME;
        // The rows come from ShopRaritySectionUI's template, so a change to that row's height also
        // changes what SizeTo computes here.
        section._horizontalLayoutGroupTemplate = ShopRaritySectionUI::ROW_TEMPLATE_NAME;
        section._header = &ScreenTemplates::AddText(root, "Header");
        section._spawnTransform = &engine::GameObject::Create("Rows", &root, true);
        return root;
    });
}

}  // namespace vxc
