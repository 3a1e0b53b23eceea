#pragma once
// One variant of a sprite: its size and the sprite (none when unset). In designer data:
// {"Size": <SpriteSize number>, "Sprite": {"Name": ...} or null}.

#include <optional>
#include <tuple>

#include "core/assets/Sprite.h"
#include "core/assets/SpriteSize.h"
#include "platform/json/Field.h"

namespace vxc {

struct SizedSprite {
    SpriteSize Size = SpriteSize::Default;
    std::optional<vxc::Sprite> Sprite;

    bool operator==(const SizedSprite&) const = default;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("Size", &SizedSprite::Size, EnumRule::Number),
                          Field("Sprite", &SizedSprite::Sprite)};
    }
};

}  // namespace vxc
