#pragma once
// One coin pack of the shop. Its members come with the coin-packs fetch.

namespace vxc {

struct CoinPackItem {};

}  // namespace vxc
