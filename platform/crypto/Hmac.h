#pragma once
// HMAC-SHA256 (RFC 2104 over SHA-256), through OpenSSL.

#include <array>
#include <cstdint>

#include "platform/crypto/Bytes.h"

namespace vxc::platform::crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;

// Any key length, the empty key included. Throws std::runtime_error only if OpenSSL itself fails.
Sha256Digest HmacSha256(ByteView key, ByteView message);

}  // namespace vxc::platform::crypto
