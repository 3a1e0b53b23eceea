#pragma once
// SpriteStorage: a designer table of sprites by key, each key with its sized variants.
// In designer data: {"Sprites": {"<key>": [<SizedSprite>, ...], ...}}.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/assets/SizedSprite.h"
#include "platform/json/Field.h"

namespace vxc {

class SpriteStorage {
public:
    std::map<std::string, std::vector<SizedSprite>, std::less<>> Sprites;

    // The asset of that name; throws AssetError when it cannot be read.
    static SpriteStorage Load(std::string_view assetName);

    bool Contains(std::string_view key) const;
    // The sprite of the key's first entry of that size; none when the key is absent, no entry
    // has the size, or that entry's sprite is unset.
    std::optional<Sprite> GetSprite(std::string_view key, SpriteSize spriteSize) const;
    // A new storage whose keys have `suffix` appended, each with the same entries in order.
    SpriteStorage CreateModifiedStorage(std::string_view suffix) const;

    static constexpr auto Fields() {
        return std::tuple{platform::json::Field("Sprites", &SpriteStorage::Sprites)};
    }
};

}  // namespace vxc
