#pragma once
// A reaction the player sends: the fields of the document added to the match's reactions
// collection, {"type":"lfg","user":"<player id>"}.

#include <string>
#include <tuple>

#include "core/match/ReactionType.h"
#include "platform/json/Field.h"

namespace vxc {

struct ReactionItem {
    ReactionType Type = ReactionType::None;
    std::string User;

    ReactionItem() = default;
    ReactionItem(ReactionType type, std::string user);

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("type", &ReactionItem::Type, EnumRule::LowerFirst),
                          Field("user", &ReactionItem::User)};
    }
};

}  // namespace vxc
