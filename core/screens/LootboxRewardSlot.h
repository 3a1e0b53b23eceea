#pragma once
// LootboxRewardSlot: one line of a reward list: a picture and "<amount>X <color=#RRGGBB>NAME</color>"
// (the colour is the designer's, each channel rounded to 0..255, alpha left out).
//
// Templates "LootboxRewardSlot" (children "RewardImage", "RewardText") and
// "LootboxRewardRaritySlot" (also "RarityImage", the trophy tier's picture).

#include <string>

#include "core/assets/SpriteStorage.h"
#include "core/records/TrophyRarity.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vxc {

class LootboxRewardSlot : public engine::Component {
public:
    static constexpr char TEMPLATE_NAME[] = "LootboxRewardSlot";
    static constexpr char RARITY_TEMPLATE_NAME[] = "LootboxRewardRaritySlot";
    static constexpr char AMOUNT_SUFFIX[] = "X ";
    static constexpr char EGG_SUFFIX[] = " EGG!";

    // A collectible: its icon by key, and its title.
    void Init(const std::string& key, const std::string& value, int amount);
    // A trophy: as above with the tier's name after the title, and the tier's picture.
    void Init(const std::string& key, const std::string& value, TrophyRarity rarity, int amount);
    // An alien: its egg picture and its name.
    void Init(const std::string& alienName, int amount);

    // "RRGGBB" of a colour, channels rounded.
    static std::string HexOf(engine::Color color);

    // Designer set-up.
    void SetWidgets(engine::Image* rewardImage, engine::Image* rarityImage, engine::Text* rewardText);
    void SetRewardTextColor(engine::Color color) { _rewardTextColor = color; }
    void SetEggSpriteStorage(SpriteStorage storage) { _eggSpriteStorage = std::move(storage); }

    static void RegisterTemplates();

private:
    void Write(const std::string& sprite, const std::string& name, int amount);

    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Image> _rarityImage;
    engine::Ref<engine::Text> _rewardText;
    SpriteStorage _eggSpriteStorage;
    engine::Color _rewardTextColor{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace vxc
