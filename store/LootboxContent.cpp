/*
 * Fills one line of a lootbox's contents with a picture, an amount and a name, using parts that
 * the registered template creates and wires up.
 */
#include "store/LootboxContent.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Templates.h"

namespace vxc {

// All three arguments are strings, so a swapped order still compiles: sprite, amount, name. A part
// that is not wired is skipped and the others are still filled.
void LootboxContent::Init(const std::string& sprite, const std::string& amount, const std::string& name) {
    if (_lootboxAmount) _lootboxAmount->SetText(amount);
    if (_eggImage) _eggImage->SetSprite(sprite);
    if (_lootboxName) _lootboxName->SetText(name);
}

void LootboxContent::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE_NAME, [](engine::GameObject& holder) -> engine::GameObject& {
        auto& root = engine::GameObject::Create(TEMPLATE_NAME, &holder, true);
        auto& line = root.AddComponent<LootboxContent>();
        line._lootboxAmount = &ScreenTemplates::AddText(root, "LootboxAmount");
        line._eggImage = &ScreenTemplates::AddImage(root, "EggImage");
        line._lootboxName = &ScreenTemplates::AddText(root, "LootboxName");
        return root;
    });
}

}  // namespace vxc
