/*
 * Writes the bought amount into a reward popup and registers the template the popup is made from.
 */
#include "store/CoinPackRewardPopup.h"

#include "core/common/StringUtils.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

void CoinPackRewardPopup::Init(const CoinPackItem& coinPackItem, int multiplier) {
    // Multiplied before formatting: 3 packs of 500 are formatted as 1500, with the suffix after
    // it.
    if (_coinsAmount)
        _coinsAmount->SetText(StringUtils::GetFormattedCurrencyString(multiplier * coinPackItem.Amount) +
                              COINS_SUFFIX);
}

void CoinPackRewardPopup::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& popup = root.AddComponent<CoinPackRewardPopup>();
        popup._coinsAmount = &ScreenTemplates::AddText(root, "CoinsAmount");
        // The click handler tests this Ref before use, so it does nothing once the Ref is empty.
        engine::Ref<CoinPackRewardPopup> target(popup);
        ScreenTemplates::AddButton(root, "CloseButton", "OK", [target] {
            if (target) target->Close();
        });
        return root;
    });
}

}  // namespace vxc
