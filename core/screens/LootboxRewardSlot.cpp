/*
 * Draws one reward as a picture and a coloured text. Each Init overload picks the sprite and the
 * upper-case name for its kind of reward, then passes them to Write, which fills the widgets. The
 * factories made by RegisterTemplates set the widgets and the egg sprites beforehand; a widget
 * that is not set is skipped.
 */
#include "core/screens/LootboxRewardSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/assets/IconStorage.h"
#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "platform/json/EnumTable.h"

namespace vxc {

namespace {
constexpr char EGG_ICONS[] = "EggIconStorage";

// Without an icon storage or a matching icon the name is empty, and the caller still sets it as
// the sprite.
std::string IconName(const std::string& key) {
    IconStorage* icons = IconStorage::Instance();
    auto sprite = icons ? icons->GetIcon(key, SpriteSize::Default) : std::nullopt;
    return sprite ? sprite->Name : "";
}

SpriteStorage LoadEggSprites() {
    try {
        return SpriteStorage::Load(EGG_ICONS);
    } catch (const std::exception& error) {
        // A failed load is logged and replaced by an empty storage, so the slot is still built and
        // only lacks its egg pictures.
        engine::Debug::LogError(std::string("[LootboxRewardSlot] ") + error.what());
        return SpriteStorage();
    }
}
}  // namespace

std::string LootboxRewardSlot::HexOf(engine::Color color) {
    auto channel = [](float value) {
        // Clamping comes first, so an out-of-range channel cannot yield more than two digits. A
        // value of 0.5 becomes 127.5, rounds to 128 and prints as 80.
        return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    // Room for six hex digits and the terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return text;
}

void LootboxRewardSlot::SetWidgets(engine::Image* rewardImage, engine::Image* rarityImage,
                                   engine::Text* rewardText) {
    _rewardImage = rewardImage;
    _rarityImage = rarityImage;
    _rewardText = rewardText;
}

void LootboxRewardSlot::Write(const std::string& sprite, const std::string& name, int amount) {
    if (_rewardImage) _rewardImage->SetSprite(sprite);
    // An amount of 2, the name HAT and the default white give "2X <color=#FFFFFF>HAT</color>".
    if (_rewardText)
        _rewardText->SetText(std::to_string(amount) + "X <color=#" + HexOf(_rewardTextColor) + ">" + name +
                             "</color>");
}

void LootboxRewardSlot::Init(const std::string& key, const std::string& value, int amount) {
    Write(IconName(key), ScreenTemplates::ToUpper(value), amount);
}

void LootboxRewardSlot::Init(const std::string& key, const std::string& value, TrophyRarity rarity,
                             int amount) {
    // A rarity without a known member name leaves the tier empty; the title is then followed by a
    // single space.
    const std::string tier(platform::json::MemberName(rarity).value_or(""));
    Write(IconName(key), ScreenTemplates::ToUpper(value) + " " + ScreenTemplates::ToUpper(tier), amount);
    // The icon is looked up by the tier's name as spelled in the enum table, not by the upper-case
    // form used in the text.
    if (_rarityImage) _rarityImage->SetSprite(IconName(tier));
}

void LootboxRewardSlot::Init(const std::string& alienName, int amount) {
    // Egg pictures come from this slot's own storage, keyed by the alien's name as given, and not
    // from the shared icon storage.
    auto sprite = _eggSpriteStorage.GetSprite(alienName, SpriteSize::Default);
    Write(sprite ? sprite->Name : "", ScreenTemplates::ToUpper(alienName), amount);
}

void LootboxRewardSlot::RegisterTemplates() {
    for (bool rarity : {false, true}) {
        const char* name = rarity ? RARITY_TEMPLATE_NAME : TEMPLATE_NAME;
        // The name and flag are captured by value because the loop variables are gone by the time
        // the factory runs.
        engine::Templates::Register(name, [name, rarity](engine::GameObject& holder) -> engine::GameObject& {
            auto& root = engine::GameObject::Create(name, &holder, true);
            auto& slot = root.AddComponent<LootboxRewardSlot>();
            auto& image = ScreenTemplates::AddImage(root, "RewardImage");
            // Stays null for the plain template, which is why the trophy overload checks the
            // rarity image before using it.
            engine::Image* rarityImage = rarity ? &ScreenTemplates::AddImage(root, "RarityImage") : nullptr;
            auto& text = ScreenTemplates::AddText(root, "RewardText");
            slot.SetWidgets(&image, rarityImage, &text);
            // The storage is loaded each time the factory runs, so every slot built this way owns
            // its own.
            slot.SetEggSpriteStorage(LoadEggSprites());
            return root;
        });
    }
}

}  // namespace vxc
