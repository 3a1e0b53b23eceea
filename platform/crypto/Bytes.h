#pragma once
// Byte strings of the crypto layer.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vxc::platform::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The bytes of a text as they are (a UTF-8 text gives its UTF-8 bytes).
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace vxc::platform::crypto
