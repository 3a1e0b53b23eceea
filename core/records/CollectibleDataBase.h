#pragma once
// What every collectible (trophy, emote, profile border, arena background) has: a title and the
// key of its icon. Also the form in which a shop item lists the borders, arenas and emotes it
// grants. Plain data, constructed empty; a missing key keeps the member's value.

#include <string>
#include <tuple>

#include "platform/json/Field.h"

namespace vxc {

struct CollectibleDataBase {
    std::string Title;
    std::string Key;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("title", &CollectibleDataBase::Title),
                          Field("key", &CollectibleDataBase::Key)};
    }
};

}  // namespace vxc
