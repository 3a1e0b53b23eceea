/*
 * Builds a reaction, moving the user string into its field.
 */
#include "core/widgets/ReactionItem.h"

#include <utility>

namespace vxc {

ReactionItem::ReactionItem(ReactionType type, std::string user) : Type(type), User(std::move(user)) {}

}  // namespace vxc
