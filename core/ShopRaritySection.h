#pragma once
// One rarity section of the shop. Its members come with the shop fetch.

namespace vxc {

struct ShopRaritySection {};

}  // namespace vxc
