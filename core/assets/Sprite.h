#pragma once
// A sprite as the game code handles it: the name of a picture asset. Images show a sprite by
// this name (engine::Image::SetSprite). In designer data a sprite is {"Name": "..."}.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct Sprite {
    std::string Name;

    bool operator==(const Sprite&) const = default;

    static constexpr auto Fields() { return std::tuple{platform::json::Field("Name", &Sprite::Name)}; }
};

}  // namespace vxc
