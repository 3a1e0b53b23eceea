#pragma once
// Hexadecimal texts of byte strings.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace vxc::platform::crypto {

// Lower-case digits, two per byte.
std::string ToHex(ByteView data);
// Either letter case; nothing for an odd length or a character that is no hex digit.
std::optional<Bytes> FromHex(std::string_view text);

}  // namespace vxc::platform::crypto
