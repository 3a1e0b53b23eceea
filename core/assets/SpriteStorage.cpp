/*
 * Serves sprites from a map of keys to sized variants and makes copies of it under suffixed keys.
 */
#include "core/assets/SpriteStorage.h"

#include "core/assets/Assets.h"

namespace vxc {

SpriteStorage SpriteStorage::Load(std::string_view assetName) {
    return Assets::Load<SpriteStorage>(assetName);
}

// The map's transparent comparer lets a string_view be searched without building a string.
bool SpriteStorage::Contains(std::string_view key) const { return Sprites.find(key) != Sprites.end(); }

std::optional<Sprite> SpriteStorage::GetSprite(std::string_view key, SpriteSize spriteSize) const {
    const auto found = Sprites.find(key);
    if (found == Sprites.end()) return std::nullopt;
    for (const auto& sized : found->second) {
        if (sized.Size == spriteSize) return sized.Sprite;
    }
    return std::nullopt;
}

SpriteStorage SpriteStorage::CreateModifiedStorage(std::string_view suffix) const {
    SpriteStorage modified;
    // Distinct keys stay distinct under a common suffix, so emplace drops no entry.
    for (const auto& [key, sprites] : Sprites) modified.Sprites.emplace(key + std::string(suffix), sprites);
    return modified;
}

}  // namespace vxc
