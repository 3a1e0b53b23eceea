#pragma once
// One in-match reaction. Its members come with the reactions listener.

namespace vxc {

struct ReactionData {};

}  // namespace vxc
