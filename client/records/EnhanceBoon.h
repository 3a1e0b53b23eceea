#pragma once
// One node of an owned alien's skill tree. A node's children are the nodes of the same reply
// whose ParentId equals its Id; a node without ParentId is a root. Type is read as a BoonType
// member name in any letter case; any other name fails the read.

#include <optional>
#include <string>
#include <tuple>

#include "core/common/GlobalConstants.h"
#include "platform/json/Field.h"

namespace vxc {

struct EnhanceBoon {
    // Sent to buy the node.
    std::string Uid;
    int Id = 0;
    // In skill points.
    int Price = 0;
    std::string Description;
    GlobalConstants::BoonType Type{};
    int ValueFrom = 0;
    int ValueTo = 0;
    int Priority = 0;
    std::optional<int> ParentId;
    // The node's drop chance in percent.
    int DiffPriority = 0;
    int DiffValueFrom = 0;
    int DiffValueTo = 0;
    // The alien already owns the node.
    bool IsApplied = false;

    static constexpr auto Fields() {
        using namespace platform::json;
        return std::tuple{Field("uid", &EnhanceBoon::Uid),
                          Field("id", &EnhanceBoon::Id),
                          Field("price", &EnhanceBoon::Price),
                          Field("config_title", &EnhanceBoon::Description),
                          Field("type", &EnhanceBoon::Type, EnumRule::Camel),
                          Field("value_from", &EnhanceBoon::ValueFrom),
                          Field("value_to", &EnhanceBoon::ValueTo),
                          Field("priority", &EnhanceBoon::Priority),
                          Field("parent_id", &EnhanceBoon::ParentId),
                          Field("diff_priority", &EnhanceBoon::DiffPriority),
                          Field("diff_value_from", &EnhanceBoon::DiffValueFrom),
                          Field("diff_value_to", &EnhanceBoon::DiffValueTo),
                          Field("is_applied", &EnhanceBoon::IsApplied)};
    }
};

}  // namespace vxc
