#pragma once
// One document of a match's reactions collection ("reactions/<match id>/items"), as the
// reactions listener lists it. Id is the document id, which the listener adds to the fields
// (replacing a field of that name); NewReaction is set by the listener and never travels.

#include <string>
#include <tuple>

#include "core/match/ReactionType.h"
#include "platform/json/Field.h"

namespace vxc {

struct ReactionData {
    // The sender's player id.
    std::string User;
    ReactionType Type = ReactionType::None;
    std::string Id;
    // True when Id was not in the list the previous snapshot gave.
    bool NewReaction = false;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("user", &ReactionData::User),
                          Field("type", &ReactionData::Type, EnumRule::LowerFirst),
                          Field("id", &ReactionData::Id)};
    }
};

}  // namespace vxc
