#include "platform/crypto/Hmac.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace vxc::platform::crypto {

Sha256Digest HmacSha256(ByteView key, ByteView message) {
    // OpenSSL reads a null key pointer as "no key given"; an empty key must still be a key.
    static const std::uint8_t EMPTY = 0;
    Sha256Digest digest{};
    unsigned int length = 0;
    const unsigned char* result =
        HMAC(EVP_sha256(), key.empty() ? &EMPTY : key.data(), static_cast<int>(key.size()),
             message.empty() ? &EMPTY : message.data(), message.size(), digest.data(), &length);
    if (result == nullptr || length != digest.size()) throw std::runtime_error("HMAC-SHA256 failed");
    return digest;
}

}  // namespace vxc::platform::crypto
