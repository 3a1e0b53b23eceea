/*
 * Fills a reward's egg count label and picks the egg picture that matches the rarities present.
 * Build creates the label and image and loads the picture table; either Init may then be called
 * again to show new numbers.
 */
#include "collection/leaderboard/EggReward.h"

#include "core/screens/ScreenTemplates.h"
#include "engine/Log.h"

namespace vxc {

// Sets the number alone and leaves the picture as it was, for eggs whose rarities are not given.
void EggReward::Init(int count) {
    if (_count) _count->SetText(std::to_string(count) + EGG_COUNT_SUFFIX);
}

void EggReward::Init(int common, int uncommon, int rare, int epic, int legendary, int mythical) {
    using R = GlobalConstants::AlienRarity;
    // The order here is the order of the lookup key, so it must stay common first. With 2 common
    // and 1 rare, the key is COMMON, RARE and the label reads "3 X".
    const std::array<std::pair<R, int>, 6> counts = {{{R::COMMON, common},
                                                      {R::UNCOMMON, uncommon},
                                                      {R::RARE, rare},
                                                      {R::EPIC, epic},
                                                      {R::LEGENDARY, legendary},
                                                      {R::MYTHIC, mythical}}};
    int sum = 0;
    EggRaritySpriteStorage::Key rarities;
    for (auto [rarity, count] : counts) {
        sum += count;
        if (count > 0) rarities.push_back(rarity);
    }
    if (sum <= 0) {
        if (_eggImage) _eggImage->SetSprite("");
        if (_count) _count->SetText(std::string("0") + EGG_COUNT_SUFFIX);
        return;
    }
    if (_eggImage) {
        auto icon = _eggRaritySpriteStorage.GetIcon(rarities);
        _eggImage->SetSprite(icon ? icon->Name : "");
    }
    if (_count) _count->SetText(std::to_string(sum) + EGG_COUNT_SUFFIX);
}

EggReward& EggReward::Build(engine::GameObject& holder) {
    auto& reward = holder.AddComponent<EggReward>();
    reward._count = &ScreenTemplates::AddText(holder, "Count");
    reward._eggImage = &ScreenTemplates::AddImage(holder, "EggImage");
    try {
        reward._eggRaritySpriteStorage = EggRaritySpriteStorage::Load();
    } catch (const std::exception& error) {
        // A failed load leaves the storage as constructed, and the component still goes back to
        // its caller, able to show counts.
        engine::Debug::LogWarning(std::string("[EggReward] Build: no egg pictures: ") + error.what());
    }
    return reward;
}

}  // namespace vxc
